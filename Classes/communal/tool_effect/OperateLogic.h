// The operate logic of a tool: turns the strokes of the tool in use into
// their effect on the model. This base holds what every logic shares - the
// tool's record, the nodes the logic produced, the loop and click sounds and
// the particle shown at the tool's action point - and the logic events.
//
// Rules:
// - One logic object per tool, created by class name through the registry
//   and retained by its tool. It does not retain its tool, its node (the
//   tool manager's parent, the care scene's content layer) or the record's
//   target. It retains its record and its particle; the particle and the
//   results stay children of m_pNode after the logic goes.
// - Calling order: setToolAndNode, then setData (which runs dataRefresh).
//   Per press that becomes a use: touchDown once, touchMove per move,
//   touchEnd once (release, cancel, or the manager ending the use). A click
//   gets only touchClick. All points are world positions of the tool's
//   response point.
// - Between presses the particle is hidden at (-100, -100); the loop sound
//   plays from touchDown to touchEnd.
// - Logic events "logic_begin", "logic_move", "logic_done" are custom events
//   dispatched synchronously with a LogicData on the sender's stack as user
//   data: receivers copy what they keep.
// Main thread only.
#pragma once

#include <string>

#include "communal/tool_core/RuntimeFactory.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"

namespace engine {
class Node;
class ParticleSystemQuad;
}  // namespace engine
class Tool;
class ToolBean;

// Payload of the logic events; valid only during the dispatch.
struct LogicData {
    Tool* tool = nullptr;
    std::string name;
};

class OperateLogic : public engine::Ref {
public:
    RUNTIME_DECLARE(OperateLogic);

    ~OperateLogic() override;
    virtual bool init();
    virtual void dataRefresh();
    virtual void touchDown(engine::Vec2 point);
    virtual void touchMove(engine::Vec2 previous, engine::Vec2 current);
    virtual void touchEnd(engine::Vec2 point);
    virtual void touchClick(engine::Vec2 point);
    virtual void clearResults();

    void setToolAndNode(Tool* tool, engine::Node* node);
    void setData(ToolBean* record);
    void addResult(engine::Node* node);

    // Sends one logic event with this logic's tool and the given name.
    void sendLogicEvent(const std::string& event, const std::string& name);

    engine::Vector<engine::Node*> m_vResults;
    ToolBean* m_pData = nullptr;
    Tool* m_pTool = nullptr;
    engine::Node* m_pNode = nullptr;
    engine::ParticleSystemQuad* m_pParticle = nullptr;
    unsigned int m_nLoopSoundId = 0;
};
