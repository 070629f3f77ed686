// Every way out of the dress-up scene (a table: next, the back key, the
// bar's map, home with yes, and the buttons of "dress_abs"): the dressed
// armature handed to GameData, input locked, the target scene and the ad;
// home with no keeps the scene; the back key goes no further; destruction
// drops the armature data and ends the module's analytics event.
#include "DressFixture.h"
#include "scene/HomeScene.h"
#include "scene/PhotoScene.h"
#include "scene/StreetViewScene.h"
#include "engine/events/EventDispatcher.h"
#include "other/UtilSet.h"

using namespace engine;

namespace dress_test {
namespace {

enum class Way { kNext, kBackKey, kMap, kHomeYes, kAbsBack, kAbsNext };

class ExitTest : public DressTest {
protected:
    // Expands the bar and waits for its animation.
    void expandBar(DressUpScene* s) {
        h->advance(0.5);
        tapNode(s->getButtonLayer()->getButton("pubic_btn_close"));
        h->advance(0.6);
    }
    PopDialog* dialog(DressUpScene* s) const { return dynamic_cast<PopDialog*>(s->getChildByTag(PopDialog::kTag)); }
    void answer(DressUpScene* s, const char* button) {
        PopDialog* d = dialog(s);
        ASSERT_NE(d, nullptr);
        h->advance(0.5);
        tapNode(UtilSet::getInstance()->findViewByName(d->getRoot(), button));
    }
    // Steps (at most eight seconds) until a layer of the class named
    // `target` runs; whether it does.
    bool reach(const std::string& target) {
        for (int i = 0; i < 60 * 8; ++i) {
            Scene* now = Director::getInstance()->getRunningScene();
            if (now && !now->getChildren().empty() && now->getChildren().at(0)->getDescription() == target) break;
            h->step();
        }
        if (target == "HomeScene") return runningLayer<HomeScene>() != nullptr;
        if (target == "PhotoScene") return runningLayer<PhotoScene>() != nullptr;
        if (target == "StreetViewScene") return runningLayer<StreetViewScene>() != nullptr;
        return false;
    }
    void take(DressUpScene* s, Way way) {
        switch (way) {
            case Way::kNext: tapNode(widget(s, "next")); break;
            case Way::kBackKey: h->keyBack(); break;
            case Way::kMap: tapNode(s->getButtonLayer()->getButton("pubic_btn_map")); break;
            case Way::kHomeYes:
                expandBar(s);
                tapNode(s->getButtonLayer()->getButton("pubic_btn_home"));
                answer(s, "pubic_btn_yes");
                break;
            case Way::kAbsBack: tapNode(widget(s, "public_btn_back")); break;
            case Way::kAbsNext: tapNode(widget(s, "public_btn_next")); break;
        }
    }
};

TEST_F(ExitTest, EveryWayOutHandsTheDressedModelOverAndLeadsWhereItShould) {
    struct Case {
        Way way;
        const char* name;
        const char* sound;
        const char* target;
        const char* ad;  // the ad call the Java side hears, "" for none
    };
    const Case cases[] = {
        {Way::kNext, "next", "", "PhotoScene", ""},
        {Way::kBackKey, "back key", "sound/ui/button_previous.mp3", "StreetViewScene", ""},
        {Way::kMap, "map", "sound/ui/button_previous.mp3", "StreetViewScene", ""},
        {Way::kHomeYes, "home", "sound/ui/button_next.mp3", "HomeScene", "CrosspromoAdsJni.show()"},
        {Way::kAbsBack, "abs back", "sound/ui/button_common1.mp3", "StreetViewScene", ""},
        {Way::kAbsNext, "abs next", "sound/ui/button_common1.mp3", "PhotoScene", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame(0);
        DressUpScene* s = enterAndSettle();
        ASSERT_NE(s, nullptr);
        dress(s, "top", 2);
        h->advance(1.0);
        Armature* model = s->getModel();
        model->retain();  // the test's own hold: the home scene lets the model go
        ASSERT_EQ(GameData::getInstance()->getGameArmature(), nullptr);
        SimpleAudioEngine::getInstance()->clearRecord();
        javaside::drain();
        Scene* running = Director::getInstance()->getRunningScene();

        take(s, c.way);
        EXPECT_EQ(GameData::getInstance()->getGameArmature(), model);
        EXPECT_NE(running->getChildByTag(kUtilSetLockTag), nullptr);
        if (*c.sound) {
            EXPECT_EQ(effects(c.sound), 1);
        }
        EXPECT_FALSE(widget(s, "dress_Scroll")->isVisible());
        EXPECT_FALSE(widget(s, "dress_icon_Scroll")->isVisible());
        h->step();
        const std::vector<std::string> calls = javaside::drain();
        if (*c.ad) {
            EXPECT_EQ(countContaining(calls, c.ad), 1);
            SceneController::getInstance()->setAdClose(true);
        } else {
            EXPECT_EQ(countContaining(calls, "AdsJni.show()"), 0);
        }
        EXPECT_TRUE(reach(c.target)) << c.target;
        h->step();
        // The dress-up scene is gone; the model outlives it (the home scene
        // lets it go with the new game it starts).
        if (std::string(c.target) != "HomeScene") {
            EXPECT_EQ(GameData::getInstance()->getGameArmature(), model);
        }
        // The photo scene puts the model on at once; elsewhere it waits
        // without a parent for the next scene that shows her.
        if (std::string(c.target) != "PhotoScene") {
            EXPECT_EQ(model->getParent(), nullptr);
        }
        EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(
            "studio/animation/dress/VORN7314_Bath2.ExportJson"));
        model->release();
        h->runScene(Scene::create());
        h->step();
    }
}

TEST_F(ExitTest, ABackKeyInTheFrameOfAWayOutLeavesOnlyOnce) {
    // The input lock stops touches, not keys: a back key can come in the
    // frame of another way out.
    struct Case {
        const char* name;
        const char* button;  // released in the key's frame; null: a second back key
        const char* target;
    };
    const Case cases[] = {
        {"back key twice", nullptr, "StreetViewScene"},
        {"next", "next", "StreetViewScene"},
        {"abs next", "public_btn_next", "StreetViewScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame(0);
        DressUpScene* s = enterAndSettle();
        ASSERT_NE(s, nullptr);
        h->advance(1.0);
        SimpleAudioEngine::getInstance()->clearRecord();
        Scene* running = Director::getInstance()->getRunningScene();
        if (c.button) {
            const Vec2 p = centreOf(widget(s, c.button));
            h->touchDown(p.x, p.y);
            h->touchUpWithBackKey(p.x, p.y);
        } else {
            h->keyBackTwice();
        }
        EXPECT_EQ(salon_test::Harness::childrenTagged(running, kUtilSetLockTag), 1);
        EXPECT_EQ(effects("sound/ui/button_previous.mp3"), 1);
        EXPECT_TRUE(reach(c.target)) << c.target;
        h->runScene(Scene::create());
        h->step();
    }
}

TEST_F(ExitTest, HomeWithNoKeepsTheSceneAndStoresNothing) {
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    expandBar(s);
    tapNode(s->getButtonLayer()->getButton("pubic_btn_home"));
    ASSERT_NE(dialog(s), nullptr);
    EXPECT_EQ(dialog(s)->getPosition(), s->convertToNodeSpace(Director::getInstance()->getVisibleOrigin()));
    answer(s, "pubic_btn_no");
    h->advance(0.5);
    EXPECT_EQ(dialog(s), nullptr);
    // While the dialog is open the back key only closes it.
    tapNode(s->getButtonLayer()->getButton("pubic_btn_home"));
    ASSERT_NE(dialog(s), nullptr);
    h->advance(0.5);
    h->keyBack();
    h->step();
    EXPECT_EQ(dialog(s), nullptr);
    EXPECT_EQ(GameData::getInstance()->getGameArmature(), nullptr);
    EXPECT_EQ(runningLayer<DressUpScene>(), s);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildByTag(kUtilSetLockTag), nullptr);
    // The scene goes on.
    dress(s, "top", 2);
    EXPECT_EQ(shown(s, "top_1"), item("top", 2, 1));
}

TEST_F(ExitTest, TheBackKeyStopsAtTheDressUpScene) {
    // A receiver that entered the stage before the dress-up layer is asked
    // after it.
    Scene* scene = Scene::create();
    HVLayer* older = HVLayer::create();
    int heard = 0;
    older->setBackFunc([&heard] {
        ++heard;
        return true;
    });
    scene->addChild(older);
    DressUpScene* layer = DressUpScene::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    h->runScene(scene);
    h->step();
    h->keyBack();
    EXPECT_EQ(heard, 0);
    EXPECT_NE(GameData::getInstance()->getGameArmature(), nullptr);
}

TEST_F(ExitTest, TheModuleEventSpansTheSceneAndMoreGamesOpensThePage) {
    javaside::drain();
    DressUpScene* s = enterAndSettle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "Dressup");
    const std::vector<std::string> entered = javaside::drain();
    EXPECT_GE(countContaining(entered, "Dressup_Play"), 1);
    EXPECT_EQ(countContaining(entered, "lumiere2.0_core_dressup"), 1);
    tapNode(widget(s, "public_btn_more"));
    EXPECT_EQ(effects("sound/ui/button_common1.mp3"), 1);
    EXPECT_FALSE(s->isLeaving());
    h->step();
    const std::vector<std::string> calls = javaside::drain();
    EXPECT_GE(countContaining(calls, "show"), 1);
    h->runScene(Scene::create());
    h->step();
    h->step();
    EXPECT_GE(countContaining(javaside::drain(), "Dressup_Play"), 1);
}

}  // namespace
}  // namespace dress_test
