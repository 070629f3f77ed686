/*
 * Turns the 0 to 1 progress of an interval action into a frame index and puts that frame on the
 * target sprite. setAnimation converts the frame delays into start times within one pass,
 * startWithTarget resets the playing state, and update works out the pass and the frame. It hands
 * the index to showFrame, which skips an index that is already current; stop gives the original
 * frame back when the animation asks for it.
 */
#include "engine/render/Animate.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation to play");
        return nullptr;
    }
    auto* a = new (std::nothrow) Animate();
    if (a && a->initWithAnimation(animation)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

Animate::~Animate() {
    safeRelease(m_animation);
    safeRelease(m_originalFrame);
}

bool Animate::initWithAnimation(Animation* animation) {
    setAnimation(animation);
    return m_animation != nullptr;
}

// Null keeps the former animation. Duration and start times are computed here once, so set the
// animation again after editing its frames or delays. Delays of 1, 2 and 1 units at 0.1 s give
// starts 0, 0.1 and 0.3.
void Animate::setAnimation(Animation* animation) {
    if (!animation) return;
    retainAssign(m_animation, animation);
    initWithDuration(animation->getDuration());
    m_frameStarts.clear();
    double units = 0;
    for (AnimationFrame* f : animation->getFrames()) {
        m_frameStarts.push_back(units * animation->getDelayPerUnit());
        units += f->getDelayUnits();
    }
}

Animate* Animate::clone() const { return create(m_animation ? m_animation->clone() : nullptr); }

// Each cloned frame keeps its own delay, so delays of 1 and 3 units play as 3 and 1.
Animate* Animate::reverse() const {
    if (!m_animation) return nullptr;
    Vector<AnimationFrame*> frames;
    const auto& src = m_animation->getFrames().data();
    for (auto it = src.rbegin(); it != src.rend(); ++it) frames.pushBack((*it)->clone());
    Animation* a = Animation::create(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    a->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_currentFrame = -1;
    m_pass = 0;
    safeRelease(m_originalFrame);
    if (!m_sprite) {
        log("Animate: the target is not a sprite; nothing is shown");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) retainAssign(m_originalFrame, m_sprite->getSpriteFrame());
}

void Animate::stop() {
    // Restoring needs m_sprite, so it comes before the pointer is dropped.
    if (m_sprite && m_originalFrame && m_animation->getRestoreOriginalFrame())
        m_sprite->setSpriteFrame(m_originalFrame);
    safeRelease(m_originalFrame);
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::showFrame(int index) {
    if (index == m_currentFrame) return;
    // Recorded even without a sprite, so getCurrentFrameIndex still advances.
    m_currentFrame = index;
    if (!m_sprite) return;
    AnimationFrame* f = m_animation->getFrames().at(static_cast<size_t>(index));
    if (f && f->getSpriteFrame()) m_sprite->setSpriteFrame(f->getSpriteFrame());
}

void Animate::update(double t) {
    if (!m_animation || m_frameStarts.empty()) return;
    const int count = static_cast<int>(m_frameStarts.size());
    if (t >= 1.0) {
        showFrame(count - 1);
        return;
    }
    const double pass = m_animation->getDurationOfOnePass();
    // A pass of no length cannot be divided by below; it goes straight to the last frame.
    if (pass <= 0) {
        showFrame(count - 1);
        return;
    }
    double now = t < 0 ? 0 : t * getDuration();
    // With those starts, a pass of 0.4 s and two loops, t = 0.625 gives now = 0.5, pass 1, 0.1 s
    // within it, and so frame 1.
    double passes = std::floor((now + kTimeEpsilon) / pass);
    double within = now - passes * pass;
    auto passIndex = static_cast<uint64_t>(passes);
    if (passIndex != m_pass) {
        m_pass = passIndex;
        m_currentFrame = -1;  // a new pass shows its frames again from the first
    }
    int index = 0;
    // The last start reached wins, so a frame of zero units gives way to the one after it.
    for (int i = 0; i < count; ++i)
        if (m_frameStarts[static_cast<size_t>(i)] <= within + kTimeEpsilon) index = i;
    showFrame(index);
}

}  // namespace engine
