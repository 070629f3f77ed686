// The ground strip: which tiles a layout holds and where, when it lays out
// again, and how its background loads arrive, through the real frame loop.
#include <algorithm>
#include <utility>

#include "HubFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/XFillLayer.h"

using namespace engine;

namespace hub_test {
namespace {

// Tiles of the strip as (left edge in the strip, picture width), by x.
std::vector<std::pair<double, double>> tiles(Node* strip) {
    std::vector<std::pair<double, double>> out;
    for (Node* child : strip->getChildren()) {
        const Rect box = child->getBoundingBox();
        out.emplace_back(box.getMinX(), box.size.width);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class StripTest : public HubTest {
protected:
    // A running scene holding one strip of `folder` at `x`; the first frame
    // makes the first layout.
    XFillLayer* runStrip(const std::string& folder, double x) {
        Scene* scene = Scene::create();
        XFillLayer* strip = XFillLayer::create(folder);
        strip->setPosition(x, 0);
        scene->addChild(strip);
        h->runScene(scene);
        h->step();
        return strip;
    }
};

struct LayoutCase {
    const char* what;
    double stripX;
    int first;
    std::vector<std::pair<double, double>> expected;  // (left edge, width)
};

// Widths 1024, 800, 1200: a period of 3024; a 640-point window needs
// 640 + 3000 points of tiles from the one under (-1500, 0).
const LayoutCase kLayouts[] = {
    {"at rest: the point lies in tile 2 of period -1", 0, 1,
     {{-2000, 800}, {-1200, 1200}, {0, 1024}, {1024, 800}}},
    {"the hub's first visit, x = -400", -400, 2,
     {{-1200, 1200}, {0, 1024}, {1024, 800}, {1824, 1200}}},
    {"past the last tile comes tile 1 of the next period", -4600, 0,
     {{3024, 1024}, {4048, 800}, {4848, 1200}, {6048, 1024}}},
    {"before tile 1 comes the last tile of the period before", -1400, 2,
     {{-1200, 1200}, {0, 1024}, {1024, 800}, {1824, 1200}}},
    {"half a point before a period boundary keeps its period", -4523.5, 2,
     {{1824, 1200}, {3024, 1024}, {4048, 800}, {4848, 1200}}},
    {"a boundary belongs to the tile before it", -2524, 0,
     {{0, 1024}, {1024, 800}, {1824, 1200}, {3024, 1024}}},
};

TEST_F(StripTest, FirstLayoutCoversTheWindowFromThePointLeftOfIt) {
    putStrip("strip", {1024, 800, 1200});
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.what);
        XFillLayer* strip = runStrip("strip", c.stripX);
        EXPECT_EQ(strip->getTotalWidth(), 3024);
        EXPECT_EQ(strip->getFirstIndex(), c.first);
        EXPECT_EQ(tiles(strip), c.expected);
        // The layout starts at or left of the point and covers the window.
        const double point = strip->convertToNodeSpace(Vec2(-1500, 0)).x;
        const auto t = tiles(strip);
        EXPECT_LE(t.front().first, point + 1);
        EXPECT_GE(t.back().first + t.back().second, point + 1500 + 640);
    }
}

TEST_F(StripTest, MovesWithinATileKeepTheLayoutCrossingABoundaryRedoesIt) {
    putStrip("strip", {1024, 800, 1200});
    XFillLayer* strip = runStrip("strip", -400);  // the point in tile 3, 1100 left of its end
    const Vector<Node*> before = strip->getChildren();
    ASSERT_EQ(before.size(), 4u);

    strip->setPosition(-400 + 99, 0);  // the point moves left, still inside tile 3
    h->step(3);
    EXPECT_EQ(strip->getFirstIndex(), 2);
    ASSERT_EQ(strip->getChildren().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(strip->getChildren().at(i), before.at(i));

    strip->setPosition(-400 + 101, 0);  // the point is now in tile 2
    h->step();
    EXPECT_EQ(strip->getFirstIndex(), 1);
    // The old tiles are gone at once; the new ones come from the texture
    // cache in the background (already decoded here, so the next frame).
    EXPECT_TRUE(strip->getChildren().empty());
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step();
    EXPECT_EQ(tiles(strip), (std::vector<std::pair<double, double>>{
                                {-2000, 800}, {-1200, 1200}, {0, 1024}, {1024, 800}}));
}

TEST_F(StripTest, FirstLayoutLoadsAtOnceLaterLayoutsInTheBackground) {
    // Five tiles of 1000: the first layout (point in tile 4 of period -1)
    // needs tiles 4, 5, 1, 2; moving right by one tile needs tile 3, which
    // has never been loaded.
    putStrip("wide", {1000, 1000, 1000, 1000, 1000});
    XFillLayer* strip = runStrip("wide", 0);
    EXPECT_EQ(strip->getChildren().size(), 4u);
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(root + "wide/3.png"), nullptr);

    strip->setPosition(-1000, 0);
    h->step();
    EXPECT_TRUE(strip->getChildren().empty());
    h->step(2);
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step();
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey(root + "wide/3.png"), nullptr);
    EXPECT_EQ(tiles(strip), (std::vector<std::pair<double, double>>{
                                {-1000, 1000}, {0, 1000}, {1000, 1000}, {2000, 1000}}));
}

TEST_F(StripTest, ALateTileIsStillAddedAndTheNextLayoutRemovesIt) {
    putStrip("wide", {1000, 1000, 1000, 1000, 1000});
    XFillLayer* strip = runStrip("wide", 0);
    // The loader is held so that A's background picture surely comes after
    // layout B, whatever the loader thread's speed.
    TextureCache::getInstance()->holdAsyncLoads(true);
    strip->setPosition(-1000, 0);
    h->step();  // layout A requested
    strip->setPosition(-2000, 0);
    h->step();  // layout B requested before A's pictures came
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step();
    // Layout A's cached pictures came (and went with layout B) the frame
    // after A; its tile 3, decoded in the background, came late and is
    // still added beside B's four.
    EXPECT_EQ(strip->getChildren().size(), 5u);
    strip->setPosition(-3000, 0);
    h->step();
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step();
    EXPECT_EQ(tiles(strip), (std::vector<std::pair<double, double>>{
                                {1000, 1000}, {2000, 1000}, {3000, 1000}, {4000, 1000}}));
}

TEST_F(StripTest, LeavingTheStageDropsPendingTiles) {
    putStrip("wide", {1000, 1000, 1000, 1000, 1000});
    XFillLayer* strip = runStrip("wide", 0);
    strip->retain();
    strip->setPosition(-1000, 0);
    h->step();
    strip->removeFromParent();
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step(2);
    EXPECT_TRUE(strip->getChildren().empty());
    // Off the stage it no longer follows its position.
    strip->setPosition(-5000, 0);
    h->step(2);
    EXPECT_EQ(strip->getFirstIndex(), 4);
    strip->release();

    // A strip that is gone altogether hears of none of its requests (the
    // address sanitizer watches this part).
    XFillLayer* gone = runStrip("wide", 0);
    gone->setPosition(-1000, 0);
    h->step();
    gone->removeFromParent();
    TextureCache::getInstance()->waitForAsyncLoads();
    h->step(2);
}

TEST_F(StripTest, OneTileIsLaidOutAgainEveryFrame) {
    putStrip("one", {2000});
    XFillLayer* strip = runStrip("one", 0);
    ASSERT_EQ(strip->getChildren().size(), 2u);  // 2 x 2000 >= 3640
    Node* firstTile = strip->getChildren().at(0);
    firstTile->retain();
    const int layouts = h->log().count("_udpateElements");
    h->step(3);
    EXPECT_EQ(h->log().count("_udpateElements"), layouts + 3);
    EXPECT_EQ(firstTile->getParent(), nullptr);
    firstTile->release();
    // Let the last requests come back (to a strip that has gone) so that
    // the cache's queued answers release their textures.
    strip->removeFromParent();
    h->step(2);
}

TEST_F(StripTest, EmptyOrMissingListLaysOutNothing) {
    put("empty/res.plist",
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n</array>\n</plist>\n");
    put("zero/res.plist",
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n<string>nonsense</string>\n"
        "<string>{0,5}</string>\n</array>\n</plist>\n");
    // Widths past what a period can hold, also only as a partial sum.
    put("huge/res.plist",
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n<string>{1e20,5}</string>\n"
        "<string>{8,5}</string>\n</array>\n</plist>\n");
    put("past/res.plist",
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n<string>{6e8,5}</string>\n"
        "<string>{6e8,5}</string>\n</array>\n</plist>\n");
    for (const char* folder : {"empty", "missing", "zero", "huge", "past"}) {
        SCOPED_TRACE(folder);
        h->log().clear();
        XFillLayer* strip = runStrip(folder, 0);
        h->step(3);
        EXPECT_TRUE(strip->getChildren().empty());
        EXPECT_EQ(strip->getTotalWidth(), 0);
        EXPECT_EQ(h->log().count(std::string(folder) + "/res.plist"), 1);
    }
}

// Slivers: 300 tiles of a hundredth of a point and one of a point would
// need over a million tiles to cover the window; a layout stops at 512.
TEST_F(StripTest, AListOfSliversStopsALayoutAtItsTileLimit) {
    std::string list = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (int i = 0; i < 300; ++i) list += "<string>{0.01,5}</string>\n";
    list += "<string>{1,5}</string>\n</array>\n</plist>\n";
    put("slivers/res.plist", list);
    for (int i = 1; i <= 301; ++i) putPicture("slivers/" + std::to_string(i) + ".png", 1, 5);
    XFillLayer* strip = runStrip("slivers", 0);
    h->step(3);
    EXPECT_EQ(strip->getTotalWidth(), 1);
    EXPECT_EQ(strip->getChildren().size(), 512u);
    EXPECT_EQ(h->log().count("tiles too narrow"), 1);
}

TEST_F(StripTest, HangingTilesKeepTheirLeftEdgeAtX) {
    putStrip("strip", {1024, 800, 1200}, 300);
    Scene* scene = Scene::create();
    XFillLayer* strip = XFillLayer::create("strip");
    strip->setItemAnchorPoint(Vec2(0, 1));
    strip->setPosition(-400, 1136);
    scene->addChild(strip);
    h->runScene(scene);
    h->step();
    ASSERT_EQ(strip->getChildren().size(), 4u);
    for (Node* tile : strip->getChildren()) {
        EXPECT_EQ(tile->getBoundingBox().getMaxY(), 0);
        EXPECT_EQ(tile->getBoundingBox().getMinY(), -300);
    }
    EXPECT_EQ(tiles(strip).front().first, -1200);
}

TEST(StripSizeText, ReadsBracedPairsOnly) {
    const std::pair<const char*, Size> cases[] = {
        {"{1024,300}", {1024, 300}}, {"{ 12.5 , 7 }", {12.5, 7}}, {"{1,2,3}", {0, 0}},
        {"1024,300", {0, 0}},         {"{abc,3}", {0, 0}},        {"", {0, 0}},
    };
    for (const auto& [text, size] : cases) EXPECT_EQ(XFillLayer::sizeFromString(text), size) << text;
}

}  // namespace
}  // namespace hub_test
