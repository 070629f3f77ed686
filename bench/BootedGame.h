// The game booted for a benchmark at one frame size, as on the phone: the
// director, a virtual clock, a view of that size over the shipped asset set
// (SALON_ASSET_DIR), a temp folder as the writable path, and the application
// delegate launched (it sets the design resolution, the search paths and
// runs the splash). One game at a time: game(size) keeps the current one and
// boots a new one when another size is asked for.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "AppDelegate.h"
#include "communal/GameData.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

namespace bench {

struct Size2 {
    int w, h;
};

class Game {
public:
    explicit Game(Size2 size) : m_size(size) {
        char pattern[] = "/tmp/salon-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        m_storage = made ? made : "/tmp";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(std::string(SALON_ASSET_DIR) + "/");
        files->setWritablePath(m_storage + "/");
        salon_test::Harness::Options o;
        o.frameSize = engine::Size(size.w, size.h);
        o.designSize = engine::Size(0, 0);  // the game's screen adapter sets it
        m_harness = std::make_unique<salon_test::Harness>(o);
        static AppDelegate* app = new AppDelegate();  // one per process, as on the phone
        m_harness->launch(*app);
        m_harness->advance(1.0);
    }
    ~Game() {
        m_harness.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_storage, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    salon_test::Harness& h() { return *m_harness; }
    Size2 size() const { return m_size; }

    // A new game for the first model, as the home scene starts one.
    static void newGame() {
        GameData* data = GameData::getInstance();
        data->clearAllData();
        data->clearGameArmature();
        data->setMakeUpSprite(nullptr);
        data->setEyeShadowSprite(nullptr);
        data->setModelId(0);
        SceneController::getInstance()->setNextScene(nullptr);
    }

    // Leaves the running scene for an empty one and drops every texture
    // nothing holds any more.
    void emptyStage() {
        m_harness->runScene(engine::Scene::create());
        m_harness->step(2);
        engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }

private:
    Size2 m_size;
    std::string m_storage;
    std::unique_ptr<salon_test::Harness> m_harness;
};

inline Game& game(Size2 size) {
    static std::unique_ptr<Game> current;
    if (!current || current->size().w != size.w || current->size().h != size.h) {
        current.reset();
        current = std::make_unique<Game>(size);
    }
    return *current;
}

}  // namespace bench
