// The bath's tool rules played through the real dispatcher and clock: the
// candles and their busy flag, bath bombs and the water, the fish behind
// its reward lock and its swim, washers handing their bubbles to the
// shower, eyes blinking and closing (seen in drawn frames) and the shower
// water, the dryer and towel on the hair, the cream, and the voice lines.
#include <gtest/gtest.h>

#include "BathFixture.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_effect/BubbleLogics.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "service/RewardingLayer.h"

using namespace engine;

namespace care_test {
namespace {

const Vec2 kTub(320, 280);
const Vec2 kHead(320, 480);

class BathRulesTest : public BathTest {
protected:
    int particlesInContent() const {
        int n = 0;
        for (Node* c : bath->getContentLayer()->getChildren())
            if (dynamic_cast<ParticleSystemQuad*>(c)) ++n;
        return n;
    }
    bool blinkArmed() const {
        return Director::getInstance()->getScheduler()->isScheduled("EyeAnimation", bath);
    }
    void unlockFish() { GameDataAccess::getInstance()->setRewardNumber(1); }
};

TEST_F(BathRulesTest, CandlesLightAndGoOutOneMovementAtATime) {
    ASSERT_NE(start(), nullptr);
    Armature* candle1 = bath->getCandles()[0];
    Armature* candle2 = bath->getCandles()[2];  // candle 2 is the third armature
    Armature* candle3 = bath->getCandles()[1];

    tapTool(tool(1, 2));
    EXPECT_TRUE(candle1->isVisible());
    EXPECT_EQ(candle1->getAnimation()->getCurrentMovementID(), "candle_1_in");
    EXPECT_EQ(effectCount("sound/model/Bath/bath_hmm,lavender is my favourite.mp3"), 1);
    // While candle 1 lights, candle 2 does not.
    tapTool(tool(1, 3));
    EXPECT_FALSE(candle2->isVisible());
    h->advance(0.5);
    EXPECT_EQ(candle1->getAnimation()->getCurrentMovementID(), "candle_1_standby");
    EXPECT_FALSE(BathScene::isCandleBusy());
    tapTool(tool(1, 3));
    EXPECT_TRUE(candle2->isVisible());
    EXPECT_EQ(candle2->getAnimation()->getCurrentMovementID(), "candle_2_in");
    EXPECT_EQ(effectCount("sound/model/Bath/bath_ah,i am so relaxed.mp3"), 1);
    h->advance(0.5);
    // Candle 3 says nothing.
    const size_t effects = sounds("playEffect").size();
    tapTool(tool(1, 4));
    EXPECT_TRUE(candle3->isVisible());
    EXPECT_EQ(sounds("playEffect").size(), effects);
    h->advance(0.5);

    // A burning candle goes out; it hides only when "out" completes.
    tapTool(tool(1, 2));
    EXPECT_EQ(effectCount("sound/tool/Popping.mp3"), 1);
    EXPECT_EQ(candle1->getAnimation()->getCurrentMovementID(), "candle_1_out");
    h->advance(0.3);
    EXPECT_TRUE(candle1->isVisible());
    h->advance(0.3);
    EXPECT_FALSE(candle1->isVisible());
    EXPECT_FALSE(BathScene::isCandleBusy());
}

TEST_F(BathRulesTest, BathBombsColourTheWaterWhenTheyReachTheTub) {
    ASSERT_NE(start(), nullptr);
    goPage(2);
    // Never in the tub: nothing to the water.
    pullAside(tool(2, 2));
    release();
    EXPECT_EQ(bath->getWaterSprite(), nullptr);

    // Bomb 3 acts at the move that enters the tub, before the release.
    pull(tool(2, 3), Vec2(600, 150), 3);
    EXPECT_EQ(bath->getWaterSprite(), nullptr);
    moveTo(kTub);
    Sprite* water = bath->getWaterSprite();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getLocalZOrder(), -2);
    EXPECT_EQ(water->getPosition(), Vec2(320, 150));
    EXPECT_LT(water->getOpacity(), 20);
    EXPECT_EQ(effectCount("sound/tool/water_splash.mp3"), 1);
    EXPECT_EQ(voiceCount({"sound/model/Bath/bath_wow,just like a movie.mp3", "sound/model/Make/make_wow.mp3"}), 1);
    // Its own picture fades and goes back.
    Tool* bomb3 = tool(2, 3);
    EXPECT_TRUE(bomb3->isActionLock());
    h->advance(0.25);
    EXPECT_FALSE(bomb3->m_pUseImg->isVisible());
    EXPECT_EQ(bomb3->m_pUseImg->getOpacity(), 255);
    EXPECT_FALSE(bomb3->isActionLock());
    release();
    h->advance(0.95);
    EXPECT_EQ(water->getOpacity(), 255);
    ASSERT_EQ(water->getChildren().size(), 1u);
    Node* flowers = water->getChildren().at(0);
    EXPECT_EQ(flowers->getPosition(), Vec2(100, 50));
    EXPECT_LT(flowers->getOpacity(), 255);
    EXPECT_TRUE(BathScene::isWaterBusy());
    h->advance(0.6);
    EXPECT_EQ(flowers->getOpacity(), 255);
    EXPECT_FALSE(BathScene::isWaterBusy());

    // Bomb 1 first fades the water out, then in with its own colour.
    pull(tool(2, 1), kTub);
    release();
    h->advance(0.6);
    EXPECT_GT(water->getOpacity(), 0);
    EXPECT_LT(water->getOpacity(), 255);
    EXPECT_EQ(water->getChildren().size(), 1u);
    // A bomb dropped while the water changes fades only its own picture.
    pull(tool(2, 4), kTub);
    EXPECT_TRUE(tool(2, 4)->isActionLock());
    EXPECT_EQ(effectCount("sound/tool/water_splash.mp3"), 2);
    release();
    h->advance(0.7);
    EXPECT_EQ(water->getChildren().size(), 0u);  // the old flowers went
    h->advance(1.8);
    EXPECT_EQ(water->getOpacity(), 255);
    ASSERT_EQ(water->getChildren().size(), 1u);
    EXPECT_FALSE(BathScene::isWaterBusy());
}

TEST_F(BathRulesTest, ALockedFishOpensOneRewardPopUpAndStaysOnTheBar) {
    ASSERT_NE(start(), nullptr);
    Tool* fish = tool(1, 6);
    ASSERT_TRUE(bath->isLocked(fish));
    Node* badge = fish->getChildByTag(BathScene::kRewardBadgeTag);
    EXPECT_EQ(badge->getLocalZOrder(), 65535);
    EXPECT_EQ(badge->getPosition(), Vec2(30, 40));

    pull(fish, kTub);
    EXPECT_NE(bath->getChildByTag(62), nullptr);
    EXPECT_FALSE(bath->getFish()->isVisible());
    // Put back by its after effect.
    ASSERT_FALSE(careJournal().empty());
    for (const std::string& e : careJournal()) EXPECT_EQ(e, "after:16");
    EXPECT_FALSE(fish->m_pUseImg->isVisible());
    release();
    h->advance(0.5);
    // A second press while the pop-up is open opens no second one.
    pull(fish, kTub);
    release();
    int popUps = 0;
    for (Node* c : bath->getChildren())
        if (c->getTag() == 62) ++popUps;
    EXPECT_EQ(popUps, 1);
    EXPECT_FALSE(bath->getFish()->isVisible());

    // Claiming the reward takes the badge off while the bath is on.
    RewardingService::getInstance()->getRewardClick();
    EXPECT_FALSE(bath->isLocked(fish));
    EXPECT_EQ(fish->getChildByTag(BathScene::kRewardBadgeTag), nullptr);
}

TEST_F(BathRulesTest, ARefusedFishWithALoopSoundIsEndedAsACancelEndsIt) {
    // The fish with a logic and a loop sound, as the shipped table has it.
    put("content/bath/BathConfig.csv",
        table("tool/d.png,tool/s.png,tool/u.png,1,none,none,CareTestUsing,CareTestAfter,none,CareTestCount,,,"
              "sound/tool/bath_fish.mp3,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",,\r\n"));
    ASSERT_NE(start(), nullptr);
    ASSERT_EQ(tool(1, 6)->m_pToolBean->soundLoop, "sound/tool/bath_fish.mp3");
    ASSERT_TRUE(bath->isLocked(tool(1, 6)));

    pull(tool(1, 6), kTub);
    auto loops = sounds("playEffect");
    unsigned int loopId = 0;
    for (const auto& c : loops)
        if (c.path == "sound/tool/bath_fish.mp3" && c.loop) loopId = c.id;
    ASSERT_NE(loopId, 0u);
    bool stopped = false;
    for (const auto& c : sounds("stopEffect")) stopped = stopped || c.id == loopId;
    EXPECT_TRUE(stopped);
    EXPECT_NE(bath->getChildByTag(62), nullptr);
    release();
    EXPECT_FALSE(bath->getFish()->isVisible());
}

TEST_F(BathRulesTest, TheFreeFishSwimsEatsTheDeadSkinAndLeavesDustBehind) {
    unlockFish();
    ASSERT_NE(start(), nullptr);
    Tool* fish = tool(1, 6);
    EXPECT_FALSE(bath->isLocked(fish));
    const int particles = particlesInContent();

    const Vec2 from = centreOf(fish);
    h->touchDown(from.x, from.y);
    h->touchMove(from.x, from.y + 15);  // the use begins: the hint hand
    EXPECT_EQ(effectCount("sound/tool/pick_box7.mp3"), 1);
    Node* hand = nullptr;
    for (Node* c : bath->getContentLayer()->getChildren())
        if (c->getLocalZOrder() == 100 && dynamic_cast<Sprite*>(c)) hand = c;
    ASSERT_NE(hand, nullptr);
    hand->retain();
    finger = Vec2(from.x, from.y + 15);
    moveTo(kTub);
    EXPECT_TRUE(bath->getFish()->isVisible());
    EXPECT_EQ(bath->getFish()->getAnimation()->getCurrentMovementID(), "fish");
    EXPECT_EQ(effectCount("sound/tool/bath_fish.mp3"), 1);
    EXPECT_TRUE(display("dead_skin")->isRunning());
    release();
    h->advance(1.1);
    EXPECT_EQ(hand->getParent(), nullptr);
    hand->release();
    // Dropped again while the fish swims: no second swim.
    pull(fish, kTub);
    release();
    EXPECT_EQ(effectCount("sound/tool/bath_fish.mp3"), 1);
    // The swim completes: the fish hides and the dead skin with it.
    h->advance(1.2);
    EXPECT_FALSE(bath->getFish()->isVisible());
    EXPECT_FALSE(display("dead_skin")->isVisible());
    // 4 s after the swim began, two dust clouds that end by themselves.
    EXPECT_EQ(particlesInContent(), particles);
    h->advance(1.5);
    EXPECT_EQ(particlesInContent(), particles + 2);
    h->advance(2.0);
    EXPECT_EQ(particlesInContent(), particles);
    // The dead skin faded over the 5 s.
    EXPECT_EQ(display("dead_skin")->getOpacity(), 0);
}

TEST_F(BathRulesTest, WashersCloseTheEyesAndHandTheirBubblesToTheShower) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    Tool* washer = tool(3, 2);
    pull(washer, kHead);
    EXPECT_TRUE(bath->isBoneShow("h_close_eye"));
    EXPECT_FALSE(blinkArmed());
    EXPECT_EQ(voiceCount({"sound/model/Spa/spa_hmm,your hands feel so soft.mp3",
                          "sound/model/Bath/bath_be careful with my eyes.mp3"}),
              1);
    release();
    EXPECT_FALSE(bath->isBoneShow("h_close_eye"));
    EXPECT_TRUE(blinkArmed());
    auto* rinse = dynamic_cast<Logic_4*>(tool(3, 5)->m_pLogic);
    ASSERT_NE(rinse, nullptr);
    EXPECT_EQ(rinse->m_vResults.size(), 1u);
    EXPECT_TRUE(washer->m_pLogic->m_vResults.empty());

    // Within its quiet period a line is not said again (the other may be).
    for (int i = 0; i < 3; ++i) {
        pull(tool(3, 1), kHead);
        release();
    }
    EXPECT_LE(effectCount("sound/model/Spa/spa_hmm,your hands feel so soft.mp3"), 1);
    EXPECT_LE(effectCount("sound/model/Bath/bath_be careful with my eyes.mp3"), 1);
    EXPECT_EQ(rinse->m_vResults.size(), 4u);
}

TEST_F(BathRulesTest, TheClosedEyesAreSeenInEveryBlinkAndWhileAToolKeepsThemShut) {
    // The closed eyes in magenta, as the player would see them.
    putPicture("studio/animation/bath/model/model1/h_close_eye.png", 60, 24, 255, 0, 255);
    ASSERT_NE(start(), nullptr);
    Node* closed = display("h_close_eye");
    expectFirstBlinkSeen(closed);

    // Every tool that shuts them, pulled out past the tub and the head so
    // that nothing covers the face: seen while held, gone on letting go.
    const std::pair<int, int> shutters[] = {{3, 1}, {3, 2}, {3, 3}, {3, 5}, {4, 1}, {4, 2}, {5, 1}, {5, 2}};
    for (auto [page, index] : shutters) {
        if (bath->getToolBar()->getCurPageIndex() + 1 != page) {
            goPage(page);
            h->advance(0.6);  // the zoom of the drying page
        }
        pullAside(tool(page, index));
        h->advance(0.5);
        EXPECT_TRUE(magentaSeenOn(closed)) << page << "," << index;
        release();
        h->step();
        EXPECT_FALSE(magentaSeenOn(closed)) << page << "," << index;
    }
    expectBlinkSeenAgain(closed);
}

TEST_F(BathRulesTest, TheShowersRunWaterOverClosedEyesUntilTheyAreLetGo) {
    ASSERT_NE(start(), nullptr);
    struct Case {
        int page, index;
    } cases[] = {{3, 5}, {4, 2}};
    for (const Case& c : cases) {
        goPage(c.page);
        pullAside(tool(c.page, c.index));
        Node* water = display("water_run");
        EXPECT_TRUE(bath->isBoneShow("water_run")) << c.page;
        EXPECT_TRUE(water->isRunning()) << c.page;
        EXPECT_TRUE(bath->isBoneShow("h_close_eye")) << c.page;
        EXPECT_FALSE(blinkArmed()) << c.page;
        const double before = water->getContentSize().width;
        h->advance(0.2);
        EXPECT_NE(water->getContentSize().width, before) << c.page;
        release();
        EXPECT_FALSE(bath->isBoneShow("water_run")) << c.page;
        EXPECT_FALSE(water->isRunning()) << c.page;
        EXPECT_FALSE(bath->isBoneShow("h_close_eye")) << c.page;
        EXPECT_TRUE(blinkArmed()) << c.page;
    }
    // The hair product closes the eyes with its own line.
    goPage(4);
    pull(tool(4, 1), kHead);
    EXPECT_TRUE(bath->isBoneShow("h_close_eye"));
    EXPECT_EQ(effectCount("sound/model/Bath/bath_My hair's gonna shine.mp3"), 1);
    release();
    EXPECT_FALSE(bath->isBoneShow("h_close_eye"));
}

TEST_F(BathRulesTest, ThirtyDryerMovesOverTheHeadMakeTheHairMessyAndAPageTurnStartsTheCountAgain) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    Tool* dryer = tool(5, 1);
    pullAside(dryer);
    const int outside = bath->getDryerMoves();
    EXPECT_EQ(outside, 0);  // moves outside the head do not count
    moveTo(kHead);
    for (int step = 0; bath->getDryerMoves() < 20; ++step) {
        ASSERT_LT(step, 200) << "the dryer stopped counting at " << bath->getDryerMoves();
        moveTo(finger + Vec2(finger.x < 320 ? 5 : -5, 0));
    }
    release();
    goPage(6);
    goPage(5);
    EXPECT_EQ(bath->getDryerMoves(), 0);

    pull(dryer, kHead);
    for (int step = 0; bath->getDryerMoves() < 29; ++step) {
        ASSERT_LT(step, 200) << "the dryer stopped counting at " << bath->getDryerMoves();
        moveTo(finger + Vec2(finger.x < 320 ? 5 : -5, 0));
    }
    EXPECT_EQ(display("mess_hair")->getOpacity(), 0);
    EXPECT_EQ(display("wet_hair")->getOpacity(), 255);
    moveTo(finger + Vec2(finger.x < 320 ? 5 : -5, 0));
    EXPECT_EQ(bath->getDryerMoves(), 0);
    h->advance(0.5);
    EXPECT_EQ(display("mess_hair")->getOpacity(), 255);
    EXPECT_EQ(display("wet_hair")->getOpacity(), 0);
    // Messy already: moves no longer count.
    moveTo(finger + Vec2(5, 0));
    EXPECT_EQ(bath->getDryerMoves(), 0);
    release();
}

TEST_F(BathRulesTest, TheTowelWrapsTheHairOnItsFirstMoveOverTheHeadAndOnlyOnce) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    Tool* towel = tool(5, 2);
    pullAside(towel);
    EXPECT_EQ(display("towel_on_hair1")->getOpacity(), 0);
    EXPECT_EQ(voiceCount({"sound/model/Bath/bath_you are doing a great job.mp3",
                          "sound/model/Bath/bath_i feel so much better.mp3"}),
              1);
    moveTo(kHead);
    h->advance(0.3);
    EXPECT_EQ(display("towel_on_hair1")->getOpacity(), 255);
    EXPECT_EQ(towel->m_pUseImg->getOpacity(), 0);
    h->advance(0.3);
    EXPECT_EQ(display("wet_hair")->getOpacity(), 0);
    release();

    // A second towel use does nothing while the towel is on.
    display("wet_hair")->setOpacity(255);
    pull(towel, kHead);
    h->advance(0.6);
    EXPECT_EQ(display("wet_hair")->getOpacity(), 255);
    release();
}

TEST_F(BathRulesTest, TheCreamShowsWhenItsLogicIsDone) {
    ASSERT_NE(start(), nullptr);
    display("cream")->setOpacity(0);
    goPage(7);
    pull(tool(7, 1), kHead);
    release();
    h->advance(0.35);
    EXPECT_EQ(display("cream")->getOpacity(), 255);
}

}  // namespace
}  // namespace care_test
