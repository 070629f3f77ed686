/*
 * Keeps the current renderer, transform and colour in file-wide state, which Pass sets for a scope
 * and drawLine reads to draw one quad at once.
 */
#include "engine/render/DrawPrimitives.h"

#include <vector>

#include "engine/base/BlendFunc.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace DrawPrimitives {

namespace {
Renderer* g_renderer = nullptr;
const AffineTransform* g_transform = nullptr;
Color4F g_color(1, 1, 1, 1);
}  // namespace

// Only the transform's address is kept, so the object passed in must outlive the pass.
Pass::Pass(Renderer* renderer, const AffineTransform& transform)
    : m_pPreviousRenderer(g_renderer), m_pPreviousTransform(g_transform) {
    g_renderer = renderer;
    g_transform = &transform;
}

// Puts back what the constructor found, so nested passes must end in reverse order of their
// opening.
Pass::~Pass() {
    g_renderer = m_pPreviousRenderer;
    g_transform = m_pPreviousTransform;
}

void setDrawColor4F(float r, float g, float b, float a) { g_color = Color4F(r, g, b, a); }

void drawLine(const Vec2& origin, const Vec2& destination) {
    if (!g_renderer || !g_transform) return;
    const std::vector<Vec2> quad = DrawNode::lineQuad(origin, destination, 0.5);
    // The alpha byte is computed first because each colour channel is premultiplied by it.
    const auto a = static_cast<uint8_t>(floatToByte(g_color.a));
    const Color4B colour(static_cast<uint8_t>(mul255(floatToByte(g_color.r), a)),
                         static_cast<uint8_t>(mul255(floatToByte(g_color.g), a)),
                         static_cast<uint8_t>(mul255(floatToByte(g_color.b), a)), a);
    g_renderer->drawPolygon(quad.data(), quad.size(), *g_transform, colour, BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace DrawPrimitives
}  // namespace engine
