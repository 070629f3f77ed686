#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// One target's actions. Slots are nulled (not erased) while an update runs
// so that indexes stay valid; the sweep at the end of update compacts them.
struct Element {
    Node* target = nullptr;  // retained
    std::vector<Action*> actions;  // each retained
    // Per action: the update serial it was added during (0: between updates).
    std::vector<uint64_t> born;
    bool paused = false;
};

}  // namespace

struct ActionManager::Impl {
    std::vector<Element*> order;
    std::unordered_map<const Node*, Element*> byTarget;
    int updating = 0;
    uint64_t serial = 0;  // of the update running now
    bool dirty = false;   // some slot was emptied since the last sweep

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    // Takes the action out of its slot: stops it if it was not finished.
    void clearSlot(Element* e, size_t i, bool stopIt) {
        Action* a = e->actions[i];
        if (!a) return;
        e->actions[i] = nullptr;
        dirty = true;
        if (stopIt) a->stop();
        a->release();
    }

    // Removes null slots and drops empty elements (releasing their target).
    void sweep(bool teardown = false) {
        if (!dirty) return;
        dirty = false;
        std::vector<Element*> dead;
        for (Element* e : order) {
            size_t w = 0;
            for (size_t r = 0; r < e->actions.size(); ++r) {
                if (!e->actions[r]) continue;
                e->actions[w] = e->actions[r];
                e->born[w] = e->born[r];
                ++w;
            }
            e->actions.resize(w);
            e->born.resize(w);
            if (e->actions.empty()) dead.push_back(e);
        }
        if (dead.empty()) return;
        order.erase(std::remove_if(order.begin(), order.end(), [](Element* e) { return e->actions.empty(); }),
                    order.end());
        for (Element* e : dead) {
            byTarget.erase(e->target);
            Node* t = e->target;
            delete e;
            // Last, and through the pool: the node may be held by nothing
            // else, and whoever stopped its actions may still be using it
            // (Node::cleanup goes on after stopAllActions). It dies at the
            // end of the frame at the latest.
            if (teardown)
                t->release();
            else
                t->autorelease();
        }
    }

    void sweepIfIdle() {
        if (updating == 0) sweep();
    }
};

ActionManager::ActionManager() : m_impl(new Impl) {}

ActionManager::~ActionManager() {
    removeAllActions();
    m_impl->updating = 0;
    m_impl->sweep(true);
    delete m_impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null %s", action ? "target" : "action");
        return;
    }
    Element* e = m_impl->find(target);
    if (e && std::find(e->actions.begin(), e->actions.end(), action) != e->actions.end()) {
        log("ActionManager::addAction: action already running on this target");
        return;
    }
    if (action->getOriginalTarget() && action->getOriginalTarget() != target) {
        Element* other = m_impl->find(action->getOriginalTarget());
        if (other && std::find(other->actions.begin(), other->actions.end(), action) != other->actions.end()) {
            log("ActionManager::addAction: action already running on another target");
            return;
        }
    }
    if (!e) {
        e = new Element;
        e->target = target;
        e->paused = paused;
        target->retain();
        m_impl->order.push_back(e);
        m_impl->byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    e->born.push_back(m_impl->updating > 0 ? m_impl->serial : 0);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    // Copy: stopping an action may run code that touches the lists.
    std::vector<Element*> copy = m_impl->order;
    for (Element* e : copy)
        for (size_t i = 0; i < e->actions.size(); ++i) m_impl->clearSlot(e, i, true);
    m_impl->sweepIfIdle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = m_impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) m_impl->clearSlot(e, i, true);
    m_impl->sweepIfIdle();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = m_impl->find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            m_impl->clearSlot(e, i, true);
            break;
        }
    }
    m_impl->sweepIfIdle();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = m_impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            m_impl->clearSlot(e, i, true);
            break;
        }
    }
    m_impl->sweepIfIdle();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = m_impl->find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) m_impl->clearSlot(e, i, true);
    m_impl->sweepIfIdle();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = m_impl->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

long ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = m_impl->find(target);
    if (!e) return 0;
    return static_cast<long>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

long ActionManager::getNumberOfRunningActions() const {
    long n = 0;
    for (Element* e : m_impl->order)
        n += static_cast<long>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = m_impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = m_impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = m_impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    ++m_impl->updating;
    const uint64_t serial = ++m_impl->serial;
    // By index: elements and actions added during the loop are appended and
    // get their first step in this update too. Elements are never erased
    // before the sweep, so the pointers stay valid.
    for (size_t ei = 0; ei < m_impl->order.size(); ++ei) {
        Element* e = m_impl->order[ei];
        for (size_t ai = 0; ai < e->actions.size() && !e->paused; ++ai) {
            Action* a = e->actions[ai];
            if (!a) continue;
            a->retain();
            // Run during this very update: it started now, not a frame ago.
            a->step(e->born[ai] == serial ? 0.0f : dt);
            // Still in its slot (not removed during the step) and finished:
            // stop it and drop it.
            if (ai < e->actions.size() && e->actions[ai] == a && a->isDone()) {
                e->actions[ai] = nullptr;
                m_impl->dirty = true;
                a->stop();
                a->release();
            }
            a->release();
        }
    }
    if (--m_impl->updating == 0) m_impl->sweep();
}

}  // namespace engine
