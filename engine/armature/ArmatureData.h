// Armature data: what an .ExportJson file describes, as plain values.
//
// The file format is ours (docs/armature-format.md); `parseArmatureFile`
// turns its text into an ArmatureFileData or says why it cannot. Parsing is
// strict: any value of the wrong kind, an unknown bone parent, a parent
// cycle, a display index or keyframe outside its range rejects the whole
// file, so a half-read model never reaches the screen.
//
// Conventions kept in the data (the same as Node's):
//  - points, y up; x, y are offsets in the parent bone's space;
//  - skewX / skewY are in RADIANS with the editor's signs: skewX turns the
//    y axis clockwise, skewY turns the x axis counter-clockwise, so a node
//    shows a BaseData with rotation skew x = skewX and rotation skew y =
//    -skewY (in degrees). The matrix of a BaseData is
//      a = scaleX cos(skewY), b = scaleX sin(skewY),
//      c = scaleY sin(skewX), d = scaleY cos(skewX), tx = x, ty = y.
//    The file gives degrees, clockwise positive like nodes: "rotation" turns
//    both axes, "skewX"/"skewY" add to one axis each; so a clockwise
//    rotation r is skewX = rad(r), skewY = -rad(r);
//  - keyframe values are relative to the bone's rest pose: x, y, skews
//    and z add, scales multiply; alpha and colour are the values the
//    movement gives the bone's display (see MovementBoneData::colourKeyed).
//
// Ownership: the data of one file is immutable once parsed and shared
// (std::shared_ptr) by the data manager and every armature made from it, so
// an armature keeps working after its file's info is removed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/base/Math.h"

namespace engine {

// One transform record: bone rest pose, skin placement, keyframe offsets.
struct BaseData {
    double x = 0, y = 0;
    int zOrder = 0;
    double skewX = 0, skewY = 0;  // radians, editor signs (see above)
    double scaleX = 1, scaleY = 1;
    // Colour and alpha (keyframes; 255 = unchanged).
    bool isUseColorInfo = false;
    int a = 255, r = 255, g = 255, b = 255;

    AffineTransform toTransform() const;
};

enum class DisplayType { SPRITE, EMPTY };

struct DisplayData {
    DisplayType displayType = DisplayType::SPRITE;
    std::string displayName;  // picture path for SPRITE
    BaseData skinData;        // the skin's placement in its bone's space
    Vec2 anchorPoint{0.5, 0.5};
    int opacity = 255;  // the skin's own opacity when the armature is built
};

struct BoneData : BaseData {
    std::string name;
    std::string parentName;  // "" for a root bone
    std::vector<DisplayData> displayDataList;
    int displayIndex = 0;  // shown at rest; -1 none
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendSet = false;
};

struct FrameData : BaseData {
    int frameID = 0;           // frame number within the movement
    int displayIndex = 0;      // only used when hasDisplayIndex
    bool hasDisplayIndex = false;
    bool tween = true;         // interpolate towards the next keyframe
    std::string strEvent;      // frame event name, "" none
};

struct MovementBoneData {
    std::string name;
    std::vector<FrameData> frameList;  // sorted by frameID, unique frames
    // Some keyframe gives an alpha or a colour: while the movement poses
    // the bone, it sets the opacity and colour of the bone's display (the
    // ones the game reads and sets), keyframes without them counting as
    // 255. Without, the movement leaves them to the game.
    bool colourKeyed = false;
};

struct MovementData {
    std::string name;
    int duration = 0;      // frames
    bool loop = false;
    int durationTo = 0;    // blend-in frames when played with durationTo -1
    double scale = 1.0;    // speed factor of this movement
    std::map<std::string, MovementBoneData> movBoneDataDic;
};

struct AnimationData {
    std::string name;  // the armature's name
    double frameRate = 24;
    std::vector<MovementData> movements;  // in file order (playWithIndex)
    const MovementData* getMovement(const std::string& name) const;
    int getMovementCount() const { return static_cast<int>(movements.size()); }
    std::vector<std::string> movementNames;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before children
    const BoneData* getBoneData(const std::string& name) const;
};

struct ArmatureFileData {
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures;
    std::map<std::string, std::shared_ptr<const AnimationData>> animations;
    std::vector<std::string> order;  // armature names in file order
};

// Parses a whole file's text. On failure returns null and sets `reason`.
std::shared_ptr<ArmatureFileData> parseArmatureFile(const std::string& text, std::string* reason);

}  // namespace engine
