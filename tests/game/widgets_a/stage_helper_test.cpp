// The stage helper through real nodes in the director: button callbacks by
// reach, node rectangles, the millisecond clock (also across its 32-bit
// wrap), moving a node to another parent, frame animations, and the text
// conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "other/StageHelper.h"
#include "support/GameFixture.h"

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;

namespace {

// Puts nodes into a running scene and checks what the static StageHelper functions do to them,
// using the harness `h` for taps, frames and time. The base SetUp has to run first, because it
// provides `h` and the `root` folder used by the rest of the set-up. Each test then hangs its own
// nodes below `scene`, acts, and reads positions, parents, tags or textures back from the engine.
// The text conversions need no scene and run without the fixture.
class StageHelperTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        scene = engine::Scene::create();
        h->runScene(scene);
        putPicture("btn.png", 40, 40);
    }
    // The picture is 40 x 40 and centred on the given point, so a tap on (x, y) hits the button.
    // The tag is what the callbacks record to tell the buttons apart.
    Button* button(int tag, double x, double y) {
        Button* b = Button::create(root + "btn.png");
        b->setTag(tag);
        b->setPosition(x, y);
        return b;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(StageHelperTest, ChildButtonsGetTheCallbackByReach) {
    // panel: button 1, an image, a child panel holding button 2; button 1
    // holds button 3 (a button inside a button).
    auto* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(640, 960));
    scene->addChild(panel);
    Button* b1 = button(1, 100, 100);
    panel->addChild(b1);
    panel->addChild(engine::Sprite::create(root + "btn.png"));
    auto* inner = engine::ui::Layout::create();
    panel->addChild(inner);
    inner->addChild(button(2, 300, 100));
    b1->addChild(button(3, 400, 400));  // at (480, 480) on screen
    // Child coordinates start at the parent's bottom-left corner. Button 1 is centred on 100 and
    // 40 wide, so its corner is at 80, and button 3 lies at 80 + 400 = 480.
    const std::vector<Vec2> taps{{100, 100}, {300, 100}, {100 - 20 + 400, 100 - 20 + 400}};

    std::vector<int> ended;
    auto callback = [&ended](engine::Ref* sender, Widget::TouchEventType type) {
        // A tap produces several event types; keeping ENDED alone gives one entry per tap.
        if (type == Widget::TouchEventType::ENDED) ended.push_back(static_cast<engine::Node*>(sender)->getTag());
    };
    // With false only the panel's direct children are reached, so the taps on buttons 2 and 3
    // leave no entry.
    StageHelper::addTouchEventToChildButtons(panel, callback, false);
    for (const Vec2& p : taps) h->tap(p.x, p.y);
    EXPECT_EQ(ended, (std::vector<int>{1}));

    ended.clear();
    // With true the search also goes into the inner panel and into button 1. Button 1 gets the
    // callback a second time but reports once, so a new callback replaces the old one.
    StageHelper::addTouchEventToChildButtons(panel, callback, true);
    for (const Vec2& p : taps) h->tap(p.x, p.y);
    EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));

    StageHelper::addTouchEventToChildButtons(nullptr, callback, true);  // nothing happens
}

TEST_F(StageHelperTest, NodeRectanglesAndCentres) {
    auto* parent = engine::Node::create();
    parent->setPosition(50, 0);
    scene->addChild(parent);
    auto* node = engine::Node::create();
    node->setContentSize(engine::Size(100, 60));
    node->setAnchorPoint(Vec2(0.5, 0.5));
    node->setPosition(200, 200);
    node->setScale(2);
    parent->addChild(node);
    h->step();
    const engine::Rect r = StageHelper::getNodeRectInWorld(node);
    EXPECT_EQ(r.origin, Vec2(150, 140));                 // (250 - 100, 200 - 60)
    EXPECT_EQ(r.size, engine::Size(100, 60));            // unscaled
    EXPECT_EQ(StageHelper::getNodeCenterLocal(node), Vec2(50, 30));
    EXPECT_EQ(StageHelper::getNodeCenterLocal(nullptr), Vec2(0, 0));
    EXPECT_EQ(StageHelper::getNodeRectInWorld(nullptr), engine::Rect());
    // The rectangle spans x 150..250 and y 140..200, and both its lowest and its highest corner
    // count as inside. At scale 2 the node is drawn up to x = 350, which is why (260, 200) is on
    // the picture but not in the rectangle.
    EXPECT_TRUE(StageHelper::isPointInNode(node, Vec2(150, 140)));
    EXPECT_TRUE(StageHelper::isPointInNode(node, Vec2(250, 200)));
    EXPECT_FALSE(StageHelper::isPointInNode(node, Vec2(260, 200)));  // scaled area beyond the unscaled size
    EXPECT_FALSE(StageHelper::isPointInNode(nullptr, Vec2(0, 0)));
}

TEST_F(StageHelperTest, MillisecondsBetweenReadingsAlsoAcrossTheWrap) {
    const int32_t a = StageHelper::milliSecondNow();
    h->advance(0.25);
    const int32_t b = StageHelper::milliSecondNow();
    EXPECT_NEAR(StageHelper::milliSecondsBetween(a, b), 250, 1);

    // Start the wall clock less than a second before each wrap of the
    // 32-bit reading: the signed one (2^31 - 1 -> -2^31) and the unsigned
    // one (-1 -> 0).
    const uint64_t modulus = uint64_t(1) << 32;
    for (uint64_t boundary : {uint64_t(1) << 31, uint64_t(0)}) {
        SCOPED_TRACE(boundary);
        // Milliseconds from second `s` until the reading, taken modulo 2^32, reaches `boundary`.
        // If s * 1000 leaves 2^31 - 400, the answer for the first boundary is 400. Adding
        // `modulus` before subtracting keeps the difference positive, and the outer remainder
        // brings it back below 2^32.
        auto untilWrap = [&](int64_t s) { return (boundary + modulus - (uint64_t(s) * 1000) % modulus) % modulus; };
        // The search goes forward in whole seconds until the wrap is 1 to 1000 ms away, so
        // advancing by 1.5 s is sure to cross it. A distance of 0 is skipped, since the clock
        // would then already stand on the boundary.
        int64_t seconds = 1767225600;
        while (untilWrap(seconds) == 0 || untilWrap(seconds) > 1000) ++seconds;
        salon_test::Harness::Options options;
        options.wallStartSeconds = seconds;
        // The old harness is destroyed before the next is built; assigning the new one directly
        // would have both alive for a moment.
        h.reset();
        h = std::make_unique<salon_test::Harness>(options);
        const int32_t before = StageHelper::milliSecondNow();
        h->advance(1.5);
        const int32_t after = StageHelper::milliSecondNow();
        // The signs prove that the wrap really happened between the readings; otherwise the 1500
        // ms check would only repeat the ordinary case.
        if (boundary != 0) {
            EXPECT_GT(before, 0);
            EXPECT_LT(after, 0);
        } else {
            EXPECT_LT(before, 0);
            EXPECT_GE(after, 0);
        }
        EXPECT_NEAR(StageHelper::milliSecondsBetween(before, after), 1500, 1);
    }
}

TEST_F(StageHelperTest, ConvertToNewParentKeepsTheScreenPlaceAndTheActions) {
    auto* from = engine::Node::create();
    from->setPosition(100, 100);
    auto* to = engine::Node::create();
    to->setPosition(300, 50);
    scene->addChild(from);
    scene->addChild(to);
    auto* node = engine::Node::create();
    node->setPosition(10, 20);
    from->addChild(node, 5, 77);
    node->runAction(engine::MoveBy::create(1.0f, Vec2(60, 0)));
    h->step();
    // Taken before the move as the reference: the node's local coordinates must change with the
    // parent, but this world point must not.
    const Vec2 world = node->convertToWorldSpace(Vec2());

    StageHelper::convertToNewParent(node, to);
    EXPECT_EQ(node->getParent(), to);
    EXPECT_EQ(node->getLocalZOrder(), 5);
    EXPECT_EQ(node->getTag(), 77);
    EXPECT_TRUE(node->convertToWorldSpace(Vec2()).fuzzyEquals(world, 1e-9));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);  // not cleaned up
    // Read after the move, because the parents' origins are 200 apart in x and a position from
    // before would belong to another coordinate system.
    const Vec2 here = node->getPosition();
    h->advance(0.5);
    EXPECT_GT(node->getPosition().x, here.x);  // still moving under its new parent

    // Without a parent, or without a new parent: nothing happens.
    auto* loose = engine::Node::create();
    StageHelper::convertToNewParent(loose, to);
    EXPECT_EQ(loose->getParent(), nullptr);
    StageHelper::convertToNewParent(node, nullptr);
    EXPECT_EQ(node->getParent(), to);
}

TEST_F(StageHelperTest, SpritesAndFrameAnimations) {
    putPicture("walk.png", 30, 20);
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The frames are 10, 20 and 30 wide, so a sprite's width tells which frame it shows. The names
    // follow the pattern createAnimate looks up: the base name, a number from 1, then ".png".
    for (int i = 1; i <= 3; ++i) {
        cache->addSpriteFrame(engine::SpriteFrame::create(root + "walk.png", engine::Rect(0, 0, 10 * i, 20)),
                              "walk" + std::to_string(i) + ".png");
    }
    engine::Animate* animate = StageHelper::createAnimate("walk", 3, 0.1f, 2);
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getAnimation()->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animate->getAnimation()->getLoops(), 2u);
    // Indices count from 0, so index 1 is "walk2.png", 20 wide. With three frames 0..2 are valid;
    // 3 and -1 give null.
    engine::Sprite* second = StageHelper::getSpriteFromAnimate(animate, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getContentSize(), engine::Size(20, 20));
    EXPECT_EQ(StageHelper::getSpriteFromAnimate(animate, 3), nullptr);
    EXPECT_EQ(StageHelper::getSpriteFromAnimate(animate, -1), nullptr);
    EXPECT_EQ(StageHelper::getSpriteFromAnimate(nullptr, 0), nullptr);

    // A missing frame is logged and left out.
    h->log().clear();
    engine::Animate* short1 = StageHelper::createAnimate("walk", 4, 0.1f, 1);
    ASSERT_NE(short1, nullptr);
    EXPECT_EQ(short1->getAnimation()->getFrames().size(), 3u);
    EXPECT_TRUE(h->log().contains("walk4.png"));

    engine::Sprite* added = StageHelper::AddSprite(root + "walk.png", scene, 3, 9);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(scene->getChildByTag(9), added);
    EXPECT_EQ(added->getLocalZOrder(), 3);
    // An unknown frame name yields null and adds no child, so tag 10 is still free for the
    // successful call below.
    EXPECT_EQ(StageHelper::AddSpriteByFrame("nope.png", scene, 0, 10), nullptr);
    EXPECT_EQ(scene->getChildByTag(10), nullptr);
    EXPECT_NE(StageHelper::AddSpriteByFrame("walk2.png", scene, 0, 10), nullptr);

    engine::Sprite* uncached = StageHelper::addSpriteNoCache(root + "walk.png", scene, 0, 11);
    ASSERT_NE(uncached, nullptr);
    EXPECT_EQ(uncached->getContentSize(), engine::Size(30, 20));
    // Both sprites come from the same file; different textures show that the second did not reuse
    // the one `added` draws with.
    EXPECT_NE(uncached->getTexture(), added->getTexture());
    EXPECT_EQ(StageHelper::createWithNoCache(root + "missing.png"), nullptr);

    int clicks = 0;
    engine::MenuItemSprite* item = StageHelper::menuItemSprite(root + "walk.png", [&clicks](engine::Ref*) { ++clicks; });
    ASSERT_NE(item, nullptr);
    // The item is in no menu; activate() runs its callback directly, without a touch.
    item->activate();
    EXPECT_EQ(clicks, 1);
}

TEST(StageHelperText, SplittingAndConversions) {
    std::vector<std::string> list{"old"};
    // The result replaces what the list held, so "old" is gone, and empty pieces between or around
    // separators are dropped.
    StageHelper::splitString(",,a,,b,", list, ",");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    // Each character of the separator text splits on its own; " ;" is not searched for as a pair.
    StageHelper::splitString("1 2;3", list, " ;");
    EXPECT_EQ(list, (std::vector<std::string>{"1", "2", "3"}));
    StageHelper::splitString("", list, ",");
    EXPECT_TRUE(list.empty());
    StageHelper::splitString("abc", list, "");
    EXPECT_EQ(list, (std::vector<std::string>{"abc"}));

    struct PointCase {
        const char* text;
        Vec2 point;
    };
    // Every piece is read as a whole number: decimals are cut, a missing piece is 0, and values
    // beyond 32 bits stop at the limits. "{-4" starts with no digit or sign and gives 0, while "
    // 8}" gives 8 because the leading space is skipped and the brace ends the number.
    for (const PointCase& c : {PointCase{"12,34", {12, 34}}, PointCase{"12.7,3", {12, 3}}, PointCase{"5", {5, 0}},
                               PointCase{"", {0, 0}}, PointCase{"{-4, 8}", {0, 8}},
                               PointCase{"99999999999,-99999999999", {2147483647, -2147483648.0}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StageHelper::stringToPoint(c.text, ","), c.point);
    }
    EXPECT_EQ(StageHelper::stringToRect("1,2,3,4", ","), engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(StageHelper::stringToRect("1,2", ","), engine::Rect(1, 2, 0, 0));
    // The numbers are not clamped to 0..255: 256 wraps to 0 and -1 to 255.
    const engine::Color3B colour = StageHelper::stringToColor3B("255 256 -1", " ");
    EXPECT_EQ(colour.r, 255);
    EXPECT_EQ(colour.g, 0);    // low 8 bits
    EXPECT_EQ(colour.b, 255);

    EXPECT_EQ(StageHelper::pointToString(Vec2(1.5, -2)), "(1.50, -2.00)");
    // Ordinary screen values make texts longer than the old fixed buffers.
    EXPECT_EQ(StageHelper::rectToString(engine::Rect(1000, 1000, 1000, 1000)), "(1000.00, 1000.00, 1000.00, 1000.00)");
    EXPECT_EQ(StageHelper::pointToString(Vec2(123456.789, 1000000)), "(123456.79, 1000000.00)");
}

}  // namespace
