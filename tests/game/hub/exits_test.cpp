// The ways out of the hub and the pop-ups over it: the eight stars in both
// copies (a table), the back-to-home question from star 0 and the back key
// with its answers, and the reward pop-up rule with its stored flag.
#include "HubSceneFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "communal/GameDataAccess.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "engine/platform/UserDefault.h"
#include "other/UtilSet.h"
#include "scene/HomeScene.h"

using namespace engine;

namespace hub_test {
namespace {

const char* const kQuestion = "Do you want to go back and choose other models? All change will be lost.";

// Star positions in a copy (window y equals street y on this window).
const Vec2 kStars[8] = {{502, 344},  {972, 333},  {1548, 333}, {2137, 333},
                        {3222, 358}, {4011, 358}, {5353, 344}, {6105, 407}};

class ExitTest : public HubSceneTest {
protected:
    PopDialog* dialog(StreetViewScene* s) const { return dynamic_cast<PopDialog*>(s->getChildByTag(PopDialog::kTag)); }
    RewardingLayer* popup(StreetViewScene* s) const {
        return dynamic_cast<RewardingLayer*>(s->getChildByTag(kRewardingLayerTag));
    }
    bool homeRuns() const {
        Scene* running = Director::getInstance()->getRunningScene();
        if (!running) return false;
        for (Node* child : running->getChildren())
            if (dynamic_cast<HomeScene*>(child)) return true;
        return false;
    }
    static std::string dialogText(PopDialog* d) {
        auto* text = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(d->getRoot(), "text"));
        return text ? text->getString() : "";
    }
};

TEST_F(ExitTest, EveryStarInEitherCopyLeadsWhereItShould) {
    const char* const targets[8] = {"", "BathScene", "SpaScene", "MakeUpScene", "DressUpScene",
                                    "PhotoScene", "BagShowScene", "HIDDScene"};
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "copy " << copy << " star " << i);
            SceneEnterController::s_bEnteredRewardableGames = false;
            // Put the star at window x 320.
            StreetViewScene::s_startPos.x = static_cast<float>(320 - (kStars[i].x - kPeriod * copy));
            StreetViewScene* s = enterHub();
            ASSERT_NE(s, nullptr);
            ASSERT_NEAR(windowX(star(s, copy, i)), 320, 1e-6);
            SimpleAudioEngine::getInstance()->clearRecord();
            h->tap(320, kStars[i].y);
            EXPECT_EQ(SimpleAudioEngine::getInstance()->count("playEffect", "sound/ui/magic.mp3"), 1);
            if (i == 0) {
                ASSERT_NE(dialog(s), nullptr);
                EXPECT_EQ(dialogText(dialog(s)), kQuestion);
                EXPECT_EQ(hub(), s);
                h->advance(0.5);
                leaveHub();
                continue;
            }
            EXPECT_TRUE(SceneEnterController::s_bEnteredRewardableGames);
            h->advance(8);
            EXPECT_EQ(runningScreen(), targets[i]);
        }
    }
}

TEST_F(ExitTest, StarZeroAndTheBackKeyAskTheSameQuestionNoKeepsTheHub) {
    StreetViewScene::s_startPos.x = 320 - 502;
    StreetViewScene* s = enterHub();
    h->tap(320, 344);
    PopDialog* d = dialog(s);
    ASSERT_NE(d, nullptr);
    // The dialog covers the visible area whatever the layer's shift.
    EXPECT_EQ(d->getPosition(), Vec2(0, 88));
    h->advance(0.5);
    // A second ask keeps the one dialog.
    h->keyBack();
    EXPECT_EQ(dialog(s), nullptr);  // the dialog is the newer receiver: it closes
    h->keyBack();                   // now the hub: it opens the question
    d = dialog(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dialogText(d), kQuestion);
    h->advance(0.5);
    h->tap(440, 300);  // no
    EXPECT_EQ(dialog(s), nullptr);
    h->advance(9);
    EXPECT_EQ(hub(), s);
    EXPECT_FALSE(h->log().contains("onBackKeyDown replace Scene!"));
}

TEST_F(ExitTest, YesGoesHomeThroughTheLoadingScene) {
    for (bool fromBackKey : {false, true}) {
        SCOPED_TRACE(fromBackKey);
        h->log().clear();
        StreetViewScene::s_startPos.x = 320 - 502;
        StreetViewScene* s = enterHub();
        if (fromBackKey)
            h->keyBack();
        else
            h->tap(320, 344);
        ASSERT_NE(dialog(s), nullptr);
        h->advance(0.5);
        h->tap(200, 300);  // yes
        EXPECT_EQ(h->log().contains("onBackKeyDown replace Scene Finish!"), fromBackKey);
        h->advance(1.5);
        EXPECT_EQ(hub(), nullptr);
        // The loading scene asks for the cross-promotion ad.
        auto* loading = runningLayer<LoadingLayer>();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getShowAdsType(), kShowAdsCrosspromo);
        h->advance(8);
        EXPECT_TRUE(homeRuns());
        EXPECT_EQ(h->log().contains("onBackKeyDown Request Next Scene!"), fromBackKey);
        // The street offset was remembered on the way out.
        EXPECT_EQ(StreetViewScene::s_startPos.x, 320 - 502);
    }
}

struct RewardCase {
    bool flagStored;
    bool enteredModule;
    bool due;
    bool popup;
    bool pulse;
};

TEST_F(ExitTest, TheRewardPopUpRule) {
    const RewardCase cases[] = {
        {false, false, true, false, true},  {false, false, false, false, false}, {false, true, false, true, false},
        {false, true, true, true, false},   {true, false, true, true, false},    {true, true, true, true, false},
        {true, true, false, false, false},  {true, false, false, false, false},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flagStored << " entered " << c.enteredModule << " due "
                                        << c.due);
        RewardingService::destroyInstance();
        UserDefault::getInstance()->setBoolForKey("bRewardingFirstDisplay", c.flagStored);
        UserDefault::getInstance()->flush();
        GameDataAccess::getInstance()->setRewardNumber(0);
        GameDataAccess::getInstance()->setRewardMillis(c.due ? 0 : UtilSet::getInstance()->currentTimeMillis());
        SceneEnterController::s_bEnteredRewardableGames = c.enteredModule;
        StreetViewScene::s_startPos.x = 0;
        StreetViewScene* s = enterHub();
        EXPECT_EQ(RewardingService::getInstance()->shouldRewading(), c.due);
        EXPECT_EQ(popup(s) != nullptr, c.popup);
        if (popup(s)) {
            EXPECT_EQ(popup(s)->getPosition(), Vec2(0, 88));
        }
        ui::Widget* reward = s->getButtonLayer()->getButton("pubic_btn_reward");
        ASSERT_NE(reward, nullptr);
        h->advance(0.5);
        if (c.pulse) {
            EXPECT_NEAR(reward->getScale(), 1.05, 0.01);
        } else {
            EXPECT_EQ(reward->getScale(), 1);
        }
        // The flag is set, and stored at once, exactly when a pop-up opened.
        UserDefault::getInstance()->reloadForTests();
        EXPECT_EQ(UserDefault::getInstance()->getBoolForKey("bRewardingFirstDisplay", false),
                  c.flagStored || c.popup);
        leaveHub();
    }
}

TEST_F(ExitTest, TheFirstReturnFromAModuleOpensThePopUpByItself) {
    // Nothing due: the claim was just made.
    GameDataAccess::getInstance()->setRewardMillis(UtilSet::getInstance()->currentTimeMillis());
    StreetViewScene::s_startPos.x = static_cast<float>(320 - kStars[1].x);
    StreetViewScene* s = enterHub();
    EXPECT_EQ(popup(s), nullptr);
    h->tap(320, kStars[1].y);  // into the bath
    h->advance(8);
    ASSERT_EQ(runningScreen(), "BathScene");
    SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsNone);
    h->advance(8);
    s = hub();
    ASSERT_NE(s, nullptr);
    EXPECT_NE(popup(s), nullptr);
    UserDefault::getInstance()->reloadForTests();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("bRewardingFirstDisplay", false));
    // The street came back where it was left.
    EXPECT_EQ(innerX(s), 320 - kStars[1].x - kOrigin);
    // The next return, still with nothing due, opens nothing.
    leaveHub();
    s = enterHub();
    EXPECT_EQ(popup(s), nullptr);
}

TEST_F(ExitTest, TheBarsRewardButtonOpensOnePopUpAndSetsTheFlag) {
    GameDataAccess::getInstance()->setRewardMillis(UtilSet::getInstance()->currentTimeMillis());
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    ASSERT_EQ(popup(s), nullptr);
    ui::Widget* reward = s->getButtonLayer()->getButton("pubic_btn_reward");
    ASSERT_NE(reward, nullptr);
    const Vec2 at = reward->getParent()->convertToWorldSpace(reward->getPosition());
    h->tap(at.x, at.y);
    RewardingLayer* first = popup(s);
    ASSERT_NE(first, nullptr);
    UserDefault::getInstance()->reloadForTests();
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("bRewardingFirstDisplay", false));
    // While it is open a second ask opens nothing more.
    h->tap(at.x, at.y);
    int popups = 0;
    for (Node* child : s->getChildren())
        if (dynamic_cast<RewardingLayer*>(child)) ++popups;
    EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace hub_test
