/*
 * Routes touch, keyboard and custom events to registered listeners and turns input queued by the
 * host into such events. queueTouch() and queueKey() fill a mutex-guarded queue;
 * flushQueuedInput() takes it over, keeps one Touch per finger that is down and calls
 * dispatchEvent(). A dispatch gets its sorted list of live listeners from ordered(), retains it in
 * a DispatchScope and runs the callbacks from that copy. Callbacks may therefore add and remove
 * listeners: additions wait in toAdd until the outermost dispatch ends, while removals leave the
 * lists at once and are noticed through isLive().
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

struct EventDispatcher::Impl {
    std::vector<EventListener*> listeners;  // retained, in order of registration
    std::vector<EventListener*> toAdd;      // retained, registered during a dispatch
    // Number of DispatchScope objects alive, not of events: one touch dispatch counts as two, and
    // a callback that dispatches again adds more. Above zero, new listeners go to toAdd.
    int dispatching = 0;
    unsigned long nextOrder = 1;
    Node* root = nullptr;

    struct Queued {
        bool isTouch = true;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        double x = 0, y = 0;
        int key = 0;
        bool pressed = false;
    };
    // Guards `queue` only; the listener lists and liveTouches are used without a lock.
    std::mutex queueMutex;
    std::vector<Queued> queue;
    std::map<int, Touch*> liveTouches;  // retained, fingers that are down
    double viewHeight = 0;

    // Includes toAdd, so a listener registered inside a callback is already counted, paused and
    // resumed like the others. `f` must not add or remove listeners, because that would change the
    // vectors being walked.
    template <class F>
    void forEachListener(F&& f) {
        for (EventListener* l : listeners) f(l);
        for (EventListener* l : toAdd) f(l);
    }
};

// The private listener state the dispatcher's helpers below change.
struct ListenerAccess {
    // Resets the listener so that it can be registered again later. Clearing m_registered also
    // makes a dispatch already under way skip it, and dropping the claims stops it from following
    // touches it accepted before.
    static void unregister(EventListener* l) {
        l->m_registered = false;
        l->m_node = nullptr;
        if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(l)->unclaimAll();
    }
    static bool claims(EventListenerTouchOneByOne* l, const Touch* t) { return l->claims(t); }
    static void claim(EventListenerTouchOneByOne* l, Touch* t) { l->claim(t); }
    static void unclaim(EventListener* l, const Touch* t) {
        if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
            static_cast<EventListenerTouchOneByOne*>(l)->unclaim(t);
    }
};

namespace {

// Checked when a dispatch list is built and again before each callback, since an earlier callback
// may have removed, disabled or paused a listener further down.
bool isLive(const EventListener* l) { return l->isRegistered() && l->isEnabled() && !l->isPaused(); }

// Numbers the nodes from back to front: children with negative z, then the node itself, then the
// other children. A node with children at z -1, 0 and 2 gives -1 the number 0, itself 1, and the
// last two 2 and 3. Sorting comes first because the first loop stops at the first child that is
// not negative.
void walkDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    node->sortAllChildren();
    const auto& kids = node->getChildren().data();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walkDrawOrder(kids[i], order);
    // The right side is evaluated before the new entry is inserted, so numbering starts at 0.
    order[node] = order.size();
    for (; i < kids.size(); ++i) walkDrawOrder(kids[i], order);
}

// Holds the listeners of one dispatch: retained, counted as dispatching,
// and the deferred changes applied when the outermost dispatch ends.
class DispatchScope {
public:
    DispatchScope(EventDispatcher::Impl* impl, std::vector<EventListener*> list) : m_impl(impl), m_list(std::move(list)) {
        // These references keep a listener, and the callback it is running, alive when that
        // callback removes the listener.
        for (EventListener* l : m_list) l->retain();
        ++m_impl->dispatching;
    }
    ~DispatchScope() {
        --m_impl->dispatching;
        // The lists are settled before the releases below, because a listener's death can destroy
        // nodes that call back into the dispatcher.
        if (m_impl->dispatching == 0) settle();
        for (EventListener* l : m_list) l->release();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
    const std::vector<EventListener*>& list() const { return m_list; }

private:
    // Appending keeps registration order, which decides between equal priorities. The reference
    // taken at registration passes to the other list along with the pointer, so nothing is
    // retained here.
    void settle() {
        for (EventListener* l : m_impl->toAdd) m_impl->listeners.push_back(l);
        m_impl->toAdd.clear();
    }

    EventDispatcher::Impl* m_impl;
    std::vector<EventListener*> m_list;
};

}  // namespace

EventDispatcher::EventDispatcher() : m_impl(new Impl) {}

EventDispatcher::~EventDispatcher() {
    // Runs while m_impl still exists, since releasing listeners may lead to calls back into this
    // object.
    removeAllEventListeners();
    for (auto& [id, t] : m_impl->liveTouches) t->release();
    delete m_impl;
}

// ---------------------------------------------------------------- registration

namespace {
// Runs before the add methods write any field or take a reference, so a refused listener is not
// half registered.
bool acceptable(EventListener* listener, const char* what) {
    if (!listener) {
        log("EventDispatcher: %s with a null listener", what);
        return false;
    }
    if (listener->isRegistered()) {
        log("EventDispatcher: %s: the listener is already registered (clone it for another node)", what);
        return false;
    }
    return listener->checkAvailable();
}
}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!acceptable(listener, "addEventListenerWithSceneGraphPriority")) return;
    if (!node) {
        log("EventDispatcher: addEventListenerWithSceneGraphPriority with a null node");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A node that is not running yet gets a paused listener, which stays silent until
    // resumeEventListenersForTarget() is called for that node.
    listener->m_paused = !node->isRunning();
    listener->m_registered = true;
    listener->m_order = m_impl->nextOrder++;
    listener->retain();
    (m_impl->dispatching > 0 ? m_impl->toAdd : m_impl->listeners).push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // ordered() tells scene-graph listeners from fixed ones by the value 0 alone, so a fixed
    // listener with 0 and no node would never be called.
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; listener not added");
        return;
    }
    if (!acceptable(listener, "addEventListenerWithFixedPriority")) return;
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    listener->m_paused = false;
    listener->m_registered = true;
    listener->m_order = m_impl->nextOrder++;
    listener->retain();
    (m_impl->dispatching > 0 ? m_impl->toAdd : m_impl->listeners).push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, callback);
    if (!l) return nullptr;
    // Priority 1 places the callback after all negative and scene-graph listeners.
    addEventListenerWithFixedPriority(l, 1);
    // The add method reports a refusal only through the log, so the registered flag is what shows
    // whether it worked.
    return l->isRegistered() ? l : nullptr;
}

namespace {
// Unregisters every listener matching `pred`; returns those to release.
// The caller releases them after the lists are consistent again: a
// listener's death may destroy nodes its callbacks captured, which calls
// back into the dispatcher. Erasing at once is safe during a dispatch,
// which walks its own retained copy of the list.
template <class Pred>
std::vector<EventListener*> unregisterIf(EventDispatcher::Impl* impl, Pred pred) {
    std::vector<EventListener*> out;
    auto drop = [](EventListener* l) { ListenerAccess::unregister(l); };
    for (auto it = impl->toAdd.begin(); it != impl->toAdd.end();) {
        // `pred` has to run before drop(), which clears the node that the target-based predicates
        // compare.
        if ((*it)->isRegistered() && pred(*it)) {
            drop(*it);
            out.push_back(*it);
            it = impl->toAdd.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = impl->listeners.begin(); it != impl->listeners.end();) {
        EventListener* l = *it;
        if (l->isRegistered() && pred(l)) {
            drop(l);
            out.push_back(l);
            it = impl->listeners.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void releaseAll(const std::vector<EventListener*>& v) {
    for (EventListener* l : v) l->release();
}
}  // namespace

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // The argument is only compared with the stored pointers, so a listener that is in neither
    // list is left alone.
    releaseAll(unregisterIf(m_impl, [listener](EventListener* l) { return l == listener; }));
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    releaseAll(unregisterIf(m_impl, [&eventName](EventListener* l) {
        // The type is tested as well, so that a listener of another kind whose ID equals the name
        // is kept.
        return l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == eventName;
    }));
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    releaseAll(unregisterIf(m_impl, [type](EventListener* l) { return l->getType() == type; }));
}

void EventDispatcher::removeAllEventListeners() {
    releaseAll(unregisterIf(m_impl, [](EventListener*) { return true; }));
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    bool found = false;
    m_impl->forEachListener([&](EventListener* l) { found = found || l->getListenerID() == listenerID; });
    return found;
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    m_impl->forEachListener([&](EventListener*) { ++n; });
    return n;
}

// ---------------------------------------------------------------- node hooks

namespace {
// With `recursive` false the result is the target alone; otherwise it holds the whole subtree,
// each parent before its children.
void collectTargets(Node* target, bool recursive, std::vector<const Node*>& out) {
    out.push_back(target);
    if (!recursive) return;
    for (Node* c : target->getChildren()) collectTargets(c, true, out);
}
}  // namespace

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<const Node*> nodes;
    collectTargets(target, recursive, nodes);
    m_impl->forEachListener([&](EventListener* l) {
        // Fixed-priority listeners have no node and are therefore never paused or resumed through
        // a target.
        if (l->m_node && std::find(nodes.begin(), nodes.end(), l->m_node) != nodes.end()) l->m_paused = true;
    });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    std::vector<const Node*> nodes;
    collectTargets(target, recursive, nodes);
    m_impl->forEachListener([&](EventListener* l) {
        if (l->m_node && std::find(nodes.begin(), nodes.end(), l->m_node) != nodes.end()) l->m_paused = false;
    });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // The root is held without a reference, so it has to be forgotten here before the node goes
    // away.
    if (m_impl->root == target) m_impl->root = nullptr;
    if (!recursive) {
        // Every node calls this when it is destroyed; most have no listener.
        bool any = false;
        // Looks for a match first, which spares the common case the two vectors built below.
        m_impl->forEachListener([&](EventListener* l) { any = any || l->m_node == target; });
        if (!any) return;
    }
    std::vector<const Node*> nodes;
    collectTargets(target, recursive, nodes);
    releaseAll(unregisterIf(m_impl, [&nodes](EventListener* l) {
        return l->m_node && std::find(nodes.begin(), nodes.end(), l->m_node) != nodes.end();
    }));
}

// Nothing to mark: ordered() walks the scene again for each dispatch that has scene-graph
// listeners, so no stored order can go stale.
void EventDispatcher::setDirtyForNode(Node*) {}

// While this is null, ordered() falls back to the Director's running scene.
void EventDispatcher::setSceneGraphRoot(Node* root) { m_impl->root = root; }

// ---------------------------------------------------------------- dispatch

namespace {
// The live listeners matching `pred`, in dispatch order.
template <class Pred>
std::vector<EventListener*> ordered(EventDispatcher::Impl* impl, Pred pred) {
    // Three groups joined at the end: negative priorities, scene graph, positive priorities. Fixed
    // priorities -1, 3, -5 and 1 plus two node listeners come out as -5, -1, the two nodes, 1, 3.
    // toAdd is not read, so even a nested dispatch does not pick up its entries.
    std::vector<EventListener*> neg, graph, pos;
    for (EventListener* l : impl->listeners) {
        if (!isLive(l) || !pred(l)) continue;
        if (l->getFixedPriority() < 0) neg.push_back(l);
        else if (l->getFixedPriority() > 0) pos.push_back(l);
        else if (l->getAssociatedNode() && l->getAssociatedNode()->isRunning()) graph.push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    };
    // The sort is stable, so listeners of equal priority keep their registration order.
    std::stable_sort(neg.begin(), neg.end(), byPriority);
    std::stable_sort(pos.begin(), pos.end(), byPriority);
    if (!graph.empty()) {
        Node* root = impl->root;
        if (!root) root = Director::getInstance()->getRunningScene();
        std::unordered_map<const Node*, size_t> drawOrder;
        if (root) walkDrawOrder(root, drawOrder);
        // Nodes outside the walked tree have no draw number and are dropped. With neither a root
        // nor a running scene the map is empty and every scene-graph listener goes.
        std::erase_if(graph, [&](const EventListener* l) { return !drawOrder.count(l->getAssociatedNode()); });
        std::stable_sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            // Higher numbers are drawn later and so lie in front; they are asked first.
            return drawOrder[a->getAssociatedNode()] > drawOrder[b->getAssociatedNode()];
        });
    }
    std::vector<EventListener*> out;
    out.reserve(neg.size() + graph.size() + pos.size());
    out.insert(out.end(), neg.begin(), neg.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), pos.begin(), pos.end());
    return out;
}

void dispatchTouch(EventDispatcher::Impl* impl, EventTouch* event) {
    using Code = EventTouch::EventCode;
    // Both lists are fixed before the first callback runs, so a priority or z order changed by a
    // callback counts from the next dispatch on.
    DispatchScope oneByOne(impl, ordered(impl, [](const EventListener* l) {
        return l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE;
    }));
    DispatchScope allAtOnce(impl, ordered(impl, [](const EventListener* l) {
        return l->getType() == EventListener::Type::TOUCH_ALL_AT_ONCE;
    }));
    if (oneByOne.list().empty() && allAtOnce.list().empty()) return;

    // Keep the touches alive even if a callback ends them.
    std::vector<Touch*> touches = event->getTouches();
    for (Touch* t : touches) t->retain();
    std::vector<Touch*> rest;
    const Code code = event->getEventCode();

    for (Touch* touch : touches) {
        bool swallowed = false;
        for (EventListener* base : oneByOne.list()) {
            if (!isLive(base)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            event->setCurrentTarget(l->getAssociatedNode());
            bool claimed = false;
            // Only BEGAN is offered to every listener. Returning true claims the touch, and the
            // later phases of that touch go only to listeners holding a claim.
            if (code == Code::BEGAN) {
                claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
                // A callback that removed its own listener has already had the claims cleared, so
                // none is added again.
                if (claimed && l->isRegistered()) ListenerAccess::claim(l, touch);
            } else if (ListenerAccess::claims(l, touch)) {
                claimed = true;
                if (code == Code::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, event);
                } else {
                    auto& cb = code == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (cb) cb(touch, event);
                    // Ended and cancelled touches close the claim even when no callback is set.
                    ListenerAccess::unclaim(l, touch);
                }
            }
            if (event->isStopped()) break;
            // A listener removed by its own callback swallows nothing.
            if (claimed && l->isRegistered() && l->isSwallowTouches()) {
                // Swallowing hides this touch from the remaining one-by-one listeners and, by
                // keeping it out of `rest`, from the all-at-once ones. With touches A and B and
                // only A swallowed, `rest` holds B.
                swallowed = true;
                break;
            }
        }
        if (event->isStopped()) break;
        if (!swallowed) rest.push_back(touch);
    }

    // The second stage gets the unswallowed touches in a single call per listener; if all were
    // swallowed it does not run.
    if (!event->isStopped() && !rest.empty()) {
        for (EventListener* base : allAtOnce.list()) {
            if (!isLive(base)) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            event->setCurrentTarget(l->getAssociatedNode());
            const auto& cb = code == Code::BEGAN   ? l->onTouchesBegan
                             : code == Code::MOVED ? l->onTouchesMoved
                             : code == Code::ENDED ? l->onTouchesEnded
                                                   : l->onTouchesCancelled;
            if (cb) cb(rest, event);
            if (event->isStopped()) break;
        }
    }
    event->setCurrentTarget(nullptr);
    for (Touch* t : touches) t->release();
}

// Shared by keyboard and custom events, which need no claims: `pred` picks the listeners and
// `call` casts to the concrete type, which is valid because `pred` has tested the type.
template <class Pred, class Call>
void dispatchSimple(EventDispatcher::Impl* impl, Event* event, Pred pred, Call call) {
    DispatchScope scope(impl, ordered(impl, pred));
    for (EventListener* l : scope.list()) {
        if (!isLive(l)) continue;
        event->setCurrentTarget(l->getAssociatedNode());
        call(l);
        if (event->isStopped()) break;
    }
    event->setCurrentTarget(nullptr);
}
}  // namespace

void EventDispatcher::dispatchEvent(Event* event) {
    // While disabled, events are dropped here and not kept for later.
    if (!event || !m_enabled) return;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouch(m_impl, static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD: {
            auto* key = static_cast<EventKeyboard*>(event);
            dispatchSimple(
                m_impl, event, [](const EventListener* l) { return l->getType() == EventListener::Type::KEYBOARD; },
                [key](EventListener* base) {
                    auto* l = static_cast<EventListenerKeyboard*>(base);
                    auto& cb = key->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                    if (cb) cb(key->getKeyCode(), key);
                });
            break;
        }
        case Event::Type::CUSTOM: {
            auto* custom = static_cast<EventCustom*>(event);
            dispatchSimple(
                m_impl, event,
                [custom](const EventListener* l) {
                    return l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == custom->getEventName();
                },
                [custom](EventListener* base) {
                    auto* l = static_cast<EventListenerCustom*>(base);
                    if (l->m_onCustomEvent) l->m_onCustomEvent(custom);
                });
            break;
        }
        default:
            // No listeners of the other kinds exist in this engine.
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    if (!m_enabled) return;
    // The event lives on the stack with its initial count of 1, so a listener must not release or
    // autorelease it: reaching zero would delete a stack object.
    EventCustom ev(eventName);
    ev.setUserData(userData);
    dispatchEvent(&ev);
}

// ---------------------------------------------------------------- host input

void EventDispatcher::queueTouch(TouchPhase phase, int id, double x, double y) {
    Impl::Queued q;
    q.isTouch = true;
    q.phase = phase;
    q.id = id;
    q.x = x;
    q.y = y;
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.push_back(q);
}

void EventDispatcher::queueKey(int keyCode, bool pressed) {
    Impl::Queued q;
    q.isTouch = false;
    q.key = keyCode;
    q.pressed = pressed;
    std::lock_guard<std::mutex> lock(m_impl->queueMutex);
    m_impl->queue.push_back(q);
}

// Applied to a touch when it is flushed, not when it is queued.
void EventDispatcher::setInputViewHeight(double height) { m_impl->viewHeight = height; }

namespace {
// A finger that is up again: no listener keeps a claim on it.
void forgetTouch(EventDispatcher::Impl* impl, Touch* t) {
    auto unclaim = [t](EventListener* l) { ListenerAccess::unclaim(l, t); };
    // Both lists are walked because a listener may have been removed and registered again during
    // the dispatch, which puts it in toAdd.
    for (EventListener* l : impl->listeners) unclaim(l);
    for (EventListener* l : impl->toAdd) unclaim(l);
}
}  // namespace

void EventDispatcher::flushQueuedInput() {
    std::vector<Impl::Queued> queue;
    {
        std::lock_guard<std::mutex> lock(m_impl->queueMutex);
        // The swap keeps the lock short and lets callbacks run without it. A callback can queue
        // more input without a deadlock, and that input waits for the next flush.
        queue.swap(m_impl->queue);
    }
    for (const Impl::Queued& q : queue) {
        if (!q.isTouch) {
            if (!m_enabled) continue;
            // The enum has int as its underlying type, so codes without a name are passed on
            // unchanged.
            EventKeyboard ev(static_cast<EventKeyboard::KeyCode>(q.key), q.pressed);
            dispatchEvent(&ev);
            continue;
        }
        auto& live = m_impl->liveTouches;
        Touch* touch = nullptr;
        auto it = live.find(q.id);
        if (q.phase == TouchPhase::Began) {
            if (it != live.end()) {
                // The host lost the end of the old touch; start afresh.
                forgetTouch(m_impl, it->second);
                it->second->release();
                live.erase(it);
            }
            touch = new Touch();
            touch->setTouchInfo(q.id, q.x, q.y);
            live[q.id] = touch;  // the map keeps the first reference
        } else {
            // A move or an end for a finger that is not known to be down is ignored.
            if (it == live.end()) continue;
            touch = it->second;
            touch->moveTo(q.x, q.y);
        }
        touch->setViewHeight(m_impl->viewHeight);
        // A local reference keeps the touch valid if a callback causes its map entry to go. For a
        // tap that ends, the count goes from 1 to 2 here, to 1 when the map lets go and to 0 at
        // the last release.
        touch->retain();
        // Touches are tracked even while dispatch is disabled, so a finger lifted in that time
        // does not stay in liveTouches.
        if (m_enabled) {
            EventTouch ev;
            ev.setEventCode(q.phase == TouchPhase::Began   ? EventTouch::EventCode::BEGAN
                            : q.phase == TouchPhase::Moved ? EventTouch::EventCode::MOVED
                            : q.phase == TouchPhase::Ended ? EventTouch::EventCode::ENDED
                                                           : EventTouch::EventCode::CANCELLED);
            ev.setTouches({touch});
            dispatchEvent(&ev);
        }
        if (q.phase == TouchPhase::Ended || q.phase == TouchPhase::Cancelled) {
            // Looked up afresh because callbacks may have changed the map; the comparison keeps a
            // newer touch with the same id from being erased.
            auto again = live.find(q.id);
            if (again != live.end() && again->second == touch) {
                live.erase(again);
                touch->release();
            }
            // Claims are cleared before the last release, while the pointer is still valid. This
            // covers listeners that got no end callback, for example because they were paused or
            // the event was stopped.
            forgetTouch(m_impl, touch);
        }
        touch->release();
    }
}

}  // namespace engine
