// Make-up painting logics through real presses: the numbered make-up
// picture painted from a painter set up at refresh, a new item number for
// the next press (or at once for the app's painters), the brush picture a
// press keeps or brings back, the stamped variant, and the failures.
#include <gtest/gtest.h>

#include "LogicsFixture.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "effect/MyMakeUpLogics.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace logics_test {
namespace {

const Px kRed{255, 0, 0, 255};
const Px kBlue{0, 0, 255, 255};

// The pictures are built so that one pixel or one size settles a question. Number 1 is red and
// number 4 is blue, so a pixel's colour tells which number painted it. The solid brush is 8 x 8
// where the tools' own brush is 4 x 4, so the brush size tells whose brush is selected.
class MakeUpTest : public LogicsTest {
protected:
    void SetUp() override {
        LogicsTest::SetUp();
        putPicture("makeup/lip/1.png", 20, 10, 255, 0, 0);
        putPicture("makeup/lip/4.png", 20, 10, 0, 0, 255);
        putPicture("content/brush_solid/solid_brush.png", 8, 8);
    }
    // Compared by pointer with targetOf(), so it relies on the cache handing out one texture
    // object per path.
    Texture2D* texture(const std::string& path) const { return TextureCache::getInstance()->addImage(path); }
    // Null when the painter has no target sprite, so a comparison fails as an expectation instead
    // of crashing.
    Texture2D* targetOf(ScribbleArmatureNode* p) const {
        Sprite* t = p->getScribble()->getTarget();
        return t ? t->getTexture() : nullptr;
    }
};

// Canvas on "cheek": (x, y) = world (190 + x, 295 + y).
TEST_F(MakeUpTest, AFreshPainterPaintsPictureOneAndANewNumberPaintsOnTheNextPress) {
    // World (193, 300) is canvas (3, 5), so the strokes below start on the canvas and cross the
    // sampled pixel (4, 5).
    Tool* tool = makeTool(Vec2(193, 300), "Logic_10", record("cheek", "lip"));
    auto* logic = dynamic_cast<Logic_10*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_nIndex, 1);
    EXPECT_EQ(logic->m_targetFile, "makeup/lip/1.png");
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);  // set up at refresh
    EXPECT_EQ(logic->m_pScribbleNode, p);
    EXPECT_EQ(p->getBone(), armature->getBone("cheek"));
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(painted(p->getCanvas()), 0);

    stroke({Vec2(193, 300), Vec2(199, 300)});
    EXPECT_EQ(at(p->getCanvas(), 4, 5), kRed);
    // The painter was there before the press, so even the first stroke is recorded for
    // clearResults().
    ASSERT_EQ(logic->m_vResults.size(), 1u);
    EXPECT_EQ(logic->m_vResults.at(0), p);

    logic->updateIndex(4);
    EXPECT_EQ(logic->m_nIndex, 4);
    EXPECT_EQ(logic->m_targetFile, "makeup/lip/4.png");
    EXPECT_EQ(targetOf(p), texture("makeup/lip/1.png"));  // not until the next press
    // The same stroke over the red one: the blue has to replace it at the same pixel.
    stroke({Vec2(193, 300), Vec2(199, 300)});
    EXPECT_EQ(at(p->getCanvas(), 4, 5), kBlue);
    EXPECT_TRUE(heard.empty());  // make-up logics report nothing

    logic->clearResults();
    EXPECT_TRUE(logic->m_vResults.empty());
    // The result list empties at once but the picture fades over time; 0.35 s outlasts the fade.
    // The opacity must then be back at 255, or later strokes on this canvas would stay invisible.
    h->advance(0.35);
    EXPECT_EQ(painted(p->getCanvas()), 0);
    EXPECT_EQ(p->getCanvas()->getSprite()->getOpacity(), 255);
}

TEST_F(MakeUpTest, TheAppPaintersSwitchTheTargetAtOnceAndUseTheirOwnBrushType) {
    struct Case {
        const char* logic;
        Scribble::BrushType type;
    };
    const Case cases[] = {{"MyLogic_4", Scribble::kBrushSolid},
                          {"MyLogic_4_s", Scribble::kBrushPremultiplied},
                          {"MyLogic_4_s_alpha", Scribble::kBrushAlpha}};
    // One bone per case, so no case starts with a painter that the case before it has used.
    const std::string bones[] = {"cheek", "nose", "half"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].logic);
        // The second case, for example, has x0 = 290 and y0 = 300 and strokes from (293, 300) to
        // (299, 300).
        const float x0 = i == 0 ? 190 : i == 1 ? 290 : 190;
        const float y0 = i == 2 ? 400 : 300;
        Tool* tool = makeTool(Vec2(x0 + 3, y0), cases[i].logic, record(bones[i], "lip"));
        auto* logic = dynamic_cast<Logic_10*>(tool->m_pLogic);
        ASSERT_NE(logic, nullptr);
        ScribbleArmatureNode* p = painter(bones[i]);
        ASSERT_NE(p, nullptr);
        logic->updateIndex(4);
        EXPECT_EQ(targetOf(p), texture("makeup/lip/4.png"));  // before any press
        stroke({Vec2(x0 + 3, y0), Vec2(x0 + 9, y0)});
        // The opaque picture gives the same blue pixel with all three brush types, so the type
        // needs its own check.
        EXPECT_EQ(p->getScribble()->getBrushType(), cases[i].type);
        EXPECT_EQ(at(p->getCanvas(), 4, 5), kBlue);
        resetTools();
    }
}

TEST_F(MakeUpTest, AfterTheRemoverAPressKeepsItsBrushUnlessTheLogicBringsItsOwn) {
    for (const char* name : {"Logic_10", "MyLogic_4"}) {
        SCOPED_TRACE(name);
        Tool* tool = makeTool(Vec2(193, 300), name, record("cheek", "lip"));
        // Created after the painting tool because a braced list only picks up painters already in
        // the bones. It stands at (450, 700), off the canvas, so its press changes the selected
        // brush without wiping the cheek.
        Tool* remover = makeTool(Vec2(450, 700), "Logic_11", record("{cheek}", "", "content/brush_solid/solid_brush.png"));
        ScribbleArmatureNode* p = painter("cheek");
        ASSERT_NE(p, nullptr);
        stroke({Vec2(193, 300), Vec2(199, 300)});
        EXPECT_EQ(p->getScribble()->getBrush()->getContentSize(), Size(4, 4));
        stroke({Vec2(450, 700)});  // the remover's press selects its eraser
        EXPECT_EQ(p->getScribble()->getBrush()->getContentSize(), Size(8, 8));
        EXPECT_EQ(p->getScribble()->getBrushType(), Scribble::kBrushErase);

        // Held without a move or release: starting the use is enough to select the brush.
        press({Vec2(193, 300)});
        EXPECT_EQ(p->getScribble()->getBrushType(), Scribble::kBrushSolid);
        // Both logics go back to the solid type, but Logic_10 keeps the 8 x 8 picture the remover
        // left, while MyLogic_4 brings back its tool's 4 x 4 one.
        const Size want = std::string(name) == "Logic_10" ? Size(8, 8) : Size(4, 4);
        EXPECT_EQ(p->getScribble()->getBrush()->getContentSize(), want);
        h->touchUp(193, 300);
        (void)tool;
        (void)remover;
        // The next round puts its tools at the same two points, so these have to go first.
        resetTools();
    }
}

TEST_F(MakeUpTest, TheStampingVariantLaysThePictureInAndKeepsNoBone) {
    Tool* tool = makeTool(Vec2(193, 300), "Logic_12", record("cheek", "lip"));
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<Logic_12*>(tool->m_pLogic)->m_pScribbleNode, p);
    // Unlike Logic_10's painter, this one has no bone set, although it is still found in the
    // cheek's display.
    EXPECT_EQ(p->getBone(), nullptr);
    // All 20 x 10 pixels are filled before any press.
    EXPECT_EQ(painted(p->getCanvas()), 200);
    EXPECT_EQ(at(p->getCanvas(), 0, 0), kRed);
    EXPECT_EQ(p->getScribble()->getBrush()->getContentSize(), Size(4, 4));  // the tool's brush afterwards
}

// The make-up scene points a tool at other bones by refreshing it: one
// pointed at a bone the model lacks must stop painting the bone it had.
TEST_F(MakeUpTest, ARefreshToAMissingBoneLeavesNoPainter) {
    ToolBean* r = record("cheek", "lip");
    Tool* tool = makeTool(Vec2(193, 300), "Logic_10", r);
    auto* logic = dynamic_cast<Logic_10*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_EQ(logic->m_pScribbleNode, p);

    // The tool works from this same record, so the change takes effect at the next dataRefresh().
    r->boneName = "chin";
    // Emptied so that the count of 1 covers this refresh alone.
    h->log().clear();
    logic->dataRefresh();
    EXPECT_EQ(h->log().count("逻辑要操作的骨骼不存在：chin"), 1);
    EXPECT_EQ(logic->m_pScribbleNode, nullptr);
    // Runs across the old cheek canvas, where a painter kept from before the refresh would leave
    // red.
    stroke({Vec2(193, 300), Vec2(199, 300)});
    EXPECT_EQ(painted(p->getCanvas()), 0);
    EXPECT_TRUE(logic->m_vResults.empty());
    logic->clearResults();  // nothing to wipe

    // Back on a bone with its painter, it paints there again.
    r->boneName = "cheek";
    logic->dataRefresh();
    // The painter stayed in the cheek's display, so the refresh finds that one again and does not
    // make a second.
    EXPECT_EQ(logic->m_pScribbleNode, p);
    stroke({Vec2(193, 300), Vec2(199, 300)});
    EXPECT_EQ(at(p->getCanvas(), 4, 5), kRed);
}

TEST_F(MakeUpTest, WithoutModelBoneOrPictureThereIsNoPainter) {
    Tool* noBone = makeTool(Vec2(193, 300), "Logic_10", record("chin", "lip"));
    EXPECT_EQ(h->log().count("逻辑要操作的骨骼不存在：chin"), 1);
    auto* logic = dynamic_cast<Logic_10*>(noBone->m_pLogic);
    EXPECT_EQ(logic->m_pScribbleNode, nullptr);
    logic->clearResults();  // nothing to clear
    stroke({Vec2(193, 300), Vec2(199, 300)});
    EXPECT_TRUE(logic->m_vResults.empty());
    resetTools();

    h->log().clear();
    // The last argument leaves the record without an armature as its target.
    Tool* noModel = makeTool(Vec2(193, 300), "MyLogic_4", record("cheek", "lip"), false);
    EXPECT_EQ(h->log().count("传入数据与逻辑处理类所需数据不符..."), 1);
    EXPECT_EQ(dynamic_cast<Logic_10*>(noModel->m_pLogic)->m_pScribbleNode, nullptr);
    // This logic switches its painter's target at once, so here the call has to cope with having
    // no painter.
    dynamic_cast<Logic_10*>(noModel->m_pLogic)->updateIndex(4);
    resetTools();

    // No picture was put under "eyebrow", so loading number 1, the starting index, fails and the
    // bone stays without a painter.
    Tool* noPicture = makeTool(Vec2(193, 300), "Logic_10", record("cheek", "eyebrow"));
    EXPECT_EQ(painter("cheek"), nullptr);
    EXPECT_TRUE(h->log().contains("makeup/eyebrow/1.png"));
    (void)noPicture;

    // The plain make-up base only keeps the number.
    Tool* base = makeTool(Vec2(450, 700), "Logic_MakeUp", record("cheek", "lip"));
    auto* makeup = dynamic_cast<Logic_MakeUp*>(base->m_pLogic);
    ASSERT_NE(makeup, nullptr);
    EXPECT_EQ(makeup->m_nIndex, 1);
    // There is no picture 3 in "lip": the number is stored without looking for one.
    makeup->updateIndex(3);
    EXPECT_EQ(makeup->m_nIndex, 3);
    stroke({Vec2(450, 700), Vec2(460, 700)});
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace logics_test
