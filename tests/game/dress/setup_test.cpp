// The dress-up scene as it comes on screen: the model of a new game in her
// default outfit (a table over the four models), the face skins and the
// make-up hand-over, the eye colour at 0.3 of its size, the hair grid with
// its border, the intro once per scene object, and a second visit that
// reuses the dressed armature.
#include "DressFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ScrollView.h"

using namespace engine;

namespace dress_test {
namespace {

class SetupTest : public DressTest {};

TEST_F(SetupTest, ANewGameShowsEachModelInHerDefaultOutfit) {
    struct Case {
        int model, hair, top, bottom, shoes;
    };
    const Case cases[] = {{0, 6, 4, 5, 3}, {1, 1, 1, 4, 4}, {2, 7, 4, 5, 2}, {3, 3, 4, 5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model);
        resetGame(c.model);
        DressUpScene* s = enter();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->getModel(), nullptr);
        EXPECT_TRUE(s->isModelReady());
        EXPECT_EQ(shown(s, "hair_1"), item("hair", c.hair, 1));
        EXPECT_EQ(shown(s, "top_1"), item("top", c.top, 1));
        EXPECT_EQ(shown(s, "bottom_1"), item("bottom", c.bottom, 1));
        EXPECT_EQ(shown(s, "shoes_1"), item("shoes", c.shoes, 1));
        EXPECT_EQ(shown(s, "shoes_2"), item("shoes", c.shoes, 2));
        for (const char* empty : {"dress_1", "glove_1", "bag_1", "suits_1"}) EXPECT_EQ(shown(s, empty), "") << empty;
        // Categories nobody wears start on item 1; the worn ones on the default.
        const auto chosen = GameData::getInstance()->getDefaultChoose();
        EXPECT_EQ(chosen.at("hair"), c.hair);
        EXPECT_EQ(chosen.at("dress"), 1);
        // The face: this model's pictures, eyes open, no make-up painted.
        const std::string m = std::to_string(c.model + 1);
        EXPECT_EQ(shown(s, "f_model"), "studio/animation/dress/model" + m + "/model.png");
        EXPECT_EQ(shown(s, "f_eye"), "studio/animation/dress/model" + m + "/h_eye.png");
        EXPECT_EQ(shown(s, "f_brow"), "studio/animation/spa/model" + m + "/brow.png");
        EXPECT_EQ(shown(s, "f_close_eye"), "studio/animation/bath/model/model" + m + "/h_close_eye.png");
        EXPECT_EQ(display(s, "f_close_eye")->getOpacity(), 0);
        EXPECT_EQ(display(s, "f_rouge")->getOpacity(), 255);
        EXPECT_EQ(display(s, "eye_shadow")->getOpacity(), 0);
        EXPECT_EQ(shown(s, "make"), "fix/slot.png");
        // Placed at (320, 440) of the design box at 0.9, in the content layer.
        EXPECT_EQ(s->getModel()->getParent(), s->getContentLayer());
        EXPECT_FLOAT_EQ(static_cast<float>(s->getModel()->getScale()), 0.9f);
        EXPECT_EQ(s->getModel()->getPosition(), Vec2(320, 440));
        // The hair grid, its border on the default hair; building was silent.
        EXPECT_EQ(s->getCategory(), "hair");
        EXPECT_EQ(s->getAdapter()->getCount(), iconCount("hair"));
        EXPECT_TRUE(box(s, "hair")->isSelected());
        for (int n = 1; n <= iconCount("hair"); ++n) EXPECT_EQ(borderOn(s, n), n == c.hair) << "card " << n;
        EXPECT_EQ(effects("sound/tool/magic.mp3"), 0);
        EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->musicPath(), "sound/bg/best-adventure-of-your-life.mp3");
        EXPECT_EQ(effects("sound/ui/Notification_blip.mp3"), 1);
        EXPECT_EQ(effects("sound/model/Dress/dress_what should i wear.mp3") +
                      effects("sound/model/Dress/dress_clock is ticking.mp3"),
                  1);
        h->runScene(Scene::create());
        h->step();
        engine::SimpleAudioEngine::getInstance()->clearRecord();
    }
}

TEST_F(SetupTest, PaintedMakeUpEyeColourAndAccessoriesFromTheMakeUpSceneAreWorn) {
    GameData* data = GameData::getInstance();
    RenderTexture* paint = RenderTexture::create(16, 16);
    paint->clear(1, 0, 0, 1);
    Sprite* makeUp = Sprite::createWithTexture(paint->getSprite()->getTexture());
    Sprite* shadow = Sprite::createWithTexture(paint->getSprite()->getTexture());
    data->setMakeUpSprite(makeUp);
    data->setEyeShadowSprite(shadow);
    data->setEyeId(4);
    data->setHairId(2);
    data->setHeadwearId(5);
    data->setEarringId(6);
    data->setNecklaceId(3);
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);

    auto* make = dynamic_cast<Skin*>(display(s, "make"));
    ASSERT_NE(make, nullptr);
    EXPECT_EQ(make->getTexture(), makeUp->getTexture());
    EXPECT_TRUE(make->isFlippedY());
    auto* eyeShadow = dynamic_cast<Skin*>(display(s, "eye_shadow"));
    ASSERT_NE(eyeShadow, nullptr);
    EXPECT_EQ(eyeShadow->getTexture(), shadow->getTexture());
    EXPECT_EQ(eyeShadow->getOpacity(), 255);
    // Eye colour 4: the 101 x 51 picture drawn at 0.3 into a 30 x 15 skin.
    auto* eye = dynamic_cast<Skin*>(display(s, "f_eye"));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(eye->getTexture()->getPixelsHigh(), 15);
    EXPECT_TRUE(eye->isFlippedY());

    EXPECT_EQ(shown(s, "hair_1"), item("hair", 2, 1));
    EXPECT_EQ(shown(s, "headwear_1"), item("headwear", 5, 1));
    EXPECT_EQ(shown(s, "earings_1"), "content/makeup/earings/6.png");
    EXPECT_EQ(shown(s, "necklace_1"), item("necklace", 3, 1));
    const auto chosen = data->getDefaultChoose();
    EXPECT_EQ(chosen.at("hair"), 2);
    EXPECT_EQ(chosen.at("headwear"), 5);
    EXPECT_EQ(chosen.at("earings"), 6);
    EXPECT_EQ(chosen.at("necklace"), 3);
    EXPECT_TRUE(borderOn(s, 2));
    EXPECT_FALSE(borderOn(s, 6));
}

// GameData starts a category nobody wears on item 1; the grid does not say
// she wears it.
TEST_F(SetupTest, ACategorySheDoesNotWearMarksNoCardUntilOneIsPutOn) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    for (const char* category : {"dress", "suits", "glove", "bag"}) {
        SCOPED_TRACE(category);
        ASSERT_EQ(GameData::getInstance()->getDefaultChoose().at(category), 1);
        chooseCategory(s, category);
        for (int n = 1; n <= iconCount(category); ++n) EXPECT_FALSE(borderOn(s, n)) << "card " << n;
        chooseItem(s, 2);
        EXPECT_TRUE(borderOn(s, 2));
        EXPECT_FALSE(borderOn(s, 1));
    }
    // What she wears from the start keeps its mark.
    chooseCategory(s, "top");
    EXPECT_TRUE(borderOn(s, 4));
}

TEST_F(SetupTest, ScaledSkinsTruncateTheirSizeAndAMissingPictureGivesNone) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    struct Case {
        float scale;
        int w, h;
    };
    for (const Case& c : {Case{0.3f, 30, 15}, Case{1.0f, 101, 51}, Case{0.5f, 50, 25}}) {
        Skin* skin = s->getScaleSkin("content/makeup/h_eye/4.png", c.scale);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getTexture()->getPixelsWide(), c.w) << c.scale;
        EXPECT_EQ(skin->getTexture()->getPixelsHigh(), c.h) << c.scale;
        EXPECT_TRUE(skin->isFlippedY());
    }
    Sprite* plain = s->getScaleSprite("content/makeup/h_eye/4.png", 0.3f);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 30);
    h->log().clear();
    EXPECT_EQ(s->getScaleSkin("content/makeup/h_eye/99.png", 0.3f), nullptr);
    EXPECT_GE(h->log().count("99.png"), 1);
    // Too small to show anything: no skin, no crash.
    EXPECT_EQ(s->getScaleSkin("content/makeup/h_eye/4.png", 0.001f), nullptr);
}

TEST_F(SetupTest, TheIntroRunsOncePerSceneObjectAndRaisesTheDesk) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    ui::Widget* desk = s->getDesk();
    ASSERT_NE(desk, nullptr);
    EXPECT_FALSE(s->isFirstEntry());
    EXPECT_TRUE(s->getGridView()->isVisible());
    EXPECT_FALSE(s->getUpBox()->isEnabled());
    EXPECT_EQ(desk->getPosition(), Vec2(0, 100));
    h->advance(0.5);
    // Raised by its height less the 80 points that show when it is down.
    EXPECT_EQ(desk->getPosition(), Vec2(0, 320));
    EXPECT_TRUE(s->getUpBox()->isEnabled());
    EXPECT_FALSE(s->getUpBox()->isSelected());
    const ui::Margin raised = desk->getLayoutParameter()->getMargin();
    EXPECT_EQ(raised, ui::Margin(0, 560, 0, 180));

    // The grid came in from its last items to its first over a second.
    extension::ScrollView* view = s->getGridView()->getScrollView();
    h->advance(0.6);
    EXPECT_EQ(view->getContentOffset(), view->minContainerOffset());

    // A second entry of the same scene object (after a scene pushed over
    // it) does not play the intro again.
    const Vec2 before = desk->getPosition();
    Director::getInstance()->pushScene(Scene::create());
    h->step();
    Director::getInstance()->popScene();
    h->step();
    h->advance(0.5);
    EXPECT_EQ(desk->getPosition(), before);
}

TEST_F(SetupTest, ASecondVisitReusesTheDressedArmatureAndTheRecordedChoices) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    dress(s, "top", 7);
    dress(s, "headwear", 5);
    Armature* model = s->getModel();
    GameData::getInstance()->setGameArmature(model);
    h->runScene(Scene::create());
    h->step();
    h->step();
    // The old scene is gone; the kept armature has no parent.
    EXPECT_EQ(model->getParent(), nullptr);

    DressUpScene* again = enter();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getModel(), model);
    EXPECT_EQ(shown(again, "top_1"), item("top", 7, 1));
    EXPECT_EQ(shown(again, "headwear_1"), item("headwear", 5, 1));
    // The recorded choices, not what the armature wears, place the borders:
    // top 7 was never recorded, headwear 5 was.
    h->advance(1.6);
    chooseCategory(again, "top");
    EXPECT_TRUE(borderOn(again, 4));
    EXPECT_FALSE(borderOn(again, 7));
    chooseCategory(again, "headwear");
    EXPECT_TRUE(borderOn(again, 5));
}

TEST_F(SetupTest, TheModelBlinksTwiceAfterTheDelayDrawnForTheScene) {
    DressUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    const float d = s->getBlinkDelay();
    EXPECT_GE(d, 5.0f);
    EXPECT_LT(d, 11.0f);
    Node* closed = display(s, "f_close_eye");
    Node* shadow = display(s, "eye_shadow");
    h->advance(d - 0.1);
    EXPECT_EQ(closed->getOpacity(), 0);
    EXPECT_TRUE(shadow->isVisible());
    h->advance(0.15);  // just after the delay: the first close
    EXPECT_EQ(closed->getOpacity(), 255);
    EXPECT_FALSE(shadow->isVisible());
    h->advance(0.15);  // open for 0.25 s
    EXPECT_EQ(closed->getOpacity(), 0);
    EXPECT_TRUE(shadow->isVisible());
    h->advance(0.25);  // the second close
    EXPECT_EQ(closed->getOpacity(), 255);
    h->advance(0.3);
    EXPECT_EQ(closed->getOpacity(), 0);
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(SetupTest, WithoutItsLayoutTheSceneHasNoWidgetsButDressesAndLeaves) {
    std::filesystem::remove(root + "studio/ui/dress.json");
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getRoot(), nullptr);
    EXPECT_EQ(s->getGridView(), nullptr);
    ASSERT_NE(s->getModel(), nullptr);
    EXPECT_EQ(shown(s, "hair_1"), item("hair", 6, 1));
    h->keyBack();
    EXPECT_EQ(GameData::getInstance()->getGameArmature(), s->getModel());
}

TEST_F(SetupTest, WithoutItsArmatureTheSceneStillRunsWithoutAModel) {
    std::filesystem::remove(root + "studio/animation/dress/VORN7314_Bath2.ExportJson");
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getModel(), nullptr);
    EXPECT_TRUE(h->log().contains("VORN7314_Bath2"));
    chooseCategory(s, "top");
    chooseItem(s, 2);
    h->advance(1.2);
    tapNode(widget(s, "next"));
    EXPECT_EQ(GameData::getInstance()->getGameArmature(), nullptr);
}

}  // namespace
}  // namespace dress_test
