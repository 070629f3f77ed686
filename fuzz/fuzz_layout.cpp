// Layout files on arbitrary bytes: reading them into widget trees must
// never crash, hang or read out of bounds; a tree that is built is laid
// out and visited once, then dropped with the pool.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    // Texts become glyph bitmaps: keep inputs to what a layout file holds.
    if (size > 4096) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::ui::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonString(text, "fuzz.json");
    if (root) root->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
