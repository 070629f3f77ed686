// What the make-up leaves behind: lips painted through the bar onto the
// model and wiped with the pad, the two 512 x 512 pictures stored in
// GameData on every way out and every bar-button release, the hand-over to
// the dress-up scene and the back key to the street hub, and what the scene
// releases when it goes.
#include <gtest/gtest.h>

#include "MakeUpFixture.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/events/EventDispatcher.h"
#include "other/UtilSet.h"
#include "scene/DressUpScene.h"
#include "scene/StreetViewScene.h"

using namespace engine;

namespace makeup_test {
namespace {

using ResultsTest = MakeUpTest;

TEST_F(ResultsTest, PaintedLipsAreInTheSavedPictureUntilThePadWipesThem) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(7);
    tapTool(tool(7, 3));  // shade 3: (60, 0, 0)
    paint(tool(7, 3), Vec2(kLipX, kLipY));
    ASSERT_NE(painter("lip_gross"), nullptr);
    s->saveMakeUp();
    Sprite* makeUp = GameData::getInstance()->getMakeUpSprite();
    ASSERT_NE(makeUp, nullptr);
    EXPECT_GT(redInLips(makeUp), 20);
    EXPECT_EQ(texel(makeUp, 251, 165), (Px{60, 0, 0, 255}));
    Sprite* shadow = GameData::getInstance()->getEyeShadowSprite();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(opaqueCount(shadow), 0);  // no eye shadow shown

    // The pad on page 7 wipes the lips in quick strokes (several moves a
    // frame); the next picture has none.
    auto* pad = dynamic_cast<Logic_11*>(s->getRemover()->m_pLogic);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->m_vScribbleNodes.size(), 1u);
    EXPECT_EQ(pad->m_vScribbleNodes.at(0), painter("lip_gross"));
    pull(s->getRemover(), Vec2(kLipX - 30, kLipY - 6));
    for (float y : {kLipY - 6, kLipY + 6})
        for (int x = -30; x <= 30; x += 5) h->touchMove(kLipX + x, y);
    finger = Vec2(kLipX + 30, kLipY + 6);
    release();
    h->advance(0.5);
    s->saveMakeUp();
    EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), makeUp);
    EXPECT_EQ(redInLips(GameData::getInstance()->getMakeUpSprite()), 0);
}

TEST_F(ResultsTest, PaintedEyeShadowGoesToItsOwnPicture) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(3);
    display("eye_shadow_1")->setOpacity(255);
    paint(tool(3, 1), Vec2(320 - 60, 500 + 100));
    s->saveMakeUp();
    Sprite* shadow = GameData::getInstance()->getEyeShadowSprite();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getTexture()->getPixelsWide(), 512);
    // eye_shadow_1 stands at (-60, 100): in the picture at (191, 365).
    EXPECT_EQ(texel(shadow, 191, 365), (Px{0, 20, 0, 255}));
    EXPECT_EQ(texel(shadow, 311, 365).a, 0);
}

TEST_F(ResultsTest, TheNextToolSavesAndHandsOverToTheDressUpWithoutAnAd) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(10);
    ASSERT_EQ(GameData::getInstance()->getMakeUpSprite(), nullptr);
    tapTool(tool(10, 3));
    EXPECT_EQ(effects("sound/ui/button_next.mp3"), 1);
    EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
    EXPECT_NE(GameData::getInstance()->getEyeShadowSprite(), nullptr);
    EXPECT_EQ(opaqueCount(GameData::getInstance()->getMakeUpSprite()), 0);  // nothing painted
    Sprite* kept = GameData::getInstance()->getMakeUpSprite();
    // Input is locked while the scenes change.
    tapTool(tool(10, 3));
    EXPECT_EQ(effects("sound/ui/button_next.mp3"), 1);
    DressUpScene* dress = waitFor<DressUpScene>(5.0);
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(GameData::getInstance()->getMakeUpSprite(), kept);  // survives the scene
    int interstitials = 0;
    for (const std::string& line : javaside::drain()) interstitials += line.find("InterstitialAds") != std::string::npos;
    EXPECT_EQ(interstitials, 0);
}

TEST_F(ResultsTest, TheBackKeySavesAndGoesToTheStreetAndTheSceneCleansUp) {
    ASSERT_NE(enterAndSettle(), nullptr);
    h->keyBack();
    EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
    StreetViewScene* street = waitFor<StreetViewScene>(5.0);
    ASSERT_NE(street, nullptr);
    h->step(3);
    int ended = 0;
    for (const std::string& line : javaside::drain()) ended += line.find("flurryEndTimedEvent(Makeup_Play") != std::string::npos;
    EXPECT_EQ(ended, 1);  // the module event ends with the scene
    EXPECT_EQ(ToolManager::getInstance()->m_fnToolBegin, nullptr);
    EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("VORN7314_Bath2"), nullptr);
}

TEST_F(ResultsTest, TwoWaysOutInOneFrameLeaveOnce) {
    // The input lock stops touches, not keys: a back key can come in the
    // frame of another way out.
    for (bool nextTool : {false, true}) {
        SCOPED_TRACE(nextTool ? "next tool and back key" : "back key twice");
        resetGame(0);
        ASSERT_NE(enterAndSettle(), nullptr);
        Scene* running = Director::getInstance()->getRunningScene();
        if (nextTool) {
            goPage(10);
            const Vec2 p = centreOf(tool(10, 3));
            h->touchDown(p.x, p.y);
            h->touchUpWithBackKey(p.x, p.y);
        } else {
            h->keyBackTwice();
        }
        EXPECT_EQ(salon_test::Harness::childrenTagged(running, kUtilSetLockTag), 1);
        EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
        EXPECT_NE(waitFor<StreetViewScene>(5.0), nullptr);
        h->runScene(Scene::create());
        h->step();
    }
}

TEST_F(ResultsTest, EveryBarButtonReleaseStoresThePicturesAndTheButtonStillActs) {
    ASSERT_NE(enterAndSettle(), nullptr);
    UIButtonLayer* bar = s->getButtonLayer();
    ASSERT_NE(bar, nullptr);
    auto* toggle = dynamic_cast<ui::CheckBox*>(ui::Helper::seekWidgetByName(bar->getRootWidget(), "pubic_btn_close"));
    ASSERT_NE(toggle, nullptr);
    const bool wasSelected = toggle->isSelected();
    const Vec2 c = centreOf(toggle);
    h->touchDown(c.x, c.y);
    h->step();
    EXPECT_EQ(GameData::getInstance()->getMakeUpSprite(), nullptr);  // not on the press
    h->touchUp(c.x, c.y);
    h->step();
    EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
    EXPECT_NE(toggle->isSelected(), wasSelected);  // the bar's own action follows
}

}  // namespace
}  // namespace makeup_test
