// A sprite button that only answers where its own picture is clearly
// visible: the sister of ArmatureShapeButton for plain pictures.
//
// Rules:
// - The picture is captured once, when the button is made: the sprite is
//   drawn alone into an RGBA canvas of its content size (truncated to whole
//   pixels), filling it. Scale, rotation or a new texture set later are not
//   captured again.
// - Touches: one swallowing one-by-one listener with scene-graph priority
//   on the button. A touch is claimed when it lands inside the bounding box
//   (parent space) on a pixel whose alpha is 51 (0x33) or more; the button
//   then turns grey. Points the picture does not cover (its top row lies at
//   content height, one past the picture) fail.
// - A claimed touch that ends or is cancelled inside the bounding box calls
//   the click callback with the button; the tint goes back to white in
//   every case. Moves do nothing.
// The captured image is owned (one reference) and released with the button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace engine {
class Image;
class Touch;
class Event;
}  // namespace engine

class ShapeButton : public engine::Sprite {
public:
    using ClickCallback = std::function<void(ShapeButton*)>;

    static ShapeButton* create(const std::string& file);
    ~ShapeButton() override;

    void initButton();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void setClickCallback(const ClickCallback& callback) { m_fnClick = callback; }
    bool isPressed() const { return m_bPressed; }
    // The RGBA bytes of the last pixel tested (zero when none was read).
    const uint8_t* getTouchedPixel() const { return m_touchedPixel; }
    engine::Image* getImage() const { return m_pImage; }

protected:
    ShapeButton() = default;
    void captureImage();
    bool readPixel(int x, int row);

    engine::Image* m_pImage = nullptr;
    bool m_bPressed = false;
    uint8_t m_touchedPixel[4] = {0, 0, 0, 0};
    ClickCallback m_fnClick;
};
