// The dress-up and the scenes around it on the shipped placeholder asset set
// (the built asset folder): the built folder is the asset root, the temp
// folder stays the writable path, the desktop Java side counts the asset
// folders. Skipped when the asset folder has not been built.
#pragma once

#include <filesystem>
#include <string>

#include "DressFixture.h"
#include "communal/tool_core/ToolManager.h"
#include "support/ScreenChange.h"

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
    // A new dress-up scene past its intro.
    DressUpScene* enter() { return play<DressUpScene>(DressUpScene::scene(), 2.0); }
    engine::Node* display(DressUpScene* s, const std::string& bone) const {
        engine::Bone* b = s->getModel() ? s->getModel()->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    // How much of a node the player sees, against all of it drawn alone
    // (nothing else of the scene over it): 1 when nothing hides any of it.
    static double seenShare(engine::Node* node) {
        double alone = 0;
        {
            const salon_test::OnlyShown only(node);
            alone = salon_test::ScreenChange({node}).area();
        }
        return alone > 0 ? salon_test::ScreenChange({node}).area() / alone : 0;
    }
    engine::ui::Widget* widget(DressUpScene* s, const std::string& name) const {
        return engine::ui::Helper::seekWidgetByName(s->getRoot(), name);
    }
};

}  // namespace dress_test
