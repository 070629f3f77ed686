// Launch to home: the splash's sheets, its chain of animations and the hand
// over to the home scene, on the frame sizes of the devices the game meets.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "AppDelegate.h"
#include "communal/AdapterScreen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene/DefaultScene.h"
#include "scene/HomeScene.h"

using namespace engine;

namespace {

// A frame size and where the 640 x 960 design box lands on it, in design units. The box is scaled
// to fit and centred: 720 x 1280 scales by 1.125, which makes the screen 1137.78 high and leaves
// 177.78 / 2 = 88.89 below the box.
struct Frame {
    double w, h;
    double boxX, boxY;  // the design box's offset on this screen
};
// Found by gtest through the argument's namespace; without it a failing case would print the
// struct's raw bytes.
void PrintTo(const Frame& c, std::ostream* os) { *os << c.w << " x " << c.h; }

class SplashToHome : public shell_b::ShellTest, public ::testing::WithParamInterface<Frame> {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = Size(GetParam().w, GetParam().h);
        o.designSize = Size(0, 0);  // the launch sets it
        return o;
    }
    // Null while no scene runs, the scene is empty or its first child is another layer, so callers
    // must check before use.
    static DefaultScene* splash() {
        Scene* s = Director::getInstance()->getRunningScene();
        return s && s->getChildrenCount() ? dynamic_cast<DefaultScene*>(s->getChildren().at(0)) : nullptr;
    }
    static bool homeRuns() {
        Scene* s = Director::getInstance()->getRunningScene();
        return s && s->getChildrenCount() && dynamic_cast<HomeScene*>(s->getChildren().at(0));
    }
    // Seconds from the launch until the home scene runs (or -1).
    double launchToHome(double limit = 6) {
        AppDelegate app;
        // Read before the launch, so time spent launching counts as well.
        const double t0 = h->now();
        EXPECT_TRUE(h->launch(app));
        while (!homeRuns() && h->now() - t0 < limit) h->step();
        // Asks again rather than comparing times, so a home scene that arrives on the last step
        // still counts. The -1 then fails the caller's lower bound.
        return homeRuns() ? h->now() - t0 : -1;
    }
};

// The chain is 1.2 + 1.2 + 1.44 s; each link may end on the frame after
// its exact time.
constexpr double kChain = 3.84;
constexpr double kFrame = 1.0 / 60;

TEST_P(SplashToHome, HomeRunsAfterTheChain) {
    putSplashAssets();
    const double t = launchToHome();
    EXPECT_GE(t, kChain - 1e-6);
    // Three links may each end a frame late and one frame is spare: 3.84 + 4 / 60 = 3.907 s at the
    // latest.
    EXPECT_LE(t, kChain + 4 * kFrame);
}

TEST_P(SplashToHome, SpritesSitOnTheDesignBox) {
    putSplashAssets();
    AppDelegate app;
    h->launch(app);
    h->step();
    DefaultScene* s = splash();
    ASSERT_NE(s, nullptr);
    // Must stop the test on a mismatch, because the checks below index children up to 3.
    ASSERT_EQ(s->getChildrenCount(), 4);  // picture, mascot, eye, left
    const Frame f = GetParam();
    // Computed from the visible area, so the same check holds on each frame size.
    const Vec2 centre = Director::getInstance()->getVisibleOrigin() +
                        Vec2(Director::getInstance()->getVisibleSize().width / 2,
                             Director::getInstance()->getVisibleSize().height / 2);
    for (int i : {0, 1}) {
        EXPECT_NEAR(s->getChildren().at(i)->getPosition().x, centre.x, 1e-3);
        EXPECT_NEAR(s->getChildren().at(i)->getPosition().y, centre.y, 1e-3);
    }
    // The eye and the left sheet have fixed places in the design box, so they move with its
    // offset. On 1536 x 2048 the eye is expected at x = 40 + 310 = 350. The tolerance of 0.01
    // covers the offsets being rounded to two decimals.
    EXPECT_NEAR(s->getChildren().at(2)->getPosition().x, f.boxX + 310, 0.01);
    EXPECT_NEAR(s->getChildren().at(2)->getPosition().y, f.boxY + 570, 0.01);
    EXPECT_NEAR(s->getChildren().at(3)->getPosition().x, f.boxX + 66, 0.01);
    EXPECT_NEAR(s->getChildren().at(3)->getPosition().y, f.boxY + 446, 0.01);
}

// The first frame has the design's shape, the next three are taller and shift the box up, and the
// last is wider and shifts it sideways: 2048 / 960 scales it to 720 wide, leaving 40 on each side.
INSTANTIATE_TEST_SUITE_P(Devices, SplashToHome,
                         ::testing::Values(Frame{640, 960, 0, 0}, Frame{720, 1280, 0, 88.89},
                                           Frame{800, 1280, 0, 32}, Frame{1080, 1920, 0, 88.89},
                                           Frame{1536, 2048, 40, 0}));

class Splash : public shell_b::ShellTest {};

TEST_F(Splash, ASheetCutsRowByRowFromTheTopLeft) {
    putSplashAssets();
    // No AppDelegate launches here, so the design size has to be set by hand before the scene is
    // built.
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    h->runScene(DefaultScene::scene());
    auto* layer = dynamic_cast<DefaultScene*>(h->director()->getRunningScene()->getChildren().at(0));
    ASSERT_NE(layer, nullptr);
    auto* left = dynamic_cast<Sprite*>(layer->getChildren().at(3));
    ASSERT_NE(left, nullptr);
    // Frame i shows from i x 0.08 s on: 8 frames in the first row, 7 in the
    // second, 32 x 32 each, y counted downwards in the picture.
    struct Look {
        double at;
        Rect rect;
    };
    // The times fall inside a frame's span, so a tick of delay does not change the answer. 0.28 /
    // 0.08 = 3.5 gives frame 3 at x = 96; 0.68 / 0.08 = 8.5 gives frame 8, the first of the second
    // row; 1.15 gives frame 14, at x = 6 x 32 = 192.
    const Look looks[] = {{0.04, Rect(0, 0, 32, 32)},   {0.28, Rect(96, 0, 32, 32)}, {0.60, Rect(224, 0, 32, 32)},
                          {0.68, Rect(0, 32, 32, 32)},  {1.15, Rect(192, 32, 32, 32)}};
    double t = 0;
    for (const Look& l : looks) {
        // Advance takes a duration, so the looks must stay in ascending order.
        h->advance(l.at - t);
        t = l.at;
        SCOPED_TRACE(l.at);
        const Rect r = left->getTextureRect();
        EXPECT_NEAR(r.origin.x, l.rect.origin.x, 1e-6);
        EXPECT_NEAR(r.origin.y, l.rect.origin.y, 1e-6);
        EXPECT_NEAR(r.size.width, 32, 1e-6);
        EXPECT_NEAR(r.size.height, 32, 1e-6);
    }
    // The chain went on to "right1"; the played sheet keeps its last frame.
    h->advance(0.1);
    // At 1.25 s the first link of 1.2 s is over, and the next sheet joins the four children.
    EXPECT_EQ(layer->getChildrenCount(), 5);
    EXPECT_NEAR(left->getTextureRect().origin.x, 192, 1e-6);
}

TEST_F(Splash, AMissingPictureOrSheetStillReachesHomeOnTime) {
    for (const char* missing : {"default/left.png", "default/right1.png", "default/right2.png",
                                "default/eye_animation.png", "default/transparent.png", "default/otter.png"}) {
        SCOPED_TRACE(missing);
        // Each missing file gets a fresh harness. The calls still pair up: gtest made the first
        // SetUp and makes the last TearDown.
        TearDown();
        SetUp();
        putSplashAssets(missing);
        AppDelegate app;
        const double t0 = h->now();
        h->launch(app);
        Scene* s = nullptr;
        while (h->now() - t0 < 6) {
            h->step();
            s = h->director()->getRunningScene();
            if (s->getChildrenCount() && dynamic_cast<HomeScene*>(s->getChildren().at(0))) break;
        }
        ASSERT_TRUE(s && s->getChildrenCount() && dynamic_cast<HomeScene*>(s->getChildren().at(0)));
        // Checked on both sides: a missing sheet must neither shorten the chain nor stall it.
        EXPECT_NEAR(h->now() - t0, kChain, 4 * kFrame);
        EXPECT_TRUE(h->log().contains(missing));
    }
}

TEST_F(Splash, ASheetTooSmallForItsFrameCountWaitsItsTime) {
    putSplashAssets();
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    h->runScene(Scene::create());
    DefaultScene* layer = DefaultScene::create();
    // The layer has to be in the running scene for its actions to advance.
    h->director()->getRunningScene()->addChild(layer);
    // 2 x 2 cannot hold 15 frames: nothing is shown, the time is kept.
    layer->playAnim(2, 2, 15, Vec2(0, 0), "default/left.png", 9, 0.1f);
    EXPECT_TRUE(h->log().contains("cannot be cut"));
    // Taken from the back because playAnim adds its sprite after whatever the layer already holds.
    auto* sprite = dynamic_cast<Sprite*>(layer->getChildren().back());
    ASSERT_NE(sprite, nullptr);
    Texture2D* blank = sprite->getTexture();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(h->director()->getTextureCache()->getTextureFilePath(blank), root + "default/transparent.png");
    // The single action is the wait that stands in for the animation.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);
    // The wait is 15 x 0.1 = 1.5 s, so 1.45 s is just before its end and the further 0.1 s takes
    // it past.
    h->advance(1.45);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1);  // still waiting out 15 x 0.1 s
    EXPECT_EQ(sprite->getTexture(), blank);             // and nothing shown meanwhile
    h->advance(0.1);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
    EXPECT_EQ(sprite->getTexture(), blank);
}

TEST_F(Splash, TheBackKeyDoesNothingOnTheSplash) {
    putSplashAssets();
    AppDelegate app;
    h->launch(app);
    // Still within the first link of 1.2 s, so a scene change seen below could only come from the
    // key.
    h->advance(1.0);
    Scene* s = h->director()->getRunningScene();
    h->keyBack();
    h->step();
    EXPECT_EQ(h->director()->getRunningScene(), s);
    EXPECT_FALSE(h->director()->isEnded());
    EXPECT_EQ(h->exitCount(), 0);
}

TEST_F(Splash, TheSplashTexturesGoWithIt) {
    putSplashAssets();
    AppDelegate app;
    h->launch(app);
    h->advance(1.0);
    // The cache is keyed by full path, hence the root. At 1.0 s the sheet is still playing.
    EXPECT_NE(h->director()->getTextureCache()->getTextureForKey(root + "default/left.png"), nullptr);
    // Brings the total to 4.0 s, beyond the latest expected arrival at home of about 3.907 s.
    h->advance(3.0);
    EXPECT_EQ(h->director()->getTextureCache()->getTextureForKey(root + "default/left.png"), nullptr);
    EXPECT_EQ(h->director()->getTextureCache()->getTextureForKey(root + "default/otter.png"), nullptr);
}

}  // namespace
