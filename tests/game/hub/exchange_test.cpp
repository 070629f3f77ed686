// The flip sprite: its narrowing, swap, widening and pause on the frame
// clock, the ignored second start, and a run that goes on for hours.
#include <cmath>

#include "HubFixture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/ExchangeSprite.h"

using namespace engine;

namespace hub_test {
namespace {

class ExchangeTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        putPicture("more/1_01.png", 36, 60, 10);
        putPicture("more/2_01.png", 40, 60, 200);
    }
    ExchangeSprite* runSprite() {
        Scene* scene = Scene::create();
        ExchangeSprite* sprite = ExchangeSprite::create("more/1_01.png", "more/2_01.png");
        scene->addChild(sprite);
        h->runScene(scene);
        return sprite;
    }
    // Which of the two pictures the sprite shows (by its frame's width).
    static int picture(const ExchangeSprite* s) { return s->getContentSize().width == 36 ? 0 : 1; }
    // Runs frames until `seconds` after `start` on the engine clock.
    void until(double start, double seconds) {
        while (h->now() - start < seconds - 1e-9) h->step();
    }
};

TEST_F(ExchangeTest, OneFlipNarrowsSwapsWidensThenRests) {
    ExchangeSprite* sprite = runSprite();
    EXPECT_EQ(picture(sprite), 0);
    const double t0 = h->now();
    sprite->doExchangeAction(0.6f, -2, 0.0f, 5.0f);

    struct Sample {
        double at;
        double scaleX;
        int picture;
    };
    const Sample samples[] = {
        {0.15, 0.5, 0}, {0.28, 0.055, 0}, {0.31, 0.033, 1}, {0.45, 0.5, 1},   {0.60, 1, 1},
        {3.00, 1, 1},   {5.60, 1, 1},     {5.75, 0.5, 1},   {5.88, 0.055, 1}, {5.92, 0.067, 0},
        {6.20, 1, 0},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        until(t0, s.at);
        EXPECT_NEAR(sprite->getScaleX(), s.scaleX, 0.06);
        EXPECT_EQ(sprite->getScaleY(), 1);
        EXPECT_EQ(picture(sprite), s.picture);
    }
}

TEST_F(ExchangeTest, StartDelayShiftsTheWholeRun) {
    ExchangeSprite* sprite = runSprite();
    const double t0 = h->now();
    sprite->doExchangeAction(0.6f, -2, 1.0f, 5.0f);
    until(t0, 0.95);
    EXPECT_EQ(sprite->getScaleX(), 1);
    until(t0, 1.15);
    EXPECT_NEAR(sprite->getScaleX(), 0.5, 0.06);
    until(t0, 1.31);
    EXPECT_EQ(picture(sprite), 1);
}

TEST_F(ExchangeTest, ASecondStartDuringTheFirstFlipIsIgnored) {
    ExchangeSprite* sprite = runSprite();
    const double t0 = h->now();
    sprite->doExchangeAction(0.6f, -2, 0.0f, 5.0f);
    until(t0, 0.1);
    sprite->doExchangeAction(0.6f, -2, 0.0f, 5.0f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);
    until(t0, 0.45);
    EXPECT_NEAR(sprite->getScaleX(), 0.5, 0.06);  // one run's timeline only
    EXPECT_EQ(picture(sprite), 1);
}

TEST_F(ExchangeTest, FlipsGoOnForHoursAndAnEvenCountShowsTheFirstPicture) {
    ExchangeSprite* sprite = runSprite();
    sprite->doExchangeAction(0.6f, -2, 0.0f, 5.0f);
    // Twenty hours of play in one-second frames.
    h->director()->setAnimationInterval(1.0);
    const double t0 = h->now();
    h->step(72000);
    h->director()->setAnimationInterval(1.0 / 60);
    const double since = h->now() - t0;
    const double cycle = 5.6;
    const long cycles = static_cast<long>(std::floor(since / cycle));
    const double into = since - cycles * cycle;
    ASSERT_GT(into, 0.6);  // resting after the flip of the current cycle
    const long flips = cycles + 1;
    EXPECT_EQ(picture(sprite), flips % 2 == 0 ? 0 : 1);
    EXPECT_NEAR(sprite->getScaleX(), 1, 1e-9);
    // The next flip still comes, on time.
    const double next = cycle - into;
    const double t1 = h->now();
    until(t1, next + 0.15);
    EXPECT_NEAR(sprite->getScaleX(), 0.5, 0.06);
    until(t1, next + 0.61);
    EXPECT_EQ(picture(sprite), flips % 2 == 0 ? 1 : 0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);
}

TEST_F(ExchangeTest, AMissingPictureGivesAnEmptySpriteAndKeepsFlipping) {
    Scene* scene = Scene::create();
    ExchangeSprite* sprite = ExchangeSprite::create("more/none.png", "more/2_01.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    h->runScene(scene);
    EXPECT_EQ(sprite->getContentSize().width, 0);
    EXPECT_TRUE(h->log().contains("more/none.png"));
    const double t0 = h->now();
    sprite->doExchangeAction(0.6f, -2, 0.0f, 5.0f);
    until(t0, 0.31);
    EXPECT_EQ(sprite->getContentSize().width, 40);
    until(t0, 5.91);  // back to the missing one: the frame stays
    EXPECT_EQ(sprite->getContentSize().width, 40);
}

}  // namespace
}  // namespace hub_test
