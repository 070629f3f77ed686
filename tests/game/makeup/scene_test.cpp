// The make-up scene played on the virtual clock: its set-up and intro
// scroll, the model per chosen model, the pre-chosen grid items, the reward
// badges and the locked grid items, the rules of the tools by position
// (lash styles, lip shades, the page-10 zoom, the pad's bones per page), and
// the item picks recorded in GameData.
#include <gtest/gtest.h>

#include "MakeUpFixture.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "engine/extension/ScrollView.h"
#include "service/Analytics.h"

using namespace engine;

namespace makeup_test {
namespace {

class SceneTest : public MakeUpTest {};

TEST_F(SceneTest, TheSceneIsBuiltWithBarPadModelAndSoundsAndScrollsToPageOneOnce) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(s->getName(), "Makeup");
    ASSERT_FALSE(FlurryEventManager::getInstance()->getModules().empty());
    EXPECT_EQ(FlurryEventManager::getInstance()->getModules().back(), "Makeup");

    ToolPageControl* bar = s->getToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPageCount(), 10);
    EXPECT_EQ(s->getCurrentPage(), 1);  // the bar's page when the table was read
    EXPECT_EQ(bar->getParent(), s->getUILayer());
    EXPECT_EQ(bar->getLocalZOrder(), 50);
    EXPECT_EQ(bar->getPosition(), Vec2(320, 5));
    EXPECT_EQ(ToolManager::getInstance()->getParent(), s->getContentLayer());
    EXPECT_EQ(ToolManager::getInstance()->getLocalZOrder(), 49);
    // The intro: page 9 scrolling to page 1 in 1.0 s, touches refused meanwhile.
    EXPECT_TRUE(bar->m_bBusy);
    h->advance(0.5);
    EXPECT_TRUE(bar->m_bBusy);
    h->advance(0.6);
    EXPECT_FALSE(bar->m_bBusy);
    EXPECT_EQ(bar->getCurPageIndex(), 0);
    s->onEnterTransitionDidFinish();  // a later notice does not scroll again
    EXPECT_FALSE(bar->m_bBusy);

    Tool* pad = s->getRemover();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getParent(), s->getContentLayer());
    EXPECT_EQ(pad->getPosition(), Vec2(20, 200));
    ASSERT_NE(pad->m_pToolBean, nullptr);
    EXPECT_EQ(pad->m_pToolBean->targets, std::vector<std::string>{"target"});
    EXPECT_EQ(pad->m_pToolBean->target, model());
    EXPECT_NE(dynamic_cast<Logic_11*>(pad->m_pLogic), nullptr);
    EXPECT_NE(s->getButtonLayer(), nullptr);

    ASSERT_NE(model(), nullptr);
    EXPECT_EQ(model()->getPosition(), Vec2(320, 500));
    for (const char* hidden : {"h_close_eye1", "rouge", "eyeliner_1", "eyelash_2", "eyelash_4", "h_eyelash",
                               "blusher_2", "headwear_1", "earings_1", "necklace_1"}) {
        EXPECT_EQ(display(hidden)->getOpacity(), 0) << hidden;
    }
    // The brushes' bones show their (empty) paint canvases from the start.
    for (const char* painted : {"eyeliner_0", "eye_shadow_1", "eye_shadow_2", "eyelash_1", "blusher_1", "lip_gross"})
        EXPECT_NE(painter(painted), nullptr) << painted;
    EXPECT_EQ(display("eyeliner_0")->getOpacity(), 255);
    EXPECT_EQ(shown("bathrobe"), "studio/animation/bath/model/replace/bathrobe_bath.png");
    EXPECT_EQ(shown("hair_1"), "studio/animation/makeup/model1/hair_style.png");
    EXPECT_EQ(shown("h_model1"), "studio/animation/bath/model/model1/h_model.png");
    EXPECT_FALSE(gridOpen());

    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    EXPECT_EQ(audio->count("playBackgroundMusic", "sound/bg/best-adventure-of-your-life.mp3"), 1);
    EXPECT_EQ(effects("sound/model/Make/make_mirror mirror on the wall.mp3"), 1);
    EXPECT_EQ(effects("sound/ui/Notification_blip.mp3"), 1);
}

TEST_F(SceneTest, EachModelOpensTheEyeAndHairGridsOnItsOwnItems) {
    const int eye[] = {4, 2, 4, 7};
    const int hair[] = {6, 1, 7, 3};
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m);
        resetGame(m);
        ASSERT_NE(enterAndSettle(), nullptr);
        EXPECT_EQ(shown("hair_1"), "studio/animation/makeup/model" + std::to_string(m + 1) + "/hair_style.png");
        tapTool(tool(1, 1));
        h->advance(0.6);
        EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "h_eye");
        EXPECT_TRUE(borderOn(eye[m]));
        goPage(9);
        tapTool(tool(9, 1));
        h->advance(0.6);
        EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "hair");
        EXPECT_TRUE(borderOn(hair[m]));
        EXPECT_FALSE(borderOn(hair[m] == 1 ? 2 : 1));
        h->runScene(Scene::create());
        h->step(2);
    }
}

TEST_F(SceneTest, ALockedBlusherSendsThePressBackAndOpensThePopUpUntilItsRewardIsClaimed) {
    ASSERT_NE(enterAndSettle(), nullptr);
    Tool* locked = tool(6, 4);
    ASSERT_NE(locked->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
    EXPECT_EQ(locked->getChildByTag(MakeUpScene::kRewardBadgeTag)->getLocalZOrder(), 65535);
    ASSERT_NE(tool(8, 4)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
    EXPECT_EQ(tool(6, 3)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);

    goPage(6);
    hold(locked);
    EXPECT_NE(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(s->getGridTool(), nullptr);
    s->removeChildByTag(kRewardingLayerTag);
    tapTool(locked);
    EXPECT_NE(s->getChildByTag(kRewardingLayerTag), nullptr);
    s->removeChildByTag(kRewardingLayerTag);
    h->step();

    for (int i = 0; i < 3; ++i) RewardingService::getInstance()->getRewardClick();
    EXPECT_EQ(locked->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
    EXPECT_NE(tool(8, 4)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
    hold(locked);
    EXPECT_EQ(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(s->getGridTool(), locked);

    // The lip colour (8, 4) waits for the twelfth claim.
    for (int i = 3; i < 11; ++i) RewardingService::getInstance()->getRewardClick();
    EXPECT_NE(tool(8, 4)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
    RewardingService::getInstance()->getRewardClick();
    EXPECT_EQ(tool(8, 4)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
}

TEST_F(SceneTest, ALashStyleGivesTheFourBrushesItsPicturesAndShade) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(4);
    for (int style = 1; style <= 4; ++style) {
        SCOPED_TRACE(style);
        tapTool(tool(4, style));
        for (int k = 0; k < 4; ++k) {
            Tool* brush = tool(4, 5 + k);
            const std::string want =
                root + "makeup/eye_lashes/eye_lashes" + std::to_string((style - 1) * 4 + k + 1) + ".png";
            EXPECT_EQ(brush->m_pUseImg->getTexture()->getPath(), want);
            EXPECT_EQ(dynamic_cast<Logic_MakeUp*>(brush->m_pLogic)->m_nIndex, style);
        }
    }
    EXPECT_EQ(effects("sound/tool/select7.mp3"), 4);
}

TEST_F(SceneTest, EachLipToolPaintsTheShadeOfItsPlaceAndTheModelComments) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(7);
    tapTool(tool(7, 5));
    auto* logic = dynamic_cast<Logic_MakeUp*>(tool(7, 5)->m_pLogic);
    EXPECT_EQ(logic->m_nIndex, 5);
    tapTool(tool(7, 5));
    EXPECT_EQ(logic->m_nIndex, 5);
    int voices = 0;
    for (const char* line : {"sound/model/Make/make_i like the look.mp3", "sound/model/Make/make_fantastic.mp3",
                             "sound/model/Make/make_it is so different.mp3", "sound/model/Make/make_camera ready.mp3"})
        voices += effects(line);
    EXPECT_EQ(voices, 1);  // the second tap falls in the line's quiet period
    goPage(8);
    hold(tool(8, 7));
    EXPECT_EQ(dynamic_cast<Logic_MakeUp*>(tool(8, 7)->m_pLogic)->m_nIndex, 7);
}

// The first stroke of a lip colour pulled straight from the bar shows on her
// lips in that colour's shade (lip n is (20 n, 0, 0)); so does the first of
// the next colour, on both lip pages.
TEST_F(SceneTest, TheFirstStrokeOfEachLipColourPaintsItsOwnShade) {
    ASSERT_NE(enterAndSettle(), nullptr);
    struct Stroke {
        int page, place;
    };
    for (const Stroke& c : {Stroke{7, 5}, Stroke{7, 2}, Stroke{8, 7}, Stroke{8, 3}}) {
        SCOPED_TRACE(std::to_string(c.page) + "," + std::to_string(c.place));
        if (s->getCurrentPage() != c.page) goPage(c.page);
        paint(tool(c.page, c.place), Vec2(kLipX, kLipY));
        h->advance(0.5);  // the brush back on the bar
        EXPECT_EQ(onScreen(kLipX, kLipY), (Px{20 * c.place, 0, 0, 255}));
    }
}

TEST_F(SceneTest, PageTenShrinksTheModelAndThePadWipesTheBonesOfEachPage) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(10);
    EXPECT_NEAR(model()->getScale(), 0.75, 1e-6);
    goPage(9);
    EXPECT_NEAR(model()->getScale(), 1.0, 1e-6);
    // A turn while a zoom runs starts no other.
    goPage(10);
    s->getToolBar()->scrollToPage(8, true);
    h->advance(0.1);
    s->getToolBar()->scrollToPage(9, true);
    h->advance(0.5);
    EXPECT_NEAR(model()->getScale(), 1.0, 1e-6);  // the growing zoom ran to its end

    const char* bones[] = {"", "{eyeliner_0}", "{eye_shadow_1,eye_shadow_2}", "{eyelash_1}", "{blusher_1}",
                           "{blusher_1}", "{lip_gross}", "{lip_gross}", "", ""};
    auto* pad = dynamic_cast<Logic_11*>(s->getRemover()->m_pLogic);
    ASSERT_NE(pad, nullptr);
    for (int page = 1; page <= 10; ++page) {
        SCOPED_TRACE(page);
        goPage(page);
        EXPECT_EQ(s->getRemover()->m_pToolBean->boneName, bones[page - 1]);
        if (page == 3) {
            ASSERT_EQ(pad->m_vScribbleNodes.size(), 2u);
            EXPECT_EQ(pad->m_vScribbleNodes.at(0), painter("eye_shadow_1"));
            EXPECT_EQ(pad->m_vScribbleNodes.at(1), painter("eye_shadow_2"));
        }
        if (page == 1 || page >= 9) {
            EXPECT_TRUE(pad->m_vScribbleNodes.empty());
        }
    }
}

TEST_F(SceneTest, AFreeNecklacePickDressesShowsAndRecordsIt) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(10);
    tapTool(tool(10, 2));
    ASSERT_TRUE(gridOpen());
    pick(3);
    EXPECT_EQ(shown("necklace_1"), "content/makeup/necklace/3_1.png");
    EXPECT_EQ(display("necklace_1")->getOpacity(), 255);
    EXPECT_EQ(GameData::getInstance()->getNecklaceId(), 3);
    EXPECT_TRUE(borderOn(3));
    EXPECT_EQ(effects("sound/tool/tweezers_pick.mp3"), 1);

    // Earrings: the table's category is the bones' "earings", which the
    // reward service reads as its "earrings": item 6 waits for reward 5.
    tapTool(tool(10, 1));
    pick(4);
    EXPECT_EQ(shown("earings_1"), "content/makeup/earings/4_1.png");
    EXPECT_EQ(GameData::getInstance()->getEarringId(), 4);
    ASSERT_FALSE(RewardingService::getInstance()->isFree("earings", 5));
    pick(6);
    EXPECT_NE(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(shown("earings_1"), "content/makeup/earings/4_1.png");
    EXPECT_EQ(GameData::getInstance()->getEarringId(), 4);
}

// The later scenes put the recorded number into the category's picture
// path ("content/makeup/<category>/<n>..."), so the number must name the
// picture the player saw on her here.
TEST_F(SceneTest, EachPickRecordsTheNumberOfThePictureSheWears) {
    struct Case {
        const char* what;
        int page, place;
        int item;  // 1-based, free in the reward table
        const char* rewardName;
        const char* bone;
        const char* picture;
        int (GameData::*recorded)() const;
    };
    const Case cases[] = {
        {"eye colour", 1, 1, 3, "h_eye", "h_eye_1", "content/makeup/h_eye/3_1.png", &GameData::getEyeId},
        {"hair", 9, 1, 4, "hair", "hair_1", "content/makeup/hair/4_1.png", &GameData::getHairId},
        {"headwear", 9, 2, 3, "headwear", "headwear_1", "content/makeup/headwear/3_1.png", &GameData::getHeadwearId},
        {"earrings", 10, 1, 4, "earrings", "earings_1", "content/makeup/earings/4_1.png", &GameData::getEarringId},
        {"necklace", 10, 2, 5, "necklace", "necklace_1", "content/makeup/necklace/5_1.png",
         &GameData::getNecklaceId},
    };
    ASSERT_NE(enterAndSettle(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RewardingService::getInstance()->isFree(c.rewardName, c.item - 1));
        EXPECT_EQ((GameData::getInstance()->*c.recorded)(), 0);  // a new game holds none
        goPage(c.page);
        tapTool(tool(c.page, c.place));
        ASSERT_TRUE(gridOpen());
        pick(c.item);
        EXPECT_EQ(shown(c.bone), c.picture);
        EXPECT_EQ((GameData::getInstance()->*c.recorded)(), c.item);
        tapTool(tool(c.page, c.place));  // closes the grid
        h->advance(0.6);
    }
    // Each entry holds its own pick: none was written by another grid.
    for (const Case& c : cases) EXPECT_EQ((GameData::getInstance()->*c.recorded)(), c.item) << c.what;
}

TEST_F(SceneTest, ALockedHairPickOpensThePopUpAndIsNeitherWornNorRecorded) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(9);
    tapTool(tool(9, 1));
    pick(4);
    EXPECT_EQ(GameData::getInstance()->getHairId(), 4);
    ASSERT_FALSE(RewardingService::getInstance()->isFree("hair", 8));
    pick(9);  // item 9 is a reward
    EXPECT_NE(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(shown("hair_1"), "content/makeup/hair/4_1.png");
    EXPECT_EQ(GameData::getInstance()->getHairId(), 4);
    EXPECT_EQ(effects("sound/tool/tweezers_pick.mp3"), 2);  // the sound still follows
}

TEST_F(SceneTest, AnEyeShadowPickGivesTheBrushItsPictureAndItsShade) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(3);
    Tool* brush = tool(3, 1);
    tapTool(brush);
    ASSERT_TRUE(gridOpen());
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "eye_shadow");
    // The shade grid of this table has no icons: the pick comes from the grid's callback.
    s->itemClick(0, nullptr, 2);
    EXPECT_EQ(dynamic_cast<Logic_MakeUp*>(brush->m_pLogic)->m_nIndex, 3);
    EXPECT_EQ(brush->m_pUseImg->getTexture()->getPath(), root + "makeup/eye_shadow_brush/eye_shadow_brush3_u.png");
}

}  // namespace
}  // namespace makeup_test
