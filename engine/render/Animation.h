// Frame animations: a list of sprite frames with a delay per unit, played
// by the Animate action (Animate.h), and a cache of named animations.
//
// Rules:
// - Every frame lasts delayUnits x delayPerUnit seconds (addSpriteFrame and
//   createWithSpriteFrames give each frame one unit). One pass lasts
//   getTotalDelayUnits() x delayPerUnit; getDuration() is the whole play:
//   one pass x loops, which is exactly the length of an Animate over it.
// - loops is unsigned: a loop count of -1 arrives as 4,294,967,295, which
//   plays for over twenty thousand years at the usual delays (endless).
// - restoreOriginalFrame: when the Animate ends or is stopped, the sprite
//   gets back the frame it showed when the Animate started. Off by default,
//   so a played animation keeps its last frame.
// - addSpriteFrameWithFile takes the whole picture through the texture
//   cache; a picture that cannot load adds nothing (the loader logs).
// - Frames are retained. AnimationCache holds animations by name; adding
//   under a name already used replaces the old entry.
#pragma once

#include <string>

#include "engine/base/Map.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return m_spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return m_delayUnits; }
    void setDelayUnits(float units) { m_delayUnits = units; }
    AnimationFrame* clone() const;

private:
    AnimationFrame() = default;
    SpriteFrame* m_spriteFrame = nullptr;
    float m_delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);
    ~Animation() override = default;

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithFileName(const std::string& filename) { addSpriteFrameWithFile(filename); }
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const Vector<AnimationFrame*>& getFrames() const { return m_frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);
    float getTotalDelayUnits() const { return m_totalDelayUnits; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setDelayPerUnit(float d) { m_delayPerUnit = d; }
    unsigned int getLoops() const { return m_loops; }
    void setLoops(unsigned int loops) { m_loops = loops; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }

    // One pass: total delay units x delay per unit.
    double getDurationOfOnePass() const { return double(m_totalDelayUnits) * double(m_delayPerUnit); }
    // The whole play: one pass x loops.
    double getDuration() const { return getDurationOfOnePass() * double(m_loops); }

    Animation* clone() const;

private:
    Animation() = default;
    Vector<AnimationFrame*> m_frames;
    float m_totalDelayUnits = 0;
    float m_delayPerUnit = 0;
    unsigned int m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    void addAnimation(Animation* animation, const std::string& name);
    // Null (no log) when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t getAnimationCount() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    Map<std::string, Animation*> m_animations;
};

}  // namespace engine
