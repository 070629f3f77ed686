// The base layer of every screen layer and dialog.
//
// - Three child layers at (0, 0): background (z 0), content (z 50) and UI
//   (z 100); they live as long as the HVLayer (kept as children only).
// - A back-key receiver exactly while on the stage: onEnter registers with
//   KeypadDispatchCenter before the engine's own enter, onExit unregisters
//   after the engine's own exit. A screen that enters later is asked first.
// - onBackKeyDown(): the result of the back function when one is set,
//   otherwise false. Screens override it.
#pragma once

#include <functional>
#include <new>

#include "communal/layer_base/studio_extends/KeypadDelegate.h"
#include "engine/scene/Layer.h"

class HVLayer : public engine::Layer, public KeypadDelegate {
public:
    ENGINE_CREATE_FUNC(HVLayer)
    ~HVLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onBackKeyDown() override;
    virtual void setBackFunc(const std::function<bool()>& callback);

    void addToBgLayer(engine::Node* node, int zOrder = 0, int tag = engine::kNodeTagInvalid);
    void addToContentLayer(engine::Node* node, int zOrder = 0, int tag = engine::kNodeTagInvalid);
    void addToUILayer(engine::Node* node, int zOrder = 0, int tag = engine::kNodeTagInvalid);

    // True when the node and all its ancestors are visible.
    bool isNodeVisiable(engine::Node* node) const;

    engine::Layer* getBgLayer() const { return m_pBgLayer; }
    engine::Layer* getContentLayer() const { return m_pContentLayer; }
    engine::Layer* getUILayer() const { return m_pUILayer; }

protected:
    HVLayer() = default;

    engine::Layer* m_pBgLayer = nullptr;
    engine::Layer* m_pContentLayer = nullptr;
    engine::Layer* m_pUILayer = nullptr;
    std::function<bool()> m_fnBackFunc;
};
