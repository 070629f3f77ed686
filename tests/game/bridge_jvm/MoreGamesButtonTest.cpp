// The more-games button driven the way the home scene uses it: pictures
// come from the Java side, frames run through the director, taps go through
// the real dispatcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "JavaSide.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "host/jvm/JavaVM.h"
#include "platform/moregames/QPXMoreGameButton.h"

namespace {

using engine::Director;
using Phase = engine::EventDispatcher::TouchPhase;

// Writes an opaque white PNG of w by h pixels and returns its path. The buffer holds four bytes a
// pixel, so 160 x 160 takes 102400 bytes, all 255. A failed save is reported with EXPECT, as
// ASSERT cannot be used in a function that returns a value.
std::string writePicture(const std::filesystem::path& dir, const std::string& name, int w, int h) {
    auto* image = new engine::Image();
    std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
    image->initWithRawData(px.data(), px.size(), w, h, 8);
    std::string path = (dir / name).string();
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    return path;
}

// Gives each test a fresh director, view and running scene, plus picture files whose paths the
// Java side hands to the button. Tests may change the properties after SetUp, but must do so
// before the button reads them.
class MoreGamesButton : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(javaside::start());
        // The process id keeps test processes running side by side out of each other's folder, and
        // remove_all clears what an earlier process with the same id left.
        dir = std::filesystem::path(::testing::TempDir()) / ("salon_moregames_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        first = writePicture(dir, "first.png", 160, 160);
        // Three different sizes, so that fitting the 160-point icon box takes three different
        // scales: 160/80 = 2, 160/40 = 4 and 160/20 = 8.
        icons = {writePicture(dir, "1.png", 80, 80), writePicture(dir, "2.png", 40, 40),
                 writePicture(dir, "3.png", 20, 20)};
        frame = writePicture(dir, "frame.png", 103, 142);
        small = writePicture(dir, "small.png", 45, 48);
        javaside::setProperty("salon.moregames.first", first);
        javaside::setProperty("salon.moregames.button", frame);
        javaside::setProperty("salon.moregames.small", small);
        // The icon list travels as one property, its paths joined by "|".
        javaside::setProperty("salon.moregames.icons", icons[0] + "|" + icons[1] + "|" + icons[2]);
        javaside::setProperty("salon.tablet", "false");
        javaside::setProperty("salon.density", "1.0");
        // The index is static and outlives a button, so it is set back here. Starting at 1, the
        // first change of icon shows icons[1].
        QPXMoreGameButton::setIconIndex(1);

        auto* director = Director::getInstance();
        // Frame and design size are equal, so one point is one pixel and a node's position can be
        // used directly as a touch position.
        view = engine::GLView::createWithFrameSize("test", engine::Size(640, 960));
        view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        director->runWithScene(scene);
        frameStep();
        // Drops the calls made during setup, so the record starts empty for the test.
        javaside::drain();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // Checked after the reset, so JNI misuse while the scene is torn down counts as well.
        EXPECT_EQ(host::jniCheckProblems(), 0);
    }
    void frameStep(float dt = 1.0f / 60) { Director::getInstance()->mainLoop(dt); }
    // Advances time in steps of 0.1 s: 7.0 gives 70 frames. Adding 0.5 before the cast rounds to
    // the nearest count, where a product just under a whole number would otherwise lose a frame.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) frameStep(0.1f);
    }
    // An empty string stands for no icon sprite or no texture, so a comparison fails cleanly
    // instead of reading through null.
    std::string iconPath(QPXMoreGameButton* b) {
        auto* icon = b->getIconSprite();
        return icon && icon->getTexture() ? icon->getTexture()->getPath() : "";
    }
    // Touches are queued, and a frame follows each one so that the press is handled before the
    // release arrives.
    void tap(double x0, double y0, double x1, double y1) {
        auto* d = Director::getInstance()->getEventDispatcher();
        d->queueTouch(Phase::Began, 1, x0, y0);
        frameStep();
        d->queueTouch(Phase::Ended, 1, x1, y1);
        frameStep();
    }

    engine::LogCapture log;
    std::filesystem::path dir;
    std::string first, frame, small;
    std::vector<std::string> icons;
    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
};

TEST_F(MoreGamesButton, IconsTakeTurnsEverySevenSeconds) {
    auto* button = QPXMoreGameButton::create(false);
    ASSERT_NE(button, nullptr);
    button->showButton(scene, false);
    EXPECT_FALSE(button->isVisible());
    frameStep();  // initButton runs at the next frame
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(iconPath(button), first);
    EXPECT_TRUE(log.contains("Can not find moregames/moregame_mask.png"));
    // The order wraps round: from index 1 to 2, then 0, then 1 again. The first-app icon shown at
    // the start is not part of the cycle.
    const std::vector<std::string> expected = {icons[1], icons[2], icons[0], icons[1]};
    for (const auto& want : expected) {
        seconds(7.0f);
        EXPECT_EQ(iconPath(button), want);
        // Scaled to the 160-point icon box whatever the picture's size.
        EXPECT_NEAR(button->getIconSprite()->getScaleX() * button->getIconSprite()->getContentSize().width, 160, 1e-3);
    }
}

TEST_F(MoreGamesButton, WithoutIconsEachChangeShowsTheFirstAppIcon) {
    // Overrides the three icons from SetUp before the button is created.
    javaside::setProperty("salon.moregames.icons", "");
    auto* button = QPXMoreGameButton::create(false);
    button->showButton(scene, false);
    frameStep();
    // Three changes, so the fallback is shown to hold beyond the first one.
    for (int i = 0; i < 3; ++i) {
        seconds(7.0f);
        EXPECT_EQ(iconPath(button), first);
    }
}

TEST_F(MoreGamesButton, AButtonAtTheOriginWaitsUntilItIsPlaced) {
    auto* button = QPXMoreGameButton::create(false);
    // Added by hand instead of through showButton, so nothing has given the button a position when
    // the first frame runs.
    scene->addChild(button);
    frameStep();
    EXPECT_FALSE(button->isVisible());  // still at (0, 0)
    button->showButton(scene, false);
    // Raises the Java side's icons-downloaded event, after which the button, now placed, appears
    // at the next frame.
    javaside::callStatic("com/common/android/moregame/MoreGamesJni", "driveIconsDownloaded");
    frameStep();
    EXPECT_TRUE(button->isVisible());
}

TEST_F(MoreGamesButton, TheMarginLeavesRoomForTheBanner) {
    auto* button = QPXMoreGameButton::create(true);
    EXPECT_FLOAT_EQ(button->getMarginSize(false).height, 10);
    EXPECT_FLOAT_EQ(button->getMarginSize(true).height, 60);
    // Turned to landscape, the same button and density need 92 points where portrait needed 60.
    // The margin is worked out on each call, so the existing button follows the new view and
    // properties.
    view->setFrameSize(960, 640);
    view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(button->getMarginSize(true).height, 92);
    javaside::setProperty("salon.density", "2.0");
    EXPECT_FLOAT_EQ(button->getMarginSize(true).height, 184);  // 92 x 640 / (640 / 2)
    javaside::setProperty("salon.density", "1.0");
    javaside::setProperty("salon.tablet", "true");
    EXPECT_FLOAT_EQ(button->getMarginSize(true).height, 100);
    EXPECT_FLOAT_EQ(button->getMarginSize(true).width, 18);
    button->showButton(scene, true);
    EXPECT_EQ(button->getParent(), scene);
    EXPECT_EQ(button->getLocalZOrder(), 9999);
    // The position is the middle of the 103 x 142 picture, so half its size is added to the
    // margin. The right edge ends 18 points inside the scene, and the height is 100 + 71 = 171.
    EXPECT_FLOAT_EQ(button->getPosition().x, scene->getContentSize().width - 18 - 103.0 / 2);
    EXPECT_FLOAT_EQ(button->getPosition().y, 100 + 142.0 / 2);
}

TEST_F(MoreGamesButton, ATapClicksOnlyWhenItEndsOnTheButton) {
    auto* button = QPXMoreGameButton::create(false);
    button->showButton(scene, false);
    frameStep();
    seconds(1.0f);
    int clicks = 0;
    button->setClickCall([&](QPXMoreGameButton* b) {
        EXPECT_EQ(b, button);
        ++clicks;
    });
    engine::Vec2 c = button->getPosition();
    // The touch is sent by hand here instead of through tap(), because the grey pressed colour has
    // to be checked between press and release.
    auto* d = Director::getInstance()->getEventDispatcher();
    d->queueTouch(Phase::Began, 1, c.x, c.y);
    frameStep();
    EXPECT_EQ(button->getColor(), engine::Color3B::GRAY);
    // The picture reaches about 52 points sideways and 71 up from its middle, so 300 away is well
    // outside. The colour must return to white even though no click is made.
    d->queueTouch(Phase::Ended, 1, c.x + 300, c.y + 300);
    frameStep();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    tap(c.x, c.y, c.x + 5, c.y + 5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MoreGamesButton, TheSmallFormSpinsIntoView) {
    auto* button = QPXMoreGameButton::create(true);
    button->showButton(scene, false);
    frameStep();
    EXPECT_TRUE(button->isVisible());
    // Leaves time for the spin to end, since the rotation and scale below are the resting values.
    seconds(1.0f);
    EXPECT_NEAR(button->getRotation(), 0, 1e-6);
    // The small picture is 45 x 48 and rests at 90 x 96, a scale of 2 both ways.
    EXPECT_NEAR(button->getScaleX(), 90.0 / 45, 1e-6);
    EXPECT_NEAR(button->getScaleY(), 96.0 / 48, 1e-6);
    EXPECT_EQ(button->getIconSprite(), nullptr);
}

TEST_F(MoreGamesButton, WithoutPicturesTheButtonStaysHiddenAndIgnoresTaps) {
    // The icon list and the button picture stay set; clearing the first-app icon alone is enough
    // to keep the button hidden.
    javaside::clearProperty("salon.moregames.first");
    auto* button = QPXMoreGameButton::create(false);
    button->showButton(scene, false);
    int clicks = 0;
    button->setClickCall([&](QPXMoreGameButton*) { ++clicks; });
    frameStep();
    // Longer than the seven-second icon change, so a change of icon is also shown not to reveal
    // the button.
    seconds(8.0f);
    EXPECT_FALSE(button->isVisible());
    engine::Vec2 c = button->getPosition();
    tap(c.x, c.y, c.x, c.y);
    EXPECT_EQ(clicks, 0);
}

TEST_F(MoreGamesButton, OnlyTheButtonHoldingTheDelegateClearsIt) {
    auto* manager = QPXMoreGameManager::getInstance();
    auto* older = QPXMoreGameButton::create(false);
    older->showButton(scene, false);
    auto* newer = QPXMoreGameButton::create(false);
    scene->addChild(newer);
    frameStep();
    // Adding the second button is enough for it to take over the manager's delegate, even though
    // it was never placed.
    EXPECT_EQ(manager->delegate, newer);
    const long live = engine::Ref::liveCount();
    older->removeFromParentAndCleanup(true);  // the old screen's button goes after the new one came
    frameStep();
    // Proves that the older button was really destroyed. Without this, the next check could pass
    // merely because its clean-up had not run yet.
    EXPECT_LT(engine::Ref::liveCount(), live);
    EXPECT_EQ(manager->delegate, newer);
    // The holder of the delegate goes last, and it must leave null behind and not a pointer to a
    // freed button.
    newer->removeFromParentAndCleanup(true);
    frameStep();
    EXPECT_EQ(manager->delegate, nullptr);
}

}  // namespace
