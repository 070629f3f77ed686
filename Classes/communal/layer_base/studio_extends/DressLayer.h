// The base layer of a screen on which the player dresses the model: a
// layout screen holding the model's armature, a paged item grid fed by an
// item adapter, the category the grid shows and a cache of item icons per
// category. The dress-up scene is its subclass; it builds the model, the
// grid and the adapter.
//
// Rules:
// - Naming: a category owns the bones "<category>_<n>" (n = 1, 2, ...,
//   counted until the first missing one). Item i has one picture per bone,
//   "<root>/<category>/<i>_<n>.png", or a single "<root>/<category>/<i>.png"
//   that serves the first bone. Item numbers are 1-based, grid indexes
//   0-based (grid index i shows item i + 1).
// - changeClothes keeps the bones' display lists: only the image of the
//   first display changes (it takes over the loaded picture's frame). A
//   missing picture leaves the bone as it was, or shows nothing when asked
//   to hide missing pieces. Every change ends with a purge of unused
//   textures, so replaced item pictures leave memory.
// - Icons of a category are read once (the count from one listing of the
//   asset folder) and then served from the cache; a list read empty is
//   cached too. The cache holds its sprites until the layer goes.
// - The model, grid and adapter are not owned here: the model lives in the
//   node tree, the grid in the subclass's widget, the adapter is released
//   by the subclass.
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "communal/layer_base/studio_extends/NumberedIcons.h"
#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class MenuItem;
class RenderTexture;
class Skin;
class Sprite;
}  // namespace engine

class IAPAdapter;
class PLGridView;

class DressLayer : public StudioLayer {
public:
    using IconList = engine::Vector<engine::Sprite*>;

    ~DressLayer() override;

    virtual void initModel() = 0;
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    // The grid's item callback: puts item index + 1 of the adapter's
    // category on and marks it chosen.
    virtual void itemClick(int gridTag, engine::MenuItem* item, int index);
    virtual void changeGridData(const std::string& category);
    virtual std::string getIconPath(const std::string& category);
    virtual std::string getDressRootPath();
    virtual IconList getIconData(const std::string& category);
    virtual IconList getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    virtual IconList loadIconData(const std::string& category);
    virtual void changeClothes(const std::string& category, int item, bool hideMissing);
    virtual std::string getIconName(const std::string& category, int n);

    // Loads the layout, then builds the model and then the grid and adapter.
    bool initWithFile(const std::string& layoutFile) override;

    // The picture drawn at `scale` into a render texture of the scaled size
    // (each side truncated); the render texture's own sprite. Null when the
    // picture does not load or the scaled size is empty.
    engine::Sprite* getScaleSprite(const std::string& file, float scale);
    // The same rendering as a bone skin (flipped upright).
    engine::Skin* getScaleSkin(const std::string& file, float scale);
    // Puts `node` on the bone as display 0, scaled about the bone's rest
    // position, and shows it.
    void changeSkinWithScale(const std::string& boneName, engine::Node* node, float scale);

    engine::Armature* getModel() const { return m_pModel; }
    PLGridView* getGridView() const { return m_pGridView; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }
    const std::string& getCategory() const { return m_sCategory; }

protected:
    DressLayer() = default;
    engine::RenderTexture* renderScaled(const std::string& file, float scale);

    engine::Armature* m_pModel = nullptr;
    PLGridView* m_pGridView = nullptr;
    IAPAdapter* m_pAdapter = nullptr;
    std::string m_sCategory;
    NumberedIcons m_mIconCache;
};
