// The tool node: its pictures and size, the hit test's order over recorded
// children and pictures, refusals (lock, hidden ancestors, the active
// tool's use picture) and the world positions its logic receives.
#include <gtest/gtest.h>

#include "ToolFixture.h"

using namespace engine;

namespace tools_test {
namespace {

class ToolNodeTest : public ToolTest {
protected:
    // A recorded 20 x 20 badge at the tool's centre.
    Node* badge(Tool* tool, int z) {
        Node* n = Node::create();
        n->setContentSize(Size(20, 20));
        n->setPosition(20, 30);
        tool->addSlefChild(n, true);
        n->setLocalZOrder(z);
        return n;
    }
    Touch* touchAt(double x, double y) {
        Touch* t = new Touch();
        t->autorelease();
        t->setTouchInfo(0, x, y);
        return t;
    }
};

TEST_F(ToolNodeTest, AToolWithOnlyADefaultPictureHasEmptyHiddenOthers) {
    putPicture("tool/only.png", 50, 70);
    Tool* tool = Tool::create("tool/only.png", "", "");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getContentSize(), Size(50, 70));
    EXPECT_EQ(tool->m_pSelectImg->getContentSize(), Size(0, 0));
    EXPECT_FALSE(tool->m_pSelectImg->isVisible());
    EXPECT_FALSE(tool->m_pUseImg->isVisible());
    EXPECT_EQ(tool->m_pDefaultImg->getLocalZOrder(), 10);
    EXPECT_EQ(tool->m_pSelectImg->getLocalZOrder(), 20);
    EXPECT_EQ(tool->m_pUseImg->getLocalZOrder(), 30);
    EXPECT_EQ(tool->m_pUseImg->getPosition(), Vec2(25, 35));
    h->log().clear();
    EXPECT_EQ(Tool::create("", "tool/only.png", ""), nullptr);
    EXPECT_EQ(h->log().texts(), std::vector<std::string>{"normal image shold not be nullptr!"});
}

TEST_F(ToolNodeTest, TheHitTestTakesRecordedChildrenByTheirZBand) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    tool->m_pSelectImg->setVisible(true);
    tool->m_pUseImg->setVisible(true);
    struct Case {
        int z;
        const char* hit;  // "badge", "default", "select"
    };
    const Case cases[] = {{5, "badge"},     {10, "default"}, {15, "default"}, {-1, "default"},
                          {1000, "default"}, {999, "default"}};
    for (const Case& c : cases) {
        Node* b = badge(tool, c.z);
        ASSERT_TRUE(tool->isTouchTool(touchAt(100, 100))) << c.z;
        Node* expected = std::string(c.hit) == "badge" ? b : tool->m_pDefaultImg;
        EXPECT_EQ(tool->m_pTouchedNode, expected) << c.z;
        b->removeFromParent();
        tool->m_vSelfChildren.eraseObject(b);
    }
    // With the default picture hidden, a z 15 badge comes before the select picture.
    tool->m_pDefaultImg->setVisible(false);
    Node* b15 = badge(tool, 15);
    ASSERT_TRUE(tool->isTouchTool(touchAt(100, 100)));
    EXPECT_EQ(tool->m_pTouchedNode, b15);
    b15->setVisible(false);
    ASSERT_TRUE(tool->isTouchTool(touchAt(100, 100)));
    EXPECT_EQ(tool->m_pTouchedNode, tool->m_pSelectImg);
    // A badge at z 10 is never hit, even alone.
    tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(false);
    Node* b10 = badge(tool, 10);
    (void)b10;
    EXPECT_FALSE(tool->isTouchTool(touchAt(100, 100)));
    EXPECT_EQ(tool->m_pTouchedNode, nullptr);
}

TEST_F(ToolNodeTest, TheActiveToolsUsePictureIsNotPartOfItsHitTest) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    tool->m_pDefaultImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
    EXPECT_TRUE(tool->isTouchTool(touchAt(100, 100)));
    manager->enterActive(tool);
    EXPECT_FALSE(tool->isTouchTool(touchAt(100, 100)));
}

TEST_F(ToolNodeTest, ALockedToolOrOneUnderAHiddenParentRefusesPresses) {
    Layer* page = Layer::create();
    content->addChild(page);
    Tool* tool = makeTool(1, Vec2(100, 100));
    tool->retain();
    tool->removeFromParent();
    page->addChild(tool);
    tool->release();
    journal().clear();
    tool->setActionLock(true);
    h->tap(100, 100);
    tool->setActionLock(false);
    page->setVisible(false);
    h->tap(100, 100);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(belowTouches, 2);
    page->setVisible(true);
    h->tap(100, 100);
    EXPECT_EQ(belowTouches, 2);
}

TEST_F(ToolNodeTest, AMissingPictureIsNeverHit) {
    h->log().clear();
    Tool* tool = Tool::create("tool/missing.png", "", "");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getContentSize(), Size(0, 0));
    EXPECT_FALSE(h->log().texts().empty());  // the picture's own line
    content->addChild(tool);
    tool->setPosition(100, 100);
    EXPECT_FALSE(tool->isTouchTool(touchAt(100, 100)));
}

TEST_F(ToolNodeTest, TheResponseAndActionPositionsFollowTheUsePicture) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    tool->setDragPoint(Vec2(0.5, 0));       // held at the bottom middle
    tool->setResponsePoint(Vec2(0.5, 1));   // responds at the top middle
    tool->setActionPoint(Vec2(0, 0));
    tool->m_pUseImg->setPosition(30, 40);  // tool centre
    Vec2 r = tool->getResponsePos();
    EXPECT_NEAR(r.x, 100, 1e-9);
    EXPECT_NEAR(r.y, 180, 1e-9);  // 80 above the held point
    Vec2 a = tool->getActionPos();
    EXPECT_NEAR(a.x, 70, 1e-9);
    EXPECT_NEAR(a.y, 100, 1e-9);
    // Rotated a quarter turn clockwise, the top of the picture points right.
    tool->m_pUseImg->setRotation(90);
    r = tool->getResponsePos();
    EXPECT_NEAR(r.x, 180, 1e-6);
    EXPECT_NEAR(r.y, 100, 1e-6);
    tool->m_pUseImg->setScale(0.5);
    r = tool->getResponsePos();
    EXPECT_NEAR(r.x, 140, 1e-6);
    EXPECT_NEAR(r.y, 100, 1e-6);
}

TEST_F(ToolNodeTest, TheToolKeepsThePressTouchAfterTheFingerLifts) {
    Tool* tool = makeTool(1, Vec2(100, 100));
    h->tap(100, 100);
    h->step(2);
    ASSERT_NE(tool->m_pTouch, nullptr);
    EXPECT_EQ(tool->m_pTouch->getLocation(), Vec2(100, 100));
    tool->moveUseToTouchPos(false);  // effects still read it after release
    EXPECT_EQ(tool->m_pUseImg->getPosition(), Vec2(30, 40));
}

}  // namespace
}  // namespace tools_test
