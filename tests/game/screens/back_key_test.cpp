// The back key over every pop-up and dialog of the game, through the real
// key dispatch: it puts away the topmost pop-up (as the pop-up's own way
// out does; a waiting gift is opened, then claimed, never lost) and does
// nothing else: the player stays in the scene, no other question opens, no
// scene switch starts. An open button bar is folded first. Over the loading
// screen it does nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "GamePlaces.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "scene/Bag.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

namespace {

using namespace engine;
using screens_test::arrivedLayer;
using screens_test::Frame;

class PopUpBackKey;

struct BackCase {
    const char* name;
    // Brings the pop-up up; the scene it lies over must still run after
    // the back key unless `stays` is false.
    std::function<void(PopUpBackKey&)> reach;
    // What the player must see once the key has been answered.
    std::function<void(PopUpBackKey&)> expect;
    bool stays = true;
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class PopUpBackKey : public screens_test::PlacesTest<BackCase> {
public:
    Frame frame() const override { return {640, 960}; }
    // The table's steps drive the harness themselves.
    using salon_test::HarnessTest::h;

    static bool dialogOpen() { return PopDialog::s_pDialog != nullptr; }
    static bool shown(ui::Widget* w) { return w && ui::Widget::isAncestorsVisible(w); }

    // A module with the reward pop-up its locked items open (a fresh
    // install has the first reward due, so the gift waits).
    template <class T>
    void moduleReward(const std::function<void()>& enter) {
        arrive<T>(enter);
        if (HasFatalFailure()) return;
        ASSERT_NE(RewardingLayer::showInNode(arrivedLayer<T>(), true), nullptr);
        h->advance(1.5);
    }
    // A module with the question of its bar's home button (the dress-up
    // asks it itself, the others through the bar).
    template <class T>
    void barHomeQuestion(const std::function<void()>& enter) {
        arrive<T>(enter);
        if (HasFatalFailure()) return;
        tapNamed("pubic_btn_close");  // the bar opens
        h->advance(1.0);
        tapNamed("pubic_btn_home");
        h->advance(0.5);
        ASSERT_TRUE(dialogOpen());
    }
    // The key opened the waiting gift, so she sees what she got, and does
    // not claim it yet; a second press claims it.
    void expectOpenedThenClaimed() {
        RewardingLayer* reward = rewardLayer();
        ASSERT_NE(reward, nullptr) << "the pop-up went with the reward unclaimed";
        ASSERT_TRUE(shown(reward->getRewardingWidget())) << "the gift screen went before it showed the reward";
        EXPECT_TRUE(shown(findShown("btn_get"))) << "the gift did not open";
        EXPECT_EQ(RewardingService::getInstance()->getLockedNum(), 0) << "claimed before it was seen";
        h->keyBack();
        h->advance(0.5);
        expectClaimedOnBoard();
    }
    // A scene with its bar opened by the menu toggle: its buttons are out.
    void barOpen(const std::function<void()>& arriveThere) {
        arriveThere();
        if (HasFatalFailure()) return;
        tapNamed("pubic_btn_close");
        h->advance(1.0);
        ASSERT_TRUE(shown(findShown("pubic_btn_home"))) << "the bar did not open";
    }
    // The key folded the bar as its toggle does: home hidden, the toggle
    // showing the folded state, and a tap on the toggle opens it again.
    void expectBarFolded() {
        EXPECT_EQ(findShown("pubic_btn_home"), nullptr) << "the bar is still open";
        auto* toggle = dynamic_cast<ui::CheckBox*>(findShown("pubic_btn_close"));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isSelected());
        tapNamed("pubic_btn_close");
        h->advance(1.0);
        EXPECT_NE(findShown("pubic_btn_home"), nullptr) << "the toggle no longer opens the bar";
    }
    // The gift was claimed by the key: the board shows the new reward.
    void expectClaimedOnBoard() {
        RewardingLayer* reward = rewardLayer();
        ASSERT_NE(reward, nullptr) << "the pop-up went with the reward unclaimed";
        EXPECT_FALSE(shown(reward->getRewardingWidget())) << "the gift screen is still up";
        EXPECT_TRUE(shown(reward->getBoardWidget()));
        EXPECT_EQ(RewardingService::getInstance()->getLockedNum(), 1) << "the waiting reward was not claimed";
    }
    // The bag show with a designed bag: one picked in the carousel and
    // handed over with the done button.
    void bagShowWithBag() {
        bagDesignPicked();
        if (HasFatalFailure()) return;
        arrive<BagShowScene>([this] { tapNamed("btnDone"); });
    }
};

using Entry = void (SceneEnterController::*)();

// A module with the reward pop-up its locked items open: the key opens the
// waiting gift, and a second press claims it.
template <class T>
BackCase moduleGift(const char* name, Entry entry) {
    return {name,
            [entry](PopUpBackKey& t) {
                t.moduleReward<T>([entry] { (SingleTon<SceneEnterController>::getInstance()->*entry)(); });
            },
            [](PopUpBackKey& t) { t.expectOpenedThenClaimed(); }};
}
// A module with its bar's home question: the key closes it.
template <class T>
BackCase barHomeQuestion(const char* name, Entry entry) {
    return {name,
            [entry](PopUpBackKey& t) {
                t.barHomeQuestion<T>([entry] { (SingleTon<SceneEnterController>::getInstance()->*entry)(); });
            },
            [](PopUpBackKey&) { EXPECT_FALSE(PopUpBackKey::dialogOpen()); }};
}

// The photo with what its button opens (the framed photo, the superstar
// panel): the key closes it and the superstar stays as it was.
BackCase photoPopUp(const char* name, const char* button, ui::Widget* (PhotoScene::*popUp)() const) {
    auto star = std::make_shared<Texture2D*>(nullptr);
    return {name,
            [button, popUp, star](PopUpBackKey& t) {
                t.arrive<PhotoScene>([] { SingleTon<SceneEnterController>::getInstance()->enterPhotoScene(); });
                t.tapNamed(button);
                t.h->advance(1.0);
                PhotoScene* photo = arrivedLayer<PhotoScene>();
                ASSERT_TRUE(PopUpBackKey::shown((photo->*popUp)()));
                *star = photo->getStarSprite() ? photo->getStarSprite()->getTexture() : nullptr;
            },
            [popUp, star](PopUpBackKey&) {
                PhotoScene* photo = arrivedLayer<PhotoScene>();
                EXPECT_FALSE(PopUpBackKey::shown((photo->*popUp)())) << "still up";
                EXPECT_EQ(photo->getStarSprite() ? photo->getStarSprite()->getTexture() : nullptr, *star)
                    << "the superstar changed";
            }};
}

const BackCase kCases[] = {
    {"home_exit_question",
     [](PopUpBackKey& t) {
         t.arrive<HomeScene>([] { SingleTon<SceneEnterController>::getInstance()->enterHomeScene(); });
         t.h->keyBack();
         t.h->advance(0.5);
         ASSERT_TRUE(PopUpBackKey::dialogOpen());
     },
     [](PopUpBackKey& t) {
         EXPECT_FALSE(PopUpBackKey::dialogOpen());
         EXPECT_EQ(t.h->exitCount(), 0);
     }},
    {"hub_home_question",
     [](PopUpBackKey& t) {
         t.hubDialog();
         ASSERT_TRUE(PopUpBackKey::dialogOpen());
     },
     [](PopUpBackKey&) { EXPECT_FALSE(PopUpBackKey::dialogOpen()); }},
    {"hub_reward_gift", [](PopUpBackKey& t) { t.hubReward(0); },
     [](PopUpBackKey& t) { t.expectOpenedThenClaimed(); }},
    {"hub_reward_board", [](PopUpBackKey& t) { t.hubReward(1); },
     [](PopUpBackKey&) { EXPECT_EQ(PopUpBackKey::rewardLayer(), nullptr) << "the board is still up"; }},
    {"hub_reward_detail", [](PopUpBackKey& t) { t.hubReward(2); },
     [](PopUpBackKey&) {
         RewardingLayer* reward = PopUpBackKey::rewardLayer();
         ASSERT_NE(reward, nullptr) << "the whole pop-up went";
         EXPECT_FALSE(PopUpBackKey::shown(reward->getDetailWidget())) << "the detail view is still up";
         EXPECT_TRUE(PopUpBackKey::shown(reward->getBoardWidget()));
     }},
    moduleGift<BathScene>("bath_reward_gift", &SceneEnterController::enterBathScene),
    moduleGift<MakeUpScene>("makeup_reward_gift", &SceneEnterController::enterMakeupScene),
    moduleGift<DressUpScene>("dressup_reward_gift", &SceneEnterController::enterDressScene),
    {"spa_bar_open",
     [](PopUpBackKey& t) {
         t.barOpen([&t] {
             t.arrive<SpaScene>([] { SingleTon<SceneEnterController>::getInstance()->enterSpaScene(); });
         });
     },
     [](PopUpBackKey& t) { t.expectBarFolded(); }},
    {"hub_bar_open", [](PopUpBackKey& t) { t.barOpen([&t] { t.hub(); }); },
     [](PopUpBackKey& t) { t.expectBarFolded(); }},
    barHomeQuestion<DressUpScene>("dressup_home_question", &SceneEnterController::enterDressScene),
    barHomeQuestion<BathScene>("bath_bar_home_question", &SceneEnterController::enterBathScene),
    photoPopUp("photo_frame", "btn_canmera", &PhotoScene::getPhotoFrame),
    photoPopUp("photo_superstar_panel", "btn_people", &PhotoScene::getChoosePanel),
    {"bag_show_story",
     [](PopUpBackKey& t) {
         t.arrive<BagShowScene>([] { SingleTon<SceneEnterController>::getInstance()->enterBagDesignScene(); });
         ASSERT_NE(arrivedLayer<BagShowScene>()->getStoryNode(), nullptr);
     },
     [](PopUpBackKey&) {
         BagShowScene* show = arrivedLayer<BagShowScene>();
         EXPECT_EQ(show->getStoryNode(), nullptr) << "the story is still up";
         EXPECT_EQ(show->getModel(), nullptr);
     }},
    {"bag_show_full_view",
     [](PopUpBackKey& t) {
         t.bagShowWithBag();
         if (t.HasFatalFailure()) return;
         t.h->advance(1.0);
         Node* bag = BagShowScene::s_Bag;
         ASSERT_NE(bag, nullptr);
         const Vec2 at = bag->getParent()->convertToWorldSpace(bag->getPosition());
         t.h->tap(at.x, at.y + 20);
         t.h->advance(0.5);
         ASSERT_NE(arrivedLayer<BagShowScene>()->getDisplayLayout(), nullptr) << "no full-screen view";
     },
     [](PopUpBackKey&) {
         EXPECT_EQ(arrivedLayer<BagShowScene>()->getDisplayLayout(), nullptr) << "the full-screen view is still up";
     }},
    {"hidden_objects_story",
     [](PopUpBackKey& t) {
         t.arrive<HIDDScene>([] { SingleTon<SceneEnterController>::getInstance()->enterHiddScene(); });
         ASSERT_EQ(arrivedLayer<HIDDScene>()->getTaskBubble(), nullptr) << "the story is not up";
     },
     [](PopUpBackKey&) {
         EXPECT_NE(arrivedLayer<HIDDScene>()->getTaskBubble(), nullptr) << "the story is still up";
     }},
    {"loading_screen",
     [](PopUpBackKey& t) {
         t.hub();
         if (t.HasFatalFailure()) return;
         SingleTon<SceneEnterController>::getInstance()->enterBathScene();
         ASSERT_TRUE(t.stepUntil(
             [] { return dynamic_cast<LoadingScene*>(Director::getInstance()->getRunningScene()) != nullptr; }, 5));
         t.h->advance(0.2);
     },
     [](PopUpBackKey& t) {
         // The switch goes on to where it was going, and nothing asks.
         EXPECT_TRUE(t.stepUntil([] { return arrivedLayer<BathScene>() != nullptr; }, 15));
         EXPECT_FALSE(PopUpBackKey::dialogOpen());
     },
     false},
};

TEST_P(PopUpBackKey, PutsAwayTheTopmostPopUpAndDoesNothingElse) {
    const BackCase& c = GetParam();
    c.reach(*this);
    if (HasFatalFailure()) return;
    Scene* before = Director::getInstance()->getRunningScene();

    h->keyBack();
    h->advance(3.0);

    c.expect(*this);
    if (!c.stays) return;
    EXPECT_EQ(Director::getInstance()->getRunningScene(), before) << "the back key left the scene";
    EXPECT_FALSE(SceneController::getInstance()->isLeaving()) << "the back key started a scene switch";
    EXPECT_FALSE(dialogOpen()) << "the back key opened a question";
}

INSTANTIATE_TEST_SUITE_P(Screens, PopUpBackKey, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

}  // namespace
