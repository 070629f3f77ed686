/*
 * Makes a sprite touchable by testing touches against its outline in world space and passing them
 * to optional callbacks. onEnter() registers one listener whose lambdas call the itemTouch
 * methods, and these call the m_fnTouch functions that are set. Only the start of a touch is
 * tested; the later events of a claimed touch are passed on unchecked.
 */
#include "other/ItemBase.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

ItemBase* ItemBase::create(const char* file) {
    auto* item = new ItemBase();
    // A picture that does not load still gives a usable, empty item.
    if (!file || !item->initWithFile(file)) item->Sprite::init();
    item->autorelease();
    return item;
}

ItemBase* ItemBase::createWithFrameName(const char* name) {
    auto* item = new ItemBase();
    if (!name || !item->initWithSpriteFrameName(name)) item->Sprite::init();
    item->autorelease();
    return item;
}

ItemBase::~ItemBase() {
    // The dispatcher drops the listener with the node.
    if (m_pTouchListener) m_pTouchListener->release();
}

void ItemBase::onEnter() {
    Sprite::onEnter();
    // Entering again reuses the first listener, so handlers are not registered twice.
    if (m_pTouchListener) return;
    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->retain();
    m_pTouchListener->setSwallowTouches(true);
    // Each handler holds the item for its own duration.
    m_pTouchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        retain();
        bool claimed = itemTouchBegan(t, e);
        // A callback may take the item off its parent and drop the last other reference. This
        // release can then destroy the item, so the result sits in a local and no member is used
        // afterwards.
        release();
        return claimed;
    };
    m_pTouchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        retain();
        itemTouchMoved(t, e);
        release();
    };
    m_pTouchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        retain();
        itemTouchEnded(t, e);
        release();
    };
    m_pTouchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) {
        retain();
        itemTouchCancelled(t, e);
        release();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

void ItemBase::onExit() { Sprite::onExit(); }

Polygon ItemBase::getPolygon() {
    const engine::Size& size = getContentSize();
    Polygon polygon;
    // The corners are converted one by one, in order around the edge, so the outline follows
    // rotation and scale, where an upright box would cover too much.
    polygon.addVec(convertToWorldSpace(engine::Vec2(0, 0)));
    polygon.addVec(convertToWorldSpace(engine::Vec2(size.width, 0)));
    polygon.addVec(convertToWorldSpace(engine::Vec2(size.width, size.height)));
    polygon.addVec(convertToWorldSpace(engine::Vec2(0, size.height)));
    return polygon;
}

bool ItemBase::itemTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isRunning() || !m_bTouchable) return false;
    // Returning false leaves the touch to listeners further back.
    if (!ptInPolygon(touch->getLocation(), getPolygon())) return false;
    if (m_fnTouchBegan) m_fnTouchBegan(this, touch);
    // The touch is claimed, and so swallowed, even when no callback is set.
    return true;
}

void ItemBase::itemTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_fnTouchMoved) m_fnTouchMoved(this, touch);
}

void ItemBase::itemTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_fnTouchEnded) m_fnTouchEnded(this, touch);
}

void ItemBase::itemTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (m_fnTouchCancelled) m_fnTouchCancelled(this, touch);
}

// Read only when a touch begins, so a touch already claimed still delivers its remaining events.
void ItemBase::setTouchable(bool touchable) { m_bTouchable = touchable; }
