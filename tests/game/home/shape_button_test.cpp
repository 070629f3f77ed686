// The armature shape button: its touch area inside the margins, the pixel
// test on a real capture of the armature, visibility of its ancestors, and
// the phases it reports - all through the real dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "other/ArmatureShapeButton.h"

using namespace engine;

namespace {

// Runs each button in a live scene and checks two records: the phases its delegate reports, and
// the touches that get past it to a listener on the scene itself. SetUp registers a solid 400 x
// 1000 figure and a 200 x 200 one with a clear left half, and make() places either at (320, 480),
// so the expected coordinates follow from that centre. Both records grow across taps, so a test
// clears phases before it checks a second gesture.
class ShapeButtonTest : public home_test::HomeTest {
protected:
    void SetUp() override {
        // The base goes first: the steps below already use h and root, which this class inherits.
        HomeTest::SetUp();
        putPicture("fig/solid.png", 400, 1000, 200);
        putHalfClear("fig/half.png", 200, 200);
        putArmature("fig/figures.ExportJson", "solid", "fig/solid.png", {{"1", 24, true}});
        put("fig/half.ExportJson",
            "{\"armatures\": [{\"name\": \"half\", \"bones\": [{\"name\": \"b\", \"displays\": [{\"file\": "
            "\"fig/half.png\"}]}]}]}");
        ArmatureDataManager::getInstance()->addArmatureFileInfo("fig/figures.ExportJson");
        ArmatureDataManager::getInstance()->addArmatureFileInfo("fig/half.ExportJson");
        scene = Scene::create();
        h->runScene(scene);
        // What lies beneath the buttons hears the touches they leave.
        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowTouches;
            return true;
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, scene);
    }
    // Left half fully transparent, right half opaque.
    void putHalfClear(const std::string& path, int w, int h2) {
        std::vector<unsigned char> px(static_cast<size_t>(w) * h2 * 4, 255);
        // Byte 3 of each four-byte pixel is alpha, the only channel changed. For w = 200, pixel
        // (3, 2) has its alpha at (2 * 200 + 3) * 4 + 3 = 1615.
        for (int y = 0; y < h2; ++y)
            for (int x = 0; x < w / 2; ++x) px[(static_cast<size_t>(y) * w + x) * 4 + 3] = 0;
        Image* image = Image::create();
        image->initWithRawData(px.data(), px.size(), w, h2, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        ASSERT_TRUE(image->saveToFile(root + path, false));
    }
    // Without a parent the button goes straight into the scene. The null check is an EXPECT with
    // its own return because a fatal ASSERT can't be used in a function that returns a value.
    ArmatureShapeButton* make(const std::string& armature, bool pixel, Node* parent = nullptr) {
        ArmatureShapeButton* b = ArmatureShapeButton::create(armature, pixel, false);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->setPosition(320, 480);
        b->setDelegate(
            [this](Ref*, ArmatureShapeButton::TouchEventType t) { phases.push_back(static_cast<int>(t)); });
        (parent ? parent : scene)->addChild(b);
        return b;
    }

    Scene* scene = nullptr;
    std::vector<int> phases;
    int belowTouches = 0;
};

TEST_F(ShapeButtonTest, TheMarginsLeaveTheUpperPartTouchable) {
    ArmatureShapeButton* b = make("solid", false);
    // The order is left, right, top, bottom: 400 - 200 - 100 leaves a width of 100, and 1000 - 0 -
    // 600 a height of 400.
    b->setMargin(200, 100, 0, 600);
    // Box (120, -20) to (520, 980): the area is x 320..420, y 580..980.
    EXPECT_EQ(b->getTouchArea()->getPosition(), Vec2(200, 600));
    EXPECT_EQ(b->getTouchArea()->getContentSize(), Size(100, 400));
    h->tap(370, 700);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    EXPECT_EQ(belowTouches, 0);  // claimed and swallowed
    phases.clear();
    // These three points all lie inside the figure's box, so only the margins can turn them away,
    // and each must reach the listener below.
    h->tap(370, 300);  // the lower part of the figure
    h->tap(300, 700);  // left of the area
    h->tap(450, 700);  // in the right margin
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(belowTouches, 3);
}

TEST_F(ShapeButtonTest, AReleaseOutsideReportsBeganOnlyAndACancelIsReported) {
    ArmatureShapeButton* b = make("solid", false);
    b->setMargin(200, 100, 0, 600);
    h->touchDown(370, 700);
    h->touchMove(370, 200);  // moves are not reported
    // The release is at y 200, under the area's lower edge at 580, so no 2 follows the 0.
    h->touchUp(370, 200);
    EXPECT_EQ(phases, std::vector<int>{0});
    phases.clear();
    h->touchDown(370, 700);
    h->touchCancel(370, 700);
    EXPECT_EQ(phases, (std::vector<int>{0, 3}));
}

TEST_F(ShapeButtonTest, AButtonInAnInvisibleParentClaimsNothing) {
    Layer* parent = Layer::create();
    scene->addChild(parent);
    make("solid", false, parent);
    // Only the parent is hidden; the button's own flag stays set, so the button has to look at its
    // ancestors.
    parent->setVisible(false);
    h->tap(320, 480);
    EXPECT_TRUE(phases.empty());
    EXPECT_EQ(belowTouches, 1);
    parent->setVisible(true);
    h->tap(320, 480);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(ShapeButtonTest, MarginsLargerThanTheFigureLeaveNoTouchArea) {
    ArmatureShapeButton* b = make("solid", false);
    // The margins add up to 600 of 400 across and 1200 of 1000 down; the size must stop at zero
    // rather than go negative.
    b->setMargin(300, 300, 600, 600);
    EXPECT_EQ(b->getTouchArea()->getContentSize(), Size(0, 0));
    h->tap(320, 480);
    EXPECT_TRUE(phases.empty());
}

TEST_F(ShapeButtonTest, ThePixelTestRefusesTransparentParts) {
    ArmatureShapeButton* b = make("half", true);
    ASSERT_NE(b->getCapturedImage(), nullptr);
    EXPECT_EQ(b->getCapturedImage()->getWidth(), 200);
    EXPECT_EQ(b->getCapturedImage()->getHeight(), 200);
    // Box (220, 380) to (420, 580); its left half is clear.
    h->tap(260, 480);
    // x 260 is column 40 of 200, in the clear half; x 380 below is column 160, in the opaque one.
    EXPECT_TRUE(phases.empty());
    h->tap(380, 480);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    // Points outside the picture fail the test itself.
    EXPECT_FALSE(b->isPiexlHaveValue(Vec2(421, 480)));
    EXPECT_FALSE(b->isPiexlHaveValue(Vec2(380, 379)));
    EXPECT_TRUE(b->isPiexlHaveValue(Vec2(419, 579)));
    // With the pixel test off the whole box counts, so the clear point refused above is now
    // accepted.
    b->setPixelEnable(false);
    phases.clear();
    h->tap(260, 480);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
}

TEST_F(ShapeButtonTest, ScalingTakesThePictureAgainAtTheNewSize) {
    ArmatureShapeButton* b = make("half", true);
    b->setScale(2.0);
    ASSERT_NE(b->getCapturedImage(), nullptr);
    EXPECT_EQ(b->getCapturedImage()->getWidth(), 400);
    EXPECT_EQ(b->getCapturedImage()->getHeight(), 400);
    // Box (120, 280) to (520, 680).
    h->tap(470, 650);
    EXPECT_EQ(phases, (std::vector<int>{0, 2}));
    phases.clear();
    // x 300 is column 180 of 400, still in the clear half of the enlarged picture.
    h->tap(300, 480);
    EXPECT_TRUE(phases.empty());
    // Changing one axis also takes a new picture: the width returns to 200 while the height stays
    // at 400.
    b->setScaleX(1.0);
    EXPECT_EQ(b->getCapturedImage()->getWidth(), 200);
    EXPECT_EQ(b->getCapturedImage()->getHeight(), 400);
}

TEST_F(ShapeButtonTest, AMissingArmatureGivesNoButtonAndOneLine) {
    h->log().clear();
    // Calls create directly, since make() would record a failure on the null expected here.
    EXPECT_EQ(ArmatureShapeButton::create("nobody", false, false), nullptr);
    EXPECT_EQ(h->log().count("The armature is nullpter"), 1);
}

}  // namespace
