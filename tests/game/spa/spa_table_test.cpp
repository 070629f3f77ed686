// The spa on its shipped tool table: every row resolves to a tool with the
// effects and logics the rules rely on (the rinse's bubble logic, the
// concealer's painting logic aimed at the model's dark circles, the eye-mask
// halves, the pimple regions), and the real pimple logic reports the pimple
// the finger crosses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "SpaFixture.h"
#include "communal/tool_core/ToolBean.h"
#include "effect/MyBubbleLogics.h"
#include "effect/MyRegionLogics.h"

using namespace engine;

namespace spa_test {
namespace {

class SpaTableTest : public SpaTest {
protected:
    void SetUp() override {
        SpaTest::SetUp();
        copyAsset("content/spa/SpaConfig.csv");
        std::ifstream in(root + "content/spa/SpaConfig.csv", std::ios::binary);
        const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::regex picture("[A-Za-z0-9_/]+\\.png");
        std::set<std::string> pictures;
        for (auto it = std::sregex_iterator(csv.begin(), csv.end(), picture); it != std::sregex_iterator(); ++it)
            pictures.insert(it->str());
        for (const std::string& p : pictures)
            if (p.rfind("spa/dark_circles", 0) != 0) putPicture(p, 90, 90);
        putPicture("spa/dark_circles.png", 220, 30);
        putPicture("spa/dark_circles1.png", 220, 31);
        putPicture("content/bath/bubble.png", 8, 8);
    }
};

TEST_F(SpaTableTest, EveryRowResolvesToTheToolTheRulesExpect) {
    GameData::getInstance()->setModelId(3);
    ASSERT_NE(start(), nullptr);
    ToolPageControl* bar = spa->getToolBar();
    ASSERT_EQ(bar->getPageCount(), 7);
    const int perPage[] = {5, 2, 2, 2, 3, 2, 3};
    for (int p = 1; p <= 7; ++p) {
        EXPECT_NE(tool(p, perPage[p - 1]), nullptr) << p;
        EXPECT_EQ(tool(p, perPage[p - 1] + 1), nullptr) << p;
    }
    EXPECT_NE(dynamic_cast<MyLogic_2*>(tool(1, 5)->m_pLogic), nullptr);
    ASSERT_NE(tool(6, 1)->m_pLogic, nullptr);
    EXPECT_EQ(tool(6, 1)->m_pToolBean->targetPath, "spa/dark_circles1.png");
    EXPECT_NE(dynamic_cast<MyLogic_3*>(tool(3, 1)->m_pLogic), nullptr);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(tool(5, i)->getChildByTag(1), nullptr) << i;
        EXPECT_NE(tool(5, i)->getChildByTag(2), nullptr) << i;
    }
}

TEST_F(SpaTableTest, ThePimpleToolPopsThePimpleTheFingerCrosses) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    Node* pimple = display("doudou_2");
    ASSERT_NE(pimple, nullptr);
    const Vec2 at = centreOf(pimple);
    pull(tool(3, 1), at, 4);
    h->touchMove(at.x + 2, at.y);
    h->touchMove(at.x + 4, at.y);
    release();
    EXPECT_EQ(model()->getBone("doudou_2")->getTag(), SpaScene::kPusTag);
    EXPECT_NE(model()->getBone("doudou_1")->getTag(), SpaScene::kPusTag);
    EXPECT_EQ(voiceCount({"sound/model/Spa/spa_ouch,it hurts.mp3", "sound/model/Spa/spa_ouch.mp3"}), 1);
}

}  // namespace
}  // namespace spa_test
