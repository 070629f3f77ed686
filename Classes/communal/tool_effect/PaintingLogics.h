// Painting and erasing logics: a tool paints on, or erases from, the
// picture of one bone (or a list of bones) of the model's armature.
//
// Rules:
// - The logics never draw into a bone's own skin. They put a painter (a
//   ScribbleArmatureNode) into the bone's display and paint into its
//   canvas. A bone's painter is shared: whichever logic puts it there
//   first, every later logic on that bone finds it as the bone's current
//   display and uses it. Brush, brush type and target are settings of that
//   shared painter, so each logic sets its own at the start of every press.
// - The bone's display owns the painter; logics only point to it (not
//   retained). Logic_11 keeps its painters in a retaining list.
// - The record's `target` must be the model armature; otherwise dataRefresh
//   logs "传入数据与逻辑处理类所需数据不符..." and the logic works on no bone
//   (presses run only the base's steps and still send their events). A bone
//   the model lacks is logged once per refresh and skipped the same way.
// - A target picture that cannot be loaded sets up no painter.
// - All points are world positions of the tool's response point.
// - A slow stroke still paints: Logic_1, Logic_10, Logic_11 and their
//   kin paint the stretch a slow finger covers in moves shorter than a
//   point (each of which alone would stamp nothing) as one segment, once
//   the stretch is a point long (painter_support::SlowStroke); moves of a
//   point or more paint exactly their own segment. Logic_2 (and MyLogic_2)
//   holds such moves back the same way: its timer keeps repainting the
//   latest segment at least a point long, which a run of short moves
//   replaces once their stretch reaches a point.
// - Logic_2's refresh acts as on a fresh eraser: it starts without a
//   painter (a refresh to a missing bone leaves none), and it stamps its
//   picture with the fresh-painter output (solid, rate 1, no brush alpha
//   test), whatever the last press of an eraser left set, so the picture
//   lands as it is.
// - Logic_2's paint timer runs only from a press (with a painter) to its end;
//   a logic that goes while it runs takes its timer with it.
// - The wipe of Logic_1's family (clearResults): the painter and its canvas
//   picture are started by hand (a bone's display is not on the stage),
//   the picture fades out and tints to black over 0.3 s, then the canvas is
//   reset and both are stopped again. A new wipe replaces one still running.
// Main thread only.
#pragma once

#include <string>

#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine

// Painter handling shared by the painting, erasing and make-up logics.
namespace painter_support {
// The record's target as an armature; logs the mismatch line otherwise.
engine::Armature* armatureOf(ToolBean* record);
// The named bone of the armature; logs when the armature lacks it.
engine::Bone* boneOf(engine::Armature* armature, const std::string& name);
// The bone's current display when it is a painter.
ScribbleArmatureNode* painterOf(engine::Bone* bone);
// Makes the painter display 0 of the bone, selected (forced).
void wear(engine::Bone* bone, ScribbleArmatureNode* painter);
// Anti-aliased sampling of the painter's canvas picture.
void smoothCanvas(ScribbleArmatureNode* painter);
// The size of a picture's texture; false (logged) when it cannot be loaded.
bool pictureSize(const std::string& path, engine::Size& size);
// Fades the painting out (tinting it black) over `duration`, then leaves the
// canvas empty. A new wipe of the same painter replaces one still running,
// so the end of the first cannot clear or stop the second.
void wipe(ScribbleArmatureNode* painter, float duration = 0.3f);

// The stretch of a stroke not painted yet. A segment shorter than a whole
// point stamps nothing, and a slow finger on a dense screen reports nothing
// but such moves: a logic painting each move's own segment would leave the
// whole stroke unpainted. Such moves are held back, and their stretch is
// painted as one segment once it is a point long. Each press starts afresh;
// what is still held back when the finger lifts is under a point and would
// not stamp anyway.
class SlowStroke {
public:
    // A new press: nothing is held back.
    void press() { m_bHeld = false; }
    // The start of the segment a move to `current` paints: the start of
    // the held-back stretch, or `previous`. False (the move is held back)
    // while that segment is shorter than a whole point, measured as the
    // stamping measures it.
    bool segment(engine::Vec2 previous, engine::Vec2 current, engine::Vec2& from);

private:
    engine::Vec2 m_heldFrom;
    bool m_bHeld = false;
};
}  // namespace painter_support

class Logic_1 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_1);
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void clearResults() override;

    engine::Armature* m_pArmature = nullptr;
    ScribbleArmatureNode* m_pScribbleNode = nullptr;

protected:
    void selectBrush();

private:
    painter_support::SlowStroke m_stroke;
};

// Logic_1 whose painting fades out as soon as the finger is lifted.
class Logic_9 : public Logic_1 {
public:
    RUNTIME_DECLARE(Logic_9);
    bool init() override;
    void touchEnd(engine::Vec2 point) override;
};

class Logic_2 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_2);
    ~Logic_2() override;
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void touchEnd(engine::Vec2 point) override;
    // Timer step: repaints the latest segment.
    void schdulePaint(float dt);

    engine::Vec2 m_prevPos;
    engine::Vec2 m_curPos;
    engine::Armature* m_pArmature = nullptr;
    ScribbleArmatureNode* m_pScribbleNode = nullptr;

private:
    // Lays the target picture into the canvas once, at the armature's point.
    void stampTarget(ScribbleArmatureNode* painter, const engine::Vec2& at);

    painter_support::SlowStroke m_stroke;
};

class Logic_11 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_11);
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void touchEnd(engine::Vec2 point) override;
    void addScibbleNode(ScribbleArmatureNode* node);

    engine::Armature* m_pArmature = nullptr;
    // The painters of the listed bones; a care scene empties it before it
    // changes the list.
    engine::Vector<ScribbleArmatureNode*> m_vScribbleNodes;

protected:
    void selectEraser();

private:
    painter_support::SlowStroke m_stroke;
};
