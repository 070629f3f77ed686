// The action manager: runs every node's actions once per frame from the
// scheduler (as an update selector of system priority). Actions of a paused
// target (a node that is not running) do not advance. Removing actions, or
// the target's node, from inside an action's callback is safe.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    long getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

    struct Impl;

private:
    Impl* m_impl;
};

}  // namespace engine
