// The bag module on the shipped asset set: in the bag show the next button
// stands under the map button, clear of the right edge, on every frame size
// of the screen table; in the design studio every sticker and every pattern
// looks like its icon in the item panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "other/EditControl.h"
#include "scene/Bag.h"
#include "scene/BagChooseLayer.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::worldBox;
using salon_test::PhoneFrame;

namespace {

Vec2 middle(Node* n) {
    const Rect r = worldBox(n);
    return Vec2(r.getMidX(), r.getMidY());
}
// A spot of a placeholder picture above the name written across its middle.
Vec2 colourSpot(Node* n) {
    const Rect r = worldBox(n);
    return Vec2(r.getMidX(), r.getMaxY() - r.size.height * 0.2);
}
std::string text(const Pixel& p) {
    return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
}

class BagShowButtons : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    void TearDown() override {
        if (!root.empty()) BagShowScene::resetBagDesignState();
        salon_test::ShippedGameTest::TearDown();
    }
};

TEST_P(BagShowButtons, NextStandsUnderTheMapClearOfTheEdge) {
    BagShowScene::resetBagDesignState();
    BagShowScene* show = play<BagShowScene>(BagShowScene::scene(), 1.0);
    ASSERT_NE(show, nullptr);
    auto* next = dynamic_cast<ui::Widget*>(show->getChildByName("btnNext"));
    auto* map = dynamic_cast<ui::Widget*>(show->getChildByName("btnMap"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(map, nullptr);
    const double right = Director::getInstance()->getVisibleSize().width;
    const Rect n = worldBox(next), m = worldBox(map);
    EXPECT_LE(n.getMaxX(), right - 11 + 0.01) << "next reaches " << n.getMaxX() << " of " << right;
    EXPECT_LE(n.getMaxX(), m.getMaxX() + 0.01);
    EXPECT_NEAR(n.getMidX(), m.getMidX(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Frames, BagShowButtons, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

class BagItems : public salon_test::ShippedGameTest {
protected:
    void TearDown() override {
        if (!root.empty()) BagShowScene::resetBagDesignState();
        salon_test::ShippedGameTest::TearDown();
    }
    // The studio with the middle bag of the carousel picked and the
    // category bar slid in.
    BagDesignScene* studio() {
        BagDesignScene* d = play<BagDesignScene>(BagDesignScene::scene(), 2.5);
        if (!d || !d->getCarousel()) return nullptr;
        Node* nearest = nullptr;
        for (int i = 1; i <= 4; ++i) {
            Node* it = d->getCarousel()->getItem(i);
            if (it && (!nearest || std::abs(middle(it).x - 320) < std::abs(middle(nearest).x - 320))) nearest = it;
        }
        const Vec2 at = middle(nearest);
        h->tap(at.x, at.y);
        h->advance(2.0);
        return d->getBag() ? d : nullptr;
    }
    static Node* listItem(ui::ListView* list, const std::string& name, int tag = -1) {
        if (!list) return nullptr;
        for (Node* c : list->getInnerContainer()->getChildren())
            if (c->getName() == name && (tag < 0 || c->getTag() == tag)) return c;
        return nullptr;
    }
    void tapOn(Node* n) {
        const Vec2 at = middle(n);
        h->tap(at.x, at.y);
        h->advance(1.5);
    }
};

TEST_F(BagItems, EveryStickerLooksLikeItsIcon) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    for (const char* category : {"decorations", "nameplate"}) {
        tapOn(listItem(d->getCategoryList(), category));
        for (int n = 1; n <= 3; ++n) {
            Node* icon = listItem(d->getItemPanel(), category, n);
            ASSERT_NE(icon, nullptr) << category << " " << n;
            const size_t before = d->getStickers().size();
            tapOn(icon);
            ASSERT_EQ(d->getStickers().size(), before + 1);
            EditControl* sticker = d->getStickers().back();
            ASSERT_NE(sticker->getContent(), nullptr);
            DrawnFrame seen;
            // The star's middle, beside its name, and the icon above its name.
            const Pixel onSticker = seen.at(middle(sticker->getContent()) + Vec2(0, 22));
            const Pixel onIcon = seen.at(colourSpot(icon));
            EXPECT_LE(onSticker.distance(onIcon), 12)
                << category << " " << n << ": sticker " << text(onSticker) << ", icon " << text(onIcon);
            sticker->removeFromParent();
        }
    }
}

TEST_F(BagItems, EveryPatternPaintsTheColourOfItsIcon) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    const Rect body = worldBox(bag->getBaseSprite());
    for (const char* category : {"animal", "pure", "pope"}) {
        tapOn(listItem(d->getCategoryList(), category));
        for (int n = 1; n <= 3; ++n) {
            Node* icon = listItem(d->getItemPanel(), category, n);
            ASSERT_NE(icon, nullptr) << category << " " << n;
            tapOn(icon);
            // A short stroke low on the bag's left region, clear of the
            // pattern's name in its middle.
            const Vec2 from(body.getMinX() + body.size.width * 0.3, body.getMinY() + body.size.height * 0.3);
            h->drag(from, from + Vec2(0, 10), 4);
            DrawnFrame seen;
            const Pixel painted = seen.at(from + Vec2(0, 5));
            const Pixel onIcon = seen.at(colourSpot(icon));
            EXPECT_LE(painted.distance(onIcon), 12)
                << category << " " << n << ": painted " << text(painted) << ", icon " << text(onIcon);
        }
    }
}

}  // namespace
