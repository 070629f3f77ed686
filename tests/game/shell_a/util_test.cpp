// The utility set: the input lock through the real dispatcher, random
// numbers, wall-clock time and dates, text conversions, delayed calls and
// node capture.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "ShellFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Layout.h"
#include "other/UtilSet.h"

using namespace engine;

namespace {

// Both counters count phases, not taps, so a tap that gets through adds 2. The panel pointer is
// borrowed from the scene and is good only as long as that scene lives.
class UtilSetTest : public shell_a::ShellTest {
protected:
    // A scene with a touch-enabled panel (a widget) and a plain node with a
    // node event, both covering (100..300, 100..300), counting what reaches
    // them.
    Scene* sceneWithTargets() {
        Scene* scene = Scene::create();
        panel = ui::Layout::create();
        panel->setTouchEnabled(true);
        panel->setContentSize(Size(200, 200));
        panel->setPosition(Vec2(100, 100));
        panel->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType) { ++widgetTouches; });
        // The panel lies in front with z-order 1 and takes touches first. The node at 0, with the
        // same box, hears them only while the panel is hidden, so a test can check the widget path
        // and the node path in turn.
        scene->addChild(panel, 1);
        Node* node = Node::create();
        node->setContentSize(Size(200, 200));
        node->setPosition(100, 100);
        scene->addChild(node, 0);
        UtilSet::getInstance()->addNodeEvent(node, Director::getInstance()->getEventDispatcher(),
                                             [this](Node*, UtilSet::TouchEventType) { ++nodeTouches; });
        return scene;
    }

    ui::Layout* panel = nullptr;
    int widgetTouches = 0;
    int nodeTouches = 0;
};

TEST_F(UtilSetTest, LockBlocksEveryTouchUntilEachLockIsRemoved) {
    h->runScene(sceneWithTargets());
    UtilSet* util = UtilSet::getInstance();

    h->tap(200, 200);
    EXPECT_EQ(widgetTouches, 2);  // began, ended
    panel->setVisible(false);  // now the node below takes it
    h->tap(200, 200);
    EXPECT_EQ(nodeTouches, 2);
    panel->setVisible(true);
    widgetTouches = nodeTouches = 0;

    // Locks add up: after two calls, two unlocks are needed before a touch gets through.
    util->lockScreen();
    util->lockScreen();
    // A lock is a child of the running scene, found by its tag. With the highest possible z-order
    // it lies in front of the other children, opacity 0 keeps it unseen, and it is as wide as the
    // visible window.
    Node* lock = h->director()->getRunningScene()->getChildByTag(0x8801);
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getLocalZOrder(), INT_MAX);
    EXPECT_EQ(lock->getOpacity(), 0);
    EXPECT_DOUBLE_EQ(lock->getContentSize().width, h->director()->getVisibleSize().width);

    h->tap(200, 200);
    // The same tap is tried without the panel, since the lock has to stop node events as well as
    // widgets.
    panel->setVisible(false);
    h->tap(200, 200);
    panel->setVisible(true);
    EXPECT_EQ(widgetTouches, 0);
    EXPECT_EQ(nodeTouches, 0);

    util->unlockScreen();  // one of two locks gone: still blocked
    h->tap(200, 200);
    EXPECT_EQ(widgetTouches, 0);

    util->unlockScreen();
    h->tap(200, 200);
    EXPECT_EQ(widgetTouches, 2);
    util->unlockScreen();  // no lock left: harmless
    h->tap(200, 200);
    EXPECT_EQ(widgetTouches, 4);
}

TEST_F(UtilSetTest, LockBelongsToTheSceneItWasAddedTo) {
    UtilSet* util = UtilSet::getInstance();
    // With no scene to hold it, the lock is dropped rather than kept for later.
    util->lockScreen();  // no running scene: nothing
    util->unlockScreen();

    h->runScene(Scene::create());
    util->lockScreen();
    // The lock was a child of the first scene and goes with it. The tap below gets through though
    // unlockScreen was not called, so the new scene must start without a lock.
    h->runScene(sceneWithTargets());  // replacing the scene drops the lock
    h->tap(200, 200);
    EXPECT_EQ(widgetTouches, 2);
}

TEST_F(UtilSetTest, RandomBounds) {
    UtilSet* util = UtilSet::getInstance();
    std::set<int> zeroOne;
    std::set<float> wholeSteps;
    float maxF = 0, minF = 100;
    for (int i = 0; i < 20000; ++i) {
        // Both bounds can be drawn, so an equal pair has a single answer and (0, 1) gives both
        // values.
        EXPECT_EQ(util->random(3, 3), 3);
        zeroOne.insert(util->random(0, 1));
        // Two decimals mean steps of 0.01, from 10.00 up to 18.99, which are 900 values. 20000
        // draws give about 22 for each, so both ends are practically sure to turn up.
        const float f = util->randomF(10, 18, 2);
        maxF = std::max(maxF, f);
        minF = std::min(minF, f);
        // With no decimals the step is 1, so the top is 1 + 1 - 1 = 1 and only whole numbers 0 and
        // 1 appear.
        wholeSteps.insert(util->randomF(0, 1, 0));
        // The chance is a fraction, not a number of percent: 0 is refused on every draw and 1 is
        // accepted on every draw.
        ASSERT_FALSE(util->percentToDo(0));
        ASSERT_TRUE(util->percentToDo(1));
    }
    EXPECT_EQ(zeroOne, (std::set<int>{0, 1}));
    EXPECT_EQ(wholeSteps, (std::set<float>{0.0f, 1.0f}));
    EXPECT_NEAR(maxF, 18.99f, 1e-4);  // ends at max + 1 - 1/100, never 19
    EXPECT_NEAR(minF, 10.0f, 1e-4);

    int hits = 0;
    for (int i = 0; i < 10000; ++i) hits += util->percentToDo(0.3f) ? 1 : 0;
    // The spread of this average is about 0.0046, so a tolerance of 0.03 is more than six times
    // that and a chance failure is very unlikely.
    EXPECT_NEAR(hits / 10000.0, 0.3, 0.03);
}

TEST_F(UtilSetTest, MinAboveMaxIsLoggedAndStillDraws) {
    UtilSet* util = UtilSet::getInstance();
    // Answered with min: no division by an empty or negative range.
    EXPECT_EQ(util->random(5, 3), 5);
    EXPECT_FLOAT_EQ(util->randomF(5, 3, 1), 5.0f);
    EXPECT_EQ(util->random(1, 0), 1);
    // Each of the three calls above writes the message once.
    EXPECT_EQ(h->log().count("最小值大于最大值错误"), 3);
    // The full int range needs wide arithmetic.
    const int any = util->random(INT_MIN, INT_MAX);
    (void)any;
}

class UtilSetClock : public UtilSetTest {
protected:
    // The clock is fixed before the harness starts, so the expected times can be written out in
    // full.
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.wallStartSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC
        o.wallStartMicros = 950000;
        return o;
    }
};

TEST_F(UtilSetClock, WallClockComesFromTheEngineClock) {
    UtilSet* util = UtilSet::getInstance();
    // Seconds and microseconds are joined into milliseconds: 1767225600 * 1000 + 950000 / 1000.
    EXPECT_EQ(util->currentTimeMillis(), 1767225600950LL);
    EXPECT_EQ(util->currentTimeMillisString(), "1767225600950");
    h->step(6);  // 0.1 s
    // 950 ms and another 100 ms carry into the next second: 600950 becomes 601050 at the end of
    // the number. The formatted time below ends in :01 for this reason.
    EXPECT_EQ(util->currentTimeMillis(), 1767225601050LL);

    const UtilSet::kDate now = util->currentTimeDate();  // UTC+8
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 1);
    EXPECT_EQ(now.day, 1);
    // Midnight in UTC is 8 in the morning at UTC+8, still on the same day.
    EXPECT_EQ(now.hour, 8);
    EXPECT_EQ(util->getCurrentTimeFormat("%d-%02d-%02d %02d:%02d:%02d"), "2026-01-01 08:00:01");
}

// One row: milliseconds since 1970, the zone in hours, and the fields expected from them. The zone
// is added before the split, so 0 ms in zone 8 reads 08:00:00 on 1 January 1970. Parts of a second
// are cut, not rounded: a value ending in 599999 ms still reads :59.
struct DateCase {
    int64_t ms;
    int zone;
    int year, month, day, hour, minute, second;
};

TEST_F(UtilSetTest, ConvertToDate) {
    const DateCase cases[] = {
        {0, 8, 1970, 1, 1, 8, 0, 0},
        {951782400000LL, 0, 2000, 2, 29, 0, 0, 0},         // a leap day
        {1456790399000LL, 0, 2016, 2, 29, 23, 59, 59},     // one second before March
        {1456790400000LL, 0, 2016, 3, 1, 0, 0, 0},
        {1767225599999LL, 8, 2026, 1, 1, 7, 59, 59},
        {1703980800000LL, 0, 2023, 12, 31, 0, 0, 0},       // last day of a common year
        {1735603200000LL, 0, 2024, 12, 31, 0, 0, 0},       // day 365 of a leap year
        {2208988800000LL, 0, 2040, 1, 1, 0, 0, 0},         // past 2038
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.ms);
        const UtilSet::kDate d = UtilSet::getInstance()->convertToDate(c.ms, c.zone);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(d.hour, c.hour);
        EXPECT_EQ(d.minute, c.minute);
        EXPECT_EQ(d.second, c.second);
        // The original milliseconds come back unchanged, without the zone's shift.
        EXPECT_EQ(d.millis, c.ms);
    }
}

TEST_F(UtilSetTest, DateFormatAndAbsDay) {
    UtilSet* util = UtilSet::getInstance();
    UtilSet::kDate d;
    d.year = 2000;
    d.month = 3;
    d.day = 1;
    // Days are counted from 1 January of year 1, which is day 0. The 1999 full years before 2000
    // have 1999 * 365 + 499 - 19 + 4 = 730119 days; January and the leap February add 31 + 29,
    // which gives 730179.
    EXPECT_EQ(util->absDay(d), 730179);
    d.year = 1;
    d.month = 1;
    d.day = 1;
    EXPECT_EQ(util->absDay(d), 0);

    const UtilSet::kDate t = util->convertToDate(1456790399000LL, 0);
    EXPECT_EQ(util->convertToDateFormat(t, "%04d/%02d/%02d %02d:%02d:%02d"), "2016/02/29 23:59:59");
    // A text longer than the 63-character buffer is cut, never overrun.
    const std::string wide(100, 'x');
    EXPECT_EQ(util->convertToDateFormat(t, wide.c_str()).size(), 63u);
}

TEST_F(UtilSetTest, SplitAndNumberText) {
    UtilSet* util = UtilSet::getInstance();
    using V = std::vector<std::string>;
    // Empty pieces are kept, between two separators as well as after the last one, so there is one
    // piece more than there are separators. An empty text therefore gives one empty piece, not an
    // empty list.
    EXPECT_EQ(util->split("a,,b", ","), (V{"a", "", "b"}));
    EXPECT_EQ(util->split("a,b", ","), (V{"a", "b"}));
    EXPECT_EQ(util->split("a,b,", ","), (V{"a", "b", ""}));
    EXPECT_EQ(util->split("", ","), (V{""}));
    // The separator is matched as a whole; splitting at each colon would leave an empty piece in
    // the middle.
    EXPECT_EQ(util->split("1::2", "::"), (V{"1", "2"}));

    EXPECT_EQ(util->stoa<long long>("1767225600950"), 1767225600950LL);
    // Leading blanks are skipped and reading stops at the first character that is no digit. Text
    // without a number gives 0, which a caller cannot tell from a real "0".
    EXPECT_EQ(util->stoa<long long>("  42abc"), 42);
    EXPECT_EQ(util->stoa<long long>(""), 0);
    EXPECT_EQ(util->stoa<long long>("garbage"), 0);
    EXPECT_EQ(util->atos<long long>(-5), "-5");
    EXPECT_EQ(util->atos<long long>(1767225600950LL), "1767225600950");
    EXPECT_FALSE(util->isiPhoneSystem());
    EXPECT_TRUE(util->isAndroidSystem());
}

TEST_F(UtilSetTest, DelayedCallsRunOnceEachAndWaitWhilePaused) {
    h->runScene(Scene::create());
    UtilSet* util = UtilSet::getInstance();
    Scheduler* scheduler = h->director()->getScheduler();
    // Other timers may already be running, so the test compares with this count instead of with a
    // fixed number.
    const size_t timersBefore = scheduler->getTimerCount();
    int first = 0, second = 0;
    float elapsed = 0;
    util->delayInvoked(0.5f, [&](float dt) {
        ++first;
        elapsed = dt;
    });
    // The same delay as the first call, yet it must get a timer of its own. Under a shared key one
    // call could take the place of the other.
    util->delayInvoked(0.5f, [&](float) { ++second; });
    EXPECT_EQ(scheduler->getTimerCount(), timersBefore + 2);  // two keys, two timers

    h->advance(0.25);
    h->director()->pause();
    // Time spent paused does not count. The call is due after 0.25 + 0.3 = 0.55 s of running time,
    // not during these two seconds.
    h->advance(2.0);
    EXPECT_EQ(first, 0);
    h->director()->resume();
    h->advance(0.3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The callback is given the time that really passed, which may run over the 0.5 s by part of a
    // frame.
    EXPECT_NEAR(elapsed, 0.5f, 0.02f);
    h->advance(3.0);
    EXPECT_EQ(first, 1);  // once, not twice
    EXPECT_EQ(second, 1);
    // Each timer is taken away after its single run, so the count is back where it began.
    EXPECT_EQ(scheduler->getTimerCount(), timersBefore);
}

TEST_F(UtilSetTest, CaptureDrawsNodesCentredAndRestoresThem) {
    h->runScene(Scene::create());
    UtilSet* util = UtilSet::getInstance();
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 640, 960);
    red->setScale(2);
    red->setPosition(5, 7);
    Node* skewed = Node::create();
    // Different scales in x and y show that each axis is saved by itself; restoring both from one
    // value would lose the 2 or the 3.
    skewed->setScale(2, 3);
    skewed->setAnchorPoint(Vec2(0.1, 0.2));
    skewed->setPosition(11, 13);

    RenderTexture* picture = util->captureScreen({red, skewed}, Size(64, 96));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 64);
    EXPECT_EQ(picture->getPixelsHigh(), 96);

    EXPECT_DOUBLE_EQ(red->getScaleX(), 2);
    EXPECT_DOUBLE_EQ(red->getScaleY(), 2);
    // A colour layer ignores its anchor when placed. The capture may change how the node is placed
    // in order to centre it, so this flag has to come back along with the position, scale and
    // anchor.
    EXPECT_TRUE(red->isIgnoreAnchorPointForPosition());
    EXPECT_DOUBLE_EQ(red->getPositionX(), 5);
    EXPECT_DOUBLE_EQ(red->getPositionY(), 7);
    EXPECT_DOUBLE_EQ(red->getAnchorPoint().x, 0.5);
    // Scaled differently in x and y: drawn with one scale, both given back.
    EXPECT_DOUBLE_EQ(skewed->getScaleX(), 2);
    EXPECT_DOUBLE_EQ(skewed->getScaleY(), 3);
    EXPECT_DOUBLE_EQ(skewed->getAnchorPoint().x, 0.1);
    EXPECT_DOUBLE_EQ(skewed->getPositionY(), 13);

    // The window-sized red layer, scaled to the picture, fills it.
    Image* image = picture->newImage();
    ASSERT_NE(image, nullptr);
    // Four bytes a pixel in rows of 64: row 48, column 32 is pixel 3104, at byte 12416, the middle
    // of the picture.
    const unsigned char* px = image->getData() + (48 * 64 + 32) * 4;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    EXPECT_EQ(px[3], 255);
    image->release();
}

// The picture may be of another shape than the window: the nodes are
// scaled by the larger of the two ratios, so the window fills it (cut at the
// sides that overflow) rather than leaving an empty band.
TEST_F(UtilSetTest, CaptureScalesByTheLargerRatioSoTheWindowFillsAPictureOfAnyShape) {
    h->runScene(Scene::create());
    struct Case {
        Size size;
        double scale;  // during the capture
    };
    // Width and height ratios against the 640 x 960 window are 0.1 and 0.05, then 0.05 and 0.1,
    // then 0.2 and 0.1; the larger of each pair is expected. At 64 x 48 the layer is drawn 64 x
    // 96, and what is too high is cut.
    const Case cases[] = {{Size(64, 48), 0.1}, {Size(32, 96), 0.1}, {Size(128, 96), 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.size.width)) + "x" + std::to_string(int(c.size.height)));
        LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 640, 960);
        // Starts at 0, so a probe that was not drawn at all fails the comparison too.
        double seen = 0;
        // What the layer is drawn with: its scale while its children draw.
        struct Probe : Node {
            double* out;
            // The scale is given back when the capture ends, so it can only be read from inside
            // the drawing. The pointer must be set before the capture starts.
            void draw(Renderer*, const AffineTransform&, uint32_t) override { *out = getParent()->getScaleX(); }
        };
        auto* probe = new Probe();
        probe->init();
        probe->autorelease();
        probe->out = &seen;
        red->addChild(probe);
        RenderTexture* picture = UtilSet::getInstance()->captureScreen({red}, c.size);
        ASSERT_NE(picture, nullptr);
        EXPECT_DOUBLE_EQ(seen, c.scale);
        Image* image = picture->newImage();
        ASSERT_NE(image, nullptr);
        const int w = image->getWidth(), hgt = image->getHeight();
        // The four corners would show an empty band. With the smaller ratio, 0.05, the layer would
        // be only 32 wide in the 64 x 48 picture, and the corners would stay unpainted.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, hgt - 1}, {w - 1, hgt - 1}, {w / 2, hgt / 2}}) {
            const unsigned char* px = image->getData() + (static_cast<size_t>(y) * w + x) * 4;
            EXPECT_EQ(px[0], 255) << x << "," << y;
            EXPECT_EQ(px[3], 255) << x << "," << y;
        }
        // The image comes from newImage with a reference that belongs to the caller, so each round
        // has to give it up.
        image->release();
    }
}

// Every bone of the model, whatever blend its file gave it, draws with the
// premultiplied blend; bones of an armature worn as a display are left as
// they are.
TEST_F(UtilSetTest, BoneBlendingIsPremultipliedOnEveryBoneOfTheArmatureOnly) {
    h->runScene(Scene::create());
    putPicture("util/skin.png", 10, 10);
    put("util/model.ExportJson", R"({"armatures": [
      {"name": "util_model", "bones": [
        {"name": "glow", "blend": ["SRC_ALPHA", "ONE"], "displays": [{"file": "util/skin.png"}]},
        {"name": "flat", "blend": ["ONE", "ZERO"], "displays": [{"file": "util/skin.png"}]},
        {"name": "plain", "displays": [{"file": "util/skin.png"}]},
        {"name": "slot", "displays": [{"type": "empty"}]}]},
      {"name": "util_child", "bones": [
        {"name": "spark", "blend": ["SRC_ALPHA", "ONE"], "displays": [{"file": "util/skin.png"}]}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("util/model.ExportJson"));
    Armature* model = Armature::create("util_model");
    Armature* child = Armature::create("util_child");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(child, nullptr);
    // The child armature becomes display 0 of the slot bone and is then switched on, so the model
    // wears a second armature whose own bones must not be touched.
    model->getBone("slot")->addDisplay(child, 0);
    model->getBone("slot")->changeDisplayWithIndex(0, true);
    h->director()->getRunningScene()->addChild(model);
    // The two blends read from the file differ from the premultiplied one, so the checks below
    // prove a change and not a default.
    ASSERT_EQ(model->getBone("glow")->getBlendFunc(), BlendFunc::ADDITIVE);
    ASSERT_EQ(model->getBone("flat")->getBlendFunc(), BlendFunc::DISABLE);

    UtilSet::getInstance()->setBonesBlendFuncAlpha(model);
    // A frame runs before the checks, so the new blend also has to survive the armature's own
    // update.
    h->step();
    for (const char* name : {"glow", "flat", "plain", "slot"}) {
        SCOPED_TRACE(name);
        Bone* bone = model->getBone(name);
        EXPECT_EQ(bone->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        // The slot shows an armature and not a sprite, so the cast gives null there and only the
        // bone itself is checked.
        if (auto* sprite = dynamic_cast<Sprite*>(bone->getDisplayRenderNode())) {
            EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        }
    }
    EXPECT_EQ(child->getBone("spark")->getBlendFunc(), BlendFunc::ADDITIVE);
    UtilSet::getInstance()->setBonesBlendFuncAlpha(nullptr);  // harmless
    // The data manager is shared by the whole program, so the model's data is taken out again and
    // does not reach later tests.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("util/model.ExportJson");
}

TEST_F(UtilSetTest, LoadingAMissingLayoutGivesNull) {
    EXPECT_EQ(UtilSet::getInstance()->loadWidgetFromJson("studio/ui/none.json"), nullptr);
}

}  // namespace
