// The photo scene on the shipped placeholder asset set (the built asset
// folder): the built folder is the asset root, the temp folder the writable
// path (it holds the storage folder); permissions are granted; a new game of
// model 2 without make-up or accessories. Skipped when the asset folder has
// not been built.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/PhotoScene.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"
#include "support/JavaGameFixture.h"

namespace photo_test {

namespace fs = std::filesystem;
using engine::Vec2;

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

class PhotoShippedAssetsTest : public salon_test::JavaGameTest {
protected:
    // The built asset folder is the asset root; the temp folder stays the
    // writable path (and holds the storage folder).
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!fs::exists(kAssets + "studio/ui/show.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        writable = root;
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        setJavaProperty("salon.assets", kAssets);
        useStorage();
        setJavaProperty("salon.permissions", "grant");
        GameData* data = GameData::getInstance();
        data->clearGameArmature();
        data->clearAllData();
        data->setModelId(2);
        data->setHairId(0);
        data->setEyeId(0);
        data->setHeadwearId(0);
        data->setEarringId(0);
        data->setNecklaceId(0);
    }
    void TearDown() override {
        if (writable.empty()) return;
        h.reset();
        RuntimePermissionManager::getInstance()->resultCallback = nullptr;
        GameData::getInstance()->clearGameArmature();
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }
    // A new photo scene past its entry (the effect buttons folded away),
    // the superstars' light starting on star 1.
    PhotoScene* enter() {
        PhotoScene::s_nHighlightIndex = 1;
        return play<PhotoScene>(PhotoScene::scene(), 1.0);
    }
    engine::ui::Widget* find(engine::ui::Widget* root, const char* name) const {
        return UtilSet::getInstance()->findViewByName(root, name);
    }
    // The window point of a node's centre.
    static Vec2 centre(engine::Node* w) {
        const engine::Size s = w->getContentSize();
        return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
    }
    // The widgets of the screen that take touches and are shown with their
    // middle on the screen, but those of `layer` (a pop-up over them).
    static std::vector<engine::ui::Widget*> buttonsBeside(PhotoScene* p, engine::Node* layer) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect screen(0, 0, visible.width, visible.height);
        std::vector<engine::ui::Widget*> out;
        std::vector<engine::Node*> todo{p->getUILayer()};
        while (!todo.empty()) {
            engine::Node* n = todo.back();
            todo.pop_back();
            if (n == layer || !n->isVisible()) continue;
            if (auto* w = dynamic_cast<engine::ui::Widget*>(n); w && w->isTouchEnabled() && screen.containsPoint(centre(w)))
                out.push_back(w);
            for (engine::Node* child : n->getChildren()) todo.push_back(child);
        }
        return out;
    }
    std::string writable;
};

}  // namespace photo_test
