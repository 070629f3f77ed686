// A touch button made of an editor armature (the home screen's four
// models). The touchable part is the armature's box shrunk by four margins
// and, optionally, limited to the pixels the armature really covers.
//
// Rules:
// - The button is a colour layer sized to the armature's box; it is placed
//   by its centre (anchor (0.5, 0.5) taken into account) and the armature
//   stands centred in it. The touch area is a child colour layer (z 65534)
//   from (left, bottom) to (width - right, height - top) in the button's
//   space. Margins wider or taller than the armature leave an empty area
//   (size clamped at 0) that claims nothing.
// - Touches: one swallowing one-by-one listener with scene-graph priority
//   on the touch area, so buttons follow the drawing order (the one drawn
//   last is asked first). A touch is claimed only when the button and all
//   its ancestors are visible, it lands in the touch area and the pixel
//   test passes. The callback hears began (0) when claimed, ended (2) only
//   when the release is again inside (a release outside reports nothing),
//   and cancelled (3). Moves are not reported.
// - Pixel test (on at construction): the button is drawn into an RGBA
//   picture of its own size x scale, its lower-left corner at the picture's
//   origin; a point passes when the alpha there is above 5. Points outside
//   the picture fail. The picture is taken again when the test is switched
//   on and on every scale change.
// - The debug tint (yellow button, red touch area, alpha 160) is fixed when
//   the layers are made; setDebugModel affects only later ones.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class Image;
class Touch;
class Event;
}  // namespace engine

class ArmatureShapeButton : public engine::LayerColor {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;
    using ShapeButtonCallback = std::function<void(engine::Ref*, TouchEventType)>;

    static ArmatureShapeButton* create(const std::string& armatureName, bool pixelEnable = true, bool debug = false);
    ~ArmatureShapeButton() override;

    using engine::LayerColor::init;
    virtual bool init(const std::string& armatureName, bool pixelEnable, bool debug);

    void setDelegate(const ShapeButtonCallback& callback) { m_fnCallback = callback; }
    engine::Armature* getArmature() const { return m_pArmature; }
    // Margins in the order left, right, top, bottom.
    void setMargin(float left, float right, float top, float bottom);
    void setPixelEnable(bool enable);
    bool isPixelEnable() const { return m_bPixelEnable; }
    void setDebugModel(bool debug) { m_bDebug = debug; }

    void setScaleX(double sx) override;
    void setScaleY(double sy) override;
    void setScale(double s) override;
    void setScale(double sx, double sy) override;

    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // True when the node (null included) and all its ancestors are visible.
    bool isAncestorsVisible(engine::Node* node);
    // The pixel test for a point in the parent's space.
    bool isPiexlHaveValue(const engine::Vec2& point);

    // For tests and the player's dump.
    engine::LayerColor* getTouchArea() const { return m_pEventLayer; }
    engine::Image* getCapturedImage() const { return m_pImage; }

protected:
    ArmatureShapeButton() = default;
    void captureImage();
    void updateTouchArea();
    bool isInTouchArea(engine::Touch* touch) const;

    bool m_bDebug = false;
    bool m_bPixelEnable = true;
    engine::Armature* m_pArmature = nullptr;
    engine::Image* m_pImage = nullptr;  // retained
    engine::LayerColor* m_pEventLayer = nullptr;
    float m_fLeft = 0, m_fRight = 0, m_fBottom = 0, m_fTop = 0;
    ShapeButtonCallback m_fnCallback;
};
