// Painting and erasing logics through whole presses on real tools: the
// painter put into a bone's display and shared by every logic on that bone,
// real pixels painted stroke by stroke, the wipe after release, erasing on a
// timer, braced lists of bones, and the events with their payload.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LogicsFixture.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "effect/MyPaintingLogics.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace logics_test {
namespace {

const Px kRed{255, 0, 0, 255};
const Px kBlue{0, 0, 255, 255};

class PaintingTest : public LogicsTest {};

// Canvas of a painter on "cheek": 20 x 10, canvas (x, y) = world (190 + x, 295 + y).
TEST_F(PaintingTest, FirstPressSetsUpThePainterAndPaintsFromTheFirstMove) {
    Tool* tool = makeTool(Vec2(193, 300), "Logic_1", record("cheek"));
    auto* logic = dynamic_cast<Logic_1*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_pArmature, armature);
    EXPECT_EQ(painter("cheek"), nullptr);  // nothing before the first press

    press({Vec2(193, 300)});
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(logic->m_pScribbleNode, p);
    EXPECT_EQ(armature->getBone("cheek")->getDisplayAt(0), p);
    EXPECT_EQ(p->getCanvasSize(), Size(20, 10));
    EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(p->getBone(), armature->getBone("cheek"));
    EXPECT_EQ(painted(p->getCanvas()), 0);  // the press itself paints nothing

    h->touchMove(197, 300);
    h->touchMove(203, 300);
    h->touchUp(203, 300);
    // Stamps of the 4 x 4 brush every point from 193 to 202, 2 points up
    // and down from y 300.
    for (int x = 1; x <= 13; ++x)
        for (int y = 3; y <= 6; ++y) EXPECT_EQ(at(p->getCanvas(), x, y), kRed) << x << "," << y;
    EXPECT_EQ(at(p->getCanvas(), 14, 5).a, 0);
    EXPECT_EQ(at(p->getCanvas(), 5, 8).a, 0);
    EXPECT_EQ(at(p->getCanvas(), 0, 5).a, 0);
    EXPECT_TRUE(logic->m_vResults.empty());  // set up on this press: not recorded
    EXPECT_TRUE(heard.empty());              // the painting logics report nothing

    stroke({Vec2(193, 300), Vec2(193, 297)});
    ASSERT_EQ(logic->m_vResults.size(), 1u);
    EXPECT_EQ(logic->m_vResults.at(0), p);
    EXPECT_EQ(painter("cheek"), p);
}

TEST_F(PaintingTest, ClearResultsFadesThePaintingToBlackAndLeavesAnEmptyPainter) {
    Tool* tool = makeTool(Vec2(193, 300), "Logic_1", record("cheek"));
    stroke({Vec2(193, 300), Vec2(203, 300)});
    stroke({Vec2(193, 300), Vec2(193, 302)});
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    Sprite* picture = p->getCanvas()->getSprite();
    tool->m_pLogic->clearResults();
    EXPECT_TRUE(tool->m_pLogic->m_vResults.empty());
    h->advance(0.15);
    EXPECT_GT(painted(p->getCanvas()), 0);  // still there while it fades
    EXPECT_NEAR(picture->getOpacity(), 128, 20);
    EXPECT_NEAR(picture->getColor().r, 128, 20);
    EXPECT_NEAR(picture->getColor().g, 128, 20);
    h->advance(0.2);
    EXPECT_EQ(painted(p->getCanvas()), 0);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_EQ(picture->getColor(), Color3B(255, 255, 255));
    EXPECT_FALSE(p->isRunning());
    EXPECT_FALSE(picture->isRunning());
    EXPECT_EQ(painter("cheek"), p);  // the painter stays in the bone

    // It paints again afterwards.
    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(at(p->getCanvas(), 5, 5), kRed);
}

TEST_F(PaintingTest, WipingLogicsClearAtReleaseAndQuickStrokesNeverLeaveItDark) {
    for (const char* name : {"Logic_9", "MyLogic_e1"}) {
        SCOPED_TRACE(name);
        const std::string bone = std::string(name) == "Logic_9" ? "cheek" : "nose";
        const float x0 = bone == "cheek" ? 190 : 290;
        makeTool(Vec2(x0 + 3, 300), name, record(bone));
        press({Vec2(x0 + 3, 300), Vec2(x0 + 13, 300)});
        ScribbleArmatureNode* p = painter(bone);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(at(p->getCanvas(), 5, 5), kRed);  // shows while the finger moves
        h->touchUp(x0 + 13, 300);
        Sprite* picture = p->getCanvas()->getSprite();
        h->advance(0.1);
        EXPECT_LT(picture->getOpacity(), 255);
        EXPECT_GT(painted(p->getCanvas()), 0);
        // A quick second stroke (its use starts by movement) released before
        // the first wipe ends: its wipe replaces the first one, which must
        // not stop it half-way.
        h->touchDown(x0 + 3, 302);
        h->touchMove(x0 + 9, 302);
        h->touchMove(x0 + 15, 302);  // past 10 points: the use starts
        h->touchMove(x0 + 5, 302);
        EXPECT_EQ(at(p->getCanvas(), 10, 5), kRed);
        h->touchUp(x0 + 5, 302);
        h->advance(0.22);  // the first wipe has ended by now, the second has not
        EXPECT_LT(picture->getOpacity(), 255);
        EXPECT_GT(painted(p->getCanvas()), 0);
        h->advance(0.2);
        EXPECT_EQ(painted(p->getCanvas()), 0);
        EXPECT_EQ(picture->getOpacity(), 255);
        EXPECT_EQ(picture->getColor(), Color3B(255, 255, 255));
        EXPECT_FALSE(picture->isRunning());
    }
}

TEST_F(PaintingTest, ErasingLaysTheTargetAtRefreshAndFadesItOnATimer) {
    Tool* tool = makeTool(Vec2(300, 300), "Logic_2", record("nose"));
    auto* logic = dynamic_cast<Logic_2*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    ScribbleArmatureNode* p = painter("nose");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(logic->m_pScribbleNode, p);
    EXPECT_EQ(painted(p->getCanvas()), 200);  // the whole picture stamped in
    EXPECT_EQ(at(p->getCanvas(), 0, 0), kRed);
    EXPECT_EQ(at(p->getCanvas(), 19, 9), kRed);
    h->step();  // the painter now follows the bone: canvas (x, y) = world (290 + x, 295 + y)

    press({Vec2(300, 300)});
    EXPECT_EQ(events(), std::vector<std::string>{"logic_begin nose"});
    EXPECT_EQ(heard[0].tool, tool);
    h->advance(0.2);  // resting without a move: both points equal, nothing stamped
    EXPECT_EQ(at(p->getCanvas(), 10, 5), kRed);

    h->touchMove(301, 300);  // the move paints nothing itself
    EXPECT_EQ(at(p->getCanvas(), 10, 5), kRed);
    // The timer stamps the latest segment (one stamp at 300) every 0.05 s:
    // each stamp keeps 0.9 of what is there.
    std::vector<int> seen{at(p->getCanvas(), 10, 5).a};
    for (int frame = 0; frame < 7; ++frame) {
        h->step();
        const int a = at(p->getCanvas(), 10, 5).a;
        if (seen.empty() || seen.back() != a) seen.push_back(a);
    }
    ASSERT_GE(seen.size(), 3u);  // two ticks at least
    EXPECT_EQ(seen[0], 255);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NEAR(seen[i], seen[i - 1] * 0.9, 1.0) << i;
    EXPECT_EQ(at(p->getCanvas(), 10, 5).r, at(p->getCanvas(), 10, 5).a);  // colour fades with it
    EXPECT_EQ(at(p->getCanvas(), 14, 5), kRed);  // beyond the brush
    EXPECT_EQ(at(p->getCanvas(), 10, 8), kRed);

    h->touchUp(301, 300);
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin nose", "logic_done nose"}));
    EXPECT_EQ(heard[1].tool, tool);
    const Px after = at(p->getCanvas(), 10, 5);
    h->advance(0.3);  // the timer went with the release
    EXPECT_EQ(at(p->getCanvas(), 10, 5), after);
    EXPECT_TRUE(logic->m_vResults.empty());
    tool->m_pLogic->clearResults();  // erasing is not taken back
    EXPECT_EQ(at(p->getCanvas(), 10, 5), after);
}

TEST_F(PaintingTest, ASecondRefreshWithANewTargetStampsItIntoTheSamePainter) {
    ToolBean* r = record("cheek");
    Tool* tool = makeTool(Vec2(560, 100), "Logic_2", r);
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    const int displays = armature->getBone("cheek")->getDisplayCount();
    h->step();
    r->targetPath = "paint/blue.png";
    tool->m_pLogic->dataRefresh();
    EXPECT_EQ(painter("cheek"), p);
    EXPECT_EQ(armature->getBone("cheek")->getDisplayCount(), displays);
    EXPECT_EQ(at(p->getCanvas(), 0, 0), kBlue);
    EXPECT_EQ(at(p->getCanvas(), 19, 9), kBlue);
}

// An eraser's press leaves the shared painter fading and testing the brush
// alpha; a refresh afterwards must still lay its new picture in as it is.
TEST_F(PaintingTest, ARefreshAfterAPressStampsThePictureAsAFreshEraserWould) {
    ToolBean* r = record("cheek");
    Tool* tool = makeTool(Vec2(193, 300), "Logic_2", r);
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    h->step();
    press({Vec2(193, 300), Vec2(197, 300)});
    h->advance(0.12);
    h->touchUp(197, 300);
    ASSERT_LT(at(p->getCanvas(), 3, 5).a, 255);  // the press erased

    r->targetPath = "paint/blue.png";
    tool->m_pLogic->dataRefresh();
    EXPECT_EQ(painter("cheek"), p);
    for (int x : {0, 3, 10, 19})
        for (int y : {0, 5, 9}) EXPECT_EQ(at(p->getCanvas(), x, y), kBlue) << x << "," << y;

    // The next press erases the new picture gradually, as before.
    press({Vec2(193, 300), Vec2(197, 300)});
    h->advance(0.12);
    h->touchUp(197, 300);
    const Px faded = at(p->getCanvas(), 3, 5);
    EXPECT_LT(faded.a, 255);
    EXPECT_GT(faded.a, 0);
    EXPECT_EQ(faded.b, faded.a);
    EXPECT_EQ(at(p->getCanvas(), 15, 5), kBlue);

    // Refreshed to a bone the model lacks, it fades nothing, yet reports.
    r->boneName = "chin";
    tool->m_pLogic->dataRefresh();
    EXPECT_EQ(dynamic_cast<Logic_2*>(tool->m_pLogic)->m_pScribbleNode, nullptr);
    heard.clear();
    press({Vec2(193, 300), Vec2(203, 300)});
    h->advance(0.12);
    h->touchUp(203, 300);
    EXPECT_EQ(at(p->getCanvas(), 8, 5), kBlue);
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin chin", "logic_done chin"}));
}

TEST_F(PaintingTest, APaintingAndAnErasingToolShareOnePainter) {
    Tool* eraser = makeTool(Vec2(560, 100), "Logic_2", record("cheek"));
    Tool* brush = makeTool(Vec2(193, 300), "Logic_1", record("cheek", "paint/blue.png"));
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    h->step();

    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(painter("cheek"), p);
    EXPECT_EQ(dynamic_cast<Logic_1*>(brush->m_pLogic)->m_pScribbleNode, p);
    ASSERT_EQ(brush->m_pLogic->m_vResults.size(), 1u);  // found in the bone: recorded
    EXPECT_EQ(at(p->getCanvas(), 5, 5), kBlue);
    EXPECT_EQ(at(p->getCanvas(), 18, 5), kRed);  // the eraser's picture, untouched

    // The eraser sets its own brush again: fading, not painting.
    eraser->setPosition(Vec2(195, 300));
    press({Vec2(195, 300), Vec2(196, 300)});
    h->advance(0.12);
    h->touchUp(196, 300);
    eraser->setPosition(Vec2(560, 100));
    EXPECT_LT(at(p->getCanvas(), 5, 5).a, 255);
    EXPECT_EQ(at(p->getCanvas(), 5, 5).b, at(p->getCanvas(), 5, 5).a);

    // And the painting tool its own again.
    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(at(p->getCanvas(), 5, 5), kBlue);
    EXPECT_EQ(Scribble::kBrushSolid, p->getScribble()->getBrushType());
}

TEST_F(PaintingTest, ListedBonesAreErasedTogetherWhereTheyHavePainters) {
    makeTool(Vec2(560, 100), "Logic_2", record("nose"));  // only the nose has a painter
    h->step();
    for (const char* name : {"Logic_11", "MyLogic_11"}) {
        SCOPED_TRACE(name);
        heard.clear();
        h->log().clear();
        Tool* tool = makeTool(Vec2(300, 300), name, record("{cheek,nose}"));
        auto* logic = dynamic_cast<Logic_11*>(tool->m_pLogic);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(h->log().count("bone name = cheek"), 1);
        EXPECT_EQ(h->log().count("bone name = nose"), 1);
        ASSERT_EQ(logic->m_vScribbleNodes.size(), 1u);
        EXPECT_EQ(logic->m_vScribbleNodes.at(0), painter("nose"));
        logic->dataRefresh();  // a refresh adds to the list, without doubles
        EXPECT_EQ(logic->m_vScribbleNodes.size(), 1u);

        RenderTexture* canvas = painter("nose")->getCanvas();
        ASSERT_EQ(at(canvas, 12, 5), kRed);
        stroke({Vec2(300, 300), Vec2(304, 300)});
        for (int x = 8; x <= 13; ++x) EXPECT_EQ(at(canvas, x, 5).a, 0) << x;  // cleared at once
        EXPECT_EQ(at(canvas, 16, 5), kRed);
        EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin {cheek,nose}", "logic_done {cheek,nose}"}));
        EXPECT_EQ(painter("cheek"), nullptr);
        EXPECT_EQ(Scribble::kBrushErase, painter("nose")->getScribble()->getBrushType());
        resetTools();
        // Paint the nose again for the next round.
        painter("nose")->useBrush("paint/target.png", Scribble::kBrushSolid);
        painter("nose")->setBrushSolid(true, 1.0f);
        painter("nose")->paint(Vec2(300, 300));
    }
}

// Another logic may select its own brush on a listed painter while the pad
// is down; the app's pad selects its eraser again on every listed painter
// before it reports the release, the framework's leaves what it finds.
TEST_F(PaintingTest, TheAppPadSelectsItsEraserAgainOnEveryPainterBeforeItReportsTheRelease) {
    makeTool(Vec2(560, 100), "Logic_2", record("nose"));
    makeTool(Vec2(560, 300), "Logic_2", record("cheek"));
    struct Case {
        const char* logic;
        bool reselects;
    };
    for (const Case& c : {Case{"Logic_11", false}, Case{"MyLogic_11", true}}) {
        SCOPED_TRACE(c.logic);
        Tool* pad = makeTool(Vec2(450, 700), c.logic, record("{cheek,nose}"));
        ASSERT_EQ(dynamic_cast<Logic_11*>(pad->m_pLogic)->m_vScribbleNodes.size(), 2u);
        std::vector<std::string> atDone;
        onEvent = [&](const std::string& name, LogicData*) {
            if (name != "logic_done") return;
            for (const char* bone : {"cheek", "nose"}) {
                Scribble* scribble = painter(bone)->getScribble();
                atDone.push_back(std::string(bone) +
                                 (scribble->getBrushType() == Scribble::kBrushErase ? " erase " : " other ") +
                                 std::to_string(int(scribble->getBrush()->getContentSize().width)));
            }
        };
        press({Vec2(450, 700)});
        for (const char* bone : {"cheek", "nose"}) {
            ASSERT_EQ(painter(bone)->getScribble()->getBrushType(), Scribble::kBrushErase);
            painter(bone)->useBrush("paint/target.png", Scribble::kBrushSolid);
        }
        h->touchUp(450, 700);
        onEvent = nullptr;
        const std::vector<std::string> want =
            c.reselects ? std::vector<std::string>{"cheek erase 4", "nose erase 4"}
                        : std::vector<std::string>{"cheek other 20", "nose other 20"};
        EXPECT_EQ(atDone, want);
        resetTools();
    }
}

// A slow finger on a dense screen reports moves of a fraction of a point;
// each alone is too short to stamp, yet the stretch they cover must be
// wiped like the same stretch crossed in one move.
TEST_F(PaintingTest, ListedBonesAreErasedAlongASlowStrokeOfTinyMoves) {
    makeTool(Vec2(560, 100), "Logic_2", record("nose"));
    h->step();
    makeTool(Vec2(300, 300), "Logic_11", record("{nose}"));
    RenderTexture* canvas = painter("nose")->getCanvas();
    ASSERT_EQ(at(canvas, 12, 5), kRed);
    std::vector<Vec2> path{Vec2(300, 300)};
    for (int i = 1; i <= 16; ++i) path.push_back(Vec2(300 + 0.25f * i, 300));
    press(path);
    for (int x = 8; x <= 13; ++x) EXPECT_EQ(at(canvas, x, 5).a, 0) << x;
    EXPECT_EQ(at(canvas, 16, 5), kRed);
    // The held-back stretch starts again with every press: a press that
    // only trembles wipes nothing.
    h->touchUp(304, 300);
    painter("nose")->useBrush("paint/target.png", Scribble::kBrushSolid);
    painter("nose")->setBrushSolid(true, 1.0f);
    painter("nose")->paint(Vec2(300, 300));
    ASSERT_EQ(at(canvas, 10, 5), kRed);
    h->touchDown(300, 300);
    h->advance(ToolManager::kStartDelay + 0.02);
    h->touchMove(300.5, 300);
    h->touchUp(300.5, 300);
    EXPECT_EQ(at(canvas, 10, 5), kRed);
}

// The timed erasers repaint the latest segment; a slow finger's moves are
// each too short to stamp, so the segment the timer keeps must be the
// stretch they cover once it is a point long.
class SlowEraserTest : public LogicsTest, public ::testing::WithParamInterface<const char*> {};

// Canvas on "nose": (x, y) = world (290 + x, 295 + y); the refresh lays the
// red picture in.
TEST_P(SlowEraserTest, AStrokeOfQuarterPointMovesFadesWhereItPasses) {
    makeTool(Vec2(300, 300), GetParam(), record("nose"));
    ScribbleArmatureNode* p = painter("nose");
    ASSERT_NE(p, nullptr);
    h->step();
    std::vector<Vec2> path{Vec2(300, 300)};
    for (int i = 1; i <= 18; ++i) path.push_back(Vec2(300 + 0.25f * i, 300));
    press(path);  // one move a frame: a point every 4 frames, a tick every 3
    // Stamps of the 4 x 4 brush at 300 .. 303 reach world 298 .. 305; the
    // last half point is still held back.
    for (int x = 8; x <= 14; ++x) EXPECT_LT(at(p->getCanvas(), x, 5).a, 255) << x;
    EXPECT_EQ(at(p->getCanvas(), 6, 5), kRed);
    EXPECT_EQ(at(p->getCanvas(), 16, 5), kRed);

    // Resting, the timer goes on fading the last whole point of the stroke.
    const int resting = at(p->getCanvas(), 13, 5).a;
    h->advance(0.2);
    EXPECT_LT(at(p->getCanvas(), 13, 5).a, resting);
    EXPECT_EQ(at(p->getCanvas(), 16, 5), kRed);
    h->touchUp(304.5, 300);

    // The next press starts afresh: what was held back at 304 does not
    // reach over to a press that only trembles at 296.
    h->touchDown(296, 300);
    h->advance(ToolManager::kStartDelay + 0.02);
    h->touchMove(302, 300);  // takes the press past the manager's threshold
    h->touchMove(296, 300);
    for (int i = 0; i < 8; ++i) h->touchMove(i % 2 ? 296.5 : 296.0, 300);
    h->advance(0.2);
    h->touchUp(296, 300);
    EXPECT_EQ(at(p->getCanvas(), 6, 5), kRed);
}

INSTANTIATE_TEST_SUITE_P(TimedErasers, SlowEraserTest, ::testing::Values("Logic_2", "MyLogic_2"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Every logic that paints a move's own segment paints a slow stroke along
// its path: a slow finger on a dense screen reports moves of a fraction of
// a point, each too short to stamp alone.
struct BrushCase {
    const char* logic;
    const char* target;  // a picture, or a make-up folder
};
void PrintTo(const BrushCase& c, std::ostream* os) { *os << c.logic << " on " << c.target; }

class SlowBrushTest : public LogicsTest, public ::testing::WithParamInterface<BrushCase> {
protected:
    // Canvas on "cheek": (x, y) = world (190 + x, 295 + y).
    void SetUp() override {
        LogicsTest::SetUp();
        putPicture("makeup/lip/1.png", 20, 10, 255, 0, 0);
        tool = makeTool(Vec2(193, 300), GetParam().logic, record("cheek", GetParam().target));
        // The stamping variant lays its whole picture in at refresh.
        if (ScribbleArmatureNode* p = painter("cheek")) p->resetCanvas();
    }
    // Presses at `from` and holds until the use starts, without a move.
    void hold(Vec2 from) {
        h->touchDown(from.x, from.y);
        h->advance(ToolManager::kStartDelay + 0.02);
    }
    static std::vector<Px> pixels(RenderTexture* canvas) {
        std::vector<Px> out;
        for (int y = 0; y < canvas->getPixelsHigh(); ++y)
            for (int x = 0; x < canvas->getPixelsWide(); ++x) out.push_back(at(canvas, x, y));
        return out;
    }
    // Lets a wipe at release run out, then empties the canvas.
    void release(Vec2 at) {
        h->touchUp(at.x, at.y);
        h->advance(0.35);
        if (ScribbleArmatureNode* p = painter("cheek")) p->resetCanvas();
    }

    Tool* tool = nullptr;
};

// The tool manager hands moves to the logic only once the finger has gone
// more than 10 points since the press; the strokes below start 10.5 points
// (21 half-point moves, or one move) before the canvas.
TEST_P(SlowBrushTest, AStrokeOfHalfPointMovesPaintsWhatOneMoveAcrossItPaints) {
    hold(Vec2(182.5, 300));
    for (int i = 1; i <= 41; ++i) h->touchMove(182.5f + 0.5f * i, 300);
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    const std::vector<Px> slow = pixels(p->getCanvas());
    // Stamps of the 4 x 4 brush every point from 193 to 202.
    for (int x = 1; x <= 13; ++x) EXPECT_EQ(at(p->getCanvas(), x, 5), kRed) << x;
    EXPECT_EQ(at(p->getCanvas(), 0, 5).a, 0);
    EXPECT_EQ(at(p->getCanvas(), 14, 5).a, 0);
    release(Vec2(203, 300));

    hold(Vec2(182.5, 300));
    h->touchMove(193, 300);
    h->touchMove(203, 300);
    EXPECT_EQ(pixels(p->getCanvas()), slow);
    release(Vec2(203, 300));
}

TEST_P(SlowBrushTest, ATremblingPressPaintsNothingAndTheNextPressStartsAfresh) {
    hold(Vec2(193, 300));
    for (int i = 1; i <= 41; ++i) h->touchMove(i % 2 ? 193.5f : 193.0f, 300);  // 20 moves reach the logic
    ScribbleArmatureNode* p = painter("cheek");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(painted(p->getCanvas()), 0);
    h->touchUp(193.5, 300);  // half a point is still held back

    // Three points away, after 10.5 points out and back: a stretch carried
    // over from the last press would reach back to 193 and paint from there.
    hold(Vec2(196, 300));
    h->touchMove(201.25, 300);
    h->touchMove(196, 300);
    h->touchMove(196.5, 300);
    EXPECT_EQ(painted(p->getCanvas()), 0);
    h->touchMove(197, 300);
    h->touchMove(198, 300);
    EXPECT_EQ(at(p->getCanvas(), 3, 5).a, 0);  // nothing from 195 or before
    for (int x = 4; x <= 8; ++x) EXPECT_EQ(at(p->getCanvas(), x, 5), kRed) << x;
    EXPECT_EQ(at(p->getCanvas(), 9, 5).a, 0);
    release(Vec2(198, 300));
}

INSTANTIATE_TEST_SUITE_P(BrushLogics, SlowBrushTest,
                         ::testing::Values(BrushCase{"Logic_1", "paint/target.png"},
                                           BrushCase{"Logic_9", "paint/target.png"},
                                           BrushCase{"MyLogic_e1", "paint/target.png"},
                                           BrushCase{"Logic_10", "lip"}, BrushCase{"Logic_12", "lip"},
                                           BrushCase{"MyLogic_4", "lip"}, BrushCase{"MyLogic_4_s", "lip"},
                                           BrushCase{"MyLogic_4_s_alpha", "lip"}),
                         [](const ::testing::TestParamInfo<BrushCase>& info) { return std::string(info.param.logic); });

TEST_F(PaintingTest, NotABracedListMeansNoPaintersButBothEvents) {
    makeTool(Vec2(560, 100), "Logic_2", record("nose"));
    for (const char* bone : {"", "{}", "nose"}) {
        SCOPED_TRACE(bone);
        heard.clear();
        Tool* tool = makeTool(Vec2(300, 300), "Logic_11", record(bone));
        EXPECT_TRUE(dynamic_cast<Logic_11*>(tool->m_pLogic)->m_vScribbleNodes.empty());
        stroke({Vec2(300, 300), Vec2(304, 300)});
        EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin " + std::string(bone),
                                                      "logic_done " + std::string(bone)}));
        EXPECT_EQ(painted(painter("nose")->getCanvas()), 200);
        resetTools();
    }
}

TEST_F(PaintingTest, AMissingModelBoneOrPictureIsSkippedWithALogLine) {
    // Record target not an armature.
    ToolBean* r = record("cheek");
    Tool* noModel = makeTool(Vec2(193, 300), "Logic_1", r, false);
    EXPECT_EQ(h->log().count("传入数据与逻辑处理类所需数据不符..."), 1);
    EXPECT_EQ(dynamic_cast<Logic_1*>(noModel->m_pLogic)->m_pArmature, nullptr);
    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(painter("cheek"), nullptr);
    resetTools();

    // The erasers still report without a model or bone.
    h->log().clear();
    Tool* eraser = makeTool(Vec2(193, 300), "Logic_2", record("chin"));
    EXPECT_EQ(h->log().count("the model has no bone 'chin'"), 1);
    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin chin", "logic_done chin"}));
    EXPECT_EQ(dynamic_cast<Logic_2*>(eraser->m_pLogic)->m_pScribbleNode, nullptr);
    resetTools();

    // A target picture that cannot be loaded: no painter.
    h->log().clear();
    makeTool(Vec2(193, 300), "Logic_1", record("cheek", "paint/missing.png"));
    stroke({Vec2(193, 300), Vec2(203, 300)});
    EXPECT_EQ(painter("cheek"), nullptr);
    EXPECT_TRUE(h->log().contains("paint/missing.png"));
    resetTools();

    // An eraser without a loadable target only adopts a painter that is there.
    Tool* adopt = makeTool(Vec2(193, 300), "Logic_2", record("cheek", "paint/missing.png"));
    EXPECT_EQ(painter("cheek"), nullptr);
    EXPECT_EQ(dynamic_cast<Logic_2*>(adopt->m_pLogic)->m_pScribbleNode, nullptr);
    makeTool(Vec2(560, 100), "Logic_1", record("cheek"));
    resetTools();
    Tool* brush = makeTool(Vec2(193, 300), "Logic_1", record("cheek"));
    stroke({Vec2(193, 300), Vec2(203, 300)});
    ASSERT_NE(painter("cheek"), nullptr);
    Tool* late = makeTool(Vec2(560, 100), "Logic_2", record("cheek", "paint/missing.png"));
    EXPECT_EQ(dynamic_cast<Logic_2*>(late->m_pLogic)->m_pScribbleNode, painter("cheek"));
    EXPECT_EQ(at(painter("cheek")->getCanvas(), 18, 5).a, 0);  // nothing laid in
    (void)brush;
}

}  // namespace
}  // namespace logics_test
