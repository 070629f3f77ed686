// Touch items: sprites the player touches and drags.
//
// ItemBase hit-tests a touch against its transformed outline (the four
// corners of its content in world space, so rotation, scale and skew of the
// item and its parents count) and reports the phases of a claimed touch to
// four callbacks that the owner assigns as public members.
//
// Rules:
// - The touch listener (one by one, swallowing what it claims, scene-graph
//   priority: the topmost item is asked first) is made the first time the
//   item enters the stage and lives as long as the item; entering again
//   re-uses it, so an item moved between parents is asked once per touch.
// - Only a visible (own flag), running, touchable item is hit.
// - The item keeps itself alive while one of its touch handlers runs, so a
//   callback may remove (and release) the item it was called for.
#pragma once

#include <functional>

#include "engine/render/Sprite.h"
#include "other/Polygon.h"

namespace engine {
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace engine

class ItemBase : public engine::Sprite {
public:
    static ItemBase* create(const char* file);
    static ItemBase* createWithFrameName(const char* name);
    ~ItemBase() override;

    std::function<void(ItemBase*, engine::Touch*)> m_fnTouchBegan;
    std::function<void(ItemBase*, engine::Touch*)> m_fnTouchMoved;
    std::function<void(ItemBase*, engine::Touch*)> m_fnTouchEnded;
    std::function<void(ItemBase*, engine::Touch*)> m_fnTouchCancelled;

    virtual Polygon getPolygon();
    virtual bool itemTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void itemTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void itemTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void itemTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void setTouchable(bool touchable);
    bool getTouchable() const { return m_bTouchable; }

    void onEnter() override;
    void onExit() override;

protected:
    ItemBase() = default;

    bool m_bTouchable = true;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;  // retained
};
