// The action manager: runs every node's actions once per frame from the
// scheduler (as an update selector of system priority). Actions of a paused
// target (a node that is not running) do not advance. Removing actions, or
// the target's node, from inside an action's callback is safe.
//
// Rules:
//  - Targets are kept in order of their first action; each target's actions
//    run in the order they were added. An action's first step counts the
//    whole dt of the update (it was run at the previous frame's time), but
//    an action added during update() (from a CallFunc, say) takes a step of
//    dt 0 in that same update when its target's turn is still to come or
//    under way, so a chain started at a boundary stays on the frame clock
//    (see Action.h).
//  - A target is retained while it has actions (as engines do), so a node
//    that still runs actions outlives its parent's release. When its last
//    action goes, that reference is handed to the autorelease pool, so a
//    node held by nothing else lives to the end of the frame, not just to
//    the end of the stopAllActions call. Removing a node
//    from its parent with cleanup stops its actions (Node::cleanup) and so
//    lets it go; removing it without cleanup keeps them running, paused once
//    the node has left the stage.
//  - The paused flag given to addAction applies when the target has no
//    actions yet; otherwise the target keeps its state. pauseTarget and
//    resumeTarget set it (Node's onExit and onEnter call them).
//  - An action that finishes gets stop() and is released; an action removed
//    before it finishes gets stop() too (its target is cleared), and the
//    node stays where the action left it.
//  - During update() the target and the action being stepped are kept alive
//    across the step; removed entries are swept at the end of the update.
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
    // All actions of all targets (the frame benchmark and tests read it).
    long getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

    struct Impl;

private:
    Impl* m_impl;
};

}  // namespace engine
