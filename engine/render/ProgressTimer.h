// ProgressTimer: a node that shows a sprite cut to a percentage - a bar
// that grows from a midpoint along chosen axes (the game's progress bars).
//
// Rules:
// - The timer keeps (retains) its sprite; the sprite is not a child and is
//   never visited itself: the timer draws the sprite's quad in its own node
//   space, so the sprite's own position, scale and parent do not matter.
//   Content size = the sprite's content size; anchor (0.5, 0.5).
// - Colour and opacity: setSprite copies the sprite's colour and opacity
//   into the timer; setColor/setOpacity on the timer set both. The quad is
//   drawn with the timer's displayed colour and opacity (so cascading from
//   a parent works as for sprites) and the sprite's blend function.
// - Percentage is clamped to [0, 100]; 0 draws nothing.
// - Bar geometry, in the sprite's normalised quad space [0,1]^2, for
//   alpha = percentage / 100:
//       half = ((1 - rate) + rate * alpha) / 2     (per axis)
//       [min, max] = [midpoint - half, midpoint + half], slid back inside
//       [0, 1] when it sticks out on one side.
//   So rate (0, 1) with midpoint (0, 0) fills from the bottom upwards at
//   full width, rate (1, 0) with midpoint (0, y) from the left, and a
//   midpoint of 0.5 grows from the centre. The texture is cut with the
//   quad: the visible part shows exactly the texels it covers when full.
// - Only the bar type is built (the game uses no other).
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { BAR };

    // Null (one log line) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    bool initWithSprite(Sprite* sprite);
    std::string getDescription() const override { return "ProgressTimer"; }

    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);

    Type getType() const { return m_type; }
    void setType(Type type) { m_type = type; }

    float getPercentage() const { return m_percentage; }
    void setPercentage(float percentage);

    const Vec2& getMidpoint() const { return m_midpoint; }
    // Clamped into [0, 1] per axis.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // Clamped into [0, 1] per axis.
    void setBarChangeRate(const Vec2& rate);

    // The part of the sprite's quad shown now, in the timer's node space
    // (an empty rect at 0 percent).
    Rect getVisibleRect() const;

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;
    // The shown part of the quad in normalised quad space; false when empty.
    bool visibleSpan(Vec2& min, Vec2& max) const;

    Sprite* m_sprite = nullptr;
    Type m_type = Type::BAR;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5, 0.5};
    Vec2 m_barChangeRate{1, 1};
};

}  // namespace engine
