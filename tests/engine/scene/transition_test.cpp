// Transition scenes as the game builds its own on top of the base: an
// action-timed slide with the incoming scene below, transitions over a
// pushed scene, nodes joining during a transition, and a change that cuts a
// transition short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "support/HarnessTest.h"

using namespace engine;
using salon_test::HarnessTest;
using Hooks = std::vector<std::string>;

namespace {

// The game's kind of transition: slide the outgoing scene up and out by an
// action, uncovering the incoming scene, which is drawn below.
class SlideUp : public TransitionScene, public TransitionEaseScene {
public:
    // Returns null when initialisation refuses the scene; otherwise the result is autoreleased and
    // the caller owns no reference.
    static SlideUp* create(float duration, Scene* scene) {
        auto* t = new SlideUp();
        if (t->initWithDuration(duration, scene)) {
            t->autorelease();
            return t;
        }
        // Deleted directly, because autorelease() has not been called on this path.
        delete t;
        return nullptr;
    }
    // The base enters first, then the incoming scene is pinned at the origin and the outgoing one
    // gets the slide. finish() sits behind MoveTo in the sequence, so the end of the action, not a
    // separate timer, ends the transition.
    void onEnter() override {
        TransitionScene::onEnter();
        m_inScene->setPosition(0, 0);
        Size win = Director::getInstance()->getWinSize();
        m_outScene->runAction(Sequence::create(MoveTo::create(m_duration, Vec2(0, win.height)),
                                               CallFunc::create([this] { finish(); })));
    }
    ActionInterval* easeActionWithAction(ActionInterval* action) override { return EaseOut::create(action, 2.0f); }

protected:
    // Puts the outgoing scene on top, so that moving it away uncovers the incoming one.
    void sceneOrder() override { m_isInSceneOnTop = false; }
};

// Writes its label and the hook's name into a list shared by a test's recorders, so the order
// across scenes can be compared. Entering hooks record after the base call, leaving hooks before
// it.
class Recorder : public Node {
public:
    static Recorder* create(const std::string& name, std::shared_ptr<Hooks> hooks) {
        auto* n = new Recorder();
        n->m_label = name;
        n->m_hooks = std::move(hooks);
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        m_hooks->push_back(m_label + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        m_hooks->push_back(m_label + ".enterDidFinish");
    }
    void onExit() override {
        m_hooks->push_back(m_label + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        m_hooks->push_back(m_label + ".cleanup");
        Node::cleanup();
    }

private:
    std::string m_label;
    // Shared because the fixture's own pointer is destroyed before its base class; a hook that
    // runs later still has a list to write to.
    std::shared_ptr<Hooks> m_hooks;
};

class TransitionTest : public HarnessTest {
protected:
    Director* d() const { return Director::getInstance(); }
    std::shared_ptr<Hooks> hooks = std::make_shared<Hooks>();
    // The entries come from the recorder child, so "a.exit" means that the stage hook has reached
    // the children of scene a.
    Scene* sceneWith(const std::string& name) {
        Scene* s = Scene::create();
        s->addChild(Recorder::create(name, hooks));
        return s;
    }
};

}  // namespace

TEST_F(TransitionTest, ActionTimedSlideUncoversTheIncomingSceneBelow) {
    Scene* a = sceneWith("a");
    h->runScene(a);
    Scene* b = sceneWith("b");
    SlideUp* t = SlideUp::create(1.0f, b);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isInSceneOnTop());
    EXPECT_NE(t->easeActionWithAction(MoveBy::create(1.0f, Vec2(1, 0))), nullptr);
    d()->replaceScene(t);
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), t);

    h->advance(0.5);  // halfway
    // At a win height of 960 one frame moves the scene 16 points, so a tolerance of 1.0 demands
    // exactly 30 frames of linear movement.
    EXPECT_NEAR(a->getPositionY(), d()->getWinSize().height / 2, 1.0);
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(d()->getRunningScene(), t);

    // 0.5 + 0.6 s passes the 1 s duration, so the transition has handed over to b.
    h->advance(0.6);
    EXPECT_EQ(d()->getRunningScene(), b);
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(b->isVisible());
}

TEST_F(TransitionTest, NodeAddedDuringTheTransitionFinishesOnceWithTheScene) {
    h->runScene(sceneWith("a"));
    Scene* b = sceneWith("b");
    d()->replaceScene(TransitionFadeDown::create(1.0f, b));
    h->step(1);
    hooks->clear();
    b->addChild(Recorder::create("late", hooks));
    // The scene b is already on the stage but its transition is not over, so the new child gets
    // the first hook and must wait for the second.
    EXPECT_EQ(*hooks, (Hooks{"late.enter"}));
    h->advance(1.0);
    EXPECT_EQ(d()->getRunningScene(), b);
    // The outgoing scene leaves and is cleaned up before the incoming one is told that it has
    // finished; b's recorder precedes "late" because it was added first.
    EXPECT_EQ(*hooks, (Hooks{"late.enter", "a.exit", "a.cleanup", "b.enterDidFinish", "late.enterDidFinish"}));
    // After the transition a new child finishes at once.
    hooks->clear();
    b->addChild(Recorder::create("after", hooks));
    EXPECT_EQ(*hooks, (Hooks{"after.enter", "after.enterDidFinish"}));
}

TEST_F(TransitionTest, PushedTransitionKeepsTheCoveredSceneForThePop) {
    Scene* a = sceneWith("a");
    h->runScene(a);
    Scene* b = sceneWith("b");
    d()->pushScene(TransitionFadeDown::create(0.5f, b));
    h->step(1);
    h->advance(0.5);
    EXPECT_EQ(d()->getRunningScene(), b);
    EXPECT_EQ(d()->getSceneStackSize(), 2);
    // There is no "a.cleanup" here: the covered scene leaves the stage but stays on the stack with
    // its state.
    EXPECT_EQ(*hooks, (Hooks{"a.enter", "a.enterDidFinish", "b.enter", "a.exit", "b.enterDidFinish"}));
    hooks->clear();
    d()->popScene();
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), a);
    // The popped scene is cleaned up, and a enters again without a transition, so both of its
    // enter hooks come at once.
    EXPECT_EQ(*hooks, (Hooks{"b.exit", "b.cleanup", "a.enter", "a.enterDidFinish"}));
}

TEST_F(TransitionTest, ChangeDuringATransitionEndsItAndLeavesTheIncomingScene) {
    h->runScene(sceneWith("a"));
    d()->replaceScene(TransitionFadeDown::create(1.0f, sceneWith("b")));
    h->step(10);
    hooks->clear();
    Scene* c = sceneWith("c");
    d()->replaceScene(c);
    h->step(1);
    EXPECT_EQ(d()->getRunningScene(), c);
    // Cutting in at frame 10 of about 60 still completes the old change first: a is cleaned up and
    // b gets its enterDidFinish before its exit. Only then does c enter.
    EXPECT_EQ(*hooks, (Hooks{"a.exit", "a.cleanup", "b.enterDidFinish", "b.exit", "b.cleanup", "c.enter",
                             "c.enterDidFinish"}));
    // A transition that ends early must not leave event dispatch switched off.
    EXPECT_TRUE(d()->getEventDispatcher()->isEnabled());
    h->advance(2.0);  // the dead transition's timer is gone with it
    EXPECT_EQ(d()->getRunningScene(), c);
}

TEST_F(TransitionTest, RefusesAMissingOrRunningIncomingScene) {
    Scene* a = Scene::create();
    h->runScene(a);
    EXPECT_EQ(TransitionFadeDown::create(1.0f, nullptr), nullptr);
    // The scene a is already running, so it cannot also be the incoming one.
    EXPECT_EQ(TransitionFadeDown::create(1.0f, a), nullptr);
    EXPECT_GE(h->log().count("scene"), 2);
}

TEST_F(TransitionTest, EndingTheDirectorMidTransitionTakesBothScenesOffTheStage) {
    Scene* a = sceneWith("a");
    h->runScene(a);
    Scene* b = sceneWith("b");
    // Keeps b alive past the director's end, so that isRunning() can still be asked; the release
    // at the bottom balances it.
    b->retain();
    d()->replaceScene(TransitionFadeDown::create(1.0f, b));
    h->step(10);
    hooks->clear();
    d()->end();
    h->step(1);
    EXPECT_TRUE(d()->isEnded());
    EXPECT_FALSE(b->isRunning());
    // The same order as for a change that cuts in, but with no scene to follow.
    EXPECT_EQ(*hooks, (Hooks{"a.exit", "a.cleanup", "b.enterDidFinish", "b.exit", "b.cleanup"}));
    EXPECT_TRUE(d()->getEventDispatcher()->isEnabled());
    b->release();
}
