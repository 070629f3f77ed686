// Getting to a place in the game the way the game gets there, on the built
// asset folder at one frame size of the screen table: the module entries,
// the bag show past its story, the bag design behind its button, the hub
// with its reward pop-up (gift, board, detail view) or its question on the
// back key. Taps go where the widget is seen, through the real dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreensFixture.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Widget.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "scene/HIDDScene.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"

namespace screens_test {

// The running scene's layer of that kind once the scene has arrived (not
// while a transition or the loading scene runs), or null.
template <class T>
T* arrivedLayer() {
    engine::Scene* s = engine::Director::getInstance()->getRunningScene();
    if (!s || dynamic_cast<engine::TransitionScene*>(s) || dynamic_cast<LoadingScene*>(s)) return nullptr;
    for (engine::Node* child : s->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

template <class Param, class Base = salon_test::GameTest>
class PlacesTest : public ScreensTest<Param, Base> {
public:
    // Frames until `done` holds, at most `seconds`.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const double t0 = this->h->now();
        while (!done() && this->h->now() - t0 < seconds) this->h->step();
        return done();
    }
    template <class T>
    void arrive(const std::function<void()>& enter, double settle = 3.0) {
        enter();
        ASSERT_TRUE(stepUntil([] { return arrivedLayer<T>() != nullptr; }, 15)) << "the scene never ran";
        this->h->advance(settle);
    }
    void tapNamed(const std::string& name) {
        engine::ui::Widget* w = findShown(name);
        ASSERT_NE(w, nullptr) << "no " << name << " on the screen";
        const engine::Vec2 at = this->centreOf(w);
        this->h->tap(at.x, at.y);
    }
    // A shown widget of that name anywhere in the running scene.
    static engine::ui::Widget* findShown(const std::string& name) {
        engine::ui::Widget* found = nullptr;
        walk(engine::Director::getInstance()->getRunningScene(), [&](engine::Node* n) {
            auto* w = dynamic_cast<engine::ui::Widget*>(n);
            if (!found && w && w->getName() == name && engine::ui::Widget::isAncestorsVisible(w)) found = w;
        });
        return found;
    }
    static void walk(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
        if (!node) return;
        visit(node);
        for (engine::Node* child : node->getChildren()) walk(child, visit);
    }
    static RewardingLayer* rewardLayer() {
        RewardingLayer* found = nullptr;
        walk(engine::Director::getInstance()->getRunningScene(), [&](engine::Node* n) {
            if (!found) found = dynamic_cast<RewardingLayer*>(n);
        });
        return found;
    }

    // The hub's question on the back key.
    void hubDialog() {
        hub();
        if (::testing::Test::HasFatalFailure()) return;
        this->h->keyBack();
        this->h->advance(0.5);
    }
    // A scene that opens with a story over it, once a tap has put the
    // story away.
    template <class T>
    void arrivePastStory(const std::function<void()>& enter) {
        arrive<T>(enter);
        if (::testing::Test::HasFatalFailure()) return;
        this->h->tap(this->visible.width / 2, this->visible.height / 2);
        this->h->advance(2.0);
    }
    // The bag show, where the bag star leads.
    void bagShow() {
        arrivePastStory<BagShowScene>([] { SingleTon<SceneEnterController>::getInstance()->enterBagDesignScene(); });
    }
    // The bag design, behind the bag show's design button.
    void bagDesign() {
        bagShow();
        if (::testing::Test::HasFatalFailure()) return;
        arrive<BagDesignScene>([this] { tapNamed("btnDesign"); });
    }
    // The bag design once the bag in the middle of the carousel is picked.
    void bagDesignPicked() {
        bagDesign();
        if (::testing::Test::HasFatalFailure()) return;
        this->h->tap(this->visible.width / 2, this->visible.height / 2);
        this->h->advance(3.0);
        ASSERT_EQ(arrivedLayer<BagDesignScene>()->getCarousel(), nullptr) << "no bag picked";
    }
    void hiddenObjects() {
        arrivePastStory<HIDDScene>([] { SingleTon<SceneEnterController>::getInstance()->enterHiddScene(); });
    }
    void hub() {
        arrive<StreetViewScene>([] { SingleTon<SceneEnterController>::getInstance()->enterMapScene(kShowAdsNone); });
    }
    // The gift of a reward pop-up open in the running scene: tapped open,
    // then claimed with "btn_get" (the board shows).
    void claimGift() {
        RewardingLayer* reward = rewardLayer();
        ASSERT_NE(reward, nullptr) << "no reward pop-up";
        engine::Armature* gift = reward->getGift();
        ASSERT_NE(gift, nullptr);
        const engine::Vec2 at = gift->getParent()->convertToWorldSpace(gift->getPosition());
        this->h->tap(at.x, at.y);
        this->h->advance(3.0);
        tapNamed("btn_get");
        this->h->advance(0.5);
    }
    // The hub with its reward pop-up: a fresh install has the first reward
    // due; the hub's reward button opens the pop-up. Step 0: the gift
    // waits; 1: claimed, the board shows; 2: the detail view of reward 1.
    void hubReward(int step) {
        hub();
        if (::testing::Test::HasFatalFailure()) return;
        tapNamed("pubic_btn_reward");
        this->h->advance(1.5);
        ASSERT_NE(rewardLayer(), nullptr) << "no reward pop-up";
        if (step == 0) return;
        claimGift();
        if (step == 1 || ::testing::Test::HasFatalFailure()) return;
        tapNamed("icon_1");
        this->h->advance(0.5);
    }
};

}  // namespace screens_test
