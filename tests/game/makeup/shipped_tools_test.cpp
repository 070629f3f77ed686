// The make-up's tools in the player's hand on the shipped placeholder asset
// set, at each phone frame: a tool pulled from the bar and let go goes back
// to its place on the bar as it stood, whatever it does (a lash style, a
// grid tool); a swipe of the bar that began on a tool turns the page and
// leaves the tool at rest; an eye-shadow brush swept across both eyes shades
// the lid of each in one plain colour, no writing in it; each tool shows one
// colour on the bar and in the hand, and a painting tool paints it, except
// that a tool given its shade elsewhere (a lash style, its grid) is plain
// where that shade does not show and, once a shade is picked, shows no
// other; she comes in with the lips and lashes the bath showed her with.
// Skipped when the asset folder has not been built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "scene/MakeUpScene.h"
#include "MakeUpPlay.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::PhoneFrame;

namespace makeup_test {
namespace {

// The points of a world box (one a point) that the later frame shows in a
// colour the earlier one has nowhere within a point and a half (a page that
// snapped back may stand a pixel off where it stood, and the edges of its
// writing with it). A picture left out changes hundreds of them.
int changedIn(const DrawnFrame& before, const DrawnFrame& after, const Rect& box) {
    int n = 0;
    for (double y = box.getMinY(); y < box.getMaxY(); y += 1)
        for (double x = box.getMinX(); x < box.getMaxX(); x += 1) {
            const salon_test::Pixel seen = after.at(Vec2(x, y));
            bool found = false;
            for (double dy = -1.5; dy <= 1.5 && !found; dy += 0.5)
                for (double dx = -1.5; dx <= 1.5 && !found; dx += 0.5)
                    found = before.at(Vec2(x + dx, y + dy)).distance(seen) <= 6;
            n += !found;
        }
    return n;
}
constexpr int kFewPoints = 30;

class ShippedTools : public salon_test::ShippedGameTest, public testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    void SetUp() override {
        ShippedGameTest::SetUp();
        if (IsSkipped()) return;
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
    }
    void TearDown() override {
        if (!IsSkipped()) {
            h.reset();
            if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        }
        ShippedGameTest::TearDown();
    }
    void goPage(int page) {
        if (s->getCurrentPage() != page) turnToPage(*h, s, page);
    }
    Vec2 boneAt(const char* name) const { return makeup_test::boneAt(s, name); }
    // A tool's colour on the bar: the fill of its picture, above its name.
    static salon_test::Pixel onBar(Tool* t) {
        const Size size = t->getContentSize();
        return DrawnFrame().at(t->convertToWorldSpace(Vec2(size.width / 2, size.height - 10)));
    }
    // The fill of a grid card as seen: its icon's, above its label.
    static salon_test::Pixel cardFill(Node* card) {
        const Rect box = salon_test::worldBox(card);
        return DrawnFrame().at(Vec2(box.getMidX(), box.getMaxY() - 0.18 * box.size.height));
    }
    // Pulls the tool out of the bar and holds it beside her; where it is held.
    Vec2 holdBeside(Tool* tool) {
        const Vec2 from = centreOf(tool);
        const Vec2 held(Director::getInstance()->getVisibleOrigin().x + 90, from.y + 300);
        // Straight up out of the bar first, so the bar does not take it for a swipe.
        h->touchDown(from.x, from.y);
        h->touchMove(from.x, from.y + 20);
        h->touchMove(from.x, from.y + 40);
        const Vec2 out(from.x, from.y + 40);
        for (int i = 1; i <= 10; ++i) {
            h->touchMove(out.x + (held.x - out.x) * i / 10, out.y + (held.y - out.y) * i / 10);
            h->step();
        }
        h->advance(0.6);
        return held;
    }
    // The tool's place on the bar, a little larger than its rest picture.
    static Rect placeOf(Tool* tool) {
        Rect box = salon_test::worldBox(tool);
        box.origin = box.origin - Vec2(8, 4);
        box.size = Size(box.size.width + 16, box.size.height + 30);
        return box;
    }

    MakeUpScene* s = nullptr;
};

struct Place {
    int page, index;
};

// Tools that paint nothing themselves: the lash styles, the eye-colour
// and the accessory grid tools.
const Place kPulled[] = {{4, 1}, {4, 3}, {1, 1}, {9, 1}, {10, 1}};

TEST_P(ShippedTools, AToolLetGoOnHerEyeGoesBackToItsPlaceOnTheBar) {
    ASSERT_NE(s, nullptr);
    for (const Place& p : kPulled) {
        SCOPED_TRACE("tool " + std::to_string(p.page) + "," + std::to_string(p.index));
        goPage(p.page);
        Tool* tool = s->getToolBar()->getTool(p.page, p.index);
        ASSERT_NE(tool, nullptr);
        const Vec2 eye = boneAt("h_eye_1");
        const Rect place = placeOf(tool);
        const Rect aroundEye(eye.x - 70, eye.y - 70, 140, 140);
        const DrawnFrame before;
        const Vec2 from = centreOf(tool);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 10; ++i) {
            h->touchMove(from.x + (eye.x - from.x) * i / 10, from.y + (eye.y - from.y) * i / 10);
            h->step();
        }
        h->advance(0.6);  // held on her eye
        h->touchUp(eye.x, eye.y);
        h->advance(1.2);
        const DrawnFrame after;
        EXPECT_LT(changedIn(before, after, place), kFewPoints) << "its place on the bar is not as it stood";
        EXPECT_LT(changedIn(before, after, aroundEye), kFewPoints) << "something is left on her eye";
        goPage(p.page == 4 ? 5 : 4);  // the next one starts with the grid closed
    }
}

// A finger put on a tool and swept along the bar: at once, or after it held
// the tool long enough for its use to begin.
struct Sweep {
    const char* name;
    double hold;
};
const Sweep kSweeps[] = {{"at once", 0.0}, {"after a hold", ToolManager::kStartDelay + 0.1}};

TEST_P(ShippedTools, ASwipeBegunOnAToolTurnsThePageAndLeavesTheToolAtRest) {
    ASSERT_NE(s, nullptr);
    for (const Sweep& sweep : kSweeps) {
        for (const Place& p : {Place{4, 2}, Place{10, 1}}) {
            SCOPED_TRACE(std::string(sweep.name) + ", tool " + std::to_string(p.page) + "," + std::to_string(p.index));
            goPage(p.page);
            h->advance(0.5);
            Tool* tool = s->getToolBar()->getTool(p.page, p.index);
            ASSERT_NE(tool, nullptr);
            const Rect place = placeOf(tool);
            const DrawnFrame before;
            const Vec2 from = centreOf(tool);
            // Away from the tools still on the screen at the end: toward the
            // page before.
            const double width = Director::getInstance()->getVisibleSize().width;
            h->touchDown(from.x, from.y);
            if (sweep.hold > 0) h->advance(sweep.hold);
            for (int i = 1; i <= 10; ++i) {
                h->touchMove(from.x + width * 0.45 * i / 10, from.y + (i % 2));
                h->step();
            }
            h->touchUp(from.x + width * 0.45, from.y);
            h->advance(0.6);
            EXPECT_EQ(s->getCurrentPage(), p.page - 1) << "the swipe did not turn the page";
            goPage(p.page);
            h->advance(1.2);
            const DrawnFrame after;
            EXPECT_LT(changedIn(before, after, place), kFewPoints) << "the tool is not at rest on the bar";
        }
    }
}

// Either eye-shadow brush pulled from the bar and swept across both her
// eyes shades both lids, and the shade over the skin above each eye is one
// plain colour (no name of the shade written in it).
TEST_P(ShippedTools, AnEyeShadowStrokeAcrossBothEyesShadesEachLidPlainly) {
    for (int index : {1, 2}) {
        SCOPED_TRACE("brush " + std::to_string(index));
        s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
        ASSERT_NE(s, nullptr);
        goPage(3);
        Tool* brush = s->getToolBar()->getTool(3, index);
        ASSERT_NE(brush, nullptr);
        const Vec2 lids[] = {boneAt("eye_shadow_1"), boneAt("eye_shadow_2")};
        const Vec2 from = centreOf(brush), start = lids[0] - Vec2(60, 0);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 10; ++i) {
            h->touchMove(from.x + (start.x - from.x) * i / 10, from.y + (start.y - from.y) * i / 10);
            h->step();
        }
        for (int pass = 0; pass < 2; ++pass)
            for (double x = start.x; x <= lids[1].x + 60; x += 5) {
                h->touchMove(x, start.y + (pass ? 6 : -6));
                h->step();
            }
        h->touchUp(lids[1].x + 60, start.y);
        h->advance(0.5);
        Node* shadows[] = {s->getModel()->getBone("eye_shadow_1")->getDisplayRenderNode(),
                           s->getModel()->getBone("eye_shadow_2")->getDisplayRenderNode()};
        const salon_test::ScreenChange paint({shadows[0], shadows[1]});
        // The shade itself, without the lashes that stand over its lower edge.
        Node* lashes = s->getModel()->getBone("eyeliner_df")->getDisplayRenderNode();
        lashes->setVisible(false);
        const DrawnFrame drawn;
        lashes->setVisible(true);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side == 0 ? "her right eye" : "her left eye");
            const Vec2 lid = lids[side];
            EXPECT_GT(paint.countInside(Rect(lid.x - 45, lid.y - 15, 90, 30)), 400) << "no shadow on this lid";
            // Over the skin above the eye, between the lid's ends.
            const salon_test::Pixel plain = drawn.at(lid + Vec2(0, 9));
            int other = 0;
            for (double y = lid.y + 3; y <= lid.y + 10; y += 1)
                for (double x = lid.x - 20; x <= lid.x + 20; x += 1) other += drawn.at(Vec2(x, y)).distance(plain) > 10;
            EXPECT_EQ(other, 0) << "the shade over her lid is not one colour";
        }
    }
}

// A tool, the colour it shows on the bar, in the hand and in its paint.
enum class Shade {
    kOwn,        // the tool's own on the bar
    kLashStyle,  // a lash style's button
    kFirstCard,  // the first card of the tool's grid (until a pick, the shade it paints)
};
struct Look {
    Place tool;
    const char* bone;  // the bone it paints, null for none
    double alpha;      // the paint's opacity
    Vec2 spot;         // where the paint shows, from the bone
    Shade shade;       // whose colour is wanted
    int style;         // the lash style (kLashStyle)
    bool tapStyle;     // that style is tapped first (before any, the lash brushes paint the first's)
    bool inHand;       // the tool in hand shows that colour (a plain pencil does not)
};

const Look kLooks[] = {
    {{2, 1}, "eyeliner_0", 1.0, Vec2(-79, 0), Shade::kFirstCard, 0, false, false},
    {{2, 2}, "eyeliner_0", 1.0, Vec2(79, 0), Shade::kFirstCard, 0, false, false},
    {{3, 1}, "eye_shadow_1", 0xb0 / 255.0, Vec2(0, 9), Shade::kFirstCard, 0, false, true},
    {{3, 2}, "eye_shadow_1", 0xb0 / 255.0, Vec2(0, 9), Shade::kFirstCard, 0, false, true},
    {{4, 1}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{4, 2}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{4, 3}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{4, 4}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{4, 5}, nullptr, 0, Vec2(), Shade::kLashStyle, 1, false, true},
    {{4, 6}, nullptr, 0, Vec2(), Shade::kLashStyle, 3, true, true},
    {{4, 8}, nullptr, 0, Vec2(), Shade::kLashStyle, 4, true, true},
    {{1, 1}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{9, 1}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{9, 2}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{10, 1}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
    {{10, 2}, nullptr, 0, Vec2(), Shade::kOwn, 0, false, true},
};

TEST_P(ShippedTools, EachToolShowsOneColourOnTheBarInTheHandAndInItsPaint) {
    for (const Look& c : kLooks) {
        SCOPED_TRACE("tool " + std::to_string(c.tool.page) + "," + std::to_string(c.tool.index));
        s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
        ASSERT_NE(s, nullptr);
        goPage(c.tool.page);
        Tool* tool = s->getToolBar()->getTool(c.tool.page, c.tool.index);
        ASSERT_NE(tool, nullptr);
        salon_test::Pixel wanted;
        if (c.shade == Shade::kLashStyle) {
            Tool* style = s->getToolBar()->getTool(4, c.style);
            ASSERT_NE(style, nullptr);
            wanted = onBar(style);
            if (c.tapStyle) {
                tapOn(*h, style);
                h->advance(1.0);
            }
        } else if (c.shade == Shade::kFirstCard) {
            // A tap opens its grid, another closes it.
            tapOn(*h, tool);
            h->advance(0.6);
            ASSERT_FALSE(s->getGridView()->getMenu()->getChildren().empty());
            wanted = cardFill(s->getGridView()->getMenu()->getChildren().at(0));
            tapOn(*h, tool);
            h->advance(0.3);
        }
        const salon_test::Pixel bar = onBar(tool);
        if (c.shade == Shade::kOwn) wanted = bar;
        const Vec2 paintAt = c.bone ? boneAt(c.bone) + c.spot : Vec2();
        const salon_test::Pixel under = DrawnFrame().at(paintAt);

        // In the hand, held beside her: the disc's fill above its name.
        const Vec2 held = holdBeside(tool);
        // (A lash brush after a style holds a smaller picture.)
        const salon_test::Pixel hand = DrawnFrame().at(held + Vec2(0, c.tapStyle ? 20 : 38));
        if (c.inHand) {
            EXPECT_LE(hand.distance(wanted), 4) << "in the hand (" << hand.r << "," << hand.g << "," << hand.b
                                                << "), wanted (" << wanted.r << "," << wanted.g << "," << wanted.b
                                                << ")";
        }
        if (c.bone) {
            const Vec2 bone = boneAt(c.bone);
            for (int pass = 0; pass < 2; ++pass)
                for (double dx = -130; dx <= 130; dx += 5) {
                    h->touchMove(bone.x + dx, paintAt.y + (pass ? 3 : -3));
                    h->step();
                }
            h->touchUp(bone.x + 130, paintAt.y);
            h->advance(0.5);
            auto over = [&](int paint, int below) {
                return static_cast<int>(std::lround(paint * c.alpha + below * (1 - c.alpha)));
            };
            const salon_test::Pixel want{over(wanted.r, under.r), over(wanted.g, under.g), over(wanted.b, under.b), 255};
            const salon_test::Pixel seen = DrawnFrame().at(paintAt);
            EXPECT_LE(seen.distance(want), 5) << "painted (" << seen.r << "," << seen.g << "," << seen.b << "), wanted ("
                                              << want.r << "," << want.g << "," << want.b << ")";
        } else {
            h->touchUp(held.x, held.y);
            h->advance(1.2);
        }
        // A lash brush's own button is a plain wand, an eyeliner's or an
        // eye-shadow brush's a plain pencil or brush; each paints the shade
        // given to it.
        if (c.shade == Shade::kOwn) {
            EXPECT_LE(bar.distance(wanted), 4) << "on the bar (" << bar.r << "," << bar.g << "," << bar.b << ")";
        }
    }
}

// A shade picked in an eyeliner's or an eye-shadow brush's grid is the only
// shade the tool then shows, on the bar and in the hand: neither shows the
// colour of another card.
TEST_P(ShippedTools, APickedShadeIsTheOnlyShadeItsToolShows) {
    ASSERT_NE(s, nullptr);
    // Colours a child takes for one.
    auto alike = [](const salon_test::Pixel& x, const salon_test::Pixel& y) { return x.distance(y) <= 24; };
    const int picked = 2;  // the third card
    for (const Place& p : {Place{2, 1}, Place{3, 1}}) {
        SCOPED_TRACE("tool " + std::to_string(p.page) + "," + std::to_string(p.index));
        s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
        ASSERT_NE(s, nullptr);
        goPage(p.page);
        Tool* tool = s->getToolBar()->getTool(p.page, p.index);
        ASSERT_NE(tool, nullptr);
        tapOn(*h, tool);
        h->advance(0.6);
        const auto& cards = s->getGridView()->getMenu()->getChildren();
        ASSERT_GE(cards.size(), 3u);
        std::vector<salon_test::Pixel> fills;
        for (size_t i = 0; i < 3; ++i) fills.push_back(cardFill(cards.at(i)));
        tapOn(*h, cards.at(picked));
        h->advance(0.5);
        const salon_test::Pixel bar = onBar(tool);
        const Vec2 held = holdBeside(tool);
        const salon_test::Pixel hand = DrawnFrame().at(held + Vec2(0, 38));
        for (int other = 0; other < 3; ++other) {
            if (other == picked) continue;
            EXPECT_FALSE(alike(bar, fills[other])) << "on the bar, the colour of card " << other + 1;
            EXPECT_FALSE(alike(hand, fills[other])) << "in the hand, the colour of card " << other + 1;
        }
        h->touchUp(held.x, held.y);
        h->advance(1.2);
    }
}

// A lip colour painted all over her mouth covers her own lips wholly: no
// rim of her own pink shows at the corners or along the edge.
TEST_P(ShippedTools, LipsPaintedAllOverCoverHerOwnLips) {
    ASSERT_NE(s, nullptr);
    for (int place : {1, 4}) {
        SCOPED_TRACE("lips " + std::to_string(place));
        s = play<MakeUpScene>(MakeUpScene::scene(), 1.2);
        ASSERT_NE(s, nullptr);
        goPage(7);
        Tool* lipstick = s->getToolBar()->getTool(7, place);
        ASSERT_NE(lipstick, nullptr);
        Node* own = s->getModel()->getBone("mouth")->getDisplayRenderNode();
        const Rect mouth = salon_test::worldBox(own);
        ASSERT_GT(salon_test::ScreenChange({own}).count(), 200) << "her own lips not seen";
        // Out of the bar, then to and fro across her mouth, row by row, a
        // little beyond it on every side.
        holdBeside(lipstick);
        for (double y = mouth.getMinY() - 6; y <= mouth.getMaxY() + 6; y += 4)
            for (double x = mouth.getMinX() - 20; x <= mouth.getMaxX() + 20; x += 5) {
                h->touchMove(x, y);
                h->step();
            }
        h->touchUp(mouth.getMaxX() + 20, mouth.getMaxY() + 6);
        h->advance(0.5);
        const salon_test::ScreenChange paint({s->getModel()->getBone("lip_gross")->getDisplayRenderNode()});
        ASSERT_GT(paint.count(), 200) << "no paint on her lips";
        EXPECT_LT(salon_test::ScreenChange({own}).count(), paint.count() / 50)
            << "her own lips show around the painted ones";
    }
}

// Before any make-up her lips are the bath's pink and dark lashes stand over
// each eye, as in the bath.
TEST_P(ShippedTools, SheComesInWithTheLipsAndLashesOfTheBath) {
    ASSERT_NE(s, nullptr);
    const salon_test::Pixel lips = DrawnFrame().at(boneAt("lip_gross"));
    const salon_test::Pixel pink{0xd0, 0x40, 0x60, 255};
    EXPECT_LE(lips.distance(pink), 4) << "her lips (" << lips.r << "," << lips.g << "," << lips.b << ")";
    const salon_test::Pixel lash{0x20, 0x20, 0x20, 255};
    const DrawnFrame drawn;
    for (const char* eye : {"h_eye_1", "h_eye_2"}) {
        SCOPED_TRACE(eye);
        Node* picture = s->getModel()->getBone(eye)->getDisplayRenderNode();
        const Rect box = salon_test::worldBox(picture);
        // From the top of the eye up to the brows.
        int dark = 0;
        for (double y = box.getMaxY(); y < box.getMaxY() + 20; y += 1)
            for (double x = box.getMinX(); x < box.getMaxX(); x += 1) dark += drawn.at(Vec2(x, y)).distance(lash) <= 40;
        EXPECT_GT(dark, 40) << "no lashes over this eye: " << dark << " dark points";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedTools, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace makeup_test
