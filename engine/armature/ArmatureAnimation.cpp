/*
 * Plays the movements of an armature: advances a play head in frames, poses the bones from their
 * keyframes and reports what the head passed. Starting a movement records the current pose; with a
 * blend-in, updates first mix from it towards frame 0 while the head stands still. After that each
 * update moves the head, handles looping or completion, and poses the bones. Events are only
 * queued along the way, and deliverEvents hands them out later, so callbacks never run in the
 * middle of posing.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// At most this many loop wraps are reported for one (very long) step.
constexpr int kMaxWrapsPerStep = 10;
// No single step moves the play head further than this many frames.
constexpr double kMaxStepFrames = 1e7;

// Colour channels are rounded to whole numbers: alpha from 255 to 0 at t = 0.25 gives 191.25, so
// 191. The z order is not mixed; it holds the first pose's value until the next keyframe is
// reached.
BaseData lerpPose(const BaseData& a, const BaseData& b, double t) {
    BaseData o = a;
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    o.x = mix(a.x, b.x);
    o.y = mix(a.y, b.y);
    o.skewX = mix(a.skewX, b.skewX);
    o.skewY = mix(a.skewY, b.skewY);
    o.scaleX = mix(a.scaleX, b.scaleX);
    o.scaleY = mix(a.scaleY, b.scaleY);
    auto mixi = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    o.a = mixi(a.a, b.a);
    o.r = mixi(a.r, b.r);
    o.g = mixi(a.g, b.g);
    o.b = mixi(a.b, b.b);
    o.zOrder = a.zOrder;
    return o;
}

// The keyframe pose as a tween (relative to rest).
BaseData frameTween(const FrameData& f) {
    BaseData o;
    o.x = f.x;
    o.y = f.y;
    o.skewX = f.skewX;
    o.skewY = f.skewY;
    o.scaleX = f.scaleX;
    o.scaleY = f.scaleY;
    o.zOrder = f.zOrder;
    o.a = f.a;
    o.r = f.r;
    o.g = f.g;
    o.b = f.b;
    return o;
}

// Index of the last keyframe at or before `frame` (0 when before the first).
size_t keyframeAt(const std::vector<FrameData>& frames, double frame) {
    // With keyframes at 0, 5 and 12, frame 7 gives index 1. An empty list also gives 0, so callers
    // check for that before indexing.
    size_t k = 0;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].frameID <= frame) k = i;
    return k;
}

// Poses a bone: a colour-keyed track gives its alpha and colour to the
// bone's display, and the bone's own tween then carries none.
void applyPose(Bone* bone, BaseData pose, bool colourKeyed) {
    if (colourKeyed) {
        bone->setMovementColour(pose);
        // The colour now sits on the display, so the tween is made neutral white and opaque;
        // otherwise it would be applied twice.
        pose.a = pose.r = pose.g = pose.b = 255;
    }
    bone->setTweenData(pose);
}

// Keyframes at 0 and 10 with x of 0 and 20 give x = 8 at frame 4. A pose is held unmixed before
// the first keyframe, after the last one, and where the keyframe has tweening turned off. A bone
// without keyframes gets the default pose.
BaseData tweenAt(const std::vector<FrameData>& frames, double frame) {
    if (frames.empty()) return BaseData();
    size_t k = keyframeAt(frames, frame);
    const FrameData& f = frames[k];
    if (frame <= f.frameID || !f.tween || k + 1 >= frames.size()) return frameTween(f);
    const FrameData& n = frames[k + 1];
    double span = n.frameID - f.frameID;
    // Two keyframes on the same frame would divide by zero, so the earlier pose is used.
    double t = span > 0 ? (frame - f.frameID) / span : 0;
    return lerpPose(frameTween(f), frameTween(n), t);
}

}  // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    ArmatureAnimation* a = new (std::nothrow) ArmatureAnimation(armature);
    if (!a) return nullptr;
    a->autorelease();
    return a;
}

ArmatureAnimation::~ArmatureAnimation() = default;

void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const MovementData* m = m_data ? m_data->getMovement(name) : nullptr;
    if (!m) {
        log("ArmatureAnimation::play: armature '%s' has no movement '%s'",
            m_armature ? m_armature->getName().c_str() : "", name.c_str());
        return;
    }
    startMovement(m, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    if (!m_data || index < 0 || index >= m_data->getMovementCount()) {
        log("ArmatureAnimation::playWithIndex: armature '%s' has no movement %d",
            m_armature ? m_armature->getName().c_str() : "", index);
        return;
    }
    startMovement(&m_data->movements[static_cast<size_t>(index)], durationTo, loop);
}

void ArmatureAnimation::startMovement(const MovementData* m, int durationTo, int loop) {
    m_movement = m;
    m_movementID = m->name;
    // A negative argument means the movement's own setting; 0 plays once and a positive value
    // loops. The blend length below treats negative values the same way.
    m_loop = loop < 0 ? m->loop : loop > 0;
    m_durationTo = durationTo < 0 ? m->durationTo : durationTo;
    m_blendElapsed = 0;
    m_frame = 0;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    // Without a blend-in the START event is due on the first update that runs. With one, it waits
    // until the blend has ended.
    m_startPending = m_durationTo <= 0;
    m_blendFrom.clear();
    if (m_armature)
        for (Bone* b : m_armature->getBoneList()) {
            BaseData from = b->getTweenData();
            // A colour-keyed track blends in from what the display shows.
            auto it = m->movBoneDataDic.find(b->getName());
            Node* d = b->getDisplayRenderNode();
            if (d && it != m->movBoneDataDic.end() && it->second.colourKeyed) {
                from.a = d->getOpacity();
                from.r = d->getColor().r;
                from.g = d->getColor().g;
                from.b = d->getColor().b;
            }
            m_blendFrom.push_back(from);
        }
    // -1 matches no keyframe index, so the first pose that allows display changes applies the
    // current keyframe's display even if it is keyframe 0.
    m_lastKeyframe.assign(m_blendFrom.size(), -1);
    // Without a blend-in the first frame is the pose from now on: a frame
    // drawn before the next update (a scene put on the stage and drawn in
    // the same frame) shows it already. Display keyframes still wait for
    // the update.
    if (m_durationTo <= 0) poseAt(0, false);
}

void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!m_movement) return;
    // The head stays within 0 and the movement's duration. Events on the target frame itself are
    // not lost: the next update collects from this position inclusively.
    m_frame = std::clamp(static_cast<double>(frameIndex), 0.0, static_cast<double>(m_movement->duration));
    // Drops any blend-in still running, and the line below drops a START not yet queued, so a jump
    // reports no START.
    m_durationTo = 0;
    m_startPending = false;
    m_playing = true;
    m_paused = false;
    m_complete = false;
    poseAt(m_frame, true);
}

void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    m_paused = true;
}

void ArmatureAnimation::pause() { m_paused = true; }
void ArmatureAnimation::resume() { m_paused = false; }

void ArmatureAnimation::stop() {
    // The pose, the play head and events already queued are left as they are; only advancing ends.
    m_playing = false;
    m_paused = false;
    m_startPending = false;
}

// The fraction is cut off, and the clamp keeps the value within the range of int.
int ArmatureAnimation::getCurrentFrameIndex() const { return static_cast<int>(std::clamp(m_frame, 0.0, 2e9)); }

void ArmatureAnimation::setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc selector) {
    if (!target || !selector) {
        m_movementCallback = nullptr;
        return;
    }
    // The target is captured as a plain pointer and not retained, so it must outlive this
    // registration or clear it by passing null.
    m_movementCallback = [target, selector](Armature* a, MovementEventType t, const std::string& id) {
        (target->*selector)(a, t, id);
    };
}

void ArmatureAnimation::setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc selector) {
    if (!target || !selector) {
        m_frameCallback = nullptr;
        return;
    }
    m_frameCallback = [target, selector](Bone* b, const std::string& e, int o, int c) {
        (target->*selector)(b, e, o, c);
    };
}

void ArmatureAnimation::poseAt(double frame, bool allowDisplayChange) {
    if (!m_armature || !m_movement) return;
    const auto& bones = m_armature->getBoneList();
    if (m_lastKeyframe.size() != bones.size()) m_lastKeyframe.assign(bones.size(), -1);
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones[i];
        auto it = m_movement->movBoneDataDic.find(bone->getName());
        if (it == m_movement->movBoneDataDic.end() || it->second.frameList.empty()) {
            // A bone this movement does not animate returns to rest instead of keeping the
            // previous movement's pose.
            bone->setTweenData(BaseData());
            continue;
        }
        const auto& frames = it->second.frameList;
        if (allowDisplayChange) {
            int k = static_cast<int>(keyframeAt(frames, frame));
            // The display is switched only when the head enters another keyframe, so a display
            // chosen by code stays until then. A keyframe without a display index leaves it alone
            // too.
            if (k != m_lastKeyframe[i]) {
                m_lastKeyframe[i] = k;
                const FrameData& f = frames[static_cast<size_t>(k)];
                if (f.hasDisplayIndex) bone->changeDisplayWithIndex(f.displayIndex, false);
            }
        }
        // After the display change: the keyed colour goes to the display shown.
        applyPose(bone, tweenAt(frames, frame), it->second.colourKeyed);
    }
}

// The start of the range is inclusive and the end normally exclusive, so consecutive updates share
// a boundary without reporting it twice. The inclusive end is for reaching the movement's last
// frame, which no later range would cover.
void ArmatureAnimation::collectFrameEvents(double from, double to, bool inclusiveEnd) {
    if (!m_armature || !m_movement) return;
    std::vector<Pending> found;
    for (Bone* bone : m_armature->getBoneList()) {
        auto it = m_movement->movBoneDataDic.find(bone->getName());
        if (it == m_movement->movBoneDataDic.end()) continue;
        for (const FrameData& f : it->second.frameList) {
            if (f.strEvent.empty()) continue;
            bool hit = f.frameID >= from && (inclusiveEnd ? f.frameID <= to : f.frameID < to);
            if (!hit) continue;
            Pending p;
            p.isMovement = false;
            p.bone = bone;
            p.frameEvent = f.strEvent;
            p.originFrame = f.frameID;
            p.currentFrame = static_cast<int>(std::floor(std::clamp(to, 0.0, 2e9)));
            found.push_back(p);
        }
    }
    // In the order the play head met the keyframes (bones in file order on ties).
    std::stable_sort(found.begin(), found.end(),
                     [](const Pending& a, const Pending& b) { return a.originFrame < b.originFrame; });
    m_pending.insert(m_pending.end(), found.begin(), found.end());
}

void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused || !m_movement || !m_data) return;
    // The step is in frames: 0.5 s at 24 frames per second with both scales at 1 moves the head by
    // 12.
    double step = static_cast<double>(dt) * m_data->frameRate * m_speedScale * m_movement->scale;
    // Nonsense speeds (negative, endless) hold the play head.
    if (!(step > 0) || !std::isfinite(step)) step = 0;
    step = std::min(step, kMaxStepFrames);

    if (!m_startPending && m_blendElapsed < m_durationTo) {
        m_blendElapsed += step;
        if (m_blendElapsed < m_durationTo) {
            double w = m_blendElapsed / m_durationTo;
            const auto& bones = m_armature->getBoneList();
            for (size_t i = 0; i < bones.size() && i < m_blendFrom.size(); ++i) {
                BaseData target;
                bool colourKeyed = false;
                auto it = m_movement->movBoneDataDic.find(bones[i]->getName());
                if (it != m_movement->movBoneDataDic.end()) {
                    target = tweenAt(it->second.frameList, 0);
                    colourKeyed = it->second.colourKeyed;
                }
                // Mixes from the pose recorded at the start towards frame 0, or towards rest for a
                // bone without a track.
                applyPose(bones[i], lerpPose(m_blendFrom[i], target, w), colourKeyed);
            }
            return;
        }
        // Time beyond the blend is carried into the movement. With a blend of 5 frames, 4 elapsed
        // and a step of 3, the head starts with 2.
        step = m_blendElapsed - m_durationTo;
        m_startPending = true;
    }

    if (m_startPending) {
        m_startPending = false;
        Pending p;
        p.type = MovementEventType::START;
        p.movementID = m_movementID;
        m_pending.push_back(p);
    }

    const double duration = m_movement->duration;
    double prev = m_frame;
    m_frame += step;
    if (m_loop) {
        // A looping movement without length just holds frame 0. Returning here also keeps the wrap
        // loop and fmod below away from a zero duration.
        if (duration <= 0) {
            m_frame = 0;
            poseAt(0, true);
            return;
        }
        int wraps = 0;
        // With duration 10, head at 8 and step 5, the head reaches 13: events from 8 through 10
        // are queued, then LOOP_COMPLETE, and the head continues at 3 with events from 0 up to 3.
        while (m_frame >= duration && wraps < kMaxWrapsPerStep) {
            collectFrameEvents(prev, duration, true);
            m_frame -= duration;
            prev = 0;
            ++wraps;
            Pending p;
            p.type = MovementEventType::LOOP_COMPLETE;
            p.movementID = m_movementID;
            m_pending.push_back(p);
        }
        // Once the wrap limit is hit, the remaining whole loops are skipped without events.
        if (m_frame >= duration) m_frame = std::fmod(m_frame, duration);
        collectFrameEvents(prev, m_frame, false);
        poseAt(m_frame, true);
    } else if (m_frame >= duration) {
        collectFrameEvents(prev, duration, true);
        // The head is pinned to the end, so an overshooting step still shows the exact final pose.
        m_frame = duration;
        poseAt(duration, true);
        m_playing = false;
        m_complete = true;
        Pending p;
        p.type = MovementEventType::COMPLETE;
        p.movementID = m_movementID;
        m_pending.push_back(p);
    } else {
        collectFrameEvents(prev, m_frame, false);
        poseAt(m_frame, true);
    }
}

void ArmatureAnimation::deliverEvents() {
    if (m_pending.empty()) return;
    std::vector<Pending> events;
    // Swapping empties the queue first, so a callback that starts another movement queues into a
    // fresh list and does not disturb this iteration.
    events.swap(m_pending);
    Armature* armature = m_armature;
    // Both objects are held until the last callback returns, since a callback may drop the final
    // outside reference to either.
    if (armature) armature->retain();
    retain();
    for (const Pending& e : events) {
        if (e.isMovement) {
            MovementCallback cb = m_movementCallback;  // the callback may clear itself
            if (cb) cb(armature, e.type, e.movementID);
        } else {
            FrameCallback cb = m_frameCallback;
            if (cb) cb(e.bone, e.frameEvent, e.originFrame, e.currentFrame);
        }
    }
    release();
    if (armature) armature->release();
}

}  // namespace engine
