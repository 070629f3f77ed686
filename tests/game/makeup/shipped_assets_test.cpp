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
    template <class T = MakeUpScene>
    T* running() const {
        return salon_test::GameTest::runningLayer<T>();
    }
    // A new make-up scene, past its intro.
    MakeUpScene* enter() {
        Scene* scene = MakeUpScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->advance(1.2);
        return running();
    }
    // Steps (at most five seconds) until the dress-up scene runs.
    DressUpScene* waitForDressUp() {
        for (int i = 0; i < 300 && !running<DressUpScene>(); ++i) h->step();
        return running<DressUpScene>();
    }
    std::string writable;
};

TEST_F(ShippedAssetsTest, TheTablesPlacesGridsAndPaintingFitTheScene) {
    MakeUpScene* s = enter();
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
    EXPECT_NE(waitForDressUp(), nullptr);
}

// What she wears is what the next scene shows: picks made through the bar
// and the grid (above the tool bar, which takes the touches below it),
// carried over by the next tool. The dress-up rebuilds the eye colour into
// a scaled picture of its own, so that one is checked by its number.
TEST_F(ShippedAssetsTest, ThePicksMadeInTheGridsReachTheDressUpModel) {
    MakeUpScene* s = enter();
    ASSERT_NE(s, nullptr);
    ToolPageControl* bar = s->getToolBar();
    ASSERT_NE(bar, nullptr);
    auto tap = [&](Node* node) {
        ASSERT_NE(node, nullptr);
        const Vec2 c =
            node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        h->tap(c.x, c.y);
    };
    // The picture a bone shows, under the asset folder ("" for none).
    auto shown = [](Armature* model, const char* bone) { return salon_test::bonePicture(model, bone, kAssets); };
    struct Pick {
        const char* what;
        int page, place;
        const char* bone;
        const char* worn;    // in the make-up
        const char* dressed;  // on the dress-up model, "" when it is not a file
    };
    // The second card of each grid: an index taken for the item number would show.
    const Pick picks[] = {
        {"eye colour", 1, 1, "h_eye_1", "content/makeup/h_eye/2_1.png", ""},
        {"hair", 9, 1, "hair_1", "content/makeup/hair/2_1.png", "content/makeup/hair/2_1.png"},
        {"headwear", 9, 2, "headwear_1", "content/makeup/headwear/2_1.png", "content/makeup/headwear/2_1.png"},
        {"earrings", 10, 1, "earings_1", "content/makeup/earings/2_1.png", "content/makeup/earings/2.png"},
        {"necklace", 10, 2, "necklace_1", "content/makeup/necklace/2_1.png", "content/makeup/necklace/2_1.png"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(p.what);
        bar->scrollToPage(p.page - 1, true);
        h->advance(0.3);
        tap(bar->getTool(p.page, p.place));
        h->advance(0.6);
        PLGridView* grid = s->getGridView();
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->getMenu()->getChildrenCount(), 2u);
        // The finger pushes the column up a card's height first, so the
        // pick is made on a grid that has scrolled.
        Node* second = grid->getMenu()->getChildren().at(1);
        const double x = second->convertToWorldSpace(Vec2(second->getContentSize().width / 2, 0)).x;
        h->drag(Vec2(x, 240), Vec2(x, 360), 6);
        h->advance(0.6);
        tap(second);
        EXPECT_EQ(shown(s->getModel(), p.bone), p.worn);
        tap(bar->getTool(p.page, p.place));  // closes the grid
        h->advance(0.6);
    }
    EXPECT_EQ(GameData::getInstance()->getEyeId(), 2);

    bar->scrollToPage(9, true);
    h->advance(0.3);
    tap(bar->getTool(10, 3));
    DressUpScene* dress = waitForDressUp();
    ASSERT_NE(dress, nullptr);
    for (const Pick& p : picks) {
        if (*p.dressed) {
            EXPECT_EQ(shown(dress->getModel(), p.bone), p.dressed) << p.what;
        }
    }
}

}  // namespace
}  // namespace makeup_test
