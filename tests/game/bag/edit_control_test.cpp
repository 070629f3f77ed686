// The sticker edit control, driven by touches on the real dispatcher.
//
// The control (a 200 x 200 frame) stands centred at (320, 480) in a layer
// at the origin: frame x 220..420, y 380..580; the close button at
// (220, 580), the handle at (420, 380), both 40 x 40.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "other/EditControl.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Fixture for a single control. The two stickers differ in size, 120 and 80, so a test can tell
// from the content size which picture is shown.
class EditControlTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        putPicture("editControl/controlTip_bg.png", 200, 200, 60, 140, 255);
        putPicture("editControl/controlTip_bg_Clear.png", 200, 200, 0, 0, 0);
        putPicture("editControl/controlTip_close.png", 40, 40, 220, 90, 90);
        putPicture("editControl/controlTip_magnify.png", 40, 40, 60, 140, 255);
        putPicture("sticker/1.png", 120, 120, 250, 200, 0);
        putPicture("sticker/2.png", 80, 80, 0, 200, 250);
        put("delete.mp3", "ID3");
    }

    // A running scene with a layer holding one control at rest z 3.
    EditControl* place() {
        // Each call builds a new scene and points layer at its new layer, so a test may call this
        // in a loop and have only the latest control receive touches.
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        EditControl* control = EditControl::create("sticker/1.png");
        EXPECT_NE(control, nullptr);
        if (!control) return nullptr;
        control->setPosition(Vec2(320, 480));
        // Z order 3 is the resting value. A touched control rises by 50 to 53, which the tests use
        // as the sign that it took the touch.
        layer->addChild(control, 3);
        h->runScene(scene);
        return control;
    }

    // Not owned here: the scene from the latest place() keeps the layer alive.
    Layer* layer = nullptr;
};

TEST_F(EditControlTest, BuildsFrameStickerCloseAndHandle) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getContentSize(), Size(200, 200));
    ASSERT_NE(c->getContent(), nullptr);
    ASSERT_NE(c->getCloseButton(), nullptr);
    ASSERT_NE(c->getHandle(), nullptr);
    EXPECT_EQ(c->getContent()->getPosition(), Vec2(100, 100));
    EXPECT_EQ(c->getCloseButton()->getPosition(), Vec2(0, 200));
    EXPECT_EQ(c->getHandle()->getPosition(), Vec2(200, 0));
    EXPECT_FLOAT_EQ(c->getMinScale(), 0.5f);
    EXPECT_EQ(c->getMoveRect(), Rect(Director::getInstance()->getVisibleOrigin(),
                                     Director::getInstance()->getVisibleSize()));
    // The handle is drawn on top of the sticker.
    const auto& kids = c->getChildren();
    EXPECT_LT(std::find(kids.begin(), kids.end(), c->getContent()), std::find(kids.begin(), kids.end(), c->getHandle()));
}

TEST_F(EditControlTest, MissingFrameOrStickerFailsCreation) {
    // Here the frame picture is present and only the sticker is missing. The frame is removed
    // afterwards, so that each call fails for a single reason.
    EXPECT_EQ(EditControl::create("sticker/none.png"), nullptr);
    std::filesystem::remove(root + "editControl/controlTip_bg.png");
    EXPECT_EQ(EditControl::create("sticker/1.png"), nullptr);
}

TEST_F(EditControlTest, HitBoxReachesTwentySevenPointsBeyondTheFrame) {
    struct Case {
        Vec2 at;
        bool taken;
    };
    // With 27 points added, the frame's 220..420 by 380..580 becomes 193..447 by 353..607. So x =
    // 200 is taken and 192 is not, and y = 600 is taken while 608 and 352 are not.
    const Case cases[] = {
        {{200, 480}, true},   // 20 left of the frame
        {{192, 480}, false},  // 28 left
        {{320, 600}, true},   // 20 above
        {{320, 608}, false},  // 28 above
        {{440, 480}, true},   // 20 right
        {{320, 352}, false},  // 28 below
    };
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    for (const Case& k : cases) {
        h->touchDown(k.at.x, k.at.y);
        EXPECT_EQ(c->getLocalZOrder(), k.taken ? 53 : 3) << k.at.x << "," << k.at.y;
        h->touchUp(k.at.x, k.at.y);
        EXPECT_EQ(c->getLocalZOrder(), 3);
    }
}

TEST_F(EditControlTest, HandleGestureScalesAndTurnsTheSticker) {
    struct Case {
        Vec2 firstMove;
        int mode;
    };
    // -45 degrees along the diagonal gives 2, straight right 0 degrees 3;
    // both scale and turn the same way.
    const Case cases[] = {{{430, 370}, 2}, {{430, 380}, 3}, {{410, 390}, 2}, {{420, 390}, 3}};
    for (const Case& k : cases) {
        EditControl* c = place();
        ASSERT_NE(c, nullptr);
        h->touchDown(420, 380);
        // Pressing the handle does not settle the mode yet; the first move does, and the mode then
        // holds until the finger lifts, whatever direction later moves take.
        EXPECT_EQ(c->getTouchMode(), 0);
        h->touchMove(k.firstMove.x, k.firstMove.y);
        EXPECT_EQ(c->getTouchMode(), k.mode);
        // Twice the corner distance, outward along the diagonal: 2.0 clamped to 1.5.
        h->touchMove(320 + 200, 480 - 200);
        EXPECT_FLOAT_EQ(c->getScale(), 1.5f);
        EXPECT_NEAR(c->getRotation(), 0, 1e-3);
        // 20 points from the centre: the minimum.
        h->touchMove(320 + 14.142, 480 - 14.142);
        EXPECT_FLOAT_EQ(c->getScale(), 0.5f);
        // A quarter turn counter-clockwise around the centre.
        h->touchMove(420, 580);
        EXPECT_NEAR(c->getRotation(), -90, 1e-3);
        EXPECT_NEAR(c->getScale(), 1.0, 1e-6);
        EXPECT_EQ(c->getTouchMode(), k.mode);
        h->touchUp(420, 580);
        EXPECT_EQ(c->getTouchMode(), 0);
        EXPECT_EQ(c->getPosition(), Vec2(320, 480));
    }
}

TEST_F(EditControlTest, MoveStopsAtTheMoveRectAndComesBackAtOnce) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    c->setMoveRect(Rect(0, 0, 400, 960));
    h->touchDown(320, 480);
    EXPECT_EQ(c->getTouchMode(), 1);
    h->touchMove(380, 480);
    EXPECT_EQ(c->getPosition(), Vec2(380, 480));
    // The whole step is dropped, not clamped to the edge: even the 10 points of y, which would
    // have been allowed, are lost.
    h->touchMove(440, 490);  // to 440: outside, dropped
    EXPECT_EQ(c->getPosition(), Vec2(380, 480));
    // Steps are measured from the previous finger position, including one whose step was dropped.
    // The control therefore answers at once, and from here on it trails the finger: the finger has
    // gone 130 points to the right, the control 70.
    h->touchMove(450, 495);  // by (10, 5): 390 is inside again
    EXPECT_EQ(c->getPosition(), Vec2(390, 485));
    h->touchUp(450, 495);
}

TEST_F(EditControlTest, RaisedWhileTouchedBackOnEndAndCancel) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    h->touchDown(320, 480);
    EXPECT_EQ(c->getLocalZOrder(), 53);
    h->touchUp(320, 480);
    EXPECT_EQ(c->getLocalZOrder(), 3);
    h->touchDown(320, 480);
    EXPECT_EQ(c->getLocalZOrder(), 53);
    // A cancelled touch has to tidy up like a normal end. Otherwise the control would stay raised
    // and in its old mode.
    h->touchCancel(320, 480);
    EXPECT_EQ(c->getLocalZOrder(), 3);
    EXPECT_EQ(c->getTouchMode(), 0);
}

TEST_F(EditControlTest, FrameHidesOneSecondAfterTheLastTouch) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isFrameShown());
    h->advance(1.05);
    EXPECT_FALSE(c->isFrameShown());
    EXPECT_FALSE(c->getHandle()->isVisible());
    EXPECT_FALSE(c->getCloseButton()->isVisible());

    // The hidden frame does not stop the control from taking touches; a press brings the frame,
    // handle and button back.
    h->touchDown(320, 480);
    EXPECT_TRUE(c->isFrameShown());
    EXPECT_TRUE(c->getHandle()->isVisible());
    h->advance(2.0);  // held: stays shown
    EXPECT_TRUE(c->isFrameShown());
    h->touchUp(320, 480);
    // The second touch restarts the countdown. After the next wait 1.2 seconds have passed since
    // the first release but only 0.6 since the second, so the frame still shows; 0.5 later it is
    // 1.1 and the frame is gone.
    h->advance(0.6);
    h->tap(320, 480);  // a new touch within the second
    h->advance(0.6);
    EXPECT_TRUE(c->isFrameShown());
    h->advance(0.5);
    EXPECT_FALSE(c->isFrameShown());
}

TEST_F(EditControlTest, CloseButtonDeletesOnThePressWhileShown) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    // Deleting removes the control from its layer, which could free it, so the test holds a
    // reference while it goes on reading it.
    c->retain();
    h->touchDown(220, 580);
    EXPECT_EQ(c->getParent(), nullptr);
    const auto sounds = audioEngine()->effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "delete.mp3"), 1);
    // The press has already deleted the control, so lifting the finger must not delete again or
    // repeat the sound.
    h->touchUp(220, 580);
    const auto after = audioEngine()->effectsPlayed();
    EXPECT_EQ(std::count(after.begin(), after.end(), "delete.mp3"), 1);
    c->release();
}

TEST_F(EditControlTest, HiddenCloseButtonDoesNotDelete) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    h->advance(1.1);
    // The button's centre is the frame's corner and so lies inside the control's own touch area.
    // With the button hidden, the touch falls to the control.
    h->tap(220, 580);  // shows the frame again (the control takes it), deletes nothing
    EXPECT_EQ(c->getParent(), layer);
    EXPECT_TRUE(c->isFrameShown());
}

TEST_F(EditControlTest, DisabledControlPassesTouchesOnButStillCloses) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    int beneath = 0;
    auto* below = EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&](Touch*, Event*) {
        ++beneath;
        return true;
    };
    // The listener belongs to the layer that holds the control, so the control is asked first. The
    // listener sees the touch only if the control lets it pass.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, layer);
    c->setEnable(false);
    h->tap(320, 480);
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(c->getLocalZOrder(), 3);
    c->retain();
    // No second has gone by since the control was placed, so the close button is still shown and
    // can take the press although the control is disabled.
    h->touchDown(220, 580);
    EXPECT_EQ(c->getParent(), nullptr);
    h->touchUp(220, 580);
    c->release();
}

TEST_F(EditControlTest, ChangeResourceNameSwapsOnlyForANewPath) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    Texture2D* before = c->getContent()->getTexture();
    c->changeResourceName("sticker/1.png");
    EXPECT_EQ(c->getContent()->getTexture(), before);
    c->changeResourceName("sticker/2.png");
    EXPECT_EQ(c->getResourceName(), "sticker/2.png");
    EXPECT_EQ(c->getContent()->getContentSize(), Size(80, 80));
    // A picture that cannot be loaded leaves both the name and the sticker as they were, so the
    // two keep matching.
    c->changeResourceName("sticker/none.png");  // nothing to show: stays
    EXPECT_EQ(c->getResourceName(), "sticker/2.png");
}

TEST_F(EditControlTest, SetClosableFalseRemovesTheButtonForGood) {
    EditControl* c = place();
    ASSERT_NE(c, nullptr);
    c->setClosable(false);
    EXPECT_EQ(c->getCloseButton(), nullptr);
    // Turning it on again does not rebuild the button, so code using getCloseButton() has to
    // expect null from then on.
    c->setClosable(true);
    EXPECT_EQ(c->getCloseButton(), nullptr);
    h->advance(1.1);
    // The tap and the wait run the showing and hiding steps once more, and both have to cope with
    // a missing button.
    h->tap(320, 480);  // shows and hides without the button
    h->advance(1.1);
    EXPECT_FALSE(c->isFrameShown());
}

}  // namespace
