// A running scene driven by the real director frame loop, for the action
// tests. Each test gets a fresh director, clock and scene (the harness);
// frame(dt) is one Director::mainLoop with that frame time.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "support/Harness.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace actions_test {

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<salon_test::Harness>();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        harness->runScene(scene);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override { harness.reset(); }

    void frame(float dt) { director->mainLoop(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    engine::Node* addNode() {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }
    engine::ActionManager* manager() const { return director->getActionManager(); }

    std::unique_ptr<salon_test::Harness> harness;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace actions_test
