// ScribbleArmatureNode: a paint node worn by an armature bone as its display,
// so that what is painted moves and turns with the bone.
//
// Rules:
// - The node has no parent: the armature draws it as the bone's display, so
//   its root space is the armature's space. World positions given to paint
//   are first made armature positions by subtracting the armature's world
//   position (setArmaturePosition; an armature neither scaled nor rotated is
//   assumed), then painted through the node's transform to the armature.
// - That transform is the bone's transform to the armature concatenated with
//   the skin transform (identity unless skin data are set). The armature
//   pushes it whenever it updates the bone's displays: the pushed matrix
//   itself is not used, the bone's is read instead. Without a bone the push
//   logs "bone can not be null" and the transform stays.
// - The transform update (run when the node is visited, right after it is
//   drawn and before its children): hidden -> scale 0; otherwise position
//   and rotation are read back from the transform (rotation atan(b / a) in
//   degrees, kept when both are 0). The transform itself stays as pushed.
// - The touch listener never swallows; the painting logics disable it.
// - setBone does not move the node to where the bone's own skin picture sat:
//   the canvas is centred on the bone's origin unless skin data are set.
#pragma once

#include "communal/scribble/ScribbleTouchNode.h"
#include "engine/armature/ArmatureData.h"

namespace engine {
class Bone;
}

class ScribbleArmatureNode : public ScribbleTouchNode {
public:
    static ScribbleArmatureNode* create(const engine::Size& size);
    ~ScribbleArmatureNode() override;

    std::string getDescription() const override { return "ScribbleArmatureNode"; }

    using ScribbleTouchNode::init;
    bool init(const engine::Size& size) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;
    void setAdditionalTransform(const engine::AffineTransform* t) override;
    void paint(const engine::Vec2& point) override;
    void paint(const engine::Vec2& from, const engine::Vec2& to) override;
    void paint(const std::vector<engine::Vec2>& points) override;
    using ScribbleNode::paint;

    virtual void setSkinData(const engine::BaseData& data);
    virtual const engine::BaseData& getSkinData() const { return m_skinData; }
    virtual void setBone(engine::Bone* bone);
    virtual engine::Bone* getBone() const { return m_pBone; }

    void setArmaturePosition(const engine::Vec2& position) { m_armaturePosition = position; }
    const engine::Vec2& getArmaturePosition() const { return m_armaturePosition; }
    engine::Vec2 positionInArmature(const engine::Vec2& point) const { return point - m_armaturePosition; }
    void updateArmatureTransform();
    // Position and rotation read back from the transform (see above).
    virtual void updateTransform();

protected:
    ScribbleArmatureNode() = default;

    engine::Vec2 m_armaturePosition;
    engine::BaseData m_skinData;
    engine::Bone* m_pBone = nullptr;  // not retained: the bone holds this node
    engine::AffineTransform m_skinTransform;
};
