/*
 * Draws part of a sprite's texture, cut to a rectangle worked out from a percentage, a midpoint
 * and a change rate. visibleSpan computes that part in normalised space; getVisibleRect scales it
 * to node space and draw maps the same span to texels, so shape and picture are cut alike. The
 * span is not cached, so a new percentage, or a change to the sprite's texture rect or flips,
 * shows at the next draw. Content size, however, is copied from the sprite in setSprite alone.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sprite)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::~ProgressTimer() {
    if (m_sprite) m_sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    if (!sprite) {
        log("ProgressTimer: no sprite to show");
        return false;
    }
    setAnchorPoint(Vec2(0.5, 0.5));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    // Retained before the old sprite is released, in case the old one holds the last reference to
    // the new.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    // Null is allowed here, unlike in initWithSprite: the timer then has no size and visibleSpan
    // reports nothing to show.
    if (!m_sprite) {
        setContentSize(Size::ZERO);
        return;
    }
    setContentSize(m_sprite->getContentSize());
    // The Node versions are called on purpose: values flow from sprite to timer here, and the
    // overrides would write them back to the sprite.
    Node::setColor(m_sprite->getColor());
    Node::setOpacity(m_sprite->getOpacity());
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { m_midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { m_barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

// Callers must test the result before using min and max, which an early return leaves unset. A
// true result also guarantees a sprite, which getVisibleRect and draw rely on.
bool ProgressTimer::visibleSpan(Vec2& min, Vec2& max) const {
    if (!m_sprite || m_percentage <= 0) return false;
    const double alpha = m_percentage / 100.0;
    auto axis = [alpha](double mid, double rate, double& lo, double& hi) {
        // At 30 percent, rate 1 gives half 0.15: midpoint 0 spans [-0.15, 0.15] and slides to [0,
        // 0.3], while midpoint 1 ends at [0.7, 1]. Rate 0 gives half 0.5, so the axis is full for
        // any midpoint.
        const double half = ((1.0 - rate) + rate * alpha) * 0.5;
        lo = mid - half;
        hi = mid + half;
        if (lo < 0) {
            hi += -lo;
            lo = 0;
        }
        if (hi > 1) {
            lo -= hi - 1;
            hi = 1;
        }
        // The length is at most 1, so after sliding this removes just rounding residue.
        lo = clamp01(lo);
        hi = clamp01(hi);
    };
    axis(m_midpoint.x, m_barChangeRate.x, min.x, max.x);
    axis(m_midpoint.y, m_barChangeRate.y, min.y, max.y);
    return max.x > min.x && max.y > min.y;
}

// The sprite's offset is added so that the cut lines up with its quad. A texture rect 200 wide
// with span [0, 0.3] gives a width of 60.
Rect ProgressTimer::getVisibleRect() const {
    Vec2 min, max;
    if (!visibleSpan(min, max)) return Rect::ZERO;
    const Vec2 o = m_sprite->getOffsetPosition();
    const Size s = m_sprite->getTextureRect().size;
    return Rect(o.x + min.x * s.width, o.y + min.y * s.height, (max.x - min.x) * s.width,
                (max.y - min.y) * s.height);
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    Vec2 min, max;
    if (!visibleSpan(min, max)) return;
    Texture2D* texture = m_sprite->getTexture();
    const Rect tr = m_sprite->getTextureRect();
    // Written as a negated comparison so that NaN sizes are turned away along with zero and
    // negative ones.
    if (!(tr.size.width > 0) || !(tr.size.height > 0)) return;

    // Texel-space corners of the sprite's whole quad, as the sprite itself
    // maps them (flips and rotated sheet frames included).
    Vec2 bl, br, tl;
    if (!m_sprite->isTextureRectRotated()) {
        // Texture y grows downwards, so the quad's bottom edge takes the rect's largest y.
        double l = tr.getMinX(), r = tr.getMaxX(), top = tr.getMinY(), bottom = tr.getMaxY();
        if (m_sprite->isFlippedX()) std::swap(l, r);
        if (m_sprite->isFlippedY()) std::swap(top, bottom);
        bl = Vec2(l, bottom);
        br = Vec2(r, bottom);
        tl = Vec2(l, top);
    } else {
        // A rotated frame lies on its side in the sheet, so width and height trade places: 40 x 10
        // at (100, 50) covers x 100 to 110 and y 50 to 90. The quad's x axis runs down the sheet
        // and its y axis to the right, which is why a horizontal flip swaps top and bottom here.
        double l = tr.getMinX(), r = tr.getMinX() + tr.size.height;
        double top = tr.getMinY(), bottom = tr.getMinY() + tr.size.width;
        if (m_sprite->isFlippedX()) std::swap(top, bottom);
        if (m_sprite->isFlippedY()) std::swap(l, r);
        bl = Vec2(l, top);
        br = Vec2(l, bottom);
        tl = Vec2(r, top);
    }
    // Bilinear in the quad's normalised space; the quad is a parallelogram
    // in texel space, so three corners fix it.
    auto texAt = [&](double u, double v) { return bl + (br - bl) * u + (tl - bl) * v; };

    const Color4B vc = Renderer::vertexColor(m_displayedColor, m_displayedOpacity,
                                             texture ? texture->hasPremultipliedAlpha() : true);
    const Rect local = getVisibleRect();
    if (!texture) {
        renderer->drawSolidQuad(local, transform, vc, m_sprite->getBlendFunc());
        return;
    }
    TexturedQuad q;
    q.texture = texture;
    q.localRect = local;
    q.texBL = texAt(min.x, min.y);
    q.texBR = texAt(max.x, min.y);
    q.texTL = texAt(min.x, max.y);
    q.transform = transform;
    q.color = vc;
    q.blend = m_sprite->getBlendFunc();
    renderer->drawQuad(q);
}

}  // namespace engine
