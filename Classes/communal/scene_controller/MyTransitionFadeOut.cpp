/*
 * Moves the outgoing scene off the window while the incoming one rests beneath it. onEnter runs
 * the slide as an action on the outgoing scene and closes it with finish(), and onExit takes the
 * slide off again. A subclass changes the direction by overriding action() alone.
 */
#include "communal/scene_controller/MyTransitionFadeOut.h"

#include <new>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
// Tag of the slide on the outgoing scene, stopped when the transition goes
// so the slide never calls back into a gone transition.
constexpr int kSlideTag = 0x5eed;

}  // namespace

MyTransitionFadeOut* MyTransitionFadeOut::create(float duration, Scene* scene) {
    auto* t = new (std::nothrow) MyTransitionFadeOut();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

MyTransitionFadeOut::~MyTransitionFadeOut() = default;

// The incoming scene has to be drawn below, or it would cover the slide from the first frame.
void MyTransitionFadeOut::sceneOrder() { m_isInSceneOnTop = false; }

void MyTransitionFadeOut::initScenes() { m_inScene->setPosition(0, 0); }

ActionInterval* MyTransitionFadeOut::action() {
    // The goal is one window height up: in a window 640 high the scene ends at (0, 640), just out
    // of view.
    return MoveTo::create(m_duration, Vec2(0, Director::getInstance()->getWinSize().height));
}

ActionInterval* MyTransitionFadeOut::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void MyTransitionFadeOut::onEnter() {
    TransitionScene::onEnter();
    initScenes();
    Action* slide = m_outScene->runAction(Sequence::create(action(), CallFunc::create([this] { finish(); })));
    if (slide) slide->setTag(kSlideTag);
}

void MyTransitionFadeOut::onExit() {
    m_outScene->stopActionByTag(kSlideTag);
    TransitionScene::onExit();
}

TransitionMoveOutR* TransitionMoveOutR::create(float duration, Scene* scene) {
    auto* t = new (std::nothrow) TransitionMoveOutR();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

ActionInterval* TransitionMoveOutR::action() {
    return MoveTo::create(m_duration, Vec2(Director::getInstance()->getWinSize().width, 0));
}
