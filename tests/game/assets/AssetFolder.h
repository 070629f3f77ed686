// The built asset folder as the game meets it: the resource root there and
// the "content/" search path the game adds at launch, fresh file, armature
// and texture stores around each test.
#pragma once

#include <string>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "support/HarnessTest.h"

namespace asset_test {

inline const std::string kAssetFolder = std::string(SALON_ASSET_DIR) + "/";

class AssetFolderTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::FileUtils::destroyInstance();
        engine::FileUtils* f = engine::FileUtils::getInstance();
        f->setDefaultResourceRootPath(kAssetFolder);
        f->addSearchPath("content/");
    }
    void TearDown() override {
        engine::ArmatureDataManager::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        HarnessTest::TearDown();
        engine::FileUtils::destroyInstance();
    }
};

}  // namespace asset_test
