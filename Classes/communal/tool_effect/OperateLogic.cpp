/*
 * Holds the sound, particle and event handling that the concrete logics call first from their own
 * overrides. setData stores the record and runs the virtual dataRefresh, which loads the particle;
 * touchDown shows it and starts the loop sound, touchMove keeps it at the tool's action point, and
 * touchEnd hides it and stops the sound.
 */
#include "communal/tool_effect/OperateLogic.h"

#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "other/AudioUtil.h"

using namespace engine;

namespace {
const Vec2 kParkedParticle(-100, -100);
}

RUNTIME_IMPLEMENT(OperateLogic);

OperateLogic::~OperateLogic() {
    safeRelease(m_pData);
    safeRelease(m_pParticle);
}

bool OperateLogic::init() { return true; }

void OperateLogic::setToolAndNode(Tool* tool, Node* node) {
    m_pTool = tool;
    m_pNode = node;
}

void OperateLogic::setData(ToolBean* record) {
    // The record must be in place before the refresh, since dataRefresh and its overrides read
    // m_pData rather than take a parameter.
    retainAssign(m_pData, record);
    dataRefresh();
}

void OperateLogic::dataRefresh() {
    if (!m_pData || m_pData->particle.empty()) return;
    // The previous particle stays, hidden, in the scene.
    safeRelease(m_pParticle);
    ParticleSystemQuad* particle = ParticleSystemQuad::create(m_pData->particle);
    if (!particle) return;
    // This reference is the logic's own, given back by safeRelease at the next particle load or in
    // the destructor. It keeps the particle valid even when there is no node to add it to.
    particle->retain();
    m_pParticle = particle;
    m_pParticle->setVisible(false);
    m_pParticle->setPosition(kParkedParticle);
    if (m_pNode) m_pNode->addChild(m_pParticle);
}

void OperateLogic::addResult(Node* node) {
    // The painting logics add the same painter at press after press; the check keeps it in the
    // list once.
    if (node && !m_vResults.contains(node)) m_vResults.pushBack(node);
}

void OperateLogic::touchDown(Vec2) {
    AudioUtil* audio = AudioUtil::getInstance();
    audio->stopAllEffect();
    // The id is kept so that touchEnd can stop this one sound and leave other effects playing.
    m_nLoopSoundId = audio->playEffect(m_pData ? m_pData->soundLoop.c_str() : "", true);
    if (m_pParticle) {
        m_pParticle->setVisible(true);
        if (m_pTool) m_pParticle->setPosition(m_pTool->getActionPos());
    }
}

void OperateLogic::touchMove(Vec2, Vec2) {
    if (m_pParticle && m_pTool) m_pParticle->setPosition(m_pTool->getActionPos());
}

void OperateLogic::touchEnd(Vec2) {
    AudioUtil::getInstance()->stopEffectBySoundId(m_nLoopSoundId);
    if (m_pParticle) {
        m_pParticle->setVisible(false);
        m_pParticle->setPosition(kParkedParticle);
    }
}

void OperateLogic::touchClick(Vec2) {
    AudioUtil::getInstance()->playEffect(m_pData ? m_pData->soundClick.c_str() : "", false);
}

void OperateLogic::clearResults() {}

void OperateLogic::sendLogicEvent(const std::string& event, const std::string& name) {
    LogicData data;
    data.tool = m_pTool;
    data.name = name;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, &data);
}
