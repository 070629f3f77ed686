// Playing the hidden-object game as a player does: the story, the first
// game's prompt and stored flag, right, wrong and outside drops, the bag's
// edge, drops while the next icon comes, the progress bar, the found voices,
// the idle hint, and the end with its pop-up and replay.
#include <set>

#include "HiddFixture.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Widget.h"
#include "other/UtilSet.h"

using namespace engine;
using namespace hidd_test;

namespace {

// Adds to the shared fixture the lookups these tests repeat: voices and hints are read from the
// audio record, objects and bag parts from the running game.
class HiddPlayTest : public HiddTest {
protected:
    // The found voices among the effects played so far, in order.
    static std::vector<std::string> foundVoices() {
        // Keeps repeats as well as order, so a voice heard three times is listed three times. It
        // covers the whole test, not one game, so a check after a replay has to compare sizes.
        std::vector<std::string> out;
        for (const auto& path : audio()->effectsPlayed())
            for (const char* v : kFoundVoices)
                if (path == v) out.push_back(path);
        return out;
    }
    // Adds up both hint sounds, so the tests need not know which of the two was played.
    static int hints() { return effects(kHints[0]) + effects(kHints[1]); }
    // An object that is on the panel but not asked for in this game.
    int notAskedFor(HIDDScene* g) const {
        // Returns the lowest id missing from the remaining tasks: if 1, 2 and 4 are asked for and
        // 3 is not, it gives 3. Call it before anything is delivered, because a found object also
        // leaves that list while its item is gone from the panel. With nine of fifteen asked for,
        // six ids qualify at the start and the 0 is not reached.
        for (int id = 1; id <= 15; ++id)
            if (std::find(g->getRemainingTasks().begin(), g->getRemainingTasks().end(), id) ==
                g->getRemainingTasks().end())
                return id;
        return 0;
    }
    Node* panelChild(HIDDScene* g, const std::string& name) const {
        return UtilSet::getInstance()->findViewByName(g->getPanel(), name);
    }
};

// Follows one first game through its stages in order: story moving in, story dismissed, prompt,
// and the first find that ends the prompt. Each stage relies on the time advanced in the ones
// before it.
TEST_F(HiddPlayTest, TheFirstGameTellsItsStoryThenAsksForObjectElevenWithTheFingerPrompt) {
    HIDDScene* g = startGame();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getName(), "Hidd");
    EXPECT_EQ(g->getItems().size(), 15u);
    ASSERT_EQ(g->getRemainingTasks().size(), 9u);
    EXPECT_EQ(g->getRemainingTasks().front(), 11);
    EXPECT_EQ(effects(kStoryVoice), 1);
    EXPECT_EQ(effects("sound/model/MAP/home_Livia.mp3"), 1);  // model 1
    EXPECT_EQ(audio()->musicPath(), "sound/bg/home-to-carolina.mp3");
    EXPECT_TRUE(audio()->isMusicLooping());
    ASSERT_NE(g->getStoryOverlay(), nullptr);
    ASSERT_NE(g->getModel(), nullptr);
    EXPECT_EQ(g->getModel()->getLocalZOrder(), 5);

    // Until the story has moved in, touches do nothing (and reach nothing).
    h->advance(0.3);
    // Only 0.3 s in, a full drag of the right object to the bag must neither dismiss the story nor
    // move the object lying under it.
    const Vec2 place11 = objectPlace(11);
    h->drag(place11, kBagCentre);
    EXPECT_NE(g->getStoryOverlay(), nullptr);
    EXPECT_EQ(item(g, 11)->getPosition(), place11);
    // A current task of -1 means nothing is being asked for yet, although the list of nine is
    // already drawn.
    EXPECT_EQ(g->getCurrentTask(), -1);
    // The default of true makes a missing key read as a first game, so this holds whether the flag
    // is unset or stored as true. The later checks for false can pass only if false was really
    // written.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("hidd_first", true));

    // Then the end of any touch removes the model and the story.
    h->advance(0.8);
    h->tap(600, 100);
    EXPECT_EQ(g->getStoryOverlay(), nullptr);
    EXPECT_EQ(g->getModel(), nullptr);
    ASSERT_NE(g->getTaskBubble(), nullptr);
    EXPECT_EQ(g->getTaskBubble()->getParent(), g->getPanel());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("hidd_first", true));
    // The flag must still read false after a restart, so dismissing the story has to store it and
    // not merely set it for this run.
    restart();
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("hidd_first", true));

    // The prompt: mask and finger on the panel, only object 11 can be taken.
    ASSERT_NE(g->getPromptMask(), nullptr);
    ASSERT_NE(g->getPromptFinger(), nullptr);
    EXPECT_EQ(g->getPromptMask()->getPosition(), Vec2(320, 480));
    EXPECT_EQ(g->getPromptFinger()->getLocalZOrder(), 103);
    h->advance(1.1);
    EXPECT_EQ(g->getCurrentTask(), 11);
    ASSERT_NE(g->getTaskIcon(), nullptr);
    EXPECT_DOUBLE_EQ(g->getTaskIcon()->getScale(), 1.0);
    // The second task on the list is a real target for later, which makes it a stricter probe than
    // an object this game never asks for.
    const int other = g->getRemainingTasks()[1];
    const Vec2 otherPlace = objectPlace(other);
    dragObject(g, other, kBagCentre);
    EXPECT_EQ(item(g, other)->getPosition(), otherPlace);
    // Silence shows that the drag never began. Had the object reached the bag, it would have been
    // judged and the wrong sound played.
    EXPECT_EQ(effects(kWrong), 0);
    // Compares both ways: object 11 must be touchable and the others must not.
    for (TargetRectMoveItem* i : g->getItems()) EXPECT_EQ(i->getTouchable(), i->getTag() == 11) << i->getTag();
    // The finger keeps showing the way down to the bag.
    const Vec2 fingerBefore = g->getPromptFinger()->getPosition();
    h->advance(0.5);
    EXPECT_NE(g->getPromptFinger()->getPosition(), fingerBefore);
    EXPECT_GE(g->getPromptFinger()->getNumberOfRunningActions(), 1);

    // The first find is what ends the prompt: mask and finger go, the other objects unlock, and
    // the second task becomes current.
    deliverCurrent(g);
    EXPECT_EQ(item(g, 11), nullptr);
    EXPECT_EQ(g->getPromptMask(), nullptr);
    EXPECT_EQ(g->getPromptFinger(), nullptr);
    for (TargetRectMoveItem* i : g->getItems()) EXPECT_TRUE(i->getTouchable()) << i->getTag();
    EXPECT_EQ(g->getCurrentTask(), other);
}

// The first-game flag is cleared by dismissing the story, not by starting the game, so a player
// who leaves during the story gets the prompt again in the next run.
TEST_F(HiddPlayTest, LeavingBeforeTheStoryIsDismissedKeepsTheFirstGameForTheNextRun) {
    startGame();
    h->advance(0.5);
    h->runScene(Scene::create());
    h->step();
    restart();
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("hidd_first", true));
    HIDDScene* g = startPlaying();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getRemainingTasks().front(), 11);
    EXPECT_NE(g->getPromptMask(), nullptr);
}

// The counterpart of the first game: with the flag cleared beforehand there is no mask or finger,
// and no object is locked.
TEST_F(HiddPlayTest, LaterGamesShowNoPromptAndEveryObjectCanBeTaken) {
    playedBefore();
    HIDDScene* g = startPlaying();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getPromptMask(), nullptr);
    EXPECT_EQ(g->getPromptFinger(), nullptr);
    for (TargetRectMoveItem* i : g->getItems()) EXPECT_TRUE(i->getTouchable());
    EXPECT_EQ(g->getCurrentTask(), g->getRemainingTasks().front());
}

TEST_F(HiddPlayTest, EveryObjectFoundFillsTheBarAndTheVoicesGoRound) {
    playedBefore();
    HIDDScene* g = startPlaying();
    ASSERT_NE(g, nullptr);
    ProgressTimer* bar = g->getProgressBar();
    ASSERT_NE(bar, nullptr);
    // The midpoint at the bottom and a change rate of 0 across and 1 up make the bar fill upwards
    // at full width.
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(0, 1));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5, 0));
    EXPECT_EQ(bar->getPosition(), Vec2(50, 200));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);

    // A copy, because the game's own list shrinks with every find while the loop still needs all
    // nine ids in order.
    const std::vector<int> asked = g->getRemainingTasks();
    for (size_t k = 0; k < asked.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(g->getCurrentTask(), asked[k]);
        const int got = effects(kGot);
        dragObject(g, asked[k], kBagCentre);
        EXPECT_EQ(effects(kGot), got + 1);
        // This pointer is good only during the flight. Once the object is in the bag the lookup by
        // id gives null, so the code below asks for the item again instead of using it.
        TargetRectMoveItem* flying = item(g, asked[k]);
        ASSERT_NE(flying, nullptr);
        // A found object is locked at the moment of the drop, so it cannot be grabbed again while
        // it flies.
        EXPECT_FALSE(flying->getTouchable());
        EXPECT_FALSE(flying->getMovable());
        h->advance(0.3);
        EXPECT_EQ(flying->getLocalZOrder(), 101);
        h->advance(0.8);  // the flight and the drop into the bag are over
        EXPECT_EQ(item(g, asked[k]), nullptr);
        // In the first pass, where k is 0, eight tasks remain; in the last, where k is 8, none.
        EXPECT_EQ(g->getRemainingTasks().size(), asked.size() - k - 1);
        // Lets the bar finish its half-second fill and the next icon arrive, which the next pass
        // needs as its current task. The first find gives 1 / 9 * 100, about 11.1, and the ninth
        // gives 100.
        h->advance(0.6);
        EXPECT_FLOAT_EQ(bar->getPercentage(), float(k + 1) / 9.0f * 100.0f);
    }
    // Three voices taken in turn over nine finds make three full rounds in a fixed order.
    const std::vector<std::string> expected = {kFoundVoices[0], kFoundVoices[1], kFoundVoices[2],
                                               kFoundVoices[0], kFoundVoices[1], kFoundVoices[2],
                                               kFoundVoices[0], kFoundVoices[1], kFoundVoices[2]};
    EXPECT_EQ(foundVoices(), expected);
    // Only the nine found objects leave the panel: 15 - 9 = 6.
    EXPECT_EQ(g->getItems().size(), 6u);
}

TEST_F(HiddPlayTest, TheProgressStepIsAnimatedOverHalfASecond) {
    playedBefore();
    HIDDScene* g = startPlaying();
    dragObject(g, g->getCurrentTask(), kBagCentre);
    h->advance(1.0);  // delivered at the end of the flight's 1.0 s
    h->advance(0.25);
    // A quarter second into the half-second fill the bar should be near half of 11.1, about 5.6.
    // The wide bounds only prove that it is on its way, neither still at the start nor already at
    // the end.
    const float mid = g->getProgressBar()->getPercentage();
    EXPECT_GT(mid, 2.0f);
    EXPECT_LT(mid, 9.5f);
    h->advance(0.4);
    EXPECT_FLOAT_EQ(g->getProgressBar()->getPercentage(), 100.0f / 9.0f);
}

TEST_F(HiddPlayTest, AWrongObjectOnTheBagShakesItAndGoesBack) {
    playedBefore();
    HIDDScene* g = startPlaying();
    const int task = g->getCurrentTask();
    Node* bag1 = panelChild(g, "bag_1");
    Node* bag2 = panelChild(g, "bag_2");
    ASSERT_NE(bag1, nullptr);
    ASSERT_NE(bag2, nullptr);

    struct Case {
        const char* what;
        int id;
    };
    // Both objects are wrong for different reasons: one is not on the list at all, the other is on
    // it but not due yet. The game must compare with the current task, not with the list.
    const Case cases[] = {{"an object that is never asked for", notAskedFor(g)},
                          {"an object asked for later", g->getRemainingTasks()[1]}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int wrong = effects(kWrong);
        // The drag is split into its touches so that the raised order, 1001, can be seen while the
        // object is held.
        h->touchDown(objectPlace(c.id).x, objectPlace(c.id).y);
        EXPECT_EQ(item(g, c.id)->getLocalZOrder(), 1001);
        h->touchMove(kBagCentre.x, kBagCentre.y);
        h->touchUp(kBagCentre.x, kBagCentre.y);
        EXPECT_EQ(effects(kWrong), wrong + 1);
        EXPECT_EQ(effects(kGot), 0);
        EXPECT_GE(bag1->getNumberOfRunningActions(), 1);
        EXPECT_GE(bag2->getNumberOfRunningActions(), 1);
        h->advance(0.2);
        EXPECT_EQ(item(g, c.id)->getPosition(), objectPlace(c.id));  // back after 0.1 s
        EXPECT_EQ(item(g, c.id)->getLocalZOrder(), 0);
        // Together with the 0.2 s above this outlasts the shake, whose moves add up to zero, so
        // both bag parts must stand exactly where they began.
        h->advance(0.4);
        EXPECT_EQ(bag1->getPosition(), kBagCentre);  // -20, +40, -20
        EXPECT_EQ(bag2->getPosition(), kBagCentre);
        EXPECT_EQ(g->getCurrentTask(), task);
    }

    // A second wrong drop while the bag still shakes: the sound, no new shake.
    const int other = notAskedFor(g);
    dragObject(g, other, kBagCentre);
    // Three frames are far too short for the shake to end, so the second drop lands in the middle
    // of it.
    h->step(3);
    dragObject(g, other, kBagCentre);
    // Two from the cases above and two from these drops: the sound is not held back by the shake.
    EXPECT_EQ(effects(kWrong), 4);
    h->advance(0.6);
    EXPECT_EQ(bag1->getPosition(), kBagCentre);
}

TEST_F(HiddPlayTest, ADropCountsWhenTheObjectOnlyTouchesTheBagsRectangle) {
    playedBefore();
    HIDDScene* g = startPlaying();
    // The right edge lies at 220 + 200 = 420. An object 60 wide reaches 30 to the left of its
    // centre, so at 451 it starts at 421 and misses, while at 450 it starts at 420 and touches.
    EXPECT_EQ(g->getBagRect(), Rect(220, 70, 200, 160));
    const int task = g->getCurrentTask();
    // The object is 60 wide: centred at 451 its left edge is just right of
    // the bag's; at 450 the edges meet.
    dragObject(g, task, Vec2(451, 150));
    // Neither sound may play, even though this is the object asked for: a miss is not judged at
    // all.
    EXPECT_EQ(effects(kGot) + effects(kWrong), 0);
    h->advance(0.2);
    EXPECT_EQ(item(g, task)->getPosition(), objectPlace(task));
    dragObject(g, task, Vec2(450, 150));
    EXPECT_EQ(effects(kGot), 1);
    EXPECT_FALSE(item(g, task)->getMovable());
}

TEST_F(HiddPlayTest, ADropOutsideTheBagJustGoesBack) {
    playedBefore();
    HIDDScene* g = startPlaying();
    const int task = g->getCurrentTask();
    // Straight above the bag, whose rectangle ends at 70 + 160 = 230, so only the height makes
    // this a miss.
    dragObject(g, task, Vec2(320, 420));
    // The release alone does not lower the object. It keeps its raised order on the way back and
    // returns to 0 when it has arrived.
    EXPECT_EQ(item(g, task)->getLocalZOrder(), 1001);
    h->advance(0.2);
    EXPECT_EQ(item(g, task)->getPosition(), objectPlace(task));
    EXPECT_EQ(item(g, task)->getLocalZOrder(), 0);
    EXPECT_EQ(effects(kGot) + effects(kWrong), 0);
    EXPECT_EQ(g->getCurrentTask(), task);
}

// Tries a wrong object first and then the right one, each ended by a cancel, since a drag cut
// short over the bag must be judged by the same rule as a finger lifted there.
TEST_F(HiddPlayTest, ACancelledDragIsTestedLikeARelease) {
    playedBefore();
    HIDDScene* g = startPlaying();
    const int task = g->getCurrentTask();
    const int wrong = notAskedFor(g);
    h->touchDown(objectPlace(wrong).x, objectPlace(wrong).y);
    h->touchMove(kBagCentre.x, kBagCentre.y);
    h->touchCancel(kBagCentre.x, kBagCentre.y);
    EXPECT_EQ(effects(kWrong), 1);
    // Waits until the object is back and the shake is over, so that the second drag starts from a
    // settled panel.
    h->advance(0.6);
    EXPECT_EQ(item(g, wrong)->getPosition(), objectPlace(wrong));
    h->touchDown(objectPlace(task).x, objectPlace(task).y);
    h->touchMove(kBagCentre.x, kBagCentre.y);
    h->touchCancel(kBagCentre.x, kBagCentre.y);
    EXPECT_EQ(effects(kGot), 1);
    h->advance(1.1);
    EXPECT_EQ(item(g, task), nullptr);
}

TEST_F(HiddPlayTest, WhileTheNextIconComesEveryDropIsWrong) {
    playedBefore();
    HIDDScene* g = startPlaying();
    const int next = g->getRemainingTasks()[1];
    dragObject(g, g->getCurrentTask(), kBagCentre);
    // Just past the 1.0 s flight: the found task has left the list and the next one is at its
    // front, but its icon has not finished coming, so no task is current.
    h->advance(1.05);
    ASSERT_EQ(g->getCurrentTask(), -1);
    ASSERT_EQ(g->getRemainingTasks().front(), next);
    // The object that is about to be asked for is still refused, because a drop is compared with
    // the current task and that is -1 here.
    dragObject(g, next, kBagCentre);
    EXPECT_EQ(effects(kWrong), 1);
    EXPECT_EQ(effects(kGot), 1);
    h->advance(0.5);
    EXPECT_EQ(g->getCurrentTask(), next);
    EXPECT_EQ(item(g, next)->getPosition(), objectPlace(next));
    dragObject(g, next, kBagCentre);
    EXPECT_EQ(effects(kGot), 2);
}

TEST_F(HiddPlayTest, IdlePlayersHearAHintJustAfterEightSecondsUntilTheyTouchAnObject) {
    playedBefore();
    HIDDScene* g = startGame();
    h->advance(1.1);
    h->tap(600, 100);
    h->advance(0.5);  // the bubble has grown; the hint schedule starts
    ASSERT_FLOAT_EQ(g->getIdleTime(), 0.0f);
    // The hint is due after 8 s. At 7.9 there is none, and at 8.3 there has been one and the count
    // has started again, leaving about 0.3 s of idle time.
    h->advance(7.9);
    EXPECT_EQ(hints(), 0);
    h->advance(0.4);
    EXPECT_EQ(hints(), 1);
    EXPECT_LT(g->getIdleTime(), 0.5f);
    // Touching an object starts the count again.
    h->advance(6.0);
    const int task = g->getCurrentTask();
    // Picking the object up is enough, without carrying it anywhere. About 6.3 s had built up by
    // now, so without the reset a hint would come within the 7.8 s that follow.
    h->tap(objectPlace(task).x, objectPlace(task).y);
    EXPECT_LT(g->getIdleTime(), 0.1f);
    h->advance(7.8);
    EXPECT_EQ(hints(), 1);
    h->advance(0.5);
    EXPECT_EQ(hints(), 2);
    // Touches elsewhere do not.
    h->advance(7.0);
    h->tap(600, 300);
    // The idle time is now about 0.3 + 7.0 + 1.2 = 8.5 s, so the third hint is due. Had the tap
    // elsewhere reset it, only 1.2 s would have passed.
    h->advance(1.2);
    EXPECT_EQ(hints(), 3);
}

TEST_F(HiddPlayTest, TheLastObjectClosesTheBagAndThePopUpOffersAReplay) {
    playedBefore();
    HIDDScene* g = startPlaying();
    Node* bag1 = panelChild(g, "bag_1");
    Node* bag2 = panelChild(g, "bag_2");
    // Eight finds go through the helper. The ninth is dropped by hand so that the moment just
    // after its flight can be examined.
    for (int k = 0; k < 8; ++k) deliverCurrent(g);
    const int last = g->getCurrentTask();
    dragObject(g, last, kBagCentre);
    h->advance(1.05);
    EXPECT_TRUE(g->getRemainingTasks().empty());
    EXPECT_EQ(g->getCurrentTask(), -1);
    EXPECT_EQ(g->getTaskBubble(), nullptr);
    EXPECT_EQ(g->getTaskIcon(), nullptr);
    EXPECT_EQ(effects(kDoneVoice), 1);
    EXPECT_TRUE(h->log().contains("_itemGotoBagDone : task done"));
    for (TargetRectMoveItem* i : g->getItems()) EXPECT_FALSE(i->getTouchable()) << i->getTag();
    // The bag's part is raised over the panel before it sets off for the centre.
    EXPECT_EQ(bag2->getLocalZOrder(), 101);

    // The bag flies to the panel's centre, then its front part closes it.
    h->advance(0.5);
    EXPECT_EQ(bag2->getPosition(), Vec2(320, 480));
    // bag_1 lands with bag_2 and starts closing in that same frame.
    EXPECT_DOUBLE_EQ(bag1->getPosition().x, 320);
    EXPECT_NEAR(bag1->getPosition().y, 480, 8);
    h->advance(0.55);
    EXPECT_EQ(bag1->getPosition(), Vec2(320, 535));
    // No more hints once the game is done.
    const int hintsNow = hints();
    h->advance(1.0);
    Node* pop = g->getChildByName("hidd_pop_root");
    EXPECT_EQ(pop, nullptr);
    // Brackets the pop-up's arrival: it is absent 0.5 + 0.55 + 1.0 = 2.05 s after the first look
    // at the finished game and present 1.1 s later.
    h->advance(1.1);
    pop = g->getChildByName("hidd_pop_root");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getTag(), 0);
    EXPECT_EQ(pop->getLocalZOrder(), 4);
    Node* light = UtilSet::getInstance()->findViewByName(dynamic_cast<ui::Widget*>(pop), "hidd_pop2");
    ASSERT_NE(light, nullptr);
    const double turned = light->getRotation();
    h->advance(1.5);
    // Half a turn in 1.5 s is 120 degrees a second. The tolerance of 2 degrees allows for about
    // one frame.
    EXPECT_NEAR(light->getRotation() - turned, 180, 2);
    h->advance(10);
    EXPECT_EQ(hints(), hintsNow);
    EXPECT_EQ(effects(kDoneVoice), 1);

    // Replay: a new game at once, no loading scene, its voices from the start.
    javaside::drain();
    const int button = effects("sound/ui/button2.mp3");
    h->tap(220, 360);
    EXPECT_EQ(effects("sound/ui/button2.mp3"), button + 1);
    h->step(2);
    HIDDScene* again = game();
    ASSERT_NE(again, nullptr);
    // From here on g serves only as an address to compare with; the replay has taken the old game
    // off the stage.
    EXPECT_NE(again, g);
    const std::vector<std::string> calls = javaside::drain();
    const int enter = indexOf(calls, "flurryLogEventWithParametersTimed,Hidd_Play, [FindCount, 0, StopAt, " +
                                         std::to_string(again->getRemainingTasks().front()) + "]");
    // All nine were found and nothing was being asked for at the end, hence 9 and -1. The old
    // game's end event comes after the new game's start event because the new scene is built
    // before the old one leaves.
    const int exit = indexOf(calls, "flurryEndTimedEvent(Hidd_Play, [FindCount, 9, StopAt, -1]");
    EXPECT_GE(enter, 0) << ::testing::PrintToString(calls);
    EXPECT_GT(exit, enter) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "sendScreenEvent(lumiere2.0_minigame_hidd)"), 1);
    dismissStory();
    // The record still holds the voices of the first game, so the new game's voice shows as one
    // more entry at the end.
    const size_t before = foundVoices().size();
    deliverCurrent(again);
    ASSERT_EQ(foundVoices().size(), before + 1);
    EXPECT_EQ(foundVoices().back(), kFoundVoices[0]);
}

// Unlike the game's own map button and the back key, which ask for an interstitial, leaving
// through the pop-up after a finished game must ask for none.
TEST_F(HiddPlayTest, ThePopUpsMapButtonGoesToTheStreetWithoutAnAd) {
    playedBefore();
    HIDDScene* g = startPlaying();
    for (int k = 0; k < 9; ++k) deliverCurrent(g);
    h->advance(3.0);
    ASSERT_NE(g->getChildByName("hidd_pop_root"), nullptr);
    javaside::drain();
    h->tap(420, 360);
    EXPECT_EQ(effects("sound/ui/button_previous.mp3"), 1);
    h->step();
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    h->advance(1.2);
    const std::vector<std::string> calls = javaside::drain();
    // The first letter is left out so that both spellings, with a capital and with a small i, are
    // caught.
    EXPECT_EQ(countContaining(calls, "nterstitial"), 0) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Hidd_Play, [FindCount, 9, StopAt, -1]"), 1)
        << ::testing::PrintToString(calls);
}

}  // namespace
