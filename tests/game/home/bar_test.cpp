// The common button bar, driven as a player drives it: taps through the real
// dispatcher, animations through the frame loop, the banner and the other
// platform calls observed on the desktop Java side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../bridge_jvm/JavaSide.h"
#include "FailingAllocation.h"
#include "HomeFixture.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsJNI.h"
#include "platform/ads/AdsManager.h"
#include "scene/HomeScene.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"

using namespace engine;
using engine::ui::CheckBox;
using engine::ui::Widget;

namespace {

const std::vector<std::string> kRecorded = {"pubic_btn_close", "pubic_btn_home", "pubic_btn_more", "pubic_btn_music",
                                            "pubic_btn_rate"};

// Fixture for the bar tests. SetUp starts the desktop Java side with the network on, writes the
// pictures, pop-up, layout and sounds into the test's files, and runs an empty scene. A test then
// adds a bar with makeBar, taps it in window points, and reads the outcome from the drained Java
// calls, the audio record and the widgets.
class BarTest : public home_test::HomeTest {
protected:
    // The order matters: the base fixture comes first, the Java side must be up before a property
    // is set or an ad class is touched, and the files must exist before a bar is created from
    // them.
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(javaside::start());
        javaside::setProperty("salon.network", "true");
        // As at launch: the ad manager first, then the banner controller takes
        // the banner's reports over.
        AdsManager::getInstance();
        AdsController::getInstance()->setUpEnvoirment();
        putWidgetPictures();
        putPopup();
        // Each left margin is the button's x less 36, so 50 gives 14 and 210 gives 174. The tests
        // compare position and margin separately, so a button added here needs both values to
        // agree.
        putLayout(
            "studio/ui/btn_2.json",
            {checkBox("pubic_btn_close", 50, 910, margin(14, 14)), button("pubic_btn_home", 130, 910, margin(94, 14)),
             checkBox("pubic_btn_music", 210, 910, margin(174, 14)),
             button("pubic_btn_rate", 290, 910, margin(254, 14)), button("pubic_btn_more", 370, 910, margin(334, 14)),
             button("pubic_btn_reward", 510, 910, margin(474, 14)),
             button("pubic_btn_map", 590, 910, margin(554, 14))});
        // The files hold just a short stub, since the tests count effects by path and never listen
        // to the sound itself.
        for (const char* s : {"sound/ui/button_shop_pop.mp3", "sound/ui/button_next.mp3", "sound/ui/button2.mp3",
                              "sound/ui/button_common1.mp3", "sound/ui/got.mp3", "sound/ui/button_previous.mp3"})
            put(s, "ID3");
        scene = Scene::create();
        h->runScene(scene);
        // Drops the calls made during start-up, so that a test's first drain holds what its own
        // bar caused.
        javaside::drain();
    }
    void TearDown() override {
        // The property lives on the Java side, outside the fixture object, so it is taken back
        // here and does not carry over into the next test.
        javaside::clearProperty("salon.network");
        HomeTest::TearDown();
    }

    // A failed create is recorded without stopping the test and comes back as null, so callers
    // that expect trouble check the result themselves. The bar joins the running scene at once, at
    // order 100.
    UIButtonLayer* makeBar(bool bannerRoom, const std::string& layout = "studio/ui/btn_2.json") {
        UIButtonLayer* bar = UIButtonLayer::create(layout, bannerRoom);
        EXPECT_NE(bar, nullptr);
        if (bar) scene->addChild(bar, 100);
        return bar;
    }
    // The centre of a bar button in window points.
    static Vec2 centre(UIButtonLayer* bar, const std::string& name) {
        // The name must exist in the layout, because the result is used without a check. The point
        // is worked out from the widget's present place, so it follows a button that the collapse
        // has moved.
        Widget* w = bar->getButton(name);
        return w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2));
    }
    void tapButton(UIButtonLayer* bar, const std::string& name) {
        Vec2 p = centre(bar, name);
        h->tap(p.x, p.y);
    }
    // Expects a collapsed bar, which is how a new one starts. The close button is a toggle, so
    // calling this on an expanded bar would collapse it. The second wait lets the buttons arrive
    // and the toggle become usable again.
    void expand(UIButtonLayer* bar) {
        h->advance(0.5);  // the collapse and the toggle's rest
        tapButton(bar, "pubic_btn_close");
        h->advance(0.5);
    }
    // Compares whole strings, arguments included: "BannerAdsJni.setVisible(true)" does not match
    // the same call with false.
    static bool contains(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static int countOf(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    // A plain pointer with no retain of its own. Tests that switch scenes stop using it before the
    // new scene takes over.
    Scene* scene = nullptr;
};

// One row of the banner table: the first three flags are the input, the rest is what the bar and
// the Java side must show for it.
struct BannerCase {
    const char* name;
    bool bannerRoom;
    bool network;
    bool setAdsState;
    // Height right after create and the optional flag, before the bar is on the stage. It is -100
    // where the bar has already moved down for a banner.
    double startY;
    bool bannerShown;
    double yAfterLoaded;
};
// Found by the test library through the argument's namespace, so a failing row is reported by its
// name instead of its raw bytes.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class BarBannerTest : public BarTest, public ::testing::WithParamInterface<BannerCase> {};

// Takes one bar through its whole life: created, put on the stage, told of a loaded banner, told
// of a failed one, and removed. Show and hide must pair up, so bannerShown decides both the calls
// on entry and the setVisible(false) on leaving.
TEST_P(BarBannerTest, TheBarMakesRoomForTheBannerAndFollowsItsReports) {
    const BannerCase& c = GetParam();
    // Overrides the "true" from SetUp and has to come before create, because the starting height
    // checked below already depends on it.
    javaside::setProperty("salon.network", c.network ? "true" : "false");
    UIButtonLayer* bar = UIButtonLayer::create("studio/ui/btn_2.json", c.bannerRoom);
    ASSERT_NE(bar, nullptr);
    if (c.setAdsState) bar->setCurrentAdsState(true);
    EXPECT_DOUBLE_EQ(bar->getPositionY(), c.startY);  // before any banner has loaded
    // Empties the record between create and addChild, so the calls checked next come from the bar
    // entering the stage.
    javaside::drain();
    scene->addChild(bar);
    h->step();
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(contains(calls, "BannerAdsJni.setVisible(true)"), c.bannerShown);
    EXPECT_EQ(contains(calls, "BannerAdsJni.show()"), c.bannerShown);

    BannerAdsJNI::getInstance()->onBannerLoaded();
    EXPECT_DOUBLE_EQ(bar->getPositionY(), c.yAfterLoaded);
    // A failed load brings the bar to 0 in all rows: those at -100 come back up, and those that
    // never moved stay put.
    BannerAdsJNI::getInstance()->onBannerLoadFailed("no fill");
    EXPECT_DOUBLE_EQ(bar->getPositionY(), 0);

    bar->removeFromParent();
    h->step();
    EXPECT_EQ(contains(javaside::drain(), "BannerAdsJni.setVisible(false)"), c.bannerShown);
}

// The first two rows differ in the network alone: with it the bar starts at -100, without it the
// bar stays at 0 even when a load is reported. In the third row the flag brings the banner calls
// despite the missing network, but the bar moves only on the report.
INSTANTIATE_TEST_SUITE_P(Banner, BarBannerTest,
                         ::testing::Values(BannerCase{"room_and_network", true, true, false, -100, true, -100},
                                           BannerCase{"room_without_network", true, false, false, 0, false, 0},
                                           // The bath scene sets the flag itself: it starts at 0 and follows.
                                           BannerCase{"flag_set_by_scene", true, false, true, 0, true, -100},
                                           BannerCase{"no_room", false, true, false, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Children placed to cancel the bar's offset must be put back when the offset goes. With the bar
// at -100 a child at 100 sits on the window's origin; once the bar is at 0, the same child would
// hang 100 points too high.
TEST_F(BarTest, ALostBannerBringsTheDialogAndThePopUpBackToTheOrigin) {
    UIButtonLayer* bar = makeBar(true);
    h->step();
    ASSERT_DOUBLE_EQ(bar->getPositionY(), -100);
    PopDialog* dialog = PopDialog::showInNode(bar, "?", true, nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->setPosition(bar->convertToNodeSpace(Vec2(0, 0)));
    EXPECT_DOUBLE_EQ(dialog->getPositionY(), 100);
    // A bare node with the rewarding layer's tag is enough here, so no real reward pop-up has to
    // be built.
    Node* popUp = Node::create();
    popUp->setTag(kRewardingLayerTag);
    popUp->setPosition(0, 100);
    bar->addChild(popUp);
    BannerAdsJNI::getInstance()->onBannerCollapsed();
    EXPECT_DOUBLE_EQ(bar->getPositionY(), 0);
    EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));
    EXPECT_EQ(popUp->getPosition(), Vec2(0, 0));
}

TEST_F(BarTest, TheBannerListenerBelongsToTheBarOnTheStage) {
    UIButtonLayer* bar = makeBar(true);
    h->step();
    // Keeps the bar alive once its parent lets go, so its height can still be read after the
    // report. The release at the end balances it.
    bar->retain();
    bar->removeFromParent();
    h->step();
    BannerAdsJNI::getInstance()->onBannerLoadFailed("gone");
    EXPECT_DOUBLE_EQ(bar->getPositionY(), -100);  // no longer told
    bar->release();
}

TEST_F(BarTest, TheBarStartsCollapsedWithMoreInTheMusicPlace) {
    UIButtonLayer* bar = makeBar(false);
    // Long enough for the opening collapse to finish; positions read earlier could be caught on
    // the way.
    h->advance(0.25);
    const Vec2 close = bar->getRecordedPosition("pubic_btn_close");
    EXPECT_EQ(close, Vec2(50, 910));
    for (const char* name : {"pubic_btn_home", "pubic_btn_music", "pubic_btn_rate"}) {
        Widget* w = bar->getButton(name);
        EXPECT_FALSE(w->isVisible()) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
        EXPECT_EQ(w->getPosition(), close) << name;
        EXPECT_EQ(w->getLayoutParameter()->getMargin(), ui::Margin(14, 14, 0, 0)) << name;
    }
    Widget* more = bar->getButton("pubic_btn_more");
    EXPECT_TRUE(more->isVisible());
    EXPECT_TRUE(more->isEnabled());
    // Its own place is 370 with margin 334. Collapsed, it borrows the music button's 210 and 174,
    // closing the gap the hidden buttons leave.
    EXPECT_EQ(more->getPosition(), Vec2(210, 910));
    EXPECT_EQ(more->getLayoutParameter()->getMargin(), ui::Margin(174, 14, 0, 0));
    Widget* map = bar->getButton("pubic_btn_map");
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(map->getPosition(), Vec2(590, 910));
    // Selected means collapsed and unselected means expanded, which the toggle tests below rely
    // on.
    EXPECT_TRUE(dynamic_cast<CheckBox*>(bar->getButton("pubic_btn_close"))->isSelected());

    // Collapsed, a tap where home stood expanded reaches nothing of the bar.
    h->tap(130, 910);
    EXPECT_EQ(effects("sound/ui/button_next.mp3"), 0);
}

// Follows the toggle through expand, a refused tap, and collapse. The second tap comes with no
// frames advanced for the rest, so both the sound count of 2 and the unselected state must stand.
TEST_F(BarTest, TheToggleExpandsAndRestsForFourTenthsOfASecond) {
    UIButtonLayer* bar = makeBar(false);
    h->advance(0.5);
    audio()->clearRecord();
    tapButton(bar, "pubic_btn_close");
    EXPECT_FALSE(dynamic_cast<CheckBox*>(bar->getButton("pubic_btn_close"))->isSelected());
    // Its sound plays through the bar's handler and once more for the change.
    EXPECT_EQ(effects("sound/ui/button_shop_pop.mp3"), 2);
    tapButton(bar, "pubic_btn_close");  // within 0.4 s: the toggle is disabled
    EXPECT_EQ(effects("sound/ui/button_shop_pop.mp3"), 2);
    EXPECT_FALSE(dynamic_cast<CheckBox*>(bar->getButton("pubic_btn_close"))->isSelected());
    // Passes the 0.4 s rest as well as the movement, so the buttons are at their recorded places
    // and the next tap is accepted.
    h->advance(0.5);
    for (const char* name : {"pubic_btn_home", "pubic_btn_music", "pubic_btn_rate", "pubic_btn_more"}) {
        Widget* w = bar->getButton(name);
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(w->isEnabled()) << name;
        EXPECT_EQ(w->getPosition(), bar->getRecordedPosition(name)) << name;
    }
    EXPECT_EQ(bar->getButton("pubic_btn_more")->getLayoutParameter()->getMargin(), ui::Margin(334, 14, 0, 0));
    // And back: collapsing again.
    tapButton(bar, "pubic_btn_close");
    h->advance(0.3);
    EXPECT_FALSE(bar->getButton("pubic_btn_home")->isVisible());
    EXPECT_EQ(bar->getButton("pubic_btn_more")->getPosition(), Vec2(210, 910));
}

TEST_F(BarTest, EachButtonDoesItsOwnThing) {
    UIButtonLayer* bar = makeBar(false);
    expand(bar);
    // Calls and shown dialogs are kept in separate records, so both are emptied before the taps
    // are judged.
    javaside::drain();
    javaside::drainShown();
    audio()->clearRecord();

    // Each page the Java side opens; the desktop, which has not got them,
    // tells the person what would open.
    tapButton(bar, "pubic_btn_more");
    EXPECT_TRUE(contains(javaside::drain(), "MoreGamesJni.show(2, {})"));
    EXPECT_EQ(javaside::drainShown(), std::vector<std::string>{"dialog: The publisher's more-games page would open here"});
    EXPECT_EQ(effects("sound/ui/button2.mp3"), 1);

    tapButton(bar, "pubic_btn_rate");
    EXPECT_TRUE(contains(javaside::drain(), "SystemFunction.rateUs()"));
    EXPECT_EQ(javaside::drainShown(), std::vector<std::string>{"dialog: The store would open the game's page here, to rate it"});
    EXPECT_EQ(effects("sound/ui/got.mp3"), 1);

    // The reward button is the hub's: no sound, nothing done.
    audio()->clearRecord();
    tapButton(bar, "pubic_btn_reward");
    EXPECT_TRUE(audio()->effectsPlayed().empty());
    EXPECT_TRUE(javaside::drain().empty());
    EXPECT_TRUE(javaside::drainShown().empty());
}

// The check box is inverted: selected means that all audio is off. The test switches off, reads
// the stored value after a restart, and switches on again through the same button.
TEST_F(BarTest, TheMusicSwitchIsStoredAndMirrorsAllAudio) {
    UIButtonLayer* bar = makeBar(false);
    auto* music = dynamic_cast<CheckBox*>(bar->getButton("pubic_btn_music"));
    EXPECT_FALSE(music->isSelected());
    expand(bar);
    tapButton(bar, "pubic_btn_music");
    EXPECT_FALSE(AudioUtil::getInstance()->m_bAllAudio);
    EXPECT_TRUE(music->isSelected());
    restart();  // the switch survives in the store file
    // The fallback is true, so a value that was never written would read as true and fail here.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("AllAudio", true));
    tapButton(bar, "pubic_btn_music");
    EXPECT_TRUE(AudioUtil::getInstance()->m_bAllAudio);
    EXPECT_FALSE(music->isSelected());

    // A bar made while all audio is off shows the switch selected.
    AudioUtil::getInstance()->switchAllAudio();
    UIButtonLayer* second = makeBar(false);
    EXPECT_TRUE(dynamic_cast<CheckBox*>(second->getButton("pubic_btn_music"))->isSelected());
    // Turns all audio back on, since the flag belongs to a shared object and not to either bar.
    AudioUtil::getInstance()->switchAllAudio();
}

TEST_F(BarTest, HomeAsksFirstAndThenGoesHomeWithTheCrossPromotion) {
    UIButtonLayer* bar = makeBar(false);
    expand(bar);
    javaside::drain();
    tapButton(bar, "pubic_btn_home");
    EXPECT_EQ(effects("sound/ui/button_next.mp3"), 1);
    auto* dialog = dynamic_cast<PopDialog*>(bar->getChildByTag(PopDialog::kTag));
    ASSERT_NE(dialog, nullptr);
    auto* text = UtilSet::getInstance()->findViewByName<ui::Text*>(dialog->getRoot(), "text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Do you want to go back and choose other models? All change will be lost.");
    // This bar has no banner room and stands at 0, so the origin needs no correction. On a bar at
    // -100 it would be 100.
    EXPECT_EQ(dialog->getPosition(), Vec2(0, 0));  // the visible origin in the bar

    h->advance(0.5);  // the dialog's pop
    Widget* yes = UtilSet::getInstance()->findViewByName(dialog->getRoot(), "pubic_btn_yes");
    Vec2 p = yes->convertToWorldSpace(Vec2(yes->getContentSize().width / 2, yes->getContentSize().height / 2));
    h->tap(p.x, p.y);
    EXPECT_NE(scene->getChildByTag(kUtilSetLockTag), nullptr);  // input locked for the switch
    h->step();
    EXPECT_TRUE(contains(javaside::drain(), "CrosspromoAdsJni.show()"));
    // Stands in for the player closing the ad. The loop after it waits for the new scene for at
    // most 480 frames, so a switch that hangs fails the test instead of blocking it.
    SceneController::getInstance()->setAdClose(true);  // the cross-promotion closes
    for (int i = 0; i < 60 * 8 && !runningLayer<HomeScene>(); ++i) h->step();
    EXPECT_NE(runningLayer<HomeScene>(), nullptr);
}

TEST_F(BarTest, MapGoesToTheHubWithTheAdTypeSetOnTheBar) {
    UIButtonLayer* bar = makeBar(false);
    // Set before the tap, because the ad type on the bar decides which ad the switch shows: here
    // the interstitial, where home asked for the cross-promotion.
    bar->setAdsType(kShowAdsInterstitial);
    h->advance(0.5);
    javaside::drain();
    tapButton(bar, "pubic_btn_map");  // never collapsed
    EXPECT_EQ(effects("sound/ui/button_previous.mp3"), 1);
    EXPECT_NE(scene->getChildByTag(kUtilSetLockTag), nullptr);
    h->step();
    EXPECT_TRUE(contains(javaside::drain(), "InterstitialAdsJni.show()"));
    SceneController::getInstance()->setAdClose(true);
    for (int i = 0; i < 60 * 8 && !runningLayer<StreetViewScene>(); ++i) h->step();
    EXPECT_NE(runningLayer<StreetViewScene>(), nullptr);
}

// Makes the loading scene's allocation fail on both ways out of the bar. Each time the input lock
// must be gone again, or the player would be left on a screen that takes no taps.
TEST_F(BarTest, ASwitchThatCannotBeBuiltLeavesTheScreenFree) {
    if (!home_test::canFailAllocations()) GTEST_SKIP() << "the sanitizer owns the allocator";
    UIButtonLayer* bar = makeBar(false);
    h->advance(0.5);
    // The map button, then home's "yes".
    home_test::failNextAllocationOf(sizeof(LoadingScene));
    tapButton(bar, "pubic_btn_map");
    // Ended straight after the tap, so the failure is confined to the switch and cannot hit the
    // checks or the later steps.
    home_test::stopFailingAllocations();
    EXPECT_EQ(h->log().count("no loading scene; the switch is not made"), 1);
    EXPECT_EQ(scene->getChildByTag(kUtilSetLockTag), nullptr);

    expand(bar);
    tapButton(bar, "pubic_btn_home");
    auto* dialog = dynamic_cast<PopDialog*>(bar->getChildByTag(PopDialog::kTag));
    ASSERT_NE(dialog, nullptr);
    h->advance(0.5);  // the dialog's pop
    Widget* yes = UtilSet::getInstance()->findViewByName(dialog->getRoot(), "pubic_btn_yes");
    ASSERT_NE(yes, nullptr);
    home_test::failNextAllocationOf(sizeof(LoadingScene));
    const Vec2 p = yes->convertToWorldSpace(Vec2(yes->getContentSize().width / 2, yes->getContentSize().height / 2));
    h->tap(p.x, p.y);
    home_test::stopFailingAllocations();
    // The log is not cleared in between, so the count of 2 is one message from the map button and
    // one from home.
    EXPECT_EQ(h->log().count("no loading scene; the switch is not made"), 2);
    EXPECT_EQ(scene->getChildByTag(kUtilSetLockTag), nullptr);
    h->advance(2.0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), scene);
}

// The delegate is asked before the bar acts, and its answer decides: true lets the bar go on,
// false stops it. Here "more" alone gets true, so rate makes no sound and no call while both
// buttons still report their phases.
TEST_F(BarTest, TheDelegateSeesEveryPhaseAndVetoesTheBar) {
    UIButtonLayer* bar = makeBar(false);
    expand(bar);
    std::vector<std::pair<std::string, int>> seen;
    bar->setDelegate([&](Ref* sender, Widget::TouchEventType type) {
        auto* w = dynamic_cast<Widget*>(sender);
        seen.emplace_back(w->getName(), static_cast<int>(type));
        return w->getName() == "pubic_btn_more";
    });
    javaside::drain();
    audio()->clearRecord();
    tapButton(bar, "pubic_btn_rate");
    EXPECT_TRUE(audio()->effectsPlayed().empty());
    EXPECT_FALSE(contains(javaside::drain(), "SystemFunction.rateUs()"));
    tapButton(bar, "pubic_btn_more");
    EXPECT_EQ(effects("sound/ui/button2.mp3"), 1);
    EXPECT_TRUE(contains(javaside::drain(), "MoreGamesJni.show(2, {})"));
    // The numbers are the touch phases: 0 is began and 2 is ended. A tap does not move, so no 1
    // appears between them.
    const std::vector<std::pair<std::string, int>> expected = {
        {"pubic_btn_rate", 0}, {"pubic_btn_rate", 2}, {"pubic_btn_more", 0}, {"pubic_btn_more", 2}};
    EXPECT_EQ(seen, expected);

    // A press that slides off reaches the delegate as cancelled; nothing acts.
    seen.clear();
    Vec2 p = centre(bar, "pubic_btn_more");
    h->touchDown(p.x, p.y);
    h->touchMove(p.x, p.y - 200);
    h->touchUp(p.x, p.y - 200);
    // Stops the test before back() is called on an empty list. Just the last phase is compared,
    // leaving open how many moves are reported on the way.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), std::make_pair(std::string("pubic_btn_more"), 3));
    // Still the one effect from the tap above, as the record was not cleared; a second would mean
    // that the cancelled press had acted.
    EXPECT_EQ(effects("sound/ui/button2.mp3"), 1);
}

TEST_F(BarTest, ALayoutWithoutTheRecordedButtonsStillMakesABar) {
    putLayout("studio/ui/btn_odd.json", {button("pubic_btn_map", 590, 910)});
    h->log().clear();
    UIButtonLayer* bar = makeBar(false, "studio/ui/btn_odd.json");
    ASSERT_NE(bar, nullptr);
    h->advance(0.5);
    // Five messages, as many as there are names in kRecorded. The map button is in the layout and
    // adds none.
    EXPECT_EQ(h->log().count("the layout has no"), 5);
    EXPECT_NE(bar->getButton("pubic_btn_map"), nullptr);
    // Goes one step further: with no layout file at all the bar is still created and survives its
    // frames, but has no root widget.
    UIButtonLayer* none = makeBar(false, "studio/ui/missing.json");
    ASSERT_NE(none, nullptr);
    h->advance(0.5);
    EXPECT_EQ(none->getRootWidget(), nullptr);
}

}  // namespace
