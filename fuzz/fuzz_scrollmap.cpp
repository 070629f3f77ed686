// The scroll map's config ("ScrollMapConfig.plist") on arbitrary bytes: the
// map built from it (backgrounds and items naming small pictures that
// exist), scrolled once; then the position reader on the raw text. Bad
// entries are skipped, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzStage.h"
#include "engine/render/TextureCache.h"
#include "other/ScrollMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        fuzz::stage();
        fuzz::putPicture("map/bg.png", 64, 32);
        fuzz::putPicture("map/scroll.png", 128, 32);
        fuzz::putPicture("map/item.png", 8, 8);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile double sink = ScrollMap::split2Vec(text).y;
    (void)sink;

    fuzz::put(ScrollMap::kConfigFile, data, size);
    ScrollMap* map = ScrollMap::create();
    if (map) map->scrollViewDidScroll(nullptr);
    fuzz::drain();
    return 0;
}
