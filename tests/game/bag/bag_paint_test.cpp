// The bag paint node: real pixels in its canvas, touches on the real
// dispatcher.
//
// The test bag (model 1) is 100 x 100, centred at (320, 480): x 270..370,
// y 430..530. Its region map is red on the left half (x < 320), blue on
// the right half, with a transparent band along the top 10 rows
// (y 520..530).
#include <gtest/gtest.h>

#include <vector>

#include "communal/scribble/ScribblePattern.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "scene/Bag.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Two counters show who got each touch: ended rises when the bag finishes one it claimed, beneath
// when a touch falls through to the layer under it. Tests check both, so a touch that is lost or
// handled twice shows up.
class BagPaintTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        putPicture("bagDesign/bag/1/1.png", 100, 100, 40, 20, 30);
        putPicture("bagDesign/bag/1/2.png", 100, 100, 255, 244, 232);
        std::vector<unsigned char> px(100 * 100 * 4, 0);
        // Rows count from the top of the picture, so world y is 530 - row. Rows 0 to 9 keep the
        // zeros the buffer started with and form the transparent band.
        for (int row = 10; row < 100; ++row)
            for (int col = 0; col < 100; ++col) {
                unsigned char* p = &px[(row * 100 + col) * 4];
                // Byte 0 is red and byte 2 is blue, so column 49 comes out red and column 50 blue.
                p[col < 50 ? 0 : 2] = 255;
                p[3] = 255;
            }
        Image* map = Image::create();
        map->initWithRawData(px.data(), px.size(), 100, 100, 8);
        std::filesystem::create_directories(root + "bagDesign/bag/1");
        ASSERT_TRUE(map->saveToFile(root + "bagDesign/bag/1/3.png", false));
        putPicture("bagDesign/del_empty_brush.png", 16, 16);
        putPicture("pattern.png", 100, 100, 0, 200, 0);
    }

    Bag* place() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        Bag* bag = Bag::create(1);
        bag->setPosition(Vec2(320, 480));
        layer->addChild(bag, 1);
        bag->m_fnTouchEnded = [this] { ++ended; };
        auto* below = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, but it is counted only if the bag, which sits above
        // this layer and is asked first, has let it go.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++beneath;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, layer);
        h->runScene(scene);
        return bag;
    }
    // Painting needs both steps: a pattern alone leaves the bag deaf to touches until scribbling
    // is switched on.
    void choosePattern(Bag* bag) {
        bag->getPaintNode()->useTarget(Sprite::create("pattern.png"));
        bag->setEnableScribble(true);
    }
    // Alpha of the canvas at a world point.
    static int alphaAt(Bag* bag, double x, double y) {
        Image* image = bag->getPaintNode()->getCanvas()->newImage(true);
        // Holds only for a bag at full scale where place() puts it. World (290, 480) gives column
        // 20, row 50. Keep x below 370 and y above 430, or the index leaves its row or the
        // picture.
        const int col = int(x - 270), row = int(530 - y);
        const int a = image->getData()[(row * image->getWidth() + col) * 4 + 3];
        // newImage() hands over a reference, so the alpha is read out first and the image released
        // here.
        image->release();
        return a;
    }

    int ended = 0;
    int beneath = 0;
};

TEST_F(BagPaintTest, BuildsBodyPaintNodeAndOutlineInOrder) {
    Bag* bag = place();
    ASSERT_NE(bag->getBaseSprite(), nullptr);
    ASSERT_NE(bag->getPaintNode(), nullptr);
    ASSERT_NE(bag->getOutlineSprite(), nullptr);
    EXPECT_EQ(bag->getBaseSprite()->getLocalZOrder(), -1);
    EXPECT_EQ(bag->getPaintNode()->getLocalZOrder(), 0);
    EXPECT_EQ(bag->getOutlineSprite()->getLocalZOrder(), 1);
    EXPECT_EQ(bag->getContentSize(), Size(100, 100));
    EXPECT_EQ(bag->getPaintNode()->getCanvasSize(), Size(100, 100));
    EXPECT_EQ(bag->getBagId(), 1);
}

TEST_F(BagPaintTest, NewBagIgnoresTouchesUntilPaintingIsOn) {
    Bag* bag = place();
    bag->getPaintNode()->useTarget(Sprite::create("pattern.png"));
    // The pattern is set but scribbling is not enabled, so the touch must reach the layer and
    // leave no paint.
    h->drag(Vec2(290, 480), Vec2(300, 470));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(beneath, 1);
    EXPECT_EQ(alphaAt(bag, 290, 480), 0);
}

TEST_F(BagPaintTest, StrokeColoursOnlyTheRegionItStartedIn) {
    Bag* bag = place();
    choosePattern(bag);
    h->drag(Vec2(290, 480), Vec2(350, 480), 12);
    EXPECT_GT(alphaAt(bag, 290, 480), 0);
    EXPECT_GT(alphaAt(bag, 310, 480), 0);
    // The stroke began in red at x 290, so everything past the border at x 320 stays bare although
    // the finger went on to 350.
    EXPECT_EQ(alphaAt(bag, 335, 480), 0);
    EXPECT_EQ(alphaAt(bag, 350, 480), 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(beneath, 0);
    // The same the other way round.
    h->drag(Vec2(350, 460), Vec2(290, 460), 12);
    EXPECT_GT(alphaAt(bag, 350, 460), 0);
    // This stroke runs 20 below the first, so paint left by that one is not mistaken for a leak
    // here.
    EXPECT_EQ(alphaAt(bag, 300, 460), 0);
}

TEST_F(BagPaintTest, TransparentOrOutsideTouchesAreNotClaimed) {
    struct Case {
        Vec2 at;
        bool claimed;
    };
    // Height 525 is map row 5, inside the band, and 519 is row 11, just under it. The edge points
    // fall on column 100 and row 100, one past the last pixel, and must still be claimed.
    const Case cases[] = {
        {{300, 525}, false},  // transparent band of the region map
        {{260, 480}, false},  // left of the bag
        {{370, 480}, true},   // right edge: inside
        {{300, 519}, true},
        {{320, 430}, true},   // bottom edge
    };
    Bag* bag = place();
    choosePattern(bag);
    for (const Case& k : cases) {
        // The counters run on through the whole table, so each case compares against their values
        // just before its own tap.
        const int endedBefore = ended, beneathBefore = beneath;
        h->tap(k.at.x, k.at.y);
        EXPECT_EQ(ended - endedBefore, k.claimed ? 1 : 0) << k.at.x << "," << k.at.y;
        EXPECT_EQ(beneath - beneathBefore, k.claimed ? 0 : 1) << k.at.x << "," << k.at.y;
    }
}

TEST_F(BagPaintTest, PointInBagFollowsTheBodyRectangleEdgesIncluded) {
    Bag* bag = place();
    EXPECT_TRUE(bag->isPointInBag(Vec2(370, 530)));  // over the transparent band too
    EXPECT_TRUE(bag->isPointInBag(Vec2(270, 430)));
    EXPECT_FALSE(bag->isPointInBag(Vec2(370.5, 480)));
    EXPECT_FALSE(bag->isPointInBag(Vec2(320, 429.5)));
    bag->setScale(0.5f);
    // At half scale the bag covers x 295 to 345 around its centre, so 360 is now outside and 345
    // is the new edge.
    EXPECT_FALSE(bag->isPointInBag(Vec2(360, 480)));
    EXPECT_TRUE(bag->isPointInBag(Vec2(345, 480)));
}

TEST_F(BagPaintTest, CallbackRunsOnceForACancelledTouch) {
    Bag* bag = place();
    choosePattern(bag);
    h->touchDown(300, 480);
    h->touchMove(305, 470);
    h->touchCancel(305, 470);
    // A cancelled touch must report its end just as a lifted one does, and only once.
    EXPECT_EQ(ended, 1);
    bag->setEnableScribble(false);
    h->tap(300, 480);
    EXPECT_EQ(ended, 1);
}

TEST_F(BagPaintTest, MissingRegionMapMakesEveryTouchTransparent) {
    // Removed before place(), so the bag is built without a map.
    std::filesystem::remove(root + "bagDesign/bag/1/3.png");
    Bag* bag = place();
    choosePattern(bag);
    h->tap(300, 480);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(beneath, 1);
    // The rectangle test does not depend on the region map, so it still finds the point inside.
    EXPECT_TRUE(bag->isPointInBag(Vec2(300, 480)));
}

}  // namespace
