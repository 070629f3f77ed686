// The walks over a node's children for the stage hooks: a child's hook may
// take a later sibling away or hand it to another parent, and the walk then
// leaves that sibling to where it is now (it is not entered off the stage,
// nor made to leave a stage it is still on).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HarnessTest.h"

using namespace engine;
using salon_test::HarnessTest;

namespace {

// A node that counts its stage hooks and runs a given step inside each.
class HookNode : public Node {
public:
    static HookNode* create() {
        auto* n = new HookNode();
        n->init();
        n->autorelease();
        return n;
    }
    void onEnter() override {
        Node::onEnter();
        ++entered;
        if (onEntering) onEntering();
    }
    void onExit() override {
        if (onLeaving) onLeaving();
        ++left;
        Node::onExit();
    }
    std::function<void()> onEntering, onLeaving;
    int entered = 0, left = 0;
};

using NodeWalkTest = HarnessTest;

TEST_F(NodeWalkTest, ASiblingTakenAwayByAnEnterHookIsNotEntered) {
    Scene* scene = Scene::create();
    h->runScene(scene);
    Node* parent = Node::create();
    HookNode* first = HookNode::create();
    HookNode* later = HookNode::create();
    parent->addChild(first);
    parent->addChild(later);
    later->retain();
    first->onEntering = [parent, later] { parent->removeChild(later, false); };

    scene->addChild(parent);  // onto the stage: the children are entered in order
    EXPECT_EQ(first->entered, 1);
    EXPECT_EQ(later->getParent(), nullptr);
    EXPECT_EQ(later->entered, 0);
    EXPECT_FALSE(later->isRunning());
    later->release();
}

TEST_F(NodeWalkTest, ASiblingHandedToAnotherParentByAnExitHookStaysOnTheStage) {
    Scene* scene = Scene::create();
    h->runScene(scene);
    Node* parent = Node::create();
    Node* elsewhere = Node::create();
    HookNode* first = HookNode::create();
    HookNode* later = HookNode::create();
    parent->addChild(first);
    parent->addChild(later);
    scene->addChild(parent);
    scene->addChild(elsewhere);
    ASSERT_TRUE(later->isRunning());
    first->onLeaving = [elsewhere, later] {
        later->retain();
        later->removeFromParentAndCleanup(false);  // leaves the stage with its old parent...
        elsewhere->addChild(later);                // ...and comes back under a parent on it
        later->release();
    };

    parent->removeFromParent();  // off the stage: the children leave in order
    EXPECT_EQ(first->left, 1);
    EXPECT_EQ(later->getParent(), elsewhere);
    EXPECT_TRUE(later->isRunning());
    EXPECT_EQ(later->entered, 2);
    EXPECT_EQ(later->left, 1);
}

}  // namespace
