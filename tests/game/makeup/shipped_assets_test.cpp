// The make-up scene on the shipped placeholder asset set (the built asset
// folder): the table gives ten pages with the tools at the places the scene
// expects, the grid tools show their cards, the lips paint into the saved
// picture and the next tool hands over. Skipped when the asset folder has
// not been built.
#include <filesystem>

#include "MakeUpFixture.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "scene/DressUpScene.h"

using namespace engine;

namespace makeup_test {
namespace {

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

class ShippedAssetsTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/make.json")) GTEST_SKIP() << "asset folder not built";
        RewardingService::destroyInstance();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        TextureCache::destroyInstance();
        ArmatureDataManager::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-makeup-shipped-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        writable = tmpl + "/";
        FileUtils::getInstance()->setDefaultResourceRootPath(kAssets);
        FileUtils::getInstance()->setWritablePath(writable);
        FileUtils::getInstance()->addSearchPath("content/");
        salon_test::HarnessTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        ASSERT_TRUE(javaside::start());
        javaside::setProperty("salon.assets", kAssets);
        SimpleAudioEngine::getInstance()->reset();
        MakeUpTest::resetGame(0);
        FlurryEventManager::getInstance()->clearModules();
    }
    void TearDown() override {
        if (writable.empty()) return;
        h.reset();
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        MakeUpTest::resetGame(0);
        GameData::getInstance()->clearGameArmature();
        RewardingService::destroyInstance();
        javaside::clearProperty("salon.assets");
        salon_test::HarnessTest::TearDown();
        ArmatureDataManager::destroyInstance();
        TextureCache::destroyInstance();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(writable, ec);
    }
    MakeUpScene* running() const {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<MakeUpScene*>(child)) return layer;
        return nullptr;
    }
    std::string writable;
};

TEST_F(ShippedAssetsTest, TheTablesPlacesGridsAndPaintingFitTheScene) {
    Scene* scene = MakeUpScene::scene();
    ASSERT_NE(scene, nullptr);
    h->runScene(scene);
    h->advance(1.2);
    MakeUpScene* s = running();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getModel(), nullptr);
    ToolPageControl* bar = s->getToolBar();
    ASSERT_NE(bar, nullptr);
    const int tools[] = {1, 2, 2, 8, 4, 4, 8, 8, 2, 3};
    ASSERT_EQ(bar->getPageCount(), 10);
    for (int page = 1; page <= 10; ++page) {
        EXPECT_NE(bar->getTool(page, tools[page - 1]), nullptr) << page;
        EXPECT_EQ(bar->getTool(page, tools[page - 1] + 1), nullptr) << page;
    }
    const std::pair<int, int> grids[] = {{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {9, 1}, {9, 2}, {10, 1}, {10, 2}};
    for (const auto& [page, index] : grids) {
        Tool* t = bar->getTool(page, index);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->m_pToolBean->targetPath.empty()) << page << "," << index;
    }
    EXPECT_EQ(bar->getTool(1, 1)->m_pToolBean->targetPath, "h_eye");
    EXPECT_EQ(bar->getTool(9, 1)->m_pToolBean->targetPath, "hair");
    for (int i = 1; i <= 8; ++i) EXPECT_NE(dynamic_cast<Logic_MakeUp*>(bar->getTool(7, i)->m_pLogic), nullptr) << i;
    EXPECT_NE(bar->getTool(6, 4)->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);

    EXPECT_FALSE(s->getIconData("hair").empty());
    EXPECT_FALSE(s->getIconData("necklace").empty());
    EXPECT_TRUE(s->changeClothes("necklace", 1));
    EXPECT_TRUE(s->changeClothes("earings", 1));

    s->saveMakeUp();
    EXPECT_NE(GameData::getInstance()->getMakeUpSprite(), nullptr);
    EXPECT_NE(GameData::getInstance()->getEyeShadowSprite(), nullptr);
    s->transactionScene();
    Scene* next = nullptr;
    for (int i = 0; i < 300 && !next; ++i) {
        h->step();
        Scene* runningScene = Director::getInstance()->getRunningScene();
        if (runningScene)
            for (Node* child : runningScene->getChildren())
                if (dynamic_cast<DressUpScene*>(child)) next = runningScene;
    }
    EXPECT_NE(next, nullptr);
}

}  // namespace
}  // namespace makeup_test
