// The bag's colour-region map ("bagDesign/bag/1/3.png") on arbitrary bytes:
// the bag built over it in a running scene and painted as a player paints,
// a press and a stroke across the body. A map that does not decode, or
// decodes to any size, must leave a bag that answers touches.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzStage.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "scene/Bag.h"

namespace {
void touch(engine::EventDispatcher::TouchPhase phase, double x, double y) {
    engine::Director* d = engine::Director::getInstance();
    d->getEventDispatcher()->queueTouch(phase, 0, x, y);
    d->mainLoop();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Scene* scene = [] {
        engine::Director* director = fuzz::stage();
        fuzz::putPicture("bagDesign/bag/1/1.png", 60, 40);
        fuzz::putPicture("bagDesign/bag/1/2.png", 60, 40);
        fuzz::putPicture(Bag::kBrush, 8, 8);
        engine::Scene* s = engine::Scene::create();
        director->runWithScene(s);
        director->mainLoop();
        return s;
    }();
    fuzz::put("bagDesign/bag/1/3.png", data, size);
    // The map is read again for every input, not kept from the last one.
    engine::TextureCache::getInstance()->removeAllTextures();
    Bag* bag = Bag::create(1);
    if (bag) {
        bag->setPosition(320, 480);
        bag->setEnableScribble(true);
        scene->addChild(bag);
        using Phase = engine::EventDispatcher::TouchPhase;
        touch(Phase::Began, 300, 470);
        touch(Phase::Moved, 330, 490);
        touch(Phase::Moved, 349, 499);
        touch(Phase::Ended, 349, 499);
        bag->removeFromParent();
    }
    fuzz::drain();
    return 0;
}
