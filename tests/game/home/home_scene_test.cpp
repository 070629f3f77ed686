// The home screen played the way a child plays it: taps on the four model
// buttons through the real dispatcher, the intro through the frame loop, the
// back key through the key dispatch, and the platform calls observed on the
// desktop Java side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../bridge_jvm/JavaSide.h"
#include "FailingAllocation.h"
#include "HomeFixture.h"
#include "communal/GameData.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "other/ArmatureShapeButton.h"
#include "other/UtilSet.h"
#include "scene/HomeScene.h"
#include "scene/StreetViewScene.h"

using namespace engine;
using engine::ui::Widget;
using salon_test::countContaining;

namespace {

// Ordered by model number, counted from 0: model n speaks kVoices[n - 1], so a tap on model 2
// plays kVoices[1].
const char* const kVoices[] = {
    "sound/model/character introduction/model_Nadia.mp3", "sound/model/character introduction/model_Livia.mp3",
    "sound/model/character introduction/model_Odette.mp3", "sound/model/character introduction/model_Perrine.mp3"};
const char* const kMusic = "sound/bg/Summer Dance Pop Guitar2.mp3";
const char* const kLogoFile = "studio/animation/home/logo/VORN_7314_home.ExportJson";

class HomeSceneTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(javaside::start());
        putWidgetPictures();
        putPopup();
        // The four images are the selection marks, named after their models and hidden at first;
        // markShown looks them up by these names.
        putLayout("studio/ui/home.json",
                  {image("1", 420, 620, "\"visible\": false"), image("2", 220, 620, "\"visible\": false"),
                   image("3", 190, 340, "\"visible\": false"), image("4", 520, 340, "\"visible\": false")});
        putPicture("content/bg/home_bg.jpg", 64, 96);
        putPicture("content/home/home_light.png", 20, 80);
        putPicture("content/ui/btn_PrivacyPolicy.png", 190, 56);
        putPicture("studio/animation/home/logo/logo.png", 440, 170);
        // The length of "in" matters to the intro test: 12 frames at 24 per second last half a
        // second, after which "stand by" takes over.
        putArmature(kLogoFile, "VORN_7314_home", "studio/animation/home/logo/logo.png",
                    {{"in", 12, false}, {"stand by", 24, true}});
        // All four models share this picture. Its 400 by 1000 points become the buttons' content
        // size, from which the touch areas below are worked out.
        putPicture("studio/animation/home/model.png", 400, 1000, 200);
        for (int n = 1; n <= 4; ++n)
            putArmature(
                "studio/animation/home/model" + std::to_string(n) + "/model" + std::to_string(n) + ".ExportJson",
                "model" + std::to_string(n), "studio/animation/home/model.png",
                {{"1", 24, true}, {"2", 12, false}, {"3", 24, true}, {"map_1", 24, true}});
        putParticle("particle/home_particle_bomb.plist");
        for (const char* v : kVoices) put(v, "ID3");
        put(kMusic, "ID3");
        // A static flag outlives each scene and test, so it is set again here; otherwise the
        // promotion test would depend on which tests ran before it.
        HomeScene::s_bFirstPromo = true;
        javaside::drain();
    }

    // Returns the home layer, which is the scene's first child and not the scene itself. That is
    // why tests look for the input lock on home->getParent(). Files and properties must be in
    // place before this call.
    HomeScene* runHome() {
        Scene* s = HomeScene::scene();
        EXPECT_NE(s, nullptr);
        h->runScene(s);
        auto* home = dynamic_cast<HomeScene*>(s->getChildren().at(0));
        EXPECT_NE(home, nullptr);
        return home;
    }
    // The middle of model n's touch area, in window points.
    static Vec2 touchPoint(HomeScene* home, int n) {
        // Aims at the touch area and not at the figure, because most of a figure takes no touch.
        // For model 1 the area spans x 360 to 460 and y 240 to 640, so the tap lands at (410,
        // 440).
        LayerColor* area = home->getModelButton(n)->getTouchArea();
        return area->convertToWorldSpace(Vec2(area->getContentSize().width / 2, area->getContentSize().height / 2));
    }
    void tapModel(HomeScene* home, int n) {
        Vec2 p = touchPoint(home, n);
        h->tap(p.x, p.y);
    }
    // In these tests "1" is the movement of a model at rest and "3" that of the selected one. The
    // model must have been built, since the pointer is not checked.
    static std::string movement(HomeScene* home, int n) {
        return home->getModel(n)->getAnimation()->getCurrentMovementID();
    }
    // A mark missing from the layout counts as not shown, so a check for true also proves that the
    // mark was found.
    static bool markShown(HomeScene* home, int n) {
        Widget* mark = UtilSet::getInstance()->findViewByName(home->getRoot(), std::to_string(n));
        return mark && mark->isVisible();
    }
};

TEST_F(HomeSceneTest, TheModelsAreArmatureButtonsWithTheirMargins) {
    HomeScene* home = runHome();
    struct Row {
        int n;
        Vec2 centre;
        double left, bottom;
    };
    // Each row gives the expected centre and the two margins that differ between models. Model 3
    // has a left margin of 10, so her area is 400 - 10 - 100 = 290 wide, while the others get 100.
    for (const Row& r : {Row{1, {360, 140}, 200, 0}, Row{2, {160, 140}, 200, 0}, Row{3, {130, -140}, 10, 0},
                         Row{4, {460, -140}, 200, 0}}) {
        ArmatureShapeButton* button = home->getModelButton(r.n);
        ASSERT_NE(button, nullptr) << r.n;
        EXPECT_EQ(button->getName(), std::to_string(r.n));
        EXPECT_EQ(button->getPosition(), r.centre) << r.n;
        EXPECT_EQ(button->getContentSize(), Size(400, 1000));
        EXPECT_FALSE(button->isPixelEnable());
        EXPECT_EQ(button->getCapturedImage(), nullptr);  // no capture with the pixel test off
        // Left and bottom margins place the area; right 100 and top 0 end it.
        EXPECT_EQ(button->getTouchArea()->getPosition(), Vec2(r.left, 600)) << r.n;
        EXPECT_EQ(button->getTouchArea()->getContentSize(), Size(400 - r.left - 100, 400)) << r.n;
        EXPECT_EQ(button->getLocalZOrder(), -1);
    }
    // Each model's file is loaded only while her button is built.
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(
            "studio/animation/home/model" + std::to_string(n) + "/model" + std::to_string(n) + ".ExportJson"));
    // The logo's file is treated differently from the models' files: it stays loaded as long as
    // home is up, and a later test checks that leaving unloads it.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(kLogoFile));
}

// A tap in window points and the name of the model that must take it. The points are written out,
// not computed from the buttons, so a shifted area is noticed.
struct TapCase {
    const char* name;
    double x, y;
    const char* selected;  // "" when no model takes the tap
};
// Lets the test library print a failing case by its name.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class HomeTapTest : public HomeSceneTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(HomeTapTest, ATapSelectsTheModelWhoseAreaItLandsIn) {
    const TapCase& c = GetParam();
    HomeScene* home = runHome();
    h->tap(c.x, c.y);
    EXPECT_EQ(home->getSelectedName(), c.selected);
}

// The points follow from centre, size and margins. Model 2 is centred on (160, 140), so her left
// edge is at -40 and her bottom at -360; with margins 200 and 600 her area covers x 160 to 260 and
// y 240 to 640. So (210, 500) is hers, while (300, 500) lies past her right margin.
INSTANTIATE_TEST_SUITE_P(Areas, HomeTapTest,
                         ::testing::Values(TapCase{"model1", 410, 400, "1"}, TapCase{"model2", 210, 500, "2"},
                                           TapCase{"model3", 100, 100, "3"}, TapCase{"model4", 510, 100, "4"},
                                           // Models 2 and 3 overlap here; 3 was built after 2.
                                           TapCase{"overlap_2_3", 200, 300, "3"},
                                           // Models 1 and 4 overlap at their edges; 4 was built after 1.
                                           TapCase{"overlap_1_4", 460, 300, "4"},
                                           // The lower part of a figure is not hers: it falls through.
                                           TapCase{"below_model1", 410, 100, ""},
                                           TapCase{"right_margin_model2", 300, 500, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks the whole choice: select model 2, change to 4, confirm 4 with a second tap, and follow the
// switch to the hub. A tap on another model moves the selection; only a repeated tap on the same
// one confirms.
TEST_F(HomeSceneTest, FirstTapSelectsSecondTapOfTheSameModelConfirmsHer) {
    HomeScene* home = runHome();
    // Lets the intro run past its start before the records are cleared, so its own sounds and
    // calls are not counted as effects of the taps.
    h->advance(1.0);
    audio()->clearRecord();
    javaside::drain();

    tapModel(home, 2);
    EXPECT_EQ(effects(kVoices[1]), 1);
    EXPECT_EQ(movement(home, 2), "3");
    for (int n : {1, 3, 4}) EXPECT_EQ(movement(home, n), "1") << n;
    EXPECT_TRUE(markShown(home, 2));

    // Taken as a baseline, because the first selection may already have stopped effects; the
    // change of model must add exactly one.
    int stops = audio()->count("stopAllEffects");
    tapModel(home, 4);
    EXPECT_EQ(audio()->count("stopAllEffects"), stops + 1);  // her voice stops the one before
    EXPECT_EQ(effects(kVoices[3]), 1);
    EXPECT_EQ(movement(home, 2), "1");
    EXPECT_EQ(movement(home, 4), "3");
    EXPECT_FALSE(markShown(home, 2));
    EXPECT_TRUE(markShown(home, 4));
    EXPECT_EQ(home->getSelectedName(), "4");
    javaside::drain();

    // Set to a value the confirmation does not produce here, so the 3 read below must come from
    // the tap. Ids count from 0, so model 4 is stored as 3.
    GameData::getInstance()->setModelId(0);
    tapModel(home, 4);
    EXPECT_EQ(effects(kVoices[3]), 1);  // no voice on the confirmation
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(movement(home, n), "1") << n;
        EXPECT_FALSE(markShown(home, n)) << n;
    }
    EXPECT_EQ(GameData::getInstance()->getModelId(), 3);
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "flurryLogEventWithParameters,ChooseModel, [ModelName, Perrine]"), 1)
        << ::testing::PrintToString(calls);
    // Confirming also clears the stage: the logo is hidden and the intro's burst is gone, both
    // from the layer and from the pointer home keeps.
    EXPECT_FALSE(home->getLogo()->isVisible());
    EXPECT_EQ(home->getBurst(), nullptr);
    EXPECT_EQ(home->getBurst(), home->getUILayer()->getChildByTag(kHomeBurstTag));
    EXPECT_NE(home->getParent()->getChildByTag(kUtilSetLockTag), nullptr);  // locked until the hub comes

    // The hub follows through the loading scene, with no switch ad.
    h->step();
    // A substring match on purpose: "AdsJni.show()" catches the interstitial, the cross-promotion
    // and the banner alike, so none of them may appear.
    EXPECT_EQ(countContaining(javaside::drain(), "AdsJni.show()"), 0);
    // Gives the loading scene up to 480 frames, then the check after the loop fails if the hub has
    // not come.
    for (int i = 0; i < 60 * 8 && !runningLayer<StreetViewScene>(); ++i) h->step();
    EXPECT_NE(runningLayer<StreetViewScene>(), nullptr);
}

// The first tap selects as usual and the failure is armed just for the confirming one. The switch
// must then be dropped as a whole: lock removed, same home layer still running, and a new choice
// possible.
TEST_F(HomeSceneTest, AConfirmationWhoseSwitchCannotBeBuiltLeavesTheScreenFree) {
    if (!home_test::canFailAllocations()) GTEST_SKIP() << "the sanitizer owns the allocator";
    HomeScene* home = runHome();
    h->advance(1.0);
    tapModel(home, 2);
    home_test::failNextAllocationOf(sizeof(LoadingScene));
    tapModel(home, 2);
    home_test::stopFailingAllocations();
    EXPECT_EQ(h->log().count("no loading scene; the switch is not made"), 1);
    EXPECT_EQ(home->getParent()->getChildByTag(kUtilSetLockTag), nullptr);
    h->advance(2.0);
    // Compares the pointer, so a home scene that had been built anew would not pass.
    EXPECT_EQ(runningLayer<HomeScene>(), home);
    // The player can still choose.
    tapModel(home, 3);
    EXPECT_EQ(home->getSelectedName(), "3");
}

// Fills the game data with non-zero values and starts the same music beforehand, so a home that
// leaves old choices alone or keeps a current track playing is caught.
TEST_F(HomeSceneTest, BuildingHomeStartsANewGameAndTheMusicFromItsStart) {
    GameData* data = GameData::getInstance();
    data->setModelId(2);
    data->setHairId(5);
    data->putChoose("top", 3);
    AudioUtil::getInstance()->playBackGroundMusic(kMusic);
    // Counted after the test's own start of the track, so the one extra start must come from
    // building home.
    int starts = audio()->count("playBackgroundMusic", kMusic);
    runHome();
    EXPECT_EQ(data->getModelId(), 0);
    EXPECT_EQ(data->getHairId(), 0);
    EXPECT_TRUE(data->getDefaultChoose().empty());
    EXPECT_EQ(audio()->count("playBackgroundMusic", kMusic), starts + 1);  // even though it was current
    EXPECT_EQ(audio()->musicPath(), kMusic);
}

// Checks the intro at three moments. Right after the scene starts the models already move but the
// logo has no movement; after 0.5 s the logo plays "in"; after another 0.5 s the burst is there
// and the logo has gone on to "stand by".
TEST_F(HomeSceneTest, TheIntroRunsOnceAfterTheTransitionHasFinished) {
    HomeScene* home = runHome();
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "sendScreenEvent(lumiere2.0_character)"), 1);
    EXPECT_EQ(countContaining(calls, "BannerAdsJni.remove()"), 1);
    Armature* logo = home->getLogo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getPosition(), Vec2(320, 800));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(movement(home, n), "1");
    // An empty name means that nothing has been played yet: the logo exists from the start but
    // waits for the transition.
    EXPECT_EQ(logo->getAnimation()->getCurrentMovementID(), "");
    h->advance(0.5);
    EXPECT_EQ(logo->getAnimation()->getCurrentMovementID(), "in");
    EXPECT_EQ(home->getBurst(), nullptr);
    h->advance(0.5);
    ASSERT_NE(home->getBurst(), nullptr);
    // The kept pointer and the tagged child must be the same node, so either way of reaching the
    // burst finds the one on the screen.
    EXPECT_EQ(home->getBurst(), home->getUILayer()->getChildByTag(kHomeBurstTag));
    EXPECT_EQ(home->getBurst()->getPosition(), Vec2(320, 640));
    // "in" is 12 frames at 24 per second; "stand by" follows its end.
    EXPECT_EQ(logo->getAnimation()->getCurrentMovementID(), "stand by");
    // Input was locked while the scene was built and is free now.
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildByTag(kUtilSetLockTag), nullptr);
}

// Builds home twice in one test. SetUp has armed the static flag, the first build uses it up, and
// the second must find it spent.
TEST_F(HomeSceneTest, ThePromotionIsAskedForOnTheFirstHomeOfTheProcessOnly) {
    runHome();
    EXPECT_EQ(countContaining(javaside::drain(), "PromoFlash.doPromoFlash"), 1);
    runHome();
    // One more frame gives a late request the chance to show up before the count of 0 is taken.
    h->step();
    EXPECT_EQ(countContaining(javaside::drain(), "PromoFlash.doPromoFlash"), 0);
}

// Opens the dialog twice: the first time the back key closes it and the game goes on, the second
// time "yes" ends it.
TEST_F(HomeSceneTest, TheBackKeyOffersToLeaveAndYesEndsTheGame) {
    HomeScene* home = runHome();
    h->advance(1.0);
    h->keyBack();
    auto* dialog = dynamic_cast<PopDialog*>(home->getChildByTag(PopDialog::kTag));
    ASSERT_NE(dialog, nullptr);
    auto* text = UtilSet::getInstance()->findViewByName<ui::Text*>(dialog->getRoot(), "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Are you sure you want to exit this game?");
    h->keyBack();  // the open dialog takes the key and closes
    h->step();
    EXPECT_EQ(home->getChildByTag(PopDialog::kTag), nullptr);
    EXPECT_EQ(h->exitCount(), 0);

    h->keyBack();
    // Looked up again, because the first dialog has been removed and the old pointer must not be
    // used any more.
    dialog = dynamic_cast<PopDialog*>(home->getChildByTag(PopDialog::kTag));
    ASSERT_NE(dialog, nullptr);
    // Waits for the pop animation, so the button is at rest when its centre is measured for the
    // tap.
    h->advance(0.5);
    javaside::drain();
    Widget* yes = UtilSet::getInstance()->findViewByName(dialog->getRoot(), "pubic_btn_yes");
    Vec2 p = yes->convertToWorldSpace(Vec2(yes->getContentSize().width / 2, yes->getContentSize().height / 2));
    h->tap(p.x, p.y);
    EXPECT_EQ(countContaining(javaside::drain(), "SystemFunction.endSession()"), 1);
    EXPECT_EQ(h->exitCount(), 1);
    // The exit is already counted at the tap, but the director is checked for having ended after
    // one more frame.
    h->step();
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

TEST_F(HomeSceneTest, LeavingHomeUnloadsItsFilesAndEndsItsModuleEvent) {
    runHome();
    javaside::drain();
    h->runScene(Scene::create());
    // Lets a frame pass after the new scene is run, so that home has been left before its files
    // and calls are checked.
    h->step();
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(kLogoFile));
    // The match stops before the end of the argument list, so the test fixes the event's name and
    // not what is sent with it.
    EXPECT_EQ(countContaining(javaside::drain(), "flurryEndTimedEvent(Home_Play"), 1);
}

// Deletes one model's file before home is built. The missing model must leave an empty slot
// without moving the others: getModel(2) is null, while tapping 1 still selects and confirms model
// 1.
TEST_F(HomeSceneTest, AMissingModelIsSkippedAndTheOthersStillWork) {
    std::filesystem::remove(root + "studio/animation/home/model2/model2.ExportJson");
    h->log().clear();
    HomeScene* home = runHome();
    EXPECT_EQ(home->getModel(2), nullptr);
    EXPECT_TRUE(h->log().contains("The armature is nullpter"));
    tapModel(home, 1);
    EXPECT_EQ(home->getSelectedName(), "1");
    tapModel(home, 1);
    EXPECT_EQ(GameData::getInstance()->getModelId(), 0);
}

}  // namespace

namespace {

TEST_F(HomeSceneTest, ThePrivacyAndMoreGamesButtonsReachTheJavaSide) {
    putPicture("moregames/first.png", 160, 160);
    putPicture("moregames/button.png", 103, 142);
    putPicture("moregames/small.png", 45, 48);
    putPicture("moregames/moregame_mask.png", 120, 120);
    putPicture("moregames/icon.png", 80, 80);
    // The paths have to be set before runHome, as the more-games button is looked for among the
    // children home already has.
    javaside::setProperty("salon.moregames.first", root + "moregames/first.png");
    javaside::setProperty("salon.moregames.button", root + "moregames/button.png");
    javaside::setProperty("salon.moregames.small", root + "moregames/small.png");
    javaside::setProperty("salon.moregames.icons", root + "moregames/icon.png");
    HomeScene* home = runHome();
    h->advance(1.0);
    javaside::drain();

    // Flush right, 10 points below the top.
    Node* privacy = nullptr;
    // Picked by type, since the button is not looked up by name; with several matches the last one
    // would win.
    for (Node* c : home->getUILayer()->getChildren())
        if (dynamic_cast<ui::Button*>(c)) privacy = c;
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->getAnchorPoint(), Vec2(0, 1));
    // With a top left anchor and a 190 by 56 picture, the button covers x 450 to 640 and y 894 to
    // 950. The tap at (545, 922) is its middle: 95 from the right, and 10 plus 28 from the top.
    EXPECT_EQ(privacy->getPosition(), Vec2(640 - 190, 960 - 10));
    h->tap(640 - 95, 960 - 38);
    EXPECT_EQ(countContaining(javaside::drain(), "AppActivity.openURL("), 1);

    Node* more = nullptr;
    // Recognised by its drawing order of 9999 among the home layer's own children; the privacy
    // button is on the UI layer instead.
    for (Node* c : home->getChildren())
        if (c->getLocalZOrder() == 9999) more = c;
    ASSERT_NE(more, nullptr) << "the more-games button is on the home layer";
    Rect box = more->getBoundingBox();
    h->tap(box.getMidX(), box.getMidY());
    EXPECT_EQ(countContaining(javaside::drain(), "MoreGamesJni.show(2, {})"), 1);
    for (const char* key :
         {"salon.moregames.first", "salon.moregames.button", "salon.moregames.small", "salon.moregames.icons"})
        javaside::clearProperty(key);
}

}  // namespace
