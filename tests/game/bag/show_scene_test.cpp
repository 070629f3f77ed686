// The bag show scene: the empty and the designed bag, the story, the
// full-screen view, saving the framed picture to the album through the
// Java side, and the ways out.
#include <cstdio>

#include "BagFixture.h"
#include "engine/armature/Armature.h"
#include "engine/events/EventListener.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/HIDDScene.h"

using namespace engine;
using namespace bag_test;

namespace {

// A saved picture read back through the engine's own decoder.
struct Jpeg {
    int width = 0, height = 0, bytes = 0;
    std::vector<unsigned char> px;
    bool ok = false;
    // Pixels lie row after row without padding, so the offset is (y * width + x) * bytes: with
    // width 300 and 3 bytes, at(30, 30) starts at (9000 + 30) * 3 = 27090. There is no bounds
    // check, and px is empty after a failed read, so callers assert ok first.
    const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * bytes]; }
};

// Decodes the file into a plain struct that owns a copy of the pixels, which keeps them valid
// after the image is released. A file that can't be decoded gives ok == false and an empty px
// instead of a failed expectation, so the caller decides how to report it.
Jpeg readJpeg(const std::string& path) {
    Jpeg out;
    Image* image = new Image();
    if (image->initWithImageFile(path) && image->getData()) {
        out.width = image->getWidth();
        out.height = image->getHeight();
        out.bytes = image->getBitPerPixel() / 8;
        out.px.assign(image->getData(), image->getData() + image->getDataLen());
        // Colour checks read three channels from each pixel, so a picture with fewer bytes per
        // pixel counts as unreadable.
        out.ok = out.bytes >= 3;
    }
    image->release();
    return out;
}

// JPEG is lossy, so each channel may be off by up to 12 either way: an expected 120 accepts 108 to
// 132. The three checks are separate expectations, so one run reports each channel that is wrong.
void expectColour(const unsigned char* p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 12) << what;
    EXPECT_NEAR(p[1], g, 12) << what;
    EXPECT_NEAR(p[2], b, 12) << what;
}

class BagShowTest : public BagSceneTest {
protected:
    // Searches the storage tree recursively, because a picture may sit in the root or in an album
    // folder. The extension must be exactly ".jpg", and directory iteration has no fixed order, so
    // a test that expects several files must not rely on their positions.
    std::vector<std::string> albumFiles() const {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(storage))
            if (e.is_regular_file() && e.path().extension() == ".jpg") files.push_back(e.path().string());
        return files;
    }
    // A designed bag handed over by the design scene's done button.
    BagShowScene* showWithDesignedBag() {
        BagDesignScene* d = startDesign();
        // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded
        // here and a null goes back for the caller's own ASSERT_NE to stop the test.
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        pickBag(d);
        h->advance(1.6);
        h->tap(589, 919);
        h->step();
        BagShowScene* show = running<BagShowScene>();
        // The story appears on the first visit of a run and not on later ones, so the tap that
        // dismisses it is sent only if it is there. A null show passes through unchanged when the
        // done button did not lead to the scene.
        if (show && show->getStoryNode()) h->tap(320, 900);
        return show;
    }
    // Looks among the scene layer's direct children only. A button nested in a bar, or a child
    // that is not a widget, gives null, which callers have to handle.
    ui::Widget* button(BagShowScene* s, const char* name) { return dynamic_cast<ui::Widget*>(s->getChildByName(name)); }
};

TEST_F(BagShowTest, WithoutADesignTheBagIsInvisibleAndTheDesignButtonPulses) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(BagShowScene::s_Bag, nullptr);
    EXPECT_EQ(BagShowScene::s_Bag->getParent(), s);
    EXPECT_EQ(BagShowScene::s_Bag->getScale(), 0.0f);
    // The bag object exists even without a design. Its zero scale hides it, and its disabled
    // listener keeps it from reacting to touches.
    EXPECT_FALSE(BagShowScene::s_Bag->getTouchListener()->isEnabled());
    ui::Button* design = s->getDesignButton();
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->getPosition(), Vec2(320, 470));
    EXPECT_EQ(s->getCombActions().getActions().size(), 1u);
    // A single look could land anywhere in the pulse, so the largest scale over 120 steps is kept.
    // It has to peak between 1.04 and 1.06.
    double biggest = 0;
    for (int f = 0; f < 120; ++f) {
        h->step();
        biggest = std::max(biggest, design->getScale());
    }
    EXPECT_NEAR(biggest, 1.05, 0.01);
    // Taps where the bag would be open nothing.
    h->tap(0, 0);
    h->tap(200, 310);
    EXPECT_EQ(s->getDisplayLayout(), nullptr);
    EXPECT_EQ(SimpleAudioEngine::getInstance()->musicPath(), "sound/bg/home-to-carolina.mp3");
}

TEST_F(BagShowTest, TheStoryAndTheModelShowOnlyOnTheFirstVisitOfARun) {
    BagShowScene* s = startShow();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getStoryNode(), nullptr);
    ASSERT_NE(s->getModel(), nullptr);
    EXPECT_EQ(effects(kStoryVoice), 1);
    EXPECT_EQ(effects("sound/model/MAP/home_Livia.mp3"), 1);
    // The overlay takes the touch: the design button below does nothing.
    h->tap(320, 470);
    EXPECT_EQ(s->getStoryNode(), nullptr);
    EXPECT_EQ(s->getModel(), nullptr);
    EXPECT_FALSE(s->isDesignPressed());

    s = startShow();
    EXPECT_EQ(s->getStoryNode(), nullptr);
    EXPECT_EQ(s->getModel(), nullptr);
    // The effect count runs across both visits, so staying at 1 shows that the second visit did
    // not play the voice again.
    EXPECT_EQ(effects(kStoryVoice), 1);
}

TEST_F(BagShowTest, TheDesignButtonSwitchesDirectlyAfterAQuarterSecondAndLocksTheOtherWays) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    // Empties the record of Java calls, so the drain at the end holds just what the tap and the
    // switch caused.
    javaside::drain();
    h->tap(320, 470);
    EXPECT_TRUE(s->isDesignPressed());
    EXPECT_FALSE(s->getDesignButton()->isEnabled());
    EXPECT_EQ(effects("sound/ui/select4.mp3"), 1);
    h->tap(593, 811);  // map: nothing
    h->tap(593, 711);  // next: nothing
    h->keyBack();      // nothing either
    EXPECT_EQ(running<BagShowScene>(), s);
    // Slightly more than the quarter second of delay. Up to here the same scene must still be
    // running, in spite of the three other ways out tried above.
    h->advance(0.3);
    EXPECT_NE(running<BagDesignScene>(), nullptr);
    // During a fade the running scene is a TransitionScene that wraps the real ones. Its absence
    // shows that the design scene replaced this one directly.
    EXPECT_EQ(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    const auto calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Bag_Play"), 0) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "InterstitialAdsJni.show()"), 0);
}

TEST_F(BagShowTest, ADesignedBagFliesToItsRestPlaceWithOneGoldenParticle) {
    BagShowScene* s = showWithDesignedBag();
    ASSERT_NE(s, nullptr);
    Bag* bag = BagShowScene::s_Bag;
    ASSERT_NE(bag, nullptr);
    // Right after the handover the bag is still larger than its resting 0.8, and the particle is
    // missing until the flight has ended.
    EXPECT_GT(bag->getScale(), 0.8f);
    EXPECT_EQ(s->getBagParticle(), nullptr);
    h->advance(0.55);
    // The position is the sum of many small float steps, so it gets a tolerance instead of an
    // exact comparison.
    EXPECT_NEAR(bag->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(bag->getPositionY(), 310, 1e-3);
    EXPECT_FLOAT_EQ(bag->getScale(), 0.8f);
    ASSERT_NE(s->getBagParticle(), nullptr);
    EXPECT_EQ(s->getBagParticle()->getPosition(), Vec2(200, 270));
    // With a designed bag in place the design button stands at x 480 instead of 320, shrunk to
    // 0.8, and the pulse seen in the empty scene is not running.
    EXPECT_EQ(s->getDesignButton()->getPosition(), Vec2(480, 470));
    EXPECT_FLOAT_EQ(s->getDesignButton()->getScale(), 0.8f);
    EXPECT_TRUE(s->getCombActions().getActions().empty());
}

TEST_F(BagShowTest, TheFullScreenViewShowsTheBagAndPutsItBackWhenClosed) {
    BagShowScene* s = showWithDesignedBag();
    ASSERT_NE(s, nullptr);
    h->advance(0.6);
    Bag* bag = BagShowScene::s_Bag;
    // Begins beside the bag: nothing; begins on it and ends elsewhere: opens.
    h->tap(245, 310);
    EXPECT_EQ(s->getDisplayLayout(), nullptr);
    h->drag(Vec2(200, 310), Vec2(400, 600));
    ASSERT_NE(s->getDisplayLayout(), nullptr);
    EXPECT_EQ(effects("sound/ui/got.mp3"), 1);
    // The view borrows the scene's own bag: it is raised from order 1 to 5, centred and enlarged
    // to full scale. Closing must undo all of this and enable the listener again, or the bag could
    // not be opened a second time.
    EXPECT_EQ(bag->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(bag->getScale(), 1.0f);
    EXPECT_EQ(bag->getPosition(), Vec2(320, 480));
    EXPECT_FALSE(s->getBagListener()->isEnabled());
    // The view takes the touches: the map button under it does nothing.
    h->tap(593, 711);
    EXPECT_EQ(running<BagShowScene>(), s);
    h->tap(595, 815);  // close
    EXPECT_EQ(s->getDisplayLayout(), nullptr);
    EXPECT_EQ(effects("sound/ui/button_common2.mp3"), 1);
    EXPECT_EQ(bag->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(bag->getScale(), 0.8f);
    EXPECT_EQ(bag->getPosition(), Vec2(200, 310));
    EXPECT_TRUE(s->getBagListener()->isEnabled());
    h->tap(200, 310);
    EXPECT_NE(s->getDisplayLayout(), nullptr);
}

TEST_F(BagShowTest, TheCameraSavesAFramedJpegUnderTheStorageFolder) {
    BagShowScene* s = showWithDesignedBag();
    ASSERT_NE(s, nullptr);
    h->advance(0.6);
    h->tap(200, 310);
    javaside::drain();
    ASSERT_NE(s->getDisplayLayout(), nullptr);
    h->tap(320, 45);  // camera; the desktop grants at once
    EXPECT_EQ(effects("sound/ui/button_camera.mp3"), 1);
    std::vector<std::string> calls = javaside::drain();
    // The request code 1 passed here comes back with the answer, as the log line below shows. The
    // scene acts on answers that carry this code.
    EXPECT_EQ(countContaining(calls, "PermissionJNI.requestRuntimePermissions(1, 8388608)"), 1)
        << ::testing::PrintToString(calls);
    EXPECT_EQ(h->log().count("-------->anroid runtime permisson was granted,requestcode = 1"), 1);
    // The save layer is looked for one step after the grant, since the answer itself does not have
    // to build it at once.
    h->step();
    EXPECT_TRUE(BagShowScene::isSaving());
    ASSERT_NE(s->getSaveLayer(), nullptr);
    // A second request while the picture flies is ignored.
    s->saveImage();
    int layers = 0;
    for (Node* child : s->getChildren()) layers += child == s->getSaveLayer();
    EXPECT_EQ(layers, 1);
    h->tap(320, 45);  // the dimming layer takes the camera press
    // The count staying at 1 proves that the second press did not reach the camera button under
    // the layer.
    EXPECT_EQ(effects("sound/ui/button_camera.mp3"), 1);
    // Long enough for the picture's flight to end, after which the layer is removed, the saving
    // flag drops and the dialog is shown.
    h->advance(2.6);
    EXPECT_EQ(s->getSaveLayer(), nullptr);
    EXPECT_FALSE(BagShowScene::isSaving());
    calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "SystemFunction.popAlertDialog(Save Successfully!)"), 1)
        << ::testing::PrintToString(calls);
    const auto files = albumFiles();
    // Exactly one file also shows that the repeated saveImage() call above wrote no second
    // picture.
    ASSERT_EQ(files.size(), 1u);
    const Jpeg jpeg = readJpeg(files[0]);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, 300);
    EXPECT_EQ(jpeg.height, 400);
    // Three samples of the 300 by 400 picture check the order of the layers: the centre shows the
    // bag, a point 30 pixels in from the corner the background, and a point 3 pixels from the left
    // edge the frame.
    expectColour(jpeg.at(150, 200), 250, 240, 20, "the bag's body in the middle");
    expectColour(jpeg.at(30, 30), 30, 120, 200, "the background around it");
    expectColour(jpeg.at(3, 200), 192, 128, 64, "the frame on top");
    // The bag is back in the view afterwards.
    EXPECT_EQ(BagShowScene::s_Bag->getPosition(), Vec2(320, 480));
    EXPECT_FLOAT_EQ(BagShowScene::s_Bag->getScale(), 1.0f);
}

TEST_F(BagShowTest, ASaveAnsweredAfterTheViewClosedLeavesTheBagAtRest) {
    BagShowScene* s = showWithDesignedBag();
    ASSERT_NE(s, nullptr);
    h->advance(0.6);
    Bag* bag = BagShowScene::s_Bag;
    h->tap(200, 310);
    ASSERT_NE(s->getDisplayLayout(), nullptr);
    h->tap(595, 815);  // close before the answer comes
    ASSERT_EQ(s->getDisplayLayout(), nullptr);
    // Calls the handler directly with the scene's own code, which stands for an answer that
    // arrives when the view is already gone.
    s->onPermissionGrantedResult(1, true);
    h->step();
    ASSERT_NE(s->getSaveLayer(), nullptr);
    // Checked while the picture is still flying: the save has to return the bag to where it was,
    // here its rest place, and not to the centre of a view that no longer exists.
    EXPECT_EQ(bag->getPosition(), Vec2(200, 310));
    EXPECT_FLOAT_EQ(bag->getScale(), 0.8f);
    EXPECT_EQ(bag->getLocalZOrder(), 1);
    h->advance(2.6);
    EXPECT_FALSE(BagShowScene::isSaving());
    EXPECT_EQ(bag->getPosition(), Vec2(200, 310));
    EXPECT_FLOAT_EQ(bag->getScale(), 0.8f);
    ASSERT_EQ(albumFiles().size(), 1u);
    // Still the bag a tap opens.
    h->tap(200, 310);
    EXPECT_NE(s->getDisplayLayout(), nullptr);
}

TEST_F(BagShowTest, ASaveWithoutADesignKeepsTheEmptyBagHidden) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    Bag* bag = BagShowScene::s_Bag;
    ASSERT_NE(bag, nullptr);
    // Remembered before the save, since taking the picture needs the bag and must afterwards leave
    // it at the same place with its zero scale.
    const Vec2 place = bag->getPosition();
    s->onPermissionGrantedResult(1, true);
    h->step();
    ASSERT_NE(s->getSaveLayer(), nullptr);
    EXPECT_FLOAT_EQ(bag->getScale(), 0.0f);
    EXPECT_EQ(bag->getPosition(), place);
}

TEST_F(BagShowTest, ARefusedPermissionOnlyLogsAndAFailedSaveSaysSo) {
    javaside::setProperty("salon.permissions", "refuse");
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    s->onPermissionGrantedResult(1, false);
    h->step(2);
    EXPECT_EQ(s->getSaveLayer(), nullptr);
    EXPECT_EQ(h->log().count("-------->anroid runtime permisson was not  granted,requestcode = 1"), 1);
    // The answer is a grant, yet its code is not 1, so the scene must ignore it.
    s->onPermissionGrantedResult(2, true);  // not ours
    h->step(2);
    EXPECT_EQ(s->getSaveLayer(), nullptr);

    javaside::setProperty("salon.storage", "");
    javaside::drain();
    s->onPermissionGrantedResult(1, true);
    h->step();
    ASSERT_NE(s->getSaveLayer(), nullptr);
    // A failed save goes through the same flight as a good one. The flag must drop here too, and
    // the dialog carries the other text.
    h->advance(2.6);
    EXPECT_FALSE(BagShowScene::isSaving());
    EXPECT_EQ(countContaining(javaside::drain(), "SystemFunction.popAlertDialog(Save Failed!)"), 1);
    EXPECT_TRUE(albumFiles().empty());
}

TEST_F(BagShowTest, LeavingWhileThePictureFliesClearsTheSaveAndTheLateAnswer) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    s->onPermissionGrantedResult(1, true);
    h->step();
    EXPECT_TRUE(BagShowScene::isSaving());
    h->runScene(Scene::create());
    h->step(2);
    // The saving flag and s_Bag are static and would outlive the scene object, so leaving has to
    // clear both even though the flight was cut short.
    EXPECT_FALSE(BagShowScene::isSaving());
    EXPECT_EQ(BagShowScene::s_Bag, nullptr);
    // A permission answer after the scene went reaches nobody.
    RuntimePermissionManager::getInstance()->onRuntimePermissionResult(1, true);
    h->step(2);
    EXPECT_TRUE(albumFiles().empty());
}

TEST_F(BagShowTest, TheBackKeyLeavesWithAnInterstitialButNoModuleEvent) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    // Taken before the key press, because afterwards the running scene is the transition and no
    // longer this one. The lock must sit on the scene that is being left.
    Scene* own = dynamic_cast<Scene*>(s->getParent());
    javaside::drain();
    h->keyBack();
    EXPECT_NE(own->getChildByTag(kUtilSetLockTag), nullptr);
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    const auto calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "InterstitialAdsJni.show()"), 1) << ::testing::PrintToString(calls);
    EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Bag_Play"), 0);
}

TEST_F(BagShowTest, MapNextAndHomeEndTheModuleEvent) {
    struct Case {
        Vec2 at;
        const char* name;
    };
    const Case cases[] = {{{120, 940}, "pubic_btn_home"}, {{593, 811}, "btnMap"}, {{593, 711}, "btnNext"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BagShowScene* s = startShowWithoutStory();
        ASSERT_NE(s, nullptr);
        javaside::drain();
        // The table's position is the fallback. If a button bar holds a button of this name, the
        // bar is opened first and the button's real centre is used instead.
        Vec2 at = k.at;
        for (Node* child : s->getChildren())
            if (auto* bar = dynamic_cast<UIButtonLayer*>(child))
                if (ui::Widget* b = bar->getButton(k.name)) {
                    // The bar opens with its toggle first.
                    h->advance(0.5);
                    const Vec2 toggle = centreOf(bar->getButton("pubic_btn_close"));
                    h->tap(toggle.x, toggle.y);
                    h->advance(0.5);
                    at = centreOf(b);
                }
        h->tap(at.x, at.y);
        const auto calls = javaside::drain();
        EXPECT_EQ(countContaining(calls, "flurryEndTimedEvent(Bag_Play"), 1) << ::testing::PrintToString(calls);
        // This check covers buttons that are direct children of the layer. For one inside a bar
        // the lookup gives null and the check is skipped.
        if (ui::Widget* b = button(s, k.name)) {
            EXPECT_FALSE(b->isEnabled());
        }
        // Gives the departure time to play out before the next case starts a new show scene.
        h->advance(1.2);
    }
}

TEST_F(BagShowTest, TheNextButtonLeadsToTheHiddenObjectGame) {
    BagShowScene* s = startShowWithoutStory();
    ASSERT_NE(s, nullptr);
    h->tap(593, 711);
    bool reached = false;
    // Waits for at most 360 steps and stops as soon as the game is there. Transitions are skipped,
    // since the running scene counts as reached only when it is the real one.
    for (int f = 0; f < 6 * 60 && !reached; ++f) {
        h->step();
        Scene* scene = Director::getInstance()->getRunningScene();
        reached = scene && !dynamic_cast<TransitionScene*>(scene) && layerOf<HIDDScene>(scene);
    }
    EXPECT_TRUE(reached);
}

TEST_F(BagShowTest, TheModuleEntryOpensTheShowSceneThroughTheLoadingScreen) {
    h->runScene(Scene::create());
    javaside::drain();
    SingleTon<SceneEnterController>::getInstance()->enterBagDesignScene();
    BagShowScene* s = nullptr;
    for (int f = 0; f < 6 * 60 && !s; ++f) {
        h->step();
        Scene* scene = Director::getInstance()->getRunningScene();
        if (scene && !dynamic_cast<TransitionScene*>(scene)) s = layerOf<BagShowScene>(scene);
    }
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "Bag");
    ASSERT_NE(BagShowScene::s_Bag, nullptr);
    EXPECT_EQ(BagShowScene::s_Bag->getScale(), 0.0f);
    EXPECT_NE(s->getStoryNode(), nullptr);
}

TEST_F(BagShowTest, AHandedOverBagNoLongerCallsTheDesignSceneBack) {
    BagShowScene* s = showWithDesignedBag();
    ASSERT_NE(s, nullptr);
    h->step(3);  // the design scene is gone by now
    // The design scene had set this callback on the bag. Had it stayed, a touch would call into a
    // scene that has been destroyed.
    EXPECT_FALSE(static_cast<bool>(BagShowScene::s_Bag->m_fnTouchEnded));
}

TEST_F(BagShowTest, ResetForgetsTheBagAndShowsTheStoryAgain) {
    BagShowScene* s = startShow();
    ASSERT_NE(s, nullptr);
    // Dismisses the first story, so that the one found after the second start can only come from
    // the reset.
    h->tap(320, 900);
    BagShowScene::resetBagDesignState();
    EXPECT_TRUE(BagShowScene::s_BagDesignReseted);
    EXPECT_EQ(BagShowScene::s_Bag, nullptr);
    s = startShow();
    EXPECT_NE(s->getStoryNode(), nullptr);
}

}  // namespace
