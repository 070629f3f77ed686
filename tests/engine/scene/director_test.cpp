// The director's scene stack and frame through the real frame loop: hook
// order for replace (with and without a transition), push and pop; when a
// change takes effect; isRunning; input blocked during transitions; the
// last scene never popped; end(); reset().
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/HarnessTest.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;
using salon_test::HarnessTest;
using Hooks = std::vector<std::string>;

namespace {

// A scene that writes every lifecycle hook, with its running state, into a
// shared table.
class HookScene : public Scene {
public:
    // The label and the table are set before init(), because rec() uses both and must find them in
    // place whenever a hook runs. The scene comes back autoreleased: a caller that keeps it past
    // the current frame without giving it to the director has to retain it.
    static HookScene* create(const std::string& name, std::shared_ptr<Hooks> hooks) {
        auto* s = new HookScene();
        s->m_label = name;
        s->m_hooks = std::move(hooks);
        s->init();
        s->autorelease();
        return s;
    }
    ~HookScene() override { rec("dtor"); }
    // The enter hooks record after the base call, so the entry shows the state that the base class
    // has set up.
    void onEnter() override {
        Scene::onEnter();
        rec("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        rec("enterDidFinish");
    }
    // The exit hooks record before the base call, while the scene still counts as running. That is
    // why the tests expect "A.exit+" but "A.cleanup" without the mark.
    void onExitTransitionDidStart() override {
        rec("exitDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        rec("exit");
        Scene::onExit();
    }
    void cleanup() override {
        rec("cleanup");
        Scene::cleanup();
    }

private:
    // A running scene labelled A that records "exit" adds "A.exit+"; once stopped, it adds the
    // text without the plus.
    void rec(const char* what) { m_hooks->push_back(m_label + "." + what + (isRunning() ? "+" : "")); }
    std::string m_label;
    // Shared ownership keeps the table alive for the destructor's entry, even if the scene
    // outlives the fixture's own pointer.
    std::shared_ptr<Hooks> m_hooks;
};

class DirectorTest : public HarnessTest {
public:
    Director* d() const { return Director::getInstance(); }
    // googletest builds a new fixture object for each test, so every test starts with an empty
    // table.
    std::shared_ptr<Hooks> hooks = std::make_shared<Hooks>();
    HookScene* scene(const std::string& name) { return HookScene::create(name, hooks); }
};

}  // namespace

// "+" marks hooks seen while the scene is running. A replaced scene dies as
// soon as the director lets go of it, before the next scene enters.
TEST_F(DirectorTest, ReplaceWithTransitionRunsHooksInEngineOrder) {
    HookScene* a = scene("A");
    h->runScene(a);
    EXPECT_EQ(*hooks, (Hooks{"A.enter+", "A.enterDidFinish+"}));
    hooks->clear();

    HookScene* b = scene("B");
    // The transition takes the running scene as its outgoing one when it is created, so A must
    // already be running here.
    TransitionScene* t = TransitionFadeDown::create(1.0f, b);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getInScene(), b);
    EXPECT_EQ(t->getOutScene(), a);
    d()->replaceScene(t);
    EXPECT_EQ(d()->getRunningScene(), a);  // not before the next frame
    EXPECT_TRUE(hooks->empty());

    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), t);
    EXPECT_NE(dynamic_cast<TransitionScene*>(d()->getRunningScene()), nullptr);
    // B enters before A starts to leave, and both keep running while the transition lasts. A's
    // onExit and B's enterDidFinish wait for its end.
    EXPECT_EQ(*hooks, (Hooks{"B.enter+", "A.exitDidStart+"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(d()->getEventDispatcher()->isEnabled());

    // A step is 1/60 s. The first one put the transition in place and these 59 bring it to 59/60
    // s, just short of its end, so no hook may have been added.
    h->step(59);
    EXPECT_EQ(d()->getRunningScene(), t);
    EXPECT_EQ(hooks->size(), 2u);

    h->step(1);  // one second after the transition started
    EXPECT_EQ(d()->getRunningScene(), b);
    // A gets exit and cleanup before B hears that the transition is over. A's destructor comes
    // last, unlike in a plain replace, where the old scene dies before the new one enters.
    EXPECT_EQ(*hooks,
              (Hooks{"B.enter+", "A.exitDidStart+", "A.exit+", "A.cleanup", "B.enterDidFinish+", "A.dtor"}));
    EXPECT_TRUE(d()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(d()->getSceneStackSize(), 1);
}

TEST_F(DirectorTest, PlainReplacePushAndPopRunHooksInEngineOrder) {
    h->runScene(scene("A"));
    hooks->clear();

    struct Case {
        const char* what;
        std::function<void(DirectorTest*)> request;
        Hooks expected;
        long stack;
    };
    // The cases build on one another and must stay in this order: the first leaves B running, the
    // second covers B with C, and the third uncovers B again. A pushed-over scene gets neither
    // cleanup nor destructor, while a popped one gets both.
    const Case cases[] = {
        {"replace A by B", [](DirectorTest* t) { t->d()->replaceScene(t->scene("B")); },
         {"A.exitDidStart+", "A.exit+", "A.cleanup", "A.dtor", "B.enter+", "B.enterDidFinish+"}, 1},
        {"push C over B", [](DirectorTest* t) { t->d()->pushScene(t->scene("C")); },
         {"B.exitDidStart+", "B.exit+", "C.enter+", "C.enterDidFinish+"}, 2},
        {"pop C", [](DirectorTest* t) { t->d()->popScene(); },
         {"C.exitDidStart+", "C.exit+", "C.cleanup", "C.dtor", "B.enter+", "B.enterDidFinish+"}, 1},
    };
    for (const Case& c : cases) {
        hooks->clear();
        c.request(this);
        // The director only notes the request; the hooks run in the following frame.
        EXPECT_TRUE(hooks->empty()) << c.what << ": nothing before the frame";
        h->step(1);
        EXPECT_EQ(*hooks, c.expected) << c.what;
        EXPECT_EQ(d()->getSceneStackSize(), c.stack) << c.what;
    }
}

TEST_F(DirectorTest, PushedSceneRunsOnlyFromTheNextFrame) {
    HookScene* a = scene("A");
    h->runScene(a);
    HookScene* b = scene("B");
    d()->pushScene(b);
    EXPECT_EQ(d()->getRunningScene(), a);
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(a->isRunning());
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());  // covered: exited, not cleaned up

    // The covered scene's timers are held and resume when it comes back.
    int ticks = 0;
    // Interval 0 means one tick a frame. The timer is added while A is covered, so it starts out
    // held.
    a->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    h->step(10);
    EXPECT_EQ(ticks, 0);
    d()->popScene();
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), a);
    h->step(10);
    // Ten ticks for ten frames: the step that brought A back added none, because timers run before
    // the scene change within a frame.
    EXPECT_EQ(ticks, 10);
}

TEST_F(DirectorTest, SeveralRequestsInOneFrameLastWins) {
    HookScene* a = scene("A");
    h->runScene(a);
    hooks->clear();
    // The push and the pop cancel out before the frame, so A gets no hook at all and B dies
    // without having entered.
    d()->pushScene(scene("B"));
    d()->popScene();  // B never entered
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), a);
    EXPECT_EQ(*hooks, (Hooks{"B.dtor"}));

    hooks->clear();
    d()->replaceScene(scene("C"));
    d()->replaceScene(scene("D"));
    h->step(1);
    // D replaces A directly. C was overruled before the frame, so its destructor is its one entry,
    // and it comes after D's enter hooks.
    EXPECT_EQ(*hooks, (Hooks{"A.exitDidStart+", "A.exit+", "A.cleanup", "A.dtor", "D.enter+", "D.enterDidFinish+",
                             "C.dtor"}));
}

TEST_F(DirectorTest, ChangeRequestedFromATimerAppliesInTheSameFrame) {
    HookScene* a = scene("A");
    h->runScene(a);
    HookScene* b = scene("B");
    // B waits several frames before the director takes it, and the autorelease pool would free it
    // in the meantime without this reference.
    b->retain();
    a->scheduleOnce([&](float) { d()->replaceScene(b); }, 0.1f, "go");
    // Five steps are 5/60 = 0.083 s, short of 0.1 s. The sixth reaches it, and the scene change
    // follows the timers within that same frame.
    h->step(5);
    EXPECT_EQ(d()->getRunningScene(), a);
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), b);
    b->release();
}

TEST_F(DirectorTest, PoppingTheLastSceneIsIgnoredAndLogged) {
    HookScene* a = scene("A");
    h->runScene(a);
    hooks->clear();
    // With one scene on the stack the pop is dropped: no hook runs, the director does not end and
    // the exit hook is not called.
    d()->popScene();
    h->step(3);
    EXPECT_EQ(d()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(hooks->empty());
    EXPECT_EQ(h->log().count("the last scene is never popped"), 1);
    EXPECT_FALSE(d()->isEnded());
    EXPECT_EQ(h->exitCount(), 0);
}

TEST_F(DirectorTest, NoTouchOrKeyReachesEitherSceneDuringATransition) {
    HookScene* a = scene("A");
    HookScene* b = scene("B");
    b->retain();  // lives across frames before the transition takes it
    int touchesA = 0, touchesB = 0, keys = 0, custom = 0;
    // Makes a touch listener that counts in the given int. It keeps the pointer, so the counter
    // must outlive the listener.
    auto touch = [](int* counter) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [counter](Touch*, Event*) {
            ++*counter;
            return true;
        };
        return l;
    };
    h->runScene(a);
    EventDispatcher* ed = d()->getEventDispatcher();
    ed->addEventListenerWithSceneGraphPriority(touch(&touchesA), a);
    // B's listener is registered before B has entered, so touches could reach B as soon as it
    // runs, if the transition did not block them.
    ed->addEventListenerWithSceneGraphPriority(touch(&touchesB), b);
    auto* kl = EventListenerKeyboard::create();
    kl->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    ed->addEventListenerWithFixedPriority(kl, 1);
    ed->addCustomEventListener("ping", [&](EventCustom*) { ++custom; });

    // This tap proves that A's listener works, so the unchanged count during the transition means
    // that input was blocked.
    h->tap(100, 100);
    EXPECT_EQ(touchesA, 1);

    d()->replaceScene(TransitionFadeDown::create(1.0f, b));
    h->step(1);
    h->tap(100, 100);
    h->keyBack();
    h->drag(Vec2(10, 10), Vec2(200, 200));
    // The dispatcher as a whole is off during the transition, so custom events are dropped too,
    // not just touches and keys.
    ed->dispatchCustomEvent("ping");
    EXPECT_EQ(touchesA, 1);
    EXPECT_EQ(touchesB, 0);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(custom, 0);

    // The full second ends the transition, and the same kinds of input must arrive again, now at
    // B.
    h->advance(1.0);
    EXPECT_EQ(d()->getRunningScene(), b);
    h->tap(100, 100);
    h->keyBack();
    ed->dispatchCustomEvent("ping");
    EXPECT_EQ(touchesB, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(custom, 1);
    b->release();
}

TEST_F(DirectorTest, EndPurgesScenesAndRunsTheExitHookOnce) {
    HookScene* a = scene("A");
    h->runScene(a);
    int token = 0, runs = 0;
    // The timer's target is a plain int and not a node, so cleaning up the scene cannot remove it;
    // it has to stop because the director ended.
    d()->getScheduler()->schedule([&](float) { ++runs; }, &token, 0.0f, false, "t");
    hooks->clear();
    // end() is deferred like a scene change: the purge and the exit hook wait for the next frame.
    d()->end();
    EXPECT_FALSE(d()->isEnded());
    h->step(1);
    EXPECT_TRUE(d()->isEnded());
    EXPECT_EQ(h->exitCount(), 1);
    EXPECT_EQ(d()->getRunningScene(), nullptr);
    EXPECT_EQ(*hooks, (Hooks{"A.exitDidStart+", "A.exit+", "A.cleanup", "A.dtor"}));
    int before = runs;
    h->step(10);
    EXPECT_EQ(runs, before);
    // The exit hook has already run once, and asking again must not raise the count.
    d()->exitProcess();  // the game's own exit after ending the director
    EXPECT_EQ(h->exitCount(), 1);
}

TEST_F(DirectorTest, ResetLeavesNothingBehind) {
    // Taken while the harness's view is still alive. reset() releases the view as well, so the
    // final count must be below this one, not equal to it.
    long base = Ref::liveCount();
    HookScene* a = scene("A");
    h->runScene(a);
    d()->pushScene(scene("B"));
    h->step(1);
    d()->replaceScene(TransitionFadeDown::create(1.0f, scene("C")));
    // Ten frames stop the one-second transition midway. reset() thus meets a covered scene, two
    // scenes in transition and a disabled dispatcher at once.
    h->step(10);
    auto* l = EventListenerKeyboard::create();
    d()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    int token = 0;
    d()->getScheduler()->schedule([](float) {}, &token, 1.0f, false, "left");
    // Queued for the next frame and fails the test if it ever runs.
    d()->getScheduler()->performFunctionInMainThread([] { FAIL() << "dropped by reset"; });
    d()->stopAnimation();

    d()->reset();
    EXPECT_EQ(d()->getRunningScene(), nullptr);
    EXPECT_EQ(d()->getSceneStackSize(), 0);
    EXPECT_EQ(d()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(d()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_TRUE(d()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(d()->isAnimating());
    EXPECT_EQ(d()->getTotalFrames(), 0u);
    EXPECT_EQ(d()->getOpenGLView(), nullptr);
    EXPECT_LT(Ref::liveCount(), base);  // the view went too
    // A frame without scene or view must pass quietly. It would also run the queued function, had
    // reset() left it in place.
    d()->mainLoop();
}

TEST_F(DirectorTest, LayersAndScenesTakeTheWinSizeAndIgnoreTheirAnchor) {
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), d()->getWinSize());
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    // With a centre anchor in use, the corner would lie half a window to the left of and below
    // (10, 20). As the anchor is ignored, the position is the corner itself.
    l->setPosition(10, 20);
    Vec2 corner = l->convertToWorldSpace(Vec2(0, 0));
    EXPECT_DOUBLE_EQ(corner.x, 10.0);
    EXPECT_DOUBLE_EQ(corner.y, 20.0);
    EXPECT_EQ(Scene::create()->getContentSize(), d()->getWinSize());
}
