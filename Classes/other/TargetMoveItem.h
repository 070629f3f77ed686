// Draggable items that know about places on the screen.
//
// TargetRectMoveItem keeps target rectangles in world coordinates. While it
// is dragged, the first target (in the order added) that its action
// rectangle touches gets the work step, with the time and distance moved
// over it; leaving a target is reported, a looping work sound plays while
// work goes on (until 0.2 s after the last accepted step), and at release
// the item reports whether it was dropped on a target or outside all.
// TargetPositionMoveItem snaps (0.1 s) onto one target position when its
// action point comes within a given distance, and then takes no touches.
//
// Rules:
// - Rectangles touching at an edge overlap.
// - The default action rectangle (0, 0, 1, 1), in the item's node space, is
//   the one-point square at its bottom-left corner; its world rectangle
//   keeps the unscaled size.
// - Target indexes are the order of adding; removing a target moves the
//   later ones down, the current target's index included.
// - Rectangles added by value have no node; rectangles added from nodes can
//   be recomputed from the nodes (updateTargetRects), which drops the
//   by-value ones and restarts all progress.
// - Work times come from the 32-bit millisecond clock, taken as exact
//   differences (also across its wrap).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "other/MovableItem.h"

namespace engine {
class Node;
}

struct TargetRectMoveItemParam {
    float totalTime = 0;     // seconds of work over this target
    float lastTime = 0;      // seconds since the previous stamp, latest step
    float totalDistance = 0; // touch movement over this target, points
    float lastDistance = 0;  // the latest step's touch movement
};

class TargetRectMoveItem : public MovableItem {
public:
    static TargetRectMoveItem* create(const char* file);
    ~TargetRectMoveItem() override;

    std::function<bool(TargetRectMoveItem*, int, TargetRectMoveItemParam)> m_fnTargetWork;
    std::function<void(TargetRectMoveItem*, int)> m_fnTargetLeave;
    std::function<bool(TargetRectMoveItem*, int)> m_fnEndInTarget;
    std::function<bool(TargetRectMoveItem*)> m_fnEndOutTarget;

    std::vector<engine::Rect> m_sRectVec;

    void addTargetRect(const engine::Rect& rect);
    void addTargetRect(engine::Node* node);
    void addTargetRects(const engine::Vector<engine::Ref*>* nodes);
    void removeTargetRect(int index);
    void removeTargetRect(engine::Node* node);
    void removeAllTargetRect();
    void updateTargetRects();
    const std::vector<engine::Rect>& getTargetRects() const { return m_sRectVec; }
    engine::Node* getTargetNode(int index);
    const TargetRectMoveItemParam& getTargetParam(int index) const;
    int getCurrentTarget() const { return m_nCurrentTarget; }

    void setActionRectLocal(const engine::Rect& rect) { m_actionRect = rect; }
    const engine::Rect& getActionRectLocal() const { return m_actionRect; }
    void setWorkSoundEffect(const std::string& path) { m_sWorkSound = path; }
    engine::Rect getAcionRectWolrd();

    void playWorkSound(bool loop);
    void stopWorkSound();
    unsigned int getWorkSoundId() const { return m_nWorkSoundId; }

    bool itemTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void itemTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void itemTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void _onApplicationWillEnterForeground(engine::Ref* sender) override;
    void _touchEndDoing() override;

protected:
    TargetRectMoveItem() = default;

    std::vector<TargetRectMoveItemParam> m_params;
    int32_t m_nTimeStamp = 0;
    int m_nCurrentTarget = -1;
    engine::Rect m_actionRect{0, 0, 1, 1};
    std::string m_sWorkSound;
    unsigned int m_nWorkSoundId = 0;
    engine::Vector<engine::Node*> m_targetNodes;
};

class TargetPositionMoveItem;

class TargetPositionMoveItemDelegate {
public:
    virtual ~TargetPositionMoveItemDelegate() = default;
    virtual void onTargetPositionAdjusted(TargetPositionMoveItem* item) = 0;
};

class TargetPositionMoveItem : public MovableItem {
public:
    static constexpr int kAdjustActionTag = 101;

    static TargetPositionMoveItem* create(const char* file);

    std::function<void(TargetPositionMoveItem*)> m_fnAdjusted;

    void setTargetPosition(const engine::Vec2& position) { m_targetPosition = position; }
    void setDeviationDistance(float distance) { m_fDeviationDistance = distance; }
    void setTargetPositionMoveDelegate(TargetPositionMoveItemDelegate* delegate) { m_pDelegate = delegate; }
    void setActionPointLocal(const engine::Vec2& point) { m_actionPoint = point; }
    virtual bool getCheckOnMoved() { return m_bCheckOnMoved; }
    virtual void setCheckOnMoved(bool check) { m_bCheckOnMoved = check; }

    void itemTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void itemTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    TargetPositionMoveItem() = default;
    double distanceToTarget() const;
    void snapTest();
    void adjustDone();

    engine::Vec2 m_targetPosition;
    engine::Vec2 m_actionPoint;
    float m_fDeviationDistance = 0;
    TargetPositionMoveItemDelegate* m_pDelegate = nullptr;
    bool m_bCheckOnMoved = false;
};
