// The photo scene's set-up: the model rebuilt from GameData or the dressed
// one reused, make-up and jewellery on top, the star and mascot behind her,
// the blink, the analytics, music and greeting, the next button and the
// back key, and what the scene leaves behind when it goes.
#include <gtest/gtest.h>

#include "PhotoFixture.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "other/UtilSet.h"

using namespace photo_test;
using engine::Armature;
using engine::Node;

namespace {

// Checks what the photo scene builds from GameData when it starts, how it behaves over time, and
// what remains when it is left. The model is either built from the armature file or taken over
// from GameData, so the tests fill GameData, or remove the file, before they call start(). The
// helpers below go from a bone to the node it displays and on to that node's texture, which is
// compared by pointer with the cached one. Sounds and platform calls are recorded, and the tests
// empty those records where entry would blur a later count.
engine::Texture2D* textureOf(Node* display) {
    auto* sprite = dynamic_cast<engine::Sprite*>(display);
    return sprite ? sprite->getTexture() : nullptr;
}
engine::Texture2D* texture(const std::string& path) {
    return engine::TextureCache::getInstance()->addImage(path);
}
// Null for a missing bone. textureOf accepts null, since a dynamic_cast of null gives null, so the
// two can be chained without a check.
Node* shown(Armature* model, const std::string& bone) {
    engine::Bone* b = model->getBone(bone);
    return b ? b->getDisplayRenderNode() : nullptr;
}
// A missing bone gives -99 and not -1, because -1 is the index of a bone that shows nothing. A
// misspelt bone name therefore fails a test instead of passing as empty.
int shownIndex(Armature* model, const std::string& bone) {
    engine::Bone* b = model->getBone(bone);
    return b ? b->getCurrentDisplayIndex() : -99;
}

}  // namespace

TEST_F(PhotoTest, RebuiltModelWearsTheChosenModelsDefaultsWithoutDressGloveBagOrSuit) {
    // Has to be set before start(), as the scene picks her pictures while it is set up. Model id 1
    // uses the folders named model2.
    GameData::getInstance()->setModelId(1);
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    Armature* model = p->getModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getParent(), p->getContentLayer());
    // One above the superstar at 50 and two above the mascot at 49, which puts her in front of
    // both.
    EXPECT_EQ(model->getLocalZOrder(), 51);
    EXPECT_EQ(model->getPosition(), engine::Vec2(400.5, 410.5));

    // Her own body, eye and brow pictures.
    EXPECT_EQ(textureOf(shown(model, "f_model")), texture("studio/animation/dress/model2/model.png"));
    EXPECT_EQ(textureOf(shown(model, "f_eye")), texture("studio/animation/dress/model2/h_eye.png"));
    EXPECT_EQ(textureOf(shown(model, "f_brow")), texture("studio/animation/spa/model2/brow.png"));
    // Eyes open; no painted eye shadow, so the eye-shadow bone is clear.
    EXPECT_EQ(shown(model, "f_close_eye")->getOpacity(), 0);
    EXPECT_EQ(shown(model, "eye_shadow")->getOpacity(), 0);

    // Defaults of model 1: hair 1 on both hair bones, top 1 from its single
    // picture on the first bone and the second emptied, bottom 4 and shoes 4
    // have no pictures, so their bones show nothing.
    EXPECT_EQ(textureOf(shown(model, "hair_1")), texture("content/makeup/hair/1_1.png"));
    EXPECT_EQ(textureOf(shown(model, "hair_2")), texture("content/makeup/hair/1_2.png"));
    EXPECT_EQ(textureOf(shown(model, "top_1")), texture("content/makeup/top/1.png"));
    // The tops, bottoms and shoes here are empty because of the defaults; the last four are empty
    // because a rebuilt model wears no dress, glove, bag or suit.
    for (const char* empty : {"top_2", "bottom_1", "bottom_2", "shoes_1", "dress_1", "glove_1", "bag_1", "suits_1"})
        EXPECT_EQ(shownIndex(model, empty), -1) << empty;
    // Ids of 0 leave those bones as the armature has them.
    for (const char* kept : {"headwear_1", "necklace_1", "earings_1", "make"})
        EXPECT_EQ(shownIndex(model, kept), 0) << kept;
    EXPECT_EQ(GameData::getInstance()->getDefaultChoose()["hair"], 1);
}

TEST_F(PhotoTest, StarAndMascotStandBehindTheModelAndTheCaptureShowsThatOrder) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getStarSprite(), nullptr);
    ASSERT_NE(p->getMascot(), nullptr);
    EXPECT_EQ(p->getStarSprite()->getLocalZOrder(), 50);
    EXPECT_EQ(p->getMascot()->getLocalZOrder(), 49);
    EXPECT_EQ(p->getStarSprite()->getPosition(), engine::Vec2(268.5, 464));
    EXPECT_EQ(p->getMascot()->getPosition(), kMascotPlace);
    ASSERT_EQ(p->getMascotPositions().size(), 5u);
    EXPECT_EQ(p->getMascotPositions()[3], engine::Vec2(27.91, 505.91));

    // The whole visible area drawn the way the photo draws it.
    engine::RenderTexture* shot =
        UtilSet::getInstance()->captureScreen({p->getBgLayer(), p->getContentLayer()}, engine::Size(640, 960));
    ASSERT_NE(shot, nullptr);
    // The image belongs to the test from here on and is released at the end.
    engine::Image* image = shot->newImage(true);
    // Only the background and content layers were captured, so no button can cover a sampled
    // point. Each point lies where the expected picture is on top. The last one, 410, 400, is
    // close to the model's own position and would show the mascot's colour if the z orders were
    // swapped.
    EXPECT_TRUE(near(pixel(image, 20, 20), kBackground)) << pixel(image, 20, 20);
    EXPECT_TRUE(near(pixel(image, 268, 500), kStar0)) << pixel(image, 268, 500);
    EXPECT_TRUE(near(pixel(image, 490, 470), kMascot)) << pixel(image, 490, 470);
    // The body covers the mascot where they overlap.
    EXPECT_TRUE(near(pixel(image, 410, 400), kBody[0])) << pixel(image, 410, 400);
    image->release();
}

TEST_F(PhotoTest, DressedArmatureIsReusedWithMakeUpEyeColourAndJewelleryOnTop) {
    // The armature's data must be loaded before an armature can be created from it by name.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(PhotoScene::kModelFile));
    Armature* dressed = Armature::create("VORN7314_Bath2");
    ASSERT_NE(dressed, nullptr);
    // Still in the tree of the dress-up scene that dressed her.
    engine::Scene* dressScene = engine::Scene::create();
    // This scene never runs, so nothing else keeps it alive over the frames that follow. The
    // release at the end of the test balances this.
    dressScene->retain();
    dressScene->addChild(dressed);
    // Serves as a marker: a rebuilt model has its dress bone emptied, so index 0 later on shows
    // that this armature was kept as it was.
    dressed->getBone("dress_1")->changeDisplayWithIndex(0, true);
    GameData* data = GameData::getInstance();
    // With an armature in GameData the scene takes it over instead of building a new one.
    data->setGameArmature(dressed);

    putPicture("paint/make.png", 20, 20, {1, 2, 3});
    putPicture("paint/shadow.png", 20, 20, {4, 5, 6});
    data->setMakeUpSprite(engine::Sprite::create("paint/make.png"));
    data->setEyeShadowSprite(engine::Sprite::create("paint/shadow.png"));
    data->setEyeId(2);
    data->setHairId(5);
    data->setHeadwearId(2);
    data->setEarringId(4);
    data->setNecklaceId(3);

    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getModel(), dressed);
    EXPECT_EQ(dressed->getParent(), p->getContentLayer());
    // A node has one parent at a time, so the scene must take her out of the old tree before
    // adding her to its own content layer.
    EXPECT_EQ(dressScene->getChildrenCount(), 0u);
    // Not rebuilt: what the dress-up scene put on stays.
    EXPECT_EQ(shownIndex(dressed, "dress_1"), 0);

    auto* make = dynamic_cast<engine::Skin*>(shown(dressed, "make"));
    ASSERT_NE(make, nullptr);
    // The skin must use the very texture of GameData's sprite; a copy with equal pixels would
    // fail.
    EXPECT_EQ(make->getTexture(), data->getMakeUpSprite()->getTexture());
    EXPECT_TRUE(make->isFlippedY());
    auto* shadow = dynamic_cast<engine::Skin*>(shown(dressed, "eye_shadow"));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getTexture(), data->getEyeShadowSprite()->getTexture());
    // Painted eye shadow is fully opaque, whereas a model without any has this bone at opacity 0.
    EXPECT_EQ(shadow->getOpacity(), 255);

    // Eye colour 2 drawn at 0.3: 101 x 51 becomes 30 x 15, flipped.
    auto* eye = dynamic_cast<engine::Skin*>(shown(dressed, "f_eye"));
    ASSERT_NE(eye, nullptr);
    // 101 x 0.3 is 30.3 and 51 x 0.3 is 15.3; the fractions are dropped.
    EXPECT_EQ(eye->getContentSize(), engine::Size(30, 15));
    EXPECT_TRUE(eye->isFlippedY());

    EXPECT_EQ(textureOf(shown(dressed, "hair_1")), texture("content/makeup/hair/5_1.png"));
    // Hair 5 shows on the first hair bone only, and the second is emptied so that no part of
    // another hairstyle stays behind it.
    EXPECT_EQ(shownIndex(dressed, "hair_2"), -1);
    // The picture names follow different patterns: headwear and earrings use the bare id, while
    // the necklace adds _1 for its bone.
    EXPECT_EQ(textureOf(shown(dressed, "headwear_1")), texture("content/makeup/headwear/2.png"));
    EXPECT_EQ(textureOf(shown(dressed, "necklace_1")), texture("content/makeup/necklace/3_1.png"));
    EXPECT_EQ(textureOf(shown(dressed, "earings_1")), texture("content/makeup/earings/4.png"));
    // Goes through all the bones, so those the scene gave no new picture must have the blend mode
    // too.
    for (auto& entry : dressed->getBoneDic())
        EXPECT_EQ(entry.second->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED) << entry.first;

    // The scene goes; GameData's armature survives, out of every tree.
    h->runScene(engine::Scene::create());
    // Two frames let the scene change happen and the photo scene go before the armature is looked
    // at.
    h->step(2);
    // A parent still set here would point to a layer that has gone, and the next scene could not
    // add her to its own tree.
    EXPECT_EQ(dressed->getParent(), nullptr);
    EXPECT_EQ(data->getGameArmature(), dressed);
    dressScene->release();
}

TEST_F(PhotoTest, AMissingArmatureIsLoggedAndTheSceneRunsWithoutModelStarOrMascot) {
    // Must come before start(), because the file is read during set-up. Without a model the scene
    // creates no star and no mascot either.
    std::filesystem::remove(root + PhotoScene::kModelFile);
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getModel(), nullptr);
    EXPECT_EQ(p->getStarSprite(), nullptr);
    EXPECT_EQ(p->getMascot(), nullptr);
    EXPECT_TRUE(h->log().contains("Can't init model,Please insure the file/cache armature is right."));
    // The rest of the scene still works.
    tap(kCameraButton);
    h->advance(0.3);
    EXPECT_TRUE(p->getPhotoFrame()->isVisible());
    // The order matters: the log keeps its lines, so the absence of this message has to be checked
    // before changeOtherModel is called and writes it.
    EXPECT_TRUE(h->log().contains("The other model is nullptr") == false);
    p->changeOtherModel("content/photo/people_0.png");
    EXPECT_TRUE(h->log().contains("The other model is nullptr"));
    // With no model there is nothing to dress, so the call only logs its message and returns.
    p->changeClothes("hair", 1, true);
    EXPECT_TRUE(h->log().contains("没有初始化dress界面的模特..."));
}

TEST_F(PhotoTest, TheEyesBlinkTwiceAfterTheSceneLongPauseAndTheClearEyeShadowStaysClear) {
    // Time counted from the scene's first frame.
    h->runScene(PhotoScene::scene());
    PhotoScene* p = photo();
    ASSERT_NE(p, nullptr);
    // The pause varies between 5 and 11 seconds, so the test asks the scene for its value and
    // times the checks below by it.
    const float d = p->getBlinkDelay();
    EXPECT_GE(d, 5.0f);
    EXPECT_LT(d, 11.0f);
    Node* closed = shown(p->getModel(), "f_close_eye");
    Node* shadow = shown(p->getModel(), "eye_shadow");
    // Stops 0.1 s before the first blink, when the eyes must still be open.
    h->advance(d - 0.1);
    EXPECT_EQ(closed->getOpacity(), 0);
    // Closed for 0.15 s, open for 0.25 s, twice (checked mid-way; the
    // scene's first frames ran before `now`).
    struct Moment {
        double at;
        int closedOpacity;
        bool shadowShown;
    };
    // Times count from the start of the blink. The eyes are closed from 0 to 0.15, open to 0.40,
    // closed to 0.55 and then open, so the first four moments fall well inside one phase each and
    // 0.9 shows that no third blink follows.
    const Moment moments[] = {{0.07, 255, false}, {0.25, 0, true}, {0.47, 255, false}, {0.65, 0, true}, {0.9, 0, true}};
    double now = d - 0.1;
    for (const Moment& m : moments) {
        // Advances by the difference from the last check. The first step is 0.07 + 0.1 = 0.17 s,
        // and since `now` is set from the moment itself, the waits don't add up an error.
        h->advance(d + m.at - now);
        now = d + m.at;
        EXPECT_EQ(closed->getOpacity(), m.closedOpacity) << m.at;
        EXPECT_EQ(shadow->isVisible(), m.shadowShown) << m.at;
        // The blink hides and shows the eye shadow through its visibility alone. If it set the
        // opacity, a model without eye shadow would show the bone's own picture after the first
        // blink.
        EXPECT_EQ(shadow->getOpacity(), 0) << m.at;
    }
    // The same pause again, counted from the last blink's start.
    h->advance(d - 0.9 + 0.07);
    EXPECT_EQ(closed->getOpacity(), 255);
}

TEST_F(PhotoTest, EntryLogsTheModulePlaysTheTrackFromItsStartAndGreetsOnce) {
    // The track is already playing when the scene starts and the record is cleared after that, so
    // the one call counted below is the scene starting it again.
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/Summer Dance Pop Guitar2.mp3");
    audio()->clearRecord();
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getName(), "Photo");
    EXPECT_EQ(audio()->count("playBackgroundMusic", "sound/bg/Summer Dance Pop Guitar2.mp3"), 1);
    EXPECT_EQ(effects("sound/model/Selfie/selfie_let me take a selfie.mp3"), 1);
    EXPECT_TRUE(h->log().contains("====================== UIButtonLayer"));
    const std::vector<std::string> calls = javaside::drain();
    // The call that ends the timed event contains this text too, so a count of 1 means that the
    // event has begun and not yet ended.
    EXPECT_EQ(countContaining(calls, "Photo_Play"), 1) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "AnalyticsCenterJni.sendScreenEvent(lumiere2.0_core_photo)"), 1);
    // Long enough for a repeated greeting to show up in the count.
    h->advance(20);
    EXPECT_EQ(effects("sound/model/Selfie/selfie_let me take a selfie.mp3"), 1);

    h->runScene(engine::Scene::create());
    h->step(2);
    // Leaving the scene ends the timed event that entry began, exactly once.
    EXPECT_EQ(countContaining(javaside::drain(), "flurryEndTimedEvent(Photo_Play"), 1);
}

TEST_F(PhotoTest, NextButtonHandsOverToTheBagWithoutTheBarsSoundOtherButtonsKeepTheirs) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    UIButtonLayer* bar = nullptr;
    for (Node* child : p->getUILayer()->getChildren())
        if (auto* b = dynamic_cast<UIButtonLayer*>(child)) bar = b;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 100);
    engine::ui::Widget* next = bar->getButton("pubic_btn_next");
    ASSERT_NE(next, nullptr);
    // The button's position is in its parent's coordinates, while a tap needs a point on the
    // screen.
    const engine::Vec2 at = next->getParent()->convertToWorldSpace(next->getPosition());
    // Cleared just before the tap, because the greeting played on entry would otherwise count as
    // an effect.
    audio()->clearRecord();
    javaside::drain();
    engine::Scene* photoScene = engine::Director::getInstance()->getRunningScene();
    tap(at);
    // The filter answered false: the bar played nothing of its own.
    EXPECT_EQ(audio()->count("playEffect"), 0);
    // The change of scene takes effect between frames, so the running scene is compared only after
    // stepping.
    h->step(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), photoScene);
    const std::vector<std::string>& modules = FlurryEventManager::getInstance()->getModules();
    // Calling back() on an empty vector is undefined, so the test stops here if no module was
    // logged.
    ASSERT_FALSE(modules.empty());
    EXPECT_EQ(modules.back(), "Bag");
}

TEST_F(PhotoTest, OtherBarButtonsKeepTheBarsSoundAndAction) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    UIButtonLayer* bar = nullptr;
    for (Node* child : p->getUILayer()->getChildren())
        if (auto* b = dynamic_cast<UIButtonLayer*>(child)) bar = b;
    ASSERT_NE(bar, nullptr);
    // The counterpart to the next button: here the bar plays its own sound and carries out its own
    // change of scene.
    engine::ui::Widget* map = bar->getButton("pubic_btn_map");
    ASSERT_NE(map, nullptr);
    const engine::Vec2 at = map->getParent()->convertToWorldSpace(map->getPosition());
    engine::Scene* photoScene = engine::Director::getInstance()->getRunningScene();
    audio()->clearRecord();
    tap(at);
    EXPECT_EQ(effects("sound/ui/button_previous.mp3"), 1);
    h->step(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), photoScene);
    // Passes if no module was logged or the last one is not the bag. The check for empty comes
    // first because back() needs an element.
    EXPECT_TRUE(FlurryEventManager::getInstance()->getModules().empty() ||
                FlurryEventManager::getInstance()->getModules().back() != "Bag");
}

TEST_F(PhotoTest, BackKeyGoesToTheHubThroughTheLoadingSceneWithAnInterstitial) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    // Drops the calls made on entry, so the interstitial counted below comes from the back key.
    javaside::drain();
    engine::Scene* photoScene = engine::Director::getInstance()->getRunningScene();
    h->keyBack();
    h->step();
    EXPECT_EQ(countContaining(javaside::drain(), "InterstitialAdsJni.show"), 1);
    // Input is locked on the scene being left.
    EXPECT_NE(photoScene->getChildByTag(kUtilSetLockTag), nullptr);
    // Gives the change time to reach the loading scene, which stands between the photo scene and
    // the hub.
    h->advance(1.5);
    EXPECT_NE(dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}
