// The hidden-object game's task choice, its analytics, the ways out (back
// key, map button, any other scene) and missing assets.
#include <set>

#include "HiddFixture.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "other/UtilSet.h"

using namespace engine;
using namespace hidd_test;

namespace {

class HiddTasksTest : public HiddTest {};

// Makes twenty games, ten seeds with the first-game flag set and then cleared, so the choice of
// tasks is checked over many random draws. Each scene is only created, never run.
TEST_F(HiddTasksTest, EveryGameAsksForNineDifferentObjectsAndTheFirstStartsWithEleven) {
    struct Case {
        long seed;
        bool first;
    };
    std::set<int> fronts;
    for (long seed : {1L, 2L, 3L, 5L, 8L, 13L, 21L, 34L, 55L, 89L}) {
        for (bool first : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << (first ? " first game" : " later game"));
            engine::UserDefault::getInstance()->setBoolForKey("hidd_first", first);
            ::srand48(seed);
            // The pool lives for one pass of the loop, so what is autoreleased while one game is
            // made is let go before the next one.
            AutoreleasePool pool;
            HIDDScene* g = HIDDScene::create();
            ASSERT_NE(g, nullptr);
            const std::vector<int>& tasks = g->getRemainingTasks();
            ASSERT_EQ(tasks.size(), 9u);
            // A set drops duplicates and sorts, so a size of nine proves that no object is asked
            // for twice, and its two ends are the lowest and highest ids, which must lie within 1
            // to 15.
            const std::set<int> distinct(tasks.begin(), tasks.end());
            EXPECT_EQ(distinct.size(), 9u);
            EXPECT_GE(*distinct.begin(), 1);
            EXPECT_LE(*distinct.rbegin(), 15);
            // The first game is pinned to object 11 whatever the seed. The starts of the ten later
            // games are collected to be compared after the loops.
            if (first) EXPECT_EQ(tasks.front(), 11);
            else fronts.insert(tasks.front());
            // The module's event starts with nothing found and the first task.
            const std::vector<std::string> calls = javaside::drain();
            EXPECT_EQ(countContaining(calls, "flurryLogEventWithParametersTimed,Hidd_Play, [FindCount, 0, StopAt, " +
                                                 std::to_string(tasks.front()) + "]"),
                      1)
                << ::testing::PrintToString(calls);
        }
    }
    // Later games do not always start with the same object.
    EXPECT_GT(fronts.size(), 2u);
}

TEST_F(HiddTasksTest, TheScreenEventFollowsTheEntryAndTheStoryVoiceStopsOnLeaving) {
    playedBefore();
    startGame();
    EXPECT_EQ(countContaining(javaside::drain(), "AnalyticsCenterJni.sendScreenEvent(lumiere2.0_minigame_hidd)"), 1);
    // Zero means that no story voice was found, and the assertion below stops the test then;
    // otherwise the check for one stop would look for an id that was never played.
    unsigned int storyId = 0;
    for (const AudioCall& c : audio()->record())
        if (c.call == "playEffect" && c.path == kStoryVoice) storyId = c.id;
    ASSERT_NE(storyId, 0u);
    // Reads the audio record afresh on each call, so the same lambda gives the count before and
    // after leaving. It matches the id of the story's own playback, so stopping another effect
    // does not count.
    auto stops = [storyId] {
        int n = 0;
        for (const AudioCall& c : audio()->record()) n += c.call == "stopEffect" && c.id == storyId;
        return n;
    };
    EXPECT_EQ(stops(), 0);
    // Putting an empty scene in place leaves the game without its back key or map button, so the
    // voice has to be stopped by the exit itself.
    h->runScene(Scene::create());
    EXPECT_EQ(stops(), 1);
}

TEST_F(HiddTasksTest, LeavingEarlyReportsWhatWasFoundAndWhatWasAskedFor) {
    playedBefore();
    HIDDScene* g = startPlaying();
    for (int k = 0; k < 2; ++k) deliverCurrent(g);
    // Taken before the scene is replaced, since g is not to be used once the game has gone.
    const int asked = g->getCurrentTask();
    // Throws away the entry event and the calls of the two finds, leaving only what the exit
    // reports.
    javaside::drain();
    h->runScene(Scene::create());
    h->step();
    const std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Hidd_Play, [FindCount, 2, StopAt, " + std::to_string(asked) +
                                         "]"),
              1)
        << ::testing::PrintToString(calls);
    // Leaving must not keep the armature data of model2 registered with the shared manager, which
    // outlives the scene.
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(
        "studio/animation/home/model2/model2.ExportJson"));
}

class HiddLeaveTest : public HiddTest {};

TEST_F(HiddLeaveTest, TheModuleEntryBuildsTheGameAfterTheLoadingScreenAndNamesTheScreenWhenItHasSlidIn) {
    playedBefore();
    // The controller needs a running scene to leave, and draining afterwards keeps that scene's
    // own calls out of the order checked below.
    h->runScene(Scene::create());
    javaside::drain();
    SingleTon<SceneEnterController>::getInstance()->enterHiddScene();
    EXPECT_TRUE(SceneEnterController::s_bEnteredRewardableGames);
    std::vector<std::string> calls;
    HIDDScene* g = nullptr;
    // Gives loading and sliding in at most 360 steps and stops at the first frame that has the
    // game on stage, so a game that never comes fails the assertion instead of hanging the test.
    for (int frame = 0; frame < 6 * 60 && !g; ++frame) {
        h->step();
        for (auto& c : javaside::drain()) calls.push_back(c);
        Scene* running = Director::getInstance()->getRunningScene();
        // While a transition runs it is itself the running scene. Skipping it means g is set only
        // once the slide is over, when the screen event is due.
        if (running && !dynamic_cast<TransitionScene*>(running)) g = game();
    }
    ASSERT_NE(g, nullptr) << ::testing::PrintToString(calls);
    const int enter = indexOf(calls, "flurryLogEventWithParametersTimed,Hidd_Play");
    const int screen = indexOf(calls, "sendScreenEvent(lumiere2.0_minigame_hidd)");
    EXPECT_GE(enter, 0);
    // With enter known to be at least 0, a larger index proves both that the screen event was sent
    // and that it came after the start of play.
    EXPECT_GT(screen, enter) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "InterstitialAdsJni.show()"), 0);
    // The objects were made in the first action update on the stage.
    EXPECT_EQ(g->getItems().size(), 15u);
    EXPECT_NE(g->getStoryOverlay(), nullptr);
}

TEST_F(HiddLeaveTest, TheBackKeyGoesToTheStreetThroughTheLoadingScreenWithAnInterstitial) {
    playedBefore();
    HIDDScene* g = startPlaying();
    deliverCurrent(g);
    const int asked = g->getCurrentTask();
    javaside::drain();
    // The game is a layer inside its scene, and the input lock is looked for on that scene, not on
    // the layer.
    Scene* own = dynamic_cast<Scene*>(g->getParent());
    ASSERT_NE(own, nullptr);
    h->keyBack();
    EXPECT_NE(own->getChildByTag(kUtilSetLockTag), nullptr);  // input locked at once
    // No step has been run since the key, so the change of scene must already have begun within
    // the key's handling.
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "InterstitialAdsJni.show()"), 1) << ::testing::PrintToString(calls);
    // Long enough for the transition to finish. The end event is looked for only in this second
    // batch, after the ad call has been drained, with one object found.
    h->advance(1.2);
    calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Hidd_Play, [FindCount, 1, StopAt, " + std::to_string(asked) +
                                         "]"),
              1)
        << ::testing::PrintToString(calls);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(HiddLeaveTest, TheMapButtonGoesToTheStreetWithAnInterstitialAndTurnsItselfOff) {
    playedBefore();
    HIDDScene* g = startPlaying();
    auto* map = dynamic_cast<ui::Button*>(g->getChildByName("btnMap"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLocalZOrder(), 4);
    EXPECT_EQ(map->getPosition(), Vec2(593, 812));
    javaside::drain();
    // The tap uses the position checked just above, so a moved button fails there and not as a
    // puzzling missed tap.
    h->tap(593, 812);
    // Checked before any step, so a second tap within the same frame finds the button already off.
    EXPECT_FALSE(map->isEnabled());
    h->step();
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(countContaining(javaside::drain(), "InterstitialAdsJni.show()"), 1);
}

// ---- missing assets: the game goes on ----

class HiddAssetsTest : public HiddTest {};

TEST_F(HiddAssetsTest, WithoutAnyAssetTheGameStillStartsAndCanBeLeft) {
    std::error_code ec;
    // Removes the folders directly under the asset root and leaves plain files there alone. The
    // error code keeps a failed removal from throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (entry.is_directory()) std::filesystem::remove_all(entry.path(), ec);
    HIDDScene* g = startGame();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getPanel(), nullptr);
    EXPECT_TRUE(g->getItems().empty());
    EXPECT_EQ(g->getModel(), nullptr);
    // The story (without its picture) can be dismissed at once.
    h->tap(320, 480);
    EXPECT_EQ(g->getStoryOverlay(), nullptr);
    h->advance(2);
    // The nine tasks are drawn even though no object exists, so the choice does not depend on the
    // panel having loaded.
    EXPECT_EQ(g->getRemainingTasks().size(), 9u);
    h->keyBack();
    h->advance(1.5);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(HiddAssetsTest, MissingPicturesOfTheBubbleAndThePromptDoNotStopTheGame) {
    const std::string hidd = root + "studio/ui/studio_ui/hidd/";
    for (const char* name : {"bubble.png", "prompt_1.png", "prompt_2.png", "stoty_2.png"})
        std::filesystem::remove(hidd + name);
    HIDDScene* g = startGame();
    h->tap(320, 480);  // no story picture: dismissed at once
    h->advance(0.7);
    EXPECT_EQ(g->getTaskBubble(), nullptr);
    // The task becomes current without a bubble to show it in; otherwise no drop could ever count
    // as right.
    EXPECT_EQ(g->getCurrentTask(), 11);
    deliverCurrent(g);
    // The prompt is over after object 11 even though none of it was shown.
    for (TargetRectMoveItem* i : g->getItems()) EXPECT_TRUE(i->getTouchable()) << i->getTag();
    // Starts at 1 because object 11 has already been delivered: one and eight more make the nine.
    for (int k = 1; k < 9; ++k) deliverCurrent(g);
    EXPECT_TRUE(g->getRemainingTasks().empty());
    h->advance(3.0);
    EXPECT_NE(g->getChildByName("hidd_pop_root"), nullptr);
}

}  // namespace
