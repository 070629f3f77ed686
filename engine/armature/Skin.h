// Skin: the sprite an armature bone shows for a picture display.
//
// A skin is placed in its bone's space by its skin data (BaseData: x, y,
// scale, skews in radians with the editor's signs; the node gets rotation
// skew x = skewX and rotation skew y = -skewY, in degrees). The armature
// pushes the bone's transform to the armature as the skin's additional
// transform during its update or visit, so the skin's node-to-parent is
// bone-to-armature x skin transform, and its parent link is the armature
// (not a child of it: a skin is not in the running tree), so
// convertToWorldSpace goes through skin, bone and armature.
#pragma once

#include <string>

#include "engine/armature/ArmatureData.h"
#include "engine/render/Sprite.h"

namespace engine {

class Bone;

class Skin : public Sprite {
public:
    ENGINE_CREATE_FUNC(Skin)
    // Null when the picture cannot be loaded (one log line from the image).
    static Skin* create(const std::string& fileName);

    std::string getDescription() const override { return "Skin"; }

    void setSkinData(const BaseData& data);
    const BaseData& getSkinData() const { return m_skinData; }
    void setBone(Bone* bone) { m_bone = bone; }
    Bone* getBone() const { return m_bone; }
    const std::string& getDisplayName() const { return m_displayName; }
    void setDisplayName(const std::string& name) { m_displayName = name; }

    // Applies the bone's current transform to the armature now.
    void updateArmatureTransform();

protected:
    Skin() = default;
    BaseData m_skinData;
    Bone* m_bone = nullptr;  // not retained: the bone owns the skin
    std::string m_displayName;
};

}  // namespace engine
