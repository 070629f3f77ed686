// The bath scene's set-up through the real director and clock: what is
// built and where, the intro scroll of the tool bar, the model's skins per
// chosen model, the music, the opening voices, the blink timer, the zoom on
// the head for the drying page, and the class-wide busy flags a new bath
// starts without.
#include <gtest/gtest.h>

#include "BathFixture.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scheduler/Scheduler.h"
#include "service/FlurryEventManager.h"

using namespace engine;

namespace care_test {
namespace {

class BathSetupTest : public BathTest {};

TEST_F(BathSetupTest, TheSceneIsBuiltWithItsAreasBarAndModelAsTheBathNeedsThem) {
    FlurryEventManager::getInstance()->clearModules();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(bath->getName(), "Bath");
    ASSERT_FALSE(FlurryEventManager::getInstance()->getModules().empty());
    EXPECT_EQ(FlurryEventManager::getInstance()->getModules().back(), "Bath");

    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getLocalZOrder(), -1);
    ASSERT_NE(bath->getFish(), nullptr);
    EXPECT_FALSE(bath->getFish()->isVisible());
    ASSERT_EQ(bath->getCandles().size(), 3u);
    const int zs[] = {-4, -3, -2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(bath->getCandles()[i]->isVisible());
        EXPECT_EQ(bath->getCandles()[i]->getLocalZOrder(), zs[i]);
    }
    EXPECT_EQ(bath->getTubRect(), Rect(90, 200, 460, 160));
    EXPECT_EQ(bath->getHeadRect(), Rect(120, 350, 400, 260));
    ASSERT_NE(bath->getHotAir(), nullptr);
    ASSERT_NE(bath->getBubbles(), nullptr);
    EXPECT_EQ(bath->getHotAir()->getPosition(), Vec2(320, 150));

    ToolPageControl* bar = bath->getToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPageCount(), 7);
    EXPECT_EQ(bar->getParent(), bath->getUILayer());
    EXPECT_EQ(bar->getPosition(), Vec2(320, 5));
    EXPECT_EQ(ToolManager::getInstance()->getParent(), bath->getContentLayer());
    EXPECT_EQ(ToolManager::getInstance()->getLocalZOrder(), 50);

    // Bones hidden at the start, the cream shown.
    for (const char* bone : {"h_eye", "lush_bath_bomb_water", "model_0", "mess_hair", "conditioner_on_hair",
                             "h_close_eye", "water_run", "bathrobe", "towel_on_hair1"}) {
        EXPECT_FALSE(bath->isBoneShow(bone)) << bone;
    }
    EXPECT_TRUE(bath->isBoneShow("cream"));
    EXPECT_TRUE(bath->isBoneShow("wet_hair"));

    // The music from its beginning and the two opening sounds.
    auto music = sounds("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "sound/bg/home-to-carolina.mp3");
    EXPECT_EQ(effectCount("sound/model/Bath/bath_It is a lot pressure.mp3"), 1);
    EXPECT_EQ(effectCount("sound/ui/Notification_blip.mp3"), 1);
}

TEST_F(BathSetupTest, TheBarShowsPageSevenThenScrollsToPageOneOnceTakingNoTouchMeanwhile) {
    Scene* scene = BathScene::scene();
    h->runScene(scene);
    bath = dynamic_cast<BathScene*>(scene->getChildren().at(0));
    ToolPageControl* bar = bath->getToolBar();
    EXPECT_TRUE(bar->m_bBusy);
    EXPECT_EQ(bar->getCurPageIndex(), 0);  // heading for page 1
    h->advance(0.5);
    EXPECT_TRUE(bar->m_bBusy);
    const double halfway = bar->getPages().at(0)->getPositionX();
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -6 * 640.0);
    h->advance(0.6);
    EXPECT_FALSE(bar->m_bBusy);
    EXPECT_EQ(bar->getPages().at(0)->getPositionX(), 0);
    // The scroll is no page change.
    EXPECT_EQ(bath->getCurrentPage(), 1);
    EXPECT_EQ(bath->getPreviousPage(), 0);

    // Only the first end of an entry transition scrolls.
    bar->setPage(3);
    bath->onEnterTransitionDidFinish();
    EXPECT_FALSE(bar->m_bBusy);
    h->advance(1.2);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
}

TEST_F(BathSetupTest, TheModelWearsTheChosenModelsSkinsAndOnlyTheFourthGetsDarkCircles) {
    struct Case {
        int modelId;
        double closeEyeWidth;
        bool darkCircles;
    } cases[] = {{0, 21, false}, {3, 24, true}};
    for (const Case& c : cases) {
        GameData::getInstance()->setModelId(c.modelId);
        ASSERT_NE(start(), nullptr);
        EXPECT_EQ(display("h_close_eye")->getContentSize().width, c.closeEyeWidth) << c.modelId;
        EXPECT_EQ(display("dark_circles")->getContentSize().width == 33, c.darkCircles) << c.modelId;
        h->runScene(Scene::create());
        h->step(2);
    }
}

TEST_F(BathSetupTest, TheBlinkStartsThreeSecondsAfterEntryAndRepeatsAtOneIntervalUntilTheSceneLeaves) {
    Scene* scene = BathScene::scene();
    h->runScene(scene);
    bath = dynamic_cast<BathScene*>(scene->getChildren().at(0));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("EyeAnimation", bath));
    ArmatureAnimation* animation = model()->getAnimation();
    h->advance(2.9);
    EXPECT_NE(animation->getCurrentMovementID(), "Animation1");
    h->advance(0.2);
    EXPECT_EQ(animation->getCurrentMovementID(), "Animation1");
    // The next blink comes 5.00 to 8.99 s after the first (at 3.0 s); the
    // very first draw of a fresh process gives exactly 5.00, so look just
    // before 8.0 s.
    animation->stop();
    animation->play("stand by");
    h->advance(4.8);
    EXPECT_EQ(animation->getCurrentMovementID(), "stand by");
    h->advance(4.3);
    EXPECT_EQ(animation->getCurrentMovementID(), "Animation1");

    SimpleAudioEngine::getInstance()->clearRecord();
    h->runScene(Scene::create());
    EXPECT_EQ(sounds("stopBackgroundMusic").size(), 1u);
    EXPECT_FALSE(scheduler->isScheduled("EyeAnimation", bath));
}

TEST_F(BathSetupTest, EnteringTheBathRestartsItsMusicEvenWhenItIsAlreadyPlaying) {
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/home-to-carolina.mp3");
    SimpleAudioEngine::getInstance()->clearRecord();
    ASSERT_NE(start(), nullptr);
    auto music = sounds("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "sound/bg/home-to-carolina.mp3");
}

TEST_F(BathSetupTest, TheDryingPageZoomsOnTheHeadAndLeavingItTurnsTheHairBackToWet) {
    ASSERT_NE(start(), nullptr);
    const Vec2 rest = model()->getPosition();
    goPage(4);
    EXPECT_FALSE(bath->isZoomed());
    goPage(5);
    EXPECT_TRUE(bath->isZoomed());
    EXPECT_EQ(bath->getHotAir()->getLocalZOrder(), -2);
    EXPECT_EQ(bath->getBubbles()->getLocalZOrder(), -2);
    h->advance(0.5);
    EXPECT_DOUBLE_EQ(model()->getScale(), 1.5);
    EXPECT_EQ(model()->getPosition(), rest + Vec2(15, -45));
    EXPECT_EQ(display("bathrobe")->getOpacity(), 255);
    EXPECT_EQ(display("model_0")->getOpacity(), 255);

    // The same page again: nothing.
    bath->pageChange(5);
    h->advance(0.6);
    EXPECT_TRUE(bath->isZoomed());
    EXPECT_DOUBLE_EQ(model()->getScale(), 1.5);

    display("towel_on_hair1")->setOpacity(255);
    display("wet_hair")->setOpacity(0);
    goPage(6);
    EXPECT_FALSE(bath->isZoomed());
    h->advance(0.5);
    EXPECT_DOUBLE_EQ(model()->getScale(), 1.0);
    EXPECT_EQ(model()->getPosition(), rest);
    EXPECT_EQ(display("wet_hair")->getOpacity(), 255);
    EXPECT_EQ(display("towel_on_hair1")->getOpacity(), 0);
    EXPECT_EQ(display("mess_hair")->getOpacity(), 0);
    EXPECT_EQ(display("bathrobe")->getOpacity(), 0);
    EXPECT_EQ(bath->getHotAir()->getLocalZOrder(), 0);
    EXPECT_EQ(bath->getPreviousPage(), 6);
}

TEST_F(BathSetupTest, ANewBathStartsWithTheCandleAndWaterFlagsClear) {
    ASSERT_NE(start(), nullptr);
    goPage(2);
    pull(tool(2, 1), Vec2(320, 280));
    release();
    goPage(1);
    tapTool(tool(1, 2));
    EXPECT_TRUE(BathScene::isWaterBusy());
    EXPECT_TRUE(BathScene::isCandleBusy());
    // Left in the middle of both.
    h->runScene(Scene::create());
    h->step(2);
    EXPECT_TRUE(BathScene::isCandleBusy());
    EXPECT_TRUE(BathScene::isWaterBusy());
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(BathScene::isCandleBusy());
    EXPECT_FALSE(BathScene::isWaterBusy());
    tapTool(tool(1, 2));
    EXPECT_TRUE(bath->getCandles()[0]->isVisible());
}

TEST_F(BathSetupTest, ACandleHeldAndThenSweptAlongTheBarTurnsThePageAndLightsNothing) {
    ASSERT_NE(start(), nullptr);
    Tool* candle = tool(1, 2);
    const Vec2 at = centreOf(candle);
    h->touchDown(at.x, at.y);
    h->advance(0.4);  // held until its use began
    for (int k = 1; k <= 12; ++k) h->touchMove(at.x - 25 * k, at.y + (k % 2 ? 2 : -2));
    h->touchUp(at.x - 300, at.y);
    h->advance(0.5);
    EXPECT_EQ(bath->getToolBar()->getCurPageIndex(), 1);
    // The second page is seen, its first tool in the first of its four
    // slots, and the candle has gone off with the first page.
    EXPECT_NEAR(centreOf(tool(2, 1)).x, 80, 1.0);
    EXPECT_LT(centreOf(candle).x, 0);
    for (Armature* c : bath->getCandles()) EXPECT_FALSE(c->isVisible());
}

}  // namespace
}  // namespace care_test
