// PNG and JPEG bytes straight into the picture decoder (no texture cache in
// between, so every input is decoded): refuse or decode, never crash, read
// out of bounds or allocate past the size limits; a decoded picture holds
// exactly its rows of 3- or 4-byte pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::Image* image = new engine::Image();
    if (image->initWithImageData(data, size, "fuzz")) {
        const size_t bytes = image->hasAlpha() ? 4 : 3;
        if (image->getDataLen() != size_t(image->getWidth()) * size_t(image->getHeight()) * bytes) std::abort();
        volatile unsigned char last = image->getData()[image->getDataLen() - 1];
        (void)last;
    }
    image->release();
    return 0;
}
