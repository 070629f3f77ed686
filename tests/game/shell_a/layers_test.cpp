// Base layers and the back key: the receivers are the screens on the stage,
// asked newest first through the real keyboard dispatch; studio layers load
// their widgets from layout files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/layer_base/studio_extends/HVLayer.h"
#include "communal/layer_base/studio_extends/KeypadDispatchCenter.h"
#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/events/Event.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;

namespace {

// A screen that writes its name into a shared journal when asked for the
// back key and answers as told; `closeSelf` makes it leave the stage from
// inside its own answer, as the yes/no dialog does.
class Screen : public HVLayer {
public:
    // Built in two steps, with init after the fields are set; a failed init deletes the object and
    // gives null. The result is autoreleased, so a caller that wants to keep it must add it to a
    // parent or retain it.
    static Screen* create(const std::string& name, std::vector<std::string>* journal, bool consume) {
        auto* s = new Screen();
        s->m_name = name;
        s->m_journal = journal;
        s->m_consume = consume;
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    ~Screen() override {
        // The flag belongs to the test and must outlive the screen; a null pointer means that
        // nobody asked to be told.
        if (m_destroyed) *m_destroyed = true;
    }
    bool onBackKeyDown() override {
        m_journal->push_back(m_name);
        // The screen may lose its parent's reference here, yet m_consume is read afterwards.
        // Whoever asks must hold the screen until the answer is back.
        if (closeSelf) removeFromParentAndCleanup(true);
        return m_consume;
    }
    bool closeSelf = false;
    bool* m_destroyed = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_journal = nullptr;
    bool m_consume = false;
};

// The journal lists the screens in the order they were asked, so comparing it whole also shows who
// was not asked.
class BackKeyTest : public shell_a::ShellTest {
protected:
    void SetUp() override {
        shell_a::ShellTest::SetUp();
        scene = Scene::create();
        // The scene runs before any screen is added, so each screen enters the stage at the moment
        // of its add, and the order of the adds is the order of the receivers.
        h->runScene(scene);
    }
    Screen* add(const std::string& name, bool consume) {
        // The scene owns the screen after the add; the returned pointer is only borrowed. The
        // screen in turn keeps a pointer to the fixture's journal.
        Screen* s = Screen::create(name, &journal, consume);
        scene->addChild(s);
        return s;
    }
    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(BackKeyTest, DialogOverSceneIsAskedFirstAndConsumes) {
    add("scene", true);
    add("dialog", true);
    // Both would consume the key, but the offer ends at the first true answer, so the scene below
    // is not asked.
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog"}));
}

TEST_F(BackKeyTest, AFalseAnswerPassesTheKeyToTheOlderReceiver) {
    add("scene", true);
    add("middle", false);
    add("dialog", false);
    // Two false answers let the key travel down the whole line, newest to oldest, until the
    // scene's true answer ends it.
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog", "middle", "scene"}));
}

TEST_F(BackKeyTest, NobodyConsumingDoesNothing) {
    add("scene", false);
    h->keyBack();
    // Two more frames give a queued exit or scene change time to show before the checks.
    h->step(2);
    EXPECT_EQ(journal, (Journal{"scene"}));
    EXPECT_EQ(h->exitCount(), 0);
    EXPECT_EQ(h->director()->getRunningScene(), scene);
}

TEST_F(BackKeyTest, ReenteringTheStageMovesAScreenToTheFront) {
    Screen* a = add("a", false);
    add("b", false);
    // Between the removal and the second add no parent holds the screen, so the test keeps its own
    // reference and gives it up once the scene has taken one again.
    a->retain();
    a->removeFromParentAndCleanup(false);
    // Leaving the stage takes a screen off the list; only "b" is left.
    EXPECT_EQ(KeypadDispatchCenter::getInstance()->getDelegates().size(), 1u);
    scene->addChild(a);
    a->release();
    h->keyBack();
    // Without the new entry the order would be "b", "a", since "a" was added first.
    EXPECT_EQ(journal, (Journal{"a", "b"}));
}

TEST_F(BackKeyTest, ScreensOffTheStageAreNotReceivers) {
    // This screen is created but gets no parent. If creation alone made it a receiver, the key
    // passed on by "on" would reach it and "off" would stand in the journal.
    Screen* offStage = Screen::create("off", &journal, true);
    ASSERT_NE(offStage, nullptr);
    add("on", false);
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"on"}));
}

TEST_F(BackKeyTest, DialogClosingItselfDuringTheOfferIsSafe) {
    add("scene", true);
    bool destroyed = false;
    Screen* dialog = add("dialog", true);
    dialog->closeSelf = true;
    // Set before the key is sent, because the screen is destroyed during that very call.
    dialog->m_destroyed = &destroyed;
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog"}));
    EXPECT_TRUE(destroyed);  // nothing kept it once the offer was over
    h->keyBack();            // the scene is next in line now
    EXPECT_EQ(journal, (Journal{"dialog", "scene"}));
}

TEST_F(BackKeyTest, ClosingWithoutConsumingStillOffersTheKeyBelow) {
    add("scene", true);
    Screen* dialog = add("dialog", false);
    dialog->closeSelf = true;
    // The list of receivers shrinks while it is being walked. The scene must still be asked, and
    // asked just once, although the entry above it has gone.
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog", "scene"}));
}

TEST_F(BackKeyTest, PressAndReleaseOfCodeSixOfferTheKeyOtherKeysDoNot) {
    add("scene", false);
    h->key(salon_test::kKeyBack, true);
    // One event of the back key makes one offer. The menu and enter events that follow must leave
    // the journal at this size.
    EXPECT_EQ(journal.size(), 1u);
    h->key(static_cast<int>(EventKeyboard::KeyCode::KEY_MENU), false);
    h->key(static_cast<int>(EventKeyboard::KeyCode::KEY_ENTER), true);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_TRUE(h->log().contains("6 onKeyReleased") || h->log().contains("6 onKeyPressed"));
}

TEST_F(BackKeyTest, BackFunctionAnswersForPlainLayers) {
    add("scene", true);
    HVLayer* plain = HVLayer::create();
    scene->addChild(plain);
    bool answer = true;
    // The answer is captured by reference, so changing the variable later changes what the layer
    // says without setting a new function. Both variables live to the end of the test, as the
    // function needs.
    plain->setBackFunc([&] {
        journal.push_back("plain");
        return answer;
    });
    add("dialog", false);  // newer, passes the key on
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog", "plain"}));  // its true answer ends the offer

    journal.clear();
    answer = false;
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog", "plain", "scene"}));  // its false one passes the key on
    // Asked directly, the layer hands back what its function returns. This call also writes
    // "plain" into the journal, which is emptied before the next comparison.
    EXPECT_FALSE(plain->onBackKeyDown());

    // A new function replaces the old one.
    journal.clear();
    plain->setBackFunc([&] {
        journal.push_back("replaced");
        return true;
    });
    h->keyBack();
    EXPECT_EQ(journal, (Journal{"dialog", "replaced"}));

    HVLayer* none = HVLayer::create();
    EXPECT_FALSE(none->onBackKeyDown());  // no function: not consumed
}

TEST_F(BackKeyTest, ChildLayersAndVisibility) {
    HVLayer* layer = HVLayer::create();
    ASSERT_NE(layer, nullptr);
    // Three child layers exist as soon as the layer is created. Their z-orders 0, 50 and 100 put
    // the background behind the content and the content behind the UI, whatever the order in which
    // nodes are added to them.
    ASSERT_EQ(layer->getChildrenCount(), 3);
    EXPECT_EQ(layer->getBgLayer()->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getContentLayer()->getLocalZOrder(), 50);
    EXPECT_EQ(layer->getUILayer()->getLocalZOrder(), 100);
    Node* n = Node::create();
    // The two numbers are the z-order, 7, and the tag, 9, inside the content layer.
    layer->addToContentLayer(n, 7, 9);
    EXPECT_EQ(layer->getContentLayer()->getChildByTag(9), n);
    EXPECT_EQ(n->getLocalZOrder(), 7);
    EXPECT_TRUE(layer->isNodeVisiable(n));
    // The node's own flag is untouched, so the answer can only change if the check looks at its
    // parents as well.
    layer->getContentLayer()->setVisible(false);
    EXPECT_FALSE(layer->isNodeVisiable(n));
}

// ---------------------------------------------------------------- StudioLayer

class StudioLayerTest : public shell_a::ShellTest {
protected:
    // Puts the layer on a new running scene (before the frame drains the
    // pool that holds it).
    void show(StudioLayer* layer) {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        h->runScene(scene);
    }
    void SetUp() override {
        shell_a::ShellTest::SetUp();
        // The adapter is told the screen size before any layer is made; the background test counts
        // on the centre of 640 x 960.
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        // The first four widgets are direct children of the root, while btn_deep sits one level
        // further down in the panel. Tests use this to tell a search of the whole tree from a walk
        // over direct children.
        put("studio/ui/screen.json", R"({"root": {"kind": "Layout", "name": "root", "size": [640, 960],
            "children": [
              {"kind": "Button", "name": "btn_ok", "size": [100, 60], "position": [100, 100]},
              {"kind": "ImageView", "name": "img_star", "position": [300, 300]},
              {"kind": "CheckBox", "name": "cb_sound", "position": [500, 500]},
              {"kind": "Layout", "name": "panel", "children": [
                {"kind": "Button", "name": "btn_deep"}]}
            ]}})");
    }
};

TEST_F(StudioLayerTest, MissingLayoutStillInitialisesWithoutWidgets) {
    StudioLayer* layer = StudioLayer::create("studio/ui/missing.json");
    // A missing layout is no reason to fail: the layer is still created, only with a null root.
    // Lookups by name or from that root must then answer null, and the log names the path that was
    // not found.
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRoot(), nullptr);
    EXPECT_EQ(layer->getUILayer()->getChildrenCount(), 0);
    EXPECT_EQ(layer->getUIChildByName("btn_ok"), nullptr);
    EXPECT_EQ(layer->findViewByName<ui::Button*>(layer->getRoot(), "btn_ok"), nullptr);
    EXPECT_TRUE(h->log().contains("studio/ui/missing.json"));
}

TEST_F(StudioLayerTest, LayoutRootGoesIntoTheUILayer) {
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->getRoot(), nullptr);
    EXPECT_EQ(layer->getRoot()->getParent(), layer->getUILayer());
    EXPECT_EQ(layer->getRoot()->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getRoot()->getTag(), 0);
    // The lookup by name goes below the root's direct children, since this button lies inside the
    // panel.
    EXPECT_NE(layer->getUIChildByName("btn_deep"), nullptr);
}

TEST_F(StudioLayerTest, TypedLookupAttachesTheCallbackEvenForTheWrongKind) {
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    show(layer);
    int presses = 0;
    auto cb = [&](Ref*, ui::Widget::TouchEventType t) {
        // Only the ended phase counts, so one tap gives one press.
        if (t == ui::Widget::TouchEventType::ENDED) ++presses;
    };
    // The callback is attached to the widget found by name, whatever its kind; the kind decides
    // only the returned pointer. Asking for a check box here gives null, and the button still
    // calls back.
    EXPECT_EQ(layer->findViewByName<ui::CheckBox*>(layer->getRoot(), "btn_ok", cb), nullptr);
    h->tap(150, 130);
    EXPECT_EQ(presses, 1);  // the button got it anyway

    EXPECT_NE(layer->findViewByName<ui::Button*>(layer->getRoot(), "btn_ok"), nullptr);
    EXPECT_NE(layer->findViewByName<ui::ImageView*>(layer->getRoot(), "img_star"), nullptr);
    // A base type is accepted too: the panel is a Layout and is found as a Widget and as a Node.
    EXPECT_NE(layer->findViewByName<ui::Widget*>(layer->getRoot(), "panel"), nullptr);
    EXPECT_NE(layer->findViewByName<Node*>(layer->getRoot(), "panel"), nullptr);
    EXPECT_EQ(layer->findViewByName<ui::Button*>(layer->getRoot(), "img_star"), nullptr);
    EXPECT_EQ(layer->findViewByName<ui::Widget*>(layer->getRoot(), "nothing"), nullptr);
    EXPECT_EQ(layer->findViewByName<ui::Widget*>(nullptr, "btn_ok"), nullptr);
}

TEST_F(StudioLayerTest, ButtonCallsReachDirectChildrenOnly) {
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    int direct = 0, deep = 0;
    // No phase is filtered out here, so a single tap on btn_ok counts 2. The callback is attached
    // before the layer is on the stage and keeps working after it gets there.
    layer->setBtnClickCall(layer->getRoot(), [&](Ref* sender, ui::Widget::TouchEventType) {
        if (static_cast<ui::Widget*>(sender)->getName() == "btn_ok") ++direct;
        if (static_cast<ui::Widget*>(sender)->getName() == "btn_deep") ++deep;
    });
    layer->setBtnClickCall(nullptr, nullptr);  // harmless
    show(layer);
    h->tap(150, 130);
    EXPECT_EQ(direct, 2);  // began and ended
    auto* deepButton = layer->findViewByName<ui::Button*>(layer->getRoot(), "btn_deep");
    ASSERT_NE(deepButton, nullptr);
    EXPECT_EQ(deep, 0);
}

TEST_F(StudioLayerTest, BackgroundSetTwiceKeepsOneSpriteWithTheSecondPicture) {
    putPicture("content/bg/one.png", 8, 8, 255, 0, 0);
    putPicture("content/bg/two.png", 16, 16, 0, 255, 0);
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    layer->setBackground("content/bg/one.png");
    Sprite* first = layer->getBackground();
    ASSERT_NE(first, nullptr);
    // The picture is centred on the screen: half of 640 is 320 and half of 960 is 480.
    EXPECT_DOUBLE_EQ(first->getPositionX(), 320);
    EXPECT_DOUBLE_EQ(first->getPositionY(), 480);
    EXPECT_EQ(first->getParent(), layer->getBgLayer());
    layer->setBackground("content/bg/two.png");
    // The second call gives the existing sprite another texture instead of adding a sprite, so a
    // pointer taken earlier remains the current background.
    EXPECT_EQ(layer->getBackground(), first);
    EXPECT_EQ(layer->getBgLayer()->getChildrenCount(), 1);
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_NE(first->getTexture()->getPath().find("two.png"), std::string::npos);
}

TEST_F(StudioLayerTest, MissingBackgroundPictureLeavesNoBackground) {
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    layer->setBackground("content/bg/none.png");
    // A picture that cannot be loaded leaves no half-made sprite behind, so callers have to expect
    // null here.
    EXPECT_EQ(layer->getBackground(), nullptr);
    EXPECT_EQ(layer->getBgLayer()->getChildrenCount(), 0);
}

TEST_F(StudioLayerTest, MusicCheckBoxTogglesAllAudio) {
    // The content does not matter, because the test counts the playEffect calls made with this
    // path.
    put("sound/ui/click.mp3", "ID3");
    StudioLayer* layer = StudioLayer::create("studio/ui/screen.json");
    layer->setMusicClick("cb_sound", "sound/ui/click.mp3");
    auto* box = layer->findViewByName<ui::CheckBox*>(layer->getRoot(), "cb_sound");
    ASSERT_NE(box, nullptr);
    // The box works the other way round from the flag: selected stands for audio off.
    EXPECT_FALSE(box->isSelected());  // audio on: not selected
    show(layer);
    // The centre of the box is turned into world coordinates, so the tap does not depend on the
    // size or anchor the layout gives it.
    const Vec2 at = box->convertToWorldSpace(Vec2(box->getContentSize().width / 2, box->getContentSize().height / 2));
    h->tap(at.x, at.y);
    EXPECT_FALSE(AudioUtil::getInstance()->m_bAllAudio);
    // The flag flips before the click sound is tried: the tap that turns audio off is silent, and
    // the one that turns it on is heard, which makes one effect for two taps. The second tap also
    // puts the shared audio flag back as it was.
    EXPECT_EQ(audioEngine()->count("playEffect", "sound/ui/click.mp3"), 0);  // switched off first
    h->tap(at.x, at.y);
    EXPECT_TRUE(AudioUtil::getInstance()->m_bAllAudio);
    EXPECT_EQ(audioEngine()->count("playEffect", "sound/ui/click.mp3"), 1);
}

}  // namespace
