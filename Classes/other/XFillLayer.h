// XFillLayer: an endless horizontal strip of numbered picture tiles, used
// for the slow ground behind the street.
//
// Rules:
// - The folder holds "res.plist", an array of size texts ("{w,h}"), one per
//   tile, and the pictures "1.png" .. "N.png". Only the widths matter; the
//   sequence repeats without end both ways, one period being the sum of the
//   widths (each addition truncated to an integer).
// - Only the tiles near the window exist: a layout starts with the tile
//   under the world point (-1500, 0) and goes on until the listed widths
//   cover the visible width + 3000. When another tile becomes the first one
//   needed, all tiles are thrown away and laid out again (with one tile in
//   the list, every frame). Every tile's left edge lies at its computed x,
//   whatever anchor the tiles are given (setItemAnchorPoint, next layout).
// - The tile under the layout point and the period it lies in come from one
//   floor division of the truncated local x, so the two always agree, also
//   within a point of a period boundary.
// - The first layout loads its pictures at once; later ones through the
//   texture cache in the background. A picture that arrives after a newer
//   layout is still added where it was computed; the next layout removes it.
//   A picture that cannot be loaded leaves a gap (the decoder logs why).
// - An empty or missing list, or one whose widths do not add up to a
//   positive period, lays out nothing (no tiles, no division by zero), with
//   one log line naming the list: the reader's when it cannot read the
//   file, else the strip's. So does a list whose widths add up (at any
//   point) past 1e9 points, where the period would leave an int. A layout
//   holds at most 512 tiles (a list of slivers; logged once per strip).
// - The owner moves the strip with the ordinary position setters; the strip
//   notices at its next frame. The per-frame update runs only while the
//   strip is on the stage; leaving the stage cancels every pending
//   background load of the texture cache, so no tile callback can reach a
//   strip that has gone.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/Value.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Texture2D;
}

class XFillLayer : public engine::Layer {
public:
    static XFillLayer* create(std::string folder);
    // A stand-alone scene holding one strip of the folder.
    static engine::Scene* scene(std::string folder);

    ~XFillLayer() override;

    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& pos) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    virtual std::string getResPathFormat() const { return m_resPathFormat; }
    virtual void setResPathFormat(std::string folder) { m_resPathFormat = std::move(folder); }
    virtual engine::Vec2 getItemAnchorPoint() const { return m_itemAnchorPoint; }
    virtual void setItemAnchorPoint(const engine::Vec2& anchor) { m_itemAnchorPoint = anchor; }
    virtual int getResCount() const { return m_resCount; }
    virtual void setResCount(int count) { m_resCount = count; }

    // The listed sizes and the period (read-only views for the owner).
    int getTotalWidth() const { return m_totalWidth; }
    const std::vector<engine::Size>& getItemSizes() const { return m_itemSizes; }
    // The 0-based first tile of the current layout, -1 before the first.
    int getFirstIndex() const { return m_firstIndex; }

    // The size text reader of the tile list: "{w,h}" (spaces allowed);
    // anything else reads as a zero size.
    static engine::Size sizeFromString(const std::string& text);

protected:
    XFillLayer() = default;
    bool initWithFolder(const std::string& folder);

private:
    struct LayoutPoint {
        int period = 0;     // the period holding the layout point
        int withinPeriod = 0;  // its truncated x within that period, 0 <= m < period width
    };

    void _udpateElements();
    int _getFirstShowIndex();
    int _getSceneIndex();
    LayoutPoint _locateLayoutPoint(bool logIt);
    void addTile(const std::string& path, engine::Texture2D* texture, long long x);

    std::string m_resPathFormat;
    engine::Vec2 m_itemAnchorPoint{0.5, 0.5};
    int m_resCount = 0;
    engine::ValueVector m_resList;
    std::vector<engine::Size> m_itemSizes;
    std::vector<engine::Size> m_accSizes;
    int m_totalWidth = 0;
    int m_firstIndex = -1;
    bool m_bFirstFill = true;
    bool m_bLayable = false;  // a non-empty list with a positive period
    bool m_bLoggedNarrow = false;
    // Background tile callbacks hold a weak reference to this; it is
    // replaced when the strip leaves the stage and dies with the strip.
    std::shared_ptr<int> m_loadToken = std::make_shared<int>(0);
};
