// The game's own tool effects, run by name through the tool manager's real
// phases on the virtual clock: the shadow family's poses, fades, turns and
// lock windows, the two sticky members, the blinking "next" tool, and the
// eye-mask tool with its two halves and its picture-set counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectFixture.h"
#include "effect/GameEffects.h"

using namespace engine;

namespace effects_test {
namespace {

// As in the framework tests: the tool at (200, 300), its space starting at
// (150, 260), pictures resting at (50, 40); presses at P = (70, 50) in it.
const Vec2 kAt(200, 300);
const Vec2 P(220, 310);
const Vec2 kHome(50, 40);
const Vec2 kFinger(70, 50);

// The same order as in the framework tests: default, select, use.
struct Visible {
    bool d, s, u;
};
// A picture faded to opacity 0 still passes as shown here. Several shadow effects end that way, so
// their fades are checked through the opacity.
void expectVisible(Tool* tool, Visible v, const std::string& when) {
    EXPECT_EQ(tool->m_pDefaultImg->isVisible(), v.d) << "D " << when;
    EXPECT_EQ(tool->m_pSelectImg->isVisible(), v.s) << "S " << when;
    EXPECT_EQ(tool->m_pUseImg->isVisible(), v.u) << "U " << when;
}

class GameEffectTest : public EffectTest {
protected:
    // DefaultShadow_1 shows D and S with U hidden, all three centred on the tool. The before and
    // click cells keep the defaults of Row, so a held press changes nothing until the using effect
    // runs.
    Row shadowRow(const char* using_, const char* after = "none") {
        Row row;
        row.defaultEffect = "DefaultShadow_1";
        row.usingEffect = using_;
        row.afterEffect = after;
        return row;
    }
    // Tag 1 is the left half and tag 2 the right. Null when the tool has no sprite under that tag.
    Sprite* half(Tool* tool, int tag) { return dynamic_cast<Sprite*>(tool->getChildByTag(tag)); }
    // Eye-mask pictures whose widths tell the sets apart: set n's left half
    // is 10 + n wide, its right half 20 + n.
    void putMaskPictures() {
        // In the file names s1 is the left half and s2 the right. Set 2, for example, is 12 and 22
        // wide, so a single width tells both the set and the side.
        for (int n = 1; n <= 3; ++n) {
            putPicture("spa/eye_mask" + std::to_string(n) + "_s1.png", 10 + n, 8);
            putPicture("spa/eye_mask" + std::to_string(n) + "_s2.png", 20 + n, 8);
        }
    }
    // The three phases belong together: the default effect adds the tagged halves that the other
    // two look up.
    Row eyeMaskRow() {
        Row row;
        row.defaultEffect = "DefaultEyeMask";
        row.usingEffect = "UsingEyeMask";
        row.afterEffect = "AfterEyeMask";
        return row;
    }
};

// ---------------------------------------------------------------- default

TEST_F(GameEffectTest, DefaultShadowsPlaceSelectAndUseAndSaveThePose) {
    // Twice as high as the 40 x 30 use picture, for the DefaultShadow_5 case.
    putPicture("tool/u60.png", 40, 60);
    // Positions are where the anchors land. DefaultShadow_5 sets the 40 x 60 picture beside the
    // tool: left edge at 100 and bottom at 0 give (120, 30) for a middle anchor. DefaultShadow_7
    // centres U with its anchor at the top right corner, hence (50 + 20, 40 + 15) = (70, 55).
    // DefaultShadow_4 puts the anchor itself on the centre, so the picture lies off to one side.
    struct Case {
        const char* name;
        const char* use;
        Vec2 drag;
        Vec2 selectAt, selectAnchor, useAt;
        Visible visible;
    } cases[] = {
        {"DefaultShadow_1", "tool/u.png", Vec2(0.5, 0.5), kHome, Vec2(0.5, 0.5), kHome, {true, true, false}},
        // S takes U's anchor and place.
        {"DefaultShadow_2", "tool/u.png", Vec2(0.5, 0.5), Vec2(100, 15), Vec2(0.5, 0.5), Vec2(100, 15), {true, true, true}},
        {"DefaultShadow_2", "tool/u.png", Vec2(0, 0), Vec2(100, 0), Vec2(0, 0), Vec2(100, 0), {true, true, true}},
        {"DefaultShadow_5", "tool/u60.png", Vec2(0.5, 0.5), Vec2(120, 30), Vec2(0.5, 0.5), Vec2(120, 30), {true, true, true}},
        {"DefaultShadow_6", "tool/u.png", Vec2(0, 0), Vec2(50, 0), Vec2(0, 0), Vec2(50, 0), {true, true, true}},
        // Both centred on the tool, whatever U's anchor.
        {"DefaultShadow_3", "tool/u.png", Vec2(0, 0), kHome, Vec2(0.5, 0.5), Vec2(30, 25), {true, true, true}},
        {"DefaultShadow_7", "tool/u.png", Vec2(1, 1), kHome, Vec2(0.5, 0.5), Vec2(70, 55), {true, true, false}},
        // U at S's place, keeping its own anchor.
        {"DefaultShadow_4", "tool/u.png", Vec2(0, 0), kHome, Vec2(0.5, 0.5), kHome, {true, true, false}},
        {"DefaultSpa_P1_T1", "tool/u.png", Vec2(0.5, 0.5), kHome, Vec2(0.5, 0.5), kHome, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        row.defaultEffect = c.name;
        Tool* tool = makeTool(row, kAt, c.drag, "tool/s.png", c.use);
        ASSERT_NE(tool, nullptr);
        expectNear(tool->m_pSelectImg->getPosition(), c.selectAt, "S");
        expectNear(tool->m_pSelectImg->getAnchorPoint(), c.selectAnchor, "S anchor");
        expectNear(tool->m_pUseImg->getPosition(), c.useAt, "U");
        // Some of these effects change S's anchor; U's must remain the drag point that makeTool
        // set, since that is the spot brought to the finger.
        expectNear(tool->m_pUseImg->getAnchorPoint(), c.drag, "U anchor");
        expectVisible(tool, c.visible, "at rest");
        // This one sets the pose without saving it, so the saved origin keeps its initial (0, 0).
        if (std::string(c.name) != "DefaultSpa_P1_T1") {
            expectNear(tool->m_selectOriginPos, c.selectAt, "saved S");
            expectNear(tool->m_useOriginPos, c.useAt, "saved U");
            expectNear(tool->m_defaultOriginPos, kHome, "saved D");
        } else {
            expectNear(tool->m_useOriginPos, Vec2(0, 0), "nothing saved");
        }
        content->removeChild(tool);
        freshManager();
    }
}

// ---------------------------------------------------------------- next

TEST_F(GameEffectTest, TheNextToolBlinksAtRestStopsWhileHeldAndBlinksAgainAfterTheUse) {
    // At rest D repeats a round of 2.2 s: 0.25 s waiting, 0.85 s fading to 25, 0.25 s waiting and
    // 0.85 s fading back to 255. The steps below stop inside the waits and at the ends of the
    // fades.
    Row row;
    row.defaultEffect = "DefaultNext";
    row.beforeEffect = "BeforeNext";
    row.usingEffect = "UsingNext";
    row.afterEffect = "AfterNext";
    Tool* tool = makeTool(row, kAt);
    expectVisible(tool, {true, false, false}, "at rest");
    Sprite* d = tool->m_pDefaultImg;
    // Registration ran between frames: the blink counts from the frame before.
    h->step(frames(0.2));
    EXPECT_EQ(d->getOpacity(), 255);  // waiting
    // 0.2 s and 0.9 s make 1.1 s, the first wait and fade. The same two steps again reach 2.2 s
    // and full opacity.
    h->step(frames(0.9));
    EXPECT_EQ(d->getOpacity(), 25);  // faded at 1.1 s
    h->step(frames(0.2));
    EXPECT_EQ(d->getOpacity(), 25);  // waiting
    h->step(frames(0.9));
    EXPECT_EQ(d->getOpacity(), 255);  // back at 2.2 s
    h->step(frames(0.6));
    // 0.6 s into the second round is 0.35 s into its fade, so D must be below full again.
    EXPECT_LT(d->getOpacity(), 255);  // and round again

    h->touchDown(P.x, P.y);
    expectVisible(tool, {false, true, false}, "held");
    EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 160);
    // The blink has to stop while D is hidden; otherwise it would go on changing the opacity
    // behind the held picture.
    EXPECT_EQ(d->getNumberOfRunningActions(), 0);
    holdUntilUse();
    expectVisible(tool, {false, true, false}, "in use");
    EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 160);
    h->touchUp(P.x, P.y);
    expectVisible(tool, {true, false, false}, "after the use");
    // The release puts D back to full at once, wherever the stopped blink had left it, and S loses
    // its 160.
    EXPECT_EQ(d->getOpacity(), 255);
    EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 255);
    afterInput(0.25 + 0.85);
    EXPECT_EQ(d->getOpacity(), 25);  // blinking again
}

// ---------------------------------------------------------------- eye masks

TEST_F(GameEffectTest, EyeMaskToolsTakeThePictureSetsInTurn) {
    // Needed before the first makeTool, as the default effect builds the halves when the tool is
    // registered.
    putMaskPictures();
    std::vector<int> sets;
    for (int i = 0; i < 4; ++i) {
        // The tools are 100 wide and stand 110 apart, so they do not overlap.
        Tool* tool = makeTool(eyeMaskRow(), Vec2(100 + 110 * i, 300));
        ASSERT_NE(tool, nullptr);
        Sprite* left = half(tool, 1);
        Sprite* right = half(tool, 2);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // Gets the set's number back from the width: a left half 12 wide belongs to set 2, and the
        // right half must then be 22 wide.
        const int n = static_cast<int>(left->getContentSize().width) - 10;
        EXPECT_EQ(right->getContentSize().width, 20 + n);  // one set per tool
        sets.push_back(n);
        EXPECT_EQ(left->getLocalZOrder(), 10);
        EXPECT_EQ(right->getLocalZOrder(), 10);
        expectNear(left->getPosition(), kHome, "left half on the centre");
        expectNear(right->getPosition(), kHome, "right half on the centre");
        EXPECT_TRUE(tool->m_vSelfChildren.empty());  // not part of the hit test
        expectVisible(tool, {true, true, false}, "at rest");
        expectNear(tool->m_useOriginPos, kHome, "saved");
        // Drawn above D (same z, added later) and below S and U.
        const auto& children = tool->getChildren();
        // The index in the list of children. With equal z order the later child is drawn on top,
        // so a larger index means above.
        auto at = [&](Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
        EXPECT_GT(at(left), at(tool->m_pDefaultImg));
    }
    // The counter belongs to the run, so the first set depends on what ran
    // before; the turn does not.
    EXPECT_EQ(sets[1], sets[0] % 3 + 1);
    // The step n % 3 + 1 leads from 1 to 2, from 2 to 3 and from 3 back to 1, so the fourth tool
    // has the first one's set.
    EXPECT_EQ(sets[2], sets[1] % 3 + 1);
    EXPECT_EQ(sets[3], sets[0]);
    // A scene built again does not start the counter over.
    freshManager();
    Tool* again = makeTool(eyeMaskRow(), Vec2(100, 500));
    // The fifth tool of the run carries on after the fourth, although the manager was cleared in
    // between.
    EXPECT_EQ(half(again, 1)->getContentSize().width, 10 + sets[3] % 3 + 1);
}

// The finger's side of the tool's middle picks the half. That half vanishes from the tool while U,
// shown in its place, goes to the finger; a release without a placement undoes both.
TEST_F(GameEffectTest, AUsePicksUpTheHalfUnderTheFingerAndTheReleaseBringsItBack) {
    putMaskPictures();
    putPicture("tool/d120.png", 120, 80);
    defaultPicture = "tool/d120.png";
    Tool* tool = makeTool(eyeMaskRow(), Vec2(260, 300));  // its box starts at x 200
    // The press points below count on this edge. With a width of 120 the middle is at 260.
    ASSERT_EQ(tool->getBoundingBox().getMinX(), 200);
    struct Case {
        double x;
        int picked;
    } cases[] = {{250, 1}, {259, 1}, {260, 2}, {300, 2}};
    // 259 and 260 test the border: the middle itself belongs to the right half. One tool serves
    // all four presses, so each release has to restore it fully for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tool->m_pDefaultImg->setOpacity(90);
        // Below full, so that the checks can see the using effect raise both opacities to 255.
        tool->m_pUseImg->setOpacity(40);
        h->touchDown(c.x, 300);
        holdUntilUse();
        EXPECT_EQ(half(tool, c.picked)->getOpacity(), 0);
        // 3 - picked names the other half: 2 for 1 and 1 for 2.
        EXPECT_EQ(half(tool, 3 - c.picked)->getOpacity(), 255);
        expectVisible(tool, {true, true, true}, "in use");
        EXPECT_EQ(tool->m_pUseImg->getOpacity(), 255);
        EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
        // U reaches the finger 0.15 s after the use begins, counted from the start timer's frame.
        afterTimer(0.15);
        expectNear(tool->m_pUseImg->getPosition(), tool->convertToNodeSpace(Vec2(c.x, 300)), "U at the finger");
        h->touchUp(c.x, 300);
        // Not placed by the scene: the half is back on the tool.
        EXPECT_EQ(half(tool, c.picked)->getOpacity(), 255);
        EXPECT_TRUE(half(tool, c.picked)->isVisible());
        EXPECT_FALSE(tool->m_pUseImg->isVisible());
        // No action brings U home: it is there in the release frame, and the tool can be pressed
        // again straight away.
        expectNear(tool->m_pUseImg->getPosition(), tool->m_useOriginPos, "U home at once");
    }
}

// A tool's position is relative to its parent, while a touch is in window coordinates. Compared
// without converting, the two would pick the wrong half as soon as the parent is not at the
// origin.
TEST_F(GameEffectTest, TheHalfIsChosenWhereTheToolIsDrawnWhereverItsParentSits) {
    putMaskPictures();
    putPicture("tool/d120.png", 120, 80);
    defaultPicture = "tool/d120.png";
    // A bar page that does not start at the window's left edge.
    Node* page = Node::create();
    page->setPosition(Vec2(100, 0));
    content->addChild(page);
    // At x 160 on a page shifted by 100 the tool's middle is at 260 in the window.
    Tool* tool = makeTool(eyeMaskRow(), Vec2(160, 300), Vec2(0.5, 0.5), "tool/s.png", "tool/u.png", page);
    ASSERT_EQ(tool->convertToWorldSpace(Vec2(0, 0)).x, 200);  // drawn from x 200 to 320
    // 250 is left of the drawn middle at 260, but right of 160, the middle in the page's own
    // space. Mixing the two would pick half 2.
    h->touchDown(250, 300);  // on the left half as drawn
    holdUntilUse();
    EXPECT_EQ(half(tool, 1)->getOpacity(), 0);
    EXPECT_EQ(half(tool, 2)->getOpacity(), 255);
    h->touchUp(250, 300);
}

// A half that is on the model is hidden and at opacity 0. A use on its side must leave U hidden,
// and the release may restore the opacity but not the visibility, or the mask would show twice.
TEST_F(GameEffectTest, APlacedHalfIsNotPickedUpAgainAndStaysHiddenAfterTheUse) {
    putMaskPictures();
    Tool* tool = makeTool(eyeMaskRow(), kAt);
    // The scene has put the left mask on the model.
    half(tool, 1)->setOpacity(0);
    half(tool, 1)->setVisible(false);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pDefaultImg->setOpacity(90);
    // If the use did pick something up, this would become 255; it has to stay 40.
    tool->m_pUseImg->setOpacity(40);
    // The tool spans 150 to 250 here, so 170 is left of the middle at 200.
    h->touchDown(170, 300);  // the left half
    holdUntilUse();
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
    expectVisible(tool, {true, false, false}, "nothing picked up");
    EXPECT_EQ(tool->m_pUseImg->getOpacity(), 40);
    EXPECT_EQ(half(tool, 2)->getOpacity(), 255);
    h->touchUp(170, 300);
    EXPECT_FALSE(half(tool, 1)->isVisible());
    // The opacity returns while the half stays hidden, so making it visible later is enough to
    // show it.
    EXPECT_EQ(half(tool, 1)->getOpacity(), 255);  // ready for when the masks come off
}

// Default_1 adds no tagged children, so the lookups of the using and after effects find no halves.
// The using effect still brings D to full opacity but shows no U, and the after effect still
// leaves U at home.
TEST_F(GameEffectTest, EyeMaskPhasesOnAToolWithoutHalvesLeaveTheHalvesOut) {
    Row row = eyeMaskRow();
    row.defaultEffect = "Default_1";
    Tool* tool = makeTool(row, kAt);
    tool->m_pDefaultImg->setOpacity(90);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
    h->touchUp(P.x, P.y);
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
}

// The halves exist even when their pictures do not, as sprites of zero width. The phases can then
// work as usual, and the log names what could not be found.
TEST_F(GameEffectTest, AMissingMaskPictureLeavesAnEmptyTaggedHalf) {
    h->log().clear();
    Tool* tool = makeTool(eyeMaskRow(), kAt);  // no mask pictures at all
    ASSERT_NE(half(tool, 1), nullptr);
    ASSERT_NE(half(tool, 2), nullptr);
    EXPECT_EQ(half(tool, 1)->getContentSize().width, 0);
    bool named = false;
    // The set's number depends on how many eye-mask tools the run has built before, so the line is
    // matched by the parts around it.
    for (const std::string& line : h->log().texts())
        if (line.find("spa/eye_mask") != std::string::npos && line.find("_s1.png") != std::string::npos) named = true;
    EXPECT_TRUE(named);
    h->touchDown(170, 300);
    holdUntilUse();
    EXPECT_EQ(half(tool, 1)->getOpacity(), 0);  // still the tool's half
    h->touchUp(170, 300);
    EXPECT_EQ(half(tool, 1)->getOpacity(), 255);
}

// ---------------------------------------------------------------- using

TEST_F(GameEffectTest, UsingShadowsFadeAPictureAndBringTheUsePictureInTurning) {
    // Each row is one effect held at the finger, with no after effect, so the pose stays until the
    // tool is removed. A D or S that fades keeps its visible flag; only the opacity tells that it
    // is gone.
    struct Case {
        const char* name;
        double move;    // s until U is at the finger (0: at once)
        double angle;   // U's turn, done with the move
        char fading;    // 'D', 'S' or 0
        double fade;    // s until the fading picture is gone
        Visible visible;
    } cases[] = {
        {"UsingShadow_2", 0.15, 0, 0, 0, {true, true, true}},
        {"UsingShadow_3", 0.15, -45, 'S', 0.15, {true, true, true}},
        {"UsingShadow_4", 0.3, 0, 'D', 0.3, {true, false, true}},
        {"UsingShadow_5", 0, 0, 'S', 0.15, {true, true, true}},
        {"UsingShadow_6", 0.15, 45, 'S', 0.3, {true, true, true}},
        {"UsingShadow_7", 0.3, -45, 'D', 0.3, {true, false, true}},
        {"UsingShadow_8", 0.15, 45, 'D', 0.15, {true, false, true}},
        {"UsingShadow_9", 0.15, -120, 'D', 0.3, {true, false, true}},
        {"UsingShadow_11", 0.15, -90, 'S', 0.15, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tool* tool = makeTool(shadowRow(c.name), kAt);
        // Low marks on both pictures, so an effect that sets full opacity can be told from one
        // that leaves it alone.
        tool->m_pDefaultImg->setOpacity(90);
        tool->m_pUseImg->setOpacity(40);
        h->touchDown(P.x, P.y);
        holdUntilUse();
        expectVisible(tool, c.visible, "in use");
        Sprite* fading = c.fading == 'D' ? tool->m_pDefaultImg : c.fading == 'S' ? tool->m_pSelectImg : nullptr;
        const std::string name = c.name;
        // Read in the frame the effect starts, before a fade has taken anything off: UsingShadow_2
        // alone resets D, while UsingShadow_4 and UsingShadow_5 reset U.
        EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), name == "UsingShadow_2" ? 255 : 90);
        EXPECT_EQ(tool->m_pUseImg->getOpacity(), name == "UsingShadow_4" || name == "UsingShadow_5" ? 255 : 40);
        if (c.move == 0) {
            expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger at once");
        }
        // The moments the move and the fade end, each checked one frame
        // before and at its end.
        std::vector<double> times;
        if (c.move > 0) times.push_back(c.move);
        // When move and fade end together, one entry covers both; a second one would ask for a
        // step count below zero.
        if (fading && c.fade != c.move) times.push_back(c.fade);
        std::sort(times.begin(), times.end());
        int done = 0;
        for (double t : times) {
            // `done` counts the frames run since the use began. For UsingShadow_6, with times 0.15
            // and 0.3, the first round runs 8 + 1 frames and the second 18 - 1 - 9 = 8, then 1.
            h->step(frames(t) - 1 - done);
            if (t == c.move) {
                EXPECT_GT(std::abs(tool->m_pUseImg->getPosition().x - kFinger.x), 0.01);
            }
            if (fading && t == c.fade) {
                EXPECT_GT(fading->getOpacity(), 0);
            }
            h->step(1);
            done = frames(t);
            if (t == c.move) {
                expectNear(tool->m_pUseImg->getPosition(), kFinger, "U at the finger");
                EXPECT_NEAR(tool->m_pUseImg->getRotation(), c.angle, 1e-9);
            }
            if (fading && t == c.fade) {
                EXPECT_EQ(fading->getOpacity(), 0);
            }
        }
        h->touchUp(P.x, P.y);
        content->removeChild(tool);
        freshManager();
    }
}

// U goes to the middle of the window and not to the finger. The tool stays active through releases
// and through presses on empty space, until it is pressed itself.
TEST_F(GameEffectTest, UsingShadow_10PutsTheUsePictureMidWindowAndStaysAtWork) {
    Tool* tool = makeTool(shadowRow("UsingShadow_10", "AfterShadow_2"), kAt);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    ASSERT_TRUE(manager->isActive(tool));
    // The window point in the tool's space: (320 - 150, 480 - 260) = (170, 220).
    const Vec2 middle = tool->convertToNodeSpace(Vec2(320, 480));
    expectNear(tool->m_pUseImg->getPosition(), middle, "U at the window's centre at once");
    expectVisible(tool, {true, true, true}, "at work");
    // The times add up from the start of the use: S is up at 0.4 s, turned to 20 at 0.5 s, D is
    // transparent at 0.6 s and has sunk by 5 at 0.8 s.
    afterTimer(0.4);
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 80), "S lifted 40");
    afterTimer(0.1);
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 20, 1e-4);  // the wobble ran meanwhile
    afterTimer(0.1);
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 0);  // faded in 0.6 s
    afterTimer(0.2);
    expectNear(tool->m_pDefaultImg->getPosition(), Vec2(50, 35), "D down 5");
    h->touchUp(P.x, P.y);
    EXPECT_TRUE(manager->isActive(tool));  // AfterShadow_2 leaves it alone
    EXPECT_TRUE(tool->m_pUseImg->isVisible());

    h->touchDown(500, 100);  // empty space: nothing changes
    holdUntilUse();
    h->touchUp(500, 100);
    EXPECT_TRUE(manager->isActive(tool));
    expectNear(tool->m_pUseImg->getPosition(), middle, "U still mid-window");

    h->touchDown(P.x, P.y);  // the tool itself (its faded but shown rest picture)
    // D is at opacity 0 by now but its visible flag is still set, and the tool still claims the
    // press.
    EXPECT_EQ(manager->m_pCurrentTool, tool);
    holdUntilUse();
    EXPECT_FALSE(manager->isActive(tool));
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
    h->touchUp(P.x, P.y);
    // Long enough for the way home to finish. D has to undo both its sinking and its fade, S its
    // lift and its turn.
    h->step(frames(0.9));
    expectNear(tool->m_pDefaultImg->getPosition(), kHome, "D home");
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
    expectNear(tool->m_pSelectImg->getPosition(), kHome, "S home");
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 0, 1e-9);
    expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
    EXPECT_FALSE(tool->isActionLock());
}

// Sticky like UsingShadow_10, but D is hidden and S is up after 0.05 s.
TEST_F(GameEffectTest, UsingShadow_1LiftsSelectFastAndWobblesUntilTheToolIsPressedAgain) {
    Tool* tool = makeTool(shadowRow("UsingShadow_1", "AfterShadow_2"), kAt);
    h->touchDown(P.x, P.y);
    holdUntilUse();
    ASSERT_TRUE(manager->isActive(tool));
    expectVisible(tool, {false, true, true}, "at work");
    afterTimer(0.05);
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(50, 80), "S lifted 40");
    afterTimer(0.45);
    // 0.5 s after the use began, the wobble is at its first end, 15.
    EXPECT_NEAR(tool->m_pSelectImg->getRotation(), 15, 1e-4);
    h->touchUp(P.x, P.y);
    EXPECT_TRUE(manager->isActive(tool));
    h->touchDown(600, 900);
    holdUntilUse();
    h->touchUp(600, 900);
    EXPECT_TRUE(manager->isActive(tool));
    // In the tool this is (50, 80), the centre of S after its lift of 40.
    h->touchDown(200, 340);  // the raised select picture
    holdUntilUse();
    EXPECT_FALSE(manager->isActive(tool));
    h->touchUp(200, 340);
    h->step(frames(0.9));
    expectNear(tool->m_pSelectImg->getPosition(), kHome, "S home");
}

// ---------------------------------------------------------------- after

TEST_F(GameEffectTest, AfterShadowsBringTheToolBack) {
    // Each after effect follows a using effect that leaves it work to do: a turned U away from
    // home and a faded D or S. `rotation` shows which effects turn U back; the others leave it at
    // the angle of the use.
    struct Case {
        const char* name;
        const char* using_;
        double lock;  // s the tool stays locked (0: never)
        double end;   // s until everything has settled
        double rotation;  // U's at the end
        Visible visible;
    } cases[] = {
        {"AfterShadow_1", "UsingShadow_7", 0.3, 0.3, 0, {true, true, false}},
        {"AfterShadow_2", "UsingShadow_9", 0, 0.9, -120, {true, false, false}},  // U hidden, not turned back
        {"AfterShadow_3", "UsingShadow_7", 0, 0.5, -45, {true, true, true}},
        {"AfterShadow_4", "UsingShadow_3", 0.5, 0.5, 0, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tool* tool = makeTool(shadowRow(c.using_, c.name), kAt);
        h->touchDown(P.x, P.y);
        holdUntilUse();
        // Covers the longest move and fade of these using effects, so the release meets a finished
        // pose.
        h->step(frames(0.3));
        h->touchUp(P.x, P.y);
        EXPECT_EQ(tool->isActionLock(), c.lock > 0);
        if (c.lock > 0) {
            // Stops one frame before the lock opens: for 0.3 s that is 16 frames after the release
            // frame, and the next step makes 17.
            afterInput(c.lock - 1.0 / 60);
            EXPECT_TRUE(tool->isActionLock());
            h->step(1);
            EXPECT_FALSE(tool->isActionLock());
            // No further frames where the lock and the movements end together.
            h->step(frames(c.end - c.lock));
        } else {
            afterInput(c.end);
        }
        expectNear(tool->m_pUseImg->getPosition(), kHome, "U home");
        EXPECT_NEAR(tool->m_pUseImg->getRotation(), c.rotation, 1e-9);
        EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
        EXPECT_EQ(tool->m_pSelectImg->getOpacity(), 255);
        expectVisible(tool, c.visible, "at the end");
        content->removeChild(tool);
        freshManager();
    }
}

// ---------------------------------------------------------------- click

TEST_F(GameEffectTest, ClickShadow_1HopsRestAndSelectPicturesInOppositeArcsUnderLock) {
    // S and D travel the same straight line from the centre to U's home in two hops, S arching
    // above it and D below.
    Row row;
    row.defaultEffect = "Default_2";  // U's home at (100, 15)
    row.clickEffect = "ClickShadow_1";
    Tool* tool = makeTool(row, kAt);
    h->tap(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    h->step(5);  // 0.1 s after the release: 40 % into the first hop
    // 0.1 of 0.5 s is 20 % of the way, so the line is at (50 + 10, 40 - 5) = (60, 35). S must be
    // above 55 and D below 15.
    const Vec2 line = kHome + (Vec2(100, 15) - kHome) * 0.2;
    EXPECT_GT(tool->m_pSelectImg->getPosition().y, line.y + 20);
    EXPECT_LT(tool->m_pDefaultImg->getPosition().y, line.y - 20);
    h->step(frames(0.4) - 1);
    EXPECT_TRUE(tool->isActionLock());
    h->step(1);
    EXPECT_FALSE(tool->isActionLock());
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(100, 15), "S at U's home");
    expectNear(tool->m_pDefaultImg->getPosition(), Vec2(100, 15), "D at U's home");
    expectVisible(tool, {true, true, true}, "after the hops");
}

// Default_1 hides U, so the first tool only gets its opacity back and stays free. DefaultShadow_2
// shows U, so the second tool locks for the 0.5 s of the hops.
TEST_F(GameEffectTest, ClickShadow_2HopsOnlyAShownUseAndLocksOnlyThen) {
    Tool* hidden = makeTool([] {
        Row r;
        r.clickEffect = "ClickShadow_2";
        return r;
    }(), kAt);
    hidden->m_pDefaultImg->setOpacity(90);
    h->tap(P.x, P.y);
    EXPECT_FALSE(hidden->isActionLock());
    EXPECT_EQ(hidden->m_pDefaultImg->getOpacity(), 255);
    h->touchDown(P.x, P.y);
    EXPECT_EQ(manager->m_pCurrentTool, hidden);  // pressable at once
    h->touchUp(P.x, P.y);
    content->removeChild(hidden);
    freshManager();

    Row row;
    row.defaultEffect = "DefaultShadow_2";  // U and S at (100, 15), shown
    row.clickEffect = "ClickShadow_2";
    Tool* tool = makeTool(row, kAt);
    tool->m_pSelectImg->setPosition(Vec2(80, 60));  // off its home, to see it hop back
    h->tap(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    // 28 frames after the release frame, the last one under lock; the next ends the 0.5 s.
    h->step(frames(0.5) - 2);
    EXPECT_TRUE(tool->isActionLock());
    h->step(1);
    EXPECT_FALSE(tool->isActionLock());
    expectNear(tool->m_pUseImg->getPosition(), Vec2(100, 15), "U home");
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(100, 15), "S home");
}

// The click itself shows S, which Default_2 had hidden, and raises D to full. S ends at the home
// saved for U, (100, 15), and not at its own.
TEST_F(GameEffectTest, ClickShadow_3HopsSelectToTheUseHomeUnderLock) {
    Row row;
    row.defaultEffect = "Default_2";
    row.clickEffect = "ClickShadow_3";
    Tool* tool = makeTool(row, kAt);
    tool->m_pDefaultImg->setOpacity(90);
    h->tap(P.x, P.y);
    EXPECT_TRUE(tool->isActionLock());
    expectVisible(tool, {true, true, true}, "hopping");
    EXPECT_EQ(tool->m_pDefaultImg->getOpacity(), 255);
    h->step(frames(0.5) - 2);
    EXPECT_TRUE(tool->isActionLock());
    h->step(1);
    EXPECT_FALSE(tool->isActionLock());
    expectNear(tool->m_pSelectImg->getPosition(), Vec2(100, 15), "S at U's home");
}

// ---------------------------------------------------------------- bad input

TEST_F(GameEffectTest, AnEffectWithoutAToolSaysSoAndDoesNothing) {
    // The complaint must carry the effect's own name, so a class registered under the wrong one
    // fails here.
    const char* names[] = {"DefaultShadow_1", "DefaultShadow_2", "DefaultShadow_3", "DefaultShadow_4",
                           "DefaultShadow_5", "DefaultShadow_6", "DefaultShadow_7", "DefaultNext",
                           "DefaultEyeMask", "BeforeNext", "UsingShadow_1", "UsingShadow_2",
                           "UsingShadow_3", "UsingShadow_4", "UsingShadow_5", "UsingShadow_6",
                           "UsingShadow_7", "UsingShadow_8", "UsingShadow_9", "UsingShadow_10",
                           "UsingShadow_11", "UsingNext", "UsingEyeMask", "AfterShadow_1",
                           "AfterShadow_2", "AfterShadow_3", "AfterShadow_4", "AfterNext",
                           "AfterEyeMask", "ClickShadow_1", "ClickShadow_2", "ClickShadow_3"};
    for (const char* name : names) {
        // Cleared for each name so that one line, and no other, is left to compare.
        h->log().clear();
        run(name, nullptr);
        EXPECT_EQ(h->log().texts(), std::vector<std::string>{std::string(name) + ": no tool with pictures to run on"});
    }
    // Checked once after the loop, because the audio record keeps the calls of the whole test.
    EXPECT_EQ(audioCalls(), 0u);
}

}  // namespace
}  // namespace effects_test
