// Animate: the interval action that plays an Animation on a sprite.
//
// Rules:
// - Duration = the animation's getDuration() (one pass x loops), exactly.
// - Frame i of a pass is shown from (delay units before it) x delayPerUnit
//   seconds after the pass began: each step (Action.h time model) shows the
//   latest frame whose start its time has reached, within the model's
//   microsecond. So frame 1 of a 0.1 s animation stepped at 1/60 s appears
//   on the 6th step, and a step that covers several starts skips to the
//   latest of them.
// - At the end (update(1)) the sprite shows the last frame, unless the
//   animation restores the original frame: then, when the Animate ends or is
//   stopped, the sprite gets back the frame it showed when it started.
// - The target must be a Sprite; any other node is left untouched (one log
//   line when the Animate starts).
// - create(null) gives null with one log line. The animation is retained;
//   clone() copies it, so a clone can run beside the original.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return m_animation; }
    void setAnimation(Animation* animation);
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return m_currentFrame; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;

protected:
    Animate() = default;
    bool initWithAnimation(Animation* animation);
    void showFrame(int index);

    Animation* m_animation = nullptr;
    std::vector<double> m_frameStarts;  // seconds into a pass
    SpriteFrame* m_originalFrame = nullptr;
    Sprite* m_sprite = nullptr;
    int m_currentFrame = -1;
    uint64_t m_pass = 0;
};

}  // namespace engine
