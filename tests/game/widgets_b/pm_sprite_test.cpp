// The response sprite dragged through the real dispatcher: its reports of
// the response point entering, moving in and leaving rectangles, the
// frequency count, the slide back on the virtual clock, and which form
// swallows its touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "other/PMSprite.h"

using namespace engine;

namespace {

// Plays touches on one 40 by 40 sprite centred on (100, 100) and compares what its two listeners
// recorded. The fixture keeps the click events in one list and the rectangle reports, as short
// strings, in another, so a whole drag can be checked for content and order at once. A touch that
// the sprite does not swallow shows up in the base fixture's `caught` counter. Nodes that are to
// be touched are added to the stage first, and a frame is stepped before the touch.
constexpr double kEps = 1e-3;

class PMSpriteTest : public widgets_test::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        // The picture has to exist before create() runs, because create() gives nullptr for a
        // missing one. The fatal assertion below then keeps the test body from running with a null
        // sprite.
        putPicture("piece.png", 40, 40, 120);
        sprite = PMSprite::create("piece.png");
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 100);
        sprite->setClickListener([this](PMSprite*, PMSprite::TouchEventType t) { clicks.push_back(t); });
        sprite->setTouchListener([this](PMSprite*, Touch*, Event*, const Rect&, int index, PMSprite::RectEventType t) {
            // The string is the event type's number, "@" and the rectangle's index: "0@0" is
            // entering rectangle 0, "1@0" a move inside it, "2@0" a frequency report, and "3@-1"
            // leaving, when no rectangle holds the point.
            reports.push_back(std::to_string(t) + "@" + std::to_string(index));
        });
        stage->addChild(sprite);
        h->step();
    }
    int count(const std::string& report) const {
        int n = 0;
        for (const auto& r : reports) n += r == report;
        return n;
    }

    PMSprite* sprite = nullptr;
    std::vector<PMSprite::TouchEventType> clicks;
    std::vector<std::string> reports;
};

TEST_F(PMSpriteTest, ItReportsItsOwnTouchesEvenWithoutDragging) {
    h->touchDown(100, 100);
    h->touchMove(110, 100);
    h->touchUp(110, 100);
    const std::vector<PMSprite::TouchEventType> expected = {PMSprite::kTouchBegan, PMSprite::kTouchMoved,
                                                            PMSprite::kTouchEnded};
    EXPECT_EQ(clicks, expected);
    EXPECT_EQ(sprite->getPosition(), Vec2(100, 100));
    // A second touch is needed because the first has already ended. The list is not cleared, so
    // only its last entry is compared.
    h->touchDown(100, 100);
    h->touchCancel(100, 100);
    EXPECT_EQ(clicks.back(), PMSprite::kTouchCancelled);
}

TEST_F(PMSpriteTest, AHiddenParentRefusesTheTouch) {
    // Only the parent is hidden; the sprite's own flag is untouched, so the refusal has to come
    // from looking further up the tree. The refused touch then goes on to the listener below.
    stage->setVisible(false);
    h->touchDown(100, 100);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(caught, 1);
}

TEST_F(PMSpriteTest, TheFileFormLetsTouchesThroughThePlainFormSwallowsThem) {
    h->tap(100, 100);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(caught, 1) << "made from a file: the touch also reaches the listener below";

    PMSprite* plain = PMSprite::create();
    ASSERT_NE(plain, nullptr);
    // The plain form has no picture here, so the size gives it a box to be hit: 280..320 on both
    // axes, well away from the first sprite's 80..120. The counter runs on from the first tap, so
    // a swallowed touch leaves it at 1.
    plain->setContentSize(Size(40, 40));
    plain->setPosition(300, 300);
    stage->addChild(plain);
    h->step();
    h->tap(300, 300);
    EXPECT_EQ(caught, 1) << "the plain form swallows what it claims";
}

TEST_F(PMSpriteTest, EnterMoveAndLeaveOfARectangle) {
    sprite->setDragEnable(true);
    sprite->addResponseRect(Rect(150, 50, 100, 100));
    sprite->addResponseRect(Rect(150, 50, 100, 100));
    EXPECT_EQ(sprite->getResponseRects().size(), 1u) << "listed once";
    h->touchDown(100, 100);
    // The sprite's right edge is already at 130 + 20 = 150, the rectangle's left side, yet nothing
    // is reported: the point counts, not the sprite's box.
    h->touchMove(130, 100);  // judged point (130, 100): outside
    EXPECT_TRUE(reports.empty());
    h->touchMove(160, 100);  // inside
    h->touchMove(170, 100);
    h->touchMove(270, 100);  // out again
    h->touchUp(270, 100);
    // The move that enters gives two reports, "0@0" and then "1@0". The move to 170 gives one more
    // "1@0", the move to 270 gives the leave, and the release adds nothing.
    const std::vector<std::string> expected = {"0@0", "1@0", "1@0", "3@-1"};
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(sprite->getPosition(), Vec2(270, 100)) << "no release back: it stays where it was dropped";
}

TEST_F(PMSpriteTest, FromOneRectangleStraightIntoTheNextReportsNoLeaveOrEnter) {
    sprite->setDragEnable(true);
    sprite->addResponseRect(Rect(150, 50, 100, 100));
    sprite->addResponseRect(Rect(250, 50, 100, 100));
    h->touchDown(100, 100);
    h->touchMove(200, 100);
    h->touchMove(300, 100);
    h->touchUp(300, 100);
    // The point (200, 100) lies in the first rectangle and (300, 100) in the second. Entering and
    // leaving are judged against the whole set of rectangles, so the crossing shows only as the
    // index changing from 0 to 1.
    const std::vector<std::string> expected = {"0@0", "1@0", "1@1"};
    EXPECT_EQ(reports, expected);
}

TEST_F(PMSpriteTest, EveryFortiethMoveInsideGivesAFrequencyReport) {
    sprite->setDragEnable(true);
    sprite->addResponseRect(Rect(150, 0, 300, 300));
    h->touchDown(100, 100);
    h->touchMove(160, 100);
    // 29 more moves inside (30 in all), out for five, back for 55 more.
    double x = 160;
    for (int i = 0; i < 29; ++i) h->touchMove(x += 1, 100);
    EXPECT_EQ(count("2@0"), 0);
    h->touchMove(100, 100);
    for (int i = 0; i < 4; ++i) h->touchMove(100 - i, 100 + i);
    h->touchMove(160, 100);
    x = 160;
    // The move back to 160 was the 31st inside, so these nine bring the count to 40. Had leaving
    // reset it, the count would stand at 10 and there would be no report yet.
    for (int i = 0; i < 9; ++i) h->touchMove(x += 1, 100);  // the 40th inside
    EXPECT_EQ(count("2@0"), 1) << "leaving does not reset the count";
    for (int i = 0; i < 40; ++i) h->touchMove(x += 1, 100);  // the 80th
    EXPECT_EQ(count("2@0"), 2);
    EXPECT_EQ(count("0@0"), 2);
    EXPECT_EQ(count("3@-1"), 1);
    h->touchUp(x, 100);
}

TEST_F(PMSpriteTest, ReleaseBackSlidesHomeAndBlocksDraggingMeanwhile) {
    sprite->setDragEnable(true);
    sprite->setReleaseBack(true, 0.4f);
    h->drag(Vec2(100, 100), Vec2(200, 160), 4);
    EXPECT_TRUE(sprite->getPosition().distance(Vec2(200, 160)) < 30) << "it followed the finger";
    EXPECT_FALSE(sprite->isDragEnable());
    // Half of the 0.4 s slide, so x must lie strictly between the drop point and home.
    h->step(12);  // 0.2 s of the slide: on the way
    EXPECT_GT(sprite->getPositionX(), 100 + kEps);
    EXPECT_LT(sprite->getPositionX(), 200);
    const Vec2 during = sprite->getPosition();
    h->drag(during, during + Vec2(40, 0), 2);
    // The finger pulls 40 to the right while the slide carries x down towards 100, so a sprite
    // that followed the finger would end well above its earlier x.
    EXPECT_LT(sprite->getPositionX(), during.x + 1) << "no dragging while it slides";
    // With the 12 frames before, this makes at least 36 frames or 0.6 s, past the end of the
    // slide. Dragging is enabled again only once the sprite is home.
    h->step(24);
    EXPECT_NEAR(sprite->getPositionX(), 100, kEps);
    EXPECT_NEAR(sprite->getPositionY(), 100, kEps);
    EXPECT_TRUE(sprite->isDragEnable());
    sprite->setReleaseBack(false, 0.4f);
    h->drag(Vec2(100, 100), Vec2(140, 100), 2);
    EXPECT_NEAR(sprite->getPositionX(), 140, kEps);
}

TEST_F(PMSpriteTest, TheJudgedPointIgnoresTheParentsScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(200, 300);
    parent->setScale(2);
    parent->setRotation(30);
    stage->addChild(parent);
    PMSprite* piece = PMSprite::create("piece.png");
    piece->setPosition(10, 20);
    piece->setResponsePoint(Vec2(1, 1));  // the top right corner: offset (20, 20)
    parent->addChild(piece);
    // The sum is plain: own position, offset and parent position give (230, 340). A full world
    // transform would double and turn the first two parts and give another point.
    EXPECT_EQ(piece->getJudgePosition(), Vec2(10 + 20 + 200, 20 + 20 + 300));
}

TEST_F(PMSpriteTest, ARectangleFromANodeIsInWorldCoordinates) {
    Node* target = Node::create();
    target->setContentSize(Size(50, 30));
    // A node without a parent only brings a warning; its rectangle is still listed, at index 0,
    // which is why the placed node comes second.
    sprite->addResponseRectByNode(target);
    EXPECT_TRUE(h->log().contains("this node has not been added to parent,rect maybe incorrect!"));
    Node* placed = Node::create();
    placed->setContentSize(Size(50, 30));
    placed->setPosition(400, 500);
    stage->addChild(placed);
    sprite->addResponseRectByNode(placed);
    ASSERT_EQ(sprite->getResponseRects().size(), 2u);
    EXPECT_EQ(sprite->getResponseRects()[1], Rect(400, 500, 50, 30));
    EXPECT_EQ(sprite->isInRect(Vec2(420, 510)), 1);
    EXPECT_EQ(sprite->isInRect(Vec2(0, 510)), -1);
    sprite->removeAllRect();
    EXPECT_TRUE(sprite->getResponseRects().empty());
}

TEST_F(PMSpriteTest, AListenerMayRemoveTheSpriteMidDrag) {
    sprite->setDragEnable(true);
    sprite->addResponseRect(Rect(150, 50, 100, 100));
    sprite->setTouchListener([this](PMSprite* s, Touch*, Event*, const Rect&, int, PMSprite::RectEventType t) {
        reports.push_back(std::to_string(t));
        // The sprite is removed while it is still handling the move, and the rest of that move
        // still reports "1". It therefore has to stay alive until its handler returns; later moves
        // and the release report nothing.
        if (t == PMSprite::kRectEnter) s->removeFromParent();
    });
    h->touchDown(100, 100);
    h->touchMove(160, 100);
    h->touchMove(170, 100);
    h->touchUp(170, 100);
    EXPECT_EQ(reports, (std::vector<std::string>{"0", "1"}));
}

TEST_F(PMSpriteTest, AMissingPictureGivesNoSprite) { EXPECT_EQ(PMSprite::create("none.png"), nullptr); }

}  // namespace
