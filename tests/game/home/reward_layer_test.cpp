// The reward pop-up over the reward service: the gift screen handing out the
// due reward, the board of claims, the countdown label, the detail view and
// its try button into the item's module - taps through the real dispatcher,
// movements and delays through the frame loop, analytics and ads on the
// desktop Java side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../bridge_jvm/JavaSide.h"
#include "HomeFixture.h"
#include "communal/GameDataAccess.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "other/UtilSet.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/MakeUpScene.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

using namespace engine;
using engine::ui::Widget;
using salon_test::countContaining;

namespace {

// The same paths serve to write the files in SetUp and to state what a widget should show. The
// large picture appears in the gift, the detail view and the board's preview; the icon appears on
// a board slot.
std::string picture(int n) { return "studio/ui/studio_ui/reward/reward/" + std::to_string(n) + ".png"; }
std::string icon(int n) { return "studio/ui/studio_ui/reward/reward_icon/" + std::to_string(n) + ".png"; }

// Lays out the pop-up's three screens from small pictures and layouts written at set-up, under the
// widget names the tests look up. A test stores earlier progress if it needs any, opens the
// pop-up, then taps and advances frames.
class RewardLayerTest : public home_test::HomeTest {
protected:
    // The files are written before any pop-up is opened, and the last drain discards the Java
    // calls made so far, so a test's first drain holds just what happened after set-up.
    void SetUp() override {
        HomeTest::SetUp();
        ASSERT_TRUE(javaside::start());
        putWidgetPictures();
        // The last argument grows with the reward, from 10 to 160, so it differs from picture to
        // picture and still fits an unsigned char.
        for (int n = 1; n <= 16; ++n) {
            putPicture(picture(n), 120, 120, static_cast<unsigned char>(10 * n));
            putPicture(icon(n), 72, 72, static_cast<unsigned char>(10 * n));
        }
        putPicture("content/rewarding/question.png", 72, 72, 5);
        putPicture("content/rewarding/question_2.png", 120, 120, 6);
        putPicture("studio/animation/rewarding/box.png", 200, 200, 220);
        // The tests' waits depend on these movements: 0.6 s must outlast reward_in, and 0.65 s
        // after the tap must outlast reward_down. Lengthen one and the waits have to grow with it.
        // The last argument names the bone through which the tests read the gift's picture.
        putArmature("studio/animation/rewarding/VORN_7314_reward.ExportJson", "VORN_7314_reward",
                    "studio/animation/rewarding/box.png",
                    {{"reward_in", 12, false}, {"reward_stand by", 24, true}, {"reward_down", 12, false}}, "reward");
        putParticle("particle/reward_particle_bomb.plist", 0.5);
        putLayout("studio/ui/reward_pop1.json", {image("reward_0", 320, 700), image("light_1_0", 320, 480),
                                                 button("btn_get", 320, 200), button("btn_reward1", 600, 930)});
        // The close button sits at y 930, above the top row of slots at 850, so a tap on it does
        // not land on a reward.
        std::vector<std::string> board = {widget("Text", "time_text", 320, 100, "\"text\": \"\""),
                                          image("reward", 320, 170), image("frame_1", 100, 930),
                                          image("frame_2", 200, 930), button("btn_reward1", 600, 930)};
        for (int n = 1; n <= 16; ++n) {
            // Four columns 140 apart and four rows 170 apart, filled from the top left. Reward 6
            // has (6 - 1) % 4 = 1 and (6 - 1) / 4 = 1, so its icon is at (240, 680), its check box
            // at (240, 600) and its light at (290, 680).
            int x = 100 + ((n - 1) % 4) * 140, y = 850 - ((n - 1) / 4) * 170;
            board.push_back(checkBox(std::to_string(n), x, y - 80));
            board.push_back(button("icon_" + std::to_string(n), x, y));
            board.push_back(image("light_" + std::to_string(n), x + 50, y));
        }
        putLayout("studio/ui/reward_pop2.json", board);
        putLayout("studio/ui/reward_pop3.json", {image("light_1", 320, 600), image("reward", 320, 600),
                                                 button("btn_try", 220, 300), button("btn_later", 420, 300)});
        // The contents don't matter here: the tests count effects by path in the audio record.
        for (const char* s : {"sound/ui/Popping.mp3", "sound/ui/button2.mp3", "sound/ui/tap_pointout.mp3",
                              "sound/ui/button1.mp3", "sound/ui/got.mp3", "sound/ui/magic.mp3"})
            put(s, "ID3");
        // The scene starts with no children, which lets a test take a child count of 0 as proof
        // that the pop-up left nothing behind.
        scene = Scene::create();
        h->runScene(scene);
        javaside::drain();
    }

    // Progress a previous run left; the service starts at the next use.
    void stored(int count, int64_t sinceClaimMillis) {
        // Both values must be in the store before restart(), since the service picks them up when
        // it starts again. The wait between rewards is 300000 ms: an age of 0 leaves the full five
        // minutes, 224000 leaves 76 s, and 600000 makes the next reward due.
        GameDataAccess::getInstance()->setRewardNumber(count);
        GameDataAccess::getInstance()->setRewardMillis(UtilSet::getInstance()->currentTimeMillis() -
                                                       sinceClaimMillis);
        restart();
    }
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; a refused
    // pop-up therefore comes back as null. One frame has run by the time the caller gets the
    // layer.
    RewardingLayer* open(bool restoreBanner = false) {
        RewardingLayer* layer = RewardingLayer::showInNode(scene, restoreBanner);
        EXPECT_NE(layer, nullptr);
        h->step();
        return layer;
    }
    static Widget* in(Widget* root, const std::string& name) {
        return UtilSet::getInstance()->findViewByName(root, name);
    }
    // Taps the middle of the widget on the screen, whether or not it is visible or enabled, so a
    // test can also show that a disabled slot ignores the tap. A missing widget fails the test but
    // ends just this helper, not the test calling it.
    void tapWidget(Widget* w) {
        ASSERT_NE(w, nullptr);
        Vec2 p = w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2));
        h->tap(p.x, p.y);
    }
    // The bounding box is in the parent's coordinates, so it is the parent that converts it; going
    // through the gift itself would apply the gift's own position and scale twice.
    void tapGift(RewardingLayer* layer) {
        Rect box = layer->getGift()->getBoundingBox();
        Vec2 p = layer->getGift()->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
        h->tap(p.x, p.y);
    }
    static std::string label(RewardingLayer* layer) { return layer->getTimeLabel()->getString(); }
    static std::string movement(RewardingLayer* layer) {
        return layer->getGift()->getAnimation()->getCurrentMovementID();
    }

    Scene* scene = nullptr;
};

// With no stored progress the first reward is due at once, so the gift is there from the start and
// the label stands at zero until the claim begins a countdown.
TEST_F(RewardLayerTest, TheGiftHandsOutTheDueRewardStepByStep) {
    std::vector<int> unlocked;
    RewardingService::getInstance()->setUnLockedDelegate([&](int n) { unlocked.push_back(n); });
    RewardingLayer* layer = open();
    EXPECT_EQ(layer->getTag(), kRewardingLayerTag);
    EXPECT_EQ(layer->getLocalZOrder(), kRewardingLayerZOrder);
    EXPECT_EQ(layer->getName(), "Reward");
    EXPECT_EQ(RewardingService::getInstance()->getRewardLayer(), layer);
    Widget* gift = layer->getRewardingWidget();
    EXPECT_TRUE(gift->isVisible());
    EXPECT_TRUE(layer->getGift()->isVisible());
    EXPECT_FALSE(in(gift, "reward_0")->isVisible());
    EXPECT_FALSE(in(gift, "btn_get")->isVisible());
    EXPECT_EQ(label(layer), "00   :   00    :   00");
    EXPECT_EQ(movement(layer), "reward_in");
    // Reward 1's picture is in the gift.
    Node* skin = layer->getGift()->getBone("reward")->getDisplayRenderNode();
    // Compares texture objects, not paths: it relies on the cache handing back the same object
    // when asked again for the same picture.
    EXPECT_EQ(static_cast<Sprite*>(skin)->getTexture(), TextureCache::getInstance()->addImage(picture(1)));
    h->advance(0.6);
    EXPECT_EQ(movement(layer), "reward_stand by");
    EXPECT_EQ(layer->getGift()->getPosition(), Vec2(320, 480));

    // Clears what opening the pop-up played, so the counts below start at the tap.
    audio()->clearRecord();
    tapGift(layer);
    EXPECT_TRUE(layer->isGiftOpened());
    EXPECT_EQ(effects("sound/ui/got.mp3"), 1);
    EXPECT_EQ(effects("sound/ui/magic.mp3"), 1);
    EXPECT_EQ(movement(layer), "reward_down");
    EXPECT_FALSE(in(gift, "btn_get")->isVisible());
    tapGift(layer);  // an opened gift does nothing more
    EXPECT_EQ(effects("sound/ui/got.mp3"), 1);
    // The burst comes 0.3 s after the tap, so 0.35 s is just past it. The further 0.3 s brings the
    // total to 0.65 s, when the gift's last movement is over and the get button has appeared.
    h->advance(0.35);
    int bursts = 0;
    for (Node* c : gift->getChildren()) bursts += dynamic_cast<ParticleSystem*>(c) ? 1 : 0;
    EXPECT_EQ(bursts, 1);
    h->advance(0.3);
    EXPECT_TRUE(in(gift, "btn_get")->isVisible());

    // Empties the call list first, so the count after the tap covers the claim alone.
    javaside::drain();
    tapWidget(in(gift, "btn_get"));
    EXPECT_EQ(effects("sound/ui/tap_pointout.mp3"), 1);
    EXPECT_EQ(countContaining(javaside::drain(), "flurryLogEventWithParameters,RewardGet, [Item, 1]"), 1);
    EXPECT_EQ(unlocked, std::vector<int>{1});
    EXPECT_EQ(GameDataAccess::getInstance()->getRewardNumber(), 1);
    EXPECT_FALSE(gift->isVisible());
    Widget* board = layer->getBoardWidget();
    EXPECT_TRUE(static_cast<ui::CheckBox*>(in(board, "1"))->isSelected());
    EXPECT_TRUE(in(board, "light_1")->isVisible());
    // The board's large picture previews the next reward, so claiming the first one moves it on to
    // the second.
    EXPECT_EQ(static_cast<ui::ImageView*>(in(board, "reward"))->getTextureFile(), picture(2));
    // A claim made in the open pop-up writes the full five minutes to the label at once, without
    // waiting for a tick.
    EXPECT_EQ(label(layer), "00   :   05    :   00");
    h->advance(1.0);
    EXPECT_EQ(label(layer), "00   :   04    :   59");
}

// A claim stores its count and its time in one write: the store's file never
// holds the new count with the old time, which a kill at that moment would
// keep, making the next reward due at once.
TEST_F(RewardLayerTest, AClaimStoresItsCountAndItsTimeInOneWrite) {
    // 600000 ms is twice the five-minute wait, so the gift is due as soon as the pop-up opens.
    stored(2, 600000);  // the third reward is due
    RewardingLayer* layer = open();
    h->advance(0.6);
    tapGift(layer);
    h->advance(0.65);
    Widget* get = in(layer->getRewardingWidget(), "btn_get");
    ASSERT_TRUE(get->isVisible());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Read right before the tap, so the difference afterwards is the claim's own writes: two
    // separate writes would give flushes + 2.
    const int flushes = store->getFlushCount();
    // The claim stamps its time from a clock the test can't fix, so readings on both sides of the
    // tap bound it, ends included.
    const int64_t before = UtilSet::getInstance()->currentTimeMillis();
    tapWidget(get);
    const int64_t after = UtilSet::getInstance()->currentTimeMillis();
    EXPECT_EQ(store->getFlushCount(), flushes + 1);
    // The file as the next launch reads it.
    engine::UserDefault::destroyInstance();
    // The old store object is gone by now, so `store` must not be used from here on. The count is
    // the 2 stored at the start plus this claim.
    EXPECT_EQ(GameDataAccess::getInstance()->getRewardNumber(), 3);
    EXPECT_GE(GameDataAccess::getInstance()->getLastRewardMillis(), before);
    EXPECT_LE(GameDataAccess::getInstance()->getLastRewardMillis(), after);
}

TEST_F(RewardLayerTest, TheBoardAfterThreeClaims) {
    stored(3, 0);
    RewardingLayer* layer = open();
    EXPECT_FALSE(layer->getRewardingWidget()->isVisible());  // nothing due
    Widget* board = layer->getBoardWidget();
    for (int n = 1; n <= 16; ++n) {
        auto* box = static_cast<ui::CheckBox*>(in(board, std::to_string(n)));
        auto* slot = static_cast<ui::Button*>(in(board, "icon_" + std::to_string(n)));
        bool got = n <= 3;
        EXPECT_EQ(box->isSelected(), got) << n;
        EXPECT_EQ(box->isEnabled(), got) << n;
        EXPECT_EQ(slot->isEnabled(), got) << n;
        EXPECT_EQ(slot->getColor(), got ? Color3B(255, 255, 255) : Color3B(125, 125, 125)) << n;
        // The light marks the latest claim alone, not all three claimed slots.
        EXPECT_EQ(in(board, "light_" + std::to_string(n))->isVisible(), n == 3) << n;
        // Every fourth reward stays hidden behind a question mark until it is claimed: with three
        // claims that is 4, 8, 12 and 16. The next reward is number 4, so the large preview below
        // is a question mark too.
        bool surprise = n % 4 == 0 && n > 3;
        EXPECT_EQ(slot->getNormalFile(), surprise ? "content/rewarding/question.png" : icon(n)) << n;
    }
    EXPECT_EQ(static_cast<ui::ImageView*>(in(board, "reward"))->getTextureFile(), "content/rewarding/question_2.png");
    // The countdown was already running when the pop-up came: its label
    // follows from the next tick.
    EXPECT_EQ(label(layer), "00   :   00    :   00");
    h->advance(1.0);
    EXPECT_EQ(label(layer), "00   :   04    :   59");
}

// The two frames are never meant to show together. Each 0.45 s wait has to contain one swap, so a
// change to the blink's pace needs new waits here.
TEST_F(RewardLayerTest, TheBoardFramesBlinkInTurn) {
    stored(3, 0);
    RewardingLayer* layer = open();
    Widget* f1 = in(layer->getBoardWidget(), "frame_1");
    Widget* f2 = in(layer->getBoardWidget(), "frame_2");
    EXPECT_TRUE(f1->isVisible());
    EXPECT_FALSE(f2->isVisible());
    h->advance(0.45);
    EXPECT_FALSE(f1->isVisible());
    EXPECT_TRUE(f2->isVisible());
    h->advance(0.45);
    EXPECT_TRUE(f1->isVisible());
    EXPECT_FALSE(f2->isVisible());
}

TEST_F(RewardLayerTest, SixteenClaimedShowsTheWholeBoardAndNoGift) {
    stored(16, 1000);
    RewardingLayer* layer = open();
    EXPECT_FALSE(layer->getRewardingWidget()->isVisible());
    Widget* board = layer->getBoardWidget();
    for (int n = 1; n <= 16; ++n)
        EXPECT_TRUE(static_cast<ui::CheckBox*>(in(board, std::to_string(n)))->isSelected()) << n;
    EXPECT_EQ(static_cast<ui::Button*>(in(board, "icon_16"))->getNormalFile(), icon(16));
    // There is no seventeenth reward to preview, so the picture stays on the last one; the label
    // stays at zero because no countdown runs any more.
    EXPECT_EQ(static_cast<ui::ImageView*>(in(board, "reward"))->getTextureFile(), picture(16));
    EXPECT_EQ(label(layer), "00   :   00    :   00");
}

TEST_F(RewardLayerTest, TheCountdownLabelFollowsTheServiceAndTheGiftComesWhenDue) {
    // Claimed 224 s ago, so one second after opening 75 s remain, shown as 01 : 15.
    stored(3, 300000 - 76000);  // 76 s left
    RewardingLayer* layer = open();
    h->advance(1.0);
    EXPECT_EQ(label(layer), "00   :   01    :   15");
    // 11229 seconds, given to the label directly: the five-minute countdown never reaches the
    // hours, so this is how that field gets checked.
    layer->updateTimeLbl(3 * 3600 + 7 * 60 + 9);
    EXPECT_EQ(label(layer), "03   :   07    :   09");
    // 75 s less 74 leaves one second, with the gift still hidden; the tick to zero is what brings
    // it out.
    h->advance(74.0);
    EXPECT_EQ(label(layer), "00   :   00    :   01");
    EXPECT_FALSE(layer->getRewardingWidget()->isVisible());
    h->advance(1.0);
    EXPECT_EQ(label(layer), "00   :   00    :   00");
    EXPECT_TRUE(layer->getRewardingWidget()->isVisible());
    EXPECT_EQ(movement(layer), "reward_in");
    Node* skin = layer->getGift()->getBone("reward")->getDisplayRenderNode();
    // The gift shows the real picture of reward 4, although the board hides that reward behind a
    // question mark until it is claimed.
    EXPECT_EQ(static_cast<Sprite*>(skin)->getTexture(), TextureCache::getInstance()->addImage(picture(4)));
}

// The module name is the text expected in the analytics and the target picks the scene to wait
// for, so a wrong report and a wrong destination fail separately.
struct TryCase {
    int reward;
    const char* nextModule;
    int target;  // 0 bath, 1 make-up, 2 dress-up
};
// Lets the test framework print a failing case in words instead of as raw bytes.
void PrintTo(const TryCase& c, std::ostream* os) { *os << "reward " << c.reward << " into " << c.nextModule; }

class RewardTryTest : public RewardLayerTest, public ::testing::WithParamInterface<TryCase> {};

TEST_P(RewardTryTest, TryTakesThePlayerToTheModuleHoldingTheItem) {
    const TryCase& c = GetParam();
    // With all sixteen claimed, every slot is enabled and no gift covers the board, so any case
    // can tap its icon straight away.
    stored(16, 1000);
    RewardingLayer* layer = open();
    audio()->clearRecord();
    tapWidget(in(layer->getBoardWidget(), "icon_" + std::to_string(c.reward)));
    EXPECT_EQ(effects("sound/ui/Popping.mp3"), 1);
    Widget* detail = layer->getDetailWidget();
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(layer->getDetailReward(), c.reward);
    EXPECT_EQ(static_cast<ui::ImageView*>(in(detail, "reward"))->getTextureFile(), picture(c.reward));
    EXPECT_GT(in(detail, "light_1")->getNumberOfRunningActions(), 0);
    javaside::drain();
    tapWidget(in(detail, "btn_try"));
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(layer->getAnalyticsParams().at("NextModule"), c.nextModule);
    // The frame has to run before the drain, which then finds the cross-promotion's call.
    h->step();
    EXPECT_EQ(countContaining(javaside::drain(), "CrosspromoAdsJni.show()"), 1);
    SceneController::getInstance()->setAdClose(true);  // the cross-promotion closes
    auto arrived = [&] {
        switch (c.target) {
            case 0:
                return runningLayer<BathScene>() != nullptr;
            case 1:
                return runningLayer<MakeUpScene>() != nullptr;
            default:
                return runningLayer<DressUpScene>() != nullptr;
        }
    };
    // Waits for the scene change for at most 480 frames, eight seconds at 60 frames a second, and
    // stops as soon as the expected module is running.
    for (int i = 0; i < 60 * 8 && !arrived(); ++i) h->step();
    EXPECT_TRUE(arrived());
}

INSTANTIATE_TEST_SUITE_P(Targets, RewardTryTest,
                         ::testing::Values(TryCase{1, "Bath", 0}, TryCase{3, "Makeup", 1}, TryCase{6, "Makeup", 1},
                                           TryCase{7, "Makeup", 1}, TryCase{12, "Makeup", 1},
                                           TryCase{2, "Dressup", 2}, TryCase{9, "Dressup", 2},
                                           TryCase{16, "Dressup", 2}));

// One claim leaves icon_1 enabled and icon_2 disabled. Closing the detail view returns to the
// board; the pop-up itself stays in the scene.
TEST_F(RewardLayerTest, OnlyClaimedIconsOpenTheDetailAndLaterClosesIt) {
    stored(1, 0);
    RewardingLayer* layer = open();
    tapWidget(in(layer->getBoardWidget(), "icon_2"));
    EXPECT_FALSE(layer->getDetailWidget()->isVisible());
    tapWidget(in(layer->getBoardWidget(), "icon_1"));
    ASSERT_TRUE(layer->getDetailWidget()->isVisible());
    audio()->clearRecord();
    tapWidget(in(layer->getDetailWidget(), "btn_later"));
    EXPECT_EQ(effects("sound/ui/button2.mp3"), 1);
    EXPECT_FALSE(layer->getDetailWidget()->isVisible());
    EXPECT_NE(scene->getChildByTag(kRewardingLayerTag), nullptr);
}

// The refused second call must also leave the first pop-up registered with the service.
TEST_F(RewardLayerTest, OnePopUpPerParentAndNoneWithoutAParent) {
    stored(2, 0);
    RewardingLayer* first = open();
    EXPECT_EQ(RewardingLayer::showInNode(scene, false), nullptr);
    EXPECT_EQ(RewardingLayer::showInNode(nullptr, false), nullptr);
    EXPECT_EQ(RewardingService::getInstance()->getRewardLayer(), first);
}

// The parameter is the restoreBanner flag given to the pop-up when it opens.
class RewardCloseTest : public RewardLayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardCloseTest, ClosingUnregistersAndRestoresTheBannerOnlyWhenAsked) {
    bool restore = GetParam();
    stored(2, 0);
    RewardingLayer* layer = open(restore);
    std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "BannerAdsJni.setVisible(false)"), 1);  // hidden while it is open
    audio()->clearRecord();
    tapWidget(in(layer->getBoardWidget(), "btn_reward1"));
    EXPECT_EQ(effects("sound/ui/Popping.mp3"), 1);
    // The pop-up is removed and unregistered within the tap itself, before another frame runs; the
    // Java calls are read after the next step.
    EXPECT_EQ(scene->getChildByTag(kRewardingLayerTag), nullptr);
    EXPECT_EQ(RewardingService::getInstance()->getRewardLayer(), nullptr);
    h->step();
    calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "BannerAdsJni.setVisible(true)"), restore ? 1 : 0);
    // Closing without having tried a reward reports "Map" as the next module.
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Reward_Play, [NextModule, Map])"), 1);
}

INSTANTIATE_TEST_SUITE_P(Banner, RewardCloseTest, ::testing::Bool());

TEST_F(RewardLayerTest, ClosingRightAfterTheGiftTapDropsTheBurst) {
    RewardingLayer* layer = open();
    h->advance(0.6);
    tapGift(layer);
    // The gift screen has a close button of its own, under the same name as the board's, so it
    // must be looked up in the gift's widget.
    Widget* close = in(layer->getRewardingWidget(), "btn_reward1");
    tapWidget(close);  // within the burst's 0.3 s
    EXPECT_EQ(scene->getChildByTag(kRewardingLayerTag), nullptr);
    h->advance(0.5);  // nothing is added to a pop-up that is gone
    EXPECT_EQ(scene->getChildrenCount(), 0);
    // The reward is still due: the next pop-up offers it again.
    EXPECT_TRUE(RewardingService::getInstance()->shouldRewading());
    // Opening the gift does not claim it; that takes the get button, which this test never
    // reaches.
    RewardingLayer* again = open();
    EXPECT_TRUE(again->getRewardingWidget()->isVisible());
}

}  // namespace
