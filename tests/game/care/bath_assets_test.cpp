// The bath on the shipped asset set (the build's asset folder; skipped when
// it has not been made): every place the rules name holds a tool of the
// kind they expect, and a round of play (a bomb in the tub, a washer, the
// shower, the dryer, the next tool) runs without a missing asset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "BathFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/tool_effect/BubbleLogics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/SpaScene.h"
#include "support/ScreenChange.h"
#include "support/ShippedAssets.h"

using namespace engine;

namespace care_test {
namespace {

class BathAssetsTest : public BathTest {
protected:
    void SetUp() override {
        if (!salon_test::shippedAssetsBuilt("content/bath/BathConfig.csv"))
            GTEST_SKIP() << "no built asset folder at " << SALON_ASSET_DIR;
        BathTest::SetUp();
        salon_test::useShippedAssets(FileUtils::getInstance());
        // The design box as the game sets it at launch: the background
        // stands where the player sees it.
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        GameDataAccess::getInstance()->setRewardNumber(1);
    }
    // Whether the player sees `picture` itself at its local point (x, y),
    // y up: the frame's colour there is the picture's own (an opaque part
    // of it).
    static bool pictureSeenAt(Sprite* picture, int x, int y) {
        Texture2D* t = picture ? picture->getTexture() : nullptr;
        if (!t || x < 0 || y < 0 || x >= t->getPixelsWide() || y >= t->getPixelsHigh()) return false;
        const size_t row = static_cast<size_t>(t->getPixelsHigh() - 1 - y);  // rows from the top
        const uint32_t p = t->getPixels()[row * t->getPixelsWide() + x];
        const Color3B seen = seenAt(picture->convertToWorldSpace(Vec2(x + 0.5, y + 0.5)));
        auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
        return texelA(p) == 255 && near(seen.r, texelR(p)) && near(seen.g, texelG(p)) && near(seen.b, texelB(p));
    }
    // The frame drawn now inside a tool, a little in from its edges (its
    // picture is opaque there): RGB rows.
    static std::vector<unsigned char> seenInside(Tool* tool) {
        const Vec2 o = tool->convertToWorldSpace(Vec2(0, 0));
        const int left = static_cast<int>(std::lround(o.x)), bottom = static_cast<int>(std::lround(o.y));
        const int w = static_cast<int>(tool->getContentSize().width), hgt = static_cast<int>(tool->getContentSize().height);
        std::vector<unsigned char> out;
        const salon_test::DrawnFrame frame;
        for (int y = bottom + hgt - 13; y >= bottom + 12; --y)
            for (int x = left + 12; x < left + w - 12; ++x) {
                const salon_test::Pixel px = frame.at(Vec2(x + 0.5, y + 0.5));
                out.insert(out.end(), {static_cast<unsigned char>(px.r), static_cast<unsigned char>(px.g),
                                       static_cast<unsigned char>(px.b)});
            }
        return out;
    }
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            n += std::abs(a[i] - b[i]) > 8 || std::abs(a[i + 1] - b[i + 1]) > 8 || std::abs(a[i + 2] - b[i + 2]) > 8;
        return n;
    }
};

TEST_F(BathAssetsTest, TheShippedTableFillsEveryPlaceTheRulesName) {
    h->log().clear();
    ASSERT_NE(start(), nullptr);
    ToolPageControl* bar = bath->getToolBar();
    EXPECT_EQ(bar->getPageCount(), 7);
    const std::pair<int, int> places[] = {{1, 2}, {1, 3}, {1, 4}, {1, 6}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {3, 1},
                                          {3, 2}, {3, 3}, {3, 5}, {4, 1}, {4, 2}, {5, 1}, {5, 2}, {5, 3}, {7, 1}};
    for (auto [p, i] : places) EXPECT_NE(bar->getTool(p, i), nullptr) << p << "," << i;
    EXPECT_NE(dynamic_cast<Logic_4*>(bar->getTool(3, 5)->m_pLogic), nullptr);
    for (int i = 1; i <= 3; ++i) EXPECT_NE(bar->getTool(3, i)->m_pLogic, nullptr) << i;
    for (auto [p, i] : {std::pair{5, 1}, std::pair{5, 2}, std::pair{7, 1}})
        EXPECT_NE(bar->getTool(p, i)->m_pLogic, nullptr) << p << "," << i;
    EXPECT_FALSE(h->log().contains("not found")) << "a missing picture";

    // A round of play.
    goPage(2);
    pull(tool(2, 2), Vec2(600, 150), 3);
    moveTo(Vec2(320, 280));
    release();
    h->advance(3.0);
    ASSERT_NE(bath->getWaterSprite(), nullptr);
    EXPECT_EQ(bath->getWaterSprite()->getOpacity(), 255);
    goPage(3);
    for (auto [p, i] : {std::pair{3, 1}, std::pair{3, 5}}) {
        pull(tool(p, i), Vec2(320, 480));
        for (int k = 0; k < 10; ++k) moveTo(finger + Vec2(k % 2 ? 15 : -15, 3));
        release();
        h->advance(0.5);
    }
    goPage(5);
    pull(tool(5, 1), Vec2(320, 480));
    for (int k = 0; k < 40; ++k) moveTo(finger + Vec2(k % 2 ? 6 : -6, 0));
    release();
    h->advance(0.6);
    EXPECT_EQ(display("mess_hair")->getOpacity(), 255);
    tapTool(tool(5, 3));
    h->advance(6.0);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    bool spa = false;
    for (Node* c : running->getChildren()) spa = spa || dynamic_cast<SpaScene*>(c);
    EXPECT_TRUE(spa);
}

TEST_F(BathAssetsTest, LitCandlesAreSeenBesideHerAndTheFishSwimsThroughTheTub) {
    ASSERT_NE(start(), nullptr);
    // With the bath water in the tub, in front of what stands behind her.
    goPage(2);
    pull(tool(2, 1), Vec2(320, 280));
    release();
    h->advance(3.0);
    ASSERT_NE(bath->getWaterSprite(), nullptr);
    goPage(1);
    // Candle n is lit by the tool (1, n + 1); a quarter up its picture is
    // plain candle, clear of its label and flame.
    const std::pair<int, Armature*> candles[] = {
        {2, bath->getCandles()[0]}, {3, bath->getCandles()[2]}, {4, bath->getCandles()[1]}};
    std::vector<Vec2> places;
    for (auto [index, candle] : candles) {
        tapTool(tool(1, index));
        h->advance(1.0);
        auto* picture = dynamic_cast<Sprite*>(candle->getBone("candle")->getDisplayRenderNode());
        ASSERT_NE(picture, nullptr) << index;
        const int x = static_cast<int>(picture->getContentSize().width / 2);
        const int y = static_cast<int>(picture->getContentSize().height / 4);
        EXPECT_TRUE(pictureSeenAt(picture, x, y)) << "candle at (1, " << index << ")";
        places.push_back(centreOf(picture));
    }
    // Three places, not one behind the other.
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j)
            EXPECT_GT(places[i].distance(places[j]), 70) << i << " " << j;

    // The fish, dropped into the tub, swims inside the tub's rectangle and
    // is seen all the way (a quarter in from its tail, clear of its label).
    pull(tool(1, 6), Vec2(320, 280));
    release();
    ASSERT_TRUE(bath->getFish()->isVisible());
    auto* fish = dynamic_cast<Sprite*>(bath->getFish()->getBone("fish")->getDisplayRenderNode());
    ASSERT_NE(fish, nullptr);
    for (int step = 1; step <= 6; ++step) {
        h->advance(0.25);
        EXPECT_TRUE(bath->getTubRect().containsPoint(centreOf(fish))) << step;
        EXPECT_TRUE(pictureSeenAt(fish, static_cast<int>(fish->getContentSize().width / 4),
                                  static_cast<int>(fish->getContentSize().height / 2)))
            << step;
    }
}

TEST_F(BathAssetsTest, ATappedOrDroppedToolGoesBackToHowItStoodInTheBar) {
    ASSERT_NE(start(), nullptr);
    for (int page = 1; page <= bath->getToolBar()->getPageCount(); ++page) {
        if (page > 1) goPage(page);
        h->advance(1.0);  // the drying page's zoom, the opening voice
        for (int index = 1; Tool* t = tool(page, index); ++index) {
            if (page == 5 && index == 3) continue;  // the next tool leaves the bath
            const std::vector<unsigned char> atRest = seenInside(t);
            tapTool(t);
            h->advance(1.0);
            EXPECT_EQ(differing(atRest, seenInside(t)), 0) << "tapped (" << page << ", " << index << ")";
            pullAside(t);
            release();
            h->advance(1.0);
            EXPECT_EQ(differing(atRest, seenInside(t)), 0) << "dropped (" << page << ", " << index << ")";
        }
    }
}

TEST_F(BathAssetsTest, TheShowersWaterIsSeenWhereItRinses) {
    ASSERT_NE(start(), nullptr);
    for (auto [page, index] : {std::pair{3, 5}, std::pair{4, 2}}) {
        goPage(page);
        h->advance(0.5);
        Tool* shower = tool(page, index);
        const Vec2 at(420, 640);
        pull(shower, at);
        // Held there a moment, the finger stirring: the use picture has
        // caught up with it.
        h->advance(0.5);
        moveTo(at + Vec2(1, 0));
        moveTo(at);
        // The rinse follows the line running down to the left from the
        // point it is given, which is the finger...
        EXPECT_LT(shower->getResponsePos().distance(at), 1.0) << page;
        // ...and along that line the water is seen, but not off it.
        Sprite* use = shower->m_pUseImg;
        auto seen = [&](const Vec2& world) {
            const Vec2 local = use->convertToNodeSpace(world);
            return pictureSeenAt(use, static_cast<int>(local.x), static_cast<int>(local.y));
        };
        for (double d : {40.0, 70.0, 100.0, 130.0})
            EXPECT_TRUE(seen(at - Vec2(d, d))) << page << ": " << d << " down to the left";
        for (const Vec2& off : {Vec2(-60, 60), Vec2(60, -60), Vec2(-100, 0), Vec2(0, -100)})
            EXPECT_FALSE(seen(at + off)) << page << ": off the line by " << off.x << "," << off.y;
        release();
        h->advance(1.0);
    }
}

TEST_F(BathAssetsTest, EveryModelShowsHerOwnHair) {
    for (int model = 0; model < 4; ++model) {
        GameData::getInstance()->setModelId(model);
        ASSERT_NE(start(), nullptr) << model;
        // Near the top of the wet hair, clear of her face and the buttons.
        auto* hair = dynamic_cast<Sprite*>(display("wet_hair"));
        ASSERT_NE(hair, nullptr) << model;
        const Size size = hair->getContentSize();
        EXPECT_TRUE(pictureSeenAt(hair, static_cast<int>(size.width / 2), static_cast<int>(size.height - 40)))
            << "model " << model;
        for (const int x : {45, 435})
            EXPECT_TRUE(pictureSeenAt(hair, x, static_cast<int>(size.height / 2))) << "model " << model << " x " << x;
    }
}

TEST_F(BathAssetsTest, NoModelShowsAnotherModelsSkinOnHerNeck) {
    for (int id = 0; id < 4; ++id) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        // Under her jaw beside the chin, outside the oval of her face.
        Node* neck = display("neck");
        ASSERT_NE(neck, nullptr);
        const Vec2 local = neck->convertToNodeSpace(model()->convertToWorldSpace(Vec2(125, -95)));
        ASSERT_TRUE(Rect(Vec2(0, 0), neck->getContentSize()).containsPoint(local));
        expectNoOtherModelsSkinAt(model()->convertToWorldSpace(Vec2(125, -95)), id, "on her neck");
    }
}

TEST_F(BathAssetsTest, TheSpongeLeavesFoamOnHerFaceWhereItPasses) {
    ASSERT_NE(start(), nullptr);
    // Across her face below the lips, cheek to cheek.
    std::vector<Vec2> path;
    for (int k = 0; k <= 10; ++k) path.push_back(model()->convertToWorldSpace(Vec2(-100 + 20 * k, -60)));
    std::vector<salon_test::Pixel> before;
    {
        const salon_test::DrawnFrame frame;
        for (const Vec2& p : path) before.push_back(frame.at(p));
    }
    pull(tool(1, 1), path.front());
    for (int k = 0; k <= 40; ++k) {
        const Vec2 at = path.front() + (path.back() - path.front()) * ((k % 21) / 20.0);
        h->touchMove(at.x, at.y + (k % 2 ? 5 : -5));
        h->advance(0.05);
    }
    finger = path.back();
    release();
    h->advance(0.5);
    const salon_test::DrawnFrame after;
    int foamed = 0;
    for (size_t i = 0; i < path.size(); ++i) foamed += after.at(path[i]).distance(before[i]) > 30;
    EXPECT_GE(foamed, 6) << "of " << path.size() << " spots along the sponge's way";
}

TEST_F(BathAssetsTest, HerLashesAreSeenAsLashesOverEachEye) {
    ASSERT_NE(start(), nullptr);
    expectLashesSeenOverEachEye(display("h_eyelash"));
}

TEST_F(BathAssetsTest, EveryToolThatWorksOnHerFaceShowsItWhereItPasses) {
    ASSERT_NE(start(), nullptr);
    // The loofah before the washer, whose foam would hide what it wipes;
    // the sparkle of the salt and the comb is thin.
    expectEachRubSeen(model(), bath->getToolBar(),
                      {{1, 5, "salt", 20},
                       {3, 4, "loofah wiping the dull skin", 60},
                       {3, 1, "washer foam", 60},
                       {6, 1, "comb", 20},
                       {7, 1, "cream", 60}},
                      0.5);
}

TEST_F(BathAssetsTest, HerClosedEyesShowClosedLashesNotABox) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    // A washer at work below her face keeps her eyes shut.
    pull(tool(3, 1), model()->convertToWorldSpace(Vec2(0, -250)));
    h->advance(0.5);
    expectClosedLashLinesNotABox(display("h_close_eye"));
    release();
}

TEST_F(BathAssetsTest, HerEyesAreTwoEyesNotJoinedByTheirWhites) {
    ASSERT_NE(start(), nullptr);
    expectNoWhiteBetweenHerEyes(model(), model()->getBone("h_white_eye")->getBoneData()->y);
}

TEST_F(BathAssetsTest, TheBathWaterAndItsFlowersCarryNoWriting) {
    ASSERT_NE(start(), nullptr);
    goPage(2);
    for (int bomb = 1; bomb <= 4; ++bomb) {
        pull(tool(2, bomb), Vec2(320, 280));
        release();
        h->advance(3.0);
        Sprite* water = bath->getWaterSprite();
        ASSERT_NE(water, nullptr);
        ASSERT_FALSE(water->getChildren().empty());
        auto* flowers = dynamic_cast<Sprite*>(water->getChildren().front());
        for (Sprite* picture : {water, flowers}) {
            ASSERT_NE(picture, nullptr);
            // Across the middle of the picture, where a word would stand:
            // one colour.
            Texture2D* t = picture->getTexture();
            ASSERT_NE(t, nullptr);
            const int w = t->getPixelsWide(), row = t->getPixelsHigh() / 2;
            const uint32_t middle = t->getPixels()[static_cast<size_t>(row) * w + w / 2];
            int other = 0;
            for (int x = w / 4; x < w * 3 / 4; ++x) other += t->getPixels()[static_cast<size_t>(row) * w + x] != middle;
            EXPECT_EQ(other, 0) << "bomb " << bomb << (picture == water ? ": the water" : ": the flowers");
        }
    }
}

}  // namespace
}  // namespace care_test

namespace care_test {
namespace {

// Where a tool's face shows its colour, clear of its rim and its name: a
// point near the top of its picture, halfway across.
Vec2 faceOf(Node* picture) {
    return picture->convertToWorldSpace(Vec2(picture->getContentSize().width / 2, picture->getContentSize().height * 0.85));
}

TEST_F(BathAssetsTest, TheToolInHandIsTheColourOfItsButtonInTheBar) {
    ASSERT_NE(start(), nullptr);
    for (int page = 1; page <= bath->getToolBar()->getPageCount(); ++page) {
        if (page > 1) goPage(page);
        h->advance(1.0);  // the drying page's zoom
        for (int index = 1; Tool* t = tool(page, index); ++index) {
            if (page == 5 && index == 3) continue;  // the next tool leaves the bath
            const salon_test::Pixel button = salon_test::DrawnFrame().at(faceOf(t->m_pDefaultImg));
            pullAside(t);
            // Held a moment, the finger stirring: the picture in hand has
            // caught up with it.
            h->advance(0.4);
            moveTo(finger + Vec2(1, 0));
            moveTo(finger - Vec2(1, 0));
            ASSERT_TRUE(t->m_pUseImg->isVisible()) << page << "," << index;
            // A shower in hand is its head and its water: the water is the
            // button's colour, down to the left of the head.
            const bool shower = (page == 3 && index == 5) || (page == 4 && index == 2);
            Sprite* use = t->m_pUseImg;
            const Vec2 seenAt = shower ? use->convertToWorldSpace(Vec2(use->getContentSize().width * 0.3,
                                                                       use->getContentSize().height * 0.3))
                                       : faceOf(use);
            const salon_test::Pixel inHand = salon_test::DrawnFrame().at(seenAt);
            EXPECT_LE(inHand.distance(button), 30) << "(" << page << ", " << index << ") at " << seenAt.x << "," << seenAt.y << " " << int(inHand.r) << "," << int(inHand.g) << "," << int(inHand.b) << " vs " << int(button.r) << "," << int(button.g) << "," << int(button.b);
            release();
            h->advance(1.0);
        }
    }
}

TEST_F(BathAssetsTest, TheDryerAndTheTowelAreSeenToChangeHerHair) {
    for (const bool towel : {false, true}) {
        ASSERT_NE(start(), nullptr);
        goPage(5);
        h->advance(1.0);  // the zoom on her head
        // Over her hair above her head, and on her forehead where a towel
        // wraps the head, both below the top buttons.
        const Vec2 hair = model()->convertToWorldSpace(Vec2(-150, 200));
        const Vec2 forehead = model()->convertToWorldSpace(Vec2(0, 240));
        const salon_test::Pixel hairBefore = salon_test::DrawnFrame().at(hair), foreheadBefore = salon_test::DrawnFrame().at(forehead);
        // Worked over her head, where the dryer and the towel count.
        pull(tool(5, towel ? 2 : 1), Vec2(320, 480));
        for (int k = 0; k < 40; ++k) moveTo(finger + Vec2(k % 2 ? 6 : -6, 0));
        release();
        h->advance(1.0);
        if (towel)
            EXPECT_GT(salon_test::DrawnFrame().at(forehead).distance(foreheadBefore), 40) << "no towel seen on her head";
        else
            EXPECT_GT(salon_test::DrawnFrame().at(hair).distance(hairBefore), 40) << "her hair looks as wet as before";
    }
}


TEST_F(BathAssetsTest, SheSitsInATubOfWaterAndTheFishSwimsInItNotOverHer) {
    ASSERT_NE(start(), nullptr);
    // Beside her neck on both sides, inside the tub's area: its water.
    const salon_test::Pixel water{0x8f, 0xd0, 0xee, 255};
    const Rect neck = salon_test::worldBox(display("neck"));
    for (const Vec2& at : {Vec2(neck.getMinX() - 40, 220), Vec2(neck.getMaxX() + 40, 220)}) {
        ASSERT_TRUE(bath->getTubRect().containsPoint(at));
        EXPECT_LE(salon_test::DrawnFrame().at(at).distance(water), 12) << "at " << at.x;
    }
    // Her neck goes down into it.
    EXPECT_LE(salon_test::DrawnFrame().at(Vec2(neck.getMidX(), neck.getMinY() - 6)).distance(water), 12);
    GameDataAccess::getInstance()->setRewardNumber(100);  // the fish is free
    ASSERT_NE(start(), nullptr);
    pull(tool(1, 6), Vec2(320, 280));
    release();
    ASSERT_TRUE(bath->getFish()->isVisible());
    Node* fish = bath->getFish()->getBone("fish")->getDisplayRenderNode();
    ASSERT_NE(fish, nullptr);
    for (int step = 1; step <= 6; ++step) {
        h->advance(0.25);
        EXPECT_FALSE(salon_test::worldBox(fish).intersectsRect(salon_test::worldBox(display("neck")))) << step;
    }
}


TEST_F(BathAssetsTest, EachLitCandleIsTheColourOfItsButtonAndStandsOnTheRimOfTheTubInFullSight) {
    ASSERT_NE(start(), nullptr);
    const salon_test::Pixel rim{0xfd, 0xfd, 0xff, 255};
    const std::pair<int, Armature*> candles[] = {
        {2, bath->getCandles()[0]}, {3, bath->getCandles()[2]}, {4, bath->getCandles()[1]}};
    for (auto [index, candle] : candles) {
        const salon_test::Pixel button = salon_test::DrawnFrame().at(faceOf(tool(1, index)->m_pDefaultImg));
        tapTool(tool(1, index));
        h->advance(1.0);
        auto* picture = dynamic_cast<Sprite*>(candle->getBone("candle")->getDisplayRenderNode());
        ASSERT_NE(picture, nullptr) << index;
        // A quarter up the candle, clear of its name and its flame: the
        // colour of its button.
        const Vec2 quarter = picture->convertToWorldSpace(
            Vec2(picture->getContentSize().width / 2, picture->getContentSize().height / 4));
        EXPECT_LE(salon_test::DrawnFrame().at(quarter).distance(button), 30) << "candle at (1, " << index << ")";
        const Rect box = salon_test::worldBox(picture);
        // Its foot on the rim...
        EXPECT_LE(salon_test::DrawnFrame().at(Vec2(box.getMidX(), box.getMinY() - 3)).distance(rim), 12)
            << "candle at (1, " << index << ")";
        // ...and its top, on either side of the flame, not behind her hair.
        const int w = static_cast<int>(picture->getContentSize().width);
        const int top = static_cast<int>(picture->getContentSize().height) - 6;
        for (const int x : {6, w - 6})
            EXPECT_TRUE(pictureSeenAt(picture, x, top)) << "candle at (1, " << index << "), " << x;
    }
}

}  // namespace
}  // namespace care_test

namespace care_test {
namespace {

// Where the player sees the tub's water, beside her in the tub: down the
// columns 190 points either side of her middle, from the tops of the tool
// buttons up, the lowest and the highest point of water seen in each.
std::vector<Vec2> waterSeenBesideHer(ToolPageControl* bar, int page) {
    const salon_test::Pixel water{0x8f, 0xd0, 0xee, 255};
    double above = 0;
    for (int i = 1; Tool* t = bar->getTool(page, i); ++i) above = std::max(above, salon_test::worldBox(t).getMaxY());
    const salon_test::DrawnFrame frame;
    std::vector<Vec2> out;
    for (const double x : {130.0, 510.0}) {
        double low = -1, high = -1;
        for (double y = above + 2; y < 480; y += 1)
            if (frame.at(Vec2(x, y)).distance(water) <= 12) {
                if (low < 0) low = y;
                high = y;
            }
        if (low < 0) continue;
        out.push_back(Vec2(x, low + 2));
        out.push_back(Vec2(x, high - 2));
    }
    return out;
}

// Each bath bomb turns the water the colour of its button: dropped in the
// tub one after another, the water seen beside her is that colour.
class BathWaterTest : public BathAssetsTest {
protected:
    // A new bath on the page of the bath bombs, the bar at rest.
    bool openBombs() {
        if (!start()) return false;
        goPage(2);
        h->advance(1.0);
        return true;
    }
};

TEST_F(BathWaterTest, EachBombTurnsTheWaterTheColourOfItsButton) {
    ASSERT_TRUE(openBombs());
    const std::vector<Vec2> water = waterSeenBesideHer(bath->getToolBar(), 2);
    ASSERT_EQ(water.size(), 4u) << "no water seen beside her";
    const Vec2 left = (water[0] + water[1]) / 2, right = (water[2] + water[3]) / 2;
    for (int bomb = 1; bomb <= 4; ++bomb) {
        const salon_test::Pixel button = salon_test::DrawnFrame().at(buttonFace(tool(2, bomb)));
        pull(tool(2, bomb), left);
        release();
        h->advance(3.0);  // the old water out, the new one in, its flowers
        for (const Vec2& at : {left, right})
            EXPECT_LE(salon_test::DrawnFrame().at(at).distance(button), 30)
                << "bomb " << bomb << ": the water at " << at.x << "," << at.y << " is not the colour of its button";
    }
}

// Wherever the player sees the water beside her, from its lowest to its
// highest point on either side, a bath bomb dropped there colours it.
TEST_F(BathWaterTest, ABombDroppedWhereTheWaterIsSeenColoursIt) {
    ASSERT_TRUE(openBombs());
    const std::vector<Vec2> spots = waterSeenBesideHer(bath->getToolBar(), 2);
    ASSERT_EQ(spots.size(), 4u) << "no water seen beside her";
    for (const Vec2& at : spots) {
        ASSERT_TRUE(openBombs());
        const salon_test::Pixel before = salon_test::DrawnFrame().at(at);
        pull(tool(2, 1), at);
        release();
        h->advance(3.0);
        EXPECT_GT(salon_test::DrawnFrame().at(at).distance(before), 40)
            << "a bomb dropped on the water at " << at.x << "," << at.y << " left it as it was";
    }
}

// On every page the tools tell apart at a glance.
TEST_F(BathAssetsTest, TheToolsOfEachPageTellApartAtAGlance) {
    ASSERT_NE(start(), nullptr);
    expectToolsOfEachPageTellApart(bath->getToolBar());
}

}  // namespace
}  // namespace care_test
