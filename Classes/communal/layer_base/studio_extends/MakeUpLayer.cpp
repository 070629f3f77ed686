/*
 * Links the tools of a make-up screen to an item grid, puts the chosen items on the model and
 * turns the result into pictures. Touching or clicking a tool makes it the grid tool and fills the
 * grid with its category; a tap in the grid then acts through that tool, either by its make-up
 * logic or by changing the bones directly. The grid tool is thus the state shared by the tool,
 * page and grid callbacks. The picture methods need a size and scale set first, and draw the bones
 * named during initWithFile.
 */
#include "communal/layer_base/studio_extends/MakeUpLayer.h"

#include <cstdio>

#include "communal/layer_base/studio_extends/CareBones.h"
#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_core/ToolTable.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "other/FileUtility.h"

using namespace engine;

namespace {

std::string format(const char* pattern, const std::string& a, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), n);
    return buffer;
}

std::string format(const char* pattern, const std::string& a, const std::string& b) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str());
    return buffer;
}

std::string format(const char* pattern, const std::string& a, const std::string& b, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str(), n);
    return buffer;
}

std::string format(const char* pattern, const std::string& a, const std::string& b, int n, int m) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), b.c_str(), n, m);
    return buffer;
}

// Returns a reference, so the empty answer is a static string that outlives the call. The tool
// callbacks take an empty category to mean that the tool has no grid.
const std::string& categoryOf(Tool* tool) {
    static const std::string kNone;
    return tool && tool->m_pToolBean ? tool->m_pToolBean->targetPath : kNone;
}

// The bone shows its first display, which takes over the picture's image.
// A first slot that is no sprite cannot take an image: the picture becomes
// the display instead.
void wear(Bone* bone, Sprite* picture) {
    bone->changeDisplayWithIndex(0, false);
    if (auto* display = dynamic_cast<Sprite*>(bone->getDisplayRenderNode())) {
        display->setSpriteFrame(picture->getSpriteFrame());
        return;
    }
    // The new display goes into slot 0, the slot every later call selects first, so the next item
    // finds a sprite there and only swaps its frame.
    bone->addDisplay(picture, 0);
    bone->changeDisplayWithIndex(0, true);
}

}  // namespace

MakeUpLayer::MakeUpLayer() = default;

MakeUpLayer::~MakeUpLayer() {
    m_mIconCache.clear();
    m_vSaveBoneNames.clear();
    care_bones::releaseToolManager(m_pContentLayer);
}

// Consumes the key, so receivers below this screen are not asked. A function given to setBackFunc
// is not called unless a subclass overrides this again.
bool MakeUpLayer::onBackKeyDown() { return true; }

void MakeUpLayer::onEnter() {
    HVLayer::onEnter();
    care_bones::bindToolHooks(this);
    if (ToolManager* manager = ToolManager::getInstance())
        manager->m_fnToolClick = [this](Tool* tool) { toolClick(tool); };
}

void MakeUpLayer::onExit() { HVLayer::onExit(); }

void MakeUpLayer::onEnterTransitionDidFinish() {}

void MakeUpLayer::onExitTransitionDidStart() {}

bool MakeUpLayer::initWithFile(const std::string& layoutFile) {
    const bool ok = StudioLayer::initWithFile(layoutFile);
    if (ok) {
        // The hooks run only once the layout has loaded. The bone names are collected after
        // replaceModel, so they are chosen with the final model in place, and the grid comes last.
        initModel();
        replaceModel();
        initSaveBoneNames(m_vSaveBoneNames);
        initGridAndAdapter();
    }
    return ok;
}

ToolPageControl* MakeUpLayer::loadTools(const std::string& csvFile, float barHeight, float bottomMargin) {
    ToolPageControl* bar =
        ToolTable::loadTools(csvFile, barHeight, bottomMargin, m_pModel, [this](int page) { pageChange(page); });
    // The bar counts pages from 0 and this field from 1, so index 0 is stored as page 1. Without a
    // bar the field keeps its value.
    if (bar) m_nCurrentPage = bar->getCurPageIndex() + 1;
    return bar;
}

// ---------------------------------------------------------------- the grid link

void MakeUpLayer::clickCallback(Ref*, TouchEventType) {}

void MakeUpLayer::itemClick(int, MenuItem*, int index) {
    Tool* tool = m_pGridTool;
    if (!tool) return;
    const std::string category = categoryOf(tool);
    // A tool with make-up logic only has its item number updated here, and its click effect does
    // the rest. The number is stored even while the tool's action is locked; the lock holds back
    // just the effect. A tool with other logic, or none, changes the bones at once.
    if (auto* logic = dynamic_cast<Logic_MakeUp*>(tool->m_pLogic)) {
        logic->updateIndex(index + 1);
        if (!tool->isActionLock()) {
            ToolManager* manager = ToolManager::getInstance();
            manager->executeEffect(tool, tool->m_nClickEffect, manager->m_vClickEffects, true);
        }
    } else {
        changeClothes(category, index + 1);
    }
    if (m_pAdapter) m_pAdapter->setChoose(index + 1);
}

void MakeUpLayer::toolBegin(Tool* tool) {
    if (!tool) return;
    const std::string category = categoryOf(tool);
    if (category.empty()) {
        hideGrid();
        return;
    }
    // A repeated begin on the same tool leaves the open grid alone, so its icons are not reloaded.
    // toolClick differs here: it closes the grid.
    if (m_pGridTool == tool) return;
    m_pGridTool = tool;
    changeGridData(category);
    showGrid();
    log("MakeUpLayer toolBegin");
}

void MakeUpLayer::toolMove(Tool*) {}

void MakeUpLayer::toolEnd(Tool*) {}

void MakeUpLayer::toolClick(Tool* tool) {
    if (!tool) return;
    const std::string category = categoryOf(tool);
    if (category.empty()) {
        hideGrid();
        return;
    }
    // Clicks on one tool toggle the grid. The tool is forgotten on closing, so clicks on the same
    // tool open, close and open it again, while a click on another tool switches the category
    // without closing first.
    if (m_pGridTool == tool) {
        hideGrid();
        m_pGridTool = nullptr;
        return;
    }
    m_pGridTool = tool;
    changeGridData(category);
    showGrid();
    log("MakeUpLayer toolClick");
}

void MakeUpLayer::pageChange(int page) {
    m_nCurrentPage = page;
    // Without this reset, the first click on the same tool after a page change would count as the
    // second one and close a grid that is already hidden.
    m_pGridTool = nullptr;
    hideGrid();
}

// ---------------------------------------------------------------- icons

std::string MakeUpLayer::getIconPath(const std::string& category) {
    return format("%s/%s/icon", getMakeUpRootPath(), category);
}

std::string MakeUpLayer::getMakeUpRootPath() { return "content/makeup"; }

MakeUpLayer::IconList MakeUpLayer::getIconData(const std::string& category) {
    if (isIconLoaded(category)) return getIconDataInMap(category);
    return loadIconData(category);
}

MakeUpLayer::IconList MakeUpLayer::getIconDataInMap(const std::string& category) { return m_mIconCache.find(category); }

bool MakeUpLayer::isIconLoaded(const std::string& category) { return m_mIconCache.has(category); }

MakeUpLayer::IconList MakeUpLayer::loadIconData(const std::string& category) {
    return m_mIconCache.load(category, getIconPath(category),
                             [](const std::string& file) { return NumberedIcons::picture(file, true); });
}

void MakeUpLayer::changeGridData(const std::string& category) {
    IconList list = getIconData(category);
    NumberedIcons::showInGrid(m_pAdapter, m_pGridView, list, category, __FILE__, __LINE__);
}

// ---------------------------------------------------------------- the model

bool MakeUpLayer::changeClothes(const std::string& category, int item) {
    if (!m_pModel) {
        log("没有初始化MakeUp界面的模特...");
        return false;
    }
    bool found = false;
    const std::string root = getMakeUpRootPath();
    for (int n = 1;; ++n) {
        Bone* bone = m_pModel->getBone(format("%s_%d", category, n));
        if (!bone) break;
        found = true;
        Sprite* picture = Sprite::create(format("%s/%s/%d_%d.png", root, category, item, n));
        if (!picture && n == 1) {
            picture = Sprite::create(format("%s/%s/%d.png", root, category, item));
            if (!picture) bone->changeDisplayWithIndex(-1, false);
        }
        if (picture) wear(bone, picture);
    }
    TextureCache::getInstance()->removeUnusedTextures();
    return found;
}

void MakeUpLayer::changeBoneSkin(const std::string& boneName, const std::string& file) {
    care_bones::changeBoneSkin(m_pModel, boneName, file);
}

// ---------------------------------------------------------------- pictures

void MakeUpLayer::setMakeUpSizeAndScale(const Size& size, float scale) {
    m_makeUpSize = size;
    m_fMakeUpScale = scale;
}

RenderTexture* MakeUpLayer::renderBones(const std::vector<std::string>& names, const Vec2& offset,
                                        bool placeAndScale) {
    const int w = static_cast<int>(m_makeUpSize.width);
    const int h = static_cast<int>(m_makeUpSize.height);
    RenderTexture* canvas = (w > 0 && h > 0) ? RenderTexture::create(w, h) : nullptr;
    if (!canvas) {
        log("MakeUpLayer: no %d x %d canvas for the make-up picture", w, h);
        return nullptr;
    }
    canvas->beginWithClear(0, 0, 0, 0);
    // Displays take their bone's transform only when the armature updates:
    // bring them up to date, so a display changed this frame is drawn where
    // the model shows it.
    if (m_pModel) m_pModel->updateBones();
    // The offset is measured from the middle of the bottom edge. With a 400 x 300 canvas and
    // offset (10, 20) the shift is (210, 20).
    const Vec2 shift(static_cast<float>(w / 2.0 + offset.x), offset.y);
    for (const std::string& name : names) {
        Bone* bone = m_pModel ? m_pModel->getBone(name) : nullptr;
        Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
        // An unknown bone, or one that shows nothing, is skipped, so the canvas may come back
        // fully transparent but not null.
        if (!display) continue;
        const Vec2 position = display->getPosition();
        // Placing puts each display on the same point and drops its own position. Otherwise the
        // shift is added, so a display at (5, 8) with shift (210, 20) is drawn at (215, 28) and
        // the pieces keep their distances from each other.
        if (placeAndScale) {
            display->setPosition(shift);
            display->setScale(m_fMakeUpScale);
        } else {
            display->setPosition(position + shift);
        }
        canvas->visitNode(display);
        // These are the live displays of the model, so the saved position must go back or the
        // model on the screen would shift.
        display->setPosition(position);
        if (placeAndScale) display->setScale(1.0f);
    }
    canvas->end();
    // Runs the queued drawing now, so the canvas is filled before the caller uses it and not only
    // with the next frame.
    Director::getInstance()->getRenderer()->render();
    if (Texture2D* texture = canvas->getTexture()) texture->setAntiAliasTexParameters();
    return canvas;
}

Sprite* MakeUpLayer::uprightSprite(RenderTexture* canvas) {
    Texture2D* texture = canvas ? canvas->getTexture() : nullptr;
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    // Failure gives an empty sprite instead of null, so callers can add the result to a node
    // without a check of their own.
    if (!sprite) return Sprite::create();
    sprite->setFlippedY(true);
    // Colours drawn onto a transparent canvas are already multiplied by their alpha. Ordinary
    // blending would multiply again: white at alpha 0.5 is stored as 0.5 and would add only 0.25,
    // leaving dark soft edges.
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

// Hands back the canvas itself, with no upright flip. The writable path is only logged; no file is
// written here.
RenderTexture* MakeUpLayer::saveMakeUpImg(float x, float y) {
    log("path = %s", FileUtils::getInstance()->getWritablePath().c_str());
    return renderBones(m_vSaveBoneNames, Vec2(x, y), true);
}

Sprite* MakeUpLayer::saveMakeUpSprite(float x, float y) {
    return uprightSprite(renderBones(m_vSaveBoneNames, Vec2(x, y), false));
}

Sprite* MakeUpLayer::getMakeUpSprite(const std::string& boneName) {
    if (!m_pModel) {
        log("makeup model 未初始化...");
        return Sprite::create();
    }
    Bone* bone = m_pModel->getBone(boneName);
    auto* painter = bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
    if (!painter || !painter->getCanvas()) return Sprite::create();
    // Uses the painter's own canvas without drawing it anew. The sprite shares that texture, so
    // later strokes in the same canvas show in it too.
    return uprightSprite(painter->getCanvas());
}
