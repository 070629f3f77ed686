// Scene switches as the game's screens make them, on the virtual clock: the
// road through the loading scene, ad reports arriving through the ad
// natives the Java side calls, and probes that count the touches and keys
// a scene receives.
#pragma once

#include <jni.h>

#include <functional>
#include <string>

#include "ShellFixture.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/scheduler/Scheduler.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsManager.h"

extern "C" {
// With C linkage the linker matches these by name alone, so a parameter list that differs from the
// definition would still link and then misbehave at run time. Keep them in step with the ad
// natives.
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(JNIEnv*,
                                                                                                       jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(JNIEnv*, jobject,
                                                                                                    jstring);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed(JNIEnv*, jobject);
JNIEXPORT void JNICALL Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(JNIEnv*, jobject,
                                                                                                jstring);
}

namespace shell_b {

// What the Java side reports about a full-screen ad.
enum class AdReport { Loaded, Failed, Expanded, Collapsed, CrossExpanded, CrossCollapsed, CrossFailed };

// Calls the native straight away on the calling thread, with null for the environment, the object
// and, for the two failures, the reason string. No Java VM is needed, but this only works for
// natives that can do without those arguments. The tests run at least one frame after a report
// before they look at its effect.
inline void report(AdReport r) {
    switch (r) {
        case AdReport::Loaded: Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialLoaded(nullptr, nullptr); break;
        case AdReport::Failed:
            Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialFailed(nullptr, nullptr, nullptr);
            break;
        case AdReport::Expanded:
            Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(nullptr, nullptr);
            break;
        case AdReport::Collapsed:
            Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialCollapsed(nullptr, nullptr);
            break;
        case AdReport::CrossExpanded:
            Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoExpanded(nullptr, nullptr);
            break;
        case AdReport::CrossCollapsed:
            Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoCollapsed(nullptr, nullptr);
            break;
        case AdReport::CrossFailed:
            Java_com_common_android_ads_jni_CrosspromoAdsJni_nativeOnCrosspromoFailed(nullptr, nullptr, nullptr);
            break;
    }
}

// A full-window layer that counts the touches and back keys reaching it.
struct Probe {
    // Null until attach(). The parent keeps the layer alive as its child; the probe only borrows
    // the pointer.
    engine::Layer* layer = nullptr;
    int touches = 0;
    int keys = 0;

    // Both listeners capture this probe by address, so it must not be copied, moved or destroyed
    // while its layer can still receive events. Call it once per probe: a second call would add
    // another layer whose listeners raise the same counters.
    void attach(engine::Node* parent) {
        layer = engine::Layer::create();
        parent->addChild(layer);
        auto* touch = engine::EventListenerTouchOneByOne::create();
        // Without swallowing, a counted touch still travels on to listeners further down, so the
        // probe does not change what it measures.
        touch->setSwallowTouches(false);
        touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        auto* key = engine::EventListenerKeyboard::create();
        key->onKeyReleased = [this](engine::EventKeyboard::KeyCode, engine::Event*) { ++keys; };
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Bound to the layer, so the place in the dispatch order follows the layer's place in the
        // scene tree. What is added above the layer later is asked before the probe.
        dispatcher->addEventListenerWithSceneGraphPriority(touch, layer);
        dispatcher->addEventListenerWithSceneGraphPriority(key, layer);
    }
};

class SwitchTest : public ShellTest {
protected:
    // The controller and the ads manager are singletons that outlive a test. They are reset once
    // the base fixture stands, and again in TearDown before it goes, so neither a stored scene
    // function nor a delegate reaches into the next test.
    void SetUp() override {
        ShellTest::SetUp();
        resetController();
    }
    void TearDown() override {
        resetController();
        ShellTest::TearDown();
    }
    static void resetController() {
        SceneController* c = SceneController::getInstance();
        c->setNextScene(nullptr);
        // Closed is the resting state: it is what a switch without an ad shows, and a switch that
        // asks for an ad turns it to false.
        c->setAdClose(true);
        AdsManager* ads = AdsManager::getInstance();
        ads->delegate = nullptr;
        ads->bannerPauseCount = 0;
        ads->bannerWanted = false;
        ads->fullScreenCount = 0;
    }

    // The road every screen takes to another through the loading scene.
    LoadingLayer* switchTo(const std::function<engine::Scene*()>& target, SHOW_ADS_TYPE ad, bool lock = true) {
        // The lock goes on before anything is replaced, so it covers the scene being left. Pass
        // false to make a switch without it.
        if (lock) UtilSet::getInstance()->lockScreen();
        LoadingScene* loading = LoadingScene::create();
        LoadingLayer* layer = LoadingLayer::create();
        loading->addLoadingLayer(layer);
        // Only the recipe is stored here; the target is built when the controller calls it. The
        // function is captured by value because it runs long after this call has returned. A null
        // target is handed on as null instead of being wrapped in a transition.
        SceneController::getInstance()->setNextScene([target]() -> engine::Scene* {
            engine::Scene* next = target();
            return next ? MyTransitionFadeOut::create(1.0f, next) : nullptr;
        });
        SceneController::getInstance()->replaceScene(engine::TransitionFadeDown::create(1.0f, loading));
        // Asked for last, when the next scene is stored and the loading scene is already on its
        // way.
        layer->showAd(ad, false);
        return layer;
    }

    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
    // False while the loading scene fades in or slides out: the director then runs the transition
    // scene, and the loading scene is only one of its two parts.
    static bool runningIsLoading() { return dynamic_cast<LoadingScene*>(running()) != nullptr; }
    static bool runningIsTransition() { return dynamic_cast<engine::TransitionScene*>(running()) != nullptr; }
    static size_t timers() { return engine::Director::getInstance()->getScheduler()->getTimerCount(); }
};

}  // namespace shell_b
