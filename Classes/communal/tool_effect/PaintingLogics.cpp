/*
 * Paints on and erases from bones through painters placed in their displays. The helpers in
 * painter_support find, install and wipe a painter, and SlowStroke decides which moves are long
 * enough to paint. Logic_1 sets up its painter at the first press that needs one, whereas Logic_2
 * does so at refresh and stamps its picture in for later erasing. Logic_11 builds none and erases
 * from the painters it finds on a list of bones. Because a painter may be shared, a press selects
 * brush settings before any move paints with them.
 */
#include "communal/tool_effect/PaintingLogics.h"

#include <cmath>
#include <memory>
#include <vector>

#include "communal/tool_core/ToolBean.h"
#include "communal/tool_effect/FrameWorkHelper.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TintActions.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace painter_support {

namespace {
// Tag of the wipe sequence on a canvas picture, so that a new wipe can
// replace one still running.
constexpr int kWipeTag = 0x5c1b;
}  // namespace

Armature* armatureOf(ToolBean* record) {
    // The cast gives null both for a record without a target and for a target of another type, so
    // one log line covers every case, a null record included.
    Armature* armature = record ? dynamic_cast<Armature*>(record->target) : nullptr;
    if (!armature) log("传入数据与逻辑处理类所需数据不符...");
    return armature;
}

Bone* boneOf(Armature* armature, const std::string& name) {
    Bone* bone = armature ? armature->getBone(name) : nullptr;
    // Silent when the armature itself is null: armatureOf has already logged that, and a second
    // line would blame the bone.
    if (armature && !bone) log("painting logic: the model has no bone '%s'", name.c_str());
    return bone;
}

ScribbleArmatureNode* painterOf(Bone* bone) {
    // Null covers no bone, no display and a display that is an ordinary skin; callers treat all
    // three as "no painter yet".
    return bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
}

void wear(Bone* bone, ScribbleArmatureNode* painter) {
    bone->addDisplay(painter, 0);
    bone->changeDisplayWithIndex(0, true);
}

void smoothCanvas(ScribbleArmatureNode* painter) {
    RenderTexture* canvas = painter->getCanvas();
    if (canvas && canvas->getSprite() && canvas->getSprite()->getTexture())
        canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
}

bool pictureSize(const std::string& path, Size& size) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture) {
        log("painting logic: cannot load the picture '%s'; no painter", path.c_str());
        return false;
    }
    size = texture->getContentSize();
    return true;
}

void wipe(ScribbleArmatureNode* painter, float duration) {
    RenderTexture* canvas = painter->getCanvas();
    Sprite* picture = canvas ? canvas->getSprite() : nullptr;
    if (!picture) return;
    // A bone's display is not on the stage: run the painter and its picture
    // by hand for the time of the wipe.
    if (!painter->isRunning()) painter->onEnter();
    if (!picture->isRunning()) picture->onEnter();
    // The old sequence has to go before the new one starts, or its final callback would reset the
    // canvas and stop both nodes halfway through the new fade.
    picture->stopActionByTag(kWipeTag);
    // The bone could drop its display meanwhile: the wipe keeps the painter
    // until the sequence goes.
    painter->retain();
    // Copies of the callback share this one pointer, so the retain above is matched by exactly one
    // release, whether the sequence finishes or is stopped early.
    std::shared_ptr<ScribbleArmatureNode> keep(painter, [](ScribbleArmatureNode* p) { p->release(); });
    auto* done = CallFunc::create([keep, picture]() {
        ScribbleArmatureNode* painter = keep.get();
        painter->resetCanvas();
        // FadeOut leaves the picture at opacity 0; without this, later strokes would land on an
        // invisible canvas.
        picture->setOpacity(255);
        if (picture->isRunning()) picture->onExit();
        if (painter->isRunning()) painter->onExit();
    });
    // Spawn runs fade and tint side by side, so the callback comes after one duration, not two.
    Action* sequence = Sequence::create(Spawn::create(FadeOut::create(duration), TintTo::create(duration, 0, 0, 0)), done);
    sequence->setTag(kWipeTag);
    picture->runAction(sequence);
}


bool SlowStroke::segment(Vec2 previous, Vec2 current, Vec2& from) {
    // Example with moves of 0.4 along x from 10: the first measures 0.4 and is held from 10, the
    // second measures 0.8 from 10 and is held too, the third measures 1.2 and paints 10 to 11.2 as
    // one segment. The length is the straight distance from the held start, not the path
    // travelled, so a finger that turns back can stay held longer.
    from = m_bHeld ? m_heldFrom : previous;
    const Vec2 d = current - from;
    // In double, as Scribble::strokePoints measures the segment: a stretch
    // that measures a point here stamps at least once there.
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
    if (std::floor(length) < 1) {
        m_heldFrom = from;
        m_bHeld = true;
        return false;
    }
    m_bHeld = false;
    return true;
}
}  // namespace painter_support

using namespace painter_support;

// ---------------------------------------------------------------- Logic_1

RUNTIME_IMPLEMENT(Logic_1);

bool Logic_1::init() { return true; }

void Logic_1::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    m_pArmature = armatureOf(m_pData);
    boneOf(m_pArmature, m_pData->boneName);  // says so once when the bone is missing
}

void Logic_1::selectBrush() {
    m_pScribbleNode->useTarget(m_pData->targetPath);
    m_pScribbleNode->useBrush(m_pData->brushPath, Scribble::kBrushSolid, 1.0f);
    m_pScribbleNode->setBrushSolid(true, 1.0f);
    m_pScribbleNode->setBrushAlphaTestValue(0);
}

void Logic_1::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    m_stroke.press();
    if (!m_pData) return;
    // Three cases follow: a painter this logic already points to, one that another logic has put
    // on the bone since, and a bone that still needs one.
    if (m_pScribbleNode) {
        selectBrush();
        addResult(m_pScribbleNode);
        return;
    }
    Bone* bone = m_pArmature ? m_pArmature->getBone(m_pData->boneName) : nullptr;
    if (!bone) return;
    if (ScribbleArmatureNode* painter = painterOf(bone)) {
        m_pScribbleNode = painter;
        selectBrush();
        addResult(m_pScribbleNode);
        return;
    }
    Size size;
    if (!pictureSize(m_pData->targetPath, size)) return;
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(size);
    if (!painter) return;
    painter->setBone(bone);
    wear(bone, painter);
    painter->setArmaturePosition(m_pArmature->getPosition());
    painter->disable();
    m_pScribbleNode = painter;
    selectBrush();
    smoothCanvas(painter);
}

void Logic_1::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    Vec2 from;
    if (m_pScribbleNode && m_stroke.segment(previous, current, from)) m_pScribbleNode->paint(from, current);
}

void Logic_1::clearResults() {
    m_vResults.clear();
    // The logic keeps its pointer, so the next press paints on the same painter instead of
    // building another.
    if (m_pScribbleNode) wipe(m_pScribbleNode);
}

// ---------------------------------------------------------------- Logic_9

RUNTIME_IMPLEMENT(Logic_9);

bool Logic_9::init() { return true; }

void Logic_9::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    clearResults();
}

// ---------------------------------------------------------------- Logic_2

RUNTIME_IMPLEMENT(Logic_2);

Logic_2::~Logic_2() {
    // touchEnd normally stops the timer; this covers a logic destroyed in the middle of a press,
    // which the timer would otherwise call after its memory is gone.
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_2::schdulePaint), this);
}

bool Logic_2::init() { return true; }

void Logic_2::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    // As a fresh eraser: a refresh to another bone (or to none) must not
    // leave it fading the bone it had.
    m_pScribbleNode = nullptr;
    m_pArmature = armatureOf(m_pData);
    if (!m_pArmature) return;
    Bone* bone = boneOf(m_pArmature, m_pData->boneName);
    Texture2D* texture = TextureCache::getInstance()->addImage(m_pData->targetPath);
    if (!texture) {
        // Nothing to lay into the canvas: only adopt a painter put there by
        // another logic.
        if (ScribbleArmatureNode* painter = painterOf(bone)) m_pScribbleNode = painter;
        return;
    }
    if (!bone) return;
    const Vec2 at = m_pArmature->getPosition();
    if (ScribbleArmatureNode* painter = painterOf(bone)) {
        m_pScribbleNode = painter;
        painter->useTarget(m_pData->targetPath);
        // The target picture is its own brush just for the stamp. The erase brush may be selected
        // only after stampTarget, or the picture would be erased rather than laid down.
        painter->useBrush(m_pData->targetPath, Scribble::kBrushSolid, 1.0f);
        painter->setArmaturePosition(at);
        stampTarget(painter, at);
        painter->setBone(bone);
        smoothCanvas(painter);
        painter->useBrush(m_pData->brushPath, Scribble::kBrushErase, 1.0f);
        return;
    }
    ScribbleArmatureNode* painter = ScribbleArmatureNode::create(texture->getContentSize());
    if (!painter) return;
    m_pScribbleNode = painter;
    painter->disable();
    painter->useTarget(m_pData->targetPath);
    painter->useBrush(m_pData->targetPath, Scribble::kBrushSolid, 1.0f);
    painter->setArmaturePosition(at);
    wear(bone, painter);
    stampTarget(painter, at);
    painter->setBone(bone);
    smoothCanvas(painter);
    // The solid type lasts only until a press, where touchDown selects the erase type.
    painter->useBrush(m_pData->brushPath, Scribble::kBrushSolid, 1.0f);
}

// The caller must already have set the target, the brush picture and the armature position; this
// sets only the output mode and paints once.
void Logic_2::stampTarget(ScribbleArmatureNode* painter, const Vec2& at) {
    // An eraser's press leaves the painter fading (not solid, rate 0.1) and
    // testing the brush alpha; stamped that way the picture would land as a
    // dark veil.
    painter->setBrushSolid(true, 1.0f);
    painter->setBrushAlphaTestValue(0);
    painter->paint(at);
}

void Logic_2::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    m_stroke.press();
    // Another logic may have put a painter on the bone after this one's refresh, so a press
    // without a painter looks again.
    if (!m_pScribbleNode && m_pArmature && m_pData)
        m_pScribbleNode = painterOf(m_pArmature->getBone(m_pData->boneName));
    if (m_pScribbleNode) {
        m_pScribbleNode->useBrush(m_pData->brushPath, Scribble::kBrushErase, 1.0f);
        m_pScribbleNode->setBrushSolid(false, 0.1f);
        m_pScribbleNode->setBrushAlphaTestValue(0.99f);
        // Both ends start at the press point, so the timer cannot repaint the last segment of an
        // earlier stroke.
        m_prevPos = point;
        m_curPos = point;
        // The first step comes after 0.05 s and the next ones every 0.05 s, so a finger resting
        // for one second after a move repaints that segment about 20 times. With the low rate of
        // 0.1 the picture fades gradually under it.
        Director::getInstance()->getScheduler()->schedule(schedule_selector(Logic_2::schdulePaint), this, 0.05f,
                                                          REPEAT_FOREVER, 0.05f, false);
    }
    sendLogicEvent("logic_begin", m_pData ? m_pData->boneName : std::string());
}

void Logic_2::schdulePaint(float) {
    if (m_pScribbleNode) m_pScribbleNode->paint(m_prevPos, m_curPos);
}

void Logic_2::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    // A move too short to stamp leaves the timer on the latest segment that
    // does; without this a slow finger would fade nothing.
    Vec2 from;
    // Only the segment's ends are stored here; the painting itself is left to schdulePaint.
    if (m_pScribbleNode && m_stroke.segment(previous, current, from)) {
        m_prevPos = from;
        m_curPos = current;
    }
}

void Logic_2::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    // Stopped before the event goes out, so receivers of "logic_done" run when no further timer
    // step is due from this press.
    Director::getInstance()->getScheduler()->unschedule(schedule_selector(Logic_2::schdulePaint), this);
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : std::string());
}

// ---------------------------------------------------------------- Logic_11

RUNTIME_IMPLEMENT(Logic_11);

bool Logic_11::init() { return true; }

void Logic_11::addScibbleNode(ScribbleArmatureNode* node) {
    // A bone listed twice, or seen again at a later refresh, would otherwise have its painter
    // erased twice per move.
    if (node && !m_vScribbleNodes.contains(node)) m_vScribbleNodes.pushBack(node);
}

void Logic_11::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    m_pArmature = armatureOf(m_pData);
    std::vector<std::string> names;
    // Here boneName holds a list of bones rather than one name. If it cannot be split, the
    // painters gathered so far stay as they are.
    if (!FrameWorkHelper::splitWithForm(m_pData->boneName, names)) return;
    for (const std::string& name : names) {
        log("bone name = %s", name.c_str());
        // Bones without a painter are passed over, as there is nothing on them to erase. One that
        // gets its painter later joins the list only through another refresh or a direct
        // addScibbleNode call.
        if (ScribbleArmatureNode* painter = painterOf(boneOf(m_pArmature, name))) addScibbleNode(painter);
    }
}

// Reads m_pData unchecked, so callers test it first.
void Logic_11::selectEraser() {
    for (ScribbleArmatureNode* painter : m_vScribbleNodes)
        painter->useBrush(m_pData->brushPath, Scribble::kBrushErase, 1.0f);
}

void Logic_11::touchDown(Vec2 point) {
    OperateLogic::touchDown(point);
    m_stroke.press();
    if (m_pData) {
        selectEraser();
        // Rate 1 instead of the 0.1 of Logic_2: this logic has no timer to repeat a segment, so
        // each stretch gets its full effect in one pass.
        for (ScribbleArmatureNode* painter : m_vScribbleNodes) painter->setBrushSolid(false, 1.0f);
    }
    // Sent even when no painter was found. The name is the whole unsplit boneName string, so a
    // receiver that compares it must expect the list.
    sendLogicEvent("logic_begin", m_pData ? m_pData->boneName : std::string());
}

void Logic_11::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    // Without this the pad would slide over the make-up of a slow finger
    // without wiping it.
    Vec2 from;
    if (!m_stroke.segment(previous, current, from)) return;
    // One SlowStroke serves the whole list, so every painter gets the same segment and the bones
    // are erased in step.
    for (ScribbleArmatureNode* painter : m_vScribbleNodes) painter->paint(from, current);
}

void Logic_11::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : std::string());
}
