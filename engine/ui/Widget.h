// UI widgets: the base Widget, layout parameters and margins.
//
// A widget is a node that can take touches and report them to one callback
// `(Ref* sender, TouchEventType)`: BEGAN 0, MOVED 1, ENDED 2, CANCELED 3.
// Rules (the game relies on each):
//  - Only a touch-enabled widget listens (one-by-one, scene-graph priority,
//    swallowing by default), so the front-most widget under a finger gets
//    it. A touch begins on a widget only when the widget is visible,
//    enabled, every ancestor is visible, every widget ancestor is enabled,
//    the point lies in the widget's rect in its own space (content size,
//    edges inside) and inside every clipping ancestor.
//  - ENDED is reported only when the touch is released inside the widget
//    (and no scroll view took the drag over); any other end is CANCELED.
//    The click listener follows ENDED.
//  - addTouchEventListener / addClickEventListener replace the earlier one.
//  - A widget keeps itself alive across its own callbacks, so a callback may
//    remove the widget or its parent; callbacks are copied before the call,
//    so one may also replace itself.
//  - Touches are passed up the widget parents (interceptTouchEvent) before
//    the callback; a scroll view uses this to take over a drag that began
//    on a child: once the finger has moved more than the scroll view's
//    threshold from where it began, the child's press is cancelled for good
//    and the scroll view scrolls.
//  - setEnabled(false) shows the disabled state; highlighted = pressed.
//  - Opacity and colour cascade to children and to the widget's own
//    renderers (pictures, titles), which are kept outside getChildren()
//    and drawn before the children of z-order 0 and above. Children below
//    zero are drawn under the widget's own drawing, as for any node.
//  - getLayoutParameter() never answers null: a widget without one gets an
//    empty linear parameter (margin 0) on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;
class Event;
class EventListenerTouchOneByOne;

namespace ui {

struct Margin {
    float left = 0, top = 0, right = 0, bottom = 0;
    Margin() = default;
    Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    void setMargin(float l, float t, float r, float b) { left = l; top = t; right = r; bottom = b; }
    bool equals(const Margin& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator==(const Margin& o) const { return equals(o); }
    static const Margin ZERO;
};

class LayoutParameter : public Ref {
public:
    enum class Type { NONE, LINEAR, RELATIVE };
    static LayoutParameter* create();
    void setMargin(const Margin& margin) { m_margin = margin; }
    const Margin& getMargin() const { return m_margin; }
    Type getLayoutType() const { return m_type; }
    virtual LayoutParameter* clone();

protected:
    LayoutParameter() = default;
    Margin m_margin;
    Type m_type = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };
    static LinearLayoutParameter* create();
    void setGravity(LinearGravity g) { m_gravity = g; }
    LinearGravity getGravity() const { return m_gravity; }
    LayoutParameter* clone() override;

protected:
    LinearLayoutParameter() { m_type = Type::LINEAR; }
    LinearGravity m_gravity = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    // Only the PARENT_* and CENTER_IN_PARENT alignments place a widget; the
    // others are kept for reading and leave it where it is.
    enum class RelativeAlign {
        NONE,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
        LOCATION_ABOVE_LEFTALIGN,
        LOCATION_ABOVE_CENTER,
        LOCATION_ABOVE_RIGHTALIGN,
        LOCATION_LEFT_OF_TOPALIGN,
        LOCATION_LEFT_OF_CENTER,
        LOCATION_LEFT_OF_BOTTOMALIGN,
        LOCATION_RIGHT_OF_TOPALIGN,
        LOCATION_RIGHT_OF_CENTER,
        LOCATION_RIGHT_OF_BOTTOMALIGN,
        LOCATION_BELOW_LEFTALIGN,
        LOCATION_BELOW_CENTER,
        LOCATION_BELOW_RIGHTALIGN,
    };
    static RelativeLayoutParameter* create();
    void setAlign(RelativeAlign a) { m_align = a; }
    RelativeAlign getAlign() const { return m_align; }
    void setRelativeToWidgetName(const std::string& n) { m_relativeWidgetName = n; }
    const std::string& getRelativeToWidgetName() const { return m_relativeWidgetName; }
    void setRelativeName(const std::string& n) { m_relativeLayoutName = n; }
    const std::string& getRelativeName() const { return m_relativeLayoutName; }
    LayoutParameter* clone() override;

protected:
    RelativeLayoutParameter() { m_type = Type::RELATIVE; }
    RelativeAlign m_align = RelativeAlign::NONE;
    std::string m_relativeWidgetName;
    std::string m_relativeLayoutName;
};

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3, CANCELLED = 3 };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    ENGINE_CREATE_FUNC(Widget)
    ~Widget() override;
    bool init() override;

    std::string getDescription() const override { return "Widget"; }

    // ---- state ----
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bright; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlight; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { m_propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return m_propagateTouchEvents; }

    // ---- callbacks ----
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { m_touchEventCallback = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { m_clickEventCallback = callback; }

    // ---- touch handling (the listener calls these; tests may too) ----
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch on `sender` (this widget or a descendant) passes through
    // every widget ancestor; the default passes it on upwards.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // A parent (scroll view) took the press over: it ends as CANCELED.
    void cancelTouchForParent();
    const Vec2& getTouchBeganPosition() const { return m_touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return m_touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return m_touchEndPosition; }
    EventListenerTouchOneByOne* getTouchListener() const { return m_touchListener; }

    Widget* getWidgetParent() const;
    bool isAncestorsEnabled() const;
    static bool isAncestorsVisible(const Node* node);

    // ---- layout ----
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter();
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }
    const Size& getCustomSize() const { return m_customSize; }
    virtual Size getVirtualRendererSize() const { return m_contentSize; }
    virtual Node* getVirtualRenderer() { return this; }
    Vec2 getWorldPosition() const;

    // Called when the widget leaves the stage (first thing in onExit) and
    // when it enters it (last thing in onEnter).
    void setOnExitCallback(const std::function<void()>& callback) { m_onExitCallback = callback; }
    void setOnEnterCallback(const std::function<void()>& callback) { m_onEnterCallback = callback; }

    // ---- renderers (outside getChildren) ----
    void addProtectedChild(Node* child, int localZOrder = 0);
    void removeProtectedChild(Node* child);
    const Vector<Node*>& getProtectedChildren() const { return m_protectedChildren; }

    // ---- node overrides ----
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Widget();
    // Calls the touch callback (and the click callback for ENDED), keeping
    // this widget alive.
    virtual void pushDownEvent();
    virtual void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    void callTouchCallback(TouchEventType type);

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void onSizeChanged();
    // Picture widgets: the content size follows the picture unless sizes
    // are custom (ignoreContentAdaptWithSize(false)).
    void updateContentSizeWithTextureSize(const Size& textureSize);
    // Places (and for custom sizes scales) a renderer to fill the widget.
    void fitRenderer(Node* renderer, const Size& textureSize);

    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlight = false;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_propagateTouchEvents = true;
    bool m_hitted = false;
    bool m_touchCancelledByParent = false;
    bool m_ignoreSize = false;
    Size m_customSize;
    Vec2 m_touchBeganPosition, m_touchMovePosition, m_touchEndPosition;
    ccWidgetTouchCallback m_touchEventCallback;
    ccWidgetClickCallback m_clickEventCallback;
    EventListenerTouchOneByOne* m_touchListener = nullptr;
    LayoutParameter* m_layoutParameter = nullptr;
    Vector<Node*> m_protectedChildren;
    bool m_protectedDirty = false;
    std::function<void()> m_onExitCallback;
    std::function<void()> m_onEnterCallback;
};

}  // namespace ui
}  // namespace engine
