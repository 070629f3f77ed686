// The transition with which a switch leaves the loading scene: the
// outgoing scene slides straight up out of the window (linear, over the
// whole duration) and uncovers the incoming scene, which stands still at
// (0, 0) beneath it. TransitionMoveOutR slides it out to the right instead.
// The engine's transition base keeps every touch, key and custom event
// from both scenes while it runs. easeActionWithAction gives an ease-out of
// rate 2 but neither transition eases its own movement.
#pragma once

#include "engine/scene/Transition.h"

namespace engine {
class ActionInterval;
}

class MyTransitionFadeOut : public engine::TransitionScene, public engine::TransitionEaseScene {
public:
    static MyTransitionFadeOut* create(float duration, engine::Scene* scene);
    ~MyTransitionFadeOut() override;
    std::string getDescription() const override { return "MyTransitionFadeOut"; }
    void onEnter() override;
    void onExit() override;

    virtual engine::ActionInterval* action();
    engine::ActionInterval* easeActionWithAction(engine::ActionInterval* action) override;
    virtual void initScenes();

protected:
    MyTransitionFadeOut() = default;
    void sceneOrder() override;
};

class TransitionMoveOutR : public MyTransitionFadeOut {
public:
    static TransitionMoveOutR* create(float duration, engine::Scene* scene);
    std::string getDescription() const override { return "TransitionMoveOutR"; }
    engine::ActionInterval* action() override;

protected:
    TransitionMoveOutR() = default;
};
