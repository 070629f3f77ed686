// Fixture for the tool engine: the shared game fixture (director, frame
// loop, dispatcher, virtual clock; a temp folder as the asset root holding
// the pictures, tables and particle files a test writes; a fresh audio record),
// a fresh tool manager, and a running scene with a content layer (the
// manager's parent) under a UI layer (the tool bar's), as the care scenes
// lay them out.
//
// Registrable test classes record what the tool engine asks of them into
// `journal()`: effects as "<phase>:<tool tag>:<flag>", the test logic as
// "down", "move", "end", "click" with the response points it received.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/Effect.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameAssets.h"
#include "support/ToolSceneFixture.h"

namespace tools_test {

std::vector<std::string>& journal();

struct LogicPoint {
    std::string step;
    engine::Vec2 a, b;
};
std::vector<LogicPoint>& logicCalls();

class ToolTest : public salon_test::ToolSceneTest {
protected:
    void SetUp() override {
        salon_test::ToolSceneTest::SetUp();
        journal().clear();
        logicCalls().clear();
        runToolScene(true);
    }

    // A picture of one grey, every channel 200 (alpha too).
    void putPicture(const std::string& path, int w, int hgt) { GameTest::putPicture(path, w, hgt, 200, 200, 200, 200); }
    // A tool of 60 x 80 pictures at a window point, registered with the
    // manager and tagged for the journal.
    Tool* makeTool(int tag, const engine::Vec2& at, const std::string& logic = "TestLogic",
                   const std::string& using_ = "TestUsing") {
        if (!std::filesystem::exists(root + "tool/d.png")) {
            putPicture("tool/d.png", 60, 80);
            putPicture("tool/s.png", 60, 80);
            putPicture("tool/u.png", 60, 80);
        }
        Tool* tool = Tool::create("tool/d.png", "tool/s.png", "tool/u.png");
        EXPECT_NE(tool, nullptr);
        if (!tool) return nullptr;
        tool->setTag(tag);
        tool->setPosition(at);
        tool->m_nDefaultEffect = manager->addDefaultEffect("TestDefault");
        tool->m_nBeforeEffect = manager->addBeforeEffect("TestBefore");
        tool->m_nUsingEffect = manager->addUsingEffect(using_);
        tool->m_nAfterEffect = manager->addAfterEffect("TestAfter");
        tool->m_nClickEffect = manager->addClickEffect("TestClick");
        tool->m_nLogic = manager->addLogic(logic);
        content->addChild(tool);
        manager->registerTool(tool);
        return tool;
    }
    std::vector<engine::AudioCall> sounds(const std::string& call) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->record())
            if (c.call == call) out.push_back(c);
        return out;
    }

};

// Effects and a logic that write down what they were asked to do.
class TestDefault : public Effect {
public:
    RUNTIME_DECLARE(TestDefault);
    void execute(Tool* tool, bool flag) override;
};
class TestBefore : public Effect {
public:
    RUNTIME_DECLARE(TestBefore);
    void execute(Tool* tool, bool flag) override;
};
class TestUsing : public Effect {
public:
    RUNTIME_DECLARE(TestUsing);
    void execute(Tool* tool, bool flag) override;
};
// A using effect that keeps its tool at work after release.
class TestUsingSticky : public Effect {
public:
    RUNTIME_DECLARE(TestUsingSticky);
    void execute(Tool* tool, bool flag) override;
};
class TestAfter : public Effect {
public:
    RUNTIME_DECLARE(TestAfter);
    void execute(Tool* tool, bool flag) override;
};
class TestClick : public Effect {
public:
    RUNTIME_DECLARE(TestClick);
    void execute(Tool* tool, bool flag) override;
};
class TestLogic : public OperateLogic {
public:
    RUNTIME_DECLARE(TestLogic);
    void touchDown(engine::Vec2 p) override;
    void touchMove(engine::Vec2 a, engine::Vec2 b) override;
    void touchEnd(engine::Vec2 p) override;
    void touchClick(engine::Vec2 p) override;
};
// A class whose init fails: its creator must answer null.
class TestFailing : public Effect {
public:
    RUNTIME_DECLARE(TestFailing);
    bool init() override { return false; }
};

}  // namespace tools_test
