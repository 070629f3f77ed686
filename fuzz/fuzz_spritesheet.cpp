// Sprite sheets on arbitrary bytes: the property list read, its frames cut
// from a small picture in every sheet format (rect, point and size texts
// included), each frame made into a sprite and drawn, then the sheet's
// frames dropped again. Nothing may crash or read out of bounds, whatever
// rectangles the sheet claims.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzStage.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Texture2D* texture = [] {
        fuzz::stage();
        std::vector<unsigned char> rgba(32 * 16 * 4, 120);
        engine::Image* image = new engine::Image();
        image->initWithRawData(rgba.data(), rgba.size(), 32, 16, 8);
        auto* t = new engine::Texture2D();
        t->initWithImage(image);
        image->release();
        return t;
    }();
    const std::string sheet = "fuzz.plist";
    engine::ValueMap dict = engine::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size, sheet);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(dict, texture, sheet);
    auto frames = dict.find("frames");
    if (frames != dict.end()) {
        int made = 0;
        for (const auto& [name, frame] : frames->second.asValueMap()) {
            if (++made > 16) break;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            if (sprite) sprite->visit(nullptr, engine::AffineTransform::IDENTITY, 0);
        }
    }
    cache->removeSpriteFramesFromFile(sheet);
    fuzz::drain();
    return 0;
}
