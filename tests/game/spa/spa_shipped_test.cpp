// The spa on the shipped asset set (the build's asset folder; skipped when
// it has not been made), looked at in the drawn frame as the player sees
// it: her own skin on the face before any tool, no other model's skin on
// her neck, the bathrobe over the neck, a squeezed pimple leaving its mark
// where it was, the concealer wiping the dark circles, the two halves of a
// mask tool side by side, and a mask tool standing upright again once its
// half is on an eye; the stray hairs over her brows seen as thin hairs that
// the tweezers pluck, and her lashes seen as lashes over each eye; on each
// phone frame, a mask half dropped on her eye in one quick drag seen there.
#include <gtest/gtest.h>

#include <functional>

#include "SpaFixture.h"
#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/GameDataAccess.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"
#include "support/ShippedAssets.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::worldBox;

namespace spa_test {
namespace {

class SpaShippedTest : public SpaTest {
protected:
    void SetUp() override {
        if (!salon_test::shippedAssetsBuilt("content/spa/SpaConfig.csv"))
            GTEST_SKIP() << "no built asset folder at " << SALON_ASSET_DIR;
        SpaTest::SetUp();
        salon_test::useShippedAssets(FileUtils::getInstance());
        GameDataAccess::getInstance()->setRewardNumber(100);  // every tool free
    }
    static Pixel seen(const Vec2& at) { return DrawnFrame().at(at); }
    // The runs of hair-coloured points along the row just above her brow,
    // across the stray hair `bone` and a little beside it.
    std::vector<int> hairRuns(const char* bone) {
        const Rect hair = worldBox(display(bone));
        const double y = worldBox(display("brow")).getMaxY() + 4;
        EXPECT_TRUE(y > hair.getMinY() && y < hair.getMaxY()) << bone << " does not stand over the brow";
        const Pixel colour{0x6b, 0x3a, 0x1e, 255};  // the first model's hair
        return DrawnFrame().runsAlong(Vec2(hair.getMinX() - 6, y), Vec2(hair.getMaxX() + 6, y),
                                      [&](const Pixel& p) { return p.distance(colour) <= 40; });
    }
};

TEST_F(SpaShippedTest, EachModelEntersWithHerOwnSkinOnHerCheeks) {
    // The face pictures of the four models; nothing lies over the cheeks
    // until a tool is used.
    for (int id = 0; id < 4; ++id) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        // Beside the nose, below the eyes and away from the pimples, both sides.
        for (const Vec2& cheek : {Vec2(-120, 40), Vec2(120, 40)}) {
            const Vec2 at = model()->convertToWorldSpace(cheek);
            EXPECT_LE(seen(at).distance(skinOf(id)), 12) << "model " << id + 1 << " at " << cheek.x;
        }
    }
}

TEST_F(SpaShippedTest, NoModelShowsAnotherModelsSkinOnHerNeck) {
    for (int id = 0; id < 4; ++id) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        // Under her jaw, beside the chin, above the bathrobe.
        const Vec2 at = model()->convertToWorldSpace(Vec2(125, -95));
        ASSERT_TRUE(worldBox(display("neck")).containsPoint(at));
        ASSERT_FALSE(worldBox(display("bathrobe")).containsPoint(at));
        // Beside her face and neck: her face picture holds nothing there.
        auto* face = dynamic_cast<Sprite*>(display("h_model1"));
        ASSERT_NE(face, nullptr);
        ASSERT_NE(face->getTexture(), nullptr);
        const Vec2 local = face->convertToNodeSpace(at);
        const int fx = static_cast<int>(local.x), fy = face->getTexture()->getPixelsHigh() - 1 - static_cast<int>(local.y);
        if (fx >= 0 && fy >= 0 && fx < face->getTexture()->getPixelsWide() && fy < face->getTexture()->getPixelsHigh()) {
            ASSERT_EQ(texelA(face->getTexture()->getPixels()[static_cast<size_t>(fy) * face->getTexture()->getPixelsWide() + fx]), 0);
        }
        expectNoOtherModelsSkinAt(at, id, "on her neck");
    }
}

TEST_F(SpaShippedTest, BetweenHerChinAndHerRobeSheShowsHerOwnSkinAndNothingElse) {
    for (int id = 0; id < 4; ++id) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        // A row under her chin, above the top of her robe, from one side of
        // her jaw to the other: each point is her own skin or what stands
        // behind her (the scene drawn without her), no box of another
        // colour below her face.
        std::vector<Vec2> row;
        for (double x = -160; x <= 160; x += 8) row.push_back(model()->convertToWorldSpace(Vec2(x, -105)));
        std::vector<Pixel> behind;
        model()->setVisible(false);
        {
            const DrawnFrame frame;
            for (const Vec2& at : row) behind.push_back(frame.at(at));
        }
        model()->setVisible(true);
        const DrawnFrame frame;
        int other = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            const Pixel p = frame.at(row[i]);
            other += p.distance(skinOf(id)) > 12 && p.distance(behind[i]) > 12;
        }
        EXPECT_EQ(other, 0) << "model " << id + 1 << ": " << other << " of " << row.size()
                            << " points under her chin are neither her skin nor what is behind her";
    }
}

TEST_F(SpaShippedTest, TheBathrobeCoversTheFootOfHerNeck) {
    ASSERT_NE(start(), nullptr);
    const Rect neck = worldBox(display("neck")), robe = worldBox(display("bathrobe"));
    // Low on the neck, inside the robe's opening.
    const Vec2 at(neck.getMidX(), std::max(neck.getMinY(), robe.getMinY()) + 12);
    ASSERT_TRUE(robe.containsPoint(at) && neck.containsPoint(at));
    // The neck as it shows above the robe, beside her jaw.
    const Vec2 bare = model()->convertToWorldSpace(Vec2(125, -95));
    ASSERT_TRUE(neck.containsPoint(bare) && !robe.containsPoint(bare));
    EXPECT_GT(seen(at).distance(seen(bare)), 40) << "the neck is drawn over the bathrobe";
}

TEST_F(SpaShippedTest, ASqueezedPimpleShowsItsMarkWhereItWas) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    const Vec2 pimple = centreOf(display("doudou_2"));
    const Pixel before = seen(pimple);
    pull(tool(3, 1), pimple + Vec2(0, -40));
    for (int k = 0; k < 8; ++k) h->touchMove(pimple.x + (k % 2 ? 6 : -6), pimple.y);
    finger = pimple;
    release();
    h->advance(1.5);  // the pus has popped and gone
    EXPECT_GT(display("pimple_marks_2")->getOpacity(), 0);
    EXPECT_GT(seen(pimple).distance(before), 40) << "the mark is hidden under the pimple";
}

TEST_F(SpaShippedTest, TheConcealerWipesTheDarkCirclesWhereItPasses) {
    ASSERT_NE(start(), nullptr);
    goPage(6);
    // The painter has no parent: it stands in the armature's space, its
    // canvas centred on the bone. A spot on the left of the circles.
    Node* painter = display("dark_circles_1");
    const Vec2 centre = model()->convertToWorldSpace(painter->getNodeToParentTransform().apply(Vec2(0, 0)));
    const Vec2 line = centre + Vec2(-painter->getContentSize().width / 4, 0);
    // A spot the brush passes over, a little below the line the finger
    // draws (above it, the eye stands over the top of the circle).
    const Vec2 spot = line + Vec2(0, -8);
    const Pixel before = seen(spot);
    pull(tool(6, 1), line);
    // Back and forth along the line for a second.
    for (int k = 0; k < 20; ++k) {
        h->touchMove(line.x + (k % 2 ? 20 : -20), line.y);
        h->advance(0.05);
    }
    finger = line;
    release();
    h->advance(0.5);
    EXPECT_GT(seen(spot).distance(before), 40) << "the concealer leaves the dark circle as it was";
}

// The dark circles as the player sees them, for a model of each of the two
// pictures: a shadow under each eye and her own skin on the bridge of her
// nose between them; rubbed with the concealer along under both eyes, both
// shadows are gone and her skin is seen there.
TEST_F(SpaShippedTest, TheDarkCirclesAreAShadowUnderEachEyeThatTheConcealerTakesAway) {
    for (const int id : {0, 3}) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        goPage(6);
        h->advance(0.5);
        // Just below her eyes, under each eye's middle and between them.
        const double y = model()->getBone("h_eye_1")->getBoneData()->y - 36;
        const Vec2 left = model()->convertToWorldSpace(Vec2(model()->getBone("h_eye_1")->getBoneData()->x, y));
        const Vec2 right = model()->convertToWorldSpace(Vec2(model()->getBone("h_eye_2")->getBoneData()->x, y));
        const Vec2 nose = model()->convertToWorldSpace(Vec2(0, y));
        for (const Vec2& under : {left, right})
            EXPECT_GT(seen(under).distance(skinOf(id)), 30)
                << "model " << id + 1 << ": no shadow under the eye at " << under.x;
        EXPECT_LE(seen(nose).distance(skinOf(id)), 12) << "model " << id + 1 << ": a shadow over her nose";
        // Back and forth under both eyes for three seconds.
        pull(tool(6, 1), left);
        for (int k = 0; k < 60; ++k) {
            const double f = (k % 15) / 14.0, along = (k / 15) % 2 ? 1 - f : f;
            finger = left + (right - left) * along + Vec2(0, k % 2 ? 3 : -3);
            h->touchMove(finger.x, finger.y);
            h->advance(0.05);
        }
        release();
        h->advance(0.5);
        for (const Vec2& under : {left, right})
            EXPECT_LE(seen(under).distance(skinOf(id)), 12)
                << "model " << id + 1 << ": the shadow under the eye at " << under.x << " stays";
    }
}

TEST_F(SpaShippedTest, AMaskToolShowsBothHalvesAndTheGapOfTheOneInHand) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    Tool* t = tool(5, 1);
    // The middle of each half, above its label.
    const Vec2 mid = centreOf(t), left = mid + Vec2(-22, 12), right = mid + Vec2(22, 12);
    const Pixel leftAtRest = seen(left), rightAtRest = seen(right);
    // Pick up the left half and hold it over the middle of the screen.
    pullFrom(t, t->convertToWorldSpace(Vec2(t->getContentSize().width * 0.2, t->getContentSize().height / 2)),
             Vec2(320, 600), 6);
    // The finger keeps moving a little, so the carried picture follows it.
    for (int k = 0; k < 30; ++k) h->touchMove(320 + (k % 2 ? 2 : -2), 600);
    DrawnFrame held;
    EXPECT_GT(held.at(left).distance(leftAtRest), 40) << "the left half still shows on the tool";
    EXPECT_LE(held.at(right).distance(rightAtRest), 8) << "the right half went with it";
    release();
}

TEST_F(SpaShippedTest, AMaskToolStandsUprightInTheBarAfterItsHalfIsOnAnEye) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    Tool* t = tool(5, 1);
    const Vec2 eye = centreOf(display("eye_mask_1"));
    pullFrom(t, t->convertToWorldSpace(Vec2(t->getContentSize().width * 0.2, t->getContentSize().height / 2)), eye,
             4);
    h->advance(1.2);  // long enough for the lift and a good part of a wobble
    for (int k = 0; k < 4; ++k) h->touchMove(eye.x + (k % 2 ? 3 : -3), eye.y);
    finger = eye;
    release();
    h->advance(1.0);
    EXPECT_GT(display("eye_mask_1")->getOpacity(), 0) << "the half went onto the eye";
    EXPECT_NEAR(t->m_pSelectImg->getRotation(), 0, 1e-6);
    EXPECT_NEAR(t->m_pSelectImg->getPosition().x, t->m_selectOriginPos.x, 1e-6);
    EXPECT_NEAR(t->m_pSelectImg->getPosition().y, t->m_selectOriginPos.y, 1e-6);
}

TEST_F(SpaShippedTest, NextCarriedBackOntoTheBarStandsThereAsItsButtonAgain) {
    ASSERT_NE(start(), nullptr);
    goPage(7);
    h->advance(1.0);
    Tool* next = tool(7, 3);
    ASSERT_NE(next, nullptr);
    const Vec2 place = centreOf(next);
    const Pixel button = seen(buttonFace(next));
    pull(next, Vec2(320, 600));
    for (int i = 1; i <= 6; ++i) h->touchMove(320 + (place.x - 320) * i / 6.0, 600 + (place.y - 600) * i / 6.0);
    finger = place;
    release();
    h->advance(1.5);
    ASSERT_EQ(runningLayer<SpaScene>(), spa);
    EXPECT_FALSE(next->m_pUseImg->isVisible()) << "the disc in hand stays over the bar";
    EXPECT_LE(seen(buttonFace(next)).distance(button), 12) << "\"next\" is not seen as its button again";
}

TEST_F(SpaShippedTest, ATappedToolStandsInTheBarAsItStoodBefore) {
    ASSERT_NE(start(), nullptr);
    goPage(2);
    Tool* t = tool(2, 1);
    const Vec2 c = centreOf(t);
    const std::vector<Vec2> spots = {c, c + Vec2(-25, 25), c + Vec2(25, 25), c + Vec2(0, 35)};
    std::vector<Pixel> before;
    {
        DrawnFrame frame;
        for (const Vec2& p : spots) before.push_back(frame.at(p));
    }
    tapTool(t);
    h->advance(1.5);
    DrawnFrame after;
    for (size_t i = 0; i < spots.size(); ++i)
        EXPECT_LE(after.at(spots[i]).distance(before[i]), 8) << "spot " << i << ": the tool keeps its picked-up look";
}

TEST_F(SpaShippedTest, TheStrayHairsAreThinHairsOverHerBrowsAndTheTweezersPluckThem) {
    GameData::getInstance()->setModelId(0);
    ASSERT_NE(start(), nullptr);
    for (const char* bone : {"fur_1", "fur_2"}) {
        // A few thin strands, not a bar.
        const std::vector<int> runs = hairRuns(bone);
        EXPECT_GE(runs.size(), 2u) << bone;
        for (int width : runs) EXPECT_LE(width, 6) << bone << " reads as a bar";
    }
    goPage(6);
    const Vec2 first = centreOf(display("fur_1")), second = centreOf(display("fur_2"));
    pull(tool(6, 2), first);
    for (int k = 0; k <= 12; ++k) {
        const Vec2 at = first + (second - first) * (k / 12.0);
        h->touchMove(at.x, at.y + (k % 2 ? 4 : -4));
        h->advance(0.05);
    }
    finger = second;
    release();
    h->advance(1.0);
    for (const char* bone : {"fur_1", "fur_2"}) EXPECT_TRUE(hairRuns(bone).empty()) << bone << " was not plucked";
}

TEST_F(SpaShippedTest, HerLashesAreSeenAsLashesOverEachEye) {
    ASSERT_NE(start(), nullptr);
    expectLashesSeenOverEachEye(display("h_eyelash"));
}

TEST_F(SpaShippedTest, EveryToolThatWorksOnHerFaceShowsItWhereItPasses) {
    ASSERT_NE(start(), nullptr);
    // In order: the washing-off tools come after what they wash off, on
    // the same stroke; the sparkle of a scented tool is thin, and a rinse's
    // water drops come and go before the next tool.
    expectEachRubSeen(model(), spa->getToolBar(),
                      {{1, 1, "cleanser foam", 60},
                       {1, 4, "cotton's lotion", 60},
                       {1, 5, "rinse washing the lotion off", 60},
                       {2, 1, "scrub", 60},
                       {2, 2, "steam washing the scrub off", 60},
                       {3, 2, "ointment", 60},
                       {4, 1, "mask", 60},
                       {4, 2, "toner washing the mask off", 60},
                       {7, 1, "perfume", 20},
                       {7, 2, "flower", 20}},
                      5.5);
}

TEST_F(SpaShippedTest, ARinsesWaterDropsAreSeenAsDropsNotAFilmOverHerFace) {
    ASSERT_NE(start(), nullptr);
    goPage(2);
    h->advance(1.0);
    const FaceSeen before = faceSeen(model());
    pull(tool(2, 2), model()->convertToWorldSpace(Vec2(0, -200)));  // below her chin
    release();
    h->advance(1.2);  // the drops have faded in
    ASSERT_GT(display("water_drop")->getOpacity(), 200);
    const int wet = changedSince(before, Vec2(-1000, -1000), 0);
    EXPECT_GT(wet, static_cast<int>(before.at.size()) / 50) << "no drops are seen";
    EXPECT_LT(wet, static_cast<int>(before.at.size()) / 3) << "the drops are a film over her face";
}

TEST_F(SpaShippedTest, HerClosedEyesShowClosedLashesNotABox) {
    ASSERT_NE(start(), nullptr);
    // A cleanser at work below her face keeps her eyes shut.
    pull(tool(1, 1), model()->convertToWorldSpace(Vec2(0, -250)));
    h->advance(0.5);
    expectClosedLashLinesNotABox(display("h_close_eye"));
    release();
}

TEST_F(SpaShippedTest, HerEyesAreTwoEyesNotJoinedByTheirWhites) {
    ASSERT_NE(start(), nullptr);
    expectNoWhiteBetweenHerEyes(model(), model()->getBone("h_white_eye")->getBoneData()->y);
}

}  // namespace
}  // namespace spa_test

namespace spa_test {
namespace {

TEST_F(SpaShippedTest, HerRedEyesKeepTheColourOfHerIrises) {
    // Odette's eyes are Nadia's blue (the make-up's eye grid starts both on it).
    const Pixel irises[] = {{0x3a, 0x5a, 0x9a, 255}, {0x4a, 0x7a, 0x3a, 255}, {0x3a, 0x5a, 0x9a, 255},
                            {0x3a, 0x3a, 0x6a, 255}};
    for (int id = 0; id < 4; ++id) {
        GameData::getInstance()->setModelId(id);
        ASSERT_NE(start(), nullptr);
        ASSERT_GT(display("red_eye1")->getOpacity(), 0);
        for (const char* eye : {"h_eye_1", "h_eye_2"}) {
            const Rect box = worldBox(display(eye));
            EXPECT_LE(seen(Vec2(box.getMidX(), box.getMidY())).distance(irises[id]), 12)
                << "model " << id + 1 << " " << eye;
        }
    }
}

// The picture on `bone` is seen in the middle of its box and not toward the
// box's upper corners, an eighth of the way in: a rounded thing, not a box
// with its corners rounded off.
TEST_F(SpaShippedTest, TheTowelOnHerHeadAndHerRobeAreNotBoxes) {
    ASSERT_NE(start(), nullptr);
    for (const char* bone : {"towel_on_hair1", "bathrobe"}) {
        const Rect box = worldBox(display(bone));
        const Pixel middle = seen(Vec2(box.getMidX(), box.getMaxY() - box.size.height * 0.3));
        const double inX = box.size.width / 8, inY = box.size.height / 8;
        for (const double x : {box.getMinX() + inX, box.getMaxX() - inX})
            EXPECT_GT(seen(Vec2(x, box.getMaxY() - inY)).distance(middle), 30) << bone << " at " << x;
    }
}

}  // namespace
}  // namespace spa_test

namespace spa_test {
namespace {

// How far the colours seen over a box stray from their mean: small for a
// plain patch, large where something is written or drawn over it.
int spreadOver(const DrawnFrame& frame, const Rect& box, int grid = 12) {
    const Pixel mean = salon_test::meanColour(frame, box, grid);
    int most = 0;
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j)
            most = std::max(most, frame
                                      .at(Vec2(box.getMinX() + box.size.width * (i + 0.5) / grid,
                                               box.getMinY() + box.size.height * (j + 0.5) / grid))
                                      .distance(mean));
    return most;
}
// How far a colour is from every blend of two others (the fringe where an
// edge of one picture lies over the other).
int offBlend(const Pixel& p, const Pixel& a, const Pixel& b) {
    int best = 255;
    for (int k = 0; k <= 32; ++k) {
        const double t = k / 32.0;
        const Pixel mix{static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
                        static_cast<int>(a.b + (b.b - a.b) * t), 255};
        best = std::min(best, p.distance(mix));
    }
    return best;
}
Rect boxAround(const Vec2& c, double halfW, double halfH) {
    return Rect(c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH);
}

class SpaMaskToolsSeenTest : public SpaShippedTest {
protected:
    // Where the middle of a mask tool's pad is seen (1 left, 2 right): the
    // middle of the half of its piece that the pad fills.
    Vec2 padCentre(Tool* t, int half) const {
        Node* piece = t->getChildByTag(half);
        const Size s = piece->getContentSize();
        return piece->convertToWorldSpace(Vec2(half == 1 ? s.width / 4 : s.width * 3 / 4, s.height / 2));
    }
    // Points over the whole button as it stands in the bar: its middle, both
    // pads, its face above and below them, its corners and edges.
    std::vector<Vec2> spotsOn(Tool* t) const {
        const Vec2 c = centreOf(t);
        const double w = t->getContentSize().width / 2, hgt = t->getContentSize().height / 2;
        std::vector<Vec2> spots = {c, padCentre(t, 1), padCentre(t, 2)};
        for (double fx : {-0.7, 0.0, 0.7})
            for (double fy : {-0.75, 0.75}) spots.push_back(c + Vec2(w * fx, hgt * fy));
        for (double fx : {-0.95, 0.95}) spots.push_back(c + Vec2(w * fx, 0));
        return spots;
    }
    std::vector<Pixel> seenAt(const std::vector<Vec2>& spots) const {
        DrawnFrame frame;
        std::vector<Pixel> out;
        for (const Vec2& p : spots) out.push_back(frame.at(p));
        return out;
    }
};

// Pressed on a mask tool and let go without putting a half on an eye: two
// quick sideways swipes of the bar, a tap, a half carried out and dropped
// beside her: the button is seen as it stood.
TEST_F(SpaMaskToolsSeenTest, AMaskToolLetGoStandsInTheBarAsItStoodBefore) {
    struct Gesture {
        const char* name;
        std::function<void(Tool*)> play;
    };
    const Gesture gestures[] = {
        {"two quick swipes",
         [this](Tool* t) {
             for (const double dir : {-1.0, 1.0}) {
                 const Vec2 c = centreOf(t);
                 h->touchDown(c.x, c.y);
                 for (int k = 1; k <= 4; ++k) h->touchMove(c.x + dir * 12 * k, c.y + 2);
                 h->touchUp(c.x + dir * 48, c.y + 2);
             }
         }},
        {"a tap", [this](Tool* t) { tapTool(t); }},
        {"a half dropped beside her",
         [this](Tool* t) {
             pull(t, model()->convertToWorldSpace(Vec2(-260, -60)));
             h->advance(0.5);
             release();
         }},
    };
    for (const Gesture& g : gestures)
        for (int i = 1; i <= 3; ++i) {
            ASSERT_NE(start(), nullptr);
            goPage(5);
            h->advance(0.5);
            Tool* t = tool(5, i);
            const std::vector<Vec2> spots = spotsOn(t);
            const std::vector<Pixel> before = seenAt(spots);
            g.play(t);
            h->advance(1.5);
            ASSERT_EQ(spa->getToolBar()->getCurPageIndex(), 4) << g.name;
            const std::vector<Pixel> after = seenAt(spots);
            for (size_t k = 0; k < spots.size(); ++k)
                EXPECT_LE(after[k].distance(before[k]), 8) << "mask tool " << i << " after " << g.name << ", spot "
                                                           << k << " at " << spots[k].x << "," << spots[k].y;
        }
}

// At rest each mask tool is seen as one button holding its two pads: each
// pad plain (no writing on it) and unlike the button's face, nothing but the
// face and the pads across the button, the three tools' pads each of their
// own colour, and no tool at rest wearing the frame a tool in hand shows.
TEST_F(SpaMaskToolsSeenTest, AtRestEachMaskToolIsOneButtonWithItsTwoPadsAndNoFrame) {
    ASSERT_NE(start(), nullptr);
    // The frame of a tool in hand, seen at a corner of the face mask's tool
    // (clear of the picture over it) a moment after it is pressed.
    goPage(4);
    Tool* inHand = tool(4, 1);
    const Vec2 c4 = centreOf(inHand);
    h->touchDown(c4.x, c4.y);
    h->advance(0.15);
    Sprite* frame = inHand->m_pSelectImg;
    ASSERT_TRUE(frame->isVisible());
    const Pixel chosen = DrawnFrame().at(frame->convertToWorldSpace(Vec2(2, frame->getContentSize().height - 2)));
    h->touchUp(c4.x, c4.y);
    h->advance(1.0);

    goPage(5);
    h->advance(0.5);
    DrawnFrame seen;
    std::vector<Pixel> pads;
    for (int i = 1; i <= 3; ++i) {
        Tool* t = tool(5, i);
        const Vec2 c = centreOf(t);
        const double w = t->getContentSize().width / 2, hgt = t->getContentSize().height / 2;
        const Size pad = t->getChildByTag(1)->getContentSize();
        for (int half : {1, 2}) {
            const Rect inner = boxAround(padCentre(t, half), pad.width / 4 * 0.5, pad.height / 2 * 0.5);
            EXPECT_LE(spreadOver(seen, inner), 12) << "writing on pad " << half << " of mask tool " << i;
        }
        const Pixel face = seen.at(c + Vec2(0, hgt * 0.75)), padSeen = seen.at(padCentre(t, 1));
        for (size_t other = 0; other < pads.size(); ++other)
            EXPECT_GT(padSeen.distance(pads[other]), 40)
                << "mask tools " << other + 1 << " and " << i << " look alike";
        pads.push_back(padSeen);
        for (int half : {1, 2})
            EXPECT_GT(seen.at(padCentre(t, half)).distance(face), 40)
                << "pad " << half << " of mask tool " << i << " is not seen on its button";
        // Across the button's middle, clear of its rounded corners, only its
        // face and its pads are seen: nothing written over either.
        const Rect middle = boxAround(c, w - 8, pad.height / 2 + 8);
        int stray = 0;
        const int grid = 40;
        for (int gx = 0; gx < grid; ++gx)
            for (int gy = 0; gy < grid; ++gy) {
                const Vec2 at(middle.getMinX() + middle.size.width * (gx + 0.5) / grid,
                              middle.getMinY() + middle.size.height * (gy + 0.5) / grid);
                stray += offBlend(seen.at(at), face, padSeen) > 24;
            }
        EXPECT_LE(stray, grid * grid / 50) << "writing over mask tool " << i;
        // The corners and edges of the button, just inside it.
        for (const Vec2& edge : {c + Vec2(0, hgt - 2), c + Vec2(0, 2 - hgt), c + Vec2(w - 2, 0), c + Vec2(2 - w, 0),
                                 c + Vec2(2 - w, hgt - 2), c + Vec2(w - 2, 2 - hgt)})
            EXPECT_GT(seen.at(edge).distance(chosen), 40)
                << "mask tool " << i << " wears the frame of a tool in hand at " << edge.x - c.x << ","
                << edge.y - c.y;
    }
}

// On every page the tools tell apart at a glance; the eye-mask tools, pale
// buttons alike, by the pads they hold.
TEST_F(SpaMaskToolsSeenTest, TheToolsOfEachPageTellApartAtAGlance) {
    ASSERT_NE(start(), nullptr);
    expectToolsOfEachPageTellApart(spa->getToolBar(), [this](Tool* t) {
        for (int i = 1; i <= 3; ++i)
            if (t == tool(5, i)) return padCentre(t, 1);
        return buttonFace(t);
    });
}

// A half carried onto her eye is seen there in the colour of the pads on
// its button, with nothing written on it.
TEST_F(SpaMaskToolsSeenTest, AMaskOnHerEyeLooksLikeThePadsOnItsButton) {
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(start(), nullptr);
        goPage(5);
        h->advance(0.5);
        Tool* t = tool(5, i);
        const Pixel pad = DrawnFrame().at(padCentre(t, 1));
        const Vec2 eye = centreOf(display("eye_mask_1"));
        pullFrom(t, padCentre(t, 1), eye, 4);
        for (int k = 0; k < 4; ++k) h->touchMove(eye.x + (k % 2 ? 3 : -3), eye.y);
        finger = eye;
        release();
        h->advance(1.0);
        Node* mask = display("eye_mask_1");
        ASSERT_GT(mask->getOpacity(), 0) << "mask " << i << " did not go onto her eye";
        const Rect box = salon_test::worldBox(mask);
        DrawnFrame seen;
        EXPECT_LE(seen.at(Vec2(box.getMidX(), box.getMidY())).distance(pad), 30)
            << "mask " << i << " on her eye is not the colour of its pads";
        EXPECT_LE(
            spreadOver(seen, boxAround(Vec2(box.getMidX(), box.getMidY()), box.size.width / 4, box.size.height / 4)),
            12)
            << "writing on mask " << i << " on her eye";
    }
}

}  // namespace
}  // namespace spa_test

namespace spa_test {
namespace {

// The mask tools on a phone's screen, one case a phone frame.
class SpaMaskDropTest : public SpaMaskToolsSeenTest, public ::testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(GetParam()); }
    void SetUp() override {
        SpaMaskToolsSeenTest::SetUp();
        if (IsSkipped()) return;
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    }
    // Her eye on the screen's left (1) or right (2): the mask bone there.
    const char* eyeOn(int side) const {
        const bool firstOnLeft = centreOf(display("eye_mask_1")).x < centreOf(display("eye_mask_2")).x;
        return (side == 1) == firstOnLeft ? "eye_mask_1" : "eye_mask_2";
    }
    // One quick drag as a child makes it: down on the pad, a few long moves
    // a couple of frames apart straight to `to`, and up right there.
    void quickDrag(const Vec2& from, const Vec2& to, int moves = 6) {
        h->touchDown(from.x, from.y);
        for (int k = 1; k <= moves; ++k) {
            const Vec2 at = from + (to - from) * (double(k) / moves);
            h->touchMove(at.x, at.y);
            h->step(2);
        }
        h->touchUp(to.x, to.y);
    }
};

// Each half of each mask tool dragged quickly onto the eye on its side and
// let go in the middle of it is seen on that eye, in its pads' colour; let
// go just beside the eye, it goes back to its button and the eye stays bare.
TEST_P(SpaMaskDropTest, AHalfDroppedOnHerEyeInOneQuickDragIsSeenOnIt) {
    for (int i = 1; i <= 3; ++i)
        for (int half : {1, 2})
            for (const bool beside : {false, true}) {
                ASSERT_NE(start(), nullptr);
                goPage(5);
                h->advance(0.5);
                Tool* t = tool(5, i);
                const Vec2 from = padCentre(t, half);
                const Pixel pad = DrawnFrame().at(from);
                const char* eye = eyeOn(half);
                const Rect box = worldBox(display(eye));
                const Vec2 middle(box.getMidX(), box.getMidY());
                const Vec2 to = beside ? Vec2(middle.x, box.getMinY() - box.size.height * 0.6) : middle;
                ASSERT_GT(DrawnFrame().at(middle).distance(pad), 30) << "her bare eye looks like mask " << i;
                quickDrag(from, to);
                h->advance(1.0);
                const std::string what = "half " + std::to_string(half) + " of mask " + std::to_string(i) +
                                         (beside ? " let go beside " : " let go on ") + eye;
                if (beside) {
                    EXPECT_GT(DrawnFrame().at(middle).distance(pad), 30) << what << ": it is seen on her eye";
                    EXPECT_LE(DrawnFrame().at(from).distance(pad), 8) << what << ": it is not back on its button";
                } else {
                    EXPECT_LE(DrawnFrame().at(middle).distance(pad), 30) << what << ": it is not seen on her eye";
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Frames, SpaMaskDropTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace spa_test
