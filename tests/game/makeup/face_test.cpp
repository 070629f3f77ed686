// Her face and what she wears, as the player sees them on the shipped
// placeholder asset set, at each phone frame and for each model: a brow
// over each eye in her hair colour in every scene that shows her brows
// (bath, spa, make-up, dress-up); the whites and the liner of her eyes stop
// at each eye instead of running across her nose; the eye-colour and hair
// grids open on the colours she wears; an earring picked in the make-up
// hangs at both ears; a necklace shows her collar through its chain; the
// reward star on a locked tool leaves the tool's name readable; the
// zoomed-out page shows no writing on the background. Skipped when the
// asset folder has not been built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/MakeUpScene.h"
#include "scene/SpaScene.h"
#include "MakeUpPlay.h"
#include "support/DrawnFrame.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;

namespace makeup_test {
namespace {

// Each model's hair colour (the colour of her brows too).
const Pixel kHair[4] = {{0x6b, 0x3a, 0x1e, 255}, {0x2b, 0x1a, 0x10, 255}, {0xc9, 0xa2, 0x4a, 255}, {0x9a, 0x3a, 0x2a, 255}};

// The drawn pixels of some nodes, split at a vertical line: what shows on
// her right (left on the screen) and on her left.
struct Halves {
    std::vector<Vec2> left, right;
};
Halves split(const std::vector<Vec2>& points, double middle) {
    Halves h;
    for (const Vec2& p : points) (p.x < middle ? h.left : h.right).push_back(p);
    return h;
}

// Every frame pixel the nodes change, as world points.
std::vector<Vec2> seenPoints(std::initializer_list<Node*> nodes) { return ScreenChange(nodes).points(); }

// The x range of some points.
std::pair<double, double> spanOf(const std::vector<Vec2>& points) {
    const Rect box = salon_test::boxAround(points);
    return {box.getMinX(), box.getMaxX()};
}

// The shipped make-up and the scenes around it, one phone frame and model
// a case.
template <class Param>
class ShippedLookTest : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<Param> {
protected:
    void TearDown() override {
        if (this->root.empty()) return;
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        GameData::getInstance()->clearGameArmature();
        salon_test::ShippedGameTest::TearDown();
    }
    // A new game with the model, then the scene for a while.
    template <class T>
    T* enter(int model, double seconds = 1.2) {
        resetGame(model);
        return play<T>(T::scene(), seconds);
    }
    static Node* display(Armature* a, const char* bone) {
        Bone* b = a ? a->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    void tap(Node* n) { tapOn(*h, n); }
};

class FaceTest : public ShippedLookTest<salon_test::FrameAndModel> {
protected:
    salon_test::PhoneFrame frame() const override { return std::get<0>(GetParam()); }
    int model() const { return std::get<1>(GetParam()); }
    template <class T>
    T* enter() {
        return ShippedLookTest::enter<T>(model());
    }

    // Her brows as drawn: one over each eye (its middle within the eye's
    // width), nothing over her nose between her eyes, and mostly her hair
    // colour.
    void expectABrowOverEachEye(Node* brow, std::initializer_list<Node*> eyes, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_NE(brow, nullptr);
        const std::vector<Vec2> eyePoints = seenPoints(eyes);
        ASSERT_FALSE(eyePoints.empty()) << "no eyes seen";
        const double middle = salon_test::boxAround(eyePoints).getMidX();
        const Halves eye = split(eyePoints, middle);
        ASSERT_FALSE(eye.left.empty() || eye.right.empty()) << "not two eyes";
        const auto [leftFrom, leftTo] = spanOf(eye.left);
        const auto [rightFrom, rightTo] = spanOf(eye.right);

        const std::vector<Vec2> browPoints = seenPoints({brow});
        const Halves seen = split(browPoints, middle);
        ASSERT_FALSE(seen.left.empty()) << "no brow over her right eye";
        ASSERT_FALSE(seen.right.empty()) << "no brow over her left eye";
        const double leftMid = salon_test::boxAround(seen.left).getMidX();
        const double rightMid = salon_test::boxAround(seen.right).getMidX();
        EXPECT_TRUE(leftMid >= leftFrom && leftMid <= leftTo) << leftMid << " beside " << leftFrom << "-" << leftTo;
        EXPECT_TRUE(rightMid >= rightFrom && rightMid <= rightTo) << rightMid << " beside " << rightFrom << "-" << rightTo;
        // The middle half of the gap between her eyes: her nose.
        const double gap = rightFrom - leftTo, noseFrom = leftTo + gap / 4, noseTo = rightFrom - gap / 4;
        int overNose = 0;
        for (const Vec2& p : browPoints) overNose += p.x > noseFrom && p.x < noseTo;
        EXPECT_EQ(overNose, 0) << "a brow across her nose";

        const DrawnFrame drawn;
        int hair = 0;
        for (const Vec2& p : browPoints) hair += drawn.at(p).distance(kHair[model()]) <= 16;
        EXPECT_GE(hair * 4, static_cast<int>(browPoints.size())) << "brows not in her hair colour";
    }
};

TEST_P(FaceTest, EveryScenesBrowsStandOneOverEachEyeInHerHairColour) {
    if (auto* bath = enter<BathScene>()) {
        Armature* m = bath->getModel();
        expectABrowOverEachEye(display(m, "brow"), {display(m, "h_eye_1"), display(m, "h_eye_2")}, "bath");
    } else {
        ADD_FAILURE() << "no bath";
    }
    if (auto* spa = enter<SpaScene>()) {
        Armature* m = spa->getModel();
        expectABrowOverEachEye(display(m, "brow"), {display(m, "h_eye_1"), display(m, "h_eye_2")}, "spa");
    } else {
        ADD_FAILURE() << "no spa";
    }
    if (auto* makeup = enter<MakeUpScene>()) {
        Armature* m = makeup->getModel();
        expectABrowOverEachEye(display(m, "brow"), {display(m, "h_eye_1"), display(m, "h_eye_2")}, "make-up");
    } else {
        ADD_FAILURE() << "no make-up";
    }
    if (auto* dress = enter<DressUpScene>()) {
        Armature* m = dress->getModel();
        expectABrowOverEachEye(display(m, "f_brow"), {display(m, "f_eye")}, "dress-up");
    } else {
        ADD_FAILURE() << "no dress-up";
    }
}

// The whites of her eyes and the liner along them show at each eye and not
// on her nose between them.
TEST_P(FaceTest, TheWhitesAndTheLinerOfHerEyesStopAtEachEye) {
    MakeUpScene* s = enter<MakeUpScene>();
    ASSERT_NE(s, nullptr);
    Armature* m = s->getModel();
    const std::vector<Vec2> eyes = seenPoints({display(m, "h_eye_1"), display(m, "h_eye_2")});
    ASSERT_FALSE(eyes.empty());
    const double middle = salon_test::boxAround(eyes).getMidX();
    const Halves eye = split(eyes, middle);
    // The middle half of the gap between her eyes: her nose.
    const double eyesFrom = spanOf(eye.left).second, eyesTo = spanOf(eye.right).first;
    const double noseFrom = eyesFrom + (eyesTo - eyesFrom) / 4, noseTo = eyesTo - (eyesTo - eyesFrom) / 4;
    for (const auto& [what, parts] :
         {std::pair<const char*, std::vector<Node*>>{"whites", {display(m, "h_white_eye")}},
          {"liner", {display(m, "eyeliner_0"), display(m, "eyeliner_df")}}}) {
        SCOPED_TRACE(what);
        const std::vector<Vec2> seen = parts.size() == 1 ? seenPoints({parts[0]}) : seenPoints({parts[0], parts[1]});
        const Halves half = split(seen, middle);
        EXPECT_FALSE(half.left.empty());
        EXPECT_FALSE(half.right.empty());
        int overNose = 0;
        for (const Vec2& p : seen) overNose += p.x > noseFrom && p.x < noseTo;
        EXPECT_EQ(overNose, 0) << "across her nose";
    }
}

// The hair she comes in with is plain hair of her hair colour, as the
// dress-up and the photo show it: no darker rim around it.
TEST_P(FaceTest, HerHairIsPlainHairOfHerColour) {
    MakeUpScene* s = enter<MakeUpScene>();
    ASSERT_NE(s, nullptr);
    const std::vector<Vec2> seen = seenPoints({display(s->getModel(), "hair_1")});
    ASSERT_GT(seen.size(), 1000u) << "no hair seen";
    const DrawnFrame drawn;
    int other = 0;
    for (const Vec2& p : seen) other += drawn.at(p).distance(kHair[model()]) > 24;
    // A pixel's width of blending along its edge aside.
    EXPECT_LT(other, static_cast<int>(seen.size()) / 30) << other << " of " << seen.size() << " points of her hair are not her hair colour";
}

// The eye-colour and hair grids open with the border on the card of the
// colour she wears.
TEST_P(FaceTest, TheEyeAndHairGridsMarkTheColoursSheWears) {
    MakeUpScene* s = enter<MakeUpScene>();
    ASSERT_NE(s, nullptr);
    Armature* m = s->getModel();
    // Her eye a little below its middle, clear of the liner; her hair
    // beside her face, level with her eyes.
    const Vec2 eyeAt = centreOf(display(m, "h_eye_1")) + Vec2(0, -10);
    const Vec2 hairAt(centreOf(display(m, "hair_1")).x - 200, eyeAt.y);
    const Pixel eyes = DrawnFrame().at(eyeAt), hair = DrawnFrame().at(hairAt);
    struct Grid {
        int page, place;
        Pixel worn;
        const char* what;
    };
    for (const Grid& g : {Grid{1, 1, eyes, "eyes"}, Grid{9, 1, hair, "hair"}}) {
        SCOPED_TRACE(g.what);
        if (s->getCurrentPage() != g.page) turnToPage(*h, s, g.page);
        tap(s->getToolBar()->getTool(g.page, g.place));
        h->advance(0.6);
        PLGridView* grid = s->getGridView();
        ASSERT_NE(grid, nullptr);
        Node* marked = nullptr;
        for (Node* card : grid->getMenu()->getChildren()) {
            auto* item = dynamic_cast<MenuItemSprite*>(card);
            Node* face = item ? item->getNormalImage() : nullptr;
            Node* border = face ? face->getChildByTag(IAPAdapter::kBorderTag) : nullptr;
            if (border && border->isVisible()) marked = card;
        }
        ASSERT_NE(marked, nullptr) << "no card marked";
        // Bring the marked card into the panel and read its colour above
        // its label.
        Sprite* icon = nullptr;
        for (Node* child : dynamic_cast<MenuItemSprite*>(marked)->getNormalImage()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getPath().find("/icon/") != std::string::npos)
                icon = sprite;
        }
        ASSERT_NE(icon, nullptr);
        const Size size = icon->getContentSize();
        const Vec2 spot = icon->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.85));
        const Rect panel = salon_test::worldBox(grid);
        if (!panel.containsPoint(spot)) {
            // Scroll the card to the panel's middle.
            const Vec2 c = centreOf(marked);
            grid->getScrollView()->setContentOffset(grid->getScrollView()->getContentOffset() +
                                                    Vec2(0, panel.getMidY() - c.y));
            h->step();
        }
        const Pixel card = DrawnFrame().at(icon->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.85)));
        EXPECT_LE(card.distance(g.worn), 6) << "card (" << card.r << "," << card.g << "," << card.b << ") she wears ("
                                            << g.worn.r << "," << g.worn.g << "," << g.worn.b << ")";
        tap(s->getToolBar()->getTool(g.page, g.place));  // closes the grid
        h->advance(0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(FramesAndModels, FaceTest, salon_test::framesAndModels(), salon_test::frameAndModelName);

// The same make-up scene on each phone frame (the first model).
class MakeUpLookTest : public ShippedLookTest<salon_test::PhoneFrame> {
protected:
    salon_test::PhoneFrame frame() const override { return GetParam(); }
    MakeUpScene* enter() {
        s = ShippedLookTest::enter<MakeUpScene>(0);
        return s;
    }
    Node* display(const char* bone) const { return ShippedLookTest::display(s->getModel(), bone); }
    void goPage(int page) { turnToPage(*h, s, page); }
    // Opens the grid of the tool, taps its first card and closes the grid.
    void wearFirst(int page, int place) {
        if (s->getCurrentPage() != page) goPage(page);
        tap(s->getToolBar()->getTool(page, place));
        h->advance(0.6);
        ASSERT_NE(s->getGridView(), nullptr);
        ASSERT_GT(s->getGridView()->getMenu()->getChildrenCount(), 0u);
        tap(s->getGridView()->getMenu()->getChildren().at(0));
        h->step();
        tap(s->getToolBar()->getTool(page, place));
        h->advance(0.3);
    }

    MakeUpScene* s = nullptr;
};

// Page 10 shows her whole, the background around her: nothing is written on
// it.
TEST_P(MakeUpLookTest, TheZoomedOutPageShowsNoWritingOnTheBackground) {
    ASSERT_NE(enter(), nullptr);
    goPage(10);
    h->advance(0.3);
    ASSERT_FLOAT_EQ(s->getModel()->getScale(), 0.75f);
    s->getContentLayer()->setVisible(false);
    s->getUILayer()->setVisible(false);
    const DrawnFrame frame;
    ASSERT_TRUE(frame.valid());
    EXPECT_EQ(salon_test::unevenRows(frame, 6), 0) << "writing on the background";
}

// An earring picked on page 10 hangs at both her ears, beside her face and
// not over it.
TEST_P(MakeUpLookTest, AnEarringHangsAtBothEars) {
    ASSERT_NE(enter(), nullptr);
    wearFirst(10, 1);
    const std::vector<Vec2> seen = seenPoints({display("earings_1"), display("earings_2")});
    ASSERT_FALSE(seen.empty()) << "no earring seen";
    const Rect face = salon_test::worldBox(display("h_model1"));
    int right = 0, left = 0, onFace = 0;
    for (const Vec2& p : seen) {
        right += p.x < face.getMidX() - face.size.width * 0.4;
        left += p.x > face.getMidX() + face.size.width * 0.4;
        onFace += std::abs(p.x - face.getMidX()) < face.size.width * 0.3;
    }
    EXPECT_GT(right, 20) << "none at her right ear";
    EXPECT_GT(left, 20) << "none at her left ear";
    EXPECT_EQ(onFace, 0) << "an earring over her face";
}

// A necklace picked on page 10 hangs below her chin as a chain: her collar
// shows through its middle, and it covers well under half of its box.
TEST_P(MakeUpLookTest, ANecklaceShowsHerCollarThroughItsChain) {
    ASSERT_NE(enter(), nullptr);
    wearFirst(10, 2);
    Node* necklace = display("necklace_1");
    ASSERT_NE(necklace, nullptr);
    ASSERT_EQ(necklace->getOpacity(), 255);
    const std::vector<Vec2> seen = seenPoints({necklace});
    ASSERT_GT(seen.size(), 20u) << "no necklace seen";
    const Rect box = salon_test::worldBox(necklace);
    // Inside the chain's loop, above the pendant.
    const Rect middle(box.getMidX() - box.size.width * 0.15, box.getMaxY() - box.size.height * 0.45,
                      box.size.width * 0.3, box.size.height * 0.25);
    int inMiddle = 0;
    for (const Vec2& p : seen) inMiddle += middle.containsPoint(p);
    EXPECT_EQ(inMiddle, 0) << "the necklace covers her collar in its middle";
    const double pixelArea = 1.0 / (Director::getInstance()->getOpenGLView()->getScaleX() *
                                    Director::getInstance()->getOpenGLView()->getScaleY());
    EXPECT_LT(seen.size() * pixelArea, box.size.width * box.size.height * 0.4);
    // Below her chin: none of it over her face.
    const Rect face = salon_test::worldBox(display("h_model1"));
    int overFace = 0;
    for (const Vec2& p : seen) {
        const double dx = (p.x - face.getMidX()) / (face.size.width / 2), dy = (p.y - face.getMidY()) / (face.size.height / 2);
        overFace += dx * dx + dy * dy < 1.0;
    }
    EXPECT_EQ(overFace, 0) << "the necklace over her chin";
}

// Before she wears a headwear, earrings or a necklace, their grids open
// with no card marked as chosen; once one is picked, the mark shows on
// that card.
TEST_P(MakeUpLookTest, TheJewelleryGridsMarkOnlyWhatSheWears) {
    ASSERT_NE(enter(), nullptr);
    // The frame points the cards' "chosen" borders add to the drawn frame,
    // as the borders stand now.
    auto marks = [this]() {
        std::vector<std::pair<Node*, bool>> borders;
        for (Node* card : s->getGridView()->getMenu()->getChildren()) {
            auto* item = dynamic_cast<MenuItemSprite*>(card);
            Node* face = item ? item->getNormalImage() : nullptr;
            if (Node* border = face ? face->getChildByTag(IAPAdapter::kBorderTag) : nullptr)
                borders.emplace_back(border, border->isVisible());
        }
        const DrawnFrame as;
        for (auto& [border, shown] : borders) border->setVisible(false);
        const DrawnFrame bare;
        for (auto& [border, shown] : borders) border->setVisible(shown);
        std::vector<Vec2> seen;
        const Rect panel = salon_test::worldBox(s->getGridView());
        for (double y = panel.getMinY(); y < panel.getMaxY(); y += 1)
            for (double x = panel.getMinX(); x < panel.getMaxX(); x += 1)
                if (as.at(Vec2(x, y)).distance(bare.at(Vec2(x, y))) > 16) seen.push_back(Vec2(x, y));
        return seen;
    };
    struct Grid {
        int page, place;
        const char* what;
    };
    for (const Grid& g : {Grid{9, 2, "headwear"}, Grid{10, 1, "earrings"}, Grid{10, 2, "necklace"}}) {
        SCOPED_TRACE(g.what);
        if (s->getCurrentPage() != g.page) goPage(g.page);
        tap(s->getToolBar()->getTool(g.page, g.place));
        h->advance(0.6);
        ASSERT_NE(s->getGridView(), nullptr);
        const auto& cards = s->getGridView()->getMenu()->getChildren();
        ASSERT_GE(cards.size(), 2u);
        EXPECT_EQ(marks().size(), 0u) << "a card marked while she wears none";
        tap(cards.at(1));
        h->step();
        const std::vector<Vec2> marked = marks();
        EXPECT_GT(marked.size(), 20u) << "the picked card not marked";
        Rect second = salon_test::worldBox(cards.at(1));
        second.origin = second.origin - Vec2(10, 10);
        second.size = Size(second.size.width + 20, second.size.height + 20);
        int elsewhere = 0;
        for (const Vec2& p : marked) elsewhere += !second.containsPoint(p);
        EXPECT_EQ(elsewhere, 0) << "a mark beside the picked card";
        tap(s->getToolBar()->getTool(g.page, g.place));  // closes the grid
        h->advance(0.3);
    }
}

// The reward star over a locked tool leaves the tool's name readable: none
// of the writing on the tool is under the star.
TEST_P(MakeUpLookTest, TheRewardStarLeavesALockedToolsNameReadable) {
    ASSERT_NE(enter(), nullptr);
    for (const auto& [page, place] : {std::pair{6, 4}, std::pair{8, 4}}) {
        SCOPED_TRACE(std::to_string(page) + "," + std::to_string(place));
        goPage(page);
        Tool* tool = s->getToolBar()->getTool(page, place);
        ASSERT_NE(tool, nullptr);
        Node* badge = tool->getChildByTag(MakeUpScene::kRewardBadgeTag);
        ASSERT_NE(badge, nullptr) << "not locked";
        const Size size = tool->getContentSize();
        // The writing: inside the rim, what is not the face's own colour.
        badge->setVisible(false);
        const DrawnFrame bare;
        badge->setVisible(true);
        const Pixel face = bare.at(tool->convertToWorldSpace(Vec2(size.width / 2, size.height * 0.88)));
        std::vector<Vec2> writing;
        const double inset = size.width / 8;
        for (double y = inset; y < size.height - inset; y += 0.5)
            for (double x = inset; x < size.width - inset; x += 0.5) {
                const Vec2 p = tool->convertToWorldSpace(Vec2(x, y));
                if (bare.at(p).distance(face) > 60) writing.push_back(p);
            }
        ASSERT_GT(writing.size(), 20u) << "no name on the tool";
        const DrawnFrame badged;
        int hidden = 0;
        for (const Vec2& p : writing) hidden += badged.at(p).distance(bare.at(p)) > 16;
        EXPECT_EQ(hidden, 0) << "the star hides part of the name";
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, MakeUpLookTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace makeup_test
