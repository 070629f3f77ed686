/*
 * Feeds touches into the inherited paint(): init() hooks up a listener that forwards to three
 * virtual handlers, and m_bEnabled is read only as a touch begins, so a stroke already claimed
 * keeps painting after disable().
 */
#include "communal/scribble/ScribbleTouchNode.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

using namespace engine;

ScribbleTouchNode* ScribbleTouchNode::create(const Size& size) {
    auto* node = new ScribbleTouchNode();
    if (!node->init(size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ScribbleTouchNode::~ScribbleTouchNode() {
    // Still null when the base init() failed and create() deletes the node.
    if (m_pTouchListener) {
        if (EventDispatcher* dispatcher = getEventDispatcher()) dispatcher->removeEventListener(m_pTouchListener);
        m_pTouchListener->release();
    }
}

bool ScribbleTouchNode::init(const Size& size) {
    if (!ScribbleNode::init(size)) return false;
    // A repeated init() reruns the base set-up but keeps this listener; a second would overwrite
    // the pointer and leave the first registered.
    if (m_pTouchListener) return true;  // listening already
    m_pTouchListener = EventListenerTouchOneByOne::create();
    m_pTouchListener->retain();
    m_pTouchListener->setSwallowTouches(true);
    // The callbacks capture a bare this, so the listener must be unregistered before the node is
    // gone.
    m_pTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return touchBegan(t, e); };
    m_pTouchListener->onTouchMoved = [this](Touch* t, Event* e) { touchMoved(t, e); };
    m_pTouchListener->onTouchEnded = [this](Touch* t, Event* e) { touchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithFixedPriority(m_pTouchListener, 1);
    return true;
}

bool ScribbleTouchNode::touchBegan(Touch* touch, Event*) {
    if (!m_bEnabled) return false;
    if (m_bPaintOnBegin) paint(touch->getLocation());
    return true;
}

void ScribbleTouchNode::touchMoved(Touch* touch, Event*) {
    if (m_bPaintOnMove) paint(touch->getLocation(), touch->getPreviousLocation());
}

void ScribbleTouchNode::touchEnded(Touch* touch, Event*) {
    if (m_bPaintOnEnd) paint(touch->getLocation());
}
