// Bone: one joint of an armature, with the displays it can show.
//
// A bone is a Node for its identity (name, tag, visible flag) but is not in
// any node tree: the armature keeps its bones in a dictionary and draws
// their current displays itself, in bone z order (rest z + animated z, ties
// in file order).
//
// Transforms: local = rest pose (BoneData) combined with the animated tween
// (offsets add, scales multiply); getNodeToArmatureTransform() = parent
// bone's x local. The armature recomputes them in its update and visit and
// only then pushes them to the displays (setAdditionalTransform), never at
// the moment a display is added or changed.
//
// Displays: a list of slots from the file (pictures become Skins, "empty"
// slots hold nothing) that code may fill or replace with any node via
// addDisplay(node, index) (index == count appends). changeDisplayWithIndex
// (-1 shows nothing) picks the one shown; asking for the shown index again
// does nothing unless forced. A bone holds (retains) its display nodes.
// Skins get the armature as their parent link; other nodes keep none, so
// their root space is the armature's space.
//
// Opacity and colour: a display is drawn with its own opacity and colour
// (those the game sets and reads, for example to hide a bone) times the
// armature's. A movement that keys a bone's alpha or colour sets the
// display's own values as it poses the bone (setMovementColour), so a
// blink shows a picture the game had hidden, and once the movement has
// stopped or completed the game's next setting holds.
//
// Blend: setBlendFunc is stored, readable, and applied to sprite displays
// when the armature next pushes transforms.
#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;

class Bone : public Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);
    ~Bone() override;

    std::string getDescription() const override { return "Bone"; }

    // The bone's own copy of its file data (rest pose, bone data scale).
    BoneData* getBoneData() { return &m_boneData; }
    const BoneData* getBoneData() const { return &m_boneData; }
    Armature* getArmature() const { return m_armature; }
    Bone* getParentBone() const { return m_parentBone; }
    const std::vector<Bone*>& getChildrenBone() const { return m_childBones; }

    // ---- displays ----
    void addDisplay(Node* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    Node* getDisplayRenderNode() const;
    Node* getDisplayAt(int index) const;
    int getCurrentDisplayIndex() const { return m_displayIndex; }
    int getDisplayCount() const { return static_cast<int>(m_displays.size()); }

    // ---- blending ----
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    // ---- transforms ----
    const AffineTransform& getNodeToArmatureTransform() const { return m_toArmature; }
    // The animated pose relative to the rest pose (identity at rest).
    const BaseData& getTweenData() const { return m_tween; }
    // The bone's z: rest z + animated z.
    int getBoneZOrder() const { return m_boneData.zOrder + m_tween.zOrder; }

    // ---- used by Armature and ArmatureAnimation ----
    void setArmature(Armature* armature) { m_armature = armature; }
    void setParentBone(Bone* parent);
    void initWithBoneData(const BoneData& data);
    void setTweenData(const BaseData& tween) { m_tween = tween; }
    // The alpha and colour of a pose (a movement's keyed values) given to
    // the display shown now; nothing without one.
    void setMovementColour(const BaseData& pose);
    void updateTransform();       // recompute m_toArmature from parent
    // Pushes to the shown display: transform (when asked), blend, and the
    // armature's opacity and colour over the display's own.
    void pushDisplayState(uint8_t parentOpacity, const Color3B& parentColor, bool transforms);
    void detachDisplays();        // armature going: drop parent links

protected:
    Bone() = default;
    void linkDisplay(Node* node);
    void unlinkDisplay(Node* node);

    BoneData m_boneData;
    Armature* m_armature = nullptr;
    Bone* m_parentBone = nullptr;
    std::vector<Bone*> m_childBones;
    std::vector<Node*> m_displays;  // retained; null for an empty slot
    int m_displayIndex = -1;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_blendDirty = false;
    BaseData m_tween;
    AffineTransform m_toArmature;
};

}  // namespace engine
