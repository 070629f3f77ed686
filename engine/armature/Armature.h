// Armature: a skeletal figure made from armature data (ArmatureDataManager).
//
// Rules:
//  - Armature::create(name) gives null and one log line when no loaded file
//    defines `name`. The armature shares the parsed data, so it outlives
//    the removal of its file's info.
//  - Bones are in a dictionary by name (getBoneDic, iteration by name);
//    their displays are drawn by the armature in bone z order and are not
//    part of the running node tree (see Bone.h). Node children added to an
//    armature by code are visited as usual around them.
//  - Frame: while running, the armature's update advances its animation,
//    recomputes bone transforms, pushes them to the displays (additional
//    transforms, bone blend functions, displayed opacity and colour) and
//    then delivers the animation's events. visit recomputes and pushes
//    again, so a change made by code since the update is seen when drawn.
//    Nothing is pushed at the moment a display changes.
//  - Size: at creation the box of the displays in the rest pose becomes the
//    content size, and the anchor is set so that the armature's origin
//    stays at its position (anchor = -box origin / box size). Setting the
//    anchor to (0.5, 0.5) then puts the box's centre at the position.
//    getBoundingBox() is the current box of the displays in the parent's
//    space.
//  - Opacity and colour cascade to the displays (displayed values), times
//    the animated alpha and colour; a display's own opacity is left as the
//    game set it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/Map.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature : public Node {
public:
    ENGINE_CREATE_FUNC(Armature)
    static Armature* create(const std::string& name);
    ~Armature() override;

    bool init() override;
    virtual bool init(const std::string& name);

    std::string getDescription() const override { return "Armature"; }

    Bone* getBone(const std::string& name) const;
    const Map<std::string, Bone*>& getBoneDic() const { return m_boneDic; }
    // Bones in file order (parents first).
    const std::vector<Bone*>& getBoneList() const { return m_boneList; }
    ArmatureAnimation* getAnimation() const { return m_animation; }
    const ArmatureData* getArmatureData() const { return m_data.get(); }

    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;

    const AffineTransform& getNodeToParentTransform() const override;
    Rect getBoundingBox() const override;
    // The box of the current displays in the armature's own space.
    Rect getBoxInArmatureSpace() const;
    const Vec2& getOffsetPoints() const { return m_offsetPoint; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // Recomputes bone transforms and pushes them to the displays now.
    void updateBones();

protected:
    Armature() = default;
    std::vector<Bone*> drawOrder() const;

    std::shared_ptr<const ArmatureData> m_data;
    Map<std::string, Bone*> m_boneDic;
    std::vector<Bone*> m_boneList;  // owned through m_boneDic
    ArmatureAnimation* m_animation = nullptr;
    Vec2 m_offsetPoint;
    mutable AffineTransform m_armatureTransform;
};

}  // namespace engine
