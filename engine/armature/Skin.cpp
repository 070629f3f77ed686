/*
 * Creates sprites for bone displays, places them in bone space from their skin data, and hands
 * them their bone's armature transform on request.
 */
#include "engine/armature/Skin.h"

#include <new>

#include "engine/armature/Bone.h"

namespace engine {

Skin* Skin::create(const std::string& fileName) {
    Skin* s = new (std::nothrow) Skin();
    if (s && s->initWithFile(fileName)) {
        s->m_displayName = fileName;
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

void Skin::setSkinData(const BaseData& data) {
    m_skinData = data;
    setScale(data.scaleX, data.scaleY);
    // Skin data is in radians and the node takes degrees: a skewX of 0.5 becomes about 28.6.
    setRotationSkewX(radiansToDegrees(data.skewX));
    setRotationSkewY(radiansToDegrees(-data.skewY));
    setPosition(Vec2(data.x, data.y));
}

void Skin::updateArmatureTransform() {
    if (!m_bone) return;
    setAdditionalTransform(&m_bone->getNodeToArmatureTransform());
}

}  // namespace engine
