// The event dispatcher driven the way the host drives it: raw input queued,
// then delivered by the frame, against a running scene tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {
namespace {

using Phase = EventDispatcher::TouchPhase;

// Starts each test with a running scene, a dispatcher and an empty call log. Tests queue input,
// run a frame to have it delivered, then compare the log with the expected order of calls.
class Dispatch : public ::testing::Test {
public:  // the priority table's builders use the helpers
    void SetUp() override {
        Director* dir = Director::getInstance();
        dir->reset();
        // Taken after the reset, so the pointer belongs to the state this test runs in.
        d = dir->getEventDispatcher();
        ASSERT_NE(d, nullptr);
        scene = Scene::create();
        scene->setName("scene");
        dir->runWithScene(scene);
        // The scene is expected to be running only after a frame. Listeners on its nodes stay
        // paused until then.
        dir->mainLoop(kDt);
        ASSERT_EQ(dir->getRunningScene(), scene);
        ASSERT_TRUE(scene->isRunning());
        calls.clear();
    }
    // Many listeners capture locals of the test body by reference, so no input may be dispatched
    // once the body has returned.
    void TearDown() override { Director::getInstance()->reset(); }

    static constexpr float kDt = 1.0f / 60.0f;
    // One frame of the real loop: queued input is delivered at its start.
    void frame() { Director::getInstance()->mainLoop(kDt); }
    // Delivers one touch event in a frame of its own, so anything remembered about the finger has
    // to last from frame to frame. The coordinates have y pointing up; the view location is the
    // flipped one.
    void touch(Phase p, int id, double x, double y) {
        d->queueTouch(p, id, x, y);
        frame();
    }
    // Both events go out in the same frame, so the claim made on began must already hold when
    // ended is handled.
    void tap(int id = 0, double x = 10, double y = 10) {
        d->queueTouch(Phase::Began, id, x, y);
        d->queueTouch(Phase::Ended, id, x, y);
        frame();
    }

    // The returned pointer is borrowed: the parent keeps the node alive, and removing it there may
    // destroy it.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }

    // A one-by-one listener that logs "name:phase" for every call.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value is the claim. Only a listener that returned true here gets the later
        // moved, ended or cancelled calls for that finger.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            calls.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { calls.push_back(name + ":cancelled"); };
        return l;
    }
    // The name is read now and copied into the callbacks, so a node must be named before it is
    // passed in.
    void listenOn(Node* n, bool claim = false, bool swallow = false) {
        d->addEventListenerWithSceneGraphPriority(recorder(n->getName(), claim, swallow), n);
    }
    // These listeners refuse each touch, so they show up in the order without keeping the touch
    // from others.
    void listenFixed(int priority, const std::string& name) {
        d->addEventListenerWithFixedPriority(recorder(name, false, false), priority);
    }
    std::vector<std::string> beganOrder() const {
        std::vector<std::string> out;
        // The suffix ":began" has six characters, so "top:began" gives "top". Other phases are
        // left out.
        for (const auto& c : calls)
            if (c.ends_with(":began")) out.push_back(c.substr(0, c.size() - 6));
        return out;
    }

    EventDispatcher* d = nullptr;
    Scene* scene = nullptr;
    // Written by the listeners' callbacks in the order they are called. Tests with several steps
    // clear it in between.
    std::vector<std::string> calls;
};

// ---------------------------------------------------------------- priority

struct PriorityCase {
    const char* what;
    std::function<void(Dispatch&, Scene*)> build;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the description when a case fails, in place
// of raw bytes.
void PrintTo(const PriorityCase& c, std::ostream* os) { *os << c.what; }

class PriorityOrder : public Dispatch, public ::testing::WithParamInterface<PriorityCase> {};

// The listeners in the table all refuse the touch, so a single tap reaches each of them and the
// log shows the complete order.
TEST_P(PriorityOrder, BeganIsAskedFrontToBack) {
    GetParam().build(*this, scene);
    tap();
    EXPECT_EQ(beganOrder(), GetParam().expected) << GetParam().what;
}

// The cases are named by index, case0 and up, because GoogleTest test names may not hold the
// spaces and punctuation of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, PriorityOrder,
    ::testing::Values(
        PriorityCase{"higher z first",
                     [](Dispatch& t, Scene* s) {
                         // Added in the order a, b, c, d with z 1, 0, 2 and -3, so sorting by z
                         // gives c, a, b, d, whatever the order of adding.
                         for (auto [name, z] : {std::pair{"a", 1}, {"b", 0}, {"c", 2}, {"d", -3}})
                             t.listenOn(t.child(s, name, z));
                     },
                     {"c", "a", "b", "d"}},
        PriorityCase{"equal z: the later sibling first",
                     [](Dispatch& t, Scene* s) {
                         for (const char* name : {"1", "2", "3", "4"}) t.listenOn(t.child(s, name, 0));
                     },
                     {"4", "3", "2", "1"}},
        PriorityCase{"children above their parent, negative z below it, a later sibling above all",
                     [](Dispatch& t, Scene* s) {
                         // At equal z the later sibling q comes first with its whole subtree.
                         // Within p the child at z 1 leads, then the one at 0, then p itself, then
                         // the one at -1. p.mid has no listener of its own, yet its child still
                         // takes its place from it.
                         Node* p = t.child(s, "p");
                         Node* q = t.child(s, "q");
                         t.listenOn(p);
                         t.listenOn(q);
                         t.listenOn(t.child(p, "p.up", 1));
                         t.listenOn(t.child(p, "p.down", -1));
                         t.listenOn(t.child(t.child(p, "p.mid", 0), "p.mid.kid", 0));
                         t.listenOn(t.child(q, "q.kid", 5));
                         t.listenOn(s);
                     },
                     {"q.kid", "q", "p.up", "p.mid.kid", "p", "p.down", "scene"}},
        PriorityCase{"fixed negative first, positive after the scene graph",
                     [](Dispatch& t, Scene* s) {
                         // Registered out of order on purpose. Negative priorities run upwards
                         // from the lowest, the scene graph follows, then the positive ones; the
                         // two at priority 1 keep the order in which they were registered.
                         t.listenFixed(3, "+3");
                         t.listenFixed(-1, "-1");
                         t.listenOn(t.child(s, "low", 0));
                         t.listenFixed(1, "+1");
                         t.listenFixed(-5, "-5");
                         t.listenOn(t.child(s, "top", 9));
                         t.listenFixed(1, "+1 later");
                     },
                     {"-5", "-1", "top", "low", "+1", "+1 later", "+3"}},
        PriorityCase{"a re-z-ordered child moves in the order",
                     [](Dispatch& t, Scene* s) {
                         Node* a = t.child(s, "a", 0);
                         t.listenOn(a);
                         t.listenOn(t.child(s, "b", 0));
                         // Both listeners were registered while the nodes had z 0, so the order
                         // must be worked out again after the change. Otherwise b, the later
                         // sibling, would still be first.
                         s->reorderChild(a, 1);
                     },
                     {"a", "b"}},
        PriorityCase{"an INT_MAX lock layer beats everything in the graph",
                     [](Dispatch& t, Scene* s) {
                         // z counts only between siblings and is not added up. The button's 50
                         // does not help it against "later", because its parent ui and "later" tie
                         // at 100 and the later sibling wins.
                         t.listenOn(t.child(t.child(s, "ui", 100), "button", 50));
                         t.listenOn(t.child(s, "lock", 2147483647));
                         t.listenOn(t.child(s, "later", 100));
                     },
                     {"lock", "later", "button"}}),
    [](const ::testing::TestParamInfo<PriorityCase>& info) { return "case" + std::to_string(info.index); });

// ---------------------------------------------------------------- claiming

TEST_F(Dispatch, SwallowingClaimStopsPropagationAndRefusalPassesOn) {
    Node* low = child(scene, "low", 0);
    Node* mid = child(scene, "mid", 1);
    Node* top = child(scene, "top", 2);
    listenOn(low, true, false);
    listenOn(mid, true, true);   // swallows
    listenOn(top, false, true);  // refuses: swallowing does not apply
    tap();
    // low would have claimed the touch but is never asked, since mid swallowed it. The ended call
    // goes to mid alone, as top refused.
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began", "mid:began", "mid:ended"}));
}

TEST_F(Dispatch, NonSwallowingClaimLetsLowerListenersClaimToo) {
    listenOn(child(scene, "low", 0), true, false);
    listenOn(child(scene, "top", 1), true, false);
    tap();
    // Both claims hold at once, and ended follows the same front-to-back order as began.
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began", "low:began", "top:ended", "low:ended"}));
}

TEST_F(Dispatch, MovedAndEndedGoOnlyToTheClaimantWithTrackedLocations) {
    listenOn(child(scene, "top", 1), false, true);
    Node* low = child(scene, "low", 0);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch* t, Event*) {
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 20));
        EXPECT_EQ(t->getPreviousLocation(), Vec2(10, 20));
        EXPECT_EQ(t->getDelta(), Vec2(0, 0));
        return true;
    };
    // The delta is measured from the previous event, not from the start: (12, 25) - (10, 20) = (2,
    // 5), then (25, 30) - (12, 25) = (13, 5). The start location stays at (10, 20) throughout.
    l->onTouchMoved = [&](Touch* t, Event* e) {
        calls.push_back("low:moved");
        seen.push_back(t->getDelta());
        EXPECT_EQ(t->getStartLocation(), Vec2(10, 20));
        EXPECT_EQ(e->getCurrentTarget(), low);
    };
    // The finger lifts at a new place, so the previous location must be that of the last move.
    l->onTouchEnded = [&](Touch* t, Event*) {
        calls.push_back("low:ended");
        EXPECT_EQ(t->getLocation(), Vec2(40, 5));
        EXPECT_EQ(t->getPreviousLocation(), Vec2(25, 30));
    };
    d->addEventListenerWithSceneGraphPriority(l, low);

    touch(Phase::Began, 7, 10, 20);
    touch(Phase::Moved, 7, 12, 25);
    touch(Phase::Moved, 7, 25, 30);
    touch(Phase::Ended, 7, 40, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began", "low:moved", "low:moved", "low:ended"}));
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(2, 5), Vec2(13, 5)}));

    // After the end the finger is gone: a stray move is ignored.
    calls.clear();
    touch(Phase::Moved, 7, 50, 50);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Dispatch, TwoFingersEachFollowTheirOwnClaimant) {
    Node* left = child(scene, "left", 0);
    Node* right = child(scene, "right", 1);
    // Replaces only the began callback of a recorder, so the other phases are still logged under
    // the node's name. The plain function pointer accepts only lambdas that capture nothing.
    auto claimIf = [&](Node* n, bool (*pred)(const Vec2&)) {
        auto* l = recorder(n->getName(), false, true);
        l->onTouchBegan = [this, n, pred](Touch* t, Event*) {
            calls.push_back(n->getName() + ":began");
            return pred(t->getLocation());
        };
        d->addEventListenerWithSceneGraphPriority(l, n);
    };
    // right lies in front and is asked first for each finger. At x = 10 it refuses and left
    // claims; at x = 150 it claims and swallows, so left is not asked about the second finger.
    claimIf(left, [](const Vec2& p) { return p.x < 100; });
    claimIf(right, [](const Vec2& p) { return p.x >= 100; });
    // Five events of two fingers share one frame. They must be delivered in queue order, each
    // going only to the listener that claimed its own finger.
    d->queueTouch(Phase::Began, 1, 10, 0);
    d->queueTouch(Phase::Began, 2, 150, 0);
    d->queueTouch(Phase::Moved, 2, 160, 0);
    d->queueTouch(Phase::Cancelled, 1, 10, 0);
    d->queueTouch(Phase::Ended, 2, 160, 0);
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"right:began", "left:began", "right:began", "right:moved",
                                               "left:cancelled", "right:ended"}));
}

TEST_F(Dispatch, AllAtOnceListenersGetTheTouchesNobodySwallowed) {
    Node* n = child(scene, "n", 0);
    bool swallow = true;
    auto* one = EventListenerTouchOneByOne::create();
    one->setSwallowTouches(true);
    // Swallowing is always on for this listener. The flag decides whether it claims, and without a
    // claim nothing is swallowed.
    one->onTouchBegan = [&](Touch*, Event*) { return swallow; };
    d->addEventListenerWithSceneGraphPriority(one, n);
    int began = 0, ended = 0;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        // Adds the number of touches in the list, not the number of calls.
        began += static_cast<int>(ts.size());
    };
    all->onTouchesEnded = [&](const std::vector<Touch*>& ts, Event*) { ended += static_cast<int>(ts.size()); };
    d->addEventListenerWithSceneGraphPriority(all, scene);
    tap(1);
    EXPECT_EQ(began, 0);
    // The end of a swallowed touch is held back as well, so this listener never sees an end
    // without its beginning.
    EXPECT_EQ(ended, 0);
    swallow = false;
    tap(2);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

TEST_F(Dispatch, StopPropagationEndsTheDispatch) {
    auto* l = recorder("top", false, false);
    l->onTouchBegan = [this](Touch*, Event* e) {
        calls.push_back("top:began");
        // The listener also returns false, which alone would pass the touch on to low. Only this
        // call keeps low from being asked.
        e->stopPropagation();
        return false;
    };
    d->addEventListenerWithSceneGraphPriority(l, child(scene, "top", 1));
    listenOn(child(scene, "low", 0));
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began"}));
}

// ---------------------------------------------------------------- changes during dispatch

TEST_F(Dispatch, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    Node* low = child(scene, "low", 0);
    Node* top = child(scene, "top", 1);
    bool added = false;
    auto* l = recorder("top", false, false);
    l->onTouchBegan = [&, this](Touch*, Event*) {
        calls.push_back("top:began");
        // Registers the two listeners on the first touch only; without the flag the second tap
        // would add them again.
        if (!added) {
            added = true;
            // Both new listeners sort behind top, so a dispatch walking the live list would reach
            // them during this same touch.
            listenOn(low);
            d->addEventListenerWithFixedPriority(recorder("fixed", false, false), 1);
        }
        return false;
    };
    d->addEventListenerWithSceneGraphPriority(l, top);
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"top:began"}));
    calls.clear();
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"top", "low", "fixed"}));
}

TEST_F(Dispatch, NodeRemovingItselfInsideItsCallbackIsSafe) {
    // Counted before any node or listener is made, so the check at the end shows that the test
    // left nothing behind.
    const long before = Ref::liveCount();
    Node* low = child(scene, "low", 0);
    listenOn(low, true, true);
    Node* doomed = child(scene, "doomed", 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("doomed:began");
        doomed->removeFromParent();  // the parent held the last reference
        return true;                 // claiming from a dead node's listener
    };
    l->onTouchEnded = [&](Touch*, Event*) { calls.push_back("doomed:ended"); };
    d->addEventListenerWithSceneGraphPriority(l, doomed);
    // Without this the pool would still hold a reference to the node, and removing it inside the
    // callback would not destroy it, which is the case being tested.
    PoolManager::getInstance()->getCurrentPool()->clear();  // only the tree holds the nodes now

    tap();
    // The removed listener claims nothing and is not called again; the
    // touch goes on to the next listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"doomed:began", "low:began", "low:ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 1);
    // The listener of the destroyed node is gone from the dispatcher too, leaving only the one on
    // low.
    EXPECT_EQ(d->getListenerCount(), 1u);
    scene->removeAllChildren();
    EXPECT_EQ(d->getListenerCount(), 0u);
    // Releases whatever still waits in the pool, so that the live count can be compared.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(Dispatch, SwallowingListenerRemovedInItsBeganPassesTheTouchOn) {
    // low claims and swallows, so its began and ended calls show that the touch really reached it.
    // A claim from the destroyed listener would have stopped the touch at top.
    listenOn(child(scene, "low", 0), true, true);
    Node* top = child(scene, "top", 1);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch*, Event*) {
        top->removeFromParent();  // the last reference: node and listener go
        return true;
    };
    d->addEventListenerWithSceneGraphPriority(l, top);
    PoolManager::getInstance()->getCurrentPool()->clear();
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"low:began", "low:ended"}));
}

TEST_F(Dispatch, ClaimantRemovingItsNodeOnEndedAndRemovingOthersIsSafe) {
    Node* low = child(scene, "low", 0);
    // low only watches. It is asked because top claims without turning swallowing on.
    listenOn(low);
    Node* mid = child(scene, "mid", 1);
    auto* midListener = recorder("mid", false, false);
    d->addEventListenerWithSceneGraphPriority(midListener, mid);
    Node* top = child(scene, "top", 2);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        // mid stands between top and low in the order, so it is removed after the dispatch has
        // begun but before its turn.
        d->removeEventListener(midListener);  // a later listener goes: not asked
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) {
        calls.push_back("top:ended");
        // The listener destroys its own node while its callback runs, then goes on to remove a
        // second node. Its captured variables must stay usable until it returns.
        top->removeFromParent();
        scene->removeChild(low);
    };
    d->addEventListenerWithSceneGraphPriority(l, top);
    PoolManager::getInstance()->getCurrentPool()->clear();
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"low:began", "top:ended"}));
    EXPECT_EQ(scene->getChildrenCount(), 1);  // mid
    // mid is still in the scene, but its listener was taken off by hand.
    EXPECT_EQ(d->getListenerCount(), 0u);
}

// ---------------------------------------------------------------- node lifecycle

TEST_F(Dispatch, ListenersPauseWhileTheirNodeIsNotRunningAndGoWithIt) {
    Node* n = Node::create();
    n->setName("n");
    // The test's own reference keeps the node alive each time it leaves the tree, so the same
    // listener can be followed through all the steps.
    n->retain();
    listenOn(n, true, true);  // registered before the node runs: paused
    tap();
    EXPECT_TRUE(calls.empty());

    scene->addChild(n);
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"n"}));

    calls.clear();
    n->removeFromParentAndCleanup(false);  // kept alive, not running
    tap();
    EXPECT_TRUE(calls.empty());
    // Removal without cleanup only pauses the listener. It stays registered and works again, with
    // no new registration, once the node is added back.
    EXPECT_EQ(d->getListenerCount(), 1u);

    scene->addChild(n);
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"n"}));

    // Running but in another tree than the one being dispatched: skipped.
    calls.clear();
    Node* other = Node::create();
    other->retain();
    // Entered by hand, this node runs without being part of the scene, so its listener is not
    // paused and only the tree it belongs to can rule it out.
    other->onEnter();
    listenOn(other);
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"n"}));
    // Pairs with the onEnter above, so the node has stopped running before its last reference held
    // here is given up.
    other->onExit();
    other->release();

    n->removeFromParent();
    // Leaving the tree dropped the parent's reference and this drops the test's own. Any reference
    // still in the pool goes when it is cleared next.
    n->release();  // destroyed: its listener goes
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(d->getListenerCount(), 0u);
}

// The flag decides whether the child k is included. A recursive pause silences both nodes, and a
// plain resume of p then leaves k paused.
TEST_F(Dispatch, PauseAndResumeForTargetRecursive) {
    Node* p = child(scene, "p");
    Node* k = child(p, "k");
    listenOn(p);
    listenOn(k);
    d->pauseEventListenersForTarget(p, true);
    tap();
    EXPECT_TRUE(calls.empty());
    d->resumeEventListenersForTarget(p, false);
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"p"}));
    calls.clear();
    d->resumeEventListenersForTarget(p, true);
    // Takes only p's listener away, so k, just resumed by the recursive call, is the one that
    // answers.
    d->removeEventListenersForTarget(p, false);
    tap();
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"k"}));
    // p has no listener left, yet the recursive call must still go down to k.
    d->removeEventListenersForTarget(p, true);
    EXPECT_EQ(d->getListenerCount(), 0u);
}

TEST_F(Dispatch, BadRegistrationsAreLoggedAndRefused) {
    LogCapture logs;
    auto* l = recorder("x", false, false);
    // Fixed priorities run below zero before the scene graph and above zero after it, so 0 has no
    // place and is refused.
    d->addEventListenerWithFixedPriority(l, 0);
    EXPECT_FALSE(l->isRegistered());
    EXPECT_TRUE(logs.contains("priority 0"));
    // A refused registration leaves the listener free, so it can be registered properly
    // afterwards.
    d->addEventListenerWithFixedPriority(l, 2);
    d->addEventListenerWithSceneGraphPriority(l, scene);  // already registered
    EXPECT_TRUE(logs.contains("already registered"));
    // The failed second registration must not disturb the first, so priority 2 still stands.
    EXPECT_EQ(l->getFixedPriority(), 2);
    // A one-by-one listener without a began callback could never claim a touch and is refused.
    auto* noBegan = EventListenerTouchOneByOne::create();
    d->addEventListenerWithSceneGraphPriority(noBegan, scene);
    EXPECT_FALSE(noBegan->isRegistered());
    d->addEventListenerWithSceneGraphPriority(nullptr, scene);
    d->addEventListenerWithSceneGraphPriority(recorder("y", false, false), nullptr);
    d->removeEventListener(nullptr);
    // Only the listener at priority 2 got in. The null listener, the null node and the removal of
    // null changed nothing.
    EXPECT_EQ(d->getListenerCount(), 1u);

    // A clone can go on another node.
    auto* c = l->clone();
    d->addEventListenerWithSceneGraphPriority(c, child(scene, "c"));
    EXPECT_TRUE(c->isRegistered());
    tap();
    // The clone carries the same callbacks, so both log "x": first the clone on its node in the
    // scene graph, then the original at fixed priority 2.
    EXPECT_EQ(beganOrder(), (std::vector<std::string>{"x", "x"}));
}

TEST_F(Dispatch, DisabledListenerIsSkipped) {
    auto* l = recorder("n", true, true);
    d->addEventListenerWithSceneGraphPriority(l, child(scene, "n"));
    // Switched off after registration, so it keeps its place but may neither claim nor swallow a
    // touch.
    l->setEnabled(false);
    tap();
    EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------- keyboard

TEST_F(Dispatch, BackKeyArrivesAsAReleaseWithCodeSix) {
    // The host queues plain integers, so the value of the back key is pinned at compile time.
    // Escape shares it, and code that handles one handles both.
    static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK) == 6);
    static_assert(EventKeyboard::KeyCode::KEY_ESCAPE == EventKeyboard::KeyCode::KEY_BACK);
    std::vector<std::pair<std::string, EventKeyboard::KeyCode>> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](EventKeyboard::KeyCode c, Event*) { keys.emplace_back("pressed", c); };
    k->onKeyReleased = [&](EventKeyboard::KeyCode c, Event* e) {
        EXPECT_EQ(e->getType(), Event::Type::KEYBOARD);
        keys.emplace_back("released", c);
    };
    d->addEventListenerWithFixedPriority(k, 1);
    // The second argument says whether the key went down, so false arrives as a release, with no
    // press before it.
    d->queueKey(6, false);
    frame();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].first, "released");
    EXPECT_EQ(keys[0].second, EventKeyboard::KeyCode::KEY_BACK);

    d->queueKey(static_cast<int>(EventKeyboard::KeyCode::KEY_MENU), true);
    frame();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1].first, "pressed");
    EXPECT_EQ(keys[1].second, EventKeyboard::KeyCode::KEY_MENU);
}

// ---------------------------------------------------------------- custom

TEST_F(Dispatch, CustomEventsCarryUserDataAndCanBeRemoved) {
    int payload = 42;
    std::vector<std::string> heard;
    auto* a = d->addCustomEventListener("go_begin", [&](EventCustom* e) {
        heard.push_back("a");
        EXPECT_EQ(e->getEventName(), "go_begin");
        // Compares addresses: the event hands on the caller's pointer. The payload must live
        // through the dispatch, which runs at once and needs no frame.
        EXPECT_EQ(e->getUserData(), &payload);
    });
    ASSERT_NE(a, nullptr);
    d->addCustomEventListener("go_begin", [&](EventCustom*) { heard.push_back("b"); });
    d->addCustomEventListener("go_end", [&](EventCustom* e) {
        heard.push_back("end");
        EXPECT_EQ(e->getUserData(), nullptr);
    });
    d->dispatchCustomEvent("go_begin", &payload);
    d->dispatchCustomEvent("go_end");
    // A name that nobody listens to is simply passed over.
    d->dispatchCustomEvent("nobody");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "end"}));

    heard.clear();
    // Removes one listener by its pointer, so the other one under the same name stays. The call
    // with a name further down takes away all that are left under it.
    d->removeEventListener(a);
    d->dispatchCustomEvent("go_begin", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"b"}));

    heard.clear();
    d->removeCustomEventListeners("go_begin");
    d->dispatchCustomEvent("go_begin", &payload);
    d->dispatchCustomEvent("go_end");
    EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(d->hasEventListener("go_begin"));
    EXPECT_TRUE(d->hasEventListener("go_end"));
}

TEST_F(Dispatch, CustomListenerRemovingItselfAndNestedDispatch) {
    std::vector<std::string> heard;
    // Declared ahead of the lambda, which captures it by reference and reads it only when called,
    // after the assignment has been made.
    EventListenerCustom* self = nullptr;
    self = d->addCustomEventListener("e", [&](EventCustom*) {
        heard.push_back("self");
        // The callback goes on using its captures after this, so its listener must stay alive
        // until it returns.
        d->removeEventListener(self);
        d->dispatchCustomEvent("inner");                           // nested dispatch
        d->addCustomEventListener("e", [&](EventCustom*) { heard.push_back("new"); });
    });
    d->addCustomEventListener("e", [&](EventCustom*) { heard.push_back("other"); });
    d->addCustomEventListener("inner", [&](EventCustom*) { heard.push_back("inner"); });
    d->dispatchCustomEvent("e");
    // The nested event runs to its end before the outer one goes on to "other". The listener added
    // meanwhile is left out of this round.
    EXPECT_EQ(heard, (std::vector<std::string>{"self", "inner", "other"}));
    heard.clear();
    d->dispatchCustomEvent("e");
    // The second round shows both changes: "self" is gone and "new" comes after "other", in order
    // of registration.
    EXPECT_EQ(heard, (std::vector<std::string>{"other", "new"}));
}

// ---------------------------------------------------------------- disabled (transition)

TEST_F(Dispatch, NothingIsDeliveredWhileDisabledAndQueuedInputIsDropped) {
    listenOn(child(scene, "n"), true, true);
    int custom = 0, keys = 0;
    d->addCustomEventListener("c", [&](EventCustom*) { ++custom; });
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    d->addEventListenerWithFixedPriority(k, 1);

    // Finger 3 has a claimant when the dispatcher is switched off, so the test also covers what
    // becomes of an open claim.
    touch(Phase::Began, 3, 1, 1);  // claimed before the transition
    d->setEnabled(false);
    d->queueTouch(Phase::Moved, 3, 2, 2);
    d->queueTouch(Phase::Ended, 3, 2, 2);  // the finger lifts during the transition
    d->queueTouch(Phase::Began, 4, 5, 5);
    d->queueKey(6, false);
    // The frame throws the queued input away and does not keep it until the dispatcher is enabled
    // again.
    frame();
    d->dispatchCustomEvent("c");
    EventCustom ev("c");
    // Sending a ready-made event directly is blocked just like the shortcut that takes a name.
    d->dispatchEvent(&ev);
    EXPECT_EQ(calls, (std::vector<std::string>{"n:began"}));
    EXPECT_EQ(custom, 0);
    EXPECT_EQ(keys, 0);

    d->setEnabled(true);
    frame();  // nothing was kept for after the transition
    // The end of finger 3 was dropped, but so was its claim, and this move reaches nobody.
    touch(Phase::Moved, 3, 3, 3);
    touch(Phase::Ended, 4, 5, 5);  // began was dropped: unknown finger
    EXPECT_EQ(calls, (std::vector<std::string>{"n:began"}));
    // The same finger id works again as soon as a new began arrives.
    touch(Phase::Began, 3, 1, 1);
    touch(Phase::Ended, 3, 1, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"n:began", "n:began", "n:ended"}));
}

TEST_F(Dispatch, InputDuringATransitionIsDroppedAndTheNewSceneGetsTheNext) {
    Director* dir = Director::getInstance();
    listenOn(child(scene, "old"), true, true);
    Scene* next = Scene::create();
    // Registered before its scene runs, so this listener stays paused until the new scene has
    // entered.
    listenOn(child(next, "new"), true, true);
    int custom = 0;
    d->addCustomEventListener("c", [&](EventCustom*) { ++custom; });

    dir->replaceScene(TransitionFadeDown::create(0.5f, next));
    frame();  // the transition starts
    ASSERT_FALSE(d->isEnabled());
    tap();
    d->dispatchCustomEvent("c");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(custom, 0);
    // A transition of 0.5 s takes about 30 frames at 1/60 s. The limit of 60 ends the loop if the
    // scene never changes, and the check below then fails.
    for (int i = 0; i < 60 && dir->getRunningScene() != next; ++i) frame();
    ASSERT_EQ(dir->getRunningScene(), next);
    ASSERT_TRUE(d->isEnabled());
    frame();
    EXPECT_TRUE(calls.empty());  // nothing was kept for after the transition
    tap();
    EXPECT_EQ(calls, (std::vector<std::string>{"new:began", "new:ended"}));
    d->dispatchCustomEvent("c");
    // This listener belongs to no node, so it outlives the old scene. The one call heard is the
    // one made after the transition.
    EXPECT_EQ(custom, 1);
}

// ---------------------------------------------------------------- host input

TEST_F(Dispatch, HostMayQueueFromAnotherThreadAndViewLocationMapsBack) {
    std::vector<Touch*> touches;
    std::vector<Vec2> views, locations;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        views.push_back(t->getLocationInView());
        locations.push_back(t->getLocation());
        return true;
    };
    d->addEventListenerWithSceneGraphPriority(l, child(scene, "n"));
    // Queues 100 events from a second thread, which is joined before the frame, so the delivered
    // order does not depend on timing.
    std::thread host([this] {
        for (int i = 0; i < 50; ++i) {
            d->queueTouch(Phase::Began, i, i, 100);
            d->queueTouch(Phase::Ended, i, i, 100);
        }
    });
    host.join();
    frame();
    ASSERT_EQ(views.size(), 50u);
    const double h = Director::getInstance()->getWinSize().height;
    // Finger 3 was queued at (3, 100) with y up, so its view location lies 100 above the bottom
    // edge of the window.
    EXPECT_EQ(views[3], Vec2(3, h - 100));  // view space: y down from the top
    EXPECT_EQ(Director::getInstance()->convertToGL(views[3]), locations[3]);
}

// The second began replaces the first claim without an ended or cancelled call for it, and the
// single end that follows goes to the new claim.
TEST_F(Dispatch, BeganForAFingerAlreadyDownStartsAfresh) {
    listenOn(child(scene, "n"), true, true);
    touch(Phase::Began, 1, 0, 0);
    touch(Phase::Began, 1, 5, 5);  // the host lost the end
    touch(Phase::Ended, 1, 5, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"n:began", "n:began", "n:ended"}));
}

}  // namespace
}  // namespace engine
