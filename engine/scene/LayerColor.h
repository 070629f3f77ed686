// LayerColor: a layer filled with one colour (the game's invisible input
// blockers and touch areas, the white photo flash, the dimming behind
// pop-ups).
//
// Rules:
// - A Layer: ignores its anchor for positioning; create() and
//   create(colour) take the director's win size, create(colour, w, h) the
//   given size. Colour and opacity are the node's (setColor, setOpacity);
//   the initial opacity is the colour's alpha.
// - Drawn when a frame is drawn as one solid quad over its content rect:
//   straight colour = displayed colour with alpha = displayed opacity,
//   blended with the layer's blend function, (SRC_ALPHA,
//   ONE_MINUS_SRC_ALPHA) by default. An opacity of 0 draws nothing visible
//   but the layer still has its size for hit tests and bounding boxes.
#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, double width, double height);
    std::string getDescription() const override { return "LayerColor"; }

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, double width, double height);

    void changeWidth(double w);
    void changeHeight(double h);
    void changeWidthAndHeight(double w, double h);

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    LayerColor();
    BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
