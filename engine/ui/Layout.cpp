/*
 * Paints a panel's background, clips its contents and positions its child widgets. Changes to
 * children, size or layout type only raise a dirty flag; the next visit of the visible panel runs
 * doLayout once, before the children are visited. Placement works in the panel's own coordinates
 * with y growing upwards, and sets each widget's anchor point position, not its corner. The
 * background sprite is a protected child, refitted whenever the size, the picture or the scale-9
 * setting changes.
 */
#include "engine/ui/Layout.h"

#include <new>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace ui {

Layout::Layout() = default;
Layout::~Layout() = default;

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    // A panel has a size of its own, not one taken from its contents.
    m_ignoreSize = false;
    return true;
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType) {
    if (fileName.empty()) {
        removeBackGroundImage();
        return;
    }
    m_backGroundImageFileName = fileName;
    // An existing sprite is reused with a new texture; a sprite is created only when there is
    // none, so the panel holds at most one background.
    if (!m_backGroundImage) {
        m_backGroundImage = Sprite::create(fileName);
        if (!m_backGroundImage) return;  // the picture's own log line says why
        addProtectedChild(m_backGroundImage, -1);
    } else {
        m_backGroundImage->setTexture(fileName);
    }
    // The new picture may differ in size, so its position and scale are worked out again.
    onSizeChanged();
}

void Layout::removeBackGroundImage() {
    if (m_backGroundImage) removeProtectedChild(m_backGroundImage);
    // Cleared along with the removal, because later size changes test this pointer before using
    // the sprite.
    m_backGroundImage = nullptr;
    m_backGroundImageFileName.clear();
}

Size Layout::getBackGroundImageTextureSize() const {
    return m_backGroundImage ? m_backGroundImage->getContentSize() : Size::ZERO;
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    m_backGroundScale9Enabled = enabled;
    // Reuses the fitting code there, which also requests a new placement of the children.
    onSizeChanged();
}

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    m_doLayoutDirty = true;
    if (m_backGroundImage) {
        const Size& cs = getContentSize();
        m_backGroundImage->setPosition(Vec2(cs.width / 2, cs.height / 2));
        Size tex = m_backGroundImage->getContentSize();
        // The size test avoids dividing by zero for an empty picture. A 50 x 50 picture in a 200 x
        // 100 panel gets scale (4, 2) when stretched, and scale 1 otherwise; its position is (100,
        // 50) either way.
        if (m_backGroundScale9Enabled && tex.width > 0 && tex.height > 0)
            m_backGroundImage->setScale(cs.width / tex.width, cs.height / tex.height);
        else
            m_backGroundImage->setScale(1.0);
    }
}

void Layout::setLayoutType(Type type) {
    m_layoutType = type;
    m_doLayoutDirty = true;
}

// The shorter overloads fill in the child's own z and tag and end in the three-argument one, which
// raises the dirty flag. A null child is passed on with 0 and -1 rather than dereferenced here.
void Layout::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1); }

void Layout::addChild(Node* child, int z) { addChild(child, z, child ? child->getTag() : -1); }

void Layout::addChild(Node* child, int z, int tag) {
    Widget::addChild(child, z, tag);
    m_doLayoutDirty = true;
}

void Layout::addChild(Node* child, int z, const std::string& name) {
    Widget::addChild(child, z, name);
    m_doLayoutDirty = true;
}

void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    m_doLayoutDirty = true;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_doLayoutDirty = true;
}

void Layout::doLayout() {
    // Cleared before placing, so a request raised during the placement survives until the next
    // visit.
    m_doLayoutDirty = false;
    switch (m_layoutType) {
        case Type::ABSOLUTE:
            break;
        case Type::VERTICAL:
            layoutLinear(true);
            break;
        case Type::HORIZONTAL:
            layoutLinear(false);
            break;
        case Type::RELATIVE:
            layoutRelative();
            break;
    }
}

void Layout::layoutRelative() {
    using Align = RelativeLayoutParameter::RelativeAlign;
    const Size area = getLayoutContentSize();
    for (Node* node : m_children) {
        auto* w = dynamic_cast<Widget*>(node);
        if (!w) continue;
        auto* rp = dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter());
        // Widgets without a relative parameter keep the position they have.
        if (!rp) continue;
        const Margin& m = rp->getMargin();
        const Size& cs = w->getContentSize();
        const Vec2& ap = w->getAnchorPoint();
        // Each candidate is an edge, moved in by the margin and then by the part of the widget
        // between that edge and its anchor. With area width 400, widget width 100, anchor x 0.5
        // and right margin 10, right is 400 - 10 - 50 = 340, which puts the widget's right edge at
        // 390.
        double left = m.left + ap.x * cs.width;
        double right = area.width - m.right - (1 - ap.x) * cs.width;
        // The centred positions ignore margins on their axis.
        double centreX = (area.width - cs.width) / 2 + ap.x * cs.width;
        double top = area.height - m.top - (1 - ap.y) * cs.height;
        double bottom = m.bottom + ap.y * cs.height;
        double centreY = (area.height - cs.height) / 2 + ap.y * cs.height;
        Vec2 p = w->getPosition();
        switch (rp->getAlign()) {
            case Align::PARENT_TOP_LEFT: p = Vec2(left, top); break;
            case Align::PARENT_TOP_CENTER_HORIZONTAL: p = Vec2(centreX, top); break;
            case Align::PARENT_TOP_RIGHT: p = Vec2(right, top); break;
            case Align::PARENT_LEFT_CENTER_VERTICAL: p = Vec2(left, centreY); break;
            case Align::CENTER_IN_PARENT: p = Vec2(centreX, centreY); break;
            case Align::PARENT_RIGHT_CENTER_VERTICAL: p = Vec2(right, centreY); break;
            case Align::PARENT_LEFT_BOTTOM: p = Vec2(left, bottom); break;
            case Align::PARENT_BOTTOM_CENTER_HORIZONTAL: p = Vec2(centreX, bottom); break;
            case Align::PARENT_RIGHT_BOTTOM: p = Vec2(right, bottom); break;
            default: break;  // NONE and placements relative to siblings: left as is
        }
        w->setPosition(p);
    }
}

void Layout::layoutLinear(bool vertical) {
    using Gravity = LinearLayoutParameter::LinearGravity;
    const Size area = getLayoutContentSize();
    // The cursor is the edge where the next widget's margin begins: the top edge moving down, or
    // the left edge moving right.
    double cursor = vertical ? area.height : 0;
    for (Node* node : m_children) {
        auto* w = dynamic_cast<Widget*>(node);
        // Nodes that are not widgets are neither moved nor given room in the stack.
        if (!w) continue;
        LayoutParameter* lp = w->getLayoutParameter();
        auto* linear = dynamic_cast<LinearLayoutParameter*>(lp);
        Gravity g = linear ? linear->getGravity() : Gravity::NONE;
        const Margin& m = lp->getMargin();
        const Size& cs = w->getContentSize();
        const Vec2& ap = w->getAnchorPoint();
        if (vertical) {
            double y = cursor - m.top - (1 - ap.y) * cs.height;
            double x = m.left + ap.x * cs.width;
            // Gravity acts only across the stacking direction; values that belong to the other
            // direction fall through to the default, left here and top in the horizontal case.
            if (g == Gravity::RIGHT) x = area.width - m.right - (1 - ap.x) * cs.width;
            if (g == Gravity::CENTER_HORIZONTAL) x = (area.width - cs.width) / 2 + ap.x * cs.width;
            w->setPosition(Vec2(x, y));
            // Steps from the anchor to the widget's bottom edge, then past its margin. From cursor
            // 300, a widget 40 high with anchor y 0.5, top margin 10 and bottom margin 5 gets y =
            // 270 and leaves the cursor at 245.
            cursor = y - ap.y * cs.height - m.bottom;
        } else {
            double x = cursor + m.left + ap.x * cs.width;
            double y = area.height - m.top - (1 - ap.y) * cs.height;
            if (g == Gravity::BOTTOM) y = m.bottom + ap.y * cs.height;
            if (g == Gravity::CENTER_VERTICAL) y = (area.height - cs.height) / 2 + ap.y * cs.height;
            w->setPosition(Vec2(x, y));
            // From cursor 0, a widget 40 wide with anchor x 0.5 and side margins of 5 gets x = 25
            // and leaves the cursor at 50.
            cursor = x + (1 - ap.x) * cs.width + m.right;
        }
    }
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // A hidden panel keeps its dirty flag, so the pending placement happens once it is visited
    // while visible.
    if (!m_visible) return;
    if (m_doLayoutDirty) doLayout();
    // Held in a local so that push and pop stay paired even if clipping is switched while the
    // children are visited. Without a renderer the placement and the visit still run, but nothing
    // is clipped.
    bool clip = renderer && m_clippingEnabled;
    if (clip) {
        AffineTransform mv = parentTransform.concat(getNodeToParentTransform());
        // The scissor needs the panel's rect after all parent transforms, hence the concatenation
        // with this node's own.
        renderer->pushScissor(mv.applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height)));
    }
    Widget::visit(renderer, parentTransform, parentFlags);
    if (clip) renderer->popScissor();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer || m_colorType == BackGroundColorType::NONE) return;
    // Both opacities run from 0 to 255, so the product is scaled back by 255: 128 and 128 give 64,
    // the fraction dropped. The colour channels are combined with the displayed colour in the same
    // way.
    auto alpha = static_cast<uint8_t>(m_colorOpacity * m_displayedOpacity / 255);
    Color3B c(static_cast<uint8_t>(m_color.r * m_displayedColor.r / 255),
              static_cast<uint8_t>(m_color.g * m_displayedColor.g / 255),
              static_cast<uint8_t>(m_color.b * m_displayedColor.b / 255));
    renderer->drawSolidQuad(Rect(0, 0, m_contentSize.width, m_contentSize.height), transform, Color4B(c, alpha),
                            BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace ui
}  // namespace engine
