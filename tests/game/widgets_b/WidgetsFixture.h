// Fixture for the shared widgets: the shared game fixture (harness, temp
// asset root), fresh texture and user-defaults singletons, plus a running scene with a stage layer, a catcher below
// everything that records the touches nobody above it swallowed, and a
// reward service that starts with the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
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
        RewardingService::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::TextureCache::destroyInstance();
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
        engine::TextureCache::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    // A w x h PNG under the asset root whose pixel (x, row from the top) is
    // paint(x, row), straight RGBA.
    template <class Paint>
    std::string putPaintedPicture(const std::string& path, int w, int h, Paint paint) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                const std::vector<unsigned char> px = paint(x, row);
                for (int c = 0; c < 4; ++c) pixels[(static_cast<size_t>(row) * w + x) * 4 + c] = px[c];
            }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        EXPECT_TRUE(image->saveToFile(root + path, false));
        return root + path;
    }

    engine::Scene* scene = nullptr;
    engine::Layer* stage = nullptr;
    engine::Layer* catcher = nullptr;
    int caught = 0;  // touches that reached the bottom of the scene
};

}  // namespace widgets_test
