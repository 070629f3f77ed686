// The hidden-object game on the shipped asset set, on every frame size of
// the screen table: the task bubble stands wholly on the screen with the
// asked-for thing's icon in its middle and over none of the things, the
// icon looks like the thing the player must find on the panel, the first
// game's prompt hides none of the things and its hint is a pointing hand,
// a thing carried looks as it does at rest, nothing is written on the
// background, and the bar's map button and the game's own look alike and
// both go to the street. Played as a child plays it: a found thing flies
// over the middle of the bag and drops in behind the bag's front with its
// sparkle on the bag, a thing carried stays in sight over the bubble and
// the bag, nothing is written on the bag or its front, the front is
// seen closing the bag at the end, and the well-done pop-up dims the whole
// screen with its board in the middle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/UserDefault.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "other/TargetMoveItem.h"
#include "other/UtilSet.h"
#include "scene/HIDDScene.h"
#include "support/DrawnFrame.h"
#include "support/MapButtons.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;
using salon_test::inside;
using salon_test::worldBox;
using salon_test::PhoneFrame;

namespace {

class ShippedHidd : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
};

TEST_P(ShippedHidd, TheTaskBubbleIsOnScreenWithTheThingsIconInIt) {
    // Not the first game: no finger prompt over the panel.
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);  // the story goes; the bubble grows, then the icon
    h->advance(2.5);
    Sprite* bubble = game->getTaskBubble();
    Sprite* icon = game->getTaskIcon();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(icon, nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect screen(0, 0, visible.width, visible.height), bubbleBox = worldBox(bubble), iconBox = worldBox(icon);
    EXPECT_TRUE(inside(bubbleBox, screen)) << "bubble " << bubbleBox.getMinX() << ".." << bubbleBox.getMaxX()
                                           << " x " << bubbleBox.getMinY() << ".." << bubbleBox.getMaxY();
    EXPECT_TRUE(inside(iconBox, bubbleBox)) << "icon " << iconBox.getMinY() << ".." << iconBox.getMaxY()
                                            << " in a bubble to " << bubbleBox.getMaxY();
    // As seen: the icon in the middle of the bubble's picture.
    const ScreenChange seenBubble({bubble}), seenIcon({icon});
    ASSERT_GT(seenIcon.count(), 0);
    const Rect b = seenBubble.bounds(), i = seenIcon.bounds();
    EXPECT_NEAR(i.getMidX(), b.getMidX(), 3) << "icon across " << i.getMinX() << ".." << i.getMaxX()
                                             << ", bubble " << b.getMinX() << ".." << b.getMaxX();
    EXPECT_NEAR(i.getMidY(), b.getMidY(), 3) << "icon up " << i.getMinY() << ".." << i.getMaxY() << ", bubble "
                                             << b.getMinY() << ".." << b.getMaxY();
    // And the bubble hides none of the things to be found.
    for (TargetRectMoveItem* item : game->getItems())
        EXPECT_EQ(seenBubble.countInside(worldBox(item)), 0) << "the bubble lies over thing " << item->getTag();

    TargetRectMoveItem* asked = nullptr;
    for (TargetRectMoveItem* item : game->getItems())
        if (item->getTag() == game->getCurrentTask()) asked = item;
    ASSERT_NE(asked, nullptr) << "task " << game->getCurrentTask();
    // Above the name written across both, where their colour is.
    auto colourSpot = [](const Rect& r) { return Vec2(r.getMidX(), r.getMaxY() - r.size.height * 0.18); };
    DrawnFrame seen;
    const Pixel onIcon = seen.at(colourSpot(iconBox));
    const Pixel onThing = seen.at(colourSpot(worldBox(asked)));
    EXPECT_LE(onIcon.distance(onThing), 12) << "the icon " << onIcon.r << " " << onIcon.g << " " << onIcon.b
                                            << ", the thing " << onThing.r << " " << onThing.g << " " << onThing.b;
}

// The first game's prompt (the mask over the panel and the finger showing
// the way to the bag) leaves every thing to be found in sight.
TEST_P(ShippedHidd, TheFirstGamesPromptHidesNoThing) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", true);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    ASSERT_NE(game->getPromptMask(), nullptr);
    ASSERT_FALSE(game->getItems().empty());
    const ScreenChange seen({game->getPromptMask()});
    for (TargetRectMoveItem* item : game->getItems())
        EXPECT_EQ(seen.countInside(worldBox(item)), 0) << "the prompt lies over thing " << item->getTag();
}

// The background is the room's colours with nothing written on it, so no
// caption shows at the top of the screen between the bar's buttons.
TEST_P(ShippedHidd, NothingIsWrittenOnTheBackground) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    ASSERT_NE(game->getBackground(), nullptr);
    const salon_test::OnlyShown alone(game->getBackground());
    const DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    EXPECT_EQ(salon_test::unevenRows(seen, 6), 0) << "writing on the background";
}

// The first game's hint is a hand pointing the way, not a box with a word
// on it: above the palm only its finger rises, from the left, and nothing of
// it shows beside the finger.
TEST_P(ShippedHidd, TheFirstGamesHintIsAPointingHand) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", true);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    Sprite* hint = game->getPromptFinger();
    ASSERT_NE(hint, nullptr);
    const ScreenChange seen({hint});
    const Rect box = worldBox(hint);
    const double w = box.size.width, top = box.getMaxY(), tall = box.size.height * 0.3;
    const Rect finger(box.getMinX() + w * 0.2, top - tall, w * 0.2, tall);
    const Rect beside(box.getMinX() + w * 0.55, top - tall, w * 0.45, tall);
    EXPECT_GT(seen.countInside(finger), 0) << "no finger rises from the hand";
    EXPECT_EQ(seen.countInside(beside), 0) << "the hint fills its box beside the finger";
}

// A thing picked up and carried looks as it does at rest: the same colours
// at the same places of its picture, corners included.
TEST_P(ShippedHidd, AThingCarriedLooksAsItDoesAtRest) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
    ASSERT_NE(game, nullptr);
    h->tap(320, 480);
    h->advance(2.5);
    for (int id : {1, 5, 11}) {
        SCOPED_TRACE("thing " + std::to_string(id));
        TargetRectMoveItem* thing = nullptr;
        for (TargetRectMoveItem* item : game->getItems())
            if (item->getTag() == id) thing = item;
        ASSERT_NE(thing, nullptr);
        // Its four corners and its middle band, each as a mean colour over
        // the part of its box.
        const Rect parts[] = {{0, 0, 0.25, 0.25}, {0.75, 0, 0.25, 0.25}, {0, 0.75, 0.25, 0.25},
                              {0.75, 0.75, 0.25, 0.25}, {0, 0.25, 1, 0.5}};
        const char* const names[] = {"lower left corner", "lower right corner", "upper left corner",
                                     "upper right corner", "middle"};
        auto part = [](const Rect& r, const Rect& p) {
            return Rect(r.getMinX() + r.size.width * p.getMinX(), r.getMinY() + r.size.height * p.getMinY(),
                        r.size.width * p.size.width, r.size.height * p.size.height);
        };
        const Rect rest = worldBox(thing);
        std::vector<Pixel> atRest;
        {
            const DrawnFrame seen;
            for (const Rect& p : parts) atRest.push_back(salon_test::meanColour(seen, part(rest, p)));
        }
        // Up into the clear room above its row, and held there.
        const Vec2 from(rest.getMidX(), rest.getMidY());
        const Vec2 to = id == 11 ? from + Vec2(0, 390) : from + Vec2(0, 130);
        h->touchDown(from.x, from.y);
        for (int k = 1; k <= 4; ++k) h->touchMove(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
        const Rect held = worldBox(thing);
        ASSERT_GT(held.getMidY(), rest.getMidY() + 100) << "the thing did not follow the finger";
        {
            const DrawnFrame seen;
            for (size_t k = 0; k < std::size(parts); ++k) {
                const Pixel carried = salon_test::meanColour(seen, part(held, parts[k]));
                EXPECT_LE(carried.distance(atRest[k]), 10)
                    << names[k] << ": carried " << carried.r << " " << carried.g << " " << carried.b
                    << ", at rest " << atRest[k].r << " " << atRest[k].g << " " << atRest[k].b;
            }
        }
        h->touchUp(to.x, to.y);
        h->advance(0.5);  // back at its place
    }
}

// The points of a box (one a point) whose colour is not that of its left
// edge's middle: what is drawn on a surface of one colour.
int marksOn(const DrawnFrame& seen, const Rect& box) {
    const Pixel surface = seen.at(Vec2(box.getMinX() + 2, box.getMidY()));
    int marks = 0;
    for (double y = box.getMinY(); y <= box.getMaxY(); y += 1)
        for (double x = box.getMinX(); x <= box.getMaxX(); x += 1)
            if (seen.at(Vec2(x, y)).distance(surface) > 40) ++marks;
    return marks;
}

// Plays the game as a child does: the story tapped away, then each thing
// asked for dragged from where it is seen into the middle of the bag.
class ShippedHiddPlay : public ShippedHidd {
protected:
    HIDDScene* startPlaying() {
        UserDefault::getInstance()->setBoolForKey("hidd_first", false);
        HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
        if (!game) return nullptr;
        h->tap(320, 480);  // the story goes; the bubble grows, then the icon
        h->advance(2.5);
        return game;
    }
    TargetRectMoveItem* asked(HIDDScene* game) const {
        for (TargetRectMoveItem* item : game->getItems())
            if (item->getTag() == game->getCurrentTask()) return item;
        return nullptr;
    }
    Node* bagPart(HIDDScene* game, const char* name) const {
        return UtilSet::getInstance()->findViewByName(game->getPanel(), name);
    }
    // Where the bag is seen: its open part and its front.
    Rect seenBag(HIDDScene* game) const {
        return ScreenChange({bagPart(game, "bag_2"), bagPart(game, "bag_1")}).bounds();
    }
    // Finds every thing asked for, one after the other; returns the
    // well-done pop-up that comes when the bag has closed.
    ui::Widget* playToTheEnd(HIDDScene* game) {
        for (int found = 0; found < 9; ++found) {
            SCOPED_TRACE("find " + std::to_string(found + 1));
            if (!dropAsked(game)) {
                ADD_FAILURE() << "nothing asked for at task " << game->getCurrentTask();
                return nullptr;
            }
            h->advance(1.1);  // the flight
            h->advance(0.6);  // the next icon
        }
        EXPECT_TRUE(game->getRemainingTasks().empty());
        h->advance(3.5);  // the bag closes; the pop-up comes
        return dynamic_cast<ui::Widget*>(game->getChildByTag(0));
    }
    // Drops the thing asked for into the bag; returns it, still flying.
    TargetRectMoveItem* dropAsked(HIDDScene* game) {
        TargetRectMoveItem* thing = asked(game);
        if (!thing) return nullptr;
        const Rect from = worldBox(thing), bag = seenBag(game);
        h->drag(Vec2(from.getMidX(), from.getMidY()), Vec2(bag.getMidX(), bag.getMidY()));
        return thing;
    }
};

// A thing found flies over the middle of the bag and drops into it there,
// and the sparkle of the find shines on the bag, not beside it.
TEST_P(ShippedHiddPlay, AFoundThingDropsIntoTheMiddleOfTheBag) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    const Rect bag = seenBag(game);
    ASSERT_GT(bag.size.width, 0);
    TargetRectMoveItem* thing = dropAsked(game);
    ASSERT_NE(thing, nullptr) << "task " << game->getCurrentTask();
    thing->retain();
    h->advance(0.5);  // the flight is over: the thing stands above the bag
    const ScreenChange flown({thing});
    ASSERT_GT(flown.count(), 0);
    EXPECT_NEAR(flown.bounds().getMidX(), bag.getMidX(), 10)
        << "the thing across " << flown.bounds().getMinX() << ".." << flown.bounds().getMaxX() << ", the bag "
        << bag.getMinX() << ".." << bag.getMaxX();
    Node* parent = thing->getParent();
    thing->release();
    ASSERT_NE(parent, nullptr);
    h->advance(0.55);  // it has dropped in; the sparkle starts
    ParticleSystem* bling = nullptr;
    for (Node* child : parent->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) bling = p;
    ASSERT_NE(bling, nullptr);
    const Vec2 at = parent->convertToWorldSpace(bling->getPosition());
    EXPECT_NEAR(at.x, bag.getMidX(), 10) << "the sparkle at " << at.x << ", the bag " << bag.getMinX() << ".."
                                         << bag.getMaxX();
    EXPECT_TRUE(bag.containsPoint(at)) << "the sparkle at " << at.x << " " << at.y;
}

// A found thing goes into the bag: as it drops it goes in behind the bag's
// front, and none of it is seen falling out below the bag to the bottom of
// the screen.
TEST_P(ShippedHiddPlay, AFoundThingGoesInBehindTheBagsFront) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    Node* front = bagPart(game, "bag_1");
    ASSERT_NE(front, nullptr);
    const Rect seenFront = ScreenChange({front}).bounds();
    TargetRectMoveItem* thing = dropAsked(game);
    ASSERT_NE(thing, nullptr) << "task " << game->getCurrentTask();
    thing->retain();
    h->advance(0.5);  // over the bag
    h->advance(0.4);  // nearly all the way down
    ASSERT_NE(thing->getParent(), nullptr) << "the thing is gone before it has dropped";
    const ScreenChange seen({thing});
    thing->release();
    EXPECT_EQ(seen.countInside(Rect(0, 0, 640, seenFront.getMaxY())), 0)
        << "the thing is seen over the bag's front, down to " << seen.bounds().getMinY();
}

// A thing carried across the task bubble or the bag stays in sight over
// them, all of it, until it is let go.
TEST_P(ShippedHiddPlay, AThingCarriedIsSeenOverTheBubbleAndTheBag) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getTaskBubble(), nullptr);
    const Rect bubble = ScreenChange({game->getTaskBubble()}).bounds();
    const Rect front = ScreenChange({bagPart(game, "bag_1")}).bounds();
    TargetRectMoveItem* thing = nullptr;  // one not asked for: it comes back
    for (TargetRectMoveItem* item : game->getItems())
        if (item->getTag() != game->getCurrentTask()) thing = item;
    ASSERT_NE(thing, nullptr);
    const Rect rest = worldBox(thing);
    const double whole = ScreenChange({thing}).area();
    ASSERT_GT(whole, 0);
    for (const Rect& over : {bubble, front}) {
        const Vec2 from(rest.getMidX(), rest.getMidY()), to(over.getMidX(), over.getMidY());
        h->touchDown(from.x, from.y);
        for (int k = 1; k <= 4; ++k) h->touchMove(from.x + (to.x - from.x) * k / 4, from.y + (to.y - from.y) * k / 4);
        const Rect held = worldBox(thing);
        ASSERT_LT(std::abs(held.getMidX() - to.x), 2) << "the thing did not follow the finger";
        EXPECT_GT(ScreenChange({thing}).area(), whole * 0.95)
            << "the thing is hidden carried to " << to.x << " " << to.y;
        h->touchUp(to.x, to.y);
        h->advance(0.6);  // back at its place (after a shake of the bag)
    }
}

// What is seen of the bag above its front is the bag's own colour: no
// word cut in half by the front shows there.
TEST_P(ShippedHiddPlay, NoHalfWordShowsOnTheBagAboveItsFront) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    const Rect bag = ScreenChange({bagPart(game, "bag_2")}).bounds();
    const Rect front = ScreenChange({bagPart(game, "bag_1")}).bounds();
    ASSERT_GT(bag.getMaxY(), front.getMaxY() + 40) << "no bag seen above its front";
    // Inside its rim, from just above the front up to below its top.
    const Rect open(bag.getMinX() + 26, front.getMaxY() + 2, bag.size.width - 52,
                    bag.getMaxY() - 26 - (front.getMaxY() + 2));
    EXPECT_EQ(marksOn(DrawnFrame(), open), 0) << "marks on the bag above its front";
}

// Nothing is written on the bag's front either: inside its rim it is of
// one colour.
TEST_P(ShippedHiddPlay, NothingIsWrittenOnTheBagsFront) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    const Rect front = ScreenChange({bagPart(game, "bag_1")}).bounds();
    ASSERT_GT(front.size.width, 40);
    const Rect face(front.getMinX() + front.size.width * 0.12, front.getMinY() + front.size.height * 0.15,
                    front.size.width * 0.76, front.size.height * 0.7);
    EXPECT_EQ(marksOn(DrawnFrame(), face), 0) << "marks on the bag's front";
}

// At the end the bag flies to the middle and its front rises to close it:
// the front stays in sight over the bag the whole time, up to the pop-up.
TEST_P(ShippedHiddPlay, TheBagsFrontIsSeenClosingTheBag) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    Node* front = bagPart(game, "bag_1");
    ASSERT_NE(front, nullptr);
    const double wholeFront = ScreenChange({front}).area();
    ASSERT_GT(wholeFront, 0);
    for (int found = 0; found < 9; ++found) {
        SCOPED_TRACE("find " + std::to_string(found + 1));
        ASSERT_NE(dropAsked(game), nullptr) << "task " << game->getCurrentTask();
        h->advance(1.1);
        h->advance(0.6);
    }
    ASSERT_TRUE(game->getRemainingTasks().empty());
    // Flying, rising, risen, waiting for the pop-up.
    double on = 0;
    for (double step : {0.3, 0.3, 0.2, 0.7}) {
        h->advance(step);
        on += step;
        EXPECT_GT(ScreenChange({front}).area(), wholeFront * 0.9) << "the bag's front hidden " << on << " s on";
    }
    ASSERT_EQ(game->getChildByTag(0), nullptr) << "the pop-up came early";
}

// When the last thing is in the bag the well-done pop-up dims the whole
// screen, the bar above the room included, and stands in its middle; only
// its own buttons answer.
TEST_P(ShippedHiddPlay, TheWellDonePopUpCoversTheWholeScreen) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    ui::Widget* pop = playToTheEnd(game);
    ASSERT_NE(pop, nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();
    const ScreenChange dimmed({pop});
    for (const Vec2& corner : {Vec2(2, 2), Vec2(visible.width - 2, 2), Vec2(2, visible.height - 2),
                               Vec2(visible.width - 2, visible.height - 2)})
        EXPECT_GT(dimmed.countInside(Rect(corner.x - 2, corner.y - 2, 4, 4)), 0)
            << "not dimmed at " << corner.x << " " << corner.y;
    Node* again = UtilSet::getInstance()->findViewByName(pop, "btn_reset");
    Node* map = UtilSet::getInstance()->findViewByName(pop, "btn_map");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(map, nullptr);
    const Rect a = worldBox(again), m = worldBox(map);
    EXPECT_NEAR((a.getMidX() + m.getMidX()) / 2, visible.width / 2, 20);
    Node* boardPicture = UtilSet::getInstance()->findViewByName(pop, "hidd_pop_board");
    const Rect board = ScreenChange({boardPicture}).bounds();
    EXPECT_NEAR(board.getMidY(), visible.height / 2, 20) << "the board up " << board.getMinY() << ".."
                                                         << board.getMaxY();
    // The map button above the room lies under the dimming: a tap on it
    // does nothing.
    Node* ownMap = game->getChildByName("btnMap");
    ASSERT_NE(ownMap, nullptr);
    const Rect o = worldBox(ownMap);
    h->tap(o.getMidX(), o.getMidY());
    h->advance(0.5);
    EXPECT_EQ(runningLayer<HIDDScene>(), game);
    // Its own "again" starts a new game.
    h->tap(a.getMidX(), a.getMidY());
    h->step();
    HIDDScene* next = runningLayer<HIDDScene>();
    EXPECT_NE(next, nullptr);
    EXPECT_NE(next, game);
}

// The light turning behind the well-done board shines out round it on
// every side as it turns, not as one lone point sticking up over its top.
TEST_P(ShippedHiddPlay, TheWellDoneLightShinesRoundTheBoard) {
    HIDDScene* game = startPlaying();
    ASSERT_NE(game, nullptr);
    ui::Widget* pop = playToTheEnd(game);
    ASSERT_NE(pop, nullptr);
    Node* light = UtilSet::getInstance()->findViewByName(pop, "hidd_pop2");
    Node* boardPicture = UtilSet::getInstance()->findViewByName(pop, "hidd_pop_board");
    ASSERT_NE(light, nullptr);
    ASSERT_NE(boardPicture, nullptr);
    const Rect board = worldBox(boardPicture);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Rect above(board.getMinX(), board.getMaxY(), board.size.width, visible.height - board.getMaxY());
    const Rect left(0, board.getMinY(), board.getMinX(), board.size.height);
    const Rect right(board.getMaxX(), board.getMinY(), visible.width - board.getMaxX(), board.size.height);
    for (int turn = 0; turn < 5; ++turn) {  // a fifth of a turn apart, over one turn
        SCOPED_TRACE("at " + std::to_string(turn) + " fifths of a turn");
        const ScreenChange shines({light});
        EXPECT_GT(shines.countInside(above), 0) << "no light above the board";
        EXPECT_GT(shines.countInside(left), 0) << "no light left of the board";
        EXPECT_GT(shines.countInside(right), 0) << "no light right of the board";
        h->advance(0.6);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedHiddPlay, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

// While the story is told its dim lies over both map buttons, the bar's
// and the game's own, as over the rest of the screen: each is seen far
// darker than once the story is gone, and a tap on either only puts the
// story away; the game stays.
TEST_P(ShippedHidd, TheStoryDimsBothMapButtonsAndTakesTheirTaps) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    for (const bool useBar : {true, false}) {
        SCOPED_TRACE(useBar ? "the bar's map button" : "the game's own map button");
        HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.5);  // the story has moved in
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getStoryOverlay(), nullptr);
        const salon_test::MapButtons maps = salon_test::mapButtonsOf(game);
        ASSERT_NE(maps.bar, nullptr);
        ASSERT_NE(maps.own, nullptr);
        auto brightness = [](const Pixel& p) { return p.r + p.g + p.b; };
        int dimmed[2];
        {
            const DrawnFrame seen;
            dimmed[0] = brightness(salon_test::meanColour(seen, worldBox(maps.bar)));
            dimmed[1] = brightness(salon_test::meanColour(seen, worldBox(maps.own)));
        }
        const Rect tapped = worldBox(useBar ? maps.bar : maps.own);
        h->tap(tapped.getMidX(), tapped.getMidY());
        h->advance(1.0);
        EXPECT_EQ(runningLayer<HIDDScene>(), game) << "the tap went through the story";
        EXPECT_EQ(game->getStoryOverlay(), nullptr) << "the story is still told";
        const DrawnFrame seen;
        const int shown[2] = {brightness(salon_test::meanColour(seen, worldBox(maps.bar))),
                              brightness(salon_test::meanColour(seen, worldBox(maps.own)))};
        for (int k = 0; k < 2; ++k)
            EXPECT_LT(dimmed[k] * 2, shown[k]) << (k ? "the game's own" : "the bar's") << " map button is "
                                               << dimmed[k] << " under the story and " << shown[k] << " after";
        h->advance(2.0);
    }
}

// The bar's map button and the game's own beside it (the bar drops beside
// it for a banner) are the same button to a child: alike, and both go to
// the street.
TEST_P(ShippedHidd, BothMapButtonsLookAlikeAndLeadToTheStreet) {
    UserDefault::getInstance()->setBoolForKey("hidd_first", false);
    salon_test::expectBothMapButtonsLeadToTheStreet(*h, [this]() -> Node* {
        HIDDScene* game = play<HIDDScene>(HIDDScene::scene(), 1.0);
        h->tap(320, 480);  // the story goes
        h->advance(1.5);
        return game;
    });
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedHidd, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

}  // namespace
