// Frame animations and tints run through the real director frame loop:
// frames switch on the frame whose time reaches their start, the duration is
// frames x delay x loops, the end state is exact.
#include <string>
#include <vector>

#include "PixelFixture.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/render/Animate.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TintActions.h"

using namespace engine;
using pixel_test::PixelTest;

namespace {

class AnimateTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        putSolidPng("strip.png", 40, 10, {200, 100, 50, 255});
        tex = TextureCache::getInstance()->addImage("strip.png");
        ASSERT_NE(tex, nullptr);
        // Frame i is the 10 x 10 square at x = 10 i; x = 30 is the "original".
        for (int i = 0; i < 3; ++i) strip.pushBack(SpriteFrame::createWithTexture(tex, Rect(10 * i, 0, 10, 10)));
        sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(30, 0, 10, 10)));
        scene->addChild(sprite);
    }
    // Which frame the sprite shows: 0..2, or 3 for the original.
    int shown() const { return static_cast<int>(sprite->getTextureRect().origin.x / 10); }

    Texture2D* tex = nullptr;
    Vector<SpriteFrame*> strip;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, DurationIsFramesTimesDelayTimesLoops) {
    Animation* a = Animation::createWithSpriteFrames(strip, 0.12f, 2);
    EXPECT_DOUBLE_EQ(a->getDuration(), 3 * double(0.12f) * 2);
    EXPECT_DOUBLE_EQ(Animate::create(a)->getDuration(), a->getDuration());
    a->addSpriteFrameWithFile("strip.png");
    EXPECT_EQ(a->getFrames().size(), 4u);
    EXPECT_DOUBLE_EQ(a->getDuration(), 4 * double(0.12f) * 2);
    // A loop count of -1 arrives unsigned: effectively endless.
    a->setLoops(static_cast<unsigned>(-1));
    EXPECT_GT(a->getDuration(), 1e9);
}

TEST_F(AnimateTest, FramesSwitchOnTheFrameTheirTimeIsReached) {
    // 0.1 s a frame, stepped at 1/60 s: after k frames the animation is at
    // k/60 s, so frame 1 shows from the 6th frame, frame 2 from the 12th,
    // and the 18th ends it with the last frame kept.
    bool ended = false;
    sprite->runAction(Sequence::create(Animate::create(Animation::createWithSpriteFrames(strip, 0.1f, 1)),
                                       CallFunc::create([&] { ended = true; }), nullptr));
    EXPECT_EQ(shown(), 3);  // nothing changes synchronously
    std::vector<int> seen, want;
    for (int k = 1; k <= 18; ++k) {
        frame(1.0f / 60);
        seen.push_back(shown());
        want.push_back(k < 6 ? 0 : (k < 12 ? 1 : 2));
        if (k < 18) {
            EXPECT_FALSE(ended) << "frame " << k;
        }
    }
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(ended);
    frames(5, 1.0f / 60);
    EXPECT_EQ(shown(), 2);
}

TEST_F(AnimateTest, LoopsReplayAndRestoreTheOriginalFrameWhenAsked) {
    Animation* a = Animation::createWithSpriteFrames(strip, 0.2f, 2);
    a->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(a));
    std::vector<int> seen;
    for (int k = 1; k <= 6; ++k) {
        frame(0.2f);
        seen.push_back(shown());
    }
    // At 0.2, 0.4 | 0.6, 0.8, 1.0 | 1.2 s: done, the original is back.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 3}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(AnimateTest, StoppedAnimateRestoresOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        sprite->setSpriteFrame(SpriteFrame::createWithTexture(tex, Rect(30, 0, 10, 10)));
        Animation* a = Animation::createWithSpriteFrames(strip, 0.1f, 1);
        a->setRestoreOriginalFrame(restore);
        sprite->runAction(Animate::create(a));
        frames(3, 0.05f);  // frame 1 is showing
        EXPECT_EQ(shown(), 1);
        sprite->stopAllActions();
        EXPECT_EQ(shown(), restore ? 3 : 1);
    }
}

TEST_F(AnimateTest, CachedAnimationIsReplacedUnderItsKeyAndAnimatesAfresh) {
    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimation(Animation::createWithSpriteFrames(strip, 0.2f, 1), "HairWater");
    Vector<SpriteFrame*> two;
    two.pushBack(strip.at(2));
    two.pushBack(strip.at(1));
    cache->addAnimation(Animation::createWithSpriteFrames(two, 0.2f, 1), "HairWater");
    EXPECT_EQ(cache->getAnimationCount(), 1u);
    EXPECT_EQ(cache->getAnimation("missing"), nullptr);
    sprite->runAction(Animate::create(cache->getAnimation("HairWater")));
    frame(0.1f);
    EXPECT_EQ(shown(), 2);
    frame(0.1f);
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, NullAnimationGivesNullAndALogLine) {
    LogCapture logs;
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(logs.texts().size(), 1u);
}

struct TintCase {
    std::string label;
    Color3B start;
    std::function<ActionInterval*()> make;
    Color3B middle;  // at half time
    Color3B end;
};
void PrintTo(const TintCase& c, std::ostream* os) { *os << c.label; }

class TintTest : public PixelTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(TintTest, HalfWayAndExactEnd) {
    const TintCase& c = GetParam();
    Sprite* s = Sprite::create();
    scene->addChild(s);
    s->setColor(c.start);
    s->runAction(c.make());
    EXPECT_EQ(s->getColor(), c.start);  // nothing changes synchronously
    frame(0.15f);
    EXPECT_EQ(s->getColor(), c.middle);
    frame(0.15f);
    EXPECT_EQ(s->getColor(), c.end);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TintTest,
    ::testing::Values(TintCase{"TintToBlack", Color3B::WHITE, [] { return TintTo::create(0.3f, 0, 0, 0); },
                               Color3B(128, 128, 128), Color3B::BLACK},
                      TintCase{"TintToColour", Color3B(10, 200, 100),
                               [] { return TintTo::create(0.3f, Color3B(110, 0, 101)); }, Color3B(60, 100, 101),
                               Color3B(110, 0, 101)},
                      TintCase{"TintByClamps", Color3B(100, 100, 100),
                               [] { return TintBy::create(0.3f, 100, -300, 0); }, Color3B(150, 0, 100),
                               Color3B(200, 0, 100)}),
    [](const ::testing::TestParamInfo<TintCase>& i) { return i.param.label; });

}  // namespace
