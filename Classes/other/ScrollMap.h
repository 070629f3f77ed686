// ScrollMap: a horizontally scrolling map layer set up from
// "ScrollMapConfig.plist": a scrolling background strip carrying tappable
// item pictures, and a second background below it that follows the scroll
// at a slower rate (parallax).
//
// Rules:
// - The map fills the visible size, anchor (0, 0) taken into account, and is
//   an invisible colour layer. Its scroll view (view size = visible size,
//   horizontal, touch enabled, z-order 1) scrolls a container sized like
//   the scrolling background; the parallax background is the map's own
//   child below the scroll view. Both backgrounds sit at anchor (0, 0.5),
//   position (0, container height / 2).
// - Config keys: "bg" (parallax picture), "scrollbg" (scrolling picture; its
//   size is the content size), "bgmoverate" (float text), "items" (array of
//   dictionaries: "file", "pos" as "x,y" in content coordinates, "tag").
// - On every scroll the parallax background's x = container x x rate.
// - Each item has its own one-by-one touch listener that does not swallow,
//   so the scroll view below still drags the map. A press is claimed when
//   the item and all its ancestors are visible and the touch is inside the
//   item's bounding box. Once the finger has moved more than 10 points in x
//   or y (in one event or in all since the press) the press is a drag. A
//   release that is no drag calls the click callback with the item sprite
//   and its index in the file's "items" array (0-based). A cancelled touch
//   never clicks. The moved flag is kept as the text "true"/"false" in the
//   item sprite's user object (a MovedFlag).
// - Bad data never stops the map: a missing or unreadable config (the
//   reader logs it), or one without a loadable "scrollbg", gives an empty
//   map (no backgrounds, no items, a container of the visible size). A
//   missing "bg" leaves out the parallax layer only. An item that is not a
//   dictionary or whose picture does not load is skipped (later items keep
//   their file index). A "pos" without two numbers counts the missing ones
//   as 0. Each such problem gives one log line naming the file.
// - The item listeners reach the map through a weak handle, so an item
//   sprite kept alive after the map is gone never calls into it.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/extension/ScrollView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"

class ScrollMap : public engine::LayerColor, public engine::extension::ScrollViewDelegate {
public:
    using ItemClickCallback = std::function<void(engine::Sprite* item, int index)>;

    // The text an item sprite carries as its user object.
    class MovedFlag : public engine::Ref {
    public:
        explicit MovedFlag(std::string text) : m_text(std::move(text)) {}
        const std::string& text() const { return m_text; }
        void setText(std::string text) { m_text = std::move(text); }

    private:
        std::string m_text;
    };

    static constexpr const char* kConfigFile = "ScrollMapConfig.plist";

    ENGINE_CREATE_FUNC(ScrollMap)
    ~ScrollMap() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void scrollViewDidScroll(engine::extension::ScrollView* view) override;
    void scrollViewDidZoom(engine::extension::ScrollView* view) override;

    void setItemClickListener(ItemClickCallback callback);

    // "x,y" -> (x, y): the text split at commas, the first two numbers as x
    // and y; a missing or non-numeric part counts as 0.
    static engine::Vec2 split2Vec(const std::string& text);

    const engine::Size& getViewSize() const { return m_viewSize; }
    engine::LayerColor* getContainer() const { return m_pContainer; }
    engine::extension::ScrollView* getScrollView() const { return m_pScrollView; }
    engine::Sprite* getBackground() const { return m_pBg; }
    engine::Sprite* getScrollBackground() const { return m_pScrollBg; }
    float getParallaxRate() const { return m_fBgMoveRate; }
    const std::vector<engine::Sprite*>& getItems() const { return m_items; }

protected:
    ScrollMap() = default;

    void loadConfig();
    void initContainer();
    void addSpriteTouchEvent(engine::Sprite* sprite, int index);
    static bool isAncestorsVisible(engine::Node* node);

private:
    engine::Size m_viewSize;
    engine::LayerColor* m_pContainer = nullptr;
    engine::extension::ScrollView* m_pScrollView = nullptr;
    engine::Sprite* m_pBg = nullptr;        // the map's child
    engine::Sprite* m_pScrollBg = nullptr;  // the container's child
    float m_fBgMoveRate = 0;
    std::vector<engine::Sprite*> m_items;  // retained
    // Shared with the item listeners, which hold it weakly.
    std::shared_ptr<ItemClickCallback> m_pItemClick = std::make_shared<ItemClickCallback>();
};
