// The make-up scene's voices and sounds per tool, and the scene built from
// a broken asset set (no grid panel, no model armature): it still runs.
#include <gtest/gtest.h>

#include "MakeUpFixture.h"

using namespace engine;

namespace makeup_test {
namespace {

// Runs the make-up scene through tool presses, holds and paint strokes and counts which effect
// files were played. Each test enters the scene first, since paging and tool lookups need it
// running, then reads its results from the audio record, the log or the pictures held in GameData.
// Assets that a test breaks are changed before that entry.
class VoicesTest : public MakeUpTest {
protected:
    static int said(const std::vector<std::string>& lines) {
        int n = 0;
        for (const std::string& l : lines) n += effects(l);
        return n;
    }
};

// One of these is picked per comment and the pick is not fixed, so tests add up all six counts
// with said() and expect 1 in total.
const std::vector<std::string> kL6 = {
    "sound/model/Make/make_style of the season.mp3", "sound/model/Make/make_wow.mp3",
    "sound/model/Make/make_i like the look.mp3",     "sound/model/Make/make_fantastic.mp3",
    "sound/model/Make/make_it is so different.mp3",  "sound/model/Make/make_camera ready.mp3"};
const char* const kHair = "sound/model/Make/make_how should i wear my hair.mp3";

// The second tap closes the grid inside the quiet period, so the count stays at 1. After 15.1 s
// the third tap may speak again and makes it 2.
TEST_F(VoicesTest, TheHairLineIsHeardOncePerQuietPeriodWhileItsGridOpensAndCloses) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(9);
    tapTool(tool(9, 1));
    EXPECT_TRUE(gridOpen());
    tapTool(tool(9, 1));
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(effects(kHair), 1);
    h->advance(15.1);  // the longest quiet period is 15.0 s
    tapTool(tool(9, 1));
    EXPECT_EQ(effects(kHair), 2);
}

TEST_F(VoicesTest, EachToolPlaysItsOwnSound) {
    ASSERT_NE(enterAndSettle(), nullptr);
    hold(tool(1, 1));  // the eye colour: a button sound on press
    EXPECT_EQ(effects("sound/tool/button2.mp3"), 1);
    EXPECT_TRUE(gridOpen());
    goPage(2);
    paint(tool(2, 1), Vec2(320, 580));  // an eyeliner: the model comments at the end
    EXPECT_EQ(said(kL6), 1);
    goPage(10);
    auto shortLine = [] {
        return effects("sound/model/Make/make_style of the season.mp3") + effects("sound/model/Make/make_wow.mp3");
    };
    // Both short lines are also in kL6, so the eyeliner's comment may already have counted here.
    // Comparing with this earlier sum keeps the check independent of that pick.
    const int before = shortLine();
    hold(tool(10, 1));  // the earrings: a short line
    EXPECT_EQ(shortLine(), before + 1);
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "earings");
}

TEST_F(VoicesTest, WithoutGridPanelOrModelTheSceneStillRunsAndSaves) {
    // Both changes to the asset set must come before the scene is entered, because it reads the
    // layout and the armature while it is built.
    put("studio/ui/make.json",
        "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"make_root\", \"size\": [640, 960]}}");
    std::filesystem::remove(root + "studio/animation/makeup/VORN7314_Bath2.ExportJson");
    ASSERT_NE(enterAndSettle(), nullptr);
    EXPECT_EQ(s->getModel(), nullptr);
    EXPECT_EQ(s->getGridView(), nullptr);
    EXPECT_NE(s->getAdapter(), nullptr);
    EXPECT_TRUE(h->log().contains("item_bg"));
    goPage(9);
    tapTool(tool(9, 1));
    // With no model to dress, the choice is still stored: index 1 ends up as hair id 2.
    s->itemClick(0, nullptr, 1);
    EXPECT_TRUE(h->log().contains("没有初始化MakeUp界面的模特..."));
    EXPECT_EQ(GameData::getInstance()->getHairId(), 2);
    // Emptied so that the message checked below can only come from the getMakeUpSprite call.
    h->log().clear();
    EXPECT_EQ(s->getMakeUpSprite("lip_gross")->getTexture(), nullptr);
    EXPECT_TRUE(h->log().contains("makeup model 未初始化..."));
    s->saveMakeUp();
    ASSERT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
    EXPECT_EQ(opaqueCount(GameData::getInstance()->getMakeUpSprite()), 0);  // fully transparent, still stored
}

TEST_F(VoicesTest, ASecondVisitStartsAFreshModelAndKeepsTheStoredPicturesUntilItSaves) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(7);
    paint(tool(7, 2), Vec2(320, 400));
    s->saveMakeUp();
    // Kept to compare pointers: entering the scene again must leave this very sprite in GameData.
    // It is not used after the second save, which may replace it.
    Sprite* first = GameData::getInstance()->getMakeUpSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(opaqueCount(first), 0);
    h->runScene(Scene::create());
    h->step(2);
    ASSERT_NE(enterAndSettle(), nullptr);
    ASSERT_NE(painter("lip_gross"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getMakeUpSprite(), first);
    s->saveMakeUp();
    EXPECT_EQ(opaqueCount(GameData::getInstance()->getMakeUpSprite()), 0);  // painting is not restored
}

}  // namespace
}  // namespace makeup_test
