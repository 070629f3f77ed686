// The state of the current game that outlives scenes: the chosen model, the
// models' default outfits, the clothes chosen per category, the make-up and
// accessory item numbers, the painted make-up and eye-shadow pictures and
// the dressed model's armature. Nothing here is stored: a new run starts
// empty.
//
// Rules:
// - One instance per process (getInstance), made on first use and kept to
//   the end of the run.
// - Every held object (sprites, render texture, armature) is retained while
//   held, so it outlives the scene that made it. Handing a setter the object
//   already held keeps it (never released before it is retained again).
// - Item numbers are 1-based; 0 means nothing chosen.
// - The home scene starts a new game with clearAllData, clearGameArmature
//   and clearMakeUpData; the painted sprites survive until replaced.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Sprite;
class RenderTexture;
class Armature;
}  // namespace engine

// The eleven clothing categories, in the order the dress-up panels and the
// default outfit table use.
constexpr int kClothesCategoryCount = 11;
extern const std::string names[kClothesCategoryCount];

class GameData : public engine::Ref {
public:
    using ClothesCallback = std::function<void(const std::string& category, int item, bool wear)>;

    static GameData* getInstance();
    ~GameData() override;

    virtual engine::Sprite* getMakeUpSprite() const { return m_pMakeUpSprite; }
    virtual void setMakeUpSprite(engine::Sprite* sprite);
    virtual engine::Sprite* getEyeShadowSprite() const { return m_pEyeShadowSprite; }
    virtual void setEyeShadowSprite(engine::Sprite* sprite);

    int getModelId() const { return m_nModelId; }
    void setModelId(int id) { m_nModelId = id; }
    int getEyeId() const { return m_nEyeId; }
    void setEyeId(int id) { m_nEyeId = id; }
    int getHairId() const { return m_nHairId; }
    void setHairId(int id) { m_nHairId = id; }
    int getEarringId() const { return m_nEarringId; }
    void setEarringId(int id) { m_nEarringId = id; }
    int getNecklaceId() const { return m_nNecklaceId; }
    void setNecklaceId(int id) { m_nNecklaceId = id; }
    int getHeadwearId() const { return m_nHeadwearId; }
    void setHeadwearId(int id) { m_nHeadwearId = id; }

    void putChoose(const std::string& category, int item);
    // The chosen clothes (a copy).
    std::map<std::string, int> getDefaultChoose() const { return m_mapChoose; }
    // Puts a model's default outfit on: the callback hears every category
    // the model wears by default; categories worn by nobody start with item
    // 1 chosen. A model index outside 0..3 or an empty callback is refused
    // with a log line (nothing changes).
    void setDefaultClothes(int modelIndex, const ClothesCallback& callback);
    const std::vector<std::map<std::string, int>>& getDefaultClothes() const { return m_vDefaultClothes; }

    engine::Armature* getGameArmature() const { return m_pGameArmature; }
    void setGameArmature(engine::Armature* armature);
    void clearGameArmature();

    engine::RenderTexture* getMakeUpRender() const { return m_pMakeUpRender; }
    void setMakeUpRender(engine::RenderTexture* texture);

    void clearAllData();
    void clearMakeUpData();

private:
    GameData();
    bool init();

    engine::Sprite* m_pMakeUpSprite = nullptr;
    std::vector<std::map<std::string, int>> m_vDefaultClothes;
    engine::Sprite* m_pEyeShadowSprite = nullptr;
    std::map<std::string, int> m_mapChoose;
    int m_nModelId = 0;
    int m_nEyeId = 0;
    int m_nHairId = 0;
    int m_nEarringId = 0;
    int m_nNecklaceId = 0;
    int m_nHeadwearId = 0;
    engine::RenderTexture* m_pMakeUpRender = nullptr;
    engine::Armature* m_pGameArmature = nullptr;
};
