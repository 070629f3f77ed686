// The base layer of the make-up screen: a layout screen holding the model
// armature and a paged tool bar loaded from a tool table, that links each
// tool to an item grid, caches the item icons per category, puts item
// pictures on the model's bones and renders chosen bones of the painted
// model into a picture later screens show.
//
// Rules:
// - A tool's target path (its record's targetPath) names its item category;
//   an empty one means the tool has no grid. Pressing a tool opens its grid
//   (a press on the tool whose grid is open changes nothing); tapping it
//   toggles the grid; any page change closes it and forgets the grid tool,
//   so a pick made afterwards does nothing.
// - The current page (1-based) is the bar's page after loadTools (1), then
//   the page of the latest page change.
// - Naming, under getMakeUpRootPath(): icons "<root>/<category>/icon/<i>.png"
//   (i from 1), item pictures "<root>/<category>/<item>_<n>.png" for the
//   bones "<category>_<n>" (n from 1 up to the first missing bone), or one
//   "<root>/<category>/<item>.png" for the first bone. Item numbers are
//   1-based, grid indexes 0-based (grid index i is item i + 1).
// - Picking an item tells a make-up painting logic which shade to paint, or
//   dresses the category's bones; the adapter then marks the item.
// - initWithFile: the StudioLayer set-up (false only when that fails), then
//   initModel, replaceModel, initSaveBoneNames, initGridAndAdapter. No logic
//   events are listened to. Every entry into the stage binds the tool
//   manager's four callbacks to the hooks; the transition notices stop here.
// - Saved pictures: the displays the saved bones show (item pictures and
//   paint canvases) drawn in one pass into a make-up-size render texture
//   (cleared transparent), each moved by (width / 2 + x, y) from where it
//   stands in the model; the sprite returned is new, autoreleased, flipped
//   upright and premultiplied, and keeps the texture alive.
// - Ownership: the model, bar and grid live in the node tree, the adapter is
//   released by the subclass; the icon cache holds its sprites until the
//   layer goes. When the layer goes it drops the tool manager's tools, press
//   and callbacks if the manager is still attached to it.
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "communal/layer_base/studio_extends/NumberedIcons.h"
#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Math.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class MenuItem;
class RenderTexture;
class Sprite;
}  // namespace engine
class IAPAdapter;
class PLGridView;
class Tool;
class ToolPageControl;

class MakeUpLayer : public StudioLayer {
public:
    using IconList = engine::Vector<engine::Sprite*>;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    ~MakeUpLayer() override;

    bool onBackKeyDown() override;
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    bool initWithFile(const std::string& layoutFile) override;
    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void initSaveBoneNames(std::vector<std::string>& names) = 0;
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    virtual void clickCallback(engine::Ref* sender, TouchEventType type);
    virtual void itemClick(int gridTag, engine::MenuItem* item, int index);
    virtual void toolBegin(Tool* tool);
    virtual void toolMove(Tool* tool);
    virtual void toolEnd(Tool* tool);
    virtual void toolClick(Tool* tool);
    virtual void pageChange(int page);
    virtual std::string getIconPath(const std::string& category);
    virtual std::string getMakeUpRootPath();
    virtual IconList getIconData(const std::string& category);
    virtual IconList getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    virtual IconList loadIconData(const std::string& category);
    virtual void changeGridData(const std::string& category);
    virtual void setMakeUpSizeAndScale(const engine::Size& size, float scale);
    // The saved bones drawn at the make-up scale, each display placed at
    // (width / 2 + x, y); the render texture itself (storage order).
    virtual engine::RenderTexture* saveMakeUpImg(float x, float y);
    virtual engine::Sprite* saveMakeUpSprite(float x, float y);
    // The paint canvas of one bone as a new sprite; an empty sprite when the
    // bone shows no canvas.
    virtual engine::Sprite* getMakeUpSprite(const std::string& boneName);
    // Puts item `item` of the category on its bones; false without a model
    // or when the category has no bone 1.
    virtual bool changeClothes(const std::string& category, int item);

    ToolPageControl* loadTools(const std::string& csvFile, float barHeight, float bottomMargin);
    void changeBoneSkin(const std::string& boneName, const std::string& file);

    engine::Armature* getModel() const { return m_pModel; }
    ToolPageControl* getToolBar() const { return m_pToolBar; }
    int getCurrentPage() const { return m_nCurrentPage; }
    Tool* getGridTool() const { return m_pGridTool; }
    PLGridView* getGridView() const { return m_pGridView; }
    IAPAdapter* getAdapter() const { return m_pAdapter; }
    const engine::Size& getMakeUpSize() const { return m_makeUpSize; }
    float getMakeUpScale() const { return m_fMakeUpScale; }
    const std::vector<std::string>& getSaveBoneNames() const { return m_vSaveBoneNames; }

protected:
    MakeUpLayer();

    // The displays of the named bones drawn into a new make-up-size canvas,
    // each moved by `offset` (or, with a scale, placed at `offset` and
    // scaled) while drawn; null when the size is empty.
    engine::RenderTexture* renderBones(const std::vector<std::string>& names, const engine::Vec2& offset,
                                       bool placeAndScale);
    // A new upright, premultiplied sprite on the canvas's texture.
    static engine::Sprite* uprightSprite(engine::RenderTexture* canvas);

    engine::Size m_makeUpSize;
    float m_fMakeUpScale = 1.0f;
    std::vector<std::string> m_vSaveBoneNames;
    NumberedIcons m_mIconCache;
    engine::Armature* m_pModel = nullptr;
    ToolPageControl* m_pToolBar = nullptr;
    Tool* m_pGridTool = nullptr;
    PLGridView* m_pGridView = nullptr;
    IAPAdapter* m_pAdapter = nullptr;
    int m_nCurrentPage = 0;
};
