// A running scene driven by the real director frame loop, for the action
// tests. Each test gets a fresh scene; frame(dt) is one Director::mainLoop.
#pragma once

#include <gtest/gtest.h>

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
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame(0);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override {
        // Leave nothing running into the next test.
        scene->removeAllChildrenWithCleanup(true);
        frame(0);
    }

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

    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace actions_test
