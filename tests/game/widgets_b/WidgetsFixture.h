// Fixture for the shared widgets: the shared game fixture (harness, temp
// asset root, fresh stores and reward service), plus a running scene with a
// stage layer and a catcher below everything that records the touches
// nobody above it swallowed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "service/RewardingService.h"
#include "support/GameFixture.h"

namespace widgets_test {

class WidgetsTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = engine::Scene::create();
        catcher = engine::Layer::create();
        scene->addChild(catcher, -100);
        stage = engine::Layer::create();
        scene->addChild(stage);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++caught;
            return true;
        };
        catcher->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, catcher);
        h->runScene(scene);
    }
    void TearDown() override {
        RewardingService::destroyInstance();
        GameTest::TearDown();
    }

    // A w x h PNG under the asset root whose pixel (x, row from the top) is
    // paint(x, row), straight RGBA.
    template <class Paint>
    std::string putPaintedPicture(const std::string& path, int w, int h, Paint paint) {
        return putPainted(path, w, h, [&](int x, int row, unsigned char* p) {
            const std::vector<unsigned char> px = paint(x, row);
            for (int c = 0; c < 4; ++c) p[c] = px[c];
        });
    }

    engine::Scene* scene = nullptr;
    engine::Layer* stage = nullptr;
    engine::Layer* catcher = nullptr;
    int caught = 0;  // touches that reached the bottom of the scene
};

}  // namespace widgets_test
