/*
 * Turns a grid choice into new images on the model's bones, and supplies the icons that fill the
 * grid. A category passed to changeGridData goes through getIconData, which reads the icons or
 * takes them from the cache, and on to the adapter and grid. A tap comes back through itemClick to
 * changeClothes, which takes the category from the adapter. The scaling helpers stand apart from
 * this path: they draw a picture into a smaller or larger canvas, or hang a whole node on a bone.
 */
#include "communal/layer_base/studio_extends/DressLayer.h"

#include <cstdio>

#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "other/FileUtility.h"

using namespace engine;

namespace {

// The pattern must take its values in the order of the parameters, strings before numbers, because
// snprintf does not convert mismatched ones. A result longer than 511 characters is cut off, not
// overflowed.
std::string format(const char* pattern, const std::string& a, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), n);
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

// Item pictures and icons are looked for under several names; a name that
// is not there is an expected answer, not an error worth a log line.
Sprite* pictureIfThere(const std::string& path) {
    return NumberedIcons::picture(path, true);
}

// The bone shows its first display with the picture's image. A bone whose
// first slot holds no sprite cannot take an image; it is left as it was.
void wear(Bone* bone, Sprite* picture) {
    if (bone->getDisplayCount() < 1) {
        log("DressLayer: bone '%s' has no display to dress", bone->getName().c_str());
        return;
    }
    // The render node is that of the display being shown, so slot 0 has to be selected before it
    // is fetched. A bone hidden earlier with index -1 also becomes visible again here.
    bone->changeDisplayWithIndex(0, false);
    auto* display = dynamic_cast<Sprite*>(bone->getDisplayRenderNode());
    if (!display) {
        log("DressLayer: bone '%s' shows no picture to dress", bone->getName().c_str());
        return;
    }
    display->setSpriteFrame(picture->getSpriteFrame());
}

}  // namespace

DressLayer::~DressLayer() {
    m_mIconCache.clear();
    m_sCategory.clear();
}

bool DressLayer::initWithFile(const std::string& layoutFile) {
    const bool ok = StudioLayer::initWithFile(layoutFile);
    if (ok) {
        initModel();
        initGridAndAdapter();
    }
    return ok;
}

void DressLayer::itemClick(int, MenuItem*, int index) {
    if (!m_pAdapter) return;
    // Missing pieces are hidden, so a two-piece item followed by a one-piece item does not leave
    // the old second piece on the model.
    changeClothes(m_pAdapter->m_sCategoryKey, index + 1, true);
    m_pAdapter->setChoose(index + 1);
}

void DressLayer::changeGridData(const std::string& category) {
    IconList list = getIconData(category);
    NumberedIcons::showInGrid(m_pAdapter, m_pGridView, list, category, __FILE__, __LINE__);
}

// The root comes from the virtual getDressRootPath, so a subclass that overrides it moves the
// icons and the item pictures together.
std::string DressLayer::getIconPath(const std::string& category) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s/%s/icon", getDressRootPath().c_str(), category.c_str());
    return buffer;
}

std::string DressLayer::getDressRootPath() { return "content/dress"; }

DressLayer::IconList DressLayer::getIconData(const std::string& category) {
    if (isIconLoaded(category)) return getIconDataInMap(category);
    return loadIconData(category);
}

DressLayer::IconList DressLayer::getIconDataInMap(const std::string& category) { return m_mIconCache.find(category); }

// Asks whether the category was read, not whether it has icons. A category with an empty list
// counts as loaded and is not read from the folder again.
bool DressLayer::isIconLoaded(const std::string& category) { return m_mIconCache.has(category); }

DressLayer::IconList DressLayer::loadIconData(const std::string& category) {
    return m_mIconCache.load(category, getIconPath(category),
                             [](const std::string& file) { return NumberedIcons::picture(file, true); });
}

// The bones set the number of rounds, not the pictures. For category "hat" and item 3, bone hat_1
// tries content/dress/hat/3_1.png and then 3.png, while hat_2 tries only 3_2.png. With
// hideMissing, an item number that has no pictures takes the whole category off.
void DressLayer::changeClothes(const std::string& category, int item, bool hideMissing) {
    if (!m_pModel) {
        assertLog("没有初始化dress界面的模特...", __FILE__, __LINE__);
        return;
    }
    const std::string root = getDressRootPath();
    for (int n = 1;; ++n) {
        Bone* bone = m_pModel->getBone(format("%s_%d", category, n));
        if (!bone) break;
        Sprite* picture = pictureIfThere(format("%s/%s/%d_%d.png", root, category, item, n));
        if (!picture && n == 1) picture = pictureIfThere(format("%s/%s/%d.png", root, category, item));
        if (picture) {
            wear(bone, picture);
        } else if (hideMissing) {
            bone->changeDisplayWithIndex(-1, false);
        }
    }
    // Runs after the loop, when the bones have let go of their old frames; earlier, those textures
    // would still count as used.
    TextureCache::getInstance()->removeUnusedTextures();
}

std::string DressLayer::getIconName(const std::string& category, int n) {
    return format("dress/%s/icon/%d.png", category, n);
}

RenderTexture* DressLayer::renderScaled(const std::string& file, float scale) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        assertLog("", __FILE__, __LINE__);
        return nullptr;
    }
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(0, 0);
    const Size size = sprite->getContentSize();
    sprite->setScale(scale);
    // The content size ignores the sprite's scale, so it is multiplied here. A 101 x 50 picture at
    // 0.5 gets a 50 x 25 canvas; one 3 pixels wide at 0.25 comes to width 0 and gets none.
    const int w = static_cast<int>(size.width * scale);
    const int h = static_cast<int>(size.height * scale);
    // A picture scaled below one pixel has nothing to show.
    RenderTexture* canvas = (w > 0 && h > 0) ? RenderTexture::create(w, h) : nullptr;
    if (!canvas) {
        log("DressLayer: no %d x %d canvas for '%s'", w, h, file.c_str());
        return nullptr;
    }
    canvas->begin();
    canvas->visitNode(sprite);
    canvas->end();
    if (Texture2D* texture = canvas->getSprite()->getTexture()) texture->setAntiAliasTexParameters();
    return canvas;
}

Sprite* DressLayer::getScaleSprite(const std::string& file, float scale) {
    RenderTexture* canvas = renderScaled(file, scale);
    return canvas ? canvas->getSprite() : nullptr;
}

Skin* DressLayer::getScaleSkin(const std::string& file, float scale) {
    RenderTexture* canvas = renderScaled(file, scale);
    if (!canvas) return nullptr;
    Skin* skin = Skin::create();
    if (!skin) return nullptr;
    skin->setSpriteFrame(canvas->getSprite()->getSpriteFrame());
    skin->setFlippedY(true);
    return skin;
}

void DressLayer::changeSkinWithScale(const std::string& boneName, Node* node, float scale) {
    if (!m_pModel) {
        log("dress model 未初始化...");
        return;
    }
    Bone* bone = m_pModel->getBone(boneName);
    if (!bone || !node) {
        log("DressLayer: no bone '%s' or no node for it", boneName.c_str());
        return;
    }
    const BoneData* data = bone->getBoneData();
    // Keeps the point at the bone's rest position fixed while the node shrinks or grows around it.
    // With x = 40 and scale 0.75 the node moves to 10, and its point 40 lands at 40 * 0.75 + 10 =
    // 40. At scale 1 the offset is 0.
    node->setPosition(static_cast<float>(data->x * (1 - scale)), static_cast<float>(data->y * (1 - scale)));
    node->setScale(scale);
    bone->addDisplay(node, 0);
    bone->changeDisplayWithIndex(0, true);
}
