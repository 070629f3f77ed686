// The tool bar of a care scene: a transparent strip as wide as the visible
// area showing one page of tools at a time, paged by swiping, with a row of
// page dots, from which the player pulls a tool up onto the model.
//
// Rules:
// - Every press inside the strip (its own space, (0,0) to its content size,
//   edges inside) is claimed and swallowed here and handed to the tool
//   manager; presses outside are left to what lies below. While hidden (or
//   an ancestor is), or while m_bBusy is set, the bar claims nothing. One
//   finger at a time: another touch inside the strip during a press is
//   claimed and ignored.
// - The first 10 points of a press on a tool decide: a move within 45
//   degrees of the horizontal swipes the pages (the tool goes back to the
//   bar), a steeper one pulls the tool out. A swipe that began on a tool
//   and climbs 30 points pulls the tool out after all. With one page there
//   is no swiping.
// - Pages are laid side by side, page i at x = (i - current) * width; the
//   first page never leaves the left edge to the right, the last never the
//   right edge to the left. A release past a tenth of the width turns the
//   page (m_fnPageChanged(new page from 1), at the start of the 0.2 s snap);
//   otherwise the pages snap back without a call.
// - Tools stand on the bottom margin; while page dots are shown they stand
//   at least kDotClearance points above the row of dots at the bottom of
//   the bar, so that no dot covers a tool.
// - Layout (page positions, dots) runs just before the bar is drawn when it
//   is due, so it happens only while the bar is visible. Auto-scroll runs in
//   the bar's per-frame update while it is on the stage.
// - The bar keeps its anchor for positioning (anchor (0.5, 0.5) from
//   create; the care layers move it to (0.5, 0)). Page layers have anchor
//   (0, 0) so that their edges are their positions.
// - Tools are addressed as (page, index), both from 1 (getTool). Pages,
//   tools and dots are retained by the bar.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "engine/scene/LayerColor.h"

namespace engine {
class Layer;
class Sprite;
class Touch;
class Event;
}  // namespace engine
class Tool;

class ToolPageControl : public engine::LayerColor {
public:
    static ToolPageControl* create(float height);
    ~ToolPageControl() override;
    std::string getDescription() const override { return "ToolPageControl"; }

    bool initWithHeight(float height);
    void onEnter() override;
    void update(float dt) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform,
               uint32_t parentFlags) override;

    virtual bool scrollPages(float dx);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch, bool notice);
    virtual void doLayout();

    void setMarginBottom(float margin) { m_fMarginBottom = margin; }
    void addTool(Tool* tool, int page);
    void addTool(Tool* tool);
    int getPageCount() const { return static_cast<int>(m_vPages.size()); }
    engine::Vector<engine::Layer*>& getPages() { return m_vPages; }
    int getCurPageIndex() const { return m_nCurPage; }
    Tool* getTool(int page, int index) const;
    void setPage(int page);
    void scrollToPage(int page, float duration, std::function<void(int)> done);
    void scrollToPage(int page, bool notice);
    void setIndicate(const std::string& normal, const std::string& selected);
    bool canDragTool(const engine::Vec2& delta) const;
    // Reads a tool list kept as a property-list array of arrays (one array
    // a page). Nothing is built from it: `tools` is emptied, the file read,
    // and an entry that is not an array logged with the path.
    void loadToolConfig(const std::string& path, engine::Vector<Tool*>& tools);

    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);

    engine::Vector<engine::Sprite*> m_vDots;
    std::string m_sNormalDot;
    std::string m_sSelectedDot;
    float m_fDotWidth = 0;
    float m_fDotHeight = 0;
    bool m_bShowDots = false;
    bool m_bPaging = false;
    float m_fMarginBottom = 0;
    float m_fDecideMove = 0;
    bool m_bBusy = false;
    bool m_bToolPressed = false;
    bool m_bToolOut = false;
    engine::Vector<engine::Layer*> m_vPages;
    engine::Vector<Tool*> m_vAllTools;
    std::vector<engine::Vector<Tool*>> m_vPageTools;
    float m_fPullUp = 0;
    std::function<void(int)> m_fnPageChanged;
    bool m_bAutoScroll = false;
    float m_fAutoDistance = 0;
    float m_fAutoSpeed = 0;
    int m_nAutoDirection = 1;
    int m_nCurPage = 0;
    int m_nDragDirection = 1;
    engine::Layer* m_pFirstPage = nullptr;
    engine::Layer* m_pLastPage = nullptr;
    float m_fLeftBoundary = 0;
    float m_fRightBoundary = 0;
    bool m_bLayoutDue = false;
    // The touch of the press in progress (not retained: the dispatcher keeps
    // it alive until its end, which clears this).
    engine::Touch* m_pPressTouch = nullptr;

    static constexpr float kDecideDistance = 10.0f;
    static constexpr float kPullUpDistance = 30.0f;
    static constexpr float kSnapDuration = 0.2f;
    static constexpr int kDotTag = 1000;
    static constexpr int kDotSelectedTag = 1001;
    static constexpr int kDotZ = 100;
    static constexpr float kDotGap = 20.0f;
    static constexpr float kDotClearance = 5.0f;

private:
    ToolPageControl() = default;
    engine::Layer* appendPage();
    void addDot();
    void layoutPage(size_t page);
    void layoutDots();
    // The y of the tools' bottom edges in their pages.
    float toolBaseline() const;
    void startAutoScroll(float distance, float speed);
    static float leftEdge(engine::Layer* page);
};
