// UtilSet's widget lookup and the four-phase touch callbacks of plain nodes.
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "other/UtilSet.h"

using namespace engine;
using engine::ui::Widget;


Widget* UtilSet::findViewByName(Widget* root, const std::string& name, const WidgetTouchCallback& callback) const {
    // The engine's search: depth-first pre-order, the root included.
    Widget* widget = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    // An empty callback leaves the widget's present listener alone, so a plain lookup changes
    // nothing.
    if (widget && callback) widget->addTouchEventListener(callback);
    return widget;
}

// Walks down from the node's children, not the node itself, and stops at each widget it meets: a
// button inside a panel widget gets no callback, only the panel does. Unlike findViewByName, an
// empty callback is passed on too.
void UtilSet::setWidgetsEvent(Node* node, const WidgetTouchCallback& callback) const {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widget->addTouchEventListener(callback);
        } else {
            setWidgetsEvent(child, callback);
        }
    }
}

// Widgets that are not buttons are searched through here, so a button inside a panel is reached;
// only what lies below a button is left out.
void UtilSet::setButtonsEvent(Node* node, const WidgetTouchCallback& callback) const {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<ui::Button*>(child)) {
            button->addTouchEventListener(callback);
        } else {
            setButtonsEvent(child, callback);
        }
    }
}

// A null node counts as visible, since the loop finds nothing hidden.
bool UtilSet::isAncestorsVisible(Node* node) const {
    for (Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void UtilSet::setNodeEvent(Node* node, EventDispatcher* dispatcher, const Vec2& /*offset*/, bool move,
                           const NodeTouchCallback& callback) const {
    if (!node || !dispatcher) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The listener holds the node as a plain pointer and relies on being tied to it below. Each
    // call adds another listener rather than replacing the last.
    listener->onTouchBegan = [node, callback](Touch* touch, Event*) {
        // Visibility is tested only as the touch begins; a node hidden during a drag still gets
        // its moved and ended calls.
        if (!UtilSet::getInstance()->isAncestorsVisible(node)) return false;
        const Vec2 world = touch->getLocation();
        const Vec2 point = node->getParent() ? node->getParent()->convertToNodeSpace(world) : world;
        if (!node->getBoundingBox().containsPoint(point)) return false;
        if (callback) callback(node, TouchEventType::BEGAN);
        // The touch is claimed even when the callback is empty, so nodes behind this one don't
        // receive it.
        return true;
    };
    listener->onTouchMoved = [node, move, callback](Touch* touch, Event*) {
        if (move) node->setPosition(node->getPosition() + touch->getDelta());
        if (callback) callback(node, TouchEventType::MOVED);
    };
    listener->onTouchEnded = [node, callback](Touch*, Event*) {
        if (callback) callback(node, TouchEventType::ENDED);
    };
    listener->onTouchCancelled = [node, callback](Touch*, Event*) {
        if (callback) callback(node, TouchEventType::CANCELED);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
}

void UtilSet::addNodeEvent(Node* node, EventDispatcher* dispatcher, const NodeTouchCallback& callback) const {
    setNodeEvent(node, dispatcher, Vec2(0, 0), false, callback);
}

void UtilSet::addNodeMoveEvent(Node* node, EventDispatcher* dispatcher, const NodeTouchCallback& callback) const {
    setNodeEvent(node, dispatcher, Vec2(0, 0), true, callback);
}

void UtilSet::addBoneEvent(Armature* armature, const std::string& boneName, EventDispatcher* dispatcher,
                           const NodeTouchCallback& callback) const {
    Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    if (!bone) {
        assertLog("The Bone is nullptr", __FILE__, __LINE__);
        return;
    }
    Node* display = bone->getDisplayRenderNode();
    if (!display) {
        engine::log("%s : %s", "addBoneEvent", boneName.c_str());
        return;
    }
    display->setPosition(display->convertToWorldSpace(Vec2(0, 0)));
    const Size size = display->getContentSize();
    const BoneData* data = bone->getBoneData();
    // Shrinks the touch area to 70% of the bone-scaled size: 100 by 50 at scale 2 becomes 140 by
    // 70. The sum starts from the present content size, so a second call on the same display at
    // scale 1 would shrink 70 to 49.
    display->setContentSize(Size(size.width * data->scaleX * 0.7, size.height * data->scaleY * 0.7));
    setNodeEvent(display, dispatcher, Vec2(0, 0), false, callback);
}
