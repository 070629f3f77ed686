// Touch painting and the armature painter: dots and trails from real touches
// through the dispatcher, swallowing and disabling, and painting inside a
// bone's display with the bone's transform pushed by the armature's frame.
#include <gtest/gtest.h>

#include "ScribbleFixture.h"
#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/scribble/ScribbleTouchNode.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace scribble_test;

namespace {

class PainterTest : public ScribbleTest {
protected:
    void SetUp() override {
        ScribbleTest::SetUp();
        putSolid("dot.png", 2, 2, Color4B(255, 255, 255, 255));
        putSolid("skin.png", 20, 10, Color4B(200, 100, 50, 255));
        // A listener after the painter's (fixed priority 2) that counts the
        // touches it hears.
        later = EventListenerTouchOneByOne::create();
        later->onTouchBegan = [this](Touch*, Event*) {
            ++heard;
            return true;
        };
        h->director()->getEventDispatcher()->addEventListenerWithFixedPriority(later, 2);
    }
    void TearDown() override {
        h->director()->getEventDispatcher()->removeEventListener(later);
        ArmatureDataManager::destroyInstance();
        ScribbleTest::TearDown();
    }
    static int paintedCount(RenderTexture* canvas) {
        int n = 0;
        for (int y = 0; y < canvas->getPixelsHigh(); ++y)
            for (int x = 0; x < canvas->getPixelsWide(); ++x) n += at(canvas, x, y).a != 0;
        return n;
    }

    EventListenerTouchOneByOne* later = nullptr;
    int heard = 0;
};

TEST_F(PainterTest, TouchNodePaintsDotTrailAndDotAndSwallowsUntilDisabled) {
    putSolid("page.png", 40, 10, Color4B(255, 255, 255, 255));
    ScribbleTouchNode* n = ScribbleTouchNode::create(Size(40, 10));
    ASSERT_NE(n, nullptr);
    n->setPosition(Vec2(100, 100));  // canvas from world (80, 95)
    scene->addChild(n);
    ASSERT_TRUE(n->useBrush("dot.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("page.png"));
    EXPECT_TRUE(n->isEnabled());

    h->touchDown(85, 100);
    EXPECT_EQ(paintedCount(n->getCanvas()), 4);  // one 2 x 2 dot
    h->touchMove(95, 100);
    // The trail from 95 back towards 85: stamps every point (2/4 -> 1) at
    // 95, 94, ... 86 (the previous point is not stamped; it was at touch down).
    for (int x = 4; x <= 15; ++x) EXPECT_NE(at(n->getCanvas(), x, 5).a, 0) << x;
    EXPECT_EQ(at(n->getCanvas(), 16, 5).a, 0);
    h->touchUp(110, 100);
    EXPECT_NE(at(n->getCanvas(), 30, 5).a, 0);
    EXPECT_EQ(at(n->getCanvas(), 25, 5).a, 0);
    EXPECT_EQ(heard, 0);  // swallowed

    n->disable();
    EXPECT_FALSE(n->isEnabled());
    n->resetCanvas();
    h->touchDown(85, 100);
    h->touchMove(95, 100);
    h->touchUp(95, 100);
    EXPECT_EQ(paintedCount(n->getCanvas()), 0);
    EXPECT_EQ(heard, 1);  // not claimed: the next listener got it
}

TEST_F(PainterTest, TouchNodeListensOffTheStageAndStopsWhenDestroyed) {
    putSolid("page.png", 40, 10, Color4B(255, 255, 255, 255));
    ScribbleTouchNode* n = ScribbleTouchNode::create(Size(40, 10));
    ASSERT_NE(n, nullptr);
    n->retain();  // never on the stage: the canvas spans world (-20, -5)..(20, 5)
    ASSERT_TRUE(n->useBrush("dot.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("page.png"));
    h->tap(0, 0);
    EXPECT_EQ(paintedCount(n->getCanvas()), 4);
    EXPECT_EQ(heard, 0);
    n->release();
    h->step();
    h->tap(0, 0);  // the listener went with the node
    EXPECT_EQ(heard, 1);
}

TEST_F(PainterTest, ArmatureNodeNeverSwallowsAndMapsWorldToArmatureSpace) {
    ScribbleArmatureNode* n = ScribbleArmatureNode::create(Size(20, 10));
    ASSERT_NE(n, nullptr);
    n->retain();
    ASSERT_TRUE(n->useBrush("dot.png", Scribble::kBrushSolid));
    ASSERT_TRUE(n->useTarget("skin.png"));
    h->tap(0, 0);  // enabled: it paints, and the touch goes on
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(paintedCount(n->getCanvas()), 4);

    n->setArmaturePosition(Vec2(320, 480));
    EXPECT_EQ(n->positionInArmature(Vec2(330, 500)), Vec2(10, 20));
    h->log().clear();
    n->setBone(nullptr);
    EXPECT_EQ(h->log().count("bone can not be null"), 1);
    n->release();
}

const char* kFigure = R"({
  "armatures": [ { "name": "model", "bones": [
    { "name": "cheek", "x": 50, "y": 30, "rotation": 90, "displays": [ { "type": "empty" } ] },
    { "name": "nose", "x": -40, "y": 0, "displays": [ { "type": "empty" } ] }
  ] } ]
})";

class ArmaturePainterTest : public PainterTest {
protected:
    void SetUp() override {
        PainterTest::SetUp();
        put("model.ExportJson", kFigure);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("model.ExportJson"));
        armature = Armature::create("model");
        ASSERT_NE(armature, nullptr);
        armature->setPosition(Vec2(320, 480));
        scene->addChild(armature);
        h->step();
    }
    // The painting logics' set-up of a painter on a bone.
    ScribbleArmatureNode* wear(const std::string& boneName) {
        Bone* bone = armature->getBone(boneName);
        EXPECT_NE(bone, nullptr);
        ScribbleArmatureNode* n = ScribbleArmatureNode::create(Size(20, 10));
        n->setBone(bone);
        bone->addDisplay(n, 0);
        bone->changeDisplayWithIndex(0, true);
        n->disable();
        n->setArmaturePosition(armature->getPosition());
        EXPECT_TRUE(n->useBrush("dot.png", Scribble::kBrushSolid));
        EXPECT_TRUE(n->useTarget("skin.png"));
        return n;
    }
    Armature* armature = nullptr;
};

TEST_F(ArmaturePainterTest, PaintsInsideTheBonesDisplayWithTheBonesTransform) {
    ScribbleArmatureNode* n = wear("cheek");
    // Until the armature's frame pushes it, the painter sits at the
    // armature's origin: canvas centre = armature (0, 0).
    EXPECT_TRUE(n->getNodeToParentTransform().isIdentity());
    n->paint(Vec2(320 + 3, 480 + 1));
    EXPECT_NE(at(n->getCanvas(), 13, 6).a, 0);
    n->resetCanvas();

    h->step();  // the armature pushes the bone's transform
    const AffineTransform& t = n->getNodeToParentTransform();
    EXPECT_NEAR(t.tx, 50, 1e-9);
    EXPECT_NEAR(t.ty, 30, 1e-9);
    // Read back by the transform update.
    EXPECT_NEAR(n->getPosition().x, 50, 1e-9);
    EXPECT_NEAR(n->getPosition().y, 30, 1e-9);

    // The bone is turned 90 degrees clockwise: 6 points along its x axis is
    // 6 points down in the armature. Canvas point (10 + 6, 5 + 0).
    n->paint(Vec2(320 + 50, 480 + 30 - 6));
    EXPECT_EQ(paintedCount(n->getCanvas()), 4);
    for (int y = 4; y <= 5; ++y)
        for (int x = 15; x <= 16; ++x) EXPECT_EQ(at(n->getCanvas(), x, y), (Px{200, 100, 50, 255})) << x << "," << y;

    // A stroke along the bone's y axis (armature +x) runs up the canvas.
    n->resetCanvas();
    n->paint(Vec2(370, 510), Vec2(374, 510));
    for (int y = 4; y <= 8; ++y) EXPECT_NE(at(n->getCanvas(), 10, y).a, 0) << y;
    EXPECT_EQ(at(n->getCanvas(), 12, 5).a, 0);

    // Drawn by the armature, the painted canvas turns with the bone: a frame
    // into a render texture shows the dot 6 points below the bone's origin.
    n->resetCanvas();
    n->paint(Vec2(370, 504));
    RenderTexture* frame = RenderTexture::create(100, 100);
    armature->setPosition(Vec2(0, 0));
    frame->beginWithClear(0, 0, 0, 0);
    armature->visit(h->director()->getRenderer(), AffineTransform::IDENTITY, 0);
    frame->end();
    EXPECT_EQ(at(frame, 50, 24).a, 255);  // canvas (15..16, 4..5) -> armature (49..50, 23..24)
    EXPECT_EQ(at(frame, 49, 23).a, 255);
    EXPECT_EQ(at(frame, 52, 24).a, 0);
}

TEST_F(ArmaturePainterTest, SkinDataOffsetTheCanvasWithinTheBone) {
    ScribbleArmatureNode* n = wear("nose");  // bone at armature (-40, 0), upright
    BaseData skin;
    skin.x = 5;
    skin.y = -2;
    n->setSkinData(skin);
    EXPECT_EQ(n->getSkinData().x, 5);
    h->step();
    const AffineTransform& t = n->getNodeToParentTransform();
    EXPECT_NEAR(t.tx, -35, 1e-9);
    EXPECT_NEAR(t.ty, -2, 1e-9);
    n->paint(Vec2(320 - 35, 480 - 2));  // the canvas centre
    EXPECT_NE(at(n->getCanvas(), 10, 5).a, 0);
    EXPECT_NE(at(n->getCanvas(), 9, 4).a, 0);
    EXPECT_EQ(paintedCount(n->getCanvas()), 4);
}

TEST_F(ArmaturePainterTest, WithoutABoneThePushIsLoggedAndTheTransformKept) {
    ScribbleArmatureNode* n = ScribbleArmatureNode::create(Size(20, 10));
    ASSERT_NE(n, nullptr);
    Bone* bone = armature->getBone("cheek");
    bone->addDisplay(n, 0);  // no setBone
    bone->changeDisplayWithIndex(0, true);
    h->log().clear();
    h->step();
    EXPECT_GT(h->log().count("bone can not be null"), 0);
    EXPECT_TRUE(n->getNodeToParentTransform().isIdentity());
    n->setVisible(false);
    h->step();
    EXPECT_EQ(n->getScaleX(), 0);
    EXPECT_EQ(n->getBone(), nullptr);
}

}  // namespace
