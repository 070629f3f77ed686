// Target items through the real dispatcher: which target gets the work, the
// leave/work order, progress records with times from the engine clock, the
// work sound's 0.2 s tail, the release reports, target bookkeeping, and the
// position item's snap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Scene.h"
#include "other/TargetMoveItem.h"
#include "support/GameFixture.h"

using engine::Rect;
using engine::Vec2;
using Events = std::vector<std::string>;

namespace {

// Drives movable items with simulated touches and compares the callbacks they fire, in order, with
// the expected list. A touch moves the item, the item tests its action rectangle against its
// targets, and the callbacks installed by item() write into `events` and `params`. The answers
// those callbacks return come from `acceptWork` and `acceptEnd`, so a test steers the item by
// filling them before the touch. SetUp calls the base first, since the harness and the files
// depend on it. Tests clear `events` between steps to check one step at a time.
class TargetItemTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        scene = engine::Scene::create();
        h->runScene(scene);
        picture = putPicture("tool.png", 100, 100);
        put("sound/work.mp3", "ID3");
    }

    // An item at `at` whose action rectangle is its central 20 x 20 square,
    // reporting every callback into `events`.
    TargetRectMoveItem* item(const Vec2& at) {
        TargetRectMoveItem* it = TargetRectMoveItem::create(picture.c_str());
        it->setPosition(at);
        // The start location is where a released or interrupted item slides back to when its end
        // handling is 2.
        it->setStartLocation(at);
        // The picture is 100 x 100 and centred on the item, so at position x the action rectangle
        // spans x - 10 to x + 10. The coordinates in the tests below are worked out from this.
        it->setActionRectLocal(Rect(40, 40, 20, 20));
        scene->addChild(it);
        it->m_fnTargetWork = [this](TargetRectMoveItem*, int i, TargetRectMoveItemParam p) {
            events.push_back("work " + std::to_string(i));
            params.push_back(p);
            // An empty list accepts every target. A filled one is indexed by target without a
            // bounds check, so it needs an entry for each target that may be asked.
            return acceptWork.empty() || acceptWork[static_cast<size_t>(i)];
        };
        it->m_fnTargetLeave = [this](TargetRectMoveItem*, int i) { events.push_back("leave " + std::to_string(i)); };
        it->m_fnEndInTarget = [this](TargetRectMoveItem*, int i) {
            events.push_back("in " + std::to_string(i));
            return acceptEnd.empty() || acceptEnd[static_cast<size_t>(i)];
        };
        it->m_fnEndOutTarget = [this](TargetRectMoveItem*) {
            events.push_back("out");
            return true;
        };
        return it;
    }

    engine::Scene* scene = nullptr;
    std::string picture;
    Events events;
    // One record per "work" event in the same order, refused ones included, as it is stored before
    // the answer is given.
    std::vector<TargetRectMoveItemParam> params;
    std::vector<bool> acceptWork, acceptEnd;
};

TEST_F(TargetItemTest, TheDefaultActionRectangleIsTheBottomLeftPoint) {
    TargetRectMoveItem* it = TargetRectMoveItem::create(picture.c_str());
    it->setPosition(200, 200);  // bottom-left corner at (150, 150)
    scene->addChild(it);
    EXPECT_EQ(it->getActionRectLocal(), Rect(0, 0, 1, 1));
    EXPECT_EQ(it->getAcionRectWolrd(), Rect(150, 150, 1, 1));
    it->setScale(2);
    EXPECT_EQ(it->getAcionRectWolrd(), Rect(100, 100, 1, 1));  // origin follows the scale, size does not
    it->setScale(1);
    int work = 0;
    it->m_fnTargetWork = [&](TargetRectMoveItem*, int, TargetRectMoveItemParam) { return ++work > 0; };
    // The target covers x 160..200, beneath the picture but past the one-point rectangle at
    // 150..151, so the drag must not report work.
    it->addTargetRect(Rect(160, 100, 40, 40));  // under the item, right of its corner
    h->drag(Vec2(200, 200), Vec2(200, 190), 2);
    EXPECT_EQ(work, 0);
    // After the first drag the corner is at (150, 140), on the target's right side x = 150.
    // Touching edges are enough to count as overlap.
    it->addTargetRect(Rect(100, 100, 50, 50));  // its top-right corner touches (150, 150)
    h->drag(Vec2(200, 190), Vec2(200, 200), 2);
    EXPECT_GT(work, 0);
}

TEST_F(TargetItemTest, OnlyTheFirstOverlappingTargetWorksAndLeavingIsReported) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->addTargetRect(Rect(180, 80, 60, 40));   // 0
    it->addTargetRect(Rect(200, 80, 100, 40));  // 1, overlapping 0
    it->addTargetRect(Rect(400, 80, 60, 40));   // 2
    h->touchDown(100, 100);
    h->touchMove(150, 100);  // action rect 140..160: none
    EXPECT_EQ(events, Events{});
    // List order decides, and each move asks again: two moves over targets 0 and 1 give two "work
    // 0" and no "work 1".
    h->touchMove(210, 100);  // 200..220: 0 and 1, only 0 is asked
    h->touchMove(220, 100);
    EXPECT_EQ(events, (Events{"work 0", "work 0"}));
    EXPECT_EQ(it->getCurrentTarget(), 0);
    // Target 0 ends at 240 and is now behind. Its leave is reported before the work on target 1,
    // so a receiver can finish with the old target first.
    h->touchMove(270, 100);  // 260..280: only 1
    EXPECT_EQ(events, (Events{"work 0", "work 0", "leave 0", "work 1"}));
    EXPECT_EQ(it->getCurrentTarget(), 1);
    events.clear();
    // The rectangle is at 340..360, between target 1, which ends at 300, and target 2, which
    // begins at 400.
    h->touchMove(350, 100);  // nothing: the current target is left
    EXPECT_EQ(events, (Events{"leave 1"}));
    EXPECT_EQ(it->getCurrentTarget(), -1);
    events.clear();
    h->touchMove(420, 100);  // 410..430: target 2
    EXPECT_EQ(events, (Events{"work 2"}));
    events.clear();
    h->touchUp(420, 100);
    EXPECT_EQ(events, (Events{"in 2"}));
    EXPECT_EQ(it->getCurrentTarget(), 2);  // release keeps it
}

TEST_F(TargetItemTest, ARefusingTargetReportsTheLeaveTwice) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->addTargetRect(Rect(180, 80, 40, 40));
    it->addTargetRect(Rect(230, 80, 40, 40));
    acceptWork = {true, false};
    h->touchDown(100, 100);
    h->touchMove(200, 100);
    EXPECT_EQ(it->getCurrentTarget(), 0);
    events.clear();
    h->touchMove(250, 100);
    // The first leave comes from moving off target 0. Target 1 is then asked and refuses, so it
    // never becomes current; the second leave names 0 again, and no target is current afterwards.
    EXPECT_EQ(events, (Events{"leave 0", "work 1", "leave 0"}));
    EXPECT_EQ(it->getCurrentTarget(), -1);
    h->touchUp(250, 100);
}

TEST_F(TargetItemTest, ProgressRecordsAddUpTimeAndDistance) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    // The target covers all the positions used, so every move counts as a work step and adds a
    // record.
    it->addTargetRect(Rect(0, 0, 640, 960));
    h->touchDown(100, 100);
    h->advance(0.5);  // waiting before the first move counts for the first step
    // The step is (30, 40), hence length 50. With (0, 10) and (6, 8) adding 10 each, the total
    // comes to 70.
    h->touchMove(130, 140);  // delta length 50
    h->touchMove(130, 150);  // 10
    h->touchMove(136, 158);  // 10
    h->touchUp(136, 158);
    ASSERT_EQ(params.size(), 3u);
    const double frame = h->frameTime();
    EXPECT_NEAR(params[0].lastTime, 0.5 + frame, 0.0015);
    EXPECT_NEAR(params[1].lastTime, frame, 0.0015);
    EXPECT_FLOAT_EQ(params[0].lastDistance, 50);
    EXPECT_FLOAT_EQ(params[2].lastDistance, 10);
    EXPECT_FLOAT_EQ(params[2].totalDistance, 70);
    // Each simulated move takes one frame, so three moves plus the half second of waiting give the
    // total. The record can still be read from the item after release.
    EXPECT_NEAR(params[2].totalTime, 0.5 + 3 * frame, 0.003);
    EXPECT_FLOAT_EQ(it->getTargetParam(0).totalDistance, 70);
}

TEST_F(TargetItemTest, TheWorkSoundLoopsUntilAFifthOfASecondAfterTheLastAcceptedStep) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->setWorkSoundEffect("sound/work.mp3");
    it->addTargetRect(Rect(0, 0, 640, 960));
    h->touchDown(100, 100);
    // Five accepted steps start the sound once; while it is running, later steps only prolong it.
    for (int i = 1; i <= 5; ++i) h->touchMove(100 + 5 * i, 100);
    EXPECT_EQ(audioEngine()->count("playEffect", "sound/work.mp3"), 1);
    const unsigned id = it->getWorkSoundId();
    ASSERT_NE(id, 0u);
    bool looping = false;
    // The loop flag is not available from the item, so it is taken from the audio engine's call
    // record; the last matching play decides.
    for (const auto& c : audioEngine()->record())
        if (c.call == "playEffect" && c.path == "sound/work.mp3") looping = c.loop;
    EXPECT_TRUE(looping);
    // 0.15 s is below the 0.2 s tail, so the sound is still live.
    h->advance(0.15);  // the finger rests on the target
    EXPECT_TRUE(audioEngine()->isEffectLive(id));
    h->touchMove(130, 100);  // one more accepted step restarts the timer
    h->advance(0.15);
    EXPECT_TRUE(audioEngine()->isEffectLive(id));
    // Now 0.25 s have passed since the last step. Without the restart the sound would have ended
    // during the previous 0.15 s, 0.3 s after the step before.
    h->advance(0.1);
    EXPECT_FALSE(audioEngine()->isEffectLive(id));
    // An id of 0 means that no work sound is held.
    EXPECT_EQ(it->getWorkSoundId(), 0u);
    h->touchMove(135, 100);  // work again: a new sound
    EXPECT_EQ(audioEngine()->count("playEffect", "sound/work.mp3"), 2);
    const unsigned second = it->getWorkSoundId();
    h->touchUp(135, 100);  // the end of the touch stops it at once
    EXPECT_FALSE(audioEngine()->isEffectLive(second));

    // A one-shot play is forgotten at once.
    it->playWorkSound(false);
    EXPECT_EQ(it->getWorkSoundId(), 0u);
}

TEST_F(TargetItemTest, TheForegroundHookStopsTheWorkSoundAndSlidesBack) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->setWorkSoundEffect("sound/work.mp3");
    it->setTouchEndHandleType(2);
    it->addTargetRect(Rect(0, 0, 640, 960));
    h->touchDown(100, 100);
    h->touchMove(150, 100);
    const unsigned id = it->getWorkSoundId();
    ASSERT_NE(id, 0u);
    // Called by hand while the finger is still down, so the item must stop the sound and return
    // without waiting for a release.
    it->_onApplicationWillEnterForeground(nullptr);
    EXPECT_FALSE(audioEngine()->isEffectLive(id));
    EXPECT_EQ(it->getState(), MovableItem::kStateBacking);
    h->advance(0.2);
    EXPECT_EQ(it->getPosition(), Vec2(100, 100));
    h->touchUp(100, 100);
}

TEST_F(TargetItemTest, ReleaseReportsInAndOut) {
    struct Case {
        const char* what;
        std::vector<bool> acceptEnd;
        // When false, m_fnEndInTarget is cleared, which shows that the out report then comes even
        // over a target.
        bool endInSet;
        Vec2 dropAt;
        Events expected;
    };
    // Targets 0 and 1 overlap around x = 200..220; target 2 is elsewhere.
    const std::vector<Case> cases{
        {"taken by the first", {true, true, true}, true, {210, 100}, {"in 0"}},
        {"the first refuses, the next is asked", {false, true, true}, true, {210, 100}, {"in 0", "in 1"}},
        {"all refuse: no out report", {false, false, true}, true, {210, 100}, {"in 0", "in 1"}},
        {"over no target", {true, true, true}, true, {500, 500}, {"out"}},
        {"no end-in callback: out even over a target", {true, true, true}, false, {210, 100}, {"out"}},
    };
    // Each case gets a fresh item, removed at the end so that it cannot take the next case's touch
    // at the same place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetRectMoveItem* it = item(Vec2(100, 100));
        // Work and leave reports are switched off, so that `events` holds only what the release
        // itself produced.
        it->m_fnTargetWork = nullptr;
        it->m_fnTargetLeave = nullptr;
        if (!c.endInSet) it->m_fnEndInTarget = nullptr;
        it->addTargetRect(Rect(150, 80, 70, 40));
        it->addTargetRect(Rect(200, 80, 70, 40));
        it->addTargetRect(Rect(400, 0, 40, 40));
        acceptEnd = c.acceptEnd;
        events.clear();
        // Dropped at 210, the rectangle spans 200..220 and meets target 0 (150..220) and target 1
        // (200..270). They are asked in index order until one accepts.
        h->drag(Vec2(100, 100), c.dropAt);
        EXPECT_EQ(events, c.expected);
        it->removeFromParent();
    }
}

TEST_F(TargetItemTest, SwitchedOffItemsReportNothingAtRelease) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->addTargetRect(Rect(180, 80, 40, 40));
    // The item is switched off from within its own move callback, in the middle of the touch. The
    // empty list shows that neither work nor any release report follows.
    it->m_fnTouchMoved = [](ItemBase* sender, engine::Touch*) { sender->setTouchable(false); };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    EXPECT_EQ(events, Events{});
}

TEST_F(TargetItemTest, TargetsFromNodesFollowTheNodesAndRestartTheirProgress) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    auto* a = engine::Node::create();
    a->setContentSize(engine::Size(40, 40));
    a->setPosition(200, 80);
    a->setScaleX(2);
    auto* holder = engine::Node::create();
    holder->setScale(3);  // the parent's scale is not applied to the size
    scene->addChild(holder);
    auto* b = engine::Node::create();
    b->setContentSize(engine::Size(10, 10));
    b->setPosition(100, 0);
    holder->addChild(b);
    scene->addChild(a);
    h->step();
    engine::Vector<engine::Ref*> nodes;
    nodes.pushBack(a);
    nodes.pushBack(b);
    it->addTargetRects(&nodes);
    it->addTargetRects(nullptr);
    it->addTargetRect(Rect(0, 900, 10, 10));  // by value: no node
    ASSERT_EQ(it->getTargetRects().size(), 3u);
    // The node's own scale does count: 40 wide at scaleX 2 gives 80.
    EXPECT_EQ(it->getTargetRects()[0], Rect(200, 80, 80, 40));
    // The holder's scale of 3 moves the origin from 100 to 300, while the size stays 10 x 10.
    EXPECT_EQ(it->getTargetRects()[1], Rect(300, 0, 10, 10));
    EXPECT_EQ(it->getTargetNode(1), b);
    EXPECT_EQ(it->getTargetNode(2), nullptr);
    EXPECT_EQ(it->getTargetNode(-1), nullptr);

    h->drag(Vec2(100, 100), Vec2(210, 100));
    EXPECT_GT(it->getTargetParam(0).totalDistance, 0);
    a->setPosition(400, 400);
    // The rectangles are rebuilt from their nodes. A target given by value has no node to read
    // from and is dropped, and the remaining ones start again with empty progress.
    it->updateTargetRects();
    ASSERT_EQ(it->getTargetRects().size(), 2u);  // the by-value one is gone
    EXPECT_EQ(it->getTargetRects()[0], Rect(400, 400, 80, 40));
    EXPECT_FLOAT_EQ(it->getTargetParam(0).totalDistance, 0);

    // Removing by node closes the gap, so `b` moves from index 1 to 0.
    it->removeTargetRect(a);
    ASSERT_EQ(it->getTargetRects().size(), 1u);
    EXPECT_EQ(it->getTargetNode(0), b);
    it->removeTargetRect(a);  // not there any more: ignored
    it->removeTargetRect(7);  // out of range: ignored
    EXPECT_EQ(it->getTargetRects().size(), 1u);
    it->removeAllTargetRect();
    EXPECT_TRUE(it->getTargetRects().empty());
    EXPECT_EQ(it->getTargetNode(0), nullptr);
}

TEST_F(TargetItemTest, RemovingALowerTargetKeepsTheCurrentOneNamed) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->addTargetRect(Rect(500, 500, 10, 10));
    it->addTargetRect(Rect(180, 80, 40, 40));
    h->touchDown(100, 100);
    h->touchMove(200, 100);
    EXPECT_EQ(it->getCurrentTarget(), 1);
    // The item is still over its current target. Dropping the one before it shifts the indices, so
    // the current index has to go from 1 to 0 to keep naming the same target.
    it->removeTargetRect(0);
    EXPECT_EQ(it->getCurrentTarget(), 0);
    events.clear();
    h->touchMove(300, 100);  // leaving reports the target by its new index
    EXPECT_EQ(events, (Events{"leave 0"}));
    h->touchMove(200, 100);
    // This time the current target itself is removed, so no target is current any more.
    it->removeTargetRect(0);
    EXPECT_EQ(it->getCurrentTarget(), -1);
    h->touchUp(200, 100);
}

TEST_F(TargetItemTest, AnItemRemovedInItsWorkCallbackIsSafe) {
    TargetRectMoveItem* it = item(Vec2(100, 100));
    it->setWorkSoundEffect("sound/work.mp3");
    it->addTargetRect(Rect(0, 0, 640, 960));
    // The callback takes the item out of the scene and still accepts the step, so the item has to
    // finish handling the touch after losing its parent. The half second that follows is longer
    // than the sound's tail, so a timer left behind would come due within the test.
    it->m_fnTargetWork = [](TargetRectMoveItem* sender, int, TargetRectMoveItemParam) {
        sender->removeFromParent();
        return true;
    };
    h->drag(Vec2(100, 100), Vec2(200, 100));
    h->advance(0.5);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(TargetItemTest, APositionItemSnapsOntoItsTargetAndThenTakesNoTouches) {
    TargetPositionMoveItem* it = TargetPositionMoveItem::create(picture.c_str());
    auto* holder = engine::Node::create();
    // The holder's offset makes parent and world coordinates differ. The start location is given
    // in the parent's space, the target position in world space; mixing them up would put the item
    // 100 points off.
    holder->setPosition(100, 0);
    scene->addChild(holder);
    holder->addChild(it);
    it->setPosition(0, 100);  // world (100, 100)
    it->setStartLocation(Vec2(0, 100));
    it->setTouchEndHandleType(2);
    it->setTargetPosition(Vec2(400, 100));
    it->setDeviationDistance(30);
    int adjusted = 0;
    it->m_fnAdjusted = [&](TargetPositionMoveItem*) { ++adjusted; };
    struct Delegate : TargetPositionMoveItemDelegate {
        int calls = 0;
        void onTargetPositionAdjusted(TargetPositionMoveItem*) override { ++calls; }
    } delegate;
    it->setTargetPositionMoveDelegate(&delegate);

    // The drop is 100 points from the target, beyond the allowed 30, so the item returns to its
    // start and no adjustment is reported.
    h->drag(Vec2(100, 100), Vec2(300, 100));  // too far: slides back
    h->advance(0.2);
    EXPECT_EQ(it->getPosition(), Vec2(0, 100));
    EXPECT_EQ(adjusted, 0);

    // The drop is off by (20, 10), a distance of about 22.4. Touches are refused from the release
    // on; the position and the reports are checked after a short wait.
    h->drag(Vec2(100, 100), Vec2(380, 110));  // within 30 of (400, 100)
    EXPECT_EQ(it->getState(), MovableItem::kStateStill);
    EXPECT_FALSE(it->getTouchable());
    h->advance(0.1);
    h->step();
    EXPECT_EQ(it->convertToWorldSpaceAR(Vec2()), Vec2(400, 100));
    // The callback and the delegate are both told, once each.
    EXPECT_EQ(adjusted, 1);
    EXPECT_EQ(delegate.calls, 1);
    int began = 0;
    it->m_fnTouchBegan = [&](ItemBase*, engine::Touch*) { ++began; };
    // The drag starts right on the snapped item, so no began report means the item itself ignores
    // the touch.
    h->drag(Vec2(400, 100), Vec2(200, 100));
    EXPECT_EQ(began, 0);
    EXPECT_EQ(it->convertToWorldSpaceAR(Vec2()), Vec2(400, 100));

    // Checking on moves snaps during the drag.
    TargetPositionMoveItem* other = TargetPositionMoveItem::create(picture.c_str());
    other->setPosition(100, 500);
    scene->addChild(other);
    other->setTargetPosition(Vec2(300, 500));
    other->setDeviationDistance(10);
    other->setCheckOnMoved(true);
    EXPECT_TRUE(other->getCheckOnMoved());
    h->touchDown(100, 500);
    // At 295 the item is 5 from its target, within the allowed 10, so it is taken before the
    // finger is lifted.
    h->touchMove(295, 500);
    EXPECT_FALSE(other->getTouchable());
    h->touchMove(200, 500);  // the touch is interrupted: no more moves
    h->touchUp(200, 500);
    h->advance(0.2);
    EXPECT_EQ(other->getPosition(), Vec2(300, 500));
}

}  // namespace
