// The make-up's tools in the player's hand on the shipped placeholder asset
// set, at each phone frame: a tool pulled from the bar and let go goes back
// to its place on the bar as it stood, whatever it does (a lash style, a
// grid tool); a swipe of the bar that began on a tool turns the page and
// leaves the tool at rest. Skipped when the asset folder has not been built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Director.h"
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
    Vec2 boneAt(const char* name) const {
        Bone* bone = s->getModel()->getBone(name);
        EXPECT_NE(bone, nullptr) << name;
        if (!bone) return Vec2();
        const AffineTransform& t = bone->getNodeToArmatureTransform();
        return s->getModel()->convertToWorldSpace(Vec2(t.tx, t.ty));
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

INSTANTIATE_TEST_SUITE_P(Frames, ShippedTools, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace makeup_test
