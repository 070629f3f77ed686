// The make-up base layer through the make-up scene: the tool-to-grid link,
// item pictures on the category bones, the icon cache, and the saved
// make-up pictures read back pixel by pixel.
#include <gtest/gtest.h>

#include "MakeUpFixture.h"
#include "communal/layer_base/studio_extends/DressLayer.h"
#include "communal/tool_effect/MakeUpLogics.h"

using namespace engine;

namespace makeup_test {
namespace {

class LayerTest : public MakeUpTest {};

// The make-up scene as a build that forgot its grid and adapter.
class MakeUpWithoutAdapter : public MakeUpScene {
public:
    ENGINE_CREATE_FUNC(MakeUpWithoutAdapter)
    void initGridAndAdapter() override {}
};
// The smallest dress layer: no model, grid or adapter.
class BareDressLayer : public DressLayer {
public:
    ENGINE_CREATE_FUNC(BareDressLayer)
    bool init() override { return initWithFile("studio/ui/none.json"); }
    void initModel() override {}
    void initGridAndAdapter() override {}
    void showGrid() override {}
    void hideGrid() override {}
};

TEST_F(LayerTest, TappingAGridToolOpensTogglesAndSwitchesItsCategory) {
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(9);
    Tool* hair = tool(9, 1);
    Tool* headwear = tool(9, 2);
    ASSERT_NE(hair, nullptr);
    EXPECT_FALSE(gridOpen());

    tapTool(hair);
    EXPECT_TRUE(gridOpen());
    EXPECT_EQ(s->getGridTool(), hair);
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "hair");
    EXPECT_EQ(s->getGridView()->getAdapter(), s->getAdapter());
    tapTool(hair);  // a second tap closes
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(s->getGridTool(), nullptr);
    tapTool(hair);
    tapTool(headwear);  // another grid tool switches the grid
    EXPECT_TRUE(gridOpen());
    EXPECT_EQ(s->getGridTool(), headwear);
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "headwear");

    // The base press: the open tool changes nothing, another opens its own.
    h->log().clear();
    s->MakeUpLayer::toolBegin(headwear);
    EXPECT_EQ(h->log().count("MakeUpLayer toolBegin"), 0);
    s->MakeUpLayer::toolBegin(hair);
    EXPECT_EQ(h->log().count("MakeUpLayer toolBegin"), 1);
    EXPECT_EQ(s->getAdapter()->m_sCategoryKey, "hair");
    // A tool without a category closes the grid on press and on tap.
    s->MakeUpLayer::toolBegin(tool(10, 3));
    EXPECT_FALSE(gridOpen());
    s->MakeUpLayer::toolClick(hair);
    s->MakeUpLayer::toolClick(tool(10, 3));
    EXPECT_FALSE(gridOpen());

    // A page change closes the grid and forgets its tool: a pick then does nothing.
    tapTool(hair);
    ASSERT_TRUE(gridOpen());
    const std::string before = shown("hair_1");
    EXPECT_EQ(s->getCurrentPage(), 9);
    goPage(8);
    EXPECT_EQ(s->getCurrentPage(), 8);
    EXPECT_FALSE(gridOpen());
    EXPECT_EQ(s->getGridTool(), nullptr);
    s->itemClick(0, nullptr, 2);
    EXPECT_EQ(shown("hair_1"), before);
}

TEST_F(LayerTest, AnItemDressesTheCategoryBonesFromItsPartsOrItsSinglePicture) {
    ASSERT_NE(enterAndSettle(), nullptr);
    struct Case {
        const char* category;
        int item;
        bool result;
        const char* bone1;
        const char* bone2;  // "" : not looked at
    };
    const Case cases[] = {
        {"hair", 3, true, "content/makeup/hair/3_1.png", "content/makeup/hair/3_2.png"},
        // Only 2.png: the first bone takes it, the second keeps item 3's part.
        {"hair", 2, true, "content/makeup/hair/2.png", "content/makeup/hair/3_2.png"},
        // No picture at all: the first bone shows nothing, the second stays.
        {"hair", 40, true, "", "content/makeup/hair/3_2.png"},
        {"necklace", 5, true, "content/makeup/necklace/5_1.png", ""},
        {"gloves", 1, false, "<no bone>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + std::to_string(c.item));
        EXPECT_EQ(s->MakeUpLayer::changeClothes(c.category, c.item), c.result);
        h->step();  // a pick per frame: the frame's temporary pictures go
        EXPECT_EQ(shown(std::string(c.category) + "_1"), c.bone1);
        if (*c.bone2) {
            EXPECT_EQ(shown(std::string(c.category) + "_2"), c.bone2);
        }
    }
    // Replaced item pictures leave the texture cache.
    s->MakeUpLayer::changeClothes("hair", 40);
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->getTextureForKey(root + "content/makeup/hair/3_1.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey(root + "content/makeup/hair/3_2.png"), nullptr);
}

TEST_F(LayerTest, IconsOfACategoryAreReadOnceAndCachedEvenWhenEmpty) {
    ASSERT_NE(enterAndSettle(), nullptr);
    javaside::drain();
    MakeUpLayer::IconList first = s->getIconData("hair");
    EXPECT_EQ(first.size(), 10u);
    EXPECT_TRUE(s->isIconLoaded("hair"));
    MakeUpLayer::IconList again = s->getIconData("hair");
    ASSERT_EQ(again.size(), 10u);
    EXPECT_EQ(again.at(0), first.at(0));  // shared sprites, not copies
    EXPECT_TRUE(s->getIconData("nothing").empty());
    EXPECT_TRUE(s->isIconLoaded("nothing"));
    s->getIconData("nothing");
    int listings = 0;
    for (const std::string& line : javaside::drain()) listings += line.find("listAssetFiles") != std::string::npos;
    EXPECT_EQ(listings, 2);
    EXPECT_EQ(s->getIconPath("hair"), "content/makeup/hair/icon");
    // Each grid card is the table picture with the icon at its centre.
    Sprite* card = first.at(0);
    EXPECT_EQ(card->getContentSize(), Size(50, 50));
    ASSERT_EQ(card->getChildrenCount(), 1u);
}

// A missing icon picture leaves its card out of the grid without a word
// beyond the count line.
TEST_F(LayerTest, AMissingIconLeavesItsCardOutQuietly) {
    std::filesystem::remove(root + "content/makeup/hair/icon/3.png");
    putPicture("content/makeup/hair/icon/11.png", 30, 30);  // the folder still counts 10
    ASSERT_NE(enterAndSettle(), nullptr);
    goPage(9);
    h->log().clear();
    tapTool(tool(9, 1));
    ASSERT_TRUE(gridOpen());
    EXPECT_EQ(s->getGridView()->getMenu()->getChildrenCount(), 9u);
    EXPECT_EQ(h->log().count("icon count = 10"), 1);
    EXPECT_EQ(h->log().count("hair/icon/"), 0) << "a line about a missing icon";
    // The base layer's own icons are as quiet.
    EXPECT_EQ(s->MakeUpLayer::loadIconData("hair").size(), 9u);
    EXPECT_EQ(h->log().count("hair/icon/"), 0);
}

// A layer built without its adapter says so, naming its own source line,
// when a grid is asked for.
TEST_F(LayerTest, WithoutAnAdapterEachLayerNamesItsOwnSourceFile) {
    engine::Scene* scene = engine::Scene::create();
    auto* makeUp = MakeUpWithoutAdapter::create();
    ASSERT_NE(makeUp, nullptr);
    scene->addChild(makeUp);
    h->runScene(scene);
    h->advance(1.2);
    s = makeUp;
    goPage(9);
    h->log().clear();
    tapTool(tool(9, 1));
    EXPECT_EQ(h->log().count("Assert failed: 数据适配器Apdapter未初始化 (Classes/communal/layer_base/studio_extends/"
                             "MakeUpLayer.cpp:"),
              1);

    auto* dress = BareDressLayer::create();
    ASSERT_NE(dress, nullptr);
    h->log().clear();
    dress->changeGridData("hair");
    EXPECT_EQ(h->log().count("Assert failed: 数据适配器Apdapter未初始化 (Classes/communal/layer_base/studio_extends/"
                             "DressLayer.cpp:"),
              1);
    EXPECT_EQ(h->log().count("NumberedIcons"), 0);
}

TEST_F(LayerTest, TheSavedPictureHoldsTheShownBonesMovedBy251And265) {
    ASSERT_NE(enterAndSettle(), nullptr);
    EXPECT_EQ(s->getMakeUpSize(), Size(512, 512));
    EXPECT_FLOAT_EQ(s->getMakeUpScale(), 0.185f);
    ASSERT_EQ(s->getSaveBoneNames().size(), 9u);
    // The brushes' bones show empty canvases at the start; eyelash_2 is a
    // skin (40 x 10 at (0, 121)) once shown, so it lands at x 231..270,
    // y 381..390; hidden bones (opacity 0) draw nothing.
    display("eyelash_2")->setOpacity(255);
    const Vec2 before = display("eyelash_2")->getPosition();
    Sprite* picture = s->saveMakeUpSprite(-5, 265);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->getTexture(), nullptr);
    EXPECT_EQ(picture->getTexture()->getPixelsWide(), 512);
    EXPECT_EQ(picture->getTexture()->getPixelsHigh(), 512);
    EXPECT_TRUE(picture->isFlippedY());
    EXPECT_EQ(picture->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(texel(picture, 251, 386), (Px{50, 50, 50, 255}));
    EXPECT_EQ(texel(picture, 231, 381).a, 255);
    EXPECT_EQ(texel(picture, 270, 390).a, 255);
    EXPECT_EQ(texel(picture, 229, 386).a, 0);
    EXPECT_EQ(texel(picture, 251, 392).a, 0);
    EXPECT_EQ(opaqueCount(picture), 40 * 10);
    EXPECT_EQ(display("eyelash_2")->getPosition(), before);  // back where it stood

    // The scaled form: the display placed at (251, 265) at 0.185.
    RenderTexture* scaled = s->saveMakeUpImg(-5, 265);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(texel(scaled->getSprite(), 251, 265 + 121).a, 255);
    EXPECT_EQ(texel(scaled->getSprite(), 251, 265 + 125).a, 0);
    EXPECT_EQ(display("eyelash_2")->getScale(), 1.0);
    EXPECT_EQ(display("eyelash_2")->getPosition(), before);

    // The sprite keeps its texture when everything else is gone.
    picture->retain();
    h->step(3);
    EXPECT_EQ(texel(picture, 251, 386).a, 255);
    picture->release();
}

TEST_F(LayerTest, APaintCanvasIsServedAsAnUprightSpriteOtherBonesGiveAnEmptyOne) {
    ASSERT_NE(enterAndSettle(), nullptr);
    ASSERT_NE(painter("lip_gross"), nullptr);  // the lip brushes set it up
    Sprite* canvas = s->getMakeUpSprite("lip_gross");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getTexture(), painter("lip_gross")->getCanvas()->getTexture());
    EXPECT_TRUE(canvas->isFlippedY());
    Sprite* none = s->getMakeUpSprite("hair_1");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTexture(), nullptr);
    EXPECT_EQ(s->getMakeUpSprite("no_such_bone")->getTexture(), nullptr);
}

}  // namespace
}  // namespace makeup_test
