// The bath on the shipped asset set (the build's asset folder; skipped when
// it has not been made) at each phone frame and for each model, as the
// player sees it in the drawn frame: the towel in her hand is seen under
// the finger each time it is picked up; "next" carried back onto the bar
// is only put back, let go over her it leads to the spa; the dryer worked
// over her hair dries it at every frame of the screen table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "BathFixture.h"
#include "communal/AdapterScreen.h"
#include "engine/render/Sprite.h"
#include "scene/SpaScene.h"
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
    // The bath, turned to the drying page and zoomed on her head.
    bool onTheDryingPage() {
        if (!start()) return false;
        goPage(5);
        h->advance(1.0);  // the zoom on her head
        return true;
    }
};

TEST_P(BathHandTest, TheTowelInHerHandIsSeenUnderTheFingerEveryTimeItIsPickedUp) {
    ASSERT_TRUE(onTheDryingPage());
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

TEST_P(BathHandTest, NextCarriedBackOntoTheBarIsPutBackAndLetGoOverHerLeadsToTheSpa) {
    ASSERT_TRUE(onTheDryingPage());
    Tool* next = tool(5, 3);
    ASSERT_NE(next, nullptr);
    const Vec2 place = centreOf(next);
    const Pixel button = DrawnFrame().at(buttonFace(next));
    const Vec2 overHer(bath->getHeadRect().getMidX(), bath->getHeadRect().getMidY());
    // Pulled up over her face, then carried back down onto its own place
    // in the bar and let go there: only put back.
    carry(next, overHer);
    for (int i = 1; i <= 10; ++i) moveTo(overHer + (place - overHer) * (i / 10.0));
    release();
    h->advance(3.0);
    EXPECT_EQ(runningLayer<BathScene>(), bath) << "the bath was left";
    EXPECT_EQ(effectCount("sound/ui/button_next.mp3"), 0);
    EXPECT_LE(DrawnFrame().at(buttonFace(next)).distance(button), 12) << "\"next\" is not back in its place";
    // Carried up over her and let go there, it leads on to the spa.
    carry(next, overHer);
    release();
    ASSERT_NO_FATAL_FAILURE(expectLeadsOnTo<SpaScene>(bath, false));
}

std::string text(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

// One case a phone frame and a model.
class BathLookTest : public ShippedBathTest, public ::testing::WithParamInterface<salon_test::FrameAndModel> {
protected:
    salon_test::PhoneFrame frame() const override { return std::get<0>(GetParam()); }
    int modelId() const override { return std::get<1>(GetParam()); }
    // What the frame shows at a point of the model's space.
    Pixel seen(const DrawnFrame& frame, const Vec2& inModel) const {
        return frame.at(model()->convertToWorldSpace(inModel));
    }
    // Under her chin down her neck, and out on her shoulders above the
    // water (points in the model's space): the colour of her face, which is
    // her skin (a little dull before her wash).
    void expectHerOwnNeckAndShoulders(const char* where) {
        const DrawnFrame frame;
        const Pixel face = seen(frame, Vec2(-60, 30));
        EXPECT_LE(face.distance(skinOf(modelId())), 45) << where << ": her face " << text(face);
        for (const Vec2& at : {Vec2(0, -150), Vec2(-55, -160), Vec2(55, -160), Vec2(-90, -185), Vec2(90, -185)}) {
            const Pixel p = seen(frame, at);
            EXPECT_LE(p.distance(face), 8) << where << ": at (" << at.x << ", " << at.y << ") " << text(p)
                                           << " instead of the colour of her face " << text(face);
        }
    }
};

TEST_P(BathLookTest, HerFaceIsOneColourNotAMaskInsideARing) {
    ASSERT_NE(start(), nullptr);
    // Near the edge of her face and well inside it, clear of her eyes,
    // brows, lips and the shadow under her eyes.
    const Vec2 nearEdge[] = {{-150, 40}, {150, 40}, {0, -115}, {-100, -80}, {100, -80}, {0, 265}, {-120, 220}};
    const Vec2 inside[] = {{-60, 30}, {60, 30}, {0, -60}, {-50, 240}};
    const DrawnFrame frame;
    const Pixel middle = seen(frame, inside[0]);
    for (const Vec2& at : nearEdge) {
        const Pixel p = seen(frame, at);
        EXPECT_LE(p.distance(middle), 8) << "near her face's edge at (" << at.x << ", " << at.y << ") " << text(p)
                                         << ", inside " << text(middle);
    }
    for (const Vec2& at : inside) EXPECT_LE(seen(frame, at).distance(middle), 8) << "inside at " << at.x << ", " << at.y;
    // And it is her skin, a little dull before her wash, not another
    // colour.
    EXPECT_LE(middle.distance(skinOf(modelId())), 45) << text(middle);
}

TEST_P(BathLookTest, HerNeckAndShouldersAreHerOwnInTheTubAndAboveHerRobe) {
    ASSERT_NE(start(), nullptr);
    expectHerOwnNeckAndShoulders("in the tub");
    goPage(5);
    h->advance(1.0);  // the zoom on her head, her robe on
    expectHerOwnNeckAndShoulders("zoomed on for drying");
}

TEST_P(BathLookTest, ZoomedOnForDryingHerRobeHidesTheTubAndTheCandles) {
    ASSERT_NE(start(), nullptr);
    for (int index = 2; index <= 4; ++index) {  // the three candles lit
        tapTool(tool(1, index));
        h->advance(1.0);
    }
    goPage(5);
    h->advance(1.0);
    const std::vector<Armature*>& candles = bath->getCandles();
    ASSERT_EQ(candles.size(), 3u);
    for (Armature* candle : candles) ASSERT_TRUE(candle->isVisible());
    EXPECT_EQ(ScreenChange({candles[0], candles[1], candles[2]}).count(), 0) << "a candle is seen beside her";
    // The tub's rim, as the background draws it (its middle at (320, 150) of
    // the design box, 290 by 135 across): no white of it is seen.
    const Rect tub = bath->getTubRect();
    const Vec2 offset(tub.getMidX() - 320, tub.getMidY() - 280);
    const Pixel rim{0xfd, 0xfd, 0xff, 255};
    const DrawnFrame frame;
    int rimSeen = 0;
    for (double x = 40; x <= 600; x += 20) {
        const double dx = (x - 320) / 290.0;
        const Vec2 at = offset + Vec2(x, 150 + 135 * std::sqrt(1 - dx * dx) - 6);
        rimSeen += frame.at(at).distance(rim) <= 30;
    }
    EXPECT_EQ(rimSeen, 0) << "the tub's rim is seen beside her";
}

// One case a frame of the screen table, the first model.
class BathDryerTest : public ShippedBathTest, public ::testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::PhoneFrame frame() const override { return GetParam(); }
    int modelId() const override { return 0; }
};

TEST_P(BathDryerTest, TheDryerWorkedOverHerHairDriesIt) {
    const Pixel dry{0xa0, 0x64, 0x3a, 255};  // the first model's dry hair
    for (const bool towelFirst : {false, true}) {
        ASSERT_NE(start(), nullptr);
        goPage(5);
        h->advance(1.0);  // the zoom on her head
        // Her hair on either side of her forehead, above her eyes.
        const Vec2 left = model()->convertToWorldSpace(Vec2(-175, 200));
        const Vec2 right = model()->convertToWorldSpace(Vec2(175, 200));
        for (const Vec2& at : {left, right}) ASSERT_GT(DrawnFrame().at(at).distance(dry), 40) << "dry at the start";
        if (towelFirst) {
            carry(tool(5, 2), left);
            release();
            h->advance(1.5);
        }
        // Quick wide strokes from side to side over her hair, a move a frame.
        carry(tool(5, 1), left);
        for (int k = 0; k < 36; ++k) moveTo(k % 2 ? left : right);
        release();
        h->advance(1.0);
        const DrawnFrame after;
        for (const Vec2& at : {left, right})
            EXPECT_LE(after.at(at).distance(dry), 30) << (towelFirst ? "towel first: " : "") << "her hair at (" << at.x
                                                      << ", " << at.y << ") is " << text(after.at(at));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenFrames, BathDryerTest, testing::ValuesIn(salon_test::kScreenFrames), salon_test::frameName);

INSTANTIATE_TEST_SUITE_P(FramesAndModels, BathLookTest, salon_test::framesAndModels(), salon_test::frameAndModelName);

INSTANTIATE_TEST_SUITE_P(Frames, BathHandTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace care_test
