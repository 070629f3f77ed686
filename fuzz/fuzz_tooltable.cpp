// A care scene's tool table on arbitrary bytes, loaded into a tool bar as
// the care scenes load theirs (the pictures it names are made beforehand):
// every row becomes a tool or is skipped, on whatever page its text names,
// its points read whatever they hold. Also the point and page readers on the
// raw text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzStage.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Layer* content = [] {
        engine::Director* director = fuzz::stage();
        fuzz::putPicture("t.png", 20, 30);
        fuzz::putPicture("u.png", 40, 10);
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        director->runWithScene(scene);
        director->mainLoop();
        return layer;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    volatile double sink = ToolTable::parsePoint(text).x + ToolTable::parsePage(text);
    (void)sink;

    fuzz::put("tools.csv", data, size);
    ToolManager* manager = ToolManager::getInstance();
    manager->clear(true);
    manager->registerManager(content, 50);
    ToolPageControl* bar = ToolTable::loadTools("tools.csv", 120, 0, content, nullptr);
    if (bar) {
        content->getParent()->addChild(bar, 100);
        engine::Director::getInstance()->mainLoop();
        bar->removeFromParent();
    }
    manager->clear(true);
    fuzz::drain();
    return 0;
}
