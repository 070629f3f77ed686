// The street's ground strip on an arbitrary tile list ("res.plist"): the
// list read, its size texts parsed, the strip laid out at a few places left
// and right (the tiles it names exist as small pictures). Whatever widths the
// list holds, nothing may crash, overflow or loop without end. Also the size
// reader on the raw text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzStage.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "other/XFillLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::stage();
        for (int i = 1; i <= 3; ++i) fuzz::putPicture("ground/" + std::to_string(i) + ".png", 8 * i, 4);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile double sink = XFillLayer::sizeFromString(text).width;
    (void)sink;

    fuzz::put("ground/res.plist", data, size);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    XFillLayer* strip = XFillLayer::create("ground");
    for (double x : {0.0, -700.0, 5000.0, -123456.5, 1e7}) {
        strip->setPosition(x, 0);
        strip->update(0);
    }
    // Later layouts load in the background: let them finish and their
    // answers run (the strip's weak handle turns them away once it is gone).
    engine::TextureCache::getInstance()->waitForAsyncLoads();
    engine::TextureCache::getInstance()->unbindAllImageAsync();
    fuzz::drain();
    engine::Director::getInstance()->mainLoop();
    fuzz::drain();
    return 0;
}
