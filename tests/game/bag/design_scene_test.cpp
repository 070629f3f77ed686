// The bag design scene played through: the carousel, the category bar,
// painting with a pattern, stickers on the bag, the model's voices and the
// ways out.
#include "BagFixture.h"
#include "engine/events/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "other/EditControl.h"
#include "other/UtilSet.h"

using namespace engine;
using namespace bag_test;

namespace {

// Fixture for the scene tests. Strokes are given as offsets from the bag's centre, which is pixel
// (50, 50) of its canvas, so an offset of -30 in x falls on column 20.
class BagDesignTest : public BagSceneTest {
protected:
    // The bag's centre in world space.
    static Vec2 bagAt(Bag* bag) { return bag->getParent()->convertToWorldSpace(bag->getPosition()); }
    // Looks the item up in whichever panel is open at the time of the call. The result is null
    // when no panel is open or no widget has that tag; tags count from 1.
    ui::Widget* panelItem(BagDesignScene* d, int n) {
        if (!d->getItemPanel()) return nullptr;
        return dynamic_cast<ui::Widget*>(d->getItemPanel()->getInnerContainer()->getChildByTag(n));
    }
    // A design with the bag picked and the category bar slid in.
    BagDesignScene* designWithBag() {
        // Uses EXPECT and a plain return because the ASSERT macros only work in functions
        // returning void. Callers therefore have to check the result for null themselves.
        BagDesignScene* d = startDesign();
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        pickBag(d);
        // Long enough for the bag to slide and drop and for the category bar to arrive. Tapping a
        // category earlier could miss it while it is still moving.
        h->advance(1.6);
        return d;
    }
};

TEST_F(BagDesignTest, OpensOnTheCarouselWithTheBackButtonAboveIt) {
    BagDesignScene* d = startDesign();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(countContaining(javaside::drain(), "sendScreenEvent(lumiere2.0_minigame_bagdesign)"), 1);
    ASSERT_NE(d->getCarousel(), nullptr);
    EXPECT_EQ(d->getCarousel()->getLocalZOrder(), 4);
    EXPECT_EQ(d->getBag(), nullptr);
    // The done button lies under the carousel; the back button works.
    h->tap(589, 919);
    EXPECT_EQ(running<BagDesignScene>(), d);
    h->tap(51, 919);
    EXPECT_NE(running<BagShowScene>(), nullptr);
    EXPECT_EQ(effects("sound/ui/magic.mp3"), 1);
}

TEST_F(BagDesignTest, ThePickedBagSlidesToTheMiddleAndDropsWithTheCategoryBar) {
    BagDesignScene* d = startDesign();
    ASSERT_NE(d, nullptr);
    h->advance(2.1);
    BagChooseLayer* c = d->getCarousel();
    ASSERT_NE(c, nullptr);
    Node* item = nullptr;
    // Starts above any possible distance so that the first bag is always accepted. The search aims
    // at 400, not 320, to leave the picked bag some way to slide.
    double nearest = 1e9;
    for (int i = 1; i <= 4; ++i) {
        Node* it = c->getItem(i);
        const double x = std::abs(it->getParent()->convertToWorldSpace(it->getPosition()).x - 400);
        if (x < nearest) nearest = x, item = it;
    }
    ASSERT_NE(item, nullptr);
    // Position and tag have to be read now, because the tap removes the carousel and its items
    // with it.
    const Vec2 start = centreOf(item);
    const int model = item->getTag();
    tapNode(item);
    Bag* bag = d->getBag();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getBagId(), model);
    EXPECT_EQ(d->getCarousel(), nullptr);
    EXPECT_NEAR(bagAt(bag).x, start.x, 8);  // one frame of the slide
    EXPECT_NEAR(bagAt(bag).y, start.y, 1e-3);
    EXPECT_EQ(bag->getLocalZOrder(), 1);
    // The move comes in two parts: first sideways to x = 320 within 0.36 seconds, then 70 points
    // down within the next 0.8. The checks follow that order.
    h->advance(0.36);
    EXPECT_NEAR(bagAt(bag).x, 320, 1e-3);
    h->advance(0.8);
    EXPECT_NEAR(bagAt(bag).y, start.y - 70, 1e-3);
    bool stars = false;
    // The star effect has no accessor on the bag, so it is recognised by the word Particle in a
    // child's description.
    for (Node* child : bag->getChildren()) stars |= child->getDescription().find("Particle") != std::string::npos;
    EXPECT_TRUE(stars);
    ASSERT_NE(d->getCategoryList(), nullptr);
    for (const char* name : {"animal", "pure", "pope", "decorations", "nameplate"})
        EXPECT_NE(category(d, name), nullptr) << name;
}

TEST_F(BagDesignTest, APatternCategoryChoosesItsFirstPatternAndTheStrokeStaysInItsRegion) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    const Vec2 b = bagAt(bag);
    h->drag(b + Vec2(-30, 0), b + Vec2(-20, 0));  // painting is off before a pattern
    EXPECT_EQ(paintedPixels(bag), 0);

    tapNode(category(d, "animal"));
    ASSERT_NE(d->getItemPanel(), nullptr);
    EXPECT_EQ(d->getItemPanel()->getItems().size(), 3u);
    ASSERT_NE(d->getCurrentItem(), nullptr);
    // Opening a pattern category already selects pattern 1 without a tap in the panel, so the
    // player can paint at once.
    EXPECT_EQ(d->getCurrentItem()->getTag(), 1);
    EXPECT_TRUE(d->getCurrentItem()->isSelected());
    EXPECT_EQ(effects("sound/ui/Popping.mp3"), 1);

    // The stroke runs from column 20 to column 80 of the canvas. Columns 20 and 45 take paint but
    // 70 does not, although the finger crossed it: a stroke stays in the region where it began.
    h->drag(b + Vec2(-30, 0), b + Vec2(30, 0), 12);
    EXPECT_GT(canvasAlpha(bag, 20, 50), 0);
    EXPECT_GT(canvasAlpha(bag, 45, 50), 0);
    EXPECT_EQ(canvasAlpha(bag, 70, 50), 0);

    // Another pattern of the panel becomes the current one.
    tapNode(panelItem(d, 2));
    EXPECT_EQ(d->getCurrentItem()->getTag(), 2);
    EXPECT_FALSE(dynamic_cast<ui::CheckBox*>(panelItem(d, 1))->isSelected());
}

TEST_F(BagDesignTest, TappingTheOpenCategoryAgainClosesItsPanelAndPaintingGoesOn) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    tapNode(category(d, "animal"));
    tapNode(category(d, "animal"));
    // Closing the panel clears the category and the current item, but the bag keeps the chosen
    // pattern, which is why the stroke below still paints.
    EXPECT_EQ(d->getItemPanel(), nullptr);
    EXPECT_EQ(d->getCurrentCategory(), nullptr);
    EXPECT_EQ(d->getCurrentItem(), nullptr);
    const Vec2 b = bagAt(bag);
    h->drag(b + Vec2(20, -20), b + Vec2(30, -20));
    EXPECT_GT(paintedPixels(bag), 0);
}

TEST_F(BagDesignTest, ACategoryWithoutIconsShowsAnEmptyPanel) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    tapNode(category(d, "pope"));
    ASSERT_NE(d->getItemPanel(), nullptr);
    EXPECT_TRUE(d->getItemPanel()->getItems().empty());
    // With no icon there is no pattern to choose, so the bag stops taking touches and the choosing
    // sound is not played.
    EXPECT_FALSE(d->getBag()->getTouchListener()->isEnabled());
    EXPECT_EQ(effects("sound/ui/Popping.mp3"), 0);
    // Switching categories unselects the other one.
    tapNode(category(d, "pure"));
    EXPECT_FALSE(dynamic_cast<ui::CheckBox*>(category(d, "pope"))->isSelected());
    EXPECT_EQ(d->getCurrentCategory(), category(d, "pure"));
}

TEST_F(BagDesignTest, StickersMoveWhileTheirCategoryIsOpenAndLetThePaintThroughOtherwise) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    const Vec2 b = bagAt(bag);
    // Has to come before the decorations: the bag paints only once a pattern is chosen, and the
    // strokes beside and on the sticker below depend on that.
    tapNode(category(d, "animal"));  // a pattern is chosen
    tapNode(category(d, "decorations"));
    ASSERT_NE(d->getItemPanel(), nullptr);
    EXPECT_EQ(d->getItemPanel()->getItems().size(), 2u);
    tapNode(panelItem(d, 1));
    ASSERT_EQ(d->getStickers().size(), 1u);
    EditControl* sticker = d->getStickers().at(0);
    EXPECT_EQ(sticker->getParent(), bag);
    EXPECT_EQ(sticker->getLocalZOrder(), 3);
    // Position (0, 0) in the bag is the bag's centre, so the drag starting at b below takes hold
    // of the sticker in its middle.
    EXPECT_EQ(sticker->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(sticker->getMinScale(), 0.35f);
    EXPECT_EQ(sticker->getResourceName(), "content/bagDesign/design/decorations/1.png");

    // Drag it up by 110: the sticker moves, the bag is not painted.
    h->drag(b, b + Vec2(0, 110), 10);
    EXPECT_EQ(sticker->getPosition(), Vec2(0, 110));
    EXPECT_EQ(paintedPixels(bag), 0);
    // Beside the sticker the bag paints.
    h->drag(b + Vec2(-30, -30), b + Vec2(-25, -30));
    const int painted = paintedPixels(bag);
    EXPECT_GT(painted, 0);

    // A pattern category fixes the stickers: a touch on it paints the bag.
    tapNode(category(d, "animal"));
    EXPECT_FALSE(sticker->isEnable());
    // This stroke lies 60 points above the previous one, on canvas that is still clear. Repeating
    // the old stroke might add no new pixels, and the count could not grow.
    h->drag(b + Vec2(-30, 30), b + Vec2(-25, 30));
    EXPECT_EQ(sticker->getPosition(), Vec2(0, 110));
    EXPECT_GT(paintedPixels(bag), painted);
}

TEST_F(BagDesignTest, ADeletedStickerStaysInTheList) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    tapNode(category(d, "nameplate"));
    tapNode(panelItem(d, 2));
    ASSERT_EQ(d->getStickers().size(), 1u);
    // The test takes no reference of its own but still reads the sticker after the close button
    // has removed it from the bag. It relies on the scene's list to keep the sticker alive.
    EditControl* sticker = d->getStickers().at(0);
    const Vec2 close = centreOf(sticker->getCloseButton());
    h->tap(close.x, close.y);
    EXPECT_EQ(sticker->getParent(), nullptr);
    EXPECT_EQ(d->getStickers().size(), 1u);
    tapNode(category(d, "pure"));  // fixing the stickers reaches the deleted one too
    EXPECT_FALSE(sticker->isEnable());
}

TEST_F(BagDesignTest, VoicesComeAtMostEveryThreeSecondsAndTakeTurnsAcrossVisits) {
    BagDesignScene* d = startDesign();
    ASSERT_NE(d, nullptr);
    h->advance(1.0);
    // The tolerance of 0.21 allows for a counter that advances in coarse steps and not on each
    // frame.
    EXPECT_NEAR(d->getSecondsSinceVoice(), 1.0, 0.21);
    pickBag(d);
    h->advance(1.6);
    Bag* bag = d->getBag();
    const Vec2 b = bagAt(bag);
    tapNode(category(d, "animal"));
    EXPECT_EQ(voices(), 0);
    h->drag(b + Vec2(-30, 0), b + Vec2(-20, 0));
    EXPECT_EQ(effects(kVoices[0]), 1);
    // This stroke follows the first at once, within the three seconds, so it stays silent. It also
    // uses up no turn: the stroke after the wait plays kVoices[1], not kVoices[2].
    h->drag(b + Vec2(-30, 0), b + Vec2(-20, 0));
    EXPECT_EQ(voices(), 1);
    h->advance(3.1);
    h->drag(b + Vec2(-30, 0), b + Vec2(-20, 0));
    EXPECT_EQ(effects(kVoices[1]), 1);

    // The next visit goes on with the third voice.
    d = startDesign();
    ASSERT_NE(d, nullptr);
    pickBag(d);
    h->advance(1.6);
    tapNode(category(d, "decorations"));
    tapNode(panelItem(d, 1));
    EXPECT_EQ(effects(kVoices[2]), 1);
    EXPECT_EQ(voices(), 3);
}

TEST_F(BagDesignTest, DoneHandsTheSameBagToTheShowScene) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    const Vec2 b = bagAt(bag);
    tapNode(category(d, "decorations"));
    tapNode(panelItem(d, 1));
    EditControl* sticker = d->getStickers().at(0);
    // The pattern category supplies a pattern and fixes the sticker; going back to the decorations
    // frees the sticker again. That makes the later isEnable() check meaningful, since it is the
    // done button that has to fix it.
    tapNode(category(d, "animal"));
    tapNode(category(d, "decorations"));
    h->drag(b + Vec2(-30, -30), b + Vec2(-25, -30));  // beside: nothing there yet but the bag
    const int painted = paintedPixels(bag);
    h->tap(589, 919);
    BagShowScene* show = running<BagShowScene>();
    ASSERT_NE(show, nullptr);
    // Done switches scenes directly. The bag must be the very same object, now a child of the show
    // scene, with its sticker still attached.
    EXPECT_EQ(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(BagShowScene::s_Bag, bag);
    EXPECT_EQ(bag->getParent(), show);
    EXPECT_FALSE(sticker->isEnable());
    EXPECT_EQ(sticker->getParent(), bag);
    // Lets the show scene draw a few frames first, so that paint lost after the change of parent
    // would be noticed.
    h->step(5);
    EXPECT_EQ(paintedPixels(bag), painted);
    EXPECT_EQ(effects("sound/ui/magic.mp3"), 2);  // the pick and done
}

TEST_F(BagDesignTest, BackButtonLeavesTheStoredBagAlone) {
    BagDesignScene* d = designWithBag();
    ASSERT_NE(d, nullptr);
    Bag* designed = d->getBag();
    h->tap(51, 919);
    BagShowScene* show = running<BagShowScene>();
    ASSERT_NE(show, nullptr);
    ASSERT_NE(BagShowScene::s_Bag, nullptr);
    // Leaving by the back button drops the design: the show scene holds a different bag, at scale
    // 0, and not the one just picked.
    EXPECT_NE(BagShowScene::s_Bag, designed);
    EXPECT_EQ(BagShowScene::s_Bag->getScale(), 0.0f);
}

TEST_F(BagDesignTest, TheBackKeyDuringTheCarouselGoesToTheStreetWithAnInterstitial) {
    BagDesignScene* d = startDesign();
    ASSERT_NE(d, nullptr);
    // Kept before the key press, because afterwards the running scene is a transition and no
    // longer this one.
    Scene* own = dynamic_cast<Scene*>(d->getParent());
    // Empties the record of Java calls made while opening the scene, so the count at the end
    // covers the key press alone.
    javaside::drain();
    h->keyBack();
    EXPECT_NE(own->getChildByTag(kUtilSetLockTag), nullptr);
    EXPECT_NE(dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(countContaining(javaside::drain(), "InterstitialAdsJni.show()"), 1);
}

}  // namespace
