/*
 * Gives a bone of the armature a painter and paints into it with a numbered make-up picture as
 * target. A refresh of Logic_10 or Logic_12 starts with prepareRefresh, which either adopts the
 * painter already on the bone or hands back the bone so that the caller builds one. Presses and
 * moves then work on m_pScribbleNode, and do nothing beyond the base's steps while it is null.
 * Logic_12 differs only in its refresh; its strokes are those of Logic_10.
 */
#include "communal/tool_effect/MakeUpLogics.h"

#include <cstdio>

#include "communal/tool_core/ToolBean.h"
#include "communal/tool_effect/PaintingLogics.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace painter_support;

// ---------------------------------------------------------------- Logic_MakeUp

RUNTIME_IMPLEMENT(Logic_MakeUp);

bool Logic_MakeUp::init() { return true; }

void Logic_MakeUp::updateIndex(int index) { m_nIndex = index; }

// ---------------------------------------------------------------- Logic_10

RUNTIME_IMPLEMENT(Logic_10);

bool Logic_10::init() { return true; }

void Logic_10::buildTargetFile() {
    if (!m_pData) return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_nIndex);
    // With targetPath "lip" and index 3 this gives "makeup/lip/3.png".
    m_targetFile = "makeup/" + m_pData->targetPath + "/" + number + ".png";
}

Bone* Logic_10::prepareRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return nullptr;
    // A refresh to another bone (or to none) must not leave the logic
    // painting the bone it had.
    m_pScribbleNode = nullptr;
    m_pArmature = armatureOf(m_pData);
    if (!m_pArmature) return nullptr;
    Bone* bone = m_pArmature->getBone(m_pData->boneName);
    if (!bone) {
        log("逻辑要操作的骨骼不存在：%s", m_pData->boneName.c_str());
        return nullptr;
    }
    buildTargetFile();
    if (ScribbleArmatureNode* painter = painterOf(bone)) {
        m_pScribbleNode = painter;
        // Null here means success without set-up: the adopted painter keeps its canvas, so make-up
        // already painted on the bone survives the refresh.
        return nullptr;
    }
    return bone;
}

void Logic_10::dataRefresh() {
    Bone* bone = prepareRefresh();
    Size size;
    // A non-null bone also proves that m_pData and m_pArmature are set, which is why the lines
    // below use both unchecked.
    if (!bone || !pictureSize(m_targetFile, size)) return;
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(size);
    if (!painter) return;
    painter->setBone(bone);
    painter->disable();
    painter->useTarget(m_targetFile);
    painter->useBrush(m_pData->brushPath, Scribble::kBrushSolid, 1.0f);
    painter->setArmaturePosition(m_pArmature->getPosition());
    smoothCanvas(painter);
    wear(bone, painter);
    m_pScribbleNode = painter;
}

void Logic_10::updateIndex(int index) {
    Logic_MakeUp::updateIndex(index);
    // The name is built from m_nIndex, so the base has to store the new index first.
    buildTargetFile();
}

void Logic_10::pressWithBrush(Scribble::BrushType type, bool ownBrush) {
    m_stroke.press();
    if (!m_pScribbleNode || !m_pData) return;
    // Set again at each press, because updateIndex may have changed the file name and another
    // logic may have given the shared painter its own target.
    m_pScribbleNode->useTarget(m_targetFile);
    if (ownBrush)
        m_pScribbleNode->useBrush(m_pData->brushPath, type, 1.0f);
    else
        m_pScribbleNode->useBrush(type);
    m_pScribbleNode->getScribble()->setTargetSolid(true, 1.0f);
    addResult(m_pScribbleNode);
}

void Logic_10::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    pressWithBrush(Scribble::kBrushSolid, false);
}

void Logic_10::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    Vec2 from;
    if (m_pScribbleNode && m_stroke.segment(previous, current, from)) m_pScribbleNode->paint(from, current);
}

void Logic_10::clearResults() {
    m_vResults.clear();
    if (m_pScribbleNode) wipe(m_pScribbleNode);
}

// ---------------------------------------------------------------- Logic_12

RUNTIME_IMPLEMENT(Logic_12);

bool Logic_12::init() { return true; }

void Logic_12::dataRefresh() {
    Bone* bone = prepareRefresh();
    Size size;
    if (!bone || !pictureSize(m_targetFile, size)) return;
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(size);
    if (!painter) return;
    const Vec2 at = m_pArmature->getPosition();
    painter->disable();
    painter->useTarget(m_targetFile);
    // For the single stamp below the make-up picture serves as its own brush, so one paint call
    // lays down the whole picture. The record's brush replaces it afterwards, ready for strokes.
    painter->useBrush(m_targetFile, Scribble::kBrushSolid, 1.0f);
    painter->setArmaturePosition(at);
    wear(bone, painter);
    painter->paint(at);
    smoothCanvas(painter);
    painter->useBrush(m_pData->brushPath, Scribble::kBrushSolid, 1.0f);
    m_pScribbleNode = painter;
}
