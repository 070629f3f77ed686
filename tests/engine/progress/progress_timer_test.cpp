// Progress timers and their actions: the part of the sprite a bar shows for
// each midpoint and change rate, the texels it shows (cut, not squashed),
// colour and opacity, and the percentage moving over the real frame loop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionProgress.h"
#include "engine/base/Log.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/render/RenderFixture.h"

using namespace engine;
using namespace render_test;

namespace {

const Px kClear{0, 0, 0, 0};

// Reads one canvas pixel; y counts from the bottom, while the rows of the source texture count
// from the top.
Px rtPx(RenderTexture* rt, int x, int y) { return unpack(rt->getTexture()->texelAt(x, y)); }

// 4 x 10 texture whose row r (row 0 the picture's top) has grey level 10 * (r + 1).
Texture2D* rowsTexture() {
    std::vector<uint32_t> texels;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c) {
            // Adding the column makes all 40 texels different, so a shift sideways shows as well
            // as one up or down: row 9, column 3 is 103.
            const int v = 10 * (r + 1) + c;
            texels.push_back(pack(Px{v, v, v, 255}));
        }
    return makeTexture(4, 10, texels);
}

// Repeats the formula of rowsTexture, so the two must change together; rowColour(7, 2) is grey 82.
Px rowColour(int textureRow, int column) {
    const int v = 10 * (textureRow + 1) + column;
    return Px{v, v, v, 255};
}

class ProgressTimerTest : public RenderTest {};

struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percent;
    Rect expected;  // in the timer's node space, sprite 4 x 10
};

// The expected rectangles follow one rule per axis: the extent is size * (1 - rate * (1 - p)), and
// the origin is midpoint * (size - extent). For "right to left" at 75% the width is 4 * 0.75 = 3
// and x is 1 * (4 - 3) = 1. A rate of zero leaves the axis at full size. At 0 percent the answer
// is Rect::ZERO as a whole, not a strip 4 wide and 0 high.
TEST_F(ProgressTimerTest, BarShowsThePartGivenByMidpointRateAndPercentage) {
    const BarCase cases[] = {
        {"bottom up, empty", {0, 0}, {0, 1}, 0, Rect::ZERO},
        {"bottom up, 30%", {0, 0}, {0, 1}, 30, Rect(0, 0, 4, 3)},
        {"bottom up, full", {0, 0}, {0, 1}, 100, Rect(0, 0, 4, 10)},
        {"top down", {0, 1}, {0, 1}, 50, Rect(0, 5, 4, 5)},
        {"left to right", {0, 0}, {1, 0}, 25, Rect(0, 0, 1, 10)},
        {"right to left", {1, 0}, {1, 0}, 75, Rect(1, 0, 3, 10)},
        {"from the centre, both axes", {0.5, 0.5}, {1, 1}, 50, Rect(1, 2.5, 2, 5)},
        {"rate zero shows all", {0, 0}, {0, 0}, 1, Rect(0, 0, 4, 10)},
        {"over 100 clamps", {0, 0}, {0, 1}, 250, Rect(0, 0, 4, 10)},
        {"below 0 clamps", {0, 0}, {0, 1}, -5, Rect::ZERO},
    };
    for (const auto& c : cases) {
        // A pool per case lets go of that case's timer, sprite and texture before the next one
        // starts.
        AutoreleasePool pool;
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(rowsTexture()));
        ASSERT_NE(timer, nullptr);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percent);
        const Rect r = timer->getVisibleRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-9) << c.name;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-9) << c.name;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-9) << c.name;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-9) << c.name;
        // The stored percentage is clamped too, not just the rectangle: 250 and -5 must read back
        // within 0 to 100.
        EXPECT_GE(timer->getPercentage(), 0.0f) << c.name;
        EXPECT_LE(timer->getPercentage(), 100.0f) << c.name;
    }
}

TEST_F(ProgressTimerTest, BottomUpBarDrawsTheBottomTexelsInPlace) {
    AutoreleasePool pool;
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(rowsTexture()));
    EXPECT_EQ(timer->getContentSize(), Size(4, 10));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5, 0.5));
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(0, 1));
    // The anchor starts at the centre, as checked above. At (0, 0) the timer's bottom left corner
    // sits on the canvas origin, so canvas pixels and node units coincide.
    timer->setAnchorPoint(Vec2(0, 0));
    // 30% of 10 rows is 3 rows, so canvas rows 0 to 2 must show texture rows 9, 8 and 7 at their
    // own size. A picture squashed into the same space would bring in rows from its top.
    timer->setPercentage(30);
    RenderTexture* rt = RenderTexture::create(4, 10);
    rt->begin();
    timer->visit(renderer(), AffineTransform::IDENTITY, 0);
    rt->end();
    // Canvas row 0 is the bottom: it shows the picture's bottom row (9).
    for (int col = 0; col < 4; ++col) {
        EXPECT_EQ(rtPx(rt, col, 0), rowColour(9, col));
        EXPECT_EQ(rtPx(rt, col, 1), rowColour(8, col));
        EXPECT_EQ(rtPx(rt, col, 2), rowColour(7, col));
        EXPECT_EQ(rtPx(rt, col, 3), kClear);
        EXPECT_EQ(rtPx(rt, col, 9), kClear);
    }
    // Empty draws nothing at all.
    rt->clear(0, 0, 0, 0);
    timer->setPercentage(0);
    rt->begin();
    timer->visit(renderer(), AffineTransform::IDENTITY, 0);
    rt->end();
    for (int y = 0; y < 10; ++y) EXPECT_EQ(rtPx(rt, 0, y), kClear);
}

TEST_F(ProgressTimerTest, TheTimerNotTheSpriteGivesPlaceColourAndOpacity) {
    AutoreleasePool pool;
    Sprite* sprite = Sprite::createWithTexture(solidTexture(2, 2, Px{255, 255, 255, 255}));
    sprite->setOpacity(128);
    sprite->setPosition(100, 100);  // ignored: the sprite is not visited
    ProgressTimer* timer = ProgressTimer::create(sprite);
    // The timer takes its starting opacity from the sprite at creation, which is why the sprite's
    // opacity is set before that call.
    EXPECT_EQ(timer->getOpacity(), 128);
    timer->setAnchorPoint(Vec2(0, 0));
    timer->setPercentage(100);
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->begin();
    timer->visit(renderer(), AffineTransform::IDENTITY, 0);
    rt->end();
    // The canvas holds premultiplied colour: white at opacity 128 over a clear pixel gives 128 in
    // the colour channels as well as in alpha.
    EXPECT_EQ(rtPx(rt, 0, 0), (Px{128, 128, 128, 128}));
    timer->setOpacity(255);
    timer->setColor(Color3B(255, 0, 0));
    // A colour set on the timer is passed on to its sprite, so the two agree afterwards.
    EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
    rt->clear(0, 0, 0, 0);
    rt->begin();
    timer->visit(renderer(), AffineTransform::IDENTITY, 0);
    rt->end();
    EXPECT_EQ(rtPx(rt, 1, 1), (Px{255, 0, 0, 255}));
}

TEST_F(ProgressTimerTest, NoSpriteGivesNullAndALogLine) {
    AutoreleasePool pool;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(h->log().contains("ProgressTimer"));
}

TEST_F(ProgressTimerTest, TheSpriteLivesAsLongAsTheTimer) {
    Sprite* sprite = nullptr;
    ProgressTimer* timer = nullptr;
    {
        AutoreleasePool pool;
        sprite = Sprite::createWithTexture(solidTexture(2, 2, Px{1, 2, 3, 255}));
        timer = ProgressTimer::create(sprite);
        // Without this reference the timer would go when the pool drains at the end of the block.
        timer->retain();
    }
    EXPECT_EQ(timer->getSprite(), sprite);
    // The pool has dropped its share by now, so the one reference left is the timer's own. The
    // release below then ends both objects.
    EXPECT_EQ(sprite->getReferenceCount(), 1u);
    timer->release();
}

// ---- actions, on the director's frame loop ----

class ProgressActionTest : public RenderTest {
protected:
    // Puts a timer into a running scene, because the tests below move their actions by advancing
    // the frame loop. The pointer returned is borrowed: the scene keeps the timer alive as its
    // child.
    ProgressTimer* makeRunningTimer() {
        Scene* scene = Scene::create();
        ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(rowsTexture()));
        scene->addChild(timer);
        h->runScene(scene);
        return timer;
    }
};

TEST_F(ProgressActionTest, ProgressToMovesFromTheCurrentPercentageAndEndsExactly) {
    ProgressTimer* timer = makeRunningTimer();
    // Ninths have no exact binary form, so an end value reached by adding up small steps could
    // miss the target; the final check wants the target itself.
    timer->setPercentage(100.0f / 9.0f);
    timer->runAction(ProgressTo::create(0.5f, 200.0f / 9.0f));
    h->advance(0.25);
    // Half of the 0.5 s has passed, so the value is midway between 11.11 and 22.22, at 16.67. The
    // bar moves 22.2 points a second, so a tolerance of 0.5 allows about 0.02 s of frame timing.
    EXPECT_NEAR(timer->getPercentage(), 150.0f / 9.0f, 0.5);
    // 0.25 + 0.3 runs past the duration of 0.5 s, so the action has to stop on its end value and
    // be removed from the node.
    h->advance(0.3);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 200.0f / 9.0f);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0);
    // A second one starts where the first left off.
    timer->runAction(ProgressTo::create(0.5f, 100.0f));
    h->step();
    // After a single frame the bar must not have dropped back to 0 or to where the first action
    // began.
    EXPECT_GE(timer->getPercentage(), 200.0f / 9.0f);
    h->advance(0.6);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
}

TEST_F(ProgressActionTest, FromToSetsItsStartAndReversesAndClones) {
    ProgressTimer* timer = makeRunningTimer();
    auto* action = ProgressFromTo::create(1.0f, 20.0f, 60.0f);
    // The clone runs 20 to 60 and the reverse 60 to 20, one second each. The original serves just
    // as their source and is not run itself.
    timer->runAction(Sequence::create(action->clone(), action->reverse(), nullptr));
    h->step();
    // The bar moves 40 points a second, so a tolerance of 1 allows 0.025 s of frame timing.
    EXPECT_NEAR(timer->getPercentage(), 20.0f, 1.0);
    h->advance(1.0);
    EXPECT_NEAR(timer->getPercentage(), 60.0f, 1.0);
    h->advance(1.1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20.0f);
    // ProgressTo knows its end but not its start, so there is nothing to reverse to and the result
    // is null.
    EXPECT_EQ(ProgressTo::create(1.0f, 5.0f)->reverse(), nullptr);
}

TEST_F(ProgressActionTest, OnAnotherKindOfNodeItOnlyRunsItsTime) {
    Scene* scene = Scene::create();
    Node* node = Node::create();
    scene->addChild(node);
    h->runScene(scene);
    bool done = false;
    // The callback comes after the progress action in the sequence, so the flag turns true only if
    // that action finishes on a plain node instead of holding up what follows.
    node->runAction(Sequence::create(ProgressTo::create(0.2f, 50.0f), CallFunc::create([&] { done = true; }), nullptr));
    h->advance(0.3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(h->log().contains("not a progress timer"));
}

}  // namespace
