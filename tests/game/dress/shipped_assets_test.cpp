// The dress-up scene on the shipped placeholder asset set (the built asset
// folder): the layout, armature, icons and item pictures fit what the scene
// looks up, so a new game's model comes dressed, every category shows its
// cards, and a card tapped in the grid goes on the model. Skipped when the
// asset folder has not been built.
#include "ShippedFixture.h"

using namespace engine;

namespace dress_test {
namespace {

std::string picture(Armature* model, const std::string& boneName) {
    return salon_test::bonePicture(model, boneName, kAssets);
}

TEST_F(ShippedAssetsTest, TheSceneDressesItsModelAndFillsEveryGrid) {
    Scene* scene = DressUpScene::scene();
    ASSERT_NE(scene, nullptr);
    h->runScene(scene);
    h->advance(2.0);
    auto* s = dynamic_cast<DressUpScene*>(scene->getChildren().at(0));
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getModel(), nullptr);
    ASSERT_NE(s->getGridView(), nullptr);
    ASSERT_NE(s->getDesk(), nullptr);
    ASSERT_NE(s->getUpBox(), nullptr);
    ASSERT_NE(s->getButtonLayer(), nullptr);
    EXPECT_EQ(picture(s->getModel(), "hair_1"), "content/makeup/hair/6_1.png");
    EXPECT_EQ(picture(s->getModel(), "top_1"), "content/makeup/top/4_1.png");
    EXPECT_EQ(picture(s->getModel(), "shoes_2"), "content/makeup/shoes/3_2.png");
    for (const std::string& category : btnName) {
        SCOPED_TRACE(category);
        auto* box = dynamic_cast<ui::CheckBox*>(ui::Helper::seekWidgetByName(s->getRoot(), category));
        ASSERT_NE(box, nullptr);
        s->changeGridData(category);
        EXPECT_GT(s->getAdapter()->getCount(), 0);
        s->itemClick(0, nullptr, 1);
        if (category != "earings") {
            EXPECT_EQ(picture(s->getModel(), category + "_1"), "content/makeup/" + category + "/2_1.png");
        }
        h->advance(1.1);
    }
    for (const char* name :
         {"dress_item_bg", "desk", "dress_btn_up", "dress_abs", "next", "dress_Scroll", "dress_icon_Scroll"})
        EXPECT_NE(ui::Helper::seekWidgetByName(s->getRoot(), name), nullptr) << name;
}

}  // namespace
}  // namespace dress_test
