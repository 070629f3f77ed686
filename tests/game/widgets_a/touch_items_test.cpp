// Touch items through the real dispatcher and frame loop: hits on the
// transformed outline, pass-through when not movable, dragging inside the
// movable area, the picture swap, the sounds, the end handling with the
// 0.1 s slide back, switching items off from their callbacks, and items
// removed inside their own callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Scene.h"
#include "other/MovableItem.h"
#include "support/GameFixture.h"

using engine::Vec2;

namespace {

// Drives ItemBase and MovableItem with taps and drags made by h, then compares callback counters,
// positions, states and recorded audio calls with worked-out values. SetUp runs an empty scene and
// writes a 100 x 100 and a 120 x 80 picture, so an item's content size tells which one it shows.
// Items from movable() have no moving picture, sounds or end handling type until a test sets them.
// Slides need frames to run, so a test calls advance() or step() before it checks where an item
// came to rest.
class TouchItemTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        scene = engine::Scene::create();
        h->runScene(scene);
        still = putPicture("item.png", 100, 100);
        moving = putPicture("item_moving.png", 120, 80);
        put("sound/select.mp3", "ID3");
        put("sound/move.mp3", "ID3");
    }

    // A movable item at `at`, start location there too, on the scene.
    MovableItem* movable(const Vec2& at) {
        // The pointer is borrowed: once added, the item lives through the scene, and removing it
        // from there can destroy it.
        MovableItem* item = MovableItem::create(still.c_str());
        item->setPosition(at);
        // Slides end at the start location, not where the last drag began, so the tests expect the
        // value of `at` after each slide.
        item->setStartLocation(at);
        scene->addChild(item);
        return item;
    }

    // Returns copies in the order of recording, so index 0 is the earliest call and a result stays
    // usable after clearRecord().
    std::vector<engine::AudioCall> effectCalls(const std::string& call) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : audioEngine()->record())
            if (c.call == call) out.push_back(c);
        return out;
    }

    engine::Scene* scene = nullptr;
    std::string still, moving;
};

TEST_F(TouchItemTest, HitsFollowTheRotatedOutlineVisibilityAndStage) {
    ItemBase* item = ItemBase::create(still.c_str());
    item->setPosition(320, 480);
    item->setRotation(45);
    scene->addChild(item);
    int began = 0, ended = 0;
    item->m_fnTouchBegan = [&](ItemBase* sender, engine::Touch*) {
        EXPECT_EQ(sender, item);
        ++began;
    };
    item->m_fnTouchEnded = [&](ItemBase*, engine::Touch*) { ++ended; };

    // The square is 100 wide, so its left tip lies at 320 - 70.7 = 249.3 and x = 255 is just
    // inside; without the rotation the edge would be at 270 and this tap would miss. The corner
    // point is 65 off on both axes: inside the 70.7 bounding box, but 65 + 65 = 130 is beyond the
    // outline, where the two offsets add up to at most 70.7.
    struct HitCase {
        const char* what;
        Vec2 point;
        bool hit;
    };
    // The rotated square reaches 70.7 points along the axes; its bounding
    // box corner region lies outside it.
    for (const HitCase& c : {HitCase{"centre", {320, 480}, true}, HitCase{"near the left tip", {255, 480}, true},
                             HitCase{"bounding-box corner", {320 - 65, 480 + 65}, false},
                             HitCase{"outside", {420, 480}, false}}) {
        SCOPED_TRACE(c.what);
        began = ended = 0;
        h->tap(c.point.x, c.point.y);
        EXPECT_EQ(began, c.hit ? 1 : 0);
        EXPECT_EQ(ended, c.hit ? 1 : 0);
    }

    began = 0;
    // Each switch is turned back on before the next is tried, so every zero has a single cause.
    item->setVisible(false);
    h->tap(320, 480);
    EXPECT_EQ(began, 0);
    item->setVisible(true);
    item->setTouchable(false);
    h->tap(320, 480);
    EXPECT_EQ(began, 0);
    item->setTouchable(true);
    // The scene's reference goes with the removal, so this one keeps the item alive while it is
    // off the stage. It is given up only after addChild() has made the scene hold the item again.
    item->retain();
    item->removeFromParentAndCleanup(false);
    h->tap(320, 480);
    EXPECT_EQ(began, 0);  // not on the stage
    // Back on the stage: one listener, one report per touch.
    scene->addChild(item);
    item->release();
    h->tap(320, 480);
    // The counter was still 0 before this tap, so a listener registered twice on re-entry would
    // show up as 2.
    EXPECT_EQ(began, 1);
}

// Both items cover the same spot and the z-order puts the movable one in front. The counters are
// never reset, so each expectation is a running total: 1, 2, 3 for the top item and 0, 1, 2 for
// the one below.
TEST_F(TouchItemTest, AnItemThatIsNotMovableLetsTheTouchPassThrough) {
    ItemBase* below = ItemBase::create(still.c_str());
    below->setPosition(200, 200);
    scene->addChild(below, 0);
    MovableItem* above = movable(Vec2(200, 200));
    above->setLocalZOrder(1);
    int belowBegan = 0, aboveBegan = 0;
    below->m_fnTouchBegan = [&](ItemBase*, engine::Touch*) { ++belowBegan; };
    above->m_fnTouchBegan = [&](ItemBase*, engine::Touch*) { ++aboveBegan; };

    h->tap(200, 200);  // movable: the top item claims and swallows it
    EXPECT_EQ(aboveBegan, 1);
    EXPECT_EQ(belowBegan, 0);

    above->setMovable(false);
    h->tap(200, 200);
    EXPECT_EQ(aboveBegan, 2);  // began is reported...
    EXPECT_EQ(belowBegan, 1);  // ...and the touch reaches the item below

    // Switched off from inside its own began callback: not claimed either.
    above->setMovable(true);
    // The item is still movable when the touch arrives, so the touch reaches the item below only
    // if movability is looked at after this callback has returned.
    above->m_fnTouchBegan = [&](ItemBase* sender, engine::Touch*) {
        ++aboveBegan;
        static_cast<MovableItem*>(sender)->setMovable(false);
    };
    h->drag(Vec2(200, 200), Vec2(260, 200));
    EXPECT_EQ(aboveBegan, 3);
    EXPECT_EQ(belowBegan, 2);
    EXPECT_EQ(above->getPosition(), Vec2(200, 200));
}

// With no end handling type set, the release neither moves the item nor resets it: the moving
// state and the moving picture both outlast the touch.
TEST_F(TouchItemTest, DragWithMovingPictureAndSoundsStaysWhereDroppedWithHandlingZero) {
    MovableItem* item = movable(Vec2(100, 100));
    item->setMovingName(moving);
    item->setSelectSoundEffect("sound/select.mp3");
    item->setMovingSoundEffect("sound/move.mp3");
    int moved = 0;
    item->m_fnTouchMoved = [&](ItemBase*, engine::Touch*) { ++moved; };
    EXPECT_EQ(item->getContentSize(), engine::Size(100, 100));

    h->touchDown(100, 100);
    EXPECT_EQ(item->getState(), MovableItem::kStateMoving);
    EXPECT_EQ(item->getContentSize(), engine::Size(120, 80));  // the moving picture
    // The finger goes down on the centre, so item and finger stay together: four moves of (25, 10)
    // add (100, 40) to (100, 100) and give (200, 140).
    for (int i = 1; i <= 4; ++i) h->touchMove(100 + 25 * i, 100 + 10 * i);
    EXPECT_EQ(item->getPosition(), Vec2(200, 140));
    EXPECT_EQ(moved, 4);
    h->touchUp(200, 140);
    // Five times the length of a slide, so one started by mistake would have moved the item by
    // now.
    h->advance(0.5);
    EXPECT_EQ(item->getPosition(), Vec2(200, 140));
    EXPECT_EQ(item->getState(), MovableItem::kStateMoving);
    EXPECT_EQ(item->getContentSize(), engine::Size(120, 80));

    const auto plays = effectCalls("playEffect");
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].path, "sound/select.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].path, "sound/move.mp3");  // once per drag, looping
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].pan, 0.0f);
    EXPECT_FLOAT_EQ(plays[1].gain, 1.0f);
    EXPECT_FALSE(audioEngine()->isEffectLive(plays[1].id));  // stopped at the end
    EXPECT_TRUE(audioEngine()->isEffectLive(plays[0].id));   // the select sound is left alone

    // The next drag stops the previous select sound first.
    audioEngine()->clearRecord();
    // plays still holds the first drag's ids although the record was cleared. Only the first stop
    // is compared, since this drag also ends a moving sound of its own.
    h->drag(Vec2(200, 140), Vec2(220, 140));
    const auto stops = effectCalls("stopEffect");
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops[0].id, plays[0].id);
}

TEST_F(TouchItemTest, HandlingTwoSlidesBackInATenthOfASecond) {
    MovableItem* item = movable(Vec2(100, 100));
    item->setMovingName(moving);
    item->setTouchEndHandleType(2);
    int backs = 0;
    item->m_fnBackToStartEnd = [&](MovableItem* sender) {
        EXPECT_EQ(sender, item);
        ++backs;
    };
    h->drag(Vec2(100, 100), Vec2(300, 300));
    EXPECT_EQ(item->getState(), MovableItem::kStateBacking);
    // The drag returns with the slide still under way, so the item is not yet home and the
    // callback has not run.
    EXPECT_NE(item->getPosition(), Vec2(100, 100));
    EXPECT_EQ(backs, 0);
    h->advance(0.1);
    // One frame beyond the 0.1 s leaves room for the slide to finish and report its end.
    h->step();
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    EXPECT_EQ(item->getState(), MovableItem::kStateStill);
    EXPECT_EQ(item->getContentSize(), engine::Size(100, 100));  // the still picture again
    EXPECT_EQ(backs, 1);
    // More frames after the end must not report it a second time.
    h->advance(0.5);
    EXPECT_EQ(backs, 1);

    // A cancelled drag ends the same way.
    h->touchDown(100, 100);
    h->touchMove(150, 100);
    h->touchCancel(150, 100);
    EXPECT_EQ(item->getState(), MovableItem::kStateBacking);
    h->advance(0.2);
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    EXPECT_EQ(backs, 2);
}

// A slide that is cut short never reports its end; only the one after the second release does, so
// backs goes from 0 to 1.
TEST_F(TouchItemTest, ASecondTouchDuringTheSlideStopsItWhereTheItemIs) {
    MovableItem* item = movable(Vec2(100, 100));
    item->setTouchEndHandleType(2);
    int backs = 0;
    item->m_fnBackToStartEnd = [&](MovableItem*) { ++backs; };
    h->drag(Vec2(100, 100), Vec2(400, 100));
    h->step(2);  // part of the way back
    const Vec2 caught = item->getPosition();
    // Both bounds are fatal: at 100 or 400 the item would not be in the middle of a slide and the
    // rest would prove nothing.
    ASSERT_GT(caught.x, 100);
    ASSERT_LT(caught.x, 400);
    h->touchDown(caught.x, caught.y);
    EXPECT_EQ(item->getState(), MovableItem::kStateMoving);
    h->advance(0.3);
    EXPECT_EQ(item->getPosition(), caught);  // the slide is gone
    h->touchMove(caught.x, caught.y + 50);
    EXPECT_EQ(item->getPosition(), Vec2(caught.x, caught.y + 50));
    EXPECT_EQ(backs, 0);
    h->touchUp(caught.x, caught.y + 50);
    // This slide starts from the dropped position, 50 above the catch point, and still heads for
    // the start location.
    h->advance(0.2);
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    EXPECT_EQ(backs, 1);
}

TEST_F(TouchItemTest, SwitchingTheItemOffInsideItsEndedCallback) {
    struct Case {
        const char* what;
        bool touchable;
        bool movable;
        bool slidesBack;
    };
    // The slide follows the movable switch alone: with only touchable off the item still goes back
    // to 100, while either case with movable off leaves it at 300 in the moving state. Both
    // switches on is the plain slide tested above.
    for (const Case& c : {Case{"both off", false, false, false}, Case{"only touchable off", false, true, true},
                          Case{"only movable off", true, false, false}}) {
        SCOPED_TRACE(c.what);
        MovableItem* item = movable(Vec2(100, 100));
        item->setTouchEndHandleType(2);
        item->setMovingSoundEffect("sound/move.mp3");
        // Runs before the end handling, which therefore sees the new switches. The case is
        // captured by value, so the stored callback does not depend on the loop variable.
        item->m_fnTouchEnded = [c](ItemBase* sender, engine::Touch*) {
            auto* self = static_cast<MovableItem*>(sender);
            self->setTouchable(c.touchable);
            self->setMovable(c.movable);
        };
        // Leaves only this case's sounds in the record for the loop below.
        audioEngine()->clearRecord();
        h->drag(Vec2(100, 100), Vec2(300, 100));
        EXPECT_EQ(item->getState(), c.slidesBack ? MovableItem::kStateBacking : MovableItem::kStateMoving);
        h->advance(0.2);
        EXPECT_EQ(item->getPosition(), c.slidesBack ? Vec2(100, 100) : Vec2(300, 100));
        EXPECT_TRUE(audioEngine()->liveEffects().size() <= 1u);  // only the select sound may live
        for (const auto& play : effectCalls("playEffect")) {
            if (play.path == "sound/move.mp3") {
                EXPECT_FALSE(audioEngine()->isEffectLive(play.id));
            }
        }
        // The next case makes its item at (100, 100), where the second case's item has come back
        // to, so an old one left there could take the touch.
        item->removeFromParent();
    }
}

TEST_F(TouchItemTest, SwitchedOffDuringADragTheRestOfTheTouchIsIgnored) {
    MovableItem* item = movable(Vec2(100, 100));
    item->setTouchEndHandleType(2);
    int moved = 0, ended = 0;
    item->m_fnTouchMoved = [&](ItemBase* sender, engine::Touch*) {
        // The finger moves to 110, 120, 130 and 140. Movability goes at 120, so the last two moves
        // and the release are not reported, and the item stays there without a slide in spite of
        // handling type 2.
        if (++moved == 2) static_cast<MovableItem*>(sender)->setMovable(false);
    };
    item->m_fnTouchEnded = [&](ItemBase*, engine::Touch*) { ++ended; };
    h->touchDown(100, 100);
    for (int i = 1; i <= 4; ++i) h->touchMove(100 + 10 * i, 100);
    h->touchUp(140, 100);
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(item->getPosition(), Vec2(120, 100));  // the second move still applied
    // A fresh touch clears the interruption but the item is not movable.
    int began = 0;
    item->m_fnTouchBegan = [&](ItemBase*, engine::Touch*) { ++began; };
    h->drag(Vec2(120, 100), Vec2(200, 100));
    EXPECT_EQ(began, 1);
    EXPECT_FALSE(item->m_bTouchInterrupted);
    EXPECT_EQ(item->getPosition(), Vec2(120, 100));
}

TEST_F(TouchItemTest, MovesOutsideTheMovableAreaAreDropped) {
    MovableItem* item = movable(Vec2(100, 100));
    EXPECT_EQ(item->getMoveRect(), engine::Rect(0, 0, 640, 960));  // the visible window
    // Spans 50 to 150 on both axes, and it is the item's centre that has to stay within it.
    item->setMoveRect(engine::Rect(50, 50, 100, 100));
    h->log().clear();
    h->touchDown(100, 100);
    h->touchMove(140, 100);  // centre at 140: inside
    h->touchMove(170, 100);  // centre would be 170: dropped
    EXPECT_EQ(item->getPosition(), Vec2(140, 100));
    EXPECT_TRUE(h->log().contains("out of movable range"));
    // The dropped move still counts as the previous touch point, so the delta is taken from 170
    // and not from 140: 140 - 20 = 120. From here on the item trails the finger by 30 in x.
    h->touchMove(150, 120);  // delta (-20, 20): centre at (120, 120), inside again
    EXPECT_EQ(item->getPosition(), Vec2(120, 120));
    h->touchUp(150, 120);
}

// After each drag the old pointer is dead, so the checks read only the scene's child count and
// item is assigned anew before it is used again.
TEST_F(TouchItemTest, ItemsRemovedInsideTheirOwnCallbacksAreSafe) {
    // Removed (and so destroyed) from inside each of its callbacks.
    MovableItem* item = movable(Vec2(100, 100));
    item->setTouchEndHandleType(2);
    item->m_fnTouchEnded = [](ItemBase* sender, engine::Touch*) { sender->removeFromParent(); };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    // Runs past the length of a slide, so one left behind for the removed item would get its
    // frames here.
    h->advance(0.3);
    EXPECT_EQ(scene->getChildrenCount(), 0);

    item = movable(Vec2(100, 100));
    // The drag goes on after this, so its moves and release arrive when the item is already gone.
    item->m_fnTouchBegan = [](ItemBase* sender, engine::Touch*) { sender->removeFromParent(); };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    EXPECT_EQ(scene->getChildrenCount(), 0);

    item = movable(Vec2(100, 100));
    item->m_fnTouchMoved = [](ItemBase* sender, engine::Touch*) { sender->removeFromParent(); };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    EXPECT_EQ(scene->getChildrenCount(), 0);

    item = movable(Vec2(100, 100));
    item->setTouchEndHandleType(2);
    int backs = 0;
    // The removal destroys the item this callback was set on, so the count goes up first and
    // sender is not used afterwards.
    item->m_fnBackToStartEnd = [&backs](MovableItem* sender) {
        ++backs;
        sender->removeFromParent();
    };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    h->advance(0.3);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    h->step(2);
}

TEST_F(TouchItemTest, PicturesThatDoNotLoadLeaveTheItemUsable) {
    // A picture that cannot be loaded still yields an item, only one of size zero.
    MovableItem* item = MovableItem::create((root + "missing.png").c_str());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(0, 0));
    MovableItem* good = movable(Vec2(100, 100));
    good->setStillName(root + "missing.png");  // not shown: the old picture stays
    EXPECT_EQ(good->getContentSize(), engine::Size(100, 100));
    good->setStillName(moving);  // not moving: shown at once
    EXPECT_EQ(good->getContentSize(), engine::Size(120, 80));
}

TEST_F(TouchItemTest, ForegroundHookSlidesBackAndStopsTheMovingSound) {
    MovableItem* item = movable(Vec2(100, 100));
    item->setTouchEndHandleType(2);
    item->setMovingSoundEffect("sound/move.mp3");
    int called = 0;
    item->m_fnEnterForeground = [&](MovableItem*) { ++called; };
    h->touchDown(100, 100);
    h->touchMove(200, 100);
    // Called directly in the middle of a drag, with the finger still down: the item starts back
    // without waiting for a release.
    item->_onApplicationWillEnterForeground(nullptr);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(item->getState(), MovableItem::kStateBacking);
    for (const auto& play : effectCalls("playEffect")) {
        if (play.path == "sound/move.mp3") {
            EXPECT_FALSE(audioEngine()->isEffectLive(play.id));
        }
    }
    h->advance(0.2);
    EXPECT_EQ(item->getPosition(), Vec2(100, 100));
    // Ends the touch that was left open, after the slide has already finished.
    h->touchUp(100, 100);
}

}  // namespace
