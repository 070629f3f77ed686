// Fixture for the tool effects: a fresh harness (director, frame loop,
// dispatcher, virtual clock), a temp folder as the asset root holding the
// tools' pictures, a fresh audio record and tool manager, and a running
// scene whose content layer (at the window origin) is the manager's parent
// and the tools' parent, as in the care scenes.
//
// Tools are built with the effect names of a table row and registered with
// the manager, so every effect runs through the manager's real phases:
// default at registration, the others from presses the harness injects.
// Pictures: default 100 x 80 (the tool's size), select 60 x 40, use 40 x 30.
// A tool placed at (x, y) spans x - 50 .. x + 50 and y - 40 .. y + 40; its
// own space has its origin at (x - 50, y - 40).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/Effect.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/ToolSceneFixture.h"

namespace effects_test {

// The five effect cells of a tool table row.
struct Row {
    std::string defaultEffect = "Default_1";
    std::string beforeEffect = "BeforeEffect_None";
    std::string usingEffect = "none";
    std::string afterEffect = "none";
    std::string clickEffect = "Click_3";
};

class EffectTest : public salon_test::ToolSceneTest {
protected:
    void SetUp() override {
        salon_test::ToolSceneTest::SetUp();
        putPicture("tool/d.png", 100, 80);
        putPicture("tool/s.png", 60, 40);
        putPicture("tool/u.png", 40, 30);
        runToolScene();
        audioEngine()->clearRecord();
    }

    // A tool of the row's effects at a window point; `drag` is the use
    // picture's anchor (set before the default effect runs).
    Tool* makeTool(const Row& row, const engine::Vec2& at, const engine::Vec2& drag = engine::Vec2(0.5, 0.5),
                   const std::string& select = "tool/s.png", const std::string& use = "tool/u.png",
                   engine::Node* parent = nullptr) {
        Tool* tool = Tool::create(defaultPicture, select, use);
        EXPECT_NE(tool, nullptr);
        if (!tool) return nullptr;
        tool->setPosition(at);
        tool->setDragPoint(drag);
        tool->m_nDefaultEffect = manager->addDefaultEffect(row.defaultEffect);
        tool->m_nBeforeEffect = manager->addBeforeEffect(row.beforeEffect);
        tool->m_nUsingEffect = manager->addUsingEffect(row.usingEffect);
        tool->m_nAfterEffect = manager->addAfterEffect(row.afterEffect);
        tool->m_nClickEffect = manager->addClickEffect(row.clickEffect);
        tool->m_nLogic = manager->addLogic("none");
        (parent ? parent : content)->addChild(tool);
        manager->registerTool(tool);
        return tool;
    }

    // Forgets the tools and attaches the manager again (a scene built anew).
    void freshManager() {
        manager->clear(true);
        manager->registerManager(content, 50);
    }

    // Runs one effect by name on a tool, as the manager does.
    void run(const std::string& name, Tool* tool, bool flag = false) {
        Effect* effect = RuntimeFactory::getInstance()->create<Effect>(name);
        ASSERT_NE(effect, nullptr) << name;
        effect->execute(tool, flag);
    }

    // Whole frames in `seconds` of the 60 Hz frame loop.
    int frames(double seconds) const { return static_cast<int>(std::lround(seconds / h->frameTime())); }
    // Actions started by a press or release count from the frame before
    // the one that delivered it: their end shows `seconds` after it, that
    // is frames(seconds) - 1 frames after the input's frame.
    void afterInput(double seconds) { h->step(frames(seconds) - 1); }
    // Actions started by the manager's start timer (the using phase) or by
    // a direct call between frames count from the frame just run.
    void afterTimer(double seconds) { h->step(frames(seconds)); }
    // The press held until the manager's start timer begins the use (the
    // using effect runs in the last of these frames).
    void holdUntilUse() { h->step(frames(ToolManager::kStartDelay) - 1); }

    // A point of the tool's own space in the window.
    static engine::Vec2 world(Tool* tool, const engine::Vec2& local) { return tool->convertToWorldSpace(local); }

    size_t audioCalls() const { return audioEngine()->record().size(); }

    // The default picture of the tools makeTool builds (the tool's size).
    std::string defaultPicture = "tool/d.png";
};

inline void expectNear(const engine::Vec2& actual, const engine::Vec2& expected, const char* what,
                       double tolerance = 1e-6) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace effects_test
