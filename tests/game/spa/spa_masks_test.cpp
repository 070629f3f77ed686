// Eye masks played through the real dispatcher and clock with the engine's
// eye-mask effects: a half of a mask tool carried onto an eye, a second mask
// on a covered eye, taking a mask off with a tap (the picture flies home,
// a red eye heals, the eyes open when no mask is left), a tap on a bare eye,
// and a page change taking every mask off.
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace spa_test {
namespace {

class SpaMasksTest : public SpaTest {
protected:
    SpaScene* startOnMasks() {
        if (!start()) return nullptr;
        goPage(5);
        return spa;
    }
    // Carries the given half (1 left, 2 right) of mask tool i onto `eye`
    // (the bone the logic reports) and lets go.
    void putMask(int i, int half, const char* eye) {
        Tool* t = tool(5, i);
        const Size s = t->getContentSize();
        const Vec2 from = t->convertToWorldSpace(Vec2(half == 1 ? s.width * 0.2 : s.width * 0.8, s.height / 2));
        spaReport() = eye;
        pullFrom(t, from, Vec2(320, 600), 2);
        release();
        spaReport().clear();
    }
    Node* piece(int i, int tag) const { return tool(5, i)->getChildByTag(tag); }
    std::vector<Sprite*> topSprites() const {
        std::vector<Sprite*> out;
        for (Node* c : spa->getUILayer()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && s->getLocalZOrder() == 32767) out.push_back(s);
        return out;
    }
    void tapBone(const char* bone) {
        const Vec2 at = centreOf(display(bone));
        h->tap(at.x, at.y);
    }
};

TEST_F(SpaMasksTest, MaskToolsCarryTwoHalves) {
    ASSERT_NE(startOnMasks(), nullptr);
    for (int i = 1; i <= 3; ++i)
        for (int tag : {1, 2}) {
            ASSERT_NE(piece(i, tag), nullptr) << i << "," << tag;
            EXPECT_EQ(piece(i, tag)->getOpacity(), 255) << i << "," << tag;
        }
}

TEST_F(SpaMasksTest, AHalfCarriedOntoAnEyeCoversItAndKeepsTheEyesClosed) {
    ASSERT_NE(startOnMasks(), nullptr);
    putMask(2, 1, "eye_mask_1");
    Node* mask = display("eye_mask_1");
    EXPECT_EQ(mask->getOpacity(), 255);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->getTag(), 1);
    EXPECT_EQ(mask->getContentSize(), Size(90, 52));  // "content/spa/eye_mask2_f.png"
    EXPECT_FALSE(piece(2, 1)->isVisible());
    EXPECT_TRUE(piece(2, 2)->isVisible());
    EXPECT_EQ(spa->getEyeMaskTool(1), 2);
    EXPECT_EQ(spa->getEyeMaskTool(2), 0);
    // The eyes stay closed and do not blink.
    EXPECT_EQ(opacity("h_close_eye"), 255);
    EXPECT_FALSE(blinkArmed());

    // A second mask on the covered eye changes nothing there.
    putMask(3, 2, "eye_mask_1");
    EXPECT_EQ(mask->getTag(), 1);
    EXPECT_EQ(mask->getContentSize(), Size(90, 52));
    EXPECT_EQ(spa->getEyeMaskTool(1), 2);
    EXPECT_TRUE(piece(3, 2)->isVisible());
    EXPECT_EQ(piece(3, 2)->getOpacity(), 255);
}

TEST_F(SpaMasksTest, ATapFliesTheMaskHomeHealsARedEyeAndOpensTheEyes) {
    ASSERT_NE(startOnMasks(), nullptr);
    putMask(2, 1, "eye_mask_1");
    h->advance(0.3);
    tapBone("eye_mask_1");
    ASSERT_EQ(topSprites().size(), 1u);
    EXPECT_EQ(topSprites()[0]->getContentSize(), Size(90, 50));  // "content/spa/eye_mask2_u.png"
    EXPECT_EQ(opacity("eye_mask_1"), 0);
    EXPECT_EQ(opacity("red_eye1"), 0);
    EXPECT_EQ(opacity("red_eye2"), 255);
    h->advance(0.4);
    EXPECT_TRUE(topSprites().empty());
    EXPECT_TRUE(piece(2, 1)->isVisible());
    EXPECT_LT(piece(2, 1)->getOpacity(), 255);
    EXPECT_TRUE(display("eye_mask_1")->isVisible());
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
    h->advance(0.3);
    EXPECT_EQ(piece(2, 1)->getOpacity(), 255);
    // A second tap on the bare eye does nothing.
    tapBone("eye_mask_1");
    EXPECT_TRUE(topSprites().empty());
}

TEST_F(SpaMasksTest, WithTheOtherEyeStillCoveredTheEyesStayClosed) {
    ASSERT_NE(startOnMasks(), nullptr);
    putMask(1, 1, "eye_mask_1");
    putMask(1, 2, "eye_mask_2");
    EXPECT_EQ(display("eye_mask_2")->getTag(), 2);
    EXPECT_EQ(spa->getEyeMaskTool(2), 1);
    h->advance(0.3);
    tapBone("eye_mask_2");
    EXPECT_EQ(opacity("red_eye2"), 0);
    EXPECT_EQ(opacity("red_eye1"), 255);
    h->advance(0.8);
    EXPECT_EQ(opacity("h_close_eye"), 255);
    EXPECT_FALSE(blinkArmed());
    tapBone("eye_mask_1");
    h->advance(0.8);
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
    EXPECT_EQ(opacity("red_eye1"), 0);
}

TEST_F(SpaMasksTest, ATapOnAnEyeThatNeverHadAMaskDoesNothing) {
    ASSERT_NE(startOnMasks(), nullptr);
    tapBone("eye_mask_2");
    EXPECT_TRUE(topSprites().empty());
    EXPECT_EQ(opacity("red_eye2"), 255);
    // The bare eye takes the tap all the same: the tool bar below it sees
    // nothing.
    EXPECT_EQ(opacity("h_close_eye"), 0);
}

TEST_F(SpaMasksTest, APageChangeTakesEveryMaskOffAndBringsThePiecesBack) {
    ASSERT_NE(startOnMasks(), nullptr);
    putMask(1, 1, "eye_mask_1");
    putMask(3, 2, "eye_mask_2");
    h->advance(0.3);
    goPage(4);
    h->advance(0.3);
    EXPECT_EQ(opacity("eye_mask_1"), 0);
    EXPECT_EQ(opacity("eye_mask_2"), 0);
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
    for (int i = 1; i <= 3; ++i)
        for (int tag : {1, 2}) {
            EXPECT_TRUE(piece(i, tag)->isVisible()) << i << "," << tag;
            EXPECT_EQ(piece(i, tag)->getOpacity(), 255) << i << "," << tag;
        }
    // The remembered tools and the red eyes stay.
    EXPECT_EQ(spa->getEyeMaskTool(1), 1);
    EXPECT_EQ(spa->getEyeMaskTool(2), 3);
    EXPECT_EQ(opacity("red_eye1"), 255);
}

TEST_F(SpaMasksTest, AMaskToolUsedWithNoMaskPutOnOpensTheEyes) {
    ASSERT_NE(startOnMasks(), nullptr);
    spaReport() = "nowhere";
    use(tool(5, 1));
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
    EXPECT_EQ(spa->getEyeMaskTool(1), 0);
}

}  // namespace
}  // namespace spa_test
