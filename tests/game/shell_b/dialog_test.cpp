// The yes/no dialog: one at a time, its buttons and the back key, and the
// ways it goes away.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "SwitchFixture.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/studio_extends/HVLayer.h"
#include "engine/ui/Text.h"
#include "other/UtilSet.h"

using namespace engine;

namespace {

constexpr const char* kHomeText = "Do you want to go back and choose other models? All change will be lost.";

class Dialog : public shell_b::ShellTest {
protected:
    void SetUp() override {
        shell_b::ShellTest::SetUp();
        // Must be on disk before the first showInNode, which reads the layout from the asset
        // folder.
        putPopupLayout();
        scene = Scene::create();
        screen = HVLayer::create();
        // Counts the back keys that get past the dialog to the screen.
        screen->setBackFunc([this] {
            ++screenBacks;
            return true;
        });
        scene->addChild(screen);
        h->runScene(scene);
    }
    void TearDown() override {
        // The reset ends the scenes together with any dialog still open in them, so each test,
        // however it finishes, also checks that a destroyed dialog clears the static pointer.
        h->director()->reset();
        EXPECT_EQ(PopDialog::s_pDialog, nullptr);
        shell_b::ShellTest::TearDown();
    }
    // Gives back a borrowed pointer. Once the dialog has closed it may only be compared, not
    // followed, unless the test holds its own reference.
    PopDialog* open(std::function<void()> onYes, const std::string& text = kHomeText, bool banner = true) {
        PopDialog* d = PopDialog::showInNode(screen, text, banner, std::move(onYes));
        h->advance(0.5);  // past its pop
        return d;
    }
    std::string shownText(PopDialog* d) const {
        auto* t = UtilSet::getInstance()->findViewByName<ui::Text*>(d->getRoot(), "text");
        return t ? t->getString() : "<none>";
    }
    // Opening a dialog plays this effect once; a call that opens nothing adds no play.
    int clicks() const { return audioEngine()->count("playEffect", "sound/ui/button_common1.mp3"); }
    // These points are the button positions written by putPopupLayout, so the two must change
    // together.
    void tapYes() { h->tap(200, 400); }
    void tapNo() { h->tap(440, 400); }

    Scene* scene = nullptr;
    HVLayer* screen = nullptr;
    int screenBacks = 0;
};

TEST_F(Dialog, OneAtATimeWithTheFirstCallsTextAndOneSound) {
    int yes = 0;
    PopDialog* first = PopDialog::showInNode(screen, kHomeText, true, [&] { ++yes; });
    ASSERT_NE(first, nullptr);
    // While a dialog is open, a further call returns that same dialog and drops its own text and
    // callback. The text check and the final tap on yes prove both.
    PopDialog* second = PopDialog::showInNode(screen, "Are you sure you want to exit this game?", false, [] {});
    EXPECT_EQ(second, first);
    EXPECT_EQ(PopDialog::s_pDialog, first);
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getTag(), 1124);
    EXPECT_EQ(first->getLocalZOrder(), 65535);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(shownText(first), kHomeText);
    // The pop: up to 1.1 and back to 1 in 0.4 s.
    h->advance(0.2);
    EXPECT_NEAR(first->getScaleX(), 1.1, 0.01);
    // 0.2 + 0.25 = 0.45 s in total, just past the 0.4 s pop, so the scale must have settled.
    h->advance(0.25);
    EXPECT_NEAR(first->getScaleX(), 1.0, 1e-6);
    tapYes();
    EXPECT_EQ(yes, 1);  // the first call's callback
}

TEST_F(Dialog, YesRunsTheCallbackThenCloses) {
    bool openDuringYes = false;
    int yes = 0;
    PopDialog* d = open([&] {
        ++yes;
        // Sampled inside the callback, because the order can't be seen afterwards: the dialog must
        // still be registered and attached here, and gone once the tap returns.
        openDuringYes = PopDialog::s_pDialog != nullptr && screen->getChildByTag(1124) != nullptr;
    });
    ASSERT_NE(d, nullptr);
    tapYes();
    EXPECT_EQ(yes, 1);
    EXPECT_TRUE(openDuringYes);
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(screen->getChildByTag(1124), nullptr);
}

TEST_F(Dialog, YesWithoutACallbackLeavesItOpen) {
    // With no callback a tap on yes does nothing at all, not even close; no and the back key
    // remain as ways out.
    PopDialog* d = open(nullptr);
    tapYes();
    EXPECT_EQ(PopDialog::s_pDialog, d);
    EXPECT_EQ(screen->getChildByTag(1124), d);
}

TEST_F(Dialog, NoAndTheBackKeyClose) {
    int yes = 0;
    open([&] { ++yes; });
    tapNo();
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(screen->getChildByTag(1124), nullptr);

    // This opens a new dialog only because the tap on no emptied the static pointer; otherwise
    // showInNode would return the old one.
    open([&] { ++yes; });
    h->keyBack();  // the dialog is asked first and keeps the key
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(screenBacks, 0);
    h->keyBack();  // now the screen has it
    EXPECT_EQ(screenBacks, 1);
    EXPECT_EQ(yes, 0);
}

TEST_F(Dialog, TouchesBeneathTheDialogAreKept) {
    shell_b::Probe beneath;
    beneath.attach(screen);
    open([] {});
    // Misses both buttons, which sit at y = 400, and lands on the full-window panel. The panel
    // takes the touch before the probe, which was attached first and so lies beneath.
    h->tap(320, 100);
    EXPECT_EQ(beneath.touches, 0);
    EXPECT_NE(PopDialog::s_pDialog, nullptr);
}

TEST_F(Dialog, ItGoesWithItsSceneAndTheNextOpensANewOne) {
    PopDialog* d = open([] {});
    // Our own reference keeps the object readable after its scene has gone, so that its count can
    // be checked.
    d->retain();
    Scene* next = Scene::create();
    // open() uses this member as the parent, so it has to point into the new scene before the next
    // dialog.
    screen = HVLayer::create();
    next->addChild(screen);
    h->runScene(next);
    h->step();
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(d->getReferenceCount(), 1u);  // only ours: destroyed with its scene otherwise
    d->release();
    PopDialog* fresh = open([] {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(PopDialog::s_pDialog, fresh);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Dialog, AYesThatTakesTheParentAwayIsSafe) {
    Layer* holder = Layer::create();
    screen->addChild(holder);
    int yes = 0;
    // Shown on the holder directly, since open() would use the screen. Removing the holder from
    // inside the callback also removes the dialog while its own button handler is still running;
    // the handler must survive that, and close no second time.
    PopDialog::showInNode(holder, kHomeText, true, [&] {
        ++yes;
        holder->removeFromParentAndCleanup(true);
    });
    h->advance(0.5);
    tapYes();
    h->step();
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
}

TEST_F(Dialog, NoParentOrNoLayout) {
    // A null parent is turned away before the sound is played or the static pointer is set.
    EXPECT_EQ(PopDialog::showInNode(nullptr, kHomeText, true, [] {}), nullptr);
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(clicks(), 0);

    // Without its layout the dialog still opens, with a null root and the missing path in the log.
    // It has no buttons then, but the back key still closes it and still doesn't reach the screen.
    std::filesystem::remove(root + "studio/ui/popup.json");
    PopDialog* d = open([] {});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getRoot(), nullptr);
    EXPECT_TRUE(h->log().contains("studio/ui/popup.json"));
    h->keyBack();
    EXPECT_EQ(PopDialog::s_pDialog, nullptr);
    EXPECT_EQ(screenBacks, 0);
}

}  // namespace
