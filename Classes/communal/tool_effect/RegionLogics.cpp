/*
 * Turns strokes over an armature into events named after the bones they cross. dataRefresh
 * measures the matching bones into m_regions; touchMove then looks up the stroke's previous point
 * through isInRect, changes the opacity of the bone's display and sends "logic_done". Until a
 * refresh has found an armature, m_regions is empty and moves hit nothing. Logic_7 works without
 * regions: it hands each phase to OperateLogic first and then reports it.
 */
#include "communal/tool_effect/RegionLogics.h"

#include "communal/tool_core/ToolBean.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/particles/ParticleSystemQuad.h"

using namespace engine;

namespace {
const char* const kNoRect = "no_rect";
}

// ---------------------------------------------------------------- OperateLogic_rect

RUNTIME_IMPLEMENT(OperateLogic_rect);

bool OperateLogic_rect::init() { return true; }

// On false, rect keeps whatever the caller had in it, so the result has to be checked before rect
// is used.
bool OperateLogic_rect::displayRect(const std::string& name, Rect& rect) const {
    Bone* bone = m_pArmature ? m_pArmature->getBone(name) : nullptr;
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) return false;
    rect = Rect(display->convertToWorldSpace(Vec2(0, 0)), display->getContentSize());
    return true;
}

void OperateLogic_rect::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    auto* armature = dynamic_cast<Armature*>(m_pData->target);
    if (!armature) return;
    m_pArmature = armature;
    // Clearing waits until the cast has succeeded, so a refresh without a record or an armature
    // keeps the earlier regions.
    m_regions.clear();
    for (const auto& entry : m_pArmature->getBoneDic()) {
        // This is a substring test: boneName "arm" takes in "arm_1" as well as "left_arm".
        if (entry.first.find(m_pData->boneName) == std::string::npos) continue;
        Rect rect;
        if (displayRect(entry.first, rect)) m_regions[entry.first] = rect;
    }
}

std::string OperateLogic_rect::isInRect(Vec2 point) {
    for (const auto& region : m_regions)
        if (region.second.containsPoint(point)) return region.first;
    return kNoRect;
}

// ---------------------------------------------------------------- Logic_5

RUNTIME_IMPLEMENT(Logic_5);

bool Logic_5::init() { return true; }

void Logic_5::touchMove(Vec2 previous, Vec2) {
    const std::string name = isInRect(previous);
    if (name == kNoRect) return;
    if (Bone* bone = m_pArmature ? m_pArmature->getBone(name) : nullptr) {
        if (Node* display = bone->getDisplayRenderNode()) display->setOpacity(255);
        sendLogicEvent("logic_done", name);
    }
    // Erasing the region makes later moves over it find nothing until dataRefresh measures it
    // again.
    m_regions.erase(name);
}

// ---------------------------------------------------------------- Logic_6

RUNTIME_IMPLEMENT(Logic_6);

bool Logic_6::init() { return true; }

void Logic_6::touchMove(Vec2 previous, Vec2) {
    const std::string name = isInRect(previous);
    if (name == kNoRect) return;
    Bone* bone = m_pArmature ? m_pArmature->getBone(name) : nullptr;
    if (!bone) return;
    if (Node* display = bone->getDisplayRenderNode()) display->setOpacity(0);
    // The region stays in m_regions, so the next move over the hidden bone sends the event again.
    sendLogicEvent("logic_done", name);
}

// ---------------------------------------------------------------- Logic_8

RUNTIME_IMPLEMENT(Logic_8);

bool Logic_8::init() { return true; }

void Logic_8::touchMove(Vec2 previous, Vec2) {
    const std::string name = isInRect(previous);
    if (name == kNoRect) return;
    Bone* bone = m_pArmature ? m_pArmature->getBone(name) : nullptr;
    if (!bone) return;
    // The count starts at 0, so 41 moves raise it to 41 and the 42nd resets it and goes on. One
    // counter serves all regions, and moves outside them do not count.
    if (m_nMoveCount >= 41) {
        m_nMoveCount = 0;
    } else {
        ++m_nMoveCount;
        return;
    }
    Node* display = bone->getDisplayRenderNode();
    if (!display) return;
    const int opacity = display->getOpacity();
    // From 255 the display goes 204, 153, 102, 51, 0. At 0 this test returns before the event and
    // the particle, so a fully faded bone is silent.
    if (opacity < 51) return;
    sendLogicEvent("logic_done", name);
    if (m_pData && !m_pData->particle.empty()) {
        if (ParticleSystemQuad* particle = ParticleSystemQuad::create(m_pData->particle)) {
            particle->setAutoRemoveOnFinish(true);
            particle->setPosition(previous);
            if (m_pNode) m_pNode->addChild(particle);
        }
    }
    display->setOpacity(static_cast<uint8_t>(opacity - 51));
}

// ---------------------------------------------------------------- Logic_7

RUNTIME_IMPLEMENT(Logic_7);

bool Logic_7::init() { return true; }

void Logic_7::dataRefresh() { OperateLogic::dataRefresh(); }

void Logic_7::touchDown(Vec2 point) {
    // The base handles the touch before the event goes out, so listeners run after its work.
    // Without a record the name sent is empty.
    OperateLogic::touchDown(point);
    sendLogicEvent("logic_begin", m_pData ? m_pData->boneName : std::string());
}

void Logic_7::touchMove(Vec2 previous, Vec2 current) {
    OperateLogic::touchMove(previous, current);
    sendLogicEvent("logic_move", m_pData ? m_pData->boneName : std::string());
}

void Logic_7::touchEnd(Vec2 point) {
    OperateLogic::touchEnd(point);
    sendLogicEvent("logic_done", m_pData ? m_pData->boneName : std::string());
}
