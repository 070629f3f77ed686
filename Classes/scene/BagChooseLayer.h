// BagChooseLayer: the bag carousel the design scene opens with. The four bag
// models stand on a dimmed strip that scrolls sideways without end, spin
// past once when the carousel comes on screen, and are shown larger toward
// the middle of the screen. Releasing a bag picks it.
//
// Rules:
// - The strip is a horizontal scroll view as large as the visible area
//   with an inner container 10,000,000 points wide; the bags start at its
//   middle and the intro puts the container there, so there is room to
//   scroll either way for as long as anyone plays.
// - Wrap-around: on every scrolling event at most one bag moves from one
//   end of the row to the other (the last in front of the first when the
//   content moves right and the first bag has come on screen, the first
//   behind the last when it moves left and the last bag has come on
//   screen), keeping the cyclic order of the tags 1..4 and 20 points
//   between neighbours.
// - Scale by distance from the screen's middle: 1 - 0.2 d / (visible
//   width / 2), clamped into [0.7, 1]. Until the first scrolling event
//   every bag is at scale 1.
// - A release on a bag button calls the pick callback with (model, centre
//   of the button in world space, its scale), plays "sound/ui/magic.mp3"
//   and removes the carousel. A press that turns into a scroll is taken
//   over by the scroll view and picks nothing.
#pragma once

#include <functional>
#include <new>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
class Node;
namespace ui {
class ScrollView;
}
}  // namespace engine

class BagChooseLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BagChooseLayer)
    static engine::Scene* scene();
    ~BagChooseLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "BagChooseLayer"; }

    void touchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void _udpateItemPositionAndScale();

    engine::ui::ScrollView* getScrollView() const { return m_pScrollView; }
    engine::Node* getFirstItem() const { return m_pFirstItem; }
    engine::Node* getLastItem() const { return m_pLastItem; }
    // The bag button with that model number (1..4), or null.
    engine::Node* getItem(int tag) const;

    // (model, world centre of the released bag, its scale)
    std::function<void(int, engine::Vec2, float)> m_fnPick;

    static constexpr int kItemCount = 4;
    static constexpr const char* kTitle = "bagDesign/choose_your_favorite.png";

protected:
    BagChooseLayer() = default;

    engine::ui::ScrollView* m_pScrollView = nullptr;
    engine::Node* m_pFirstItem = nullptr;
    engine::Node* m_pLastItem = nullptr;
    float m_fSpacing = 20.0f;
    float m_fPreviousX = 0;
};
