// The game fixture with the tool engine's stage, as the care scenes lay it
// out: a running scene whose content layer (z 0, at the window origin) is
// the tools' parent and the tool manager's, optionally a UI layer above it
// (z 100, the tool bar's), and a listener below everything that counts the
// presses the tools leave. Every test starts with no manager attached and
// ends by releasing the one it used.
#pragma once

#include "communal/tool_core/ToolManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace salon_test {

class ToolSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
    }
    void TearDown() override {
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        GameTest::TearDown();
    }

    // Builds and runs the scene, then clears the manager and attaches it to
    // the content layer (touch priority 50).
    void runToolScene(bool withUi = false, bool listenBelow = true) {
        scene = engine::Scene::create();
        content = engine::Layer::create();
        scene->addChild(content, 0);
        if (withUi) {
            ui = engine::Layer::create();
            scene->addChild(ui, 100);
        }
        if (listenBelow) {
            // What lies beneath the tools hears the presses they leave.
            auto* below = engine::EventListenerTouchOneByOne::create();
            below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
                ++belowTouches;
                return true;
            };
            engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below,
                                                                                                           scene);
        }
        h->runScene(scene);
        manager = ToolManager::getInstance();
        manager->clear(true);
        manager->registerManager(content, 50);
    }

    engine::Scene* scene = nullptr;
    engine::Layer* content = nullptr;
    engine::Layer* ui = nullptr;
    ToolManager* manager = nullptr;
    int belowTouches = 0;  // presses that reached the listener below the tools
};

}  // namespace salon_test
