// Fixture for the operate logics: a fresh harness (director, frame loop,
// dispatcher, virtual clock), a temp folder as the asset root with the
// pictures a test writes, a fresh tool manager registered on a content
// layer of a running scene, and the model: an armature with a few bones
// whose pictures are small and known.
//
// Model (armature at world (200, 300), bones upright and unscaled):
//   "cheek"  at (0, 0),    picture 20 x 10, opaque   -> world (190..210, 295..305)
//   "nose"   at (100, 0),  picture 20 x 10, opaque   -> world (290..310, 295..305)
//   "half"   at (0, 100),  picture 20 x 10, left half opaque, right half
//                          transparent               -> world (190..210, 395..405)
//   "spot_1" at (-100, 0), "spot_2" at (-100, 100), pictures 10 x 10
//   "big"    at (0, -100), picture 20 x 10, bone scale 2 x 3
//   "lid_b"  at (0, 200), "lid_a" at (5, 200), pictures 20 x 10, overlapping
//   "hole"   at (300, 300), no display
// Tools are pressed where they stand and held until their use starts, so a
// stroke's first response position is the press point; a small wiggle then
// takes the press past the manager's 10-point threshold, after which every
// move reaches the logic.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/Color.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameAssets.h"
#include "support/ToolSceneFixture.h"

namespace logics_test {

struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// One logic event as a listener saw it (copied during the dispatch).
struct Heard {
    std::string event;
    Tool* tool;
    std::string name;
};

inline const char* kModel = R"({
  "armatures": [ { "name": "model", "bones": [
    { "name": "cheek", "x": 0, "y": 0, "displays": [ { "file": "model/skin.png" } ] },
    { "name": "nose", "x": 100, "y": 0, "displays": [ { "file": "model/skin.png" } ] },
    { "name": "half", "x": 0, "y": 100, "displays": [ { "file": "model/half.png" } ] },
    { "name": "spot_1", "x": -100, "y": 0, "displays": [ { "file": "model/spot.png" } ] },
    { "name": "spot_2", "x": -100, "y": 100, "displays": [ { "file": "model/spot.png" } ] },
    { "name": "big", "x": 0, "y": -100, "scaleX": 2, "scaleY": 3, "displays": [ { "file": "model/half.png" } ] },
    { "name": "lid_b", "x": 0, "y": 200, "displays": [ { "file": "model/skin.png" } ] },
    { "name": "lid_a", "x": 5, "y": 200, "displays": [ { "file": "model/skin.png" } ] },
    { "name": "hole", "x": 300, "y": 300, "displays": [ { "type": "empty" } ] }
  ] } ]
})";

class LogicsTest : public salon_test::ToolSceneTest {
protected:
    void SetUp() override {
        salon_test::ToolSceneTest::SetUp();
        putPicture("tool/d.png", 60, 80);
        putPicture("tool/s.png", 60, 80);
        putPicture("tool/u.png", 60, 80);
        putPicture("model/skin.png", 20, 10, 200, 150, 100);
        putPicture("model/spot.png", 10, 10);
        putPattern("model/half.png", 20, 10, [](int x, int) { return x < 10 ? 255 : 0; });
        putPicture("paint/target.png", 20, 10, 255, 0, 0);
        putPicture("paint/blue.png", 20, 10, 0, 0, 255);
        putPicture("paint/brush.png", 4, 4);
        runToolScene(false, false);
        put("model/model.ExportJson", kModel);
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("model/model.ExportJson"));
        armature = engine::Armature::create("model");
        ASSERT_NE(armature, nullptr);
        armature->setPosition(engine::Vec2(200, 300));
        content->addChild(armature, 0);
        h->step();
        for (const char* e : {"logic_begin", "logic_move", "logic_done"}) {
            const std::string name = e;
            listeners.push_back(engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom* event) {
                    auto* data = static_cast<LogicData*>(event->getUserData());
                    heard.push_back({name, data ? data->tool : nullptr, data ? data->name : "?"});
                    if (onEvent) onEvent(name, data);
                }));
        }
        h->log().clear();
    }
    void TearDown() override {
        for (auto* l : listeners) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        salon_test::ToolSceneTest::TearDown();
    }

    // A picture whose alpha per pixel comes from `alpha` (white, opaque
    // where alpha is 255); y counts rows from the top.
    template <class F>
    void putPattern(const std::string& path, int w, int hgt, F alpha) {
        putPainted(path, w, hgt, [&](int x, int y, unsigned char* p) {
            const int a = alpha(x, y);
            p[0] = p[1] = p[2] = p[3] = static_cast<unsigned char>(a);
        });
    }

    // A tool at a world point with the given logic and record; the record's
    // target is the model unless told otherwise.
    Tool* makeTool(const engine::Vec2& at, const std::string& logic, ToolBean* record, bool modelTarget = true) {
        Tool* tool = Tool::create("tool/d.png", "tool/s.png", "tool/u.png");
        EXPECT_NE(tool, nullptr);
        if (!tool) return nullptr;
        tool->setPosition(at);
        tool->m_nDefaultEffect = manager->addDefaultEffect("none");
        tool->m_nBeforeEffect = manager->addBeforeEffect("none");
        tool->m_nUsingEffect = manager->addUsingEffect("none");
        tool->m_nAfterEffect = manager->addAfterEffect("none");
        tool->m_nClickEffect = manager->addClickEffect("none");
        tool->m_nLogic = manager->addLogic(logic);
        content->addChild(tool, 10);
        manager->registerTool(tool);
        if (modelTarget) record->target = armature;
        tool->setLogicData(record);
        made.push_back(tool);
        return tool;
    }
    // Forgets the tools (they leave the content layer) and attaches the
    // manager again, as a care scene does before it loads its tools.
    void resetTools() {
        manager->clear(true);
        for (Tool* t : made) t->removeFromParent();
        made.clear();
        manager->registerManager(content, 50);
    }
    static ToolBean* record(const std::string& bone, const std::string& target = "paint/target.png",
                            const std::string& brush = "paint/brush.png") {
        ToolBean* r = ToolBean::create();
        r->boneName = bone;
        r->targetPath = target;
        r->brushPath = brush;
        return r;
    }
    // Presses at the first point and holds until the use starts, then moves
    // through the others (one frame each); release is left to the caller.
    void press(const std::vector<engine::Vec2>& points) {
        h->touchDown(points[0].x, points[0].y);
        h->advance(ToolManager::kStartDelay + 0.02);
        h->touchMove(points[0].x + 6, points[0].y);
        h->touchMove(points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) h->touchMove(points[i].x, points[i].y);
    }
    void stroke(const std::vector<engine::Vec2>& points) {
        press(points);
        h->touchUp(points.back().x, points.back().y);
    }

    ScribbleArmatureNode* painter(const std::string& bone) const {
        engine::Bone* b = armature->getBone(bone);
        return b ? dynamic_cast<ScribbleArmatureNode*>(b->getDisplayRenderNode()) : nullptr;
    }
    // Canvas pixel at (x, y), y up from the canvas's bottom row.
    static Px at(engine::RenderTexture* canvas, int x, int y) {
        engine::Texture2D* t = canvas->getTexture();
        const uint32_t p = t->getPixels()[static_cast<size_t>(y) * t->getPixelsWide() + x];
        return {engine::texelR(p), engine::texelG(p), engine::texelB(p), engine::texelA(p)};
    }
    static int painted(engine::RenderTexture* canvas) {
        int n = 0;
        for (int y = 0; y < canvas->getPixelsHigh(); ++y)
            for (int x = 0; x < canvas->getPixelsWide(); ++x) n += at(canvas, x, y).a != 0;
        return n;
    }
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& e : heard) out.push_back(e.event + " " + e.name);
        return out;
    }

    engine::Armature* armature = nullptr;
    std::vector<engine::EventListenerCustom*> listeners;
    std::vector<Heard> heard;
    std::vector<Tool*> made;
    std::function<void(const std::string&, LogicData*)> onEvent;
};

}  // namespace logics_test
