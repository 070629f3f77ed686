// ArmatureAnimation: plays an armature's movements.
//
// Time: a movement lasts `duration` frames at the armature's frame rate
// (file "frameRate", 24 by default), scaled by the movement's speed and
// setSpeedScale. The animation advances only in its armature's update (the
// armature's per-frame update runs while the armature is running), so a
// movement's time follows the director's clock.
//
// play(name, durationTo, loop): -1 takes the movement's own value from the
// file; loop 0 plays once, > 0 loops. With durationTo > 0 the bones first
// blend from the pose they have to the movement's first frame over that
// many frames; the movement proper starts after it. Without a blend-in the
// bones take the movement's first frame at once (transforms and keyed
// colours; a display keyframe waits for the first update), so an armature
// drawn before its first update shows the movement played.
//
// Events (types START 0, COMPLETE 1, LOOP_COMPLETE 2):
//  - START when the movement proper begins: in the first update after play
//    (or after the blend-in);
//  - LOOP_COMPLETE each time a looping movement wraps (frame >= duration);
//  - COMPLETE when a non-looping movement reaches its last frame (frame >=
//    duration); it then stops playing and holds the last pose;
//  - frame events for keyframes with an "event" name, when the play head
//    reaches their frame: (bone, name, the keyframe's frame, the frame the
//    head is on now).
// Events are collected during the step and delivered, in the order they
// happened, after the armature has pushed the new pose. A callback may replace or clear itself, play
// another movement or remove the armature: the armature is kept alive and
// the callback copied for the call.
//
// Colour: a bone whose keyframes in the movement give an alpha or a colour
// has them set as its display's own opacity and colour each time the
// movement poses it (keyframes without them count as 255); the displays of
// other bones keep what the game gave them. A movement that has stopped or
// completed sets nothing more.
//
// pause()/resume() hold and release the play head; stop() ends the
// movement (no event), keeping the current pose.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Ref.h"

namespace engine {

class Armature;
class Bone;

enum class MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

using SEL_MovementEventCallFunc = void (Ref::*)(Armature*, MovementEventType, const std::string&);
using SEL_FrameEventCallFunc = void (Ref::*)(Bone*, const std::string&, int, int);
#define movementEvent_selector(_SELECTOR) static_cast<::engine::SEL_MovementEventCallFunc>(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) static_cast<::engine::SEL_FrameEventCallFunc>(&_SELECTOR)

class ArmatureAnimation : public Ref {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using FrameCallback = std::function<void(Bone*, const std::string&, int, int)>;

    static ArmatureAnimation* create(Armature* armature);
    ~ArmatureAnimation() override;

    void setAnimationData(std::shared_ptr<const AnimationData> data) { m_data = std::move(data); }
    const AnimationData* getAnimationData() const { return m_data.get(); }

    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void gotoAndPlay(int frameIndex);
    void gotoAndPause(int frameIndex);
    void pause();
    void resume();
    void stop();

    void setSpeedScale(float speedScale) { m_speedScale = speedScale; }
    float getSpeedScale() const { return m_speedScale; }

    const std::string& getCurrentMovementID() const { return m_movementID; }
    int getCurrentFrameIndex() const;
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPause() const { return m_paused; }
    bool isComplete() const { return m_complete; }
    int getMovementCount() const { return m_data ? m_data->getMovementCount() : 0; }

    void setMovementEventCallFunc(const MovementCallback& callback) { m_movementCallback = callback; }
    void setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector);
    void setFrameEventCallFunc(const FrameCallback& callback) { m_frameCallback = callback; }
    void setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector);

    // Advances the play head by dt seconds and poses the bones (the
    // armature's update calls it, then delivers the events).
    void update(float dt);
    // Delivers what the last update collected.
    void deliverEvents();
    // The armature is going away (it owns the animation).
    void detachArmature() { m_armature = nullptr; }

private:
    explicit ArmatureAnimation(Armature* armature) : m_armature(armature) {}
    void poseAt(double frame, bool allowDisplayChange);
    void startMovement(const MovementData* movement, int durationTo, int loop);
    void collectFrameEvents(double from, double to, bool inclusiveEnd);

    struct Pending {
        bool isMovement = true;
        MovementEventType type = MovementEventType::START;
        std::string movementID;
        Bone* bone = nullptr;
        std::string frameEvent;
        int originFrame = 0, currentFrame = 0;
    };

    Armature* m_armature;  // not retained: the armature owns the animation
    std::shared_ptr<const AnimationData> m_data;
    const MovementData* m_movement = nullptr;
    std::string m_movementID;
    bool m_loop = false;
    bool m_playing = false;
    bool m_paused = false;
    bool m_complete = false;
    bool m_startPending = false;
    int m_durationTo = 0;
    double m_blendElapsed = 0;  // frames into the blend-in
    double m_frame = 0;         // frames into the movement proper
    float m_speedScale = 1.0f;
    std::vector<BaseData> m_blendFrom;  // per bone, in armature bone order
    std::vector<int> m_lastKeyframe;    // per bone: keyframe whose display index was applied
    std::vector<Pending> m_pending;
    MovementCallback m_movementCallback;
    FrameCallback m_frameCallback;
};

}  // namespace engine
