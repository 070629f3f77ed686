// The dress-up and the scenes around it on the shipped placeholder asset set
// (the built asset folder): the built folder is the asset root, the temp
// folder stays the writable path, the desktop Java side counts the asset
// folders. Skipped when the asset folder has not been built.
#pragma once

#include <filesystem>
#include <string>

#include "DressFixture.h"
#include "communal/tool_core/ToolManager.h"

namespace dress_test {

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

class ShippedAssetsTest : public DressPlayTest {
protected:
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/dress.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        setJavaProperty("salon.assets", kAssets);
        resetGame(0);
    }
    void TearDown() override {
        if (root.empty()) return;
        h.reset();
        if (ToolManager* tools = ToolManager::getInstance()) tools->releaseManager();
        resetGame(0);
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }
};

}  // namespace dress_test
