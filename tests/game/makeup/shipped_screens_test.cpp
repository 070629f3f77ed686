// The make-up as the player sees it on the shipped placeholder asset set,
// at a phone's frame and a tall one: drawn frames and the boxes of what is
// on them. Her face has a mouth before any lipstick and the same eyes left
// and right for every model; a lip colour's first stroke paints its own
// colour; lipstick and eye shadow lie as plain colour, nothing written in
// them; an eye-shadow brush in hand shows the shade it paints and each lash
// style is one colour on its button, the brush in hand and the lashes;
// each blusher lays its own colour, the one it shows on the bar,
// on both cheeks; a picked hair frames her face in its card's colour; an eye colour
// picked in the grid shows on both
// eyes; the item grid shows whole cards in its panel, clear of the tool
// bar; every page of the bar keeps its tools inside it. Skipped when the
// asset folder has not been built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "scene/MakeUpScene.h"
#include "service/RewardingService.h"
#include "MakeUpPlay.h"
#include "support/JavaGameFixture.h"
#include "support/ScreenChange.h"

using namespace engine;
using salon_test::inside;

namespace makeup_test {
namespace {

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

struct Frame {
    int w, h;
};
void PrintTo(const Frame& c, std::ostream* os) { *os << c.w << " x " << c.h; }
std::string frameName(const ::testing::TestParamInfo<Frame>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

struct Rgba {
    int r, g, b, a;
};
std::ostream& operator<<(std::ostream& os, const Rgba& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
// Equal up to the rounding of a scaled frame.
bool near(const Rgba& x, const Rgba& y) {
    return std::abs(x.r - y.r) <= 3 && std::abs(x.g - y.g) <= 3 && std::abs(x.b - y.b) <= 3 &&
           std::abs(x.a - y.a) <= 3;
}

Rgba rgba(const salon_test::Pixel& p) { return {p.r, p.g, p.b, p.a}; }

// A node's box in window points.
Rect worldBox(Node* n) {
    const Size s = n->getContentSize();
    const Vec2 a = n->convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = n->convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The icon a grid card shows (beside the selection border and badges).
Sprite* iconOn(Node* card) {
    auto* item = dynamic_cast<MenuItemSprite*>(card);
    if (!item || !item->getNormalImage()) return nullptr;
    Sprite* picture = nullptr;
    for (Node* child : item->getNormalImage()->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getPath().find("/icon/") != std::string::npos)
            picture = sprite;
    }
    return picture;
}
// A point of a labelled picture in its fill, above the label (in the
// picture's own points).
Vec2 aboveLabel(Node* picture) {
    const Size size = picture->getContentSize();
    return Vec2(size.width / 2, size.height * 0.85);
}

class ShippedScreens : public salon_test::JavaGameTest, public ::testing::WithParamInterface<Frame> {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = Size(GetParam().w, GetParam().h);
        o.designSize = Size(0, 0);  // the screen adapter sets its own
        return o;
    }
    void configureFiles(FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/make.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        setJavaProperty("salon.assets", kAssets);
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        resetGame(0);
        ::srand48(7);
    }
    void TearDown() override {
        h.reset();
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        resetGame(0);
        GameData::getInstance()->clearGameArmature();
        JavaGameTest::TearDown();
    }

    // A new make-up scene for the model, past its intro.
    MakeUpScene* enter(int model = 0) {
        GameData::getInstance()->setModelId(model);
        h->runScene(MakeUpScene::scene());
        h->advance(1.2);
        s = runningLayer<MakeUpScene>();
        return s;
    }
    void goPage(int page) { turnToPage(*h, s, page); }
    void tap(Node* n) { tapOn(*h, n); }
    // Where a bone of the model stands, in window points.
    Vec2 boneAt(const char* name) const { return makeup_test::boneAt(s, name); }
    // A brush pulled out of the bar to 120 points left of `lashes`, held.
    void pullTo(Tool* brush, const Vec2& lashes) {
        const Vec2 from = centreOf(brush);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 8; ++i) {
            h->touchMove(from.x + (lashes.x - 120 - from.x) * i / 8, from.y + (lashes.y - from.y) * i / 8);
            h->step();
        }
    }
    // A brush in hand passed to and fro along both eyes' lashes, 120 points
    // either side of `lashes`, and let go.
    void brushAlong(const Vec2& lashes) {
        for (int pass = 0; pass < 2; ++pass)
            for (double dx = -120; dx <= 120; dx += 6) {
                h->touchMove(lashes.x + (pass ? -dx : dx), lashes.y + (pass ? 4 : -4));
                h->step();
            }
        h->touchUp(lashes.x - 120, lashes.y);
    }
    // The frame drawn now, at window point p.
    static Rgba onScreen(const Vec2& p) {
        Image* frame = utils::captureScreenImage();
        if (!frame) return {-1, -1, -1, -1};
        const Size visible = Director::getInstance()->getVisibleSize();
        const Vec2 origin = Director::getInstance()->getVisibleOrigin();
        const int w = frame->getWidth(), hgt = frame->getHeight();
        const int col = static_cast<int>((p.x - origin.x) * w / visible.width);
        const int row = hgt - 1 - static_cast<int>((p.y - origin.y) * hgt / visible.height);
        Rgba out{-1, -1, -1, -1};
        if (col >= 0 && col < w && row >= 0 && row < hgt) {
            const unsigned char* q = frame->getData() + (static_cast<size_t>(row) * w + col) * 4;
            out = {q[0], q[1], q[2], q[3]};
        }
        frame->release();
        return out;
    }
    // The middle pixel of an opaque picture of the set.
    static Rgba middleOf(const std::string& picture) {
        Image* image = new Image();
        Rgba out{-1, -1, -1, -1};
        if (image->initWithImageFile(picture)) {
            const int w = image->getWidth(), hgt = image->getHeight();
            const unsigned char* q = image->getData() + (static_cast<size_t>(hgt / 2) * w + w / 2) * 4;
            out = {q[0], q[1], q[2], image->hasAlpha() ? q[3] : 255};
        }
        image->release();
        return out;
    }

    MakeUpScene* s = nullptr;
};

// What a painted canvas lays over the plain part of what lies beneath it
// (the colour most points under the box show without the paint): the
// colours it gives the frame there, inside its painted area (`rim` points
// all round painted too, so the soft rim of a stroke is left out).
struct PaintOver {
    int points = 0;   // painted points over the plain part
    int others = 0;   // of them, not in the one colour most of them show
    Rgba colour{};    // that colour
    Vec2 first;       // the first other one
};

PaintOver paintOver(Node* canvas, const Rect& box, int rim = 2) {
    PaintOver out;
    canvas->setVisible(true);
    const salon_test::DrawnFrame with;
    canvas->setVisible(false);
    const salon_test::DrawnFrame without;
    canvas->setVisible(true);
    auto key = [](const salon_test::Pixel& p) { return (p.r / 4) << 16 | (p.g / 4) << 8 | p.b / 4; };
    auto painted = [&](const Vec2& p) { return with.at(p).distance(without.at(p)) > 6; };
    std::vector<Vec2> inner;
    for (double y = box.getMinY(); y <= box.getMaxY(); y += 1)
        for (double x = box.getMinX(); x <= box.getMaxX(); x += 1) {
            bool all = true;
            for (int dy = -rim; dy <= rim && all; ++dy)
                for (int dx = -rim; dx <= rim && all; ++dx) all = painted(Vec2(x + dx, y + dy));
            if (all) inner.emplace_back(x, y);
        }
    auto mostCommon = [&](auto colourAt, const std::vector<Vec2>& at) {
        std::map<int, int> counts;
        for (const Vec2& p : at) ++counts[key(colourAt(p))];
        int best = -1, n = 0;
        for (const auto& [k, c] : counts)
            if (c > n) best = k, n = c;
        return best;
    };
    const int base = mostCommon([&](const Vec2& p) { return without.at(p); }, inner);
    std::vector<Vec2> overBase;
    for (const Vec2& p : inner)
        if (key(without.at(p)) == base) overBase.push_back(p);
    if (overBase.empty()) return out;
    const int colour = mostCommon([&](const Vec2& p) { return with.at(p); }, overBase);
    salon_test::Pixel one{};
    for (const Vec2& p : overBase)
        if (key(with.at(p)) == colour) one = with.at(p);
    out.colour = rgba(one);
    out.points = static_cast<int>(overBase.size());
    for (const Vec2& p : overBase) {
        if (with.at(p).distance(one) <= 6) continue;
        if (out.others++ == 0) out.first = p;
    }
    return out;
}


TEST_P(ShippedScreens, HerMouthShowsBeforeAnyLipstick) {
    ASSERT_NE(enter(), nullptr);
    const Rgba mouth = middleOf("studio/animation/makeup/parts/mouth.png");
    EXPECT_TRUE(near(onScreen(boneAt("lip_gross")), mouth)) << onScreen(boneAt("lip_gross")) << " " << mouth;
}

// Under her chin her robe's collar comes up to her face in the robe's own
// colour, with no box of another colour between her chin and her robe.
TEST_P(ShippedScreens, UnderHerChinIsHerRobesCollar) {
    for (int model : {0, 3}) {
        SCOPED_TRACE("model " + std::to_string(model + 1));
        ASSERT_NE(enter(model), nullptr);
        const Rgba robe = middleOf("studio/animation/bath/model/replace/bathrobe_bath.png");
        const Rgba skin = middleOf("studio/animation/bath/model/model" + std::to_string(model + 1) + "/h_model.png");
        int other = 0, points = 0;
        for (double x = -60; x <= 60; x += 20) {
            const Rgba seen = onScreen(s->getModel()->convertToWorldSpace(Vec2(x, -150)));
            ++points;
            if (!near(seen, robe) && !near(seen, skin)) {
                ++other;
                ADD_FAILURE() << "under her chin at " << x << ": " << seen;
            }
        }
        EXPECT_EQ(other, 0) << other << " of " << points << " points";
    }
}

// Eyes are sampled a little below their middle, clear of the eyeliner.
TEST_P(ShippedScreens, BothEyesMatchAtEntryAndBothTakeThePickedColour) {
    for (int model = 0; model < 4; ++model) {
        SCOPED_TRACE("model " + std::to_string(model));
        ASSERT_NE(enter(model), nullptr);
        const Vec2 below(0, -10);
        const Rgba left = onScreen(boneAt("h_eye_1") + below);
        EXPECT_TRUE(near(left, onScreen(boneAt("h_eye_2") + below))) << left << " " << onScreen(boneAt("h_eye_2") + below);
        EXPECT_TRUE(near(left, middleOf("studio/animation/spa/model" + std::to_string(model + 1) + "/h_eye.png")));

        tap(s->getToolBar()->getTool(1, 1));
        h->advance(0.6);
        ASSERT_NE(s->getGridView(), nullptr);
        ASSERT_GE(s->getGridView()->getMenu()->getChildrenCount(), 3u);
        tap(s->getGridView()->getMenu()->getChildren().at(2));  // eye colour 3
        h->step();
        const Rgba picked = middleOf("content/makeup/h_eye/3_1.png");
        EXPECT_TRUE(near(onScreen(boneAt("h_eye_1") + below), picked)) << onScreen(boneAt("h_eye_1") + below);
        EXPECT_TRUE(near(onScreen(boneAt("h_eye_2") + below), picked)) << onScreen(boneAt("h_eye_2") + below);
    }
}

// The first stroke of a lip colour pulled from the bar shows on her lips in
// the colour of the tool in hand, on both lip pages.
TEST_P(ShippedScreens, TheFirstLipStrokeShowsTheColourOfTheToolInHand) {
    ASSERT_NE(enter(), nullptr);
    const Vec2 lips = boneAt("lip_gross");
    for (const auto& [page, place] : {std::pair{7, 3}, std::pair{8, 6}}) {
        SCOPED_TRACE(std::to_string(page) + "," + std::to_string(place));
        goPage(page);
        Tool* tool = s->getToolBar()->getTool(page, place);
        ASSERT_NE(tool, nullptr);
        // Its colour on the bar: the fill of its picture, above the label.
        const Size size = tool->getContentSize();
        const Rgba colour = onScreen(tool->convertToWorldSpace(Vec2(size.width / 2, size.height - 10)));
        const Vec2 from = centreOf(tool);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 8; ++i) {
            h->touchMove(from.x + (lips.x - 30 - from.x) * i / 8, from.y + (lips.y - from.y) * i / 8);
            h->step();
        }
        for (int dx = -30; dx <= 30; dx += 5) {
            h->touchMove(lips.x + dx, lips.y);
            h->step();
        }
        h->touchUp(lips.x + 30, lips.y);
        h->advance(0.5);
        // Towards the left end of her lips.
        const Rgba painted = onScreen(lips + Vec2(-28, 0));
        EXPECT_TRUE(near(painted, colour)) << painted << " " << colour;
    }
}

// Lipstick and eye shadow lie on her face as plain colour: rubbed over the
// whole of their place, nothing is written in them.
TEST_P(ShippedScreens, PaintedMakeUpIsPlainColourWithNothingWrittenInIt) {
    struct Case {
        int page, place;
        const char* bone;
    };
    for (const Case& c : {Case{7, 3, "lip_gross"}, Case{8, 6, "lip_gross"}, Case{3, 1, "eye_shadow_1"}}) {
        SCOPED_TRACE(std::to_string(c.page) + "," + std::to_string(c.place));
        ASSERT_NE(enter(), nullptr);
        goPage(c.page);
        Tool* tool = s->getToolBar()->getTool(c.page, c.place);
        ASSERT_NE(tool, nullptr);
        Node* canvas = s->getModel()->getBone(c.bone)->getDisplayRenderNode();
        ASSERT_NE(canvas, nullptr);
        // The canvas stands centred on its bone.
        const Size size = canvas->getContentSize();
        const Rect box(boneAt(c.bone).x - size.width / 2, boneAt(c.bone).y - size.height / 2, size.width, size.height);
        const Vec2 from = centreOf(tool);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 8; ++i) {
            h->touchMove(from.x + (box.getMinX() - from.x) * i / 8, from.y + (box.getMinY() - from.y) * i / 8);
            h->step();
        }
        for (double y = box.getMinY(); y <= box.getMaxY(); y += 3)
            for (double x = box.getMinX(); x <= box.getMaxX(); x += 4) {
                h->touchMove(x, y);
                h->step();
            }
        h->touchUp(box.getMaxX(), box.getMaxY());
        h->advance(0.5);
        const PaintOver seen = paintOver(canvas, box);
        EXPECT_GT(seen.points, 200);
        EXPECT_EQ(seen.others, 0) << seen.others << " of " << seen.points << " painted points are not " << seen.colour
                                  << ", the first at (" << seen.first.x << ", " << seen.first.y << ")";
    }
}

// An eye-shadow brush is seen in hand in the shade it paints: the first
// shade (the first card's colour) until one is picked for it, then the
// colour of the picked card.
TEST_P(ShippedScreens, AnEyeShadowBrushInHandShowsTheShadeItPaints) {
    ASSERT_NE(enter(), nullptr);
    goPage(3);
    const Vec2 eye = boneAt("eye_shadow_1");
    for (const auto& [place, card] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{1, 3}, std::pair{2, 2}, std::pair{1, 4}}) {
        SCOPED_TRACE("brush " + std::to_string(place) + ", shade " + std::to_string(card));
        Tool* brush = s->getToolBar()->getTool(3, place);
        ASSERT_NE(brush, nullptr);
        tap(brush);  // opens its grid
        h->advance(0.6);
        ASSERT_NE(s->getGridView(), nullptr);
        ASSERT_GE(s->getGridView()->getMenu()->getChildrenCount(), static_cast<size_t>(std::max(card, 1)));
        Node* item = s->getGridView()->getMenu()->getChildren().at(static_cast<size_t>(std::max(card, 1) - 1));
        Sprite* icon = iconOn(item);
        ASSERT_NE(icon, nullptr);
        const Rgba shade = onScreen(icon->convertToWorldSpace(aboveLabel(icon)));
        if (card > 0) tap(item);  // else no pick: the first shade
        else tap(brush);  // closes the grid
        h->advance(0.3);
        const Vec2 from = centreOf(brush);
        h->touchDown(from.x, from.y);
        for (int i = 1; i <= 8; ++i) {
            h->touchMove(from.x + (eye.x - from.x) * i / 8, from.y + (eye.y - from.y) * i / 8);
            h->step();
        }
        h->advance(0.3);
        ASSERT_TRUE(brush->m_pUseImg->isVisible());
        const Rgba inHand = onScreen(brush->m_pUseImg->convertToWorldSpace(aboveLabel(brush->m_pUseImg)));
        EXPECT_TRUE(near(inHand, shade)) << inHand << " in hand, the card " << shade;
        h->touchUp(eye.x, eye.y);
        h->advance(1.0);
    }
}

// Each of the eight blushers pulled from the bar lays its own colour on
// both her cheeks: the colour of the tool in hand, as translucent blush over
// her skin; no two blushers give the same cheek.
TEST_P(ShippedScreens, EachBlusherPaintsItsOwnColourOnBothCheeks) {
    std::vector<Rgba> painted;
    for (int page : {5, 6}) {
        for (int place = 1; place <= 4; ++place) {
            SCOPED_TRACE(std::to_string(page) + "," + std::to_string(place));
            ASSERT_NE(enter(), nullptr);
            // The last blusher waits for the third reward.
            for (int i = 0; i < 3; ++i) RewardingService::getInstance()->getRewardClick();
            goPage(page);
            Tool* tool = s->getToolBar()->getTool(page, place);
            ASSERT_NE(tool, nullptr);
            ASSERT_EQ(tool->getChildByTag(MakeUpScene::kRewardBadgeTag), nullptr);
            const Size size = tool->getContentSize();
            const Vec2 cheeks[] = {boneAt("blusher_1"), boneAt("blusher_2")};
            Rgba colour, skin[2];
            {
                const salon_test::DrawnFrame before;
                colour = rgba(before.at(tool->convertToWorldSpace(Vec2(size.width / 2, size.height - 12))));
                skin[0] = rgba(before.at(cheeks[0]));
                skin[1] = rgba(before.at(cheeks[1]));
            }
            const Vec2 from = centreOf(tool);
            h->touchDown(from.x, from.y);
            for (int i = 1; i <= 8; ++i) {
                h->touchMove(from.x + (cheeks[0].x - 30 - from.x) * i / 8, from.y + (cheeks[0].y - from.y) * i / 8);
                h->step();
            }
            for (double x = cheeks[0].x - 30; x <= cheeks[1].x + 30; x += 5) {
                h->touchMove(x, cheeks[0].y + (cheeks[1].y - cheeks[0].y) * (x - cheeks[0].x) / (cheeks[1].x - cheeks[0].x));
                h->step();
            }
            h->touchUp(cheeks[1].x + 30, cheeks[1].y);
            h->advance(0.5);
            constexpr double kBlush = 0xa0 / 255.0;
            const salon_test::DrawnFrame after;
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(side == 0 ? "left cheek" : "right cheek");
                auto over = [&](int paint, int under) {
                    return static_cast<int>(std::lround(paint * kBlush + under * (1 - kBlush)));
                };
                const Rgba want{over(colour.r, skin[side].r), over(colour.g, skin[side].g),
                                over(colour.b, skin[side].b), 255};
                const Rgba seen = rgba(after.at(cheeks[side]));
                EXPECT_TRUE(std::abs(seen.r - want.r) <= 4 && std::abs(seen.g - want.g) <= 4 &&
                            std::abs(seen.b - want.b) <= 4)
                    << seen << " where the tool's colour " << colour << " over " << skin[side] << " gives " << want;
                if (side == 0) painted.push_back(seen);
            }
        }
    }
    for (size_t a = 0; a < painted.size(); ++a)
        for (size_t b = a + 1; b < painted.size(); ++b)
            EXPECT_FALSE(near(painted[a], painted[b])) << "blushers " << a + 1 << " and " << b + 1 << " look alike";
}

// A mascara brush rubbed across both eyes, over the bridge of her nose too,
// leaves lashes over each eye and nothing between them.
TEST_P(ShippedScreens, MascaraAcrossBothEyesLeavesLashesOverEachEyeOnly) {
    ASSERT_NE(enter(), nullptr);
    goPage(4);
    tap(s->getToolBar()->getTool(4, 2));  // a lash style
    h->advance(1.0);
    Tool* brush = s->getToolBar()->getTool(4, 5);
    ASSERT_NE(brush, nullptr);
    const Vec2 lashes = boneAt("eyelash_1");
    pullTo(brush, lashes);
    brushAlong(lashes);
    h->advance(0.5);
    Bone* lashBone = s->getModel()->getBone("eyelash_1");
    Bone* left = s->getModel()->getBone("h_eye_1");
    Bone* right = s->getModel()->getBone("h_eye_2");
    ASSERT_TRUE(lashBone && left && right);
    const Rect eyes[] = {salon_test::worldBox(left->getDisplayRenderNode()),
                         salon_test::worldBox(right->getDisplayRenderNode())};
    const salon_test::ScreenChange paint({lashBone->getDisplayRenderNode()});
    // Lashes fan out a little past the eye they stand on.
    const double margin = 16;
    int overEyes[2] = {0, 0};
    for (int e = 0; e < 2; ++e)
        overEyes[e] = paint.countInside(Rect(eyes[e].getMinX() - margin, lashes.y - 40,
                                             eyes[e].size.width + 2 * margin, 80));
    EXPECT_GT(overEyes[0], 20) << "no lashes over her left eye";
    EXPECT_GT(overEyes[1], 20) << "no lashes over her right eye";
    const Rect between(eyes[0].getMaxX() + margin, lashes.y - 40,
                       eyes[1].getMinX() - eyes[0].getMaxX() - 2 * margin, 80);
    EXPECT_EQ(paint.countInside(between), 0) << "mascara over the bridge of her nose";
    EXPECT_EQ(paint.count(), overEyes[0] + overEyes[1]) << "mascara off her eyes";
}

// Each lash style is one colour: its button on the bar, the mascara brush
// in hand once the style is tapped, and the lashes that brush paints; the
// mascara buttons on the bar show no other style's colour then.
TEST_P(ShippedScreens, EachLashStyleShowsOneColourOnItsButtonTheBrushInHandAndTheLashes) {
    std::vector<Rgba> styles;
    // Colours a child takes for one.
    auto alike = [](const Rgba& x, const Rgba& y) {
        return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)}) <= 24;
    };
    for (int style = 1; style <= 4; ++style) {
        SCOPED_TRACE("style " + std::to_string(style));
        ASSERT_NE(enter(), nullptr);
        goPage(4);
        auto fillOf = [&](int place) {
            Tool* t = s->getToolBar()->getTool(4, place);
            EXPECT_NE(t, nullptr);
            return t ? onScreen(t->convertToWorldSpace(aboveLabel(t))) : Rgba{-1, -1, -1, -1};
        };
        Rgba every[4];
        for (int k = 0; k < 4; ++k) every[k] = fillOf(1 + k);
        Tool* button = s->getToolBar()->getTool(4, style);
        Tool* brush = s->getToolBar()->getTool(4, 5 + (style - 1) % 4);
        ASSERT_TRUE(button && brush);
        const Rgba colour = onScreen(button->convertToWorldSpace(aboveLabel(button)));
        tap(button);
        h->advance(1.0);
        for (int place = 5; place <= 8; ++place) {
            const Rgba onBar = fillOf(place);
            for (int other = 1; other <= 4; ++other) {
                if (other == style) continue;
                EXPECT_FALSE(alike(onBar, every[other - 1]))
                    << "mascara " << place - 4 << " shows " << onBar << ", the colour of style " << other;
            }
        }
        const Vec2 lashes = boneAt("eyelash_1");
        pullTo(brush, lashes);
        h->advance(0.3);
        const Rgba inHand = onScreen(brush->m_pUseImg->convertToWorldSpace(aboveLabel(brush->m_pUseImg)));
        EXPECT_TRUE(near(inHand, colour)) << inHand << " in hand, the style's button " << colour;
        brushAlong(lashes);
        h->advance(0.5);
        // The colour most of the painted lashes show, away from the soft
        // edges of their lines.
        Node* canvas = s->getModel()->getBone("eyelash_1")->getDisplayRenderNode();
        const Size size = canvas->getContentSize();
        const PaintOver seen = paintOver(
            canvas, Rect(lashes.x - size.width / 2, lashes.y - size.height / 2, size.width, size.height), 0);
        EXPECT_GT(seen.points, 50);
        EXPECT_TRUE(near(seen.colour, colour)) << seen.colour << " on her lashes, the style's button " << colour;
        styles.push_back(colour);
    }
    for (size_t a = 0; a < styles.size(); ++a)
        for (size_t b = a + 1; b < styles.size(); ++b)
            EXPECT_FALSE(near(styles[a], styles[b])) << "styles " << a + 1 << " and " << b + 1 << " look alike";
}

// A hair picked in the grid shows as her hair around her face, in the
// colour of its card.
TEST_P(ShippedScreens, APickedHairShowsAroundHerFaceInTheColourOfItsCard) {
    ASSERT_NE(enter(), nullptr);
    goPage(9);
    tap(s->getToolBar()->getTool(9, 1));
    h->advance(0.6);
    ASSERT_GE(s->getGridView()->getMenu()->getChildrenCount(), 3u);
    tap(s->getGridView()->getMenu()->getChildren().at(2));  // hair 3
    h->step();
    // The card's fill, above its label.
    Image* card = new Image();
    ASSERT_TRUE(card->initWithImageFile("content/makeup/hair/icon/3.png"));
    const unsigned char* q = card->getData() + (static_cast<size_t>(10) * card->getWidth() + card->getWidth() / 2) * 4;
    const Rgba colour{q[0], q[1], q[2], 255};
    card->release();
    // Beside her face, level with her eyes.
    const Rgba seen = onScreen(Vec2(boneAt("hair_1").x - 200, boneAt("h_eye_1").y));
    EXPECT_TRUE(near(seen, colour)) << seen << " " << colour;
}

// Every grid opens in a panel clear of the tool bar (the bottom 205 points
// of the screen) and of the screen's edges, showing at least three whole
// cards and none cut at its edges, each as its icon looks.
TEST_P(ShippedScreens, EachGridShowsWholeCardsInAPanelClearOfTheBar) {
    ASSERT_NE(enter(), nullptr);
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Rect screen(origin.x, origin.y + 205, visible.width, visible.height - 205);
    for (const auto& where : MakeUpScene::kGridTools) {
        const int page = where[0], place = where[1];
        SCOPED_TRACE(std::to_string(page) + "," + std::to_string(place));
        if (s->getCurrentPage() != page) goPage(page);
        tap(s->getToolBar()->getTool(page, place));
        h->advance(0.6);
        ASSERT_TRUE(s->getItemBg() && s->getItemBg()->isVisible());
        EXPECT_TRUE(inside(worldBox(s->getItemBg()), screen));
        PLGridView* grid = s->getGridView();
        const Rect view = worldBox(grid);
        const Rect panel = worldBox(s->getItemBg());
        // What is seen of the panel, when its picture is its own widget.
        ui::Widget* face = ui::Helper::seekWidgetByName(s->getItemBg(), "item_panel");
        int whole = 0;
        for (Node* card : grid->getMenu()->getChildren()) {
            const Rect box = worldBox(card);
            if (!box.intersectsRect(view)) continue;
            EXPECT_TRUE(inside(box, view) && inside(box, panel)) << "a card cut at the panel's edge";
            if (face) {
                EXPECT_TRUE(inside(box, worldBox(face))) << "a card over the edge of the panel seen";
            }
            ++whole;
            // A point of the icon away from its label.
            Sprite* picture = iconOn(card);
            ASSERT_NE(picture, nullptr);
            const Vec2 spot = aboveLabel(picture);
            Image* image = new Image();
            ASSERT_TRUE(image->initWithImageFile(picture->getTexture()->getPath()));
            const unsigned char* q = image->getData() +
                                     (static_cast<size_t>(image->getHeight() - 1 - static_cast<int>(spot.y)) *
                                          image->getWidth() +
                                      static_cast<int>(spot.x)) *
                                         4;
            const Rgba want{q[0], q[1], q[2], 255};
            image->release();
            const Rgba seen = onScreen(picture->convertToWorldSpace(spot));
            EXPECT_TRUE(near(seen, want)) << seen << " " << want;
        }
        EXPECT_GE(whole, 3);
        tap(s->getToolBar()->getTool(page, place));  // closes the grid
        h->advance(0.3);
    }
}

// On the last page, where she stands smaller, the earrings she picks hang
// at her ears whole beside the open choice panel: nothing of the panel lies
// over either of them.
TEST_P(ShippedScreens, ThePickedEarringsAreSeenWholeBesideTheOpenPanel) {
    ASSERT_NE(enter(), nullptr);
    goPage(10);
    h->advance(0.3);  // she has shrunk
    tap(s->getToolBar()->getTool(10, 1));
    h->advance(0.6);
    ASSERT_TRUE(s->getItemBg() && s->getItemBg()->isVisible());
    const auto& cards = s->getGridView()->getMenu()->getChildren();
    ASSERT_GE(cards.size(), 2u);
    tap(cards.at(1));
    h->advance(0.5);
    ASSERT_TRUE(s->getItemBg()->isVisible()) << "the pick closed the panel";
    for (const char* bone : {"earings_1", "earings_2"}) {
        SCOPED_TRACE(bone);
        Node* earring = s->getModel()->getBone(bone)->getDisplayRenderNode();
        ASSERT_NE(earring, nullptr);
        double alone = 0;
        {
            const salon_test::OnlyShown only(earring);
            alone = salon_test::ScreenChange({earring}).area();
        }
        ASSERT_GT(alone, 100) << "no earring to be seen";
        EXPECT_GE(salon_test::ScreenChange({earring}).area() / alone, 0.99) << "part of it is hidden";
    }
}

// On every page each tool stands inside the page; the pages with eight
// tools leave nothing of theirs on the next page's screen.
TEST_P(ShippedScreens, EveryPageKeepsItsToolsOnItsOwnScreen) {
    ASSERT_NE(enter(), nullptr);
    ToolPageControl* bar = s->getToolBar();
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    for (int page = 1; page <= bar->getPageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        if (s->getCurrentPage() != page) goPage(page);
        for (int i = 1; Tool* tool = bar->getTool(page, i); ++i) {
            const Rect box = worldBox(tool);
            EXPECT_GE(box.getMinX(), origin.x - 0.01) << "tool " << i;
            EXPECT_LE(box.getMaxX(), origin.x + visible.width + 0.01) << "tool " << i;
        }
        if (page == 1) continue;
        // The left edge of this page's screen, at the tools' height, with
        // and without the page before.
        Tool* first = bar->getTool(page, 1);
        ASSERT_NE(first, nullptr);
        const Vec2 edge(origin.x + 1, centreOf(first).y);
        const Rgba shown = onScreen(edge);
        Node* before = bar->getPages().at(static_cast<size_t>(page - 2));
        before->setVisible(false);
        const Rgba alone = onScreen(edge);
        before->setVisible(true);
        EXPECT_TRUE(near(shown, alone)) << shown << " " << alone;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ShippedScreens, ::testing::Values(Frame{640, 960}, Frame{1080, 1920}), frameName);

}  // namespace
}  // namespace makeup_test
