// The bag carousel on the virtual clock: the intro spin, endless dragging
// both ways, the scale by distance from the middle and the pick.
//
// The test bags are 100 x 100, so neighbours stand 120 points apart
// (centre to centre); the baseline is 480 - 130 = 350 on the 640 x 960
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ScrollView.h"
#include "other/StageHelper.h"
#include "scene/BagChooseLayer.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// The carousel with its previous container x reachable, so a scale check
// can run one update without a wrap-around.
class ProbeCarousel : public BagChooseLayer {
public:
    // Repeats the usual create pattern for the subclass, since BagChooseLayer::create() would hand
    // back a plain BagChooseLayer without the setter. After autorelease() the test owns no
    // reference: the layer lives on because show() adds it to a scene.
    static ProbeCarousel* make() {
        auto* layer = new ProbeCarousel();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void setPreviousX(float x) { m_fPreviousX = x; }
};

// Fixture for a carousel of four bags. Each pick adds one entry to picks, centres and scales
// together, so the same index in the three vectors describes the same pick.
class CarouselTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (int i = 1; i <= 4; ++i) {
            putPicture("bagDesign/bag/" + std::to_string(i) + "/1.png", 100, 100, 40, 20, 30);
            putPicture("bagDesign/bag/" + std::to_string(i) + "/2.png", 100, 100, 255, 240, 230);
        }
        putPicture(BagChooseLayer::kTitle, 420, 80);
        put("sound/ui/Notification_blip.mp3", "ID3");
        put("sound/ui/magic.mp3", "ID3");
    }
    template <class L>
    L* show(L* layer) {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        // Set before the scene runs, so no touch can reach the carousel without a callback in
        // place. The lambda captures the fixture, whose vectors it fills.
        layer->m_fnPick = [this](int model, Vec2 centre, float scale) {
            picks.push_back(model);
            centres.push_back(centre);
            scales.push_back(scale);
        };
        h->runScene(scene);
        return layer;
    }
    // Item positions are in the scroll container's own space, around x = 5000000, so they must be
    // converted before they can be compared with the 640 point wide window.
    static double worldX(Node* item) { return item->getParent()->convertToWorldSpace(item->getPosition()).x; }

    // The bags left to right must keep the tags' cyclic order, 120 apart.
    static void expectCyclicRow(BagChooseLayer* c) {
        // The row is rebuilt by sorting on x because wrapping moves bags from one end to the
        // other, after which tag order is no longer left-to-right order. The ends must also agree
        // with what the carousel itself reports as first and last.
        std::vector<Node*> row;
        for (int i = 1; i <= 4; ++i) row.push_back(c->getItem(i));
        std::sort(row.begin(), row.end(), [](Node* a, Node* b) { return a->getPositionX() < b->getPositionX(); });
        EXPECT_EQ(row.front(), c->getFirstItem());
        EXPECT_EQ(row.back(), c->getLastItem());
        for (int k = 0; k + 1 < 4; ++k) {
            EXPECT_NEAR(row[k + 1]->getPositionX() - row[k]->getPositionX(), 120, 1e-3);
            // The expected right neighbour wraps from 4 to 1: tag 2 gives 2 % 4 + 1 = 3, and tag 4
            // gives 4 % 4 + 1 = 1. A row of 3, 4, 1, 2 therefore passes.
            EXPECT_EQ(row[k + 1]->getTag(), row[k]->getTag() % 4 + 1);
        }
        for (Node* item : row) EXPECT_EQ(item->getPositionY(), 350);
    }

    std::vector<int> picks;
    std::vector<Vec2> centres;
    std::vector<float> scales;
};

TEST_F(CarouselTest, StartsInTheMiddleAtFullScaleAndSpinsPast) {
    BagChooseLayer* c = show(BagChooseLayer::create());
    ui::ScrollView* view = c->getScrollView();
    EXPECT_EQ(view->getInnerContainerSize(), Size(10000000, 1136));
    for (int i = 1; i <= 4; ++i) {
        Node* item = c->getItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5, 0));
        // Read before the clock moves. Bag 1's centre is half a bag width (50) past the
        // container's middle, and the others follow at 120 each, so bag 4 starts at 5000410.
        EXPECT_EQ(item->getPosition(), Vec2(5000000 + 50 + 120 * (i - 1), 350));
    }
    const auto sounds = audioEngine()->effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/ui/Notification_blip.mp3"), 1);
    h->advance(2.1);
    // The scrollable length is 10000000 - 640 = 9999360, so the spin ends near x = -5002679.8. The
    // window then shows container x from about 5002680 to 5003320, far right of where the bags
    // started. They can be on screen only if they were moved along during the spin.
    EXPECT_NEAR(view->getInnerContainerPosition().x, -0.5003 * (10000000 - 640), 1.0);
    expectCyclicRow(c);
    // Some bag stands on screen after the spin.
    int onScreen = 0;
    for (int i = 1; i <= 4; ++i) onScreen += worldX(c->getItem(i)) > 0 && worldX(c->getItem(i)) < 640;
    EXPECT_GT(onScreen, 0);
}

TEST_F(CarouselTest, FarDragsBothWaysKeepTheBagsComing) {
    BagChooseLayer* c = show(BagChooseLayer::create());
    h->advance(2.1);
    for (int sign : {1, -1, 1}) {
        // Six drags of 300 points move the finger 1800 points each way, more than three times the
        // 480 points after which the four bags repeat. The bags therefore have to wrap repeatedly,
        // and the changes of sign make them do it at both ends.
        for (int drag = 0; drag < 6; ++drag) {
            h->touchDown(320, 600);
            for (int m = 1; m <= 20; ++m) h->touchMove(320 + sign * 15 * m, 600);
            h->touchUp(320 + sign * 300, 600);
        }
        expectCyclicRow(c);
        int onScreen = 0;
        // The limits reach 60 points past each window edge, a little more than half a bag, so a
        // bag that is just leaving or entering still counts.
        for (int i = 1; i <= 4; ++i) onScreen += worldX(c->getItem(i)) > -60 && worldX(c->getItem(i)) < 700;
        EXPECT_GE(onScreen, 3) << sign;
    }
    EXPECT_TRUE(picks.empty());
}

TEST_F(CarouselTest, ScaleFollowsTheDistanceFromTheMiddle) {
    struct Case {
        double firstAt;  // world x of bag 1's centre
        float scales[4];
    };
    // The numbers follow scale = 1 - distance / 1600, never below 0.7, a floor reached 480 points
    // from the middle at x = 320. With bag 1 at 0 the bags stand at 0, 120, 240 and 360, at
    // distances 320, 200, 80 and 40, which gives 0.8, 0.875, 0.95 and 0.975.
    const Case cases[] = {
        {320, {1.0f, 0.925f, 0.85f, 0.775f}},
        {0, {0.8f, 0.875f, 0.95f, 0.975f}},
        {-160, {0.7f, 0.775f, 0.85f, 0.925f}},
        {-400, {0.7f, 0.7f, 0.7f, 0.775f}},
    };
    ProbeCarousel* c = show(ProbeCarousel::make());
    ui::ScrollView* view = c->getScrollView();
    // The intro spin would otherwise go on moving the container away from the positions set below.
    view->stopAutoScroll();
    for (const Case& k : cases) {
        // Container x that puts bag 1 at the wanted world x: for 320 and a bag at 5000050 it is
        // -4999730. It is worked out from the bag's current position in each case.
        const double x = k.firstAt - c->getItem(1)->getPositionX();
        view->setInnerContainerPosition(Vec2(x, 0));
        // With the previous x equal to the current one the update sees no movement, so it only
        // rescales and leaves the row as it is.
        c->setPreviousX(float(x));
        c->_udpateItemPositionAndScale();
        for (int i = 1; i <= 4; ++i) EXPECT_NEAR(c->getItem(i)->getScale(), k.scales[i - 1], 1e-4) << k.firstAt << " " << i;
    }
}

TEST_F(CarouselTest, PressAndSlideScrollsWithoutPicking) {
    BagChooseLayer* c = show(BagChooseLayer::create());
    h->advance(2.1);
    Node* item = c->getFirstItem();
    for (int i = 1; i <= 4; ++i)
        if (std::fabs(worldX(c->getItem(i)) - 320) < std::fabs(worldX(item) - 320)) item = c->getItem(i);
    const Vec2 at = item->convertToWorldSpace(StageHelper::getNodeCenterLocal(item));
    // The press lands on a bag, and only the 80 point slide sets this gesture apart from the tap
    // that picks in the next test.
    h->drag(at, at + Vec2(80, 0), 8);
    EXPECT_TRUE(picks.empty());
    EXPECT_NE(c->getParent(), nullptr);
}

TEST_F(CarouselTest, ReleaseOnABagPicksItAndRemovesTheCarousel) {
    BagChooseLayer* c = show(BagChooseLayer::create());
    // The pick takes the carousel out of its scene, which could drop the last reference. This one
    // keeps the pointer valid for the getParent() check and is given back at the end.
    c->retain();
    h->advance(2.1);
    // Looks for the bag nearest 400 instead of the middle, so that the scale passed to the
    // callback is normally not just 1: 80 points off the middle it is 0.95.
    Node* item = c->getFirstItem();
    for (int i = 1; i <= 4; ++i)
        if (std::fabs(worldX(c->getItem(i)) - 400) < std::fabs(worldX(item) - 400)) item = c->getItem(i);
    // Scale and centre are taken before the tap, as the callback has to report the values the bag
    // had when it was picked.
    const float scale = item->getScale();
    const Vec2 at = item->convertToWorldSpace(StageHelper::getNodeCenterLocal(item));
    h->tap(at.x, at.y);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], item->getTag());
    EXPECT_NEAR(centres[0].x, at.x, 1e-3);
    EXPECT_NEAR(centres[0].y, at.y, 1e-3);
    EXPECT_FLOAT_EQ(scales[0], scale);
    EXPECT_GE(scale, 0.7f);
    EXPECT_LE(scale, 1.0f);
    EXPECT_EQ(c->getParent(), nullptr);
    const auto sounds = audioEngine()->effectsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/ui/magic.mp3"), 1);
    c->release();
}

// Each card shows its outline and label (1.png) over the bag's body (2.png,
// added under it): in the drawn frame the outline's ring and the label
// mark are the outline's colour and the rest of the card the body's.
TEST_F(CarouselTest, TheCardsOutlineAndLabelAreDrawnOverTheBody) {
    // Replaces the plain outlines from SetUp and has to run before the carousel is created from
    // these pictures. Pixels outside the ring and the label are left unpainted so that the body
    // can show there.
    for (int i = 1; i <= 4; ++i)
        putPainted("bagDesign/bag/" + std::to_string(i) + "/1.png", 100, 100, [](int x, int row, unsigned char* px) {
            const bool ring = x < 6 || row < 6 || x >= 94 || row >= 94;
            const bool label = x >= 40 && x < 60 && row >= 40 && row < 60;
            if (!ring && !label) return;
            px[0] = 40, px[1] = 20, px[2] = 200, px[3] = 255;
        });
    BagChooseLayer* c = show(BagChooseLayer::create());
    h->advance(2.1);
    Node* card = c->getFirstItem();
    for (int i = 1; i <= 4; ++i)
        if (std::fabs(worldX(c->getItem(i)) - 320) < std::fabs(worldX(card) - 320)) card = c->getItem(i);
    Image* frame = utils::captureScreenImage();
    ASSERT_NE(frame, nullptr);
    auto colourAt = [&](Vec2 local) {
        const Vec2 p = card->convertToWorldSpace(local);
        // World y counts up from the bottom while the image's rows count down from the top, hence
        // the flip: in a frame 960 high, y = 350 is row 609.
        const int x = int(p.x), row = frame->getHeight() - 1 - int(p.y);
        const unsigned char* px = frame->getData() + (size_t(row) * frame->getWidth() + x) * 4;
        return Color3B(px[0], px[1], px[2]);
    };
    // The three points are in the card's own 100 x 100 space: (3, 50) is inside the 6 pixel ring,
    // (50, 50) inside the label square from 40 to 59, and (25, 25) in neither. colourAt converts
    // them through the card, so its current scale does not matter.
    EXPECT_EQ(colourAt(Vec2(3, 50)), Color3B(40, 20, 200)) << "outline";
    EXPECT_EQ(colourAt(Vec2(50, 50)), Color3B(40, 20, 200)) << "label";
    EXPECT_EQ(colourAt(Vec2(25, 25)), Color3B(255, 240, 230)) << "body";
    frame->release();
}

}  // namespace
