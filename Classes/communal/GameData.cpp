/*
 * Builds the default outfit maps once from a fixed table and afterwards serves as shared storage
 * for whatever the scenes choose or paint. Dressing a model reads one of those maps, tells the
 * caller through a callback which items to put on, and records a choice for each category. Engine
 * objects go through one retain-and-release helper, and the clear methods each reset a different
 * part of the state.
 */
#include "communal/GameData.h"

#include <new>

#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

using namespace engine;

// The position here selects the column of kDefaultOutfits, so both must change together. The
// strings are also the map keys and the callback's category argument, which makes their exact
// spelling matter.
const std::string names[kClothesCategoryCount] = {"hair",     "top",      "bottom",  "dress", "suits", "glove",
                                                  "headwear", "necklace", "earings", "bag",   "shoes"};

namespace {

// What each model wears when she first comes to the dress-up scene, in the
// order of `names` (0: nothing of that category).
constexpr int kDefaultOutfits[4][kClothesCategoryCount] = {
    {6, 4, 5, 0, 0, 0, 0, 0, 0, 0, 3},
    {1, 1, 4, 0, 0, 0, 0, 0, 0, 0, 4},
    {7, 4, 5, 0, 0, 0, 0, 0, 0, 0, 2},
    {3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 2},
};

// Keeps `next` in `slot`: retain first, so handing over the object already
// held never frees it.
template <class T>
void keep(T*& slot, T* next) {
    // Passing null empties the slot, because the old object is released and null is stored.
    if (slot == next) return;
    if (next) next->retain();
    if (slot) slot->release();
    slot = next;
}

}  // namespace

GameData* GameData::getInstance() {
    static GameData* s_instance = [] {
        auto* data = new (std::nothrow) GameData();
        if (data && data->init()) {
            // The pool will later drop the creation reference; the retain leaves one that keeps
            // the instance alive.
            data->autorelease();
            data->retain();
            return data;
        }
        delete data;
        return static_cast<GameData*>(nullptr);
    }();
    return s_instance;
}

GameData::GameData() = default;

GameData::~GameData() {
    safeRelease(m_pMakeUpSprite);
    safeRelease(m_pEyeShadowSprite);
    safeRelease(m_pMakeUpRender);
    safeRelease(m_pGameArmature);
}

bool GameData::init() {
    for (const auto& row : kDefaultOutfits) {
        std::map<std::string, int> outfit;
        for (int i = 0; i < kClothesCategoryCount; ++i) outfit[names[i]] = row[i];
        m_vDefaultClothes.push_back(std::move(outfit));
    }
    return true;
}

void GameData::setMakeUpSprite(Sprite* sprite) { keep(m_pMakeUpSprite, sprite); }

void GameData::setEyeShadowSprite(Sprite* sprite) { keep(m_pEyeShadowSprite, sprite); }

void GameData::putChoose(const std::string& category, int item) { m_mapChoose[category] = item; }

// For model 0, hair is 6, so the callback gets ("hair", 6, true) and 6 is recorded. Her dress is
// 0, so the callback is not called and 1 is recorded as the grid's starting item.
void GameData::setDefaultClothes(int modelIndex, const ClothesCallback& callback) {
    if (modelIndex < 0 || modelIndex >= static_cast<int>(m_vDefaultClothes.size())) {
        log("%s : %s", "setDefaultClothes", ("no model " + std::to_string(modelIndex)).c_str());
        return;
    }
    if (!callback) {
        log("%s : %s", "setDefaultClothes", "no callback to dress the model");
        return;
    }
    const std::map<std::string, int> outfit = m_vDefaultClothes[modelIndex];
    for (const auto& category : names) {
        auto it = outfit.find(category);
        const int item = it == outfit.end() ? 0 : it->second;
        if (item >= 1) {
            callback(category, item, true);
            putChoose(category, item);
        } else {
            // Nothing worn, but the category's grid starts on its first item.
            putChoose(category, item + 1);
        }
    }
}

void GameData::setGameArmature(Armature* armature) {
    // Null is ignored, so the armature held so far stays; dropping it takes clearGameArmature.
    if (!armature) return;
    keep(m_pGameArmature, armature);
}

void GameData::clearGameArmature() { safeRelease(m_pGameArmature); }

void GameData::setMakeUpRender(RenderTexture* texture) { keep(m_pMakeUpRender, texture); }

// The armature is not touched here, so a full reset needs clearGameArmature as well.
void GameData::clearAllData() {
    m_nModelId = 0;
    m_nEyeId = 0;
    m_nHairId = 0;
    m_nEarringId = 0;
    m_nNecklaceId = 0;
    m_nHeadwearId = 0;
    safeRelease(m_pMakeUpRender);
    m_mapChoose.clear();
}

// The model, the chosen clothes and the make-up texture are kept; just the five item numbers go
// back to 0.
void GameData::clearMakeUpData() {
    m_nEyeId = 0;
    m_nHairId = 0;
    m_nEarringId = 0;
    m_nNecklaceId = 0;
    m_nHeadwearId = 0;
}
