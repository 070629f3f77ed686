// The action manager: actions wait while their node is not running, tags,
// stopping, and removing actions or the node itself from inside a callback.
#include <vector>

#include "ActionsFixture.h"
#include "engine/base/Log.h"

using namespace engine;

namespace actions_test {
namespace {

// Tells when the node dies.
class WatchedNode : public Node {
public:
    static WatchedNode* create(bool* alive) {
        auto* n = new WatchedNode();
        n->init();
        n->m_alive = alive;
        *alive = true;
        n->autorelease();
        return n;
    }
    ~WatchedNode() override { *m_alive = false; }

private:
    bool* m_alive = nullptr;
};

TEST_F(ActionsTest, ActionsWaitUntilTheNodeRunsAndPauseWhenItLeaves) {
    Node* node = Node::create();
    node->retain();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frames(5, 0.5f);  // not on the stage: nothing moves
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_TRUE(manager()->isTargetPaused(node));

    scene->addChild(node);
    frame(0.5f);  // entered between frames: the next frame counts in full
    EXPECT_DOUBLE_EQ(node->getPositionX(), 5);

    node->removeFromParentAndCleanup(false);  // leaves the stage, keeps actions
    frames(4, 0.5f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    scene->addChild(node);  // resumes where it stopped
    frame(0.5f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    node->removeFromParent();
    node->release();
}

TEST_F(ActionsTest, PauseAndResumeOfARunningNode) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    frame(0.25f);
    node->pause();
    frames(3, 0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 2.5);
    node->resume();
    frame(0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 5);
}

TEST_F(ActionsTest, TagsFindAndStopActionsAndStoppingLeavesTheNodeWhereItIs) {
    Node* node = addNode();
    node->setPosition(0, 0);
    Action* slide = node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    slide->setTag(101);
    Action* other = node->runAction(RotateBy::create(1.0f, 90));
    other->setTag(102);
    Action* another = node->runAction(DelayTime::create(5));
    another->setTag(102);
    EXPECT_EQ(node->getActionByTag(101), slide);
    EXPECT_EQ(node->getActionByTag(102), other);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3);

    frame(0.5f);
    node->stopActionByTag(101);
    EXPECT_EQ(node->getActionByTag(101), nullptr);
    frame(0.25f);
    EXPECT_DOUBLE_EQ(node->getPositionX(), 5);  // stopped half-way, stays there
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);

    node->stopAllActionsByTag(102);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    node->stopActionByTag(12345);  // unknown tag: harmless

    node->runAction(FadeOut::create(1));
    node->runAction(ScaleTo::create(1, 2));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RemovingTheNodeFromInsideACallFuncIsSafe) {
    bool alive = false;
    WatchedNode* node = WatchedNode::create(&alive);
    scene->addChild(node);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([node] {
                                         node->removeFromParentAndCleanup(true);
                                     }),
                                     CallFunc::create([&] { ++after; })));
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frame(0.1f);  // the callback removes the node; its actions stop with it
    EXPECT_EQ(after, 0);
    frame(0.1f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(node), 0);
}

TEST_F(ActionsTest, StoppingEverythingFromInsideACallbackIsSafe) {
    Node* node = addNode();
    std::vector<int> calls;
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         calls.push_back(1);
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { calls.push_back(2); })));
    node->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { calls.push_back(3); })));
    Node* other = addNode();
    other->runAction(CallFunc::create([&, other] {
        calls.push_back(4);
        manager()->removeAllActions();
        other->runAction(CallFunc::create([&] { calls.push_back(5); }));
    }));
    frame(1.0f / 60);
    // The second sequence was removed before its turn; the action added by
    // the callback takes its first step in the same update.
    EXPECT_EQ(calls, (std::vector<int>{1, 4, 5}));
    frame(1.0f / 60);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ASequenceRerunFromItsOwnCallbackStartsOverCleanly) {
    Node* node = addNode();
    int calls = 0, delaysDone = 0;
    Sequence* seq = nullptr;
    seq = Sequence::create(CallFunc::create([&] {
                               if (++calls < 3) {
                                   node->stopAllActions();
                                   node->runAction(seq);
                               }
                           }),
                           DelayTime::create(0.1f), CallFunc::create([&] { ++delaysDone; }));
    node->runAction(seq);
    frame(0.05f);
    // Each rerun takes its first step in the same update; the abandoned runs
    // go no further.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(delaysDone, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    frame(0.05f);
    frame(0.05f);
    EXPECT_EQ(delaysDone, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, RemoveSelfAndCallFuncNWithTheNode) {
    bool alive = false;
    WatchedNode* node = WatchedNode::create(&alive);
    scene->addChild(node);
    Node* seen = nullptr;
    node->runAction(
        Sequence::create(CallFuncN::create([&](Node* n) { seen = n; }), DelayTime::create(0.2f), RemoveSelf::create()));
    frame(0.1f);
    EXPECT_EQ(seen, node);
    EXPECT_EQ(node->getParent(), scene);
    frame(0.1f);  // 0.2 s: removed, and freed at the end of the frame
    EXPECT_FALSE(alive);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ActionsTest, TheManagerKeepsANodeWithActionsAliveUntilCleanup) {
    // Removed without cleanup, a node with a running action is kept by the
    // manager; cleanup stops its actions and lets it go.
    bool alive = false;
    WatchedNode* node = WatchedNode::create(&alive);
    node->retain();
    scene->addChild(node);
    node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    node->removeFromParentAndCleanup(false);
    node->release();
    frames(2, 0.1f);
    EXPECT_TRUE(alive);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    node->cleanup();
    EXPECT_TRUE(alive);  // to the end of the frame
    frame(0.1f);
    EXPECT_FALSE(alive);

    bool alive2 = false;
    WatchedNode* node2 = WatchedNode::create(&alive2);
    scene->addChild(node2);
    node2->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    frame(0.1f);
    node2->removeFromParentAndCleanup(true);
    frame(0.1f);
    EXPECT_FALSE(alive2);
}

TEST_F(ActionsTest, BadInputIsLoggedAndIgnored) {
    Node* node = addNode();
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
    auto* move = MoveBy::create(1, Vec2(1, 0));
    node->runAction(move);
    node->runAction(move);  // the same action twice
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // A failed create inside a sequence is skipped, the rest still runs.
    int calls = 0;
    node->runAction(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), CallFunc::create([&] { ++calls; })));
    frame(1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(harness->log().contains("Sequence::create: no actions"));
    EXPECT_TRUE(harness->log().contains("Repeat::create: null action"));
    EXPECT_TRUE(harness->log().contains("action already running"));
}

}  // namespace
}  // namespace actions_test
