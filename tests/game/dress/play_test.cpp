// Dressing the model by touch: the category boxes as a radio group with the
// desk's one-second lock, the grid sliding in only on a category's first
// show, clothes on bones (a table over pictures per bone, single pictures,
// a gap in the bones, hideMissing), tops and bottoms against dresses, the
// reward lock and its release, the accessory ids recorded, the sparkle and
// sound, the voice check, and the desk's slides.
#include "DressFixture.h"
#include "engine/extension/ScrollView.h"
#include "engine/particles/ParticleSystem.h"

using namespace engine;

namespace dress_test {
namespace {

class PlayTest : public DressTest {};

TEST_F(PlayTest, CategoryBoxesActAsARadioGroupAndLockTheDeskForASecond) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    ui::Widget* deskButton = widget(s, "desk_btn");
    ASSERT_NE(deskButton, nullptr);
    tapNode(box(s, "top"));
    EXPECT_EQ(effects("sound/tool/select7.mp3"), 1);
    EXPECT_EQ(s->getCategory(), "top");
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "top");
    EXPECT_EQ(s->getAdapter()->getCount(), iconCount("top"));
    EXPECT_TRUE(h->log().contains("name = top"));
    for (const std::string& name : btnName) {
        EXPECT_EQ(box(s, name)->isSelected(), name == "top") << name;
        EXPECT_EQ(box(s, name)->isEnabled(), name != "top") << name;
    }
    EXPECT_FALSE(deskButton->isEnabled());
    h->advance(0.9);
    EXPECT_FALSE(deskButton->isEnabled());
    h->advance(0.2);
    EXPECT_TRUE(deskButton->isEnabled());
    EXPECT_TRUE(s->getUpBox()->isEnabled());
    // The selected box cannot be tapped off.
    tapNode(box(s, "top"));
    EXPECT_TRUE(box(s, "top")->isSelected());
    EXPECT_EQ(effects("sound/tool/select7.mp3"), 1);
    // Hair has its own line.
    tapNode(box(s, "hair"));
    EXPECT_EQ(effects("sound/model/Make/make_how should i wear my hair.mp3"), 1);
}

TEST_F(PlayTest, AGridSlidesInOnlyTheFirstTimeItsCategoryIsShown) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    extension::ScrollView* view = s->getGridView()->getScrollView();
    tapNode(box(s, "dress"));  // 20 cards: more than the grid shows
    ASSERT_LT(view->minContainerOffset().y, 0);
    h->advance(0.5);
    const float halfway = static_cast<float>(view->getContentOffset().y);
    EXPECT_GT(halfway, view->minContainerOffset().y);
    EXPECT_LT(halfway, view->maxContainerOffset().y);
    h->advance(0.6);
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
    // The icons were read once: the second show brings the same cards back
    // at once, at the top.
    Node* firstCard = dynamic_cast<MenuItemSprite*>(gridItem(s, 0))->getNormalImage();
    chooseCategory(s, "hair");
    tapNode(box(s, "dress"));
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());
    EXPECT_EQ(dynamic_cast<MenuItemSprite*>(gridItem(s, 0))->getNormalImage(), firstCard);
    EXPECT_EQ(h->log().count("icon count = 20"), 1);
}

TEST_F(PlayTest, AnEmptyIconFolderIsListedOnceAndShowsAnEmptyGrid) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    javaside::drain();
    h->log().clear();
    s->changeGridData("scarf");
    EXPECT_EQ(s->getAdapter()->getCount(), 0);
    EXPECT_EQ(s->getGridView()->getMenu()->getChildrenCount(), 0);
    s->changeGridData("scarf");
    EXPECT_EQ(h->log().count("icon count = 0"), 1);
    EXPECT_EQ(countContaining(javaside::drain(), "listAssetFiles"), 1);
    // A missing card picture leaves a category without cards.
    std::filesystem::remove(root + "content/table.png");
    s->changeGridData("bag");
    EXPECT_EQ(s->getAdapter()->getCount(), 0);
}

TEST_F(PlayTest, ClothesGoOnTheCategorysBonesPictureByPicture) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    struct Case {
        const char* category;
        int item;
        bool hideMissing;
        std::vector<std::pair<std::string, std::string>> expected;  // bone, picture
    };
    const Case cases[] = {
        // One picture per bone.
        {"glove", 1, true, {{"glove_1", item("glove", 1, 1)}, {"glove_2", item("glove", 1, 2)}}},
        // Only 2.png: the first bone shows it, the second keeps glove 1...
        {"glove", 2, false, {{"glove_1", "content/makeup/glove/2.png"}, {"glove_2", item("glove", 1, 2)}}},
        // ...or shows nothing with hideMissing.
        {"glove", 2, true, {{"glove_1", "content/makeup/glove/2.png"}, {"glove_2", ""}}},
        // No picture at all: kept, or emptied.
        {"glove", 3, true, {{"glove_1", item("glove", 3, 1)}, {"glove_2", item("glove", 3, 2)}}},
        {"glove", 99, false, {{"glove_1", item("glove", 3, 1)}, {"glove_2", item("glove", 3, 2)}}},
        {"glove", 99, true, {{"glove_1", ""}, {"glove_2", ""}}},
        // bag_3 without bag_2: the loop stops at the gap.
        {"bag", 2, true, {{"bag_1", item("bag", 2, 1)}, {"bag_3", "fix/slot.png"}}},
    };
    h->log().clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " " << c.item << " hide " << c.hideMissing);
        s->changeClothes(c.category, c.item, c.hideMissing);
        for (const auto& [bone, picture] : c.expected) EXPECT_EQ(shown(s, bone), picture) << bone;
    }
    // Pictures that are not there are skipped without a word.
    EXPECT_EQ(h->log().count("content/makeup/glove"), 0);
    // A replaced picture leaves the texture cache at once.
    TextureCache* cache = TextureCache::getInstance();
    s->changeClothes("glove", 1, true);
    ASSERT_NE(cache->getTextureForKey(root + item("glove", 1, 1)), nullptr);
    h->step();  // the picture loaded for the change is let go with the frame
    s->changeClothes("glove", 3, true);
    EXPECT_EQ(cache->getTextureForKey(root + item("glove", 1, 1)), nullptr);
    EXPECT_NE(cache->getTextureForKey(root + item("glove", 3, 1)), nullptr);
    // A category without bones changes nothing and says nothing.
    h->log().clear();
    s->changeClothes("scarf", 1, true);
    EXPECT_EQ(h->log().count("Bone::"), 0);
}

TEST_F(PlayTest, TopsAndBottomsGiveWayToADressAndComeBackAfterIt) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    dress(s, "top", 3);
    dress(s, "bottom", 1);
    dress(s, "dress", 2);
    EXPECT_EQ(shown(s, "top_1"), "");
    EXPECT_EQ(shown(s, "bottom_1"), "");
    EXPECT_EQ(shown(s, "dress_1"), item("dress", 2, 1));
    dress(s, "bottom", 4);
    EXPECT_EQ(shown(s, "dress_1"), "");
    EXPECT_EQ(shown(s, "top_1"), item("top", 3, 1));
    EXPECT_EQ(shown(s, "bottom_1"), item("bottom", 4, 1));
    // A suit changes none of them.
    dress(s, "suits", 2);
    EXPECT_EQ(shown(s, "suits_1"), item("suits", 2, 1));
    EXPECT_EQ(shown(s, "top_1"), item("top", 3, 1));
    EXPECT_EQ(shown(s, "bottom_1"), item("bottom", 4, 1));
    EXPECT_EQ(shown(s, "dress_1"), "");
    // The border follows the pick.
    EXPECT_TRUE(borderOn(s, 2));
    EXPECT_FALSE(borderOn(s, 1));
}

TEST_F(PlayTest, EveryChangeSparklesOnItsFirstBoneWithASound) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    dress(s, "necklace", 2);
    EXPECT_EQ(effects("sound/tool/magic.mp3"), 1);
    ParticleSystem* sparkle = nullptr;
    for (Node* child : s->getContentLayer()->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) sparkle = p;
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getLocalZOrder(), 32767);
    const Vec2 centre = centreOf(display(s, "necklace_1"));
    EXPECT_NEAR(sparkle->getPosition().x, centre.x, 1e-3);
    EXPECT_NEAR(sparkle->getPosition().y, centre.y, 1e-3);
    // It removes itself when done.
    h->advance(2.0);
    for (Node* child : s->getContentLayer()->getChildren()) EXPECT_EQ(dynamic_cast<ParticleSystem*>(child), nullptr);
    // No first bone on the model (dress emptied): no sparkle.
    s->changeClothes("dress", 99, true);
    for (Node* child : s->getContentLayer()->getChildren()) EXPECT_EQ(dynamic_cast<ParticleSystem*>(child), nullptr);
}

TEST_F(PlayTest, ALockedItemOpensTheRewardPopUpUntilItsRewardIsClaimed) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(RewardingService::getInstance()->isFree("top", 7));
    chooseCategory(s, "top");
    const std::string before = shown(s, "top_1");
    auto badgeOn = [&](int n) { return gridItem(s, n - 1)->getChildrenCount() > 1; };
    EXPECT_TRUE(badgeOn(8));
    EXPECT_FALSE(badgeOn(7));
    chooseItem(s, 8);
    EXPECT_NE(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(shown(s, "top_1"), before);
    EXPECT_EQ(effects("sound/tool/magic.mp3"), 0);
    EXPECT_TRUE(borderOn(s, 4));

    // Close the pop-up; two claims free top 8 and the grid drops its badge.
    s->removeChildByTag(kRewardingLayerTag);
    h->step();
    RewardingService::getInstance()->getRewardClick();
    RewardingService::getInstance()->getRewardClick();
    ASSERT_TRUE(RewardingService::getInstance()->isFree("top", 7));
    EXPECT_FALSE(badgeOn(8));
    h->advance(0.2);
    chooseItem(s, 8);
    EXPECT_EQ(s->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(shown(s, "top_1"), item("top", 8, 1));
}

TEST_F(PlayTest, OnlyHairHeadwearEarringsAndNecklaceAreRecorded) {
    const std::pair<const char*, int (GameData::*)() const> recorded[] = {
        {"hair", &GameData::getHairId},
        {"headwear", &GameData::getHeadwearId},
        {"earings", &GameData::getEarringId},
        {"necklace", &GameData::getNecklaceId},
    };
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    GameData* data = GameData::getInstance();
    for (const auto& [category, getter] : recorded) {
        SCOPED_TRACE(category);
        dress(s, category, 3);
        EXPECT_EQ((data->*getter)(), 3);
    }
    const auto choicesBefore = data->getDefaultChoose();
    for (const char* category : {"top", "bottom", "dress", "suits", "glove", "bag", "shoes"}) {
        dress(s, category, 3);
        EXPECT_EQ(shown(s, std::string(category) + "_1"), item(category, 3, 1)) << category;
    }
    EXPECT_EQ(data->getDefaultChoose(), choicesBefore);
    EXPECT_EQ(data->getHairId(), 3);
}

TEST_F(PlayTest, ChangesWithinASecondShareOneVoiceCheck) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    chooseCategory(s, "top");
    EXPECT_FALSE(s->isScheduled(DressUpScene::kVoiceKey));
    for (int n = 1; n <= 5; ++n) {
        chooseItem(s, n);
        h->advance(0.1);
    }
    EXPECT_EQ(effects("sound/tool/magic.mp3"), 5);
    EXPECT_TRUE(s->isScheduled(DressUpScene::kVoiceKey));
    // Due one second after the first change, not after the last.
    h->advance(0.55);
    EXPECT_FALSE(s->isScheduled(DressUpScene::kVoiceKey));

    // Three checks in four say nothing; what is said comes from the list of
    // the category shown ("camera ready" stands twice in the bottom list).
    chooseCategory(s, "bottom");
    SimpleAudioEngine::getInstance()->clearRecord();
    const std::vector<std::string> bottom = {"sound/model/Dress/dress_what about a skirt.mp3",
                                             "sound/model/Make/make_camera ready.mp3",
                                             "sound/model/Dress/dress_beautiful color surely attracts eyes.mp3",
                                             "sound/model/Dress/dress_i am going to be the hot topic.mp3",
                                             "sound/model/Make/make_i like the look.mp3",
                                             "sound/model/Make/make_style of the season.mp3",
                                             "sound/model/Make/make_wow.mp3"};
    const int checks = 800;
    for (int i = 0; i < checks; ++i) s->delayToPlayMusic(0);
    int said = 0;
    for (const std::string& line : bottom) said += effects(line);
    EXPECT_EQ(static_cast<int>(SimpleAudioEngine::getInstance()->record().size()), said);
    EXPECT_NEAR(said / double(checks), 0.25, 0.06);
    EXPECT_NEAR(effects("sound/model/Make/make_camera ready.mp3") / double(said), 0.25, 0.08);
}

TEST_F(PlayTest, TheUpBoxSlidesTheDeskAndShoesLowerItOnce) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    ui::Widget* desk = s->getDesk();
    ui::CheckBox* up = s->getUpBox();
    ASSERT_EQ(desk->getPosition(), Vec2(0, 320));
    tapNode(up);
    EXPECT_TRUE(up->isSelected());
    EXPECT_FALSE(up->isEnabled());
    EXPECT_EQ(effects("sound/ui/button1.mp3"), 1);
    h->advance(0.3);
    EXPECT_EQ(desk->getPosition(), Vec2(0, 100));
    EXPECT_EQ(desk->getLayoutParameter()->getMargin(), ui::Margin(0, 560, 0, 100));
    EXPECT_TRUE(up->isEnabled());
    tapNode(up);
    h->advance(0.3);
    EXPECT_EQ(desk->getPosition(), Vec2(0, 320));
    EXPECT_EQ(desk->getLayoutParameter()->getMargin(), ui::Margin(0, 560, 0, 180));

    // Shoes bring the desk down and select the box without its sound.
    tapNode(box(s, "shoes"));
    EXPECT_TRUE(up->isSelected());
    EXPECT_FALSE(up->isEnabled());
    h->advance(0.3);
    EXPECT_EQ(desk->getPosition(), Vec2(0, 100));
    EXPECT_EQ(effects("sound/ui/button1.mp3"), 2);
    h->advance(0.8);
    EXPECT_TRUE(up->isEnabled());
    // Hair, then shoes again: the desk is down already and stays there.
    chooseCategory(s, "hair");
    chooseCategory(s, "shoes");
    EXPECT_EQ(desk->getPosition(), Vec2(0, 100));
    EXPECT_TRUE(up->isSelected());
}

}  // namespace
}  // namespace dress_test
