/*
 * Checks the engine's base layer: reference counts, containers, geometry, the virtual clock and
 * log capture. The reference tests note Ref::liveCount() first and compare against it, so objects
 * already alive do not matter. Autoreleased objects live until the current pool is cleared, which
 * the tests do by hand. The clock is shared, so its test resets it before counting.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Map.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {
// The smallest countable object. It starts with one reference, which create() hands over to the
// pool.
struct Probe : Ref {
    static Probe* create() { return static_cast<Probe*>((new Probe())->autorelease()); }
};
}  // namespace

TEST(RefTest, AutoreleasedObjectDiesWhenThePoolDrainsUnlessRetained) {
    long before = Ref::liveCount();
    Probe* kept = Probe::create();
    Probe::create();
    kept->retain();
    EXPECT_EQ(Ref::liveCount(), before + 2);
    // Clearing gives up the pool's reference to each probe: the unnamed one dies and the kept one
    // drops from 2 to 1.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(Ref::liveCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(RefTest, ContainersHoldAReferencePerElement) {
    long before = Ref::liveCount();
    {
        Vector<Probe*> v;
        Map<std::string, Probe*> m;
        Probe* p = new Probe();
        v.pushBack(p);
        v.pushBack(p);
        m.insert("a", p);
        // One reference from new, two from the vector and one from the map.
        EXPECT_EQ(p->getReferenceCount(), 4u);
        v.eraseObject(p);  // first occurrence only
        EXPECT_EQ(p->getReferenceCount(), 3u);
        Vector<Probe*> copy = v;
        EXPECT_EQ(p->getReferenceCount(), 4u);
        m.insert("a", p);  // replacing with itself keeps one reference
        EXPECT_EQ(p->getReferenceCount(), 4u);
        // Gives up the reference from new. The last three belong to the containers and go when the
        // block ends.
        p->release();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(MathTest, RectEdgesAreInside) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.001, 60}));
    EXPECT_FALSE(r.containsPoint({9.999, 30}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(Rect(41, 60, 5, 5)));
}

TEST(MathTest, TransformsComposeAndInvertFarFromTheOrigin) {
    // The last transform applies first: (1, 0) is scaled to (2, 0), turned to (0, -2), then moved,
    // giving y = 3 - 2 = 1.
    AffineTransform t = AffineTransform::translation(-5000000.25, 3)
                            .concat(AffineTransform::rotation(90))
                            .concat(AffineTransform::scale(2, 2));
    Vec2 p = t.apply({1, 0});
    EXPECT_DOUBLE_EQ(p.x, -5000000.25);
    EXPECT_NEAR(p.y, 1.0, 1e-9);  // clockwise: +x turns to -y, scaled by 2
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1.0, 1e-9);
    EXPECT_NEAR(back.y, 0.0, 1e-9);
}

TEST(ClockTest, WallClockFollowsTheVirtualClockWithoutDrift) {
    Clock* c = Clock::getInstance();
    c->reset(1000, 950000);
    // 3600 steps make 60 s. Cutting each step down to whole microseconds would lose about 2400 of
    // them, far beyond the tolerance of 2.
    for (int i = 0; i < 60 * 60; ++i) c->advance(1.0 / 60.0);
    timeval tv{};
    engine::gettimeofday(&tv, nullptr);
    EXPECT_EQ(tv.tv_sec, 1060);
    EXPECT_NEAR(static_cast<double>(tv.tv_usec), 950000, 2);
    EXPECT_NEAR(c->now(), 60.0, 1e-5);
}

TEST(LogTest, CaptureRecordsAssertionsWithFileAndLineAndCarriesOn) {
    LogCapture cap;
    engine::log("value %d", 42);
    ENGINE_ASSERT(1 == 2, "impossible");
    auto texts = cap.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "value 42");
    EXPECT_NE(texts[1].find("impossible"), std::string::npos);
    EXPECT_NE(texts[1].find("base_test.cpp:"), std::string::npos);
}

// Where the tree was cloned must not show in a log: the build maps __FILE__
// to the source's place in the tree, for this program and for the engine.
TEST(LogTest, AssertionsNameTheSourceByItsPlaceInTheTree) {
    LogCapture cap;
    // Must stay directly above the assertion, whose line it works out.
    const int line = __LINE__ + 1;
    ENGINE_ASSERT(false, "here");
    Node* parent = Node::create();
    parent->addChild(nullptr);
    auto texts = cap.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Assert failed: here (tests/engine/base/base_test.cpp:" + std::to_string(line) + ")");
    EXPECT_EQ(texts[1].rfind("Assert failed: Argument must be non-nil (engine/scene/Node.cpp:", 0), 0u) << texts[1];
    for (const std::string& t : texts) EXPECT_EQ(t.find(SALON_SOURCE_DIR), std::string::npos) << t;
}
