// Armatures from a fixture file, driven by the real director frame loop:
// bone transforms into display world positions, swapping and adding
// displays, movement and frame events at their times, outliving the file's
// info, and bad files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/ContentFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Skin.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

const char* kFile = "armature/figure.ExportJson";

class ArmatureTest : public content_test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        putPng("arm/body.png", 40, 60, 255, 0, 0);
        putPng("arm/hand.png", 20, 10, 0, 255, 0);
        putPng("arm/hand2.png", 20, 10, 0, 0, 255);
        putFixture(kFile);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile));
    }
    void TearDown() override {
        ArmatureDataManager::destroyInstance();
        ContentTest::TearDown();
    }
    Armature* make() {
        Armature* a = Armature::create("figure");
        EXPECT_NE(a, nullptr);
        return a;
    }
    // Alpha of the pixel at (x, y) (y up) when `node` is drawn alone.
    int alphaAt(Node* node, int x, int y) {
        RenderTexture* rt = RenderTexture::create(300, 300);
        rt->beginWithClear(0, 0, 0, 0);
        node->visit(h->director()->getRenderer(), AffineTransform::IDENTITY, 0);
        rt->end();
        Image* img = rt->newImage(true);
        int a = img->getData()[(size_t(299 - y) * 300 + size_t(x)) * 4 + 3];
        img->release();
        return a;
    }
};

void expectNear(const Vec2& got, const Vec2& want, double eps = 1e-9) {
    EXPECT_NEAR(got.x, want.x, eps) << "x";
    EXPECT_NEAR(got.y, want.y, eps) << "y";
}

TEST_F(ArmatureTest, BonesAndDisplaysComeFromTheFile) {
    Armature* a = make();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getName(), "figure");
    EXPECT_EQ(a->getBoneDic().size(), 3u);
    Bone* arm = a->getBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getParentBone(), a->getBone("body"));
    EXPECT_EQ(arm->getBoneData()->scaleX, 2);
    EXPECT_EQ(arm->getBoneData()->scaleY, 1);
    EXPECT_EQ(arm->getDisplayCount(), 2);
    EXPECT_EQ(arm->getCurrentDisplayIndex(), 0);
    auto* hand = dynamic_cast<Skin*>(arm->getDisplayRenderNode());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getDisplayName(), "arm/hand.png");
    EXPECT_EQ(hand->getContentSize(), Size(20, 10));
    EXPECT_EQ(a->getBone("hat")->getDisplayRenderNode(), nullptr);  // an empty slot
    EXPECT_EQ(a->getBone("nobody"), nullptr);
    // Parents come first whatever the file order.
    EXPECT_EQ(a->getBoneList().front()->getName(), "body");
}

TEST_F(ArmatureTest, BoneTransformsComposeIntoDisplayWorldPositions) {
    Armature* a = make();
    a->setPosition(Vec2(200, 300));
    scene->addChild(a);
    h->step();
    auto* hand = dynamic_cast<Skin*>(a->getBone("arm")->getDisplayRenderNode());
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->isRunning());  // not part of the running tree
    // The hand's centre (10, 5) sits 5 along the arm; the arm starts at
    // (110, 70) in the armature and points down (90 degrees clockwise)
    // scaled 2 along itself: (110, 60), so (310, 360) in the world.
    expectNear(hand->convertToWorldSpace(Vec2(10, 5)), Vec2(310, 360));
    auto* body = a->getBone("body")->getDisplayRenderNode();
    expectNear(body->convertToWorldSpace(Vec2(20, 30)), Vec2(300, 350));
    expectNear(a->getBone("arm")->getNodeToArmatureTransform().apply(Vec2()), Vec2(110, 70));
}

TEST_F(ArmatureTest, SizeAndBoxComeFromTheDisplays) {
    Armature* a = make();
    // The body (40 x 60 round (100, 50)) holds the hand's box too.
    EXPECT_EQ(a->getContentSize(), Size(40, 60));
    a->setAnchorPoint(Vec2(0.5, 0.5));
    a->setPosition(Vec2(200, 300));
    Rect box = a->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 180, 1e-9);
    EXPECT_NEAR(box.getMinY(), 270, 1e-9);
    EXPECT_NEAR(box.size.width, 40, 1e-9);
    EXPECT_NEAR(box.size.height, 60, 1e-9);
    scene->addChild(a);
    h->step();
    expectNear(a->getBone("body")->getDisplayRenderNode()->convertToWorldSpace(Vec2(20, 30)), Vec2(200, 300));
}

// A display that counts the bone transforms pushed to it.
struct CountingNode : Node {
    static CountingNode* create() {
        auto* n = new CountingNode();
        n->init();
        n->autorelease();
        return n;
    }
    void setAdditionalTransform(const AffineTransform* t) override {
        ++pushes;
        Node::setAdditionalTransform(t);
    }
    int pushes = 0;
};

TEST_F(ArmatureTest, SwappingAndAddingDisplaysPushTransformsOnlyInTheFrame) {
    Armature* a = make();
    scene->addChild(a);
    h->step();
    Bone* arm = a->getBone("arm");
    Node* first = arm->getDisplayRenderNode();
    arm->changeDisplayWithIndex(1, false);
    auto* second = dynamic_cast<Skin*>(arm->getDisplayRenderNode());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getDisplayName(), "arm/hand2.png");
    arm->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    arm->changeDisplayWithIndex(5, false);  // no such display: logged, ignored
    EXPECT_EQ(arm->getCurrentDisplayIndex(), -1);

    Bone* hat = a->getBone("hat");
    CountingNode* painter = CountingNode::create();
    hat->addDisplay(painter, 0);
    hat->changeDisplayWithIndex(0, true);
    EXPECT_EQ(hat->getDisplayRenderNode(), painter);
    EXPECT_EQ(painter->pushes, 0);  // nothing pushed at the change itself
    EXPECT_TRUE(painter->getNodeToParentTransform().isIdentity());
    EXPECT_EQ(painter->getParent(), nullptr);  // its root space is the armature's
    h->step();
    EXPECT_GT(painter->pushes, 0);
    expectNear(painter->getNodeToParentTransform().apply(Vec2()), Vec2(100, 90));

    // Replacing display 0 of the arm while it is shown.
    arm->changeDisplayWithIndex(0, false);
    Skin* added = Skin::create("arm/hand2.png");
    arm->addDisplay(added, 0);
    EXPECT_EQ(arm->getDisplayRenderNode(), added);
    EXPECT_EQ(arm->getDisplayCount(), 2);
    arm->addDisplay(Node::create(), 2);  // index == count appends
    EXPECT_EQ(arm->getDisplayCount(), 3);
}

TEST_F(ArmatureTest, DisplayOpacityVisibilityAndBlendAreKeptAndDrawn) {
    Armature* a = make();
    scene->addChild(a);
    h->step();
    Node* body = a->getBone("body")->getDisplayRenderNode();
    EXPECT_EQ(alphaAt(a, 90, 30), 255);  // inside the body, clear of the arm
    body->setOpacity(0);
    h->step();
    EXPECT_EQ(body->getOpacity(), 0);  // persists across frames
    EXPECT_EQ(alphaAt(a, 90, 30), 0);
    body->setOpacity(255);
    body->setVisible(false);
    EXPECT_EQ(alphaAt(a, 90, 30), 0);
    EXPECT_FALSE(body->isVisible());
    body->setVisible(true);
    a->setOpacity(0);  // the armature's opacity reaches its displays
    EXPECT_EQ(body->getDisplayedOpacity(), 0);
    EXPECT_EQ(alphaAt(a, 90, 30), 0);
    a->setOpacity(255);

    // A display the file starts transparent stays so until the game shows it.
    Bone* arm = a->getBone("arm");
    EXPECT_EQ(arm->getDisplayRenderNode()->getOpacity(), 255);
    arm->changeDisplayWithIndex(1, true);
    h->step();
    Node* second = arm->getDisplayRenderNode();
    EXPECT_EQ(second->getOpacity(), 0);
    const Vec2 at = second->convertToWorldSpace(Vec2(10, 5));
    body->setVisible(false);  // the body lies under part of the arm
    EXPECT_EQ(alphaAt(a, int(at.x), int(at.y)), 0);
    second->setOpacity(255);
    EXPECT_EQ(alphaAt(a, int(at.x), int(at.y)), 255);
    body->setVisible(true);

    a->getBone("body")->setBlendFunc(BlendFunc::ADDITIVE);
    EXPECT_EQ(a->getBone("body")->getBlendFunc(), BlendFunc::ADDITIVE);
    h->step();
    EXPECT_EQ(dynamic_cast<Sprite*>(body)->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(ArmatureTest, KeyedAlphaShowsAHiddenDisplayAndLeavesItToTheGameOnceDone) {
    Armature* a = make();
    scene->addChild(a);
    h->step();
    Node* body = a->getBone("body")->getDisplayRenderNode();
    // (110, 30): inside the body at rest and moved 24 along, clear of the hand.
    body->setOpacity(0);  // the game hides it
    // A movement that keys no alpha for the body leaves it hidden.
    a->getAnimation()->play("once");
    for (int i = 0; i < 10; ++i) h->step();
    EXPECT_EQ(body->getOpacity(), 0);
    EXPECT_EQ(alphaAt(a, 110, 30), 0);

    // The blink (8 frames at 24 per second, shown from frame 2 to 6) shows it.
    a->getAnimation()->play("blink");
    int shown = 0;
    for (int i = 0; i < 25; ++i) {
        h->step();
        if (alphaAt(a, 110, 30) == 255) ++shown;
    }
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_GE(shown, 8);  // 4 of its frames: about 10 of the director's
    EXPECT_LE(shown, 12);
    EXPECT_EQ(alphaAt(a, 110, 30), 0);  // it ends hidden, as it began

    // Done, it holds nothing: the game shows the display and it stays shown.
    body->setOpacity(255);
    h->step(3);
    EXPECT_EQ(alphaAt(a, 110, 30), 255);

    // Stopped in the middle of a blink, it leaves the display to the game.
    a->getAnimation()->play("blink");
    h->step(2);
    a->getAnimation()->stop();
    body->setOpacity(0);
    h->step(10);
    EXPECT_EQ(alphaAt(a, 110, 30), 0);
    body->setOpacity(255);
    h->step(10);
    EXPECT_EQ(alphaAt(a, 110, 30), 255);
}

struct Event {
    int step;
    std::string what;
    bool operator==(const Event& o) const { return step == o.step && what == o.what; }
};
std::ostream& operator<<(std::ostream& os, const Event& e) { return os << e.step << ":" << e.what; }

TEST_F(ArmatureTest, MovementAndFrameEventsComeAtTheirTimes) {
    Armature* a = make();
    scene->addChild(a);
    std::vector<Event> events;
    int step = 0;
    a->getAnimation()->setMovementEventCallFunc([&](Armature* who, MovementEventType t, const std::string& id) {
        EXPECT_EQ(who, a);
        static const char* names[] = {"start", "complete", "loop"};
        events.push_back({step, std::string(names[static_cast<int>(t)]) + " " + id});
    });
    a->getAnimation()->setFrameEventCallFunc([&](Bone* b, const std::string& e, int origin, int current) {
        events.push_back({step, b->getName() + " " + e + " " + std::to_string(origin) + "/" + std::to_string(current)});
    });
    a->getAnimation()->play("once");
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "once");
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    // 12 frames at 24 per second: 0.5 s, 30 frames of the director.
    for (step = 1; step <= 31; ++step) {
        h->step();
        if (step == 15) {
            // Halfway: the body has tweened half of its 24 points.
            expectNear(a->getBone("body")->getNodeToArmatureTransform().apply(Vec2()), Vec2(112, 50), 1e-4);
        }
    }
    EXPECT_EQ(events, (std::vector<Event>{{1, "start once"}, {15, "arm wave 6/6"}, {30, "complete once"}}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(a->getAnimation()->isComplete());
    expectNear(a->getBone("body")->getNodeToArmatureTransform().apply(Vec2()), Vec2(124, 50));

    // A looping movement of 6 frames (0.25 s) reports each wrap.
    events.clear();
    a->getAnimation()->play("loop");
    Node* body = a->getBone("body")->getDisplayRenderNode();
    for (step = 1; step <= 46; ++step) {
        h->step();
        if (step == 1) {
            // Alpha tweens from 128 at frame 0 towards 255 at frame 3: the
            // display's opacity follows, and it is drawn so.
            EXPECT_GE(body->getDisplayedOpacity(), 128);
            EXPECT_LT(body->getDisplayedOpacity(), 160);
            EXPECT_EQ(body->getOpacity(), body->getDisplayedOpacity());
        }
    }
    EXPECT_EQ(events, (std::vector<Event>{{1, "start loop"}, {15, "loop loop"}, {30, "loop loop"}, {45, "loop loop"}}));
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, ACallbackMayClearItselfAndPlayTheNextMovement) {
    Armature* a = make();
    scene->addChild(a);
    std::vector<std::string> heard;
    ArmatureAnimation* anim = a->getAnimation();
    anim->setMovementEventCallFunc([&heard, anim](Armature*, MovementEventType t, const std::string& id) {
        heard.push_back(id);
        if (t == MovementEventType::COMPLETE && id == "once") {
            anim->setMovementEventCallFunc(nullptr);
            anim->play("loop");
        }
    });
    anim->play("once");
    h->advance(1.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "once"}));  // start, complete; then silence
    EXPECT_EQ(anim->getCurrentMovementID(), "loop");
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(ArmatureTest, PauseStopSpeedAndDisplayKeyframes) {
    Armature* a = make();
    scene->addChild(a);
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("once");
    h->step(10);
    anim->pause();
    int frame = anim->getCurrentFrameIndex();
    h->step(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), frame);
    anim->resume();
    anim->setSpeedScale(2.0f);
    h->step(5);  // 5 steps at 0.8 frames each
    EXPECT_EQ(anim->getCurrentFrameIndex(), frame + 4);
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    anim->setSpeedScale(1.0f);

    anim->play("swap");
    h->step();
    EXPECT_EQ(a->getBone("arm")->getCurrentDisplayIndex(), 1);
    anim->play("nothing");  // unknown: logged, the current one goes on
    EXPECT_EQ(anim->getCurrentMovementID(), "swap");
    EXPECT_EQ(logCount("no movement 'nothing'"), 1);
}

// A scene put on the stage is drawn in the frame it arrives, before its
// armatures' first update: a movement played without a blend-in is what is
// seen, not the rest pose; one with a blend-in starts from the pose it has.
TEST_F(ArmatureTest, AMovementPlayedWithoutBlendInIsSeenBeforeTheFirstUpdate) {
    put("armature/lift.ExportJson", R"({"armatures": [{"name": "lift",
        "bones": [{"name": "body", "displays": [{"file": "arm/body.png"}]}],
        "movements": [
          {"name": "up", "duration": 12, "loop": true, "bones": {"body": [{"frame": 0, "x": 100, "y": 150}]}},
          {"name": "slow", "duration": 12, "durationTo": 6, "bones": {"body": [{"frame": 0, "x": 100, "y": 150}]}}]}]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/lift.ExportJson"));
    for (const char* movement : {"up", "slow"}) {
        SCOPED_TRACE(movement);
        Armature* a = Armature::create("lift");
        ASSERT_NE(a, nullptr);
        a->setPosition(Vec2(50, 50));
        scene->addChild(a);
        a->getAnimation()->play(movement);
        const bool atOnce = std::string(movement) == "up";
        // The 40 x 60 body: at rest centred on (50, 50), lifted on (150, 200).
        EXPECT_EQ(alphaAt(a, 150, 200), atOnce ? 255 : 0);
        EXPECT_EQ(alphaAt(a, 50, 50), atOnce ? 0 : 255);
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, AnArmatureOutlivesItsFilesInfo) {
    Armature* a = make();
    scene->addChild(a);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kFile);
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(kFile));
    EXPECT_EQ(Armature::create("figure"), nullptr);
    EXPECT_EQ(logCount("no armature data named 'figure'"), 1);
    a->getAnimation()->play("once");
    h->advance(0.6);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    EXPECT_NE(a->getBone("arm")->getDisplayRenderNode(), nullptr);
    // Adding the file again reads it afresh.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kFile));
    EXPECT_NE(Armature::create("figure"), nullptr);
}

struct BadArmature {
    const char* label;
    const char* text;  // nullptr: no file
    const char* reason;
};
void PrintTo(const BadArmature& c, std::ostream* os) { *os << c.label; }

class BadArmatureTest : public ArmatureTest, public ::testing::WithParamInterface<BadArmature> {};

TEST_P(BadArmatureTest, AddsNothingAndLogsOneLine) {
    const BadArmature& c = GetParam();
    std::string path = std::string("armature/bad_") + c.label + ".ExportJson";
    if (c.text) put(path, c.text);
    h->log().clear();
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo(path));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->isArmatureFileInfoAdded(path));
    EXPECT_EQ(h->log().texts().size(), 1u) << testing::PrintToString(h->log().texts());
    EXPECT_EQ(logCount(path), 1);
    EXPECT_EQ(logCount(c.reason), 1) << testing::PrintToString(h->log().texts());
    EXPECT_EQ(Armature::create("bad"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadArmatureTest,
    ::testing::Values(
        BadArmature{"missing", nullptr, "no such file"}, BadArmature{"empty", "", "empty file"},
        BadArmature{"truncated", R"({"armatures": [{"name": "bad", "bones": [{"name": "b")", "not valid JSON"},
        BadArmature{"malformed", "armature: bad", "not valid JSON"},
        BadArmature{"no_armatures", R"({"frameRate": 24})", "no armatures"},
        BadArmature{"unknown_parent", R"({"armatures": [{"name": "bad", "bones": [{"name": "b", "parent": "x"}]}]})",
                    "unknown parent 'x'"},
        BadArmature{"cycle",
                    R"({"armatures": [{"name": "bad", "bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]}]})",
                    "cycle"},
        BadArmature{"display_index",
                    R"({"armatures": [{"name": "bad", "bones": [{"name": "a", "displayIndex": 2, "displays": [{"file": "x.png"}]}]}]})",
                    "displayIndex: out of range"},
        BadArmature{"wrong_type", R"({"armatures": [{"name": "bad", "bones": [{"name": "a", "x": "left"}]}]})",
                    "bones[0].x: expected a number"},
        BadArmature{"keyframe_bone",
                    R"({"armatures": [{"name": "bad", "movements": [{"name": "m", "bones": {"ghost": []}}]}]})",
                    "no such bone"}),
    [](const ::testing::TestParamInfo<BadArmature>& i) { return std::string(i.param.label); });

}  // namespace
