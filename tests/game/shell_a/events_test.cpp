// Widget lookup and callbacks, and the four-phase touch callbacks of plain
// nodes, all driven by touches through the real dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "other/UtilSet.h"

using namespace engine;
using TouchType = ui::Widget::TouchEventType;

namespace {

// Every widget is 100 x 100 with its lower-left corner at its position.
// root (panel) at (0, 0): outer button at (0, 0) holding an inner button;
// a panel at (200, 0) holding a button; a touch-enabled picture at (400, 0).
constexpr const char* kTree = R"({"root": {"kind": "Layout", "name": "root", "size": [640, 960],
  "children": [
    {"kind": "Button", "name": "outer", "anchor": [0, 0], "position": [0, 0], "size": [100, 100],
     "children": [{"kind": "Button", "name": "inner", "anchor": [0, 0], "position": [0, 0], "size": [50, 50]}]},
    {"kind": "Layout", "name": "panel", "anchor": [0, 0], "position": [200, 0], "size": [100, 100],
     "touchEnabled": true,
     "children": [{"kind": "Button", "name": "in_panel", "anchor": [0, 0], "position": [0, 0], "size": [100, 100]}]},
    {"kind": "ImageView", "name": "picture", "anchor": [0, 0], "position": [400, 0], "size": [100, 100],
     "touchEnabled": true}
  ]}})";

// Each test starts with the tree loaded from JSON and its root on a running scene, because taps
// travel through the real dispatcher and need a stage. The callbacks write into one journal, so a
// test checks both who was called and in which order. A plain tap adds two entries, began and
// ended, with no moved between them.
class WidgetEventsTest : public shell_a::ShellTest {
protected:
    void SetUp() override {
        shell_a::ShellTest::SetUp();
        put("studio/ui/tree.json", kTree);
        scene = Scene::create();
        root = UtilSet::getInstance()->loadWidgetFromJson("studio/ui/tree.json");
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        h->runScene(scene);
    }
    // A callback that notes "<widget name>:<phase>".
    UtilSet::WidgetTouchCallback recorder(const std::string& tag = "") {
        // The callback reaches the journal through the fixture, so it may run only while the test
        // lives. The tag is captured by value because the parameter ends with this call. The touch
        // type indexes the array of names, so their order must follow the enum, from 0 for began
        // to 3 for cancelled.
        return [this, tag](Ref* sender, TouchType type) {
            const char* phases[] = {"began", "moved", "ended", "cancelled"};
            journal.push_back(tag + static_cast<ui::Widget*>(sender)->getName() + ":" +
                              phases[static_cast<int>(type)]);
        };
    }
    Scene* scene = nullptr;
    ui::Widget* root = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(WidgetEventsTest, LookupWithoutCallbackKeepsTheOldOne) {
    UtilSet* util = UtilSet::getInstance();
    // The tag marks which callback is heard later. The next lookup of the same button passes none;
    // if that cleared the attached one, the journal would stay empty after the tap.
    ASSERT_NE(util->findViewByName(root, "outer", recorder("first ")), nullptr);
    EXPECT_NE(util->findViewByName(root, "outer"), nullptr);  // empty callback
    EXPECT_EQ(util->findViewByName(root, "root"), root);      // the root itself counts
    EXPECT_EQ(util->findViewByName(root, "nothing", recorder()), nullptr);
    EXPECT_EQ(util->findViewByName(nullptr, "outer", recorder()), nullptr);
    // (75, 75) lies inside the outer button, 0..100, but outside the inner one, 0..50, so the
    // outer button takes this touch.
    h->tap(75, 75);
    EXPECT_EQ(journal, (Journal{"first outer:began", "first outer:ended"}));
}

TEST_F(WidgetEventsTest, TypedLookupOfTheWrongKindIsNullButAttaches) {
    UtilSet* util = UtilSet::getInstance();
    // The name matches but the kind does not, so the caller gets null while the recorder is
    // attached all the same. The tap at (450, 50), inside the picture's 400..500, shows it. A null
    // result therefore does not mean that nothing was changed.
    EXPECT_EQ(util->findViewByName<ui::Button*>(root, "picture", recorder()), nullptr);
    EXPECT_NE(util->findViewByName<ui::ImageView*>(root, "picture"), nullptr);
    EXPECT_NE(util->findViewByName<ui::Layout*>(root, "panel"), nullptr);
    EXPECT_EQ(util->findViewByName<ui::ImageView*>(root, "nothing"), nullptr);
    h->tap(450, 50);
    EXPECT_EQ(journal, (Journal{"picture:began", "picture:ended"}));
}

TEST_F(WidgetEventsTest, ButtonsEventReachesButtonsInPanelsNotInButtons) {
    // The walk goes down through panels and attaches to the buttons it meets, but does not go on
    // into a button's own children. Of the four taps only two leave entries: the inner button
    // takes its touch silently, and the outer one behind it is not told.
    UtilSet::getInstance()->setButtonsEvent(root, recorder());
    h->tap(250, 50);  // the button inside the panel
    h->tap(25, 25);   // the inner button: front-most, but it has no callback
    h->tap(75, 75);   // the outer button
    h->tap(450, 50);  // the picture is not a button
    EXPECT_EQ(journal, (Journal{"in_panel:began", "in_panel:ended", "outer:began", "outer:ended"}));
}

TEST_F(WidgetEventsTest, WidgetsEventStopsAtTheFirstWidget) {
    // The holder is a plain node, so the walk passes through it and attaches to the first widget
    // below, the panel. The button inside that panel is left without a callback.
    Node* holder = Node::create();
    auto* panel = ui::Layout::create();
    panel->setName("only_panel");
    panel->setTouchEnabled(true);
    panel->setContentSize(Size(100, 100));
    // No anchor is set here, and the taps count on the panel reaching from its position: x 0..100
    // and y 500..600. The button then covers 0..50 by 500..550, so (75, 575) misses it and (25,
    // 525) hits it.
    panel->setPosition(Vec2(0, 500));
    auto* button = ui::Button::create();
    button->setName("panel_button");
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(50, 50));
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(Vec2(0, 0));
    panel->addChild(button);
    holder->addChild(panel);
    scene->addChild(holder);

    UtilSet::getInstance()->setWidgetsEvent(holder, recorder());
    UtilSet::getInstance()->setWidgetsEvent(nullptr, recorder());  // harmless
    h->tap(75, 575);  // the panel
    h->tap(25, 525);  // the button inside it takes the touch, without a callback
    EXPECT_EQ(journal, (Journal{"only_panel:began", "only_panel:ended"}));
}

// ---------------------------------------------------------------- node events

class NodeEventsTest : public shell_a::ShellTest {
protected:
    void SetUp() override {
        shell_a::ShellTest::SetUp();
        scene = Scene::create();
        // The parent stays at the origin unless a test moves it, so the node's position is also
        // its place in the world.
        parent = Node::create();
        scene->addChild(parent);
        node = Node::create();
        node->setContentSize(Size(100, 100));
        node->setAnchorPoint(Vec2(0.5, 0.5));
        node->setPosition(200, 200);  // covers 150..250
        parent->addChild(node);
        h->runScene(scene);
    }
    UtilSet::NodeTouchCallback recorder() {
        // The node is compared when the callback runs, so a call made for another node fails the
        // test at once.
        return [this](Node* n, TouchType type) {
            EXPECT_EQ(n, node);
            phases.push_back(static_cast<int>(type));
        };
    }
    EventDispatcher* dispatcher() const { return h->director()->getEventDispatcher(); }
    Scene* scene = nullptr;
    Node* parent = nullptr;
    Node* node = nullptr;
    std::vector<int> phases;
};

TEST_F(NodeEventsTest, PhasesOfATapAndACancel) {
    UtilSet::getInstance()->addNodeEvent(node, dispatcher(), recorder());
    h->touchDown(200, 200);
    h->touchMove(205, 200);
    h->touchUp(400, 400);  // no test on release: the callback decides
    h->touchDown(200, 200);
    h->touchCancel(200, 200);
    // The first touch gives 0, 1, 2 although it is released far outside the box; the second gives
    // 0, 3, because a cancel takes the place of the ended phase.
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 0, 3}));
    EXPECT_DOUBLE_EQ(node->getPositionX(), 200);  // without the move flag it stays
}

TEST_F(NodeEventsTest, HiddenParentRefusesEveryTouch) {
    UtilSet::getInstance()->addNodeEvent(node, dispatcher(), recorder());
    // Only the parent is hidden; the node's own flag stays on. The touch must therefore be refused
    // by looking up the chain of parents.
    parent->setVisible(false);
    h->tap(200, 200);
    EXPECT_TRUE(phases.empty());
    EXPECT_FALSE(UtilSet::getInstance()->isAncestorsVisible(node));
    EXPECT_TRUE(UtilSet::getInstance()->isAncestorsVisible(nullptr));
    parent->setVisible(true);
    EXPECT_TRUE(UtilSet::getInstance()->isAncestorsVisible(node));
}

TEST_F(NodeEventsTest, TouchStartingOutsideGivesNothingEvenOverTheNode) {
    UtilSet::getInstance()->addNodeEvent(node, dispatcher(), recorder());
    // The box is tested at the start of a touch only: x 400 lies outside 150..250, so the later
    // moves and the release over the node stay unheard.
    h->drag(Vec2(400, 200), Vec2(200, 200), 6);
    EXPECT_TRUE(phases.empty());
}

TEST_F(NodeEventsTest, BoxFollowsScaleAndParentTransform) {
    parent->setPosition(100, 0);
    node->setScale(2);  // 100..300 in the parent; world x 200..400, y 100..300
    UtilSet::getInstance()->addNodeEvent(node, dispatcher(), recorder());
    // x 180 would hit if the parent's offset of 100 were left out, since the box would then be
    // 100..300.
    h->tap(180, 200);
    EXPECT_TRUE(phases.empty());
    // (390, 290) would miss without the scale: the box would cover only x 250..350 and y 150..250.
    h->tap(390, 290);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(NodeEventsTest, MoveFlagDragsTheNodeByTheTouchDelta) {
    UtilSet::getInstance()->addNodeMoveEvent(node, dispatcher(), recorder());
    // The drag goes in three steps of 10, so the node moves 200, 210, 220, 230 and the callback
    // hears three moved phases between began and ended.
    h->drag(Vec2(200, 200), Vec2(230, 200), 3);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 230);
    EXPECT_DOUBLE_EQ(node->getPositionY(), 200);
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 1, 2}));
}

TEST_F(NodeEventsTest, FrontNodeTakesTheTouchAndMayRemoveItselfInItsCallback) {
    Node* front = Node::create();
    front->setContentSize(Size(100, 100));
    front->setAnchorPoint(Vec2(0.5, 0.5));
    front->setPosition(200, 200);
    // The same box as the node's, but with z-order 1 it lies in front and is offered the touch
    // first.
    parent->addChild(front, 1);
    UtilSet::getInstance()->addNodeEvent(node, dispatcher(), recorder());
    int frontCalls = 0;
    UtilSet::getInstance()->addNodeEvent(front, dispatcher(), [&](Node* n, TouchType type) {
        ++frontCalls;
        // Leaving on the ended phase means the node goes away from inside its own callback, so the
        // dispatch must stand a listener that disappears while it is being called.
        if (type == TouchType::ENDED) n->removeFromParentAndCleanup(true);
    });
    h->tap(200, 200);
    EXPECT_EQ(frontCalls, 2);
    EXPECT_TRUE(phases.empty());  // swallowed by the front node
    h->tap(200, 200);             // gone now: the node below hears it
    EXPECT_EQ(frontCalls, 2);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(NodeEventsTest, MissingBoneIsLoggedAndNothingAttached) {
    UtilSet::getInstance()->addBoneEvent(nullptr, "arm", dispatcher(), recorder());
    EXPECT_TRUE(h->log().contains("The Bone is nullptr"));
}

}  // namespace
