// The spa scene's set-up through the real director and clock: what is built
// and where, the model's skins and hidden bones per chosen model, the
// concealer's picture per model, the intro scroll of the bar and the touches
// it refuses meanwhile, the music, the opening voice and the blink timer.
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "service/FlurryEventManager.h"

using namespace engine;

namespace spa_test {
namespace {

class SpaSetupTest : public SpaTest {};

TEST_F(SpaSetupTest, TheSceneIsBuiltWithItsBarModelAndSkins) {
    FlurryEventManager::getInstance()->clearModules();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(spa->getName(), "Spa");
    ASSERT_FALSE(FlurryEventManager::getInstance()->getModules().empty());
    EXPECT_EQ(FlurryEventManager::getInstance()->getModules().back(), "Spa");

    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getParent(), spa->getContentLayer());
    EXPECT_EQ(model()->getLocalZOrder(), -1);
    EXPECT_EQ(model()->getPosition(), Vec2(320, 480));

    ToolPageControl* bar = spa->getToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPageCount(), 7);
    EXPECT_EQ(bar->getParent(), spa->getUILayer());
    EXPECT_EQ(bar->getLocalZOrder(), 50);
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5, 0));
    EXPECT_EQ(bar->getPosition(), Vec2(320, 5));
    ToolManager* manager = ToolManager::getInstance();
    EXPECT_EQ(manager->getParent(), spa->getContentLayer());
    EXPECT_EQ(manager->getLocalZOrder(), 49);
    EXPECT_TRUE(manager->m_fnToolBegin && manager->m_fnToolMove && manager->m_fnToolEnd && manager->m_fnToolClick);

    // Skins of the first model: "h_eye_1" ends with the model's "h_eye",
    // "h_eye_2" keeps the eye picture.
    const struct {
        const char* bone;
        Size size;
    } skins[] = {
        {"facial_scrub", Size(300, 340)}, {"water_drop", Size(300, 340)}, {"bubble_on_face", Size(300, 340)},
        {"h_eye_1", Size(71, 45)},        {"h_eye_2", Size(70, 45)},      {"h_close_eye", Size(230, 41)},
        {"brow", Size(240, 25)},          {"h_model1", Size(360, 421)},   {"fur_1", Size(90, 21)},
        {"fur_2", Size(91, 21)},          {"towel_on_hair1", Size(200, 101)},
    };
    for (const auto& s : skins) {
        ASSERT_NE(display(s.bone), nullptr) << s.bone;
        EXPECT_EQ(display(s.bone)->getContentSize(), s.size) << s.bone;
    }
    for (const char* bone : {"h_eye", "eye_mask_1", "eye_mask_2", "facial_scrub", "facial_mask", "cream",
                             "facial_dullness", "dry_hair1", "wet_hair", "water_drop", "dark_circles_1"}) {
        EXPECT_FALSE(spa->isBoneShow(bone)) << bone;
    }
    for (const char* bone : {"red_eye1", "red_eye2", "h_eyelash", "doudou_3", "h_close_eye"}) {
        // "h_close_eye" is shown by the blink's movement only.
        if (std::string(bone) == "h_close_eye") continue;
        EXPECT_TRUE(spa->isBoneShow(bone)) << bone;
    }
    // Every bone uses premultiplied alpha.
    EXPECT_EQ(display("h_model1")->getOpacity(), 255);

    EXPECT_EQ(effectCount("sound/model/Spa/spa_my skin has some problems.mp3"), 1);
    EXPECT_EQ(effectCount("sound/ui/Notification_blip.mp3"), 1);
    auto music = sounds("playBackgroundMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "sound/bg/home-to-carolina.mp3");
    // The spa has no reward locks.
    for (int p = 1; p <= 7; ++p)
        for (int i = 1; tool(p, i); ++i) EXPECT_EQ(tool(p, i)->getChildByTag(46), nullptr);
}

TEST_F(SpaSetupTest, TheChosenModelGivesTheSkinsAndTheConcealersPicture) {
    const struct {
        int modelId;
        const char* darkCircles;
    } cases[] = {{0, "spa/dark_circles.png"},
                 {1, "spa/dark_circles.png"},
                 {2, "spa/dark_circles.png"},
                 {3, "spa/dark_circles1.png"}};
    for (const auto& c : cases) {
        GameData::getInstance()->setModelId(c.modelId);
        care_test::careJournal().clear();
        ASSERT_NE(start(), nullptr);
        Tool* concealer = tool(6, 1);
        ASSERT_NE(concealer->m_pToolBean, nullptr);
        EXPECT_EQ(concealer->m_pToolBean->targetPath, c.darkCircles) << c.modelId;
        // The logic set itself up again with the new picture.
        ASSERT_FALSE(care_test::careJournal().empty());
        EXPECT_EQ(care_test::careJournal().back(), std::string("refresh:") + c.darkCircles) << c.modelId;
        const int m = c.modelId + 1;
        EXPECT_EQ(display("h_eye_1")->getContentSize(), Size(71, 44 + m)) << c.modelId;
        EXPECT_EQ(display("h_model1")->getContentSize(), Size(360, 420 + m)) << c.modelId;
        EXPECT_EQ(display("towel_on_hair1")->getContentSize(), Size(200, 100 + m)) << c.modelId;
    }
}

TEST_F(SpaSetupTest, TheBarShowsPageSevenThenScrollsToPageOneOnceRefusingTouchesMeanwhile) {
    Scene* scene = SpaScene::scene();
    ASSERT_NE(scene, nullptr);
    h->runScene(scene);
    spa = dynamic_cast<SpaScene*>(scene->getChildren().at(0));
    ToolPageControl* bar = spa->getToolBar();
    EXPECT_FALSE(spa->isFirstEntry());
    EXPECT_TRUE(bar->m_bBusy);
    EXPECT_EQ(effectCount("sound/ui/Notification_blip.mp3"), 1);
    h->advance(0.4);
    const double halfway = bar->getPages().at(0)->getPositionX();
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -6 * 640.0);
    // A swipe on the bar while it scrolls turns no page.
    const Vec2 at = bar->convertToWorldSpace(Vec2(4, 4));
    h->drag(at, at + Vec2(300, 0), 6);
    EXPECT_EQ(spa->getCurrentPage(), 1);
    h->advance(0.7);
    EXPECT_FALSE(bar->m_bBusy);
    EXPECT_EQ(bar->getCurPageIndex(), 0);
    EXPECT_EQ(bar->getPages().at(0)->getPositionX(), 0);
    // A later transition end changes nothing.
    spa->onEnterTransitionDidFinish();
    EXPECT_FALSE(bar->m_bBusy);
    EXPECT_EQ(effectCount("sound/ui/Notification_blip.mp3"), 1);
}

TEST_F(SpaSetupTest, TheModelBlinksFirstAfterThreeSecondsThenAtItsInterval) {
    ASSERT_NE(start(), nullptr);  // 1.1 s on the stage
    EXPECT_TRUE(blinkArmed());
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "stand by");
    h->advance(1.85);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "stand by");
    h->advance(0.1);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "Animation1");
    // The interval lies between 5 and 9 s: no second blink before 5 s.
    model()->getAnimation()->play("stand by");
    h->advance(4.9);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "stand by");
    h->advance(4.1);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "Animation1");
}

TEST_F(SpaSetupTest, LeavingTheStageStopsMusicBlinkAndActionsAndANewSpaStartsAfresh) {
    ASSERT_NE(start(), nullptr);
    spa->runAction(DelayTime::create(5.0f));
    // Another scene takes the stage; the spa stays alive to be looked at.
    spa->retain();
    SpaScene* first = spa;
    const size_t stops = sounds("stopBackgroundMusic").size();
    h->runScene(SpaScene::scene());
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled("EyeAnimation", first));
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_GT(sounds("stopBackgroundMusic").size(), stops);
    first->release();
    // The new spa: the music from its beginning again, the intro scroll again.
    spa = dynamic_cast<SpaScene*>(Director::getInstance()->getRunningScene()->getChildren().at(0));
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(sounds("playBackgroundMusic").size(), 2u);
    EXPECT_TRUE(spa->getToolBar()->m_bBusy);
    EXPECT_EQ(effectCount("sound/ui/Notification_blip.mp3"), 2);
}

}  // namespace
}  // namespace spa_test
