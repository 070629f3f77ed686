// Make-up painting logics: paint make-up on a bone of the model with a
// picture chosen from a numbered set, "makeup/<targetPath>/<index>.png",
// where the index is the item the player picked in the make-up grid
// (starting at 1).
//
// Rules:
// - The painter rules are those of the painting logics (PaintingLogics.h):
//   one ScribbleArmatureNode per bone in the bone's display, shared, owned by
//   the bone. Logic_10 sets it up at refresh (not at the first press).
// - A Logic_10 press selects the make-up picture and the solid brush type
//   but keeps whichever brush picture the last logic on that bone chose.
// - A slow stroke paints along its path as for the painting logics
//   (painter_support::SlowStroke); every press of the family goes through
//   pressWithBrush, which starts the stroke afresh.
// - updateIndex changes the picture for the next press; it does not touch
//   the painter.
// - Logic_12 stamps the whole make-up picture into a new painter at refresh
//   and never gives the painter its bone, so the painter stays at the
//   armature's origin.
// - Failures: record target not an armature ("传入数据与逻辑处理类所需数据不符..."),
//   a missing bone ("逻辑要操作的骨骼不存在：<boneName>"), or a make-up
//   picture that cannot be loaded: no painter; presses run only the base's
//   steps. Each refresh starts without a painter, so one that fails drops
//   the painter of the bone the logic had before. No make-up logic sends
//   events.
// Main thread only.
#pragma once

#include <string>

#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_effect/OperateLogic.h"
#include "communal/tool_effect/PaintingLogics.h"

namespace engine {
class Armature;
class Bone;
}  // namespace engine

class Logic_MakeUp : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_MakeUp);
    bool init() override;
    virtual void updateIndex(int index);

    int m_nIndex = 1;
};

class Logic_10 : public Logic_MakeUp {
public:
    RUNTIME_DECLARE(Logic_10);
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void clearResults() override;
    void updateIndex(int index) override;

    engine::Armature* m_pArmature = nullptr;
    ScribbleArmatureNode* m_pScribbleNode = nullptr;
    std::string m_targetFile;

protected:
    // The refresh steps before the painter's set-up: the base's, armature,
    // bone, picture name, an existing painter adopted. Answers the bone
    // when a new painter has to be set up, else null.
    engine::Bone* prepareRefresh();
    void buildTargetFile();
    // A press: a new stroke; with a painter, the make-up picture as target,
    // solid output.
    void pressWithBrush(Scribble::BrushType type, bool ownBrush);

private:
    painter_support::SlowStroke m_stroke;
};

class Logic_12 : public Logic_10 {
public:
    RUNTIME_DECLARE(Logic_12);
    bool init() override;
    void dataRefresh() override;
};
