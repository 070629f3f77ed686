// The hub's first reward on a fresh install, on phone frames: the player
// opens the pop-up with the bar's reward button and taps the closed gift
// where she sees it. That one tap opens the gift on reward 1 (what is drawn
// inside it is reward 1's picture) and gives nothing yet; "get it" gives it
// once: the stored progress says one reward and the board marks tile 1
// alone.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "GamePlaces.h"
#include "engine/armature/Bone.h"
#include "engine/render/Image.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "service/RewardingService.h"
#include "support/PhoneFrames.h"

namespace {

using namespace engine;
using salon_test::PhoneFrame;
using screens_test::Frame;

class HubFirstGift : public screens_test::PlacesTest<PhoneFrame> {
public:
    Frame frame() const override { return {static_cast<int>(GetParam().w), static_cast<int>(GetParam().h)}; }

    // The claimed count in the store's file, -1 when the file holds none.
    int storedCount() const {
        std::ifstream in(root + "UserDefault.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::smatch m;
        const std::string s = text.str();
        if (!std::regex_search(s, m, std::regex("key=\"key_rewarding_num\">(-?[0-9]+)<"))) return -1;
        return std::stoi(m[1]);
    }
    // A pixel of reward n's picture, a fifth of its height below its top
    // edge, clear of its number.
    static salon_test::Pixel picturePixel(int n) {
        Image* image = new Image();
        salon_test::Pixel p;
        if (image->initWithImageFile("studio/ui/studio_ui/reward/reward/" + std::to_string(n) + ".png")) {
            const unsigned char* d =
                image->getData() + (static_cast<size_t>(image->getHeight() / 5) * image->getWidth() +
                                    image->getWidth() / 2) * 4;
            p = {d[0], d[1], d[2], d[3]};
        }
        image->release();
        return p;
    }
};

TEST_P(HubFirstGift, OneTapOpensTheGiftOnRewardOneAndGetItGivesItOnce) {
    hub();
    if (HasFatalFailure()) return;
    tapNamed("pubic_btn_reward");
    h->advance(1.5);
    RewardingLayer* reward = rewardLayer();
    ASSERT_NE(reward, nullptr) << "no reward pop-up";
    Armature* gift = reward->getGift();
    ASSERT_NE(gift, nullptr);
    const auto seen = seenCentre(gift);
    ASSERT_TRUE(seen.has_value()) << "the gift is not seen";

    h->tap(seen->x, seen->y);
    h->advance(3.0);

    EXPECT_EQ(storedCount(), -1) << "the tap gave a reward";
    EXPECT_EQ(RewardingService::getInstance()->getLockedNum(), 0);
    ASSERT_TRUE(ui::Widget::isAncestorsVisible(reward->getRewardingWidget())) << "the gift screen went";
    Bone* bone = gift->getBone("reward");
    Node* inside = bone ? bone->getDisplayRenderNode() : nullptr;
    ASSERT_NE(inside, nullptr);
    const Size s = inside->getContentSize();
    const Vec2 at = inside->convertToWorldSpace(Vec2(s.width / 2, s.height * 4 / 5));
    const salon_test::Pixel drawn = salon_test::DrawnFrame().at(at);
    EXPECT_LE(drawn.distance(picturePixel(1)), 12) << "the open gift does not show reward 1";
    EXPECT_GT(drawn.distance(picturePixel(2)), 12) << "the open gift shows reward 2";

    ui::Widget* get = findShown("btn_get");
    ASSERT_NE(get, nullptr) << "no get button on the open gift";
    const auto getAt = seenCentre(get);
    ASSERT_TRUE(getAt.has_value());
    h->tap(getAt->x, getAt->y);
    h->advance(1.0);

    EXPECT_EQ(storedCount(), 1);
    EXPECT_FALSE(ui::Widget::isAncestorsVisible(reward->getRewardingWidget())) << "the gift screen is still up";
    for (int n = 1; n <= 16; ++n) {
        auto* box = dynamic_cast<ui::CheckBox*>(ui::Helper::seekWidgetByName(reward->getBoardWidget(), std::to_string(n)));
        ASSERT_NE(box, nullptr) << "tile " << n;
        EXPECT_EQ(box->isSelected(), n == 1) << "tile " << n;
    }
    // Another tap where the gift was gives nothing more.
    h->tap(seen->x, seen->y);
    h->advance(3.0);
    EXPECT_EQ(storedCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Phones, HubFirstGift, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
