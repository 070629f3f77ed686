// The bath on the shipped asset set (the build's asset folder; skipped when
// it has not been made) at each phone frame and for each model, as the
// player sees it in the drawn frame: the towel in her hand is seen under
// the finger each time it is picked up.
#include <gtest/gtest.h>

#include <tuple>

#include "BathFixture.h"
#include "communal/AdapterScreen.h"
#include "engine/render/Sprite.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"
#include "support/ShippedAssets.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;

namespace care_test {
namespace {

// The shipped bath at a phone frame with a model, one case a parameter.
class ShippedBathTest : public BathTest {
protected:
    virtual salon_test::PhoneFrame frame() const = 0;
    virtual int modelId() const = 0;
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(frame()); }
    void SetUp() override {
        if (!salon_test::shippedAssetsBuilt("content/bath/BathConfig.csv"))
            GTEST_SKIP() << "no built asset folder at " << SALON_ASSET_DIR;
        BathTest::SetUp();
        salon_test::useShippedAssets(FileUtils::getInstance());
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        GameDataAccess::getInstance()->setRewardNumber(100);  // every tool free
        GameData::getInstance()->setModelId(modelId());
    }
    // Presses the tool and carries it to `to` the way a finger does, a
    // move a frame, then holds it there a moment; the finger stays down.
    void carry(Tool* t, const Vec2& to) {
        const Vec2 from = centreOf(t);
        h->touchDown(from.x, from.y);
        h->step();
        for (int i = 1; i <= 20; ++i) {
            moveTo(from + (to - from) * (i / 20.0));
            h->step();
        }
        h->advance(0.4);
    }
    // How much of the tool's use picture the player sees around the finger:
    // the share of the picture's box that it changes in the frame.
    double useSeenShare(Tool* t) const {
        Sprite* use = t->m_pUseImg;
        if (!use || !use->isVisible()) return 0;
        const Rect box = salon_test::worldBox(use);
        if (!box.containsPoint(finger)) return 0;
        const ScreenChange seen({use});
        if (seen.count() == 0) return 0;
        return seen.countInside(box) * (seen.area() / seen.count()) / (box.size.width * box.size.height);
    }
};

// One case a phone frame, the first model.
class BathHandTest : public ShippedBathTest, public ::testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::PhoneFrame frame() const override { return GetParam(); }
    int modelId() const override { return 0; }
};

TEST_P(BathHandTest, TheTowelInHerHandIsSeenUnderTheFingerEveryTimeItIsPickedUp) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    h->advance(1.0);  // the zoom on her head
    Tool* towel = tool(5, 2);
    ASSERT_NE(towel, nullptr);
    // Below her face first, then up into her head: the towel goes onto her
    // hair.
    const Vec2 low(bath->getHeadRect().getMidX(), bath->getHeadRect().getMinY() - 60);
    carry(towel, low);
    EXPECT_GT(useSeenShare(towel), 0.4) << "first pick-up";
    const Rect head = bath->getHeadRect();
    moveTo(Vec2(head.getMidX(), head.getMidY()));
    h->advance(0.5);
    release();
    h->advance(1.5);
    ASSERT_EQ(display("towel_on_hair1")->getOpacity(), 255) << "the towel is not on her hair";
    // Picked up again, it is seen in her hand once more.
    for (int again = 1; again <= 2; ++again) {
        carry(towel, low);
        EXPECT_GT(useSeenShare(towel), 0.4) << "pick-up " << again + 1;
        release();
        h->advance(1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, BathHandTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace care_test
