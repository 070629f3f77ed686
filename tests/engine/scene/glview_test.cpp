// The GL view's resolution policies as the director reports them: win size,
// visible size and origin, and frame pixels mapped to design points.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/HarnessTest.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Each row of a table builds a fresh Harness from Options (frame size, design size, policy), and
// the checks then read the result back through the Director singleton and its GL view. The harness
// lives inside the loop body, so one row's director state is gone before the next row starts.
// Expected sizes and origins are in design points, while frame sizes are in pixels. The last test
// instead drives an Application subclass through launch, background and foreground calls and
// follows the current-application pointer over its lifetime.
struct Frame {
    double fw, fh;
    // NO_BORDER over the fixed 640 x 960 design box:
    double vw, vh, ox, oy;
};

}  // namespace

TEST(GLViewNoBorder, VisibleAreaOfTheDesignBoxOnCommonPhones) {
    // In the 720 x 1280 row the ratios are 1.125 and 1.3333. The larger one wins, so 720 / 1.3333
    // = 540 points stay visible and (640 - 540) / 2 = 50 are cropped on the left. The 1536 x 2048
    // row crops height instead: 2048 / 2.4 = 853.33, origin (960 - 853.33) / 2 = 53.33.
    const Frame frames[] = {
        {640, 960, 640, 960, 0, 0},
        {720, 1280, 540, 960, 50, 0},
        {800, 1280, 600, 960, 20, 0},
        {1080, 1920, 540, 960, 50, 0},
        {1536, 2048, 640, 853.333333, 0, 53.333333},
    };
    for (const Frame& f : frames) {
        salon_test::Harness::Options o;
        o.frameSize = Size(f.fw, f.fh);
        o.designSize = Size(640, 960);
        salon_test::Harness h(o);
        Director* d = Director::getInstance();
        // The larger ratio makes the design box cover the frame on both axes; the smaller one
        // would leave bars.
        double scale = std::max(f.fw / 640, f.fh / 960);
        EXPECT_DOUBLE_EQ(d->getOpenGLView()->getScaleX(), scale) << f.fw << "x" << f.fh;
        // The win size stays the whole design box, cropped parts included.
        EXPECT_EQ(d->getWinSize(), Size(640, 960));
        EXPECT_NEAR(d->getVisibleSize().width, f.vw, 1e-5) << f.fw << "x" << f.fh;
        EXPECT_NEAR(d->getVisibleSize().height, f.vh, 1e-5) << f.fw << "x" << f.fh;
        EXPECT_NEAR(d->getVisibleOrigin().x, f.ox, 1e-5) << f.fw << "x" << f.fh;
        EXPECT_NEAR(d->getVisibleOrigin().y, f.oy, 1e-5) << f.fw << "x" << f.fh;
        // The frame's top-left pixel is the visible area's top-left point.
        Vec2 tl = d->getOpenGLView()->convertFramePixelToPoint(0, 0);
        EXPECT_NEAR(tl.x, f.ox, 1e-5);
        // Pixel rows count down from the top while points count up from the bottom, so row 0 lands
        // on the upper edge: 53.33 + 853.33 = 906.67 in the last row.
        EXPECT_NEAR(tl.y, f.oy + f.vh, 1e-5);
        Vec2 back = d->getOpenGLView()->convertPointToFramePixel(tl);
        EXPECT_NEAR(back.x, 0, 1e-6);
        EXPECT_NEAR(back.y, 0, 1e-6);
    }
}

TEST(GLViewNoBorder, DesignResolutionOfTheFramesAspectShowsEverything) {
    // The screen adapter's way: design = frame / min scale, so nothing is
    // cropped and the origin is (0, 0).
    const double frames[][4] = {
        {640, 960, 640, 960},  {720, 1280, 640, 1137.777778}, {800, 1280, 640, 1024},
        {1080, 1920, 640, 1137.777778}, {1536, 2048, 720, 960},
    };
    for (const auto& f : frames) {
        salon_test::Harness::Options o;
        o.frameSize = Size(f[0], f[1]);
        o.designSize = Size(0, 0);
        salon_test::Harness h(o);
        GLView* v = Director::getInstance()->getOpenGLView();
        // For 1536 x 2048 the ratios are 2.4 and 2.1333; the smaller gives 720 x 960. Both axes
        // then scale alike, which is why NO_BORDER has nothing to crop.
        double s = std::min(f[0] / 640, f[1] / 960);
        v->setDesignResolutionSize(f[0] / s, f[1] / s, ResolutionPolicy::NO_BORDER);
        Director* d = Director::getInstance();
        EXPECT_NEAR(d->getWinSize().width, f[2], 1e-5);
        EXPECT_NEAR(d->getWinSize().height, f[3], 1e-5);
        EXPECT_NEAR(d->getVisibleSize().width, f[2], 1e-5);
        EXPECT_NEAR(d->getVisibleSize().height, f[3], 1e-5);
        EXPECT_NEAR(d->getVisibleOrigin().x, 0, 1e-9);
        EXPECT_NEAR(d->getVisibleOrigin().y, 0, 1e-9);
    }
}

TEST(GLViewPolicies, OtherPoliciesOnA720x1280Frame) {
    // Expected scales and win size for 640 x 960 on this frame. EXACT_FIT stretches the axes
    // separately, FIXED_HEIGHT keeps 960 and derives 720 / 1.3333 = 540, and FIXED_WIDTH keeps 640
    // and derives 1280 / 1.125 = 1137.78.
    struct Case {
        ResolutionPolicy policy;
        double sx, sy, winW, winH;
    } cases[] = {
        {ResolutionPolicy::EXACT_FIT, 1.125, 4.0 / 3, 640, 960},
        {ResolutionPolicy::SHOW_ALL, 1.125, 1.125, 640, 960},
        {ResolutionPolicy::FIXED_HEIGHT, 4.0 / 3, 4.0 / 3, 540, 960},
        {ResolutionPolicy::FIXED_WIDTH, 1.125, 1.125, 640, 1137.777778},
    };
    for (const Case& c : cases) {
        salon_test::Harness::Options o;
        o.frameSize = Size(720, 1280);
        o.policy = c.policy;
        salon_test::Harness h(o);
        Director* d = Director::getInstance();
        EXPECT_NEAR(d->getOpenGLView()->getScaleX(), c.sx, 1e-9);
        EXPECT_NEAR(d->getOpenGLView()->getScaleY(), c.sy, 1e-9);
        EXPECT_NEAR(d->getWinSize().width, c.winW, 1e-5);
        EXPECT_NEAR(d->getWinSize().height, c.winH, 1e-5);
        // None of these four policies crops, so the visible area is the whole win size.
        EXPECT_EQ(d->getVisibleSize(), d->getWinSize());
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
    }
}

TEST(GLViewPolicies, UnusableSizesAreRefusedAndLogged) {
    salon_test::Harness h;
    EXPECT_EQ(GLView::createWithFrameSize("bad", Size(0, 960)), nullptr);
    GLView* v = Director::getInstance()->getOpenGLView();
    v->setDesignResolutionSize(0, 960, ResolutionPolicy::NO_BORDER);
    // The refused call must leave the earlier design size in force.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 960));
    // One entry for each refusal above. The match is on the text "not", so rewording those log
    // messages can break this check.
    EXPECT_GE(h.log().count("not"), 2);
}

namespace {
class FakeApp : public Application {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};
}  // namespace

TEST(ApplicationLifecycle, ConstructedAppIsCurrentAndGetsHostCalls) {
    salon_test::Harness h;
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The inner scope ends the app's life before the last check: construction makes it
        // current, destruction must clear the pointer again.
        FakeApp app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_TRUE(h.launch(app));
        h.step(2);
        h.enterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        h.step(2);
        h.enterForeground();
        EXPECT_TRUE(Director::getInstance()->isAnimating());
        EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}
