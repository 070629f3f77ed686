// Every widget a player can see and touch answers a tap at the centre of
// what is seen of it, through the real dispatcher, in every scene of the
// game on the built asset folder and on every frame size of the screen
// table; no other layer takes the tap.
//
// A scene (or a pop-up over one) is reached the way the game reaches it.
// Then every widget that takes touches (buttons, check boxes, pictures and
// texts with touch on; panels are covers and containers, which the cover
// test looks at) is looked for in the drawn frame: the pixels that change
// when it is hidden are what the player sees of it. The finger goes down at
// the seen pixel nearest their centroid; the widget must be the one pressed.
// The finger then leaves as a cancelled touch, so no button acts and the
// scene stays as it is for the next widget.
//
// A widget must also show at least a quarter of its box where it stands on
// the screen: one all but covered by another is not one a player finds.
// The scenes whose button bar makes room for a banner are walked with the
// network up (the bar drops 100 points) and down (it stays at the top).
//
// Widgets under a pop-up's cover are left to the cover test (the pop-up
// dims or hides them and takes every touch). A touchable widget that is not
// seen at all must be listed in kHidden with the reason; one seen that does
// not answer fails, unless it is in kPending (a known fault, being mended in
// its scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "communal/scene_controller/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"
#include "GamePlaces.h"
#include "support/JavaGameFixture.h"

namespace {

using namespace engine;
using screens_test::Frame;

class WidgetTouch;

// One place in the game: how to get there, the pop-up over it whose cover
// hides what lies beneath (null: the scene itself), and whether its
// button bar makes room for the banner when the network is up.
struct Place {
    const char* name;
    std::function<void(WidgetTouch&)> reach;
    std::function<Node*(WidgetTouch&)> cover;
    bool bannerBar = false;
};
void PrintTo(const Place& c, std::ostream* os) { *os << c.name; }

// The frame, the place, and whether the network is up.
using TouchCase = std::tuple<Frame, Place, bool>;

// Touchable widgets a player does not see, on purpose: place, widget name,
// why.
struct Listed {
    const char* place;
    const char* widget;
    const char* reason;
};

const Listed kHidden[] = {
    {"hub_reward_gift", "btn_reward1", "the gift screen covers the board while a reward waits"},
};

// Seen widgets that do not answer yet: known faults, being mended in their
// scenes. Frame "" means every frame size.
struct Pending {
    const char* place;
    const char* widget;
    const char* frame;
    const char* reason;
};

const std::vector<Pending> kPending = {};

class WidgetTouch : public screens_test::PlacesTest<TouchCase, salon_test::JavaGameTest> {
public:
    Frame frame() const override { return std::get<0>(GetParam()); }

protected:
    void SetUp() override {
        PlacesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The bar asks the Java side for the network when it is made.
        setJavaProperty("salon.network", std::get<2>(GetParam()) ? "true" : "false");
    }
};

// A widget's box in world points.
Rect worldBox(Node* w) {
    const Size s = w->getContentSize();
    const Vec2 a = w->convertToWorldSpace(Vec2(0, 0)), b = w->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The area of a widget's box that lies on the screen and inside every
// clipping panel around it, in world points squared.
double onScreenArea(ui::Widget* w, const Size& visible) {
    Rect box = worldBox(w);
    auto clip = [&box](const Rect& r) {
        const float x0 = std::max(box.getMinX(), r.getMinX()), y0 = std::max(box.getMinY(), r.getMinY());
        const float x1 = std::min(box.getMaxX(), r.getMaxX()), y1 = std::min(box.getMaxY(), r.getMaxY());
        box = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    };
    clip(Rect(0, 0, visible.width, visible.height));
    for (Node* p = w->getParent(); p; p = p->getParent())
        if (auto* panel = dynamic_cast<ui::Layout*>(p); panel && panel->isClippingEnabled()) clip(worldBox(panel));
    return static_cast<double>(box.size.width) * box.size.height;
}

// How a widget is found by eye: its name, or its kind and the nearest named
// ancestor's name.
std::string describe(ui::Widget* w) {
    std::string out = w->getName().empty() ? w->getDescription() : w->getName();
    for (Node* p = w->getParent(); p; p = p->getParent())
        if (!p->getName().empty()) return out + " in " + p->getName();
    return out;
}

// The widgets of the running scene that take touches and stand on the
// screen, in drawing order.
std::vector<ui::Widget*> touchables(Node* cover, const Size& visible) {
    std::vector<ui::Widget*> out;
    WidgetTouch::walk(Director::getInstance()->getRunningScene(), [&](Node* n) {
        auto* w = dynamic_cast<ui::Widget*>(n);
        if (!w || dynamic_cast<ui::Layout*>(w)) return;
        if (!w->isTouchEnabled() || !w->isEnabled() || !w->isAncestorsEnabled()) return;
        if (!ui::Widget::isAncestorsVisible(w)) return;
        // Off the screen, or scrolled out of a clipping panel.
        Rect box = worldBox(w);
        if (!box.intersectsRect(Rect(0, 0, visible.width, visible.height))) return;
        for (Node* p = w->getParent(); p; p = p->getParent())
            if (auto* panel = dynamic_cast<ui::Layout*>(p); panel && panel->isClippingEnabled() &&
                                                             !box.intersectsRect(worldBox(panel)))
                return;
        if (cover) {
            bool inside = false;
            for (Node* p = w; p; p = p->getParent()) inside = inside || p == cover;
            if (!inside) return;
        }
        out.push_back(w);
    });
    return out;
}

TEST_P(WidgetTouch, EverySeenWidgetAnswersATapAtItsCentre) {
    const Place& place = std::get<1>(GetParam());
    const std::string frameName = screens_test::frameName(frame());
    place.reach(*this);
    if (HasFatalFailure()) return;
    Node* cover = place.cover ? place.cover(*this) : nullptr;

    std::set<std::string> hidden, pending;
    for (const Listed& l : kHidden)
        if (place.name == std::string(l.place)) hidden.insert(l.widget);
    for (const Pending& p : kPending)
        if (place.name == std::string(p.place) && (!*p.frame || frameName == p.frame)) pending.insert(p.widget);

    const std::vector<ui::Widget*> widgets = touchables(cover, visible);
    ASSERT_FALSE(widgets.empty()) << "nothing to touch";
    // The screen stands still while its widgets are looked at (no timer,
    // action or scroll moves while the director is paused; touches still
    // come), so one frame with everything shown serves every widget.
    Director::getInstance()->pause();
    const salon_test::DrawnFrame shown;
    for (ui::Widget* w : widgets) {
        const std::string name = w->getName();
        SCOPED_TRACE(describe(w));
        size_t seenPixels = 0;
        const std::optional<Vec2> at = seenCentre(w, &seenPixels, shown);
        if (!at) {
            EXPECT_TRUE(hidden.count(name)) << describe(w) << " takes touches but is not seen (list it in kHidden with why)";
            continue;
        }
        EXPECT_FALSE(hidden.count(name)) << name << " is listed as hidden but is seen";
        h->touchDown(at->x, at->y);
        const bool answered = w->isHighlighted();
        h->touchCancel(at->x, at->y);
        if (pending.count(name)) {
            EXPECT_FALSE(answered) << name << " answers now: take it off kPending";
            continue;
        }
        EXPECT_TRUE(answered) << describe(w) << " is seen at (" << at->x << ", " << at->y
                              << ") but a tap there does not reach it";
        // A widget all but hidden under another is not one the player
        // can find: at least a quarter of what it would show on the
        // screen must be seen.
        const double shownArea = onScreenArea(w, visible) * (frame().w / visible.width) * (frame().h / visible.height);
        EXPECT_GE(static_cast<double>(seenPixels), 0.25 * shownArea)
            << describe(w) << " is mostly hidden: " << seenPixels << " of about " << shownArea << " pixels seen";
    }
    Director::getInstance()->resume();
}

const Place kPlaces[] = {
    {"home", [](WidgetTouch& t) { t.arrive<HomeScene>([] { SingleTon<SceneEnterController>::getInstance()->enterHomeScene(); }); },
     nullptr},
    {"hub", [](WidgetTouch& t) { t.hub(); }, nullptr},
    {"hub_reward_gift", [](WidgetTouch& t) { t.hubReward(0); }, [](WidgetTouch&) -> Node* { return WidgetTouch::rewardLayer(); }},
    {"hub_reward_board", [](WidgetTouch& t) { t.hubReward(1); },
     [](WidgetTouch&) -> Node* { return WidgetTouch::rewardLayer(); }},
    {"hub_reward_detail", [](WidgetTouch& t) { t.hubReward(2); },
     [](WidgetTouch&) -> Node* {
         RewardingLayer* r = WidgetTouch::rewardLayer();
         return r ? r->getDetailWidget() : nullptr;
     }},
    {"hub_dialog", [](WidgetTouch& t) { t.hubDialog(); },
     [](WidgetTouch&) -> Node* { return WidgetTouch::findShown("pubic_btn_yes") ? WidgetTouch::findShown("pubic_btn_yes")->getParent() : nullptr; }},
    {"bath", [](WidgetTouch& t) { t.arrive<BathScene>([] { SingleTon<SceneEnterController>::getInstance()->enterBathScene(); }); },
     nullptr, true},
    {"spa", [](WidgetTouch& t) { t.arrive<SpaScene>([] { SingleTon<SceneEnterController>::getInstance()->enterSpaScene(); }); },
     nullptr, true},
    {"makeup",
     [](WidgetTouch& t) { t.arrive<MakeUpScene>([] { SingleTon<SceneEnterController>::getInstance()->enterMakeupScene(); }); },
     nullptr, true},
    {"dressup",
     [](WidgetTouch& t) { t.arrive<DressUpScene>([] { SingleTon<SceneEnterController>::getInstance()->enterDressScene(); }); },
     nullptr, true},
    {"photo",
     [](WidgetTouch& t) { t.arrive<PhotoScene>([] { SingleTon<SceneEnterController>::getInstance()->enterPhotoScene(); }); },
     nullptr, true},
    {"bag_show", [](WidgetTouch& t) { t.bagShow(); }, nullptr, true},
    {"bag_design", [](WidgetTouch& t) { t.bagDesign(); }, nullptr},
    {"bag_design_picked", [](WidgetTouch& t) { t.bagDesignPicked(); }, nullptr},
    {"hidden_objects", [](WidgetTouch& t) { t.hiddenObjects(); }, nullptr, true},
};

// The places whose bar would make room for a banner: without the network
// it stands at the top of the screen instead.
std::vector<Place> bannerBarPlaces() {
    std::vector<Place> out;
    for (const Place& p : kPlaces)
        if (p.bannerBar) out.push_back(p);
    return out;
}

std::string caseName(const ::testing::TestParamInfo<TouchCase>& info) {
    return std::string(std::get<1>(info.param).name) + "_" + screens_test::frameName(std::get<0>(info.param)) +
           (std::get<2>(info.param) ? "" : "_no_network");
}

INSTANTIATE_TEST_SUITE_P(Screens, WidgetTouch,
                         ::testing::Combine(::testing::ValuesIn(screens_test::kFrames), ::testing::ValuesIn(kPlaces),
                                            ::testing::Values(true)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(ScreensNoNetwork, WidgetTouch,
                         ::testing::Combine(::testing::ValuesIn(screens_test::kFrames),
                                            ::testing::ValuesIn(bannerBarPlaces()), ::testing::Values(false)),
                         caseName);

}  // namespace
