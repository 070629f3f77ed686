/*
 * Builds frame lists with their timing and keeps named animations in one shared cache. The adders
 * for files and textures funnel into addSpriteFrame, which keeps the running total of delay units
 * in step with the list, while setFrames replaces the list and sums it afresh. Durations are
 * derived from that total, so code that alters m_frames must update it too. Created objects are
 * autoreleased, so a caller that keeps one must retain it.
 */
#include "engine/render/Animation.h"

#include <new>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// ------------------------------------------------------------ AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    auto* f = new (std::nothrow) AnimationFrame();
    if (!f) return nullptr;
    f->setSpriteFrame(spriteFrame);
    f->m_delayUnits = delayUnits;
    f->autorelease();
    return f;
}

AnimationFrame::~AnimationFrame() { safeRelease(m_spriteFrame); }

void AnimationFrame::setSpriteFrame(SpriteFrame* frame) { retainAssign(m_spriteFrame, frame); }

// The copy has its own delay but shares the sprite frame.
AnimationFrame* AnimationFrame::clone() const { return create(m_spriteFrame, m_delayUnits); }

// ----------------------------------------------------------------- Animation

Animation* Animation::create() {
    auto* a = new (std::nothrow) Animation();
    if (a) a->autorelease();
    return a;
}

// Delays of 1 and 2 units at 0.5 s with 3 loops give a total of 3 units, a pass of 1.5 s and a
// duration of 4.5 s.
Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    a->setFrames(frames);
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    Animation* a = create();
    if (!a) return nullptr;
    // Null entries are logged and skipped, so the animation can have fewer frames than the list.
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->m_delayPerUnit = delay;
    a->m_loops = loops;
    return a;
}

// The total is taken from the delays as they are now; a later setDelayUnits on a frame does not
// reach it until setFrames runs again. Entries must not be null.
void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    m_frames = frames;
    m_totalDelayUnits = 0;
    for (AnimationFrame* f : m_frames) m_totalDelayUnits += f->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a null sprite frame is not added");
        return;
    }
    m_frames.pushBack(AnimationFrame::create(frame, 1.0f));
    m_totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) return;  // the loader said why
    addSpriteFrameWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return;
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// Frames are cloned one by one, so changing a delay in the copy leaves the original alone.
// setFrames also rebuilds the total.
Animation* Animation::clone() const {
    Animation* a = create();
    if (!a) return nullptr;
    Vector<AnimationFrame*> frames;
    for (AnimationFrame* f : m_frames) frames.pushBack(f->clone());
    a->setFrames(frames);
    a->m_delayPerUnit = m_delayPerUnit;
    a->m_loops = m_loops;
    a->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return a;
}

// ------------------------------------------------------------ AnimationCache

namespace {
AnimationCache* g_animationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_animationCache) g_animationCache = new AnimationCache();
    return g_animationCache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* c = g_animationCache;
    // Cleared before the release, so a getInstance call made during teardown does not return the
    // dying cache. A later call starts with an empty one.
    g_animationCache = nullptr;
    if (c) c->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation to add as '%s'", name.c_str());
        return;
    }
    m_animations.insert(name, animation);
}

// Returns the stored object itself, not a copy, so changes made through it show up in later
// lookups of that name.
Animation* AnimationCache::getAnimation(const std::string& name) const { return m_animations.at(name); }

// An Animate playing the removed animation holds its own reference and can carry on.
void AnimationCache::removeAnimation(const std::string& name) { m_animations.erase(name); }

}  // namespace engine
