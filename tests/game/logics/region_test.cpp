// Region logics and braced lists: regions measured from the bones'
// displays, the first name in byte order where they overlap, showing once,
// hiding on every move, fading every 42nd move with a particle, braced
// lists of regions (reported where the tool is let go too), the plain
// reporter, and the braced-list splitting.
#include <gtest/gtest.h>

#include "LogicsFixture.h"
#include "communal/tool_effect/FrameWorkHelper.h"
#include "communal/tool_effect/RegionLogics.h"
#include "effect/MyRegionLogics.h"
#include "engine/particles/ParticleSystemQuad.h"

using namespace engine;

namespace logics_test {
namespace {

std::string particlePlist() { return salon_test::dotPlist(4, 0.1, 0.2); }

class RegionTest : public LogicsTest {
protected:
    Node* display(const std::string& bone) const { return armature->getBone(bone)->getDisplayRenderNode(); }
    std::vector<std::string> names(const OperateLogic* logic) const {
        std::vector<std::string> out;
        for (const auto& r : dynamic_cast<const OperateLogic_rect*>(logic)->m_regions) out.push_back(r.first);
        return out;
    }
    // Particles in the content layer at a point.
    int particlesAt(const Vec2& p) const {
        int n = 0;
        for (Node* c : content->getChildren())
            if (dynamic_cast<ParticleSystem*>(c) && c->getPosition() == p) ++n;
        return n;
    }
};

TEST_F(RegionTest, RegionsAreTheDisplaysOfBonesWhoseNameHoldsTheStem) {
    Tool* stem = makeTool(Vec2(450, 700), "OperateLogic_rect", record("spot_"));
    EXPECT_EQ(names(stem->m_pLogic), (std::vector<std::string>{"spot_1", "spot_2"}));
    auto* rect = dynamic_cast<OperateLogic_rect*>(stem->m_pLogic);
    EXPECT_EQ(rect->m_regions["spot_1"], Rect(95, 295, 10, 10));
    // The display's own size: the bone's scale is not applied.
    Tool* all = makeTool(Vec2(450, 500), "OperateLogic_rect", record(""));
    EXPECT_EQ(names(all->m_pLogic),
              (std::vector<std::string>{"big", "cheek", "half", "lid_a", "lid_b", "nose", "spot_1", "spot_2"}));
    EXPECT_EQ(dynamic_cast<OperateLogic_rect*>(all->m_pLogic)->m_regions["big"], Rect(180, 185, 20, 10));

    // Overlapping regions: the name that sorts first wins; edges count.
    auto* regions = dynamic_cast<OperateLogic_rect*>(all->m_pLogic);
    EXPECT_EQ(regions->isInRect(Vec2(200, 500)), "lid_a");
    EXPECT_EQ(regions->isInRect(Vec2(192, 500)), "lid_b");
    EXPECT_EQ(regions->isInRect(Vec2(215, 505)), "lid_a");
    EXPECT_EQ(regions->isInRect(Vec2(216, 505)), "no_rect");

    // Measured at refresh: moving the model later does not move them, a new
    // refresh does (emptied first).
    armature->setPosition(Vec2(210, 300));
    h->step();
    EXPECT_EQ(regions->isInRect(Vec2(192, 500)), "lid_b");
    regions->dataRefresh();
    EXPECT_EQ(regions->isInRect(Vec2(192, 500)), "no_rect");
    EXPECT_EQ(regions->m_regions.size(), 8u);

    // Not a model: nothing, no log, the regions stay.
    h->log().clear();
    Tool* none = makeTool(Vec2(450, 300), "OperateLogic_rect", record(""), false);
    EXPECT_TRUE(names(none->m_pLogic).empty());
    regions->m_pData->target = nullptr;
    regions->dataRefresh();
    EXPECT_EQ(regions->m_regions.size(), 8u);
    EXPECT_FALSE(h->log().contains("传入数据与逻辑处理类所需数据不符..."));
}

// "spot_1" covers world (95..105, 295..305).
TEST_F(RegionTest, ShowingReportsARegionOnceAndOneMoveAfterTheFingerArrives) {
    display("spot_1")->setOpacity(0);
    Tool* tool = makeTool(Vec2(80, 300), "Logic_5", record("spot_"));
    press({Vec2(80, 300), Vec2(100, 300)});
    EXPECT_TRUE(heard.empty());  // the previous position was outside
    EXPECT_EQ(display("spot_1")->getOpacity(), 0);
    h->touchMove(101, 300);
    EXPECT_EQ(events(), std::vector<std::string>{"logic_done spot_1"});
    EXPECT_EQ(heard[0].tool, tool);
    EXPECT_EQ(display("spot_1")->getOpacity(), 255);
    h->touchMove(102, 300);
    h->touchMove(103, 300);
    EXPECT_EQ(heard.size(), 1u);  // consumed
    EXPECT_EQ(names(tool->m_pLogic), std::vector<std::string>{"spot_2"});
    h->touchUp(103, 300);
    tool->m_pLogic->dataRefresh();
    stroke({Vec2(80, 300), Vec2(100, 300), Vec2(101, 300)});
    EXPECT_EQ(heard.size(), 2u);  // again after a refresh
}

TEST_F(RegionTest, HidingReportsEveryMoveAndOnlyTheFollowingVariantMovesItsParticle) {
    putPicture("dot.png", 4, 4);
    put("p.plist", particlePlist());
    for (const char* name : {"Logic_6", "MyLogic_e6"}) {
        SCOPED_TRACE(name);
        heard.clear();
        display("spot_1")->setOpacity(255);
        ToolBean* r = record("spot_1");
        r->particle = "p.plist";
        Tool* tool = makeTool(Vec2(100, 300), name, r);
        press({Vec2(100, 300)});
        ASSERT_NE(tool->m_pLogic->m_pParticle, nullptr);
        const Vec2 start = tool->m_pLogic->m_pParticle->getPosition();
        h->touchMove(101, 300);
        h->touchMove(102, 300);
        h->touchMove(130, 330);
        // From 100, 101 and 102: every move whose previous position is inside.
        EXPECT_EQ(events(), (std::vector<std::string>{"logic_done spot_1", "logic_done spot_1", "logic_done spot_1"}));
        EXPECT_EQ(display("spot_1")->getOpacity(), 0);
        if (std::string(name) == "Logic_6")
            EXPECT_EQ(tool->m_pLogic->m_pParticle->getPosition(), start);
        else
            EXPECT_EQ(tool->m_pLogic->m_pParticle->getPosition(), tool->getActionPos());
        h->touchUp(130, 330);
        resetTools();
    }
}

TEST_F(RegionTest, FadingTakesAStepEvery42ndMoveWithAParticle) {
    putPicture("dot.png", 4, 4);
    put("p.plist", particlePlist());
    ToolBean* r = record("spot_1");
    r->particle = "p.plist";
    Tool* tool = makeTool(Vec2(100, 300), "Logic_8", r);
    auto* logic = dynamic_cast<Logic_8*>(tool->m_pLogic);
    press({Vec2(100, 300)});
    for (int i = 0; i < 41; ++i) h->touchMove(100 + (i % 2), 300);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(display("spot_1")->getOpacity(), 255);
    EXPECT_EQ(logic->m_nMoveCount, 41);
    h->touchMove(101, 301);  // the 42nd, from (100, 300)
    EXPECT_EQ(events(), std::vector<std::string>{"logic_done spot_1"});
    EXPECT_EQ(display("spot_1")->getOpacity(), 204);
    EXPECT_EQ(logic->m_nMoveCount, 0);
    EXPECT_EQ(particlesAt(Vec2(100, 300)), 1);
    // Only moves from inside the region count.
    h->touchMove(300, 600);  // from (101, 301)
    h->touchMove(301, 600);
    h->touchMove(302, 600);
    EXPECT_EQ(logic->m_nMoveCount, 1);
    h->advance(1.0);
    EXPECT_EQ(particlesAt(Vec2(100, 300)), 0);  // removed itself when done
    h->touchUp(301, 600);

    // The count survives presses; five steps in all, the fifth to 0.
    stroke({Vec2(100, 300)});
    press({Vec2(100, 300)});
    for (int i = 0; i < 42 * 5; ++i) h->touchMove(100 + (i % 2), 300);
    h->touchUp(100, 300);
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_EQ(display("spot_1")->getOpacity(), 0);
}

TEST_F(RegionTest, ABracedListReportsItsRegionsWithoutChangingThem) {
    Tool* tool = makeTool(Vec2(100, 300), "MyLogic_3", record("{spot_2,chin,spot_1,hole}"));
    EXPECT_EQ(h->log().count("bone name = spot_2"), 1);
    EXPECT_EQ(h->log().count("bone name = chin"), 1);
    EXPECT_EQ(h->log().count("bone name = hole"), 1);
    EXPECT_EQ(names(tool->m_pLogic), (std::vector<std::string>{"spot_1", "spot_2"}));
    // A refresh adds without emptying; the first rectangle of a name stays.
    auto* logic = dynamic_cast<MyLogic_3*>(tool->m_pLogic);
    armature->setPosition(Vec2(210, 300));
    h->step();
    logic->m_pData->boneName = "{cheek,spot_1}";
    logic->dataRefresh();
    EXPECT_EQ(names(logic), (std::vector<std::string>{"cheek", "spot_1", "spot_2"}));
    EXPECT_EQ(logic->m_regions["spot_1"], Rect(95, 295, 10, 10));
    EXPECT_EQ(logic->m_regions["cheek"], Rect(200, 295, 20, 10));
    EXPECT_EQ(logic->m_pParticle, nullptr);

    press({Vec2(100, 300), Vec2(101, 300), Vec2(150, 300), Vec2(151, 300)});
    h->touchUp(151, 300);
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_done spot_1", "logic_done spot_1"}));
    EXPECT_EQ(display("spot_1")->getOpacity(), 255);

    // Not a braced list, or not a model.
    Tool* flat = makeTool(Vec2(450, 700), "MyLogic_3", record("spot_1"));
    EXPECT_TRUE(names(flat->m_pLogic).empty());
    h->log().clear();
    Tool* noModel = makeTool(Vec2(450, 500), "MyLogic_3", record("{spot_1}"), false);
    EXPECT_TRUE(names(noModel->m_pLogic).empty());
    EXPECT_EQ(h->log().count("传入数据与逻辑处理类所需数据不符..."), 1);
}

// A tool carried onto a listed region by its last move has not been tested
// there (moves test where they came from): letting it go there reports the
// region once; let go beside it, nothing.
TEST_F(RegionTest, ABracedListReportsTheRegionWhereTheToolIsLetGo) {
    makeTool(Vec2(450, 700), "MyLogic_3", record("{spot_1}"));
    press({Vec2(450, 700), Vec2(100, 300)});
    EXPECT_TRUE(heard.empty());
    h->touchUp(100, 300);
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_done spot_1"}));
    EXPECT_EQ(display("spot_1")->getOpacity(), 255);

    heard.clear();
    h->advance(1.0);  // the tool back in its place
    stroke({Vec2(450, 700), Vec2(120, 300)});
    EXPECT_TRUE(heard.empty());
}

TEST_F(RegionTest, ThePlainReporterSendsAllThreeEventsWithTheBoneName) {
    Tool* tool = makeTool(Vec2(450, 700), "Logic_7", record("{a,b}"));
    stroke({Vec2(450, 700), Vec2(455, 700), Vec2(460, 700)});
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin {a,b}", "logic_move {a,b}", "logic_move {a,b}",
                                                  "logic_done {a,b}"}));
    for (const Heard& e : heard) EXPECT_EQ(e.tool, tool);
    heard.clear();
    h->tap(450, 700);  // a click reports nothing
    EXPECT_TRUE(heard.empty());
}

TEST(FrameWorkHelperTest, SplitKeepsEveryPieceAndAppends) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},   {"a", ",", {"a"}},           {"", ",", {""}},
        {",a,,b,", ",", {"", "a", "", "b", ""}}, {" a , b", ",", {" a ", " b"}}, {"a::b::", "::", {"a", "b", ""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out{"kept"};
        FrameWorkHelper::split(c.text, c.separator, out);
        std::vector<std::string> want{"kept"};
        want.insert(want.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, want) << c.text;
    }
}

TEST(FrameWorkHelperTest, SplitWithFormReadsTheFirstBracedList) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"{eye_shadow_1,eye_shadow_2}", true, {"eye_shadow_1", "eye_shadow_2"}},
        {"x{a, b}y", true, {"a", " b"}},
        {"{a,,b}", true, {"a", "", "b"}},
        {"{a}{b,c}", true, {"a"}},
        {"{solo}", true, {"solo"}},
        {"{}", false, {}},
        {"", false, {}},
        {"a,b", false, {}},
        {"}a{", false, {}},
        {"{a{b}", false, {}},
        {"{a", false, {}},
        {"a}", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(FrameWorkHelper::splitWithForm(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.names) << c.text;
    }
}

}  // namespace
}  // namespace logics_test
