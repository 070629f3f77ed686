/*
 * Shows two scenes together: a transition retains an incoming and an outgoing scene, draws both
 * from its own visit() and hands over through the director. initWithDuration() must succeed before
 * the object is used, since the other methods use both scene pointers unchecked. The enter and
 * exit hooks pass lifecycle calls on to the held scenes, and finish() asks for the replacement
 * that leads to onExit(). TransitionFadeDown adds the timing and clips the outgoing scene row by
 * row.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    TransitionScene* t = new (std::nothrow) TransitionScene();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    // The destructor releases whichever scenes a failed init had already retained.
    delete t;
    return nullptr;
}

TransitionScene::~TransitionScene() {
    safeRelease(m_inScene);
    safeRelease(m_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        assertLog("Argument scene must be non-nil", __FILE__, __LINE__);
        return false;
    }
    if (!Scene::init()) return false;
    m_duration = duration;
    Scene* out = Director::getInstance()->getRunningScene();
    if (out == scene) {
        assertLog("Incoming scene must be different from the outgoing scene", __FILE__, __LINE__);
        return false;
    }
    retainAssign(m_inScene, scene);
    // With no running scene, a blank one fills the outgoing role, so later code need not test for
    // null.
    if (!out) out = Scene::create();
    if (!out) return false;
    retainAssign(m_outScene, out);
    sceneOrder();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // The director tells us whether we replace the outgoing scene or cover
    // it (push); that decides whether it is cleaned up at the end.
    m_isSendCleanupToScene = Director::getInstance()->isSendCleanupToScene();
    if (m_eventDispatcher) m_eventDispatcher->setEnabled(false);
    // The running checks keep a scene from being entered twice, or told of an exit when it is not
    // on stage.
    if (!m_inScene->isRunning()) m_inScene->onEnter();
    if (m_outScene->isRunning()) m_outScene->onExitTransitionDidStart();
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (m_eventDispatcher) m_eventDispatcher->setEnabled(true);
    // Keep both alive through hooks that might drop the last other holder.
    Scene* out = m_outScene;
    Scene* in = m_inScene;
    out->retain();
    in->retain();
    if (out->isRunning()) out->onExit();
    // Cleanup comes after onExit(), and is skipped for a scene that was only covered and will be
    // shown again.
    if (m_isSendCleanupToScene) out->cleanup();
    in->onEnterTransitionDidFinish();
    in->release();
    out->release();
}

void TransitionScene::cleanup() { Scene::cleanup(); }

void TransitionScene::hideOutShowIn() {
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void TransitionScene::finish() {
    if (m_finished) return;
    // Set before the other steps, so a repeated call, even one made from within them, returns at
    // once.
    m_finished = true;
    for (Scene* s : {m_inScene, m_outScene}) {
        s->setPosition(0, 0);
        s->setScale(1.0);
        s->setRotation(0);
        s->setAdditionalTransform(nullptr);
    }
    hideOutShowIn();
    Director::getInstance()->replaceScene(m_inScene);
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());
    // The scene drawn second covers the first. Neither is in m_children, so both need these
    // explicit visits.
    Scene* below = m_isInSceneOnTop ? m_outScene : m_inScene;
    Scene* above = m_isInSceneOnTop ? m_inScene : m_outScene;
    below->visit(renderer, m_modelViewTransform, parentFlags);
    above->visit(renderer, m_modelViewTransform, parentFlags);
    // Nodes added to the transition itself (an input lock, say) go on top.
    sortAllChildren();
    for (Node* c : m_children) c->visit(renderer, m_modelViewTransform, parentFlags);
}

// ---------------------------------------------------------------- fade down

TransitionFadeDown* TransitionFadeDown::create(float duration, Scene* scene) {
    TransitionFadeDown* t = new (std::nothrow) TransitionFadeDown();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

void TransitionFadeDown::onEnter() {
    TransitionScene::onEnter();
    m_elapsed = 0;
    // Interval 0 adds up every frame's time. Scheduled ahead of the finishing timer, it updates
    // the progress before finish() runs in the last frame.
    schedule([this](float dt) { m_elapsed += dt; }, 0.0f, "TransitionFadeDown.progress");
    scheduleOnce([this](float) { finish(); }, m_duration, "TransitionFadeDown.finish");
}

float TransitionFadeDown::getProgress() const {
    // A zero duration counts as complete, which also avoids dividing by it.
    if (m_finished || m_duration <= 0) return 1.0f;
    return static_cast<float>(std::clamp(m_elapsed / m_duration, 0.0, 1.0));
}

void TransitionFadeDown::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!renderer || !m_visible) {
        TransitionScene::visit(renderer, parentTransform, parentFlags);
        return;
    }
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());
    m_inScene->visit(renderer, m_modelViewTransform, parentFlags);
    // Whole rows gone: progress 0.3 gives floor(3.6) = 3, which leaves a scissor of 9/12 of the
    // visible height. Its origin stays at the bottom edge, so rows vanish from the top.
    int gone = std::min(kTileRows, static_cast<int>(std::floor(getProgress() * kTileRows)));
    Director* d = Director::getInstance();
    Vec2 o = d->getVisibleOrigin();
    Size vs = d->getVisibleSize();
    if (gone < kTileRows) {
        renderer->pushScissor(Rect(o.x, o.y, vs.width, vs.height * (kTileRows - gone) / kTileRows));
        m_outScene->visit(renderer, m_modelViewTransform, parentFlags);
        renderer->popScissor();
    }
    sortAllChildren();
    for (Node* c : m_children) c->visit(renderer, m_modelViewTransform, parentFlags);
}

}  // namespace engine
