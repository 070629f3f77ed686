/*
 * Holds a bone's display slots, chooses the one shown, and works out the bone's transform along
 * its parent chain. initWithBoneData fills the slots, linkDisplay and unlinkDisplay keep a Skin's
 * bone and parent pointers in step with them, and updateTransform followed by pushDisplayState
 * carries the pose to the shown node. A parent bone must be updated before its children, because a
 * child reads the parent's stored matrix. A filled slot owns one retain on its node, given back
 * when the slot is replaced or removed or the bone is destroyed.
 */
#include "engine/armature/Bone.h"

#include <new>

#include "engine/armature/Armature.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace engine {

Bone* Bone::create() { return create(""); }

Bone* Bone::create(const std::string& name) {
    Bone* b = new (std::nothrow) Bone();
    if (b && b->init()) {
        b->setName(name);
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

// Unlinking comes before release, which may destroy the node. unlinkDisplay reads m_armature, so
// an armature that goes first must have called detachDisplays.
Bone::~Bone() {
    for (Node* d : m_displays) {
        if (!d) continue;
        unlinkDisplay(d);
        d->release();
    }
    m_displays.clear();
}

// Both links are plain pointers without a retain, so neither bone keeps the other alive.
void Bone::setParentBone(Bone* parent) {
    m_parentBone = parent;
    if (parent) parent->m_childBones.push_back(this);
}

void Bone::initWithBoneData(const BoneData& data) {
    m_boneData = data;
    setName(data.name);
    // Without a blend in the data the dirty flag stays clear, and sprites keep the blend function
    // they already have.
    if (data.blendSet) {
        m_blendFunc = data.blendFunc;
        m_blendDirty = true;
    }
    for (const DisplayData& dd : data.displayDataList) {
        Node* node = nullptr;
        if (dd.displayType == DisplayType::SPRITE) {
            Skin* skin = Skin::create(dd.displayName);
            if (!skin) {
                // The picture is missing: keep an empty skin in its slot so
                // indices stay as the file says (the image logged why).
                skin = Skin::create();
                if (skin) skin->setDisplayName(dd.displayName);
            }
            if (skin) {
                skin->setSkinData(dd.skinData);
                skin->setAnchorPoint(dd.anchorPoint);
                skin->setOpacity(static_cast<uint8_t>(dd.opacity));
                node = skin;
            }
        }
        if (node) {
            node->retain();
            linkDisplay(node);
        }
        // A display that gave no node still takes a slot, so slot numbers match the positions in
        // displayDataList.
        m_displays.push_back(node);
    }
    // An index past the end shows nothing: with 3 slots, 2 is kept and 3 becomes -1.
    m_displayIndex = data.displayIndex < static_cast<int>(m_displays.size()) ? data.displayIndex : -1;
}

void Bone::linkDisplay(Node* node) {
    if (Skin* skin = dynamic_cast<Skin*>(node)) {
        skin->setBone(this);
        // A skin that already has a parent keeps it. If the bone has no armature yet, the parent
        // stays unset here.
        if (!skin->getParent() && m_armature) skin->setParent(m_armature);
    }
}

void Bone::unlinkDisplay(Node* node) {
    if (Skin* skin = dynamic_cast<Skin*>(node)) {
        // A skin that has since been given to another bone keeps that bone. Likewise, the parent
        // link is cleared only when it is this armature and the skin is not a real child of it.
        if (skin->getBone() == this) skin->setBone(nullptr);
        if (m_armature && skin->getParent() == m_armature && !m_armature->getChildren().contains(skin))
            skin->setParent(nullptr);
    }
}

// The unlinking must run while m_armature is still set, since it compares parents with it. The
// slots and their retains stay as they are.
void Bone::detachDisplays() {
    for (Node* d : m_displays)
        if (d) unlinkDisplay(d);
    m_armature = nullptr;
}

void Bone::addDisplay(Node* display, int index) {
    if (!display) {
        log("Bone::addDisplay: no display given for bone '%s'", getName().c_str());
        return;
    }
    // Retaining before the old node is released matters when the same node is put back in its
    // slot: its count goes up and then down, and never touches zero.
    display->retain();
    if (index >= 0 && index < static_cast<int>(m_displays.size())) {
        Node* old = m_displays[static_cast<size_t>(index)];
        m_displays[static_cast<size_t>(index)] = display;
        if (old) {
            if (old != display) unlinkDisplay(old);
            old->release();
        }
    } else {
        // An index outside the slots, negative ones included, appends: with 2 slots, index 7 lands
        // in slot 2.
        m_displays.push_back(display);
    }
    linkDisplay(display);
}

void Bone::removeDisplay(int index) {
    if (index < 0 || index >= static_cast<int>(m_displays.size())) return;
    Node* old = m_displays[static_cast<size_t>(index)];
    m_displays.erase(m_displays.begin() + index);
    if (old) {
        unlinkDisplay(old);
        old->release();
    }
    // Keeps the same display shown as slots move down: when slot 3 is shown, removing slot 1 makes
    // it 2, and removing slot 3 itself leaves nothing shown.
    if (m_displayIndex == index)
        m_displayIndex = -1;
    else if (m_displayIndex > index)
        --m_displayIndex;
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    // Too large an index keeps the current display, while a negative one is a valid request to
    // show nothing.
    if (index >= static_cast<int>(m_displays.size())) {
        log("Bone::changeDisplayWithIndex: bone '%s' has no display %d", getName().c_str(), index);
        return;
    }
    if (index < 0) index = -1;
    if (index == m_displayIndex && !force) return;
    m_displayIndex = index;
}

void Bone::changeDisplayWithName(const std::string& name, bool force) {
    for (size_t i = 0; i < m_displays.size(); ++i) {
        bool match = i < m_boneData.displayDataList.size() && m_boneData.displayDataList[i].displayName == name;
        if (Skin* s = dynamic_cast<Skin*>(m_displays[i])) match = match || s->getDisplayName() == name;
        if (match) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
    log("Bone::changeDisplayWithName: bone '%s' has no display '%s'", getName().c_str(), name.c_str());
}

Node* Bone::getDisplayRenderNode() const { return getDisplayAt(m_displayIndex); }

Node* Bone::getDisplayAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_displays.size())) return nullptr;
    return m_displays[static_cast<size_t>(index)];
}

void Bone::setBlendFunc(const BlendFunc& blend) {
    m_blendFunc = blend;
    m_blendDirty = true;
}

void Bone::updateTransform() {
    // Works on a copy so the rest pose is never changed. With rest x 10 and tween x 5 the result
    // is 15; with scales 2 and 0.5 it is 1.
    BaseData pose = m_boneData;
    pose.x += m_tween.x;
    pose.y += m_tween.y;
    pose.skewX += m_tween.skewX;
    pose.skewY += m_tween.skewY;
    pose.scaleX *= m_tween.scaleX;
    pose.scaleY *= m_tween.scaleY;
    AffineTransform local = pose.toTransform();
    m_toArmature = m_parentBone ? m_parentBone->m_toArmature.concat(local) : local;
}

void Bone::pushDisplayState(uint8_t parentOpacity, const Color3B& parentColor, bool transforms) {
    Node* d = getDisplayRenderNode();
    if (!d) return;
    if (transforms) d->setAdditionalTransform(&m_toArmature);
    if (m_blendDirty)
        if (Sprite* s = dynamic_cast<Sprite*>(d)) s->setBlendFunc(m_blendFunc);
    d->updateDisplayedOpacity(parentOpacity);
    d->updateDisplayedColor(parentColor);
}

void Bone::setMovementColour(const BaseData& pose) {
    Node* d = getDisplayRenderNode();
    if (!d) return;
    // Clamps before narrowing, because a bare cast would wrap: 270 would become 14 instead of 255.
    auto channel = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    d->setOpacity(channel(pose.a));
    d->setColor(Color3B(channel(pose.r), channel(pose.g), channel(pose.b)));
}

}  // namespace engine
