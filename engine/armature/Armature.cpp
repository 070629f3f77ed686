/*
 * Builds a skeletal figure from shared armature data, keeps its bones posed and draws their
 * displays. Creation makes the bones in data order, links each to its parent, then measures the
 * rest pose to set size and anchor. After that each update runs the animation, pushes bone state
 * to the displays and delivers the queued events, in that order. Drawing pushes the bone state
 * again and places the displays between the children with negative z order and the rest.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <new>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    Armature* a = new (std::nothrow) Armature();
    if (a && a->init(name)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

// Bones let go of their displays while the dictionary still holds them. The animation is told to
// forget this armature before its release, since someone else may still retain it and it keeps a
// plain pointer back.
Armature::~Armature() {
    for (Bone* b : m_boneList) b->detachDisplays();
    m_boneList.clear();
    m_boneDic.clear();
    if (m_animation) {
        m_animation->detachArmature();
        m_animation->release();
        m_animation = nullptr;
    }
}

bool Armature::init() {
    if (!Node::init()) return false;
    if (!m_animation) {
        m_animation = ArmatureAnimation::create(this);
        if (!m_animation) return false;
        m_animation->retain();
    }
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool Armature::init(const std::string& name) {
    if (!init()) return false;
    if (name.empty()) return true;
    ArmatureDataManager* mgr = ArmatureDataManager::getInstance();
    m_data = mgr->getArmatureData(name);
    if (!m_data) {
        log("Armature::create: no armature data named '%s' (is its file added?)", name.c_str());
        return false;
    }
    setName(name);
    auto anim = mgr->getAnimationData(name);
    if (!anim) anim = std::make_shared<AnimationData>();
    m_animation->setAnimationData(anim);

    for (const BoneData& bd : m_data->bones) {
        Bone* bone = Bone::create(bd.name);
        if (!bone) return false;
        bone->setArmature(this);
        bone->initWithBoneData(bd);
        // The parent is looked up among the bones inserted so far, so the data must list a parent
        // before its children.
        if (!bd.parentName.empty()) bone->setParentBone(m_boneDic.at(bd.parentName));
        m_boneDic.insert(bd.name, bone);
        m_boneList.push_back(bone);
    }

    // The rest pose is pushed once here so that the box (and so the content
    // size and anchor) is known from the start.
    updateBones();
    Rect box = getBoxInArmatureSpace();
    setContentSize(box.size);
    // With a box origin of (-20, -10) and a size of 40 by 50, the offset is (20, 10) and the
    // anchor becomes (0.5, 0.2). A box with a zero side skips the anchor, which avoids dividing by
    // zero.
    m_offsetPoint = Vec2(-box.origin.x, -box.origin.y);
    if (box.size.width != 0 && box.size.height != 0)
        setAnchorPoint(Vec2(m_offsetPoint.x / box.size.width, m_offsetPoint.y / box.size.height));
    markTransformDirty();
    return true;
}

Bone* Armature::getBone(const std::string& name) const { return m_boneDic.at(name); }

void Armature::updateBones() {
    // All transforms are computed before any is pushed. The list has parents first, so a child is
    // updated after its parent.
    for (Bone* b : m_boneList) b->updateTransform();
    for (Bone* b : m_boneList) b->pushDisplayState(m_displayedOpacity, m_displayedColor, true);
}

void Armature::update(float dt) {
    // Keep ourselves alive: an event callback may remove us.
    retain();
    if (m_animation) m_animation->update(dt);
    updateBones();
    // Callbacks run last, so they see the finished pose of this frame and may change it without
    // disturbing the steps above.
    if (m_animation) m_animation->deliverEvents();
    release();
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

std::vector<Bone*> Armature::drawOrder() const {
    std::vector<Bone*> order = m_boneList;
    // Stable, so bones with equal z order keep their file order and do not swap between frames.
    std::stable_sort(order.begin(), order.end(),
                     [](const Bone* a, const Bone* b) { return a->getBoneZOrder() < b->getBoneZOrder(); });
    return order;
}

void Armature::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    uint32_t flags = parentFlags;
    if (isTransformDirty()) flags |= FLAGS_TRANSFORM_DIRTY;
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());
    updateBones();

    sortAllChildren();
    const auto& kids = m_children.data();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
    for (Bone* bone : drawOrder()) {
        if (!bone->isVisible()) continue;
        if (Node* d = bone->getDisplayRenderNode()) d->visit(renderer, m_modelViewTransform, flags);
    }
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
}

const AffineTransform& Armature::getNodeToParentTransform() const {
    // The anchor is measured from the box of the displays, whose origin is
    // -m_offsetPoint in armature space.
    m_armatureTransform =
        Node::getNodeToParentTransform().concat(AffineTransform::translation(m_offsetPoint.x, m_offsetPoint.y));
    return m_armatureTransform;
}

Rect Armature::getBoxInArmatureSpace() const {
    bool any = false;
    Rect box;
    for (Bone* bone : m_boneList) {
        if (!bone->isVisible()) continue;
        Node* d = bone->getDisplayRenderNode();
        if (!d || !d->isVisible()) continue;
        const Size& cs = d->getContentSize();
        // A display with no extent on either axis would only pull the box towards its position;
        // one with a single zero side still counts.
        if (cs.width <= 0 && cs.height <= 0) continue;
        Rect r = d->getBoundingBox();
        box = any ? box.unionWithRect(r) : r;
        any = true;
    }
    return any ? box : Rect::ZERO;
}

Rect Armature::getBoundingBox() const { return getNodeToParentTransform().applyRect(getBoxInArmatureSpace()); }

void Armature::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // Uses the values Node has just recomputed, so the base call must come first.
    for (Bone* b : m_boneList) b->pushDisplayState(m_displayedOpacity, m_displayedColor, false);
}

void Armature::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (Bone* b : m_boneList) b->pushDisplayState(m_displayedOpacity, m_displayedColor, false);
}

}  // namespace engine
