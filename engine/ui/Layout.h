// Layout: the panel widget. It can fill its rect with a colour and show a
// background picture, clip its children to its rect, and place children by
// their layout parameters.
//
// Rules:
//  - Anchor (0, 0) and no touch by default (a touch-enabled panel swallows
//    what lands on it).
//  - Background colour: NONE or SOLID (GRADIENT is drawn with the start
//    colour); colour opacity times the panel's displayed opacity; drawn
//    below the background picture, which sits at the panel's centre at its
//    own size (stretched to the panel when scale-9 is on).
//  - Clipping (off by default): children are drawn only inside the panel's
//    rect (the screen-aligned box of it), and touches outside it do not
//    reach widgets inside it.
//  - Layout types: ABSOLUTE leaves children where they are; VERTICAL and
//    HORIZONTAL stack widget children from the top / the left with their
//    margins and linear gravity; RELATIVE places widget children that have
//    a relative parameter aligned to the panel's edges, inset by their
//    margins (PARENT_* and CENTER_IN_PARENT). Placing happens before the
//    panel is next visited, when children, sizes or parameters changed
//    (requestDoLayout); changing a margin alone does not move anything.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    ENGINE_CREATE_FUNC(Layout)
    ~Layout() override;
    bool init() override;

    std::string getDescription() const override { return "Layout"; }

    // ---- background ----
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();
    const std::string& getBackGroundImageFile() const { return m_backGroundImageFileName; }
    Size getBackGroundImageTextureSize() const;
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_backGroundScale9Enabled; }
    void setBackGroundColorType(BackGroundColorType type) { m_colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color) { m_color = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        m_color = start;
        m_endColor = end;
    }
    const Color3B& getBackGroundColor() const { return m_color; }
    const Color3B& getBackGroundEndColor() const { return m_endColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { m_colorOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_colorOpacity; }

    // ---- clipping ----
    virtual void setClippingEnabled(bool enabled) { m_clippingEnabled = enabled; }
    bool isClippingEnabled() const { return m_clippingEnabled; }
    void setClippingType(ClippingType type) { m_clippingType = type; }
    ClippingType getClippingType() const { return m_clippingType; }

    // ---- layout ----
    virtual void setLayoutType(Type type);
    Type getLayoutType() const { return m_layoutType; }
    void requestDoLayout() { m_doLayoutDirty = true; }
    virtual void doLayout();

    // ---- node overrides ----
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Layout();
    void onSizeChanged() override;
    void layoutRelative();
    void layoutLinear(bool vertical);
    // The size children are placed in (the inner container's for a scroll view).
    virtual Size getLayoutContentSize() const { return getContentSize(); }

    std::string m_backGroundImageFileName;
    Sprite* m_backGroundImage = nullptr;  // protected child
    bool m_backGroundScale9Enabled = false;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_color = Color3B::WHITE;
    Color3B m_endColor = Color3B::WHITE;
    uint8_t m_colorOpacity = 255;
    bool m_clippingEnabled = false;
    ClippingType m_clippingType = ClippingType::STENCIL;
    Type m_layoutType = Type::ABSOLUTE;
    bool m_doLayoutDirty = true;
};

}  // namespace ui
}  // namespace engine
