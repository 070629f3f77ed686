// The scroll map: what a config file puts where, the parallax layer
// following every scroll, item taps against drags through the real
// dispatcher and frames, and configs that are missing, broken or partly bad.
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/ScrollMap.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// One <dict> entry of the "items" array.
struct MapItemEntry {
    // The members are filled in order by brace initialisation, so {"map/item1.png", "100,200", 11}
    // sets file, pos and tag.
    std::string file;
    // Kept as raw text rather than a Vec2, so a test can write malformed positions such as "300"
    // or "abc, 40" into the config.
    std::string pos;
    int tag;
};

// The strings are pasted in without XML escaping, so a file or pos holding & or < would break the
// whole document, not just this entry.
std::string itemXml(const MapItemEntry& item) {
    return "<dict><key>file</key><string>" + item.file + "</string><key>pos</key><string>" + item.pos +
           "</string><key>tag</key><integer>" + std::to_string(item.tag) + "</integer></dict>";
}

// The body becomes the root element as it stands. That lets a test put an array where the map
// expects a dictionary.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// Centres of the three fixture items in content coordinates.
const Vec2 kItemPos[] = {{100, 200}, {300, 150}, {500, 300}};

class ScrollMapTest : public salon_test::GameTest {
protected:
    // The picture sizes feed the expected numbers: 2000 x 400 becomes the container's size, and
    // half of 400 is the y of both backgrounds. An 80 x 80 item centred on (100, 200) covers x
    // 60..140 and y 160..240, which decides which taps hit it.
    void SetUp() override {
        GameTest::SetUp();
        putPicture("map/scrollbg.png", 2000, 400);
        putPicture("map/bg.png", 1000, 400);
        for (int i = 1; i <= 3; ++i) putPicture("map/item" + std::to_string(i) + ".png", 80, 80);
    }

    // A config with the fixture backgrounds, a rate of 0.5 and `items`
    // (raw <dict> texts, or anything else an array may hold).
    void putConfig(const std::vector<std::string>& items, const std::string& head = kHead) {
        std::string array;
        for (const std::string& item : items) array += item;
        // The head is the part a test swaps to leave a key out; the items array is always written,
        // even when it is empty.
        put(ScrollMap::kConfigFile, plist("<dict>" + head + "<key>items</key><array>" + array + "</array></dict>"));
    }
    // Tags 11 to 13 differ from the indexes 0 to 2, so a test that mixes up tag and index fails.
    void putFixtureConfig() {
        putConfig({itemXml({"map/item1.png", "100,200", 11}), itemXml({"map/item2.png", "300,150", 12}),
                   itemXml({"map/item3.png", "500,300", 13})});
    }

    // A running scene holding a new map that records its clicks.
    ScrollMap* runMap() {
        Scene* scene = Scene::create();
        // Cleared just before the map is created, because tests compare the exact number of log
        // lines that building the map writes.
        h->log().clear();
        ScrollMap* map = ScrollMap::create();
        EXPECT_NE(map, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed create is
        // reported above and passed on as null. Each caller has to check the result before using
        // it.
        if (!map) return nullptr;
        // The listener captures the fixture and appends to clicks, so taps are recorded in the
        // order they happen. A test that sets its own listener replaces this one, and clicks then
        // stays as it was.
        map->setItemClickListener([this](Sprite* item, int index) { clicks.emplace_back(item, index); });
        scene->addChild(map);
        h->runScene(scene);
        return map;
    }

    // The world point of a content point, where the container is now.
    static Vec2 onScreen(ScrollMap* map, const Vec2& content) {
        // The result holds only for the current scroll offset. With the container at x -350,
        // content x 500 is world x 150, so a test that scrolls must convert again afterwards or
        // shift the point itself.
        return map->getContainer()->convertToWorldSpace(content);
    }

    // This doubles as the scroll offset: it is 0 at the start and goes negative as the content
    // moves left, as with -800 after setContentOffset(Vec2(-800, 0)).
    static double containerX(ScrollMap* map) { return map->getContainer()->getPositionX(); }

    // It can serve as putConfig's default argument although it is declared later, because default
    // arguments are looked up in the completed class.
    static constexpr const char* kHead =
        "<key>bg</key><string>map/bg.png</string><key>scrollbg</key><string>map/scrollbg.png</string>"
        "<key>bgmoverate</key><string>0.5</string>";

    // Holds bare pointers to sprites of the current map, so a test that builds several maps or
    // presses several times clears it between cases.
    std::vector<std::pair<Sprite*, int>> clicks;
};

TEST_F(ScrollMapTest, TheConfigBuildsAnInvisibleLayerOverAScrollingContainer) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();

    EXPECT_EQ(map->getContentSize(), visible);
    EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(map->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(map->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(map->getColor(), Color3B(255, 0, 0));
    // Opacity 0 is what makes the layer invisible. The red here and the green of the container
    // below are therefore not seen, but they are still part of what is checked.
    EXPECT_EQ(map->getOpacity(), 0);

    extension::ScrollView* view = map->getScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), map);
    EXPECT_EQ(view->getLocalZOrder(), 1);
    EXPECT_EQ(view->getViewSize(), visible);
    EXPECT_EQ(view->getDirection(), extension::ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_EQ(view->getDelegate(), map);
    EXPECT_EQ(view->getContainer(), map->getContainer());

    // The container takes the scrolling background's size.
    LayerColor* container = map->getContainer();
    EXPECT_EQ(container->getContentSize(), Size(2000, 400));
    EXPECT_EQ(container->getColor(), Color3B(0, 255, 0));
    EXPECT_EQ(container->getOpacity(), 0);

    Sprite* scrollBg = map->getScrollBackground();
    ASSERT_NE(scrollBg, nullptr);
    EXPECT_EQ(scrollBg->getParent(), container);
    EXPECT_EQ(scrollBg->getAnchorPoint(), Vec2(0, 0.5));
    // With the anchor at the middle of the left edge, y 200 places a 400-high picture at exactly y
    // 0..400 of the container.
    EXPECT_EQ(scrollBg->getPosition(), Vec2(0, 200));

    // The parallax layer is the map's, below the scroll view.
    Sprite* bg = map->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), map);
    EXPECT_LT(bg->getLocalZOrder(), view->getLocalZOrder());
    EXPECT_EQ(bg->getContentSize(), Size(1000, 400));
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0, 0.5));
    EXPECT_EQ(bg->getPosition(), Vec2(0, 200));
    EXPECT_FLOAT_EQ(map->getParallaxRate(), 0.5f);

    // Items in file order, placed from "x,y", tagged, on the container.
    const std::vector<Sprite*>& items = map->getItems();
    ASSERT_EQ(items.size(), 3u);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getParent(), container);
        EXPECT_EQ(items[i]->getPosition(), kItemPos[i]);
        // File order gives the tag: index 0 has 11 and index 2 has 13.
        EXPECT_EQ(items[i]->getTag(), 11 + static_cast<int>(i));
        // The flag travels as the sprite's user object, so the cast checks its type as well as its
        // presence. It starts as "false" and turns "true" once a press has become a drag.
        auto* flag = dynamic_cast<ScrollMap::MovedFlag*>(items[i]->getUserObject());
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->text(), "false");
    }
    EXPECT_TRUE(h->log().lines().empty());
}

TEST_F(ScrollMapTest, TheParallaxLayerFollowsEveryScrollAtItsRate) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    Sprite* bg = map->getBackground();
    ASSERT_NE(bg, nullptr);
    // Called after every move and frame, not just at the end, so a layer that lags one frame
    // behind and catches up later still fails.
    auto follows = [&](const char* when) {
        SCOPED_TRACE(when);
        // The rate 0.5 has an exact binary form, so the product brings no rounding and a tight
        // comparison is possible.
        EXPECT_DOUBLE_EQ(bg->getPositionX(), containerX(map) * 0.5);
        EXPECT_EQ(bg->getPositionY(), 200);
    };

    // A drag above the items, then its deceleration, frame by frame.
    h->touchDown(600, 600);
    // Ten moves of 40 points take the finger from 600 to 200. At y 600 it is above the highest
    // item, which ends at 340, so no item takes part in the press.
    for (double x = 560; x >= 200; x -= 40) {
        h->touchMove(x, 600);
        follows("dragging");
    }
    // The finger travelled 400 points to the left; the looser bound leaves room for a scroll view
    // that does not follow the whole distance.
    EXPECT_LT(containerX(map), -300);
    h->touchUp(200, 600);
    for (int frame = 0; frame < 90; ++frame) {
        h->step();
        follows("coasting");
    }

    // An animated offset tells the map on each of its frames.
    map->getScrollView()->setContentOffset(Vec2(-800, 0), true);
    // The animation has to finish within these 15 frames, because the exact values -800 and -800 *
    // 0.5 = -400 are expected right after the loop.
    for (int frame = 0; frame < 15; ++frame) {
        h->step();
        follows("animated");
    }
    EXPECT_DOUBLE_EQ(containerX(map), -800);
    EXPECT_DOUBLE_EQ(bg->getPositionX(), -400);
}

struct PressCase {
    const char* what;
    // Each entry is measured from the press and not from the entry before it: {5, 0}, {10, 0},
    // {15, 0} is a finger moving 5 points at a time.
    std::vector<Vec2> moves;  // finger positions after the press, relative to it
    bool clicks;
};

// The press lands on item 0; the release is where the last move ended.
const PressCase kPresses[] = {
    {"a still tap", {}, true},
    {"a small wiggle", {{4, 0}, {0, 3}, {-3, -2}}, true},
    {"ten points is still a tap", {{10, 0}}, true},
    {"eleven points in x in one move", {{11, 0}}, false},
    {"eleven points in y in one move", {{0, -11}}, false},
    {"out past the slop and back", {{8, 0}, {15, 0}, {0, 0}}, false},
    {"a slow drag, five points a move", {{5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}, {30, 0}}, false},
    {"a slow vertical drag", {{0, 4}, {0, 8}, {0, 12}}, false},
};

// The table pins the slop to 10 points on either axis, measured from the press. The slow drag
// moves just 5 points at a time but fails at its third move, 15 points out. Going out to 15 and
// back to 0 fails too, so a press that has become a drag does not turn back into a tap.
TEST_F(ScrollMapTest, APressOnAnItemClicksOnlyWhenTheFingerStaysPut) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    for (const PressCase& c : kPresses) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        // The drag cases can leave the map scrolled, so each case starts from offset 0, and the
        // press point is worked out after this reset.
        map->getScrollView()->setContentOffset(Vec2(0, 0));
        const Vec2 press = onScreen(map, kItemPos[0]);
        h->touchDown(press.x, press.y);
        // Starts at the press itself, so the case without moves releases exactly where it pressed.
        Vec2 at = press;
        for (const Vec2& move : c.moves) {
            at = press + move;
            h->touchMove(at.x, at.y);
        }
        h->touchUp(at.x, at.y);
        h->advance(1.0);  // let any deceleration end
        // This must stop the test on a mismatch, since the lines below read clicks[0].
        ASSERT_EQ(clicks.size(), c.clicks ? 1u : 0u);
        if (c.clicks) {
            EXPECT_EQ(clicks[0].first, map->getItems()[0]);
            EXPECT_EQ(clicks[0].second, 0);
        }
    }
}

TEST_F(ScrollMapTest, ItemsDoNotSwallowSoADragFromAnItemScrollsTheMap) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    // The press starts on item 1 at content (300, 150). If the item kept the touch to itself, the
    // scroll view would get nothing and the container would stay at 0.
    const Vec2 press = onScreen(map, kItemPos[1]);
    h->drag(press, press + Vec2(-200, 0), 20);
    EXPECT_LT(containerX(map), -150);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollMapTest, ATapHandsTheItemAndItsFileIndexWhereverTheMapHasScrolled) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    map->getScrollView()->setContentOffset(Vec2(-350, 0));
    ASSERT_DOUBLE_EQ(containerX(map), -350);

    // Item 0 has scrolled off to the left; items 1 and 2 are at x -50, 150.
    for (int i : {2, 1}) {
        // Item 2 is tapped before item 1, so the order of clicks shows the order of taps and not
        // that of the file. Item 1 covers x -90..-10 here, and a tap at x -50 is still expected to
        // reach it.
        const Vec2 at = onScreen(map, kItemPos[i]);
        h->tap(at.x, at.y);
    }
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(map->getItems()[2], 2));
    EXPECT_EQ(clicks[1], std::make_pair(map->getItems()[1], 1));
    EXPECT_EQ(clicks[0].first->getTag(), 13);

    // Where an item was before the scroll, nothing is.
    clicks.clear();
    // The container is at -350, so world (500, 300) is content (850, 300) and world (250, 200) is
    // content (600, 200). The rightmost item ends at content x 540, so both taps miss.
    h->tap(kItemPos[2].x, kItemPos[2].y);
    h->tap(250, 200);  // between items
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ScrollMapTest, AHiddenItemOrAncestorTakesNoTap) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    // The nodes run from the item up to the map, and each is hidden alone. Checking the item's own
    // visibility would pass the first row and fail the other three.
    const std::vector<std::pair<const char*, Node*>> hidden = {
        {"the item", map->getItems()[0]},
        {"the container", map->getContainer()},
        {"the scroll view", map->getScrollView()},
        {"the map", map},
    };
    const Vec2 at = onScreen(map, kItemPos[0]);
    for (const auto& [what, node] : hidden) {
        SCOPED_TRACE(what);
        clicks.clear();
        node->setVisible(false);
        h->tap(at.x, at.y);
        EXPECT_TRUE(clicks.empty());
        node->setVisible(true);
        // The second tap at the same point proves that the first one failed because of visibility
        // and not because of a wrong position.
        h->tap(at.x, at.y);
        EXPECT_EQ(clicks.size(), 1u);
    }
}

TEST_F(ScrollMapTest, ACancelledTouchDoesNotClickAndTheNextTapDoes) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    const Vec2 at = onScreen(map, kItemPos[0]);
    h->touchDown(at.x, at.y);
    h->touchCancel(at.x, at.y);
    EXPECT_TRUE(clicks.empty());
    auto* flag = dynamic_cast<ScrollMap::MovedFlag*>(map->getItems()[0]->getUserObject());
    ASSERT_NE(flag, nullptr);
    // The finger did not move before the cancel, so the flag was not set.
    EXPECT_EQ(flag->text(), "false");

    // A drag leaves the flag set until the next press clears it.
    h->drag(at, at + Vec2(0, 30), 3);
    // The 30-point drag is over the 10-point slop. It is vertical and the view scrolls
    // horizontally, so the item stays under `at` for the next tap.
    EXPECT_EQ(flag->text(), "true");
    h->tap(at.x, at.y);
    EXPECT_EQ(flag->text(), "false");
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(ScrollMapTest, TheClickListenerCanBeMissingReplacedOrDropTheMap) {
    putFixtureConfig();
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    const Vec2 at = onScreen(map, kItemPos[0]);

    // With no listener the tap has to pass without a crash, and the check on clicks below shows
    // that the fixture's listener is really gone.
    map->setItemClickListener(nullptr);
    h->tap(at.x, at.y);

    std::vector<int> second;
    map->setItemClickListener([&second](Sprite*, int index) { second.push_back(index); });
    h->tap(at.x, at.y);
    EXPECT_EQ(second, std::vector<int>{0});
    EXPECT_TRUE(clicks.empty());

    // A callback that takes the map off the stage: the map and its items go
    // while the dispatch is still on the item's listener.
    map->setItemClickListener([map, &second](Sprite*, int index) {
        // The push comes before the removal, because removeFromParent may free the map and with it
        // the stored callback that holds these captures. Nothing here should touch map or second
        // after that call.
        second.push_back(index);
        map->removeFromParent();
    });
    h->tap(at.x, at.y);
    EXPECT_EQ(second, (std::vector<int>{0, 0}));
    h->tap(at.x, at.y);
    h->step(5);
    // The two entries are one from the plain listener and one from the removing one. The tap and
    // frames after the removal add none.
    EXPECT_EQ(second.size(), 2u);
}

TEST_F(ScrollMapTest, AMissingOrBrokenConfigGivesAnEmptyMapAndOneLogLine) {
    // A valid item is included, so the cases without a usable scrolling background show that even
    // good items are not built then.
    const std::string items = "<key>items</key><array>" + itemXml({"map/item1.png", "100,200", 1}) + "</array>";
    // (what, (config text, "" for no file; what the one log line names))
    const std::vector<std::pair<const char*, std::pair<std::string, const char*>>> cases = {
        {"no file", {"", "ScrollMapConfig.plist"}},
        {"not a property list", {"this is not XML <", "ScrollMapConfig.plist"}},
        {"an empty file", {"\n", "ScrollMapConfig.plist"}},
        {"an array at the root", {plist("<array><string>bg</string></array>"), "ScrollMapConfig.plist"}},
        {"no scrolling background",
         {plist("<dict><key>bg</key><string>map/bg.png</string>" + items + "</dict>"), "scrollbg"}},
        {"the scrolling background's picture is missing",
         {plist("<dict><key>bg</key><string>map/bg.png</string><key>scrollbg</key><string>map/gone.png</string>" +
                items + "</dict>"),
          "map/gone.png"}},
    };
    for (const auto& [what, config] : cases) {
        SCOPED_TRACE(what);
        clicks.clear();
        std::error_code ec;
        // Removes what the previous case wrote, so no case reads another's config. The error_code
        // overload reports a failure through ec instead of throwing.
        std::filesystem::remove(root + ScrollMap::kConfigFile, ec);
        // An empty text means that no file is written, which is why the empty-file case uses "\n".
        if (!config.first.empty()) put(ScrollMap::kConfigFile, config.first);
        ScrollMap* map = runMap();
        ASSERT_NE(map, nullptr);
        const std::vector<std::string> lines = h->log().texts();
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
        EXPECT_NE(lines[0].find(config.second), std::string::npos) << lines[0];

        EXPECT_TRUE(map->getItems().empty());
        EXPECT_EQ(map->getBackground(), nullptr);
        EXPECT_EQ(map->getScrollBackground(), nullptr);
        // Without a background the container falls back to the view's size. That leaves no
        // distance to scroll, so the drag below must end at x 0.
        EXPECT_EQ(map->getContainer()->getContentSize(), map->getViewSize());
        EXPECT_TRUE(map->getContainer()->getChildren().empty());

        // The empty map still takes drags and taps, and nothing moves.
        h->drag(Vec2(500, 300), Vec2(100, 300), 8);
        h->tap(100, 200);
        h->advance(1.0);
        EXPECT_TRUE(clicks.empty());
        EXPECT_DOUBLE_EQ(containerX(map), 0);
    }
}

TEST_F(ScrollMapTest, BadItemsAreSkippedOrPlacedAtZeroWithOneLineEach) {
    putConfig({
        itemXml({"map/item1.png", "100,200", 1}),
        itemXml({"map/none.png", "150,150", 2}),            // picture missing: skipped
        "<string>map/item2.png</string>",                   // not a dictionary: skipped
        "<dict><key>pos</key><string>1,1</string></dict>",  // no picture: skipped
        itemXml({"map/item2.png", "300", 5}),               // x only
        itemXml({"map/item3.png", "", 6}),                  // no position
        itemXml({"map/item3.png", "abc, 40", 7}),           // x not a number
        itemXml({"map/item3.png", "700,100", 8}),
    });
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    const std::vector<std::string> lines = h->log().texts();
    // Eight entries give three skipped ones and two short positions, one line each. "abc, 40" does
    // have two parts, so it is placed at (0, 40) without a line.
    EXPECT_EQ(lines.size(), 5u);  // none.png, not a dict, no file, "300", ""
    EXPECT_EQ(h->log().count("map/none.png"), 1);
    EXPECT_EQ(h->log().count("item 2 is not a dictionary"), 1);
    EXPECT_EQ(h->log().count("item 3 has no \"file\""), 1);
    EXPECT_EQ(h->log().count("\"300\""), 1);
    EXPECT_EQ(h->log().count("item 5 position \"\""), 1);

    const std::vector<Sprite*>& items = map->getItems();
    ASSERT_EQ(items.size(), 5u);
    const std::vector<std::pair<int, Vec2>> expected = {
        {1, {100, 200}}, {5, {300, 0}}, {6, {0, 0}}, {7, {0, 40}}, {8, {700, 100}}};
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getTag(), expected[i].first);
        EXPECT_EQ(items[i]->getPosition(), expected[i].second);
    }

    // Indexes stay those of the file, so a caller can look its entry up.
    const Vec2 last = onScreen(map, Vec2(700, 100));
    map->getScrollView()->setContentOffset(Vec2(-300, 0));
    // The point was converted before the scroll, so the 300 is taken off by hand: 700 - 300 = 400.
    h->tap(last.x - 300, last.y);
    ASSERT_EQ(clicks.size(), 1u);
    // The sprite is the fifth one kept, items[4], but its entry is the eighth in the file, index
    // 7. The three skipped entries make the difference.
    EXPECT_EQ(clicks[0], std::make_pair(items[4], 7));
}

TEST_F(ScrollMapTest, WithoutTheParallaxPictureTheMapStillScrolls) {
    putConfig({itemXml({"map/item1.png", "100,200", 1})},
              "<key>scrollbg</key><string>map/scrollbg.png</string><key>bgmoverate</key><string>0.5</string>");
    ScrollMap* map = runMap();
    ASSERT_NE(map, nullptr);
    // The quotes matter: a bare bg would also match a line about scrollbg.
    EXPECT_EQ(h->log().count("\"bg\""), 1);
    EXPECT_EQ(h->log().texts().size(), 1u);
    EXPECT_EQ(map->getBackground(), nullptr);
    h->drag(Vec2(600, 600), Vec2(300, 600), 6);
    h->advance(1.0);
    EXPECT_LT(containerX(map), -200);
    // Back at offset 0, world and content coordinates agree, so (100, 200) is the centre of the
    // item again.
    map->getScrollView()->setContentOffset(Vec2(0, 0));
    h->tap(100, 200);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].second, 0);
}

// This needs no fixture, since split2Vec is static and works on text alone. Spaces are ignored, a
// missing or unreadable part counts as 0, a third part is dropped, and a number is read up to the
// first character that does not fit, so "12px" gives 12.
TEST(ScrollMapSplit, TheFirstTwoNumbersOfACommaListAreTheVector) {
    const std::vector<std::pair<const char*, Vec2>> cases = {
        {"100,200", {100, 200}}, {"1.5,-2", {1.5, -2}}, {" 3 , 4 ,5", {3, 4}}, {"7", {7, 0}}, {"", {0, 0}},
        {",9", {0, 9}},          {"x,y", {0, 0}},       {"12px,8", {12, 8}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ScrollMap::split2Vec(text), expected);
    }
}

}  // namespace
