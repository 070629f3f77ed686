// The bag module on the shipped asset set: in the bag show the next button
// stands under the map button, clear of the right edge, the bar's map
// button and the scene's own look alike and both go to the street, nothing
// is written on the backgrounds, and the full-screen view of the bag covers
// the screen with its buttons clear of the edges, on every frame size of
// the screen table, as is the first visit's story plate, whole; in the
// design studio every sticker and every pattern looks like its icon in the
// item panel (a sticker's icon has the sticker's shape too), every item and category stands clear of the screen's edges,
// a stroke across a bag's body paints all along the finger's way, and every
// bag shows a line where its paint stops. Nothing is written on a bag, on
// the cloth a pattern paints it with or on a sticker: the carousel's bags
// tell apart by their colours. A sticker's "+" dragged outwards and round
// grows and turns the sticker's own picture with its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "communal/scribble/ScribblePattern.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "other/EditControl.h"
#include "scene/Bag.h"
#include "scene/BagChooseLayer.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "support/DrawnFrame.h"
#include "support/MapButtons.h"
#include "support/ScreenChange.h"
#include "support/ShippedGameFixture.h"

using namespace engine;
using salon_test::DrawnFrame;
using salon_test::Pixel;
using salon_test::ScreenChange;
using salon_test::inside;
using salon_test::worldBox;
using salon_test::PhoneFrame;

namespace {

Vec2 middle(Node* n) {
    const Rect r = worldBox(n);
    return Vec2(r.getMidX(), r.getMidY());
}
std::string text(const Pixel& p) {
    return std::to_string(p.r) + " " + std::to_string(p.g) + " " + std::to_string(p.b);
}
std::string text(const Rect& r) {
    return std::to_string(r.getMinX()) + ".." + std::to_string(r.getMaxX()) + " x " + std::to_string(r.getMinY()) +
           ".." + std::to_string(r.getMaxY());
}
// The visible screen, `margin` points in from every edge.
Rect screenInset(double margin) {
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Size visible = Director::getInstance()->getVisibleSize();
    return Rect(origin.x + margin, origin.y + margin, visible.width - 2 * margin, visible.height - 2 * margin);
}

// A patch of pixels of another colour than the surface it lies on, all
// joined together: a spot of a pattern, an emblem, or a written letter.
struct Mark {
    int pixels;
    int width, height;  // of the box around it, in frame pixels
    // Round spots and emblems fill most of their box and are about as high
    // as wide; the strokes of a letter or a digit leave most of their box
    // bare, or stand as a thin bar.
    bool written() const {
        const double fill = static_cast<double>(pixels) / (width * height);
        return fill < 0.6 || std::max(width, height) > 2.5 * std::min(width, height);
    }
};

// Frame pixels, row by row from the top: which of them a test looks at.
struct FrameArea {
    int width = 0, height = 0;
    std::vector<char> in;
    explicit FrameArea(const DrawnFrame& frame)
        : width(frame.width()), height(frame.height()), in(static_cast<size_t>(width) * height, 0) {}
    bool has(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && in[y * width + x]; }
    void add(const Vec2& world) {
        const Vec2 px = Director::getInstance()->getOpenGLView()->convertPointToFramePixel(world);
        const int x = static_cast<int>(std::floor(px.x)), y = static_cast<int>(std::floor(px.y));
        if (x >= 0 && y >= 0 && x < width && y < height) in[y * width + x] = 1;
    }
    // Keeps only the pixels `by` or more pixels inside the area, clear of
    // the blend along its edge.
    FrameArea inset(int by) const {
        FrameArea out = *this;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool keep = has(x, y);
                for (int dy = -by; dy <= by && keep; ++dy)
                    for (int dx = -by; dx <= by && keep; ++dx) keep = has(x + dx, y + dy);
                out.in[y * width + x] = keep;
            }
        return out;
    }
};

// The colour seen most often in the area (its ground), and the marks on
// that ground: patches of pixels farther than 48 from it. Specks of fewer
// than `least` pixels are left out, and so are patches the area's edge
// cuts off, a third or more of their rim along it (a spot's half or
// sliver); a larger patch crossing the edge is judged by the part inside.
struct MarksSeen {
    Pixel ground;
    std::vector<Mark> marks;
};
MarksSeen marksIn(const DrawnFrame& seen, const FrameArea& area, int least) {
    MarksSeen out;
    std::map<uint32_t, int> counts;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            if (area.has(x, y)) {
                const Pixel p = seen.pixel(x, y);
                ++counts[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
            }
    if (counts.empty()) return out;
    const uint32_t most =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    out.ground = Pixel{static_cast<int>(most >> 16), static_cast<int>(most >> 8 & 0xff), static_cast<int>(most & 0xff), 255};
    auto marked = [&](int x, int y) { return area.has(x, y) && seen.pixel(x, y).distance(out.ground) > 48; };
    std::vector<char> done(area.in.size(), 0);
    for (int y0 = 0; y0 < area.height; ++y0)
        for (int x0 = 0; x0 < area.width; ++x0) {
            if (done[y0 * area.width + x0] || !marked(x0, y0)) continue;
            std::vector<std::pair<int, int>> todo = {{x0, y0}};
            done[y0 * area.width + x0] = 1;
            int n = 0, minX = x0, maxX = x0, minY = y0, maxY = y0, rim = 0, cut = 0;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                ++n;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                bool onRim = false, onCut = false;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (!area.has(nx, ny)) {
                        onRim = onCut = true;
                        continue;
                    }
                    if (!marked(nx, ny)) onRim = true;
                    if (done[ny * area.width + nx] || !marked(nx, ny)) continue;
                    done[ny * area.width + nx] = 1;
                    todo.push_back({nx, ny});
                }
                rim += onRim;
                cut += onCut;
            }
            if (n >= least && cut * 3 < rim) out.marks.push_back({n, maxX - minX + 1, maxY - minY + 1});
        }
    return out;
}
int writtenMarks(const MarksSeen& seen) {
    return static_cast<int>(std::count_if(seen.marks.begin(), seen.marks.end(), [](const Mark& m) { return m.written(); }));
}
// The colour seen most often over a box of world points: a cloth's ground
// under its spots, a sticker's face under its emblem.
Pixel groundIn(const DrawnFrame& seen, const Rect& box) {
    FrameArea area(seen);
    for (double y = box.getMinY(); y < box.getMaxY(); y += 0.5)
        for (double x = box.getMinX(); x < box.getMaxX(); x += 0.5) area.add(Vec2(x, y));
    return marksIn(seen, area, 1).ground;
}
// The middle half of a node's box, either way.
Rect middleHalf(Node* n) {
    const Rect r = worldBox(n);
    return Rect(r.getMinX() + r.size.width * 0.25, r.getMinY() + r.size.height * 0.25, r.size.width * 0.5,
                r.size.height * 0.5);
}
// Specks smaller than a pattern's spot, in frame pixels, on any frame.
int speck() {
    const double scale = Director::getInstance()->getOpenGLView()->getScaleX();
    return static_cast<int>(std::ceil(12 * scale * scale));
}

class BagShowButtons : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
    void TearDown() override {
        if (!root.empty()) BagShowScene::resetBagDesignState();
        salon_test::ShippedGameTest::TearDown();
    }
};

TEST_P(BagShowButtons, NextStandsUnderTheMapClearOfTheEdge) {
    BagShowScene::resetBagDesignState();
    BagShowScene* show = play<BagShowScene>(BagShowScene::scene(), 1.0);
    ASSERT_NE(show, nullptr);
    auto* next = dynamic_cast<ui::Widget*>(show->getChildByName("btnNext"));
    auto* map = dynamic_cast<ui::Widget*>(show->getChildByName("btnMap"));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(map, nullptr);
    const double right = Director::getInstance()->getVisibleSize().width;
    const Rect n = worldBox(next), m = worldBox(map);
    EXPECT_LE(n.getMaxX(), right - 11 + 0.01) << "next reaches " << n.getMaxX() << " of " << right;
    EXPECT_LE(n.getMaxX(), m.getMaxX() + 0.01);
    EXPECT_NEAR(n.getMidX(), m.getMidX(), 0.01);
}

// A tap on the designed bag opens its full-screen view: the view's picture
// covers every pixel of the screen (none of the layout's bare colour shows
// above or below it on a tall phone) and its close and camera buttons are
// seen whole, clear of the screen's edges.
TEST_P(BagShowButtons, TheFullScreenViewCoversTheScreenWithItsButtonsClearOfTheEdges) {
    BagShowScene::resetBagDesignState();
    BagShowScene::s_BagDesignReseted = false;  // no story over the bag
    Bag* designed = Bag::create(2);
    designed->retain();
    BagShowScene::s_Bag = designed;
    BagShowScene* show = play<BagShowScene>(BagShowScene::scene(), 1.5);
    ASSERT_NE(show, nullptr);
    const Vec2 bag = middle(designed->getBaseSprite());
    h->tap(bag.x, bag.y);
    h->advance(0.5);
    ui::Layout* view = show->getDisplayLayout();
    ASSERT_NE(view, nullptr);

    const Color3B bare = view->getBackGroundColor();
    const Pixel bareColour{bare.r, bare.g, bare.b, 255};
    DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    int bareRows = 0;
    for (int row = 0; row < seen.height(); ++row) {
        int bareInRow = 0;
        for (int x = 0; x < seen.width(); ++x)
            if (seen.pixel(x, row).distance(bareColour) < 10) ++bareInRow;
        if (bareInRow > seen.width() / 2) ++bareRows;
    }
    EXPECT_EQ(bareRows, 0) << "frame rows of the view's bare colour of " << seen.height();

    int buttons = 0;
    for (Node* child : view->getChildren()) {
        auto* button = dynamic_cast<ui::Button*>(child);
        if (!button) continue;
        ++buttons;
        const ScreenChange change({button});
        EXPECT_GT(change.count(), 0) << "button " << buttons << " is not seen";
        EXPECT_TRUE(inside(change.bounds(), screenInset(5)))
            << "button " << buttons << " seen at " << text(change.bounds()) << " on a screen of "
            << text(screenInset(0));
    }
    EXPECT_EQ(buttons, 2);  // close and camera
}

// The bar's map button and the bag show's own beside it (the bar drops
// beside it for a banner) are the same button to a child: alike, and both
// go to the street.
TEST_P(BagShowButtons, BothMapButtonsLookAlikeAndLeadToTheStreet) {
    salon_test::expectBothMapButtonsLeadToTheStreet(*h, [this]() -> Node* {
        BagShowScene::resetBagDesignState();
        BagShowScene::s_BagDesignReseted = false;  // no story over the buttons
        return play<BagShowScene>(BagShowScene::scene(), 1.5);
    });
}

// The room's background, the studio's and the full-screen view's picture
// carry nothing written on them, so no caption shows at the top of the
// screen.
TEST_P(BagShowButtons, NothingIsWrittenOnTheBackgrounds) {
    BagShowScene::resetBagDesignState();
    BagShowScene::s_BagDesignReseted = false;
    Bag* designed = Bag::create(2);
    designed->retain();
    BagShowScene::s_Bag = designed;
    BagShowScene* show = play<BagShowScene>(BagShowScene::scene(), 1.5);
    ASSERT_NE(show, nullptr);
    ASSERT_NE(show->getBackground(), nullptr);
    {
        const salon_test::OnlyShown alone(show->getBackground());
        const DrawnFrame seen;
        ASSERT_TRUE(seen.valid());
        EXPECT_EQ(salon_test::unevenRows(seen, 6), 0) << "writing on the bag show's background";
    }
    const Vec2 bag = middle(designed->getBaseSprite());
    h->tap(bag.x, bag.y);
    h->advance(0.5);
    ui::Layout* view = show->getDisplayLayout();
    ASSERT_NE(view, nullptr);
    {
        std::vector<Node*> buttons(view->getChildren().begin(), view->getChildren().end());
        for (Node* b : buttons) b->setVisible(false);
        const salon_test::OnlyShown alone(view);
        const DrawnFrame seen;
        for (Node* b : buttons) b->setVisible(true);
        EXPECT_EQ(salon_test::unevenRows(seen, 6), 0) << "writing on the full-screen view's picture";
    }
    BagDesignScene* studio = play<BagDesignScene>(BagDesignScene::scene(), 2.5);
    ASSERT_NE(studio, nullptr);
    ASSERT_NE(studio->getBackground(), nullptr);
    const salon_test::OnlyShown alone(studio->getBackground());
    const DrawnFrame seen;
    EXPECT_EQ(salon_test::unevenRows(seen, 6), 0) << "writing on the studio's background";
}

// The first visit's story: its plate is seen whole, none of it below the
// bottom of the screen, on every frame size.
TEST_P(BagShowButtons, TheStoryPlateIsSeenWholeOnTheScreen) {
    BagShowScene::resetBagDesignState();
    BagShowScene* show = play<BagShowScene>(BagShowScene::scene(), 1.5);
    ASSERT_NE(show, nullptr);
    ASSERT_NE(show->getStoryNode(), nullptr);
    Sprite* plate = nullptr;
    for (Node* child : show->getStoryNode()->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) plate = sprite;
    ASSERT_NE(plate, nullptr);
    const Rect box = worldBox(plate);
    const ScreenChange seen({plate});
    EXPECT_TRUE(inside(seen.bounds(), screenInset(0)));
    EXPECT_NEAR(seen.bounds().size.height, box.size.height, 1.5)
        << "the plate is seen at " << text(seen.bounds()) << " of " << text(box) << " on a screen of "
        << text(screenInset(0));
    EXPECT_NEAR(seen.bounds().size.width, box.size.width, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Frames, BagShowButtons, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

class BagItems : public salon_test::ShippedGameTest {
protected:
    void TearDown() override {
        if (!root.empty()) BagShowScene::resetBagDesignState();
        salon_test::ShippedGameTest::TearDown();
    }
    // Each of the first three decorations and nameplates tapped in its
    // panel, where its icon is seen: `look` is handed the icon and the
    // sticker it put on the bag, which is taken off again after.
    template <class Look>
    void eachStickerPlaced(BagDesignScene* d, Look look) {
        for (const char* category : {"decorations", "nameplate"}) {
            tapOn(listItem(d->getCategoryList(), category));
            for (int n = 1; n <= 3; ++n) {
                Node* icon = listItem(d->getItemPanel(), category, n);
                ASSERT_NE(icon, nullptr) << category << " " << n;
                const size_t before = d->getStickers().size();
                tapOn(icon);
                ASSERT_EQ(d->getStickers().size(), before + 1);
                EditControl* sticker = d->getStickers().back();
                ASSERT_NE(sticker->getContent(), nullptr);
                look(category, n, icon, sticker);
                sticker->removeFromParent();
            }
        }
    }
    // Each pattern of the three pattern categories chosen in its panel,
    // where its icon is seen: `look` is handed the category, the number
    // and the icon.
    template <class Look>
    void eachPatternChosen(BagDesignScene* d, Look look) {
        for (const char* category : {"animal", "pure", "pope"}) {
            tapOn(listItem(d->getCategoryList(), category));
            for (int n = 1; n <= 3; ++n) {
                Node* icon = listItem(d->getItemPanel(), category, n);
                ASSERT_NE(icon, nullptr) << category << " " << n;
                tapOn(icon);
                look(category, n, icon);
            }
        }
    }
    // The studio with the middle bag of the carousel picked and the
    // category bar slid in.
    BagDesignScene* studio() {
        BagDesignScene* d = play<BagDesignScene>(BagDesignScene::scene(), 2.5);
        if (!d || !d->getCarousel()) return nullptr;
        Node* nearest = nullptr;
        for (int i = 1; i <= 4; ++i) {
            Node* it = d->getCarousel()->getItem(i);
            if (it && (!nearest || std::abs(middle(it).x - 320) < std::abs(middle(nearest).x - 320))) nearest = it;
        }
        const Vec2 at = middle(nearest);
        h->tap(at.x, at.y);
        h->advance(2.0);
        return d->getBag() ? d : nullptr;
    }
    static Node* listItem(ui::ListView* list, const std::string& name, int tag = -1) {
        if (!list) return nullptr;
        for (Node* c : list->getInnerContainer()->getChildren())
            if (c->getName() == name && (tag < 0 || c->getTag() == tag)) return c;
        return nullptr;
    }
    void tapOn(Node* n) {
        const Vec2 at = middle(n);
        h->tap(at.x, at.y);
        h->advance(1.5);
    }
};

class BagItemsOnFrames : public BagItems, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
};

// Every category of the bar and every item of each category's panel, the
// chosen one with its mark, is seen whole and clear of the screen's edges
// while the lists stand still.
TEST_P(BagItemsOnFrames, EveryCategoryAndItemIsSeenClearOfTheScreenEdges) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    const Rect clear = screenInset(4);
    ASSERT_NE(d->getCategoryList(), nullptr);
    const std::vector<Node*> categories(d->getCategoryList()->getInnerContainer()->getChildren().begin(),
                                        d->getCategoryList()->getInnerContainer()->getChildren().end());
    ASSERT_EQ(categories.size(), 5u);
    for (Node* category : categories) {
        tapOn(category);
        ui::ListView* panel = d->getItemPanel();
        ASSERT_NE(panel, nullptr) << category->getName();
        EXPECT_EQ(panel->getInnerContainer()->getChildrenCount(), 3u) << category->getName();
        // The category with its mark and all the panel's items at once: the
        // box around all of them is clear exactly when each one is.
        const ScreenChange seen({category, panel->getInnerContainer()});
        EXPECT_TRUE(inside(seen.bounds(), clear))
            << category->getName() << " and its items seen at " << text(seen.bounds()) << " on "
            << text(screenInset(0));
        tapOn(category);  // closed again for the next
    }
}

// A stroke from the top-left of the bag's body to its bottom-right, as a
// child paints a bag: the paint is seen all along the finger's way, not
// only on its first stretch.
TEST_P(BagItemsOnFrames, AStrokeAcrossTheBodyPaintsAllAlongTheFinger) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    tapOn(listItem(d->getCategoryList(), "pure"));
    ASSERT_NE(d->getItemPanel(), nullptr);
    const Rect body = worldBox(d->getBag()->getBaseSprite());
    // Picture fractions, rows from the top: the body's top-left inner
    // corner to its bottom-right one.
    auto point = [&](double fx, double fy) {
        return Vec2(body.getMinX() + body.size.width * fx, body.getMaxY() - body.size.height * fy);
    };
    const Vec2 from = point(0.15, 0.42), to = point(0.85, 0.88);
    const DrawnFrame before;
    h->drag(from, to, 24);
    h->advance(0.2);
    const DrawnFrame after;
    // Each third of the way: how many of its points took paint.
    for (int third = 0; third < 3; ++third) {
        int painted = 0, points = 0;
        for (double t = 0.04 + third / 3.0; t < (third + 1) / 3.0 - 0.02; t += 0.01, ++points) {
            const Vec2 at = from + (to - from) * t;
            painted += after.at(at).distance(before.at(at)) > 30;
        }
        EXPECT_GE(painted, points * 8 / 10) << "third " << third + 1 << " of the stroke: " << painted << " of "
                                            << points << " points painted";
    }
}

// Whatever pattern a child paints the bag's body with, the body shows the
// pattern's cloth and nothing written on it: its own colour all over and,
// on a patterned cloth, round spots only; no letter or number.
TEST_P(BagItemsOnFrames, NoPatternWritesOnTheBag) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    Sprite* body = d->getBag()->getBaseSprite();
    ASSERT_NE(body, nullptr);
    Image* map = new Image();
    ASSERT_TRUE(map->initWithImageFile("bagDesign/bag/" + std::to_string(d->getBag()->getBagId()) + "/3.png"));
    const int w = map->getWidth(), hgt = map->getHeight();
    std::vector<uint32_t> parts(static_cast<size_t>(w) * hgt, 0);  // picture pixels, rows from the top
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = map->getData() + (static_cast<size_t>(y) * w + x) * 4;
            parts[y * w + x] = p[3] ? (p[0] << 16 | p[1] << 8 | p[2] | 1u << 24) : 0;
        }
    map->release();
    auto part = [&](double px, double py) -> uint32_t {
        const int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
        return x < 0 || y < 0 || x >= w || y >= hgt ? 0 : parts[y * w + x];
    };
    std::vector<uint32_t> kinds;
    for (uint32_t c : parts)
        if (c && std::find(kinds.begin(), kinds.end(), c) == kinds.end()) kinds.push_back(c);
    ASSERT_GE(kinds.size(), 2u);
    auto world = [&](double px, double py) { return body->convertToWorldSpace(Vec2(px, hgt - py)); };

    // For each part, the frame pixels where it is seen, clear of its lines.
    GLView* view = Director::getInstance()->getOpenGLView();
    const int clear = static_cast<int>(std::ceil(6 * view->getScaleX()));
    std::vector<FrameArea> areas;
    {
        const DrawnFrame bare;
        for (uint32_t kind : kinds) {
            FrameArea area(bare);
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x) {
                    const Vec2 local = body->convertToNodeSpace(view->convertFramePixelToPoint(x + 0.5, y + 0.5));
                    area.in[y * area.width + x] = part(local.x, hgt - local.y) == kind;
                }
            areas.push_back(area.inset(clear));
            ASSERT_GT(std::count(areas.back().in.begin(), areas.back().in.end(), 1), 400) << "a part is not seen";
        }
    }
    // Colours a part in as a child does: a stroke along every run of the
    // part on every fourth row of the picture.
    auto colourIn = [&](uint32_t kind) {
        for (int y = 2; y < hgt; y += 4)
            for (int x = 0; x < w;) {
                if (part(x, y) != kind) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end + 1 < w && part(end + 1, y) == kind) ++end;
                h->drag(world(x + 0.5, y + 0.5), world(end + 0.5, y + 0.5), std::max(2, (end - x) / 16));
                x = end + 1;
            }
    };

    eachPatternChosen(d, [&](const char* category, int n, Node*) {
        for (uint32_t kind : kinds) colourIn(kind);
        h->advance(0.2);
        const DrawnFrame seen;
        for (size_t k = 0; k < kinds.size(); ++k) {
            const MarksSeen marks = marksIn(seen, areas[k], speck());
            EXPECT_EQ(writtenMarks(marks), 0) << category << " " << n << ", part " << k + 1 << ": of the "
                                              << marks.marks.size() << " marks on it, some are written";
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Frames, BagItemsOnFrames, ::testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

TEST_F(BagItems, EveryStickerLooksLikeItsIcon) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    eachStickerPlaced(d, [&](const char* category, int n, Node* icon, EditControl* sticker) {
        DrawnFrame seen;
        const Pixel onSticker = groundIn(seen, middleHalf(sticker->getContent()));
        const Pixel onIcon = groundIn(seen, middleHalf(icon));
        EXPECT_LE(onSticker.distance(onIcon), 12)
            << category << " " << n << ": sticker " << text(onSticker) << ", icon " << text(onIcon);
    });
}

// A sticker put on the bag carries no writing: one colour all over, or
// with a round emblem on it.
TEST_F(BagItems, NoStickerCarriesWriting) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    eachStickerPlaced(d, [&](const char* category, int n, Node*, EditControl* sticker) {
        const ScreenChange shown({sticker->getContent()});
        const DrawnFrame seen;
        FrameArea area(seen);
        for (const Vec2& p : shown.points()) area.add(p);
        const double scale = Director::getInstance()->getOpenGLView()->getScaleX();
        const MarksSeen marks = marksIn(seen, area.inset(static_cast<int>(std::ceil(2 * scale))), speck());
        EXPECT_EQ(writtenMarks(marks), 0) << category << " " << n << ": of the " << marks.marks.size()
                                          << " marks on the sticker, some are written";
    });
}

// With nothing written on them, the four bags of the carousel tell apart
// by the colour of their bodies: the strip dragged along brings each into
// the middle, each in a colour of its own.
TEST_F(BagItems, TheCarouselsBagsTellApartByTheirColour) {
    BagDesignScene* d = play<BagDesignScene>(BagDesignScene::scene(), 2.5);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getCarousel(), nullptr);
    std::map<int, Pixel> seenColour;
    for (int drag = 0; drag < 10 && seenColour.size() < 4; ++drag) {
        Node* nearest = nullptr;
        for (int i = 1; i <= 4; ++i) {
            Node* it = d->getCarousel()->getItem(i);
            if (it && (!nearest || std::abs(middle(it).x - 320) < std::abs(middle(nearest).x - 320))) nearest = it;
        }
        ASSERT_NE(nearest, nullptr);
        // Low in the body, below its tab.
        const Rect box = worldBox(nearest);
        seenColour[nearest->getTag()] = DrawnFrame().at(Vec2(box.getMidX(), box.getMinY() + box.size.height * 0.2));
        h->drag(Vec2(420, 300), Vec2(260, 300), 8);
        h->advance(1.5);
    }
    ASSERT_EQ(seenColour.size(), 4u);
    for (auto a = seenColour.begin(); a != seenColour.end(); ++a)
        for (auto b = std::next(a); b != seenColour.end(); ++b)
            EXPECT_GT(a->second.distance(b->second), 20)
                << "bags " << a->first << " and " << b->first << " look alike: " << text(a->second) << ", "
                << text(b->second);
}

// A sticker's icon has the sticker's own shape: where the sticker's
// picture is seen within the box around it, and where it leaves the bag
// showing, the icon's picture is seen and not seen alike.
TEST_F(BagItems, EveryStickersIconHasTheStickersShape) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    // Fractions of the box around what is seen: its corners, the middle of
    // each side, and its middle.
    const Vec2 spots[] = {{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}, {0.5, 0.95},
                          {0.05, 0.6}, {0.95, 0.6}, {0.5, 0.5}};
    auto shape = [&](Node* n) {
        const ScreenChange seen({n});
        const Rect b = seen.bounds();
        std::vector<bool> covered;
        for (const Vec2& f : spots) {
            const Vec2 at(b.getMinX() + b.size.width * f.x, b.getMinY() + b.size.height * f.y);
            covered.push_back(seen.countInside(Rect(at.x - 1.5, at.y - 1.5, 3, 3)) > 0);
        }
        return covered;
    };
    eachStickerPlaced(d, [&](const char* category, int n, Node* icon, EditControl* sticker) {
        const std::vector<bool> ofIcon = shape(icon), ofSticker = shape(sticker->getContent());
        for (size_t k = 0; k < std::size(spots); ++k)
            EXPECT_EQ(ofIcon[k], ofSticker[k]) << category << " " << n << " at " << spots[k].x << ", "
                                               << spots[k].y << " of the box: the sticker "
                                               << (ofSticker[k] ? "shows" : "leaves the bag") << " there";
    });
}

TEST_F(BagItems, EveryPatternPaintsTheColourOfItsIcon) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    Bag* bag = d->getBag();
    const Rect body = worldBox(bag->getBaseSprite());
    eachPatternChosen(d, [&](const char* category, int n, Node* icon) {
        // A patch low on the bag's left, coloured in row by row.
        const Vec2 from(body.getMinX() + body.size.width * 0.2, body.getMinY() + body.size.height * 0.2);
        for (int row = 0; row <= 40; row += 5) h->drag(from + Vec2(0, row), from + Vec2(80, row), 8);
        const DrawnFrame seen;
        const Pixel painted = groundIn(seen, Rect(from.x + 10, from.y + 5, 60, 30));
        const Pixel onIcon = groundIn(seen, middleHalf(icon));
        EXPECT_LE(painted.distance(onIcon), 12)
            << category << " " << n << ": painted " << text(painted) << ", icon " << text(onIcon);
    });
}

// Each bag on its own, painting on: a stroke from the middle of each of
// its regions (read from the region map, 3.png) across the whole bag
// colours that region only (each region gets another pattern), and on
// both sides the paint stops at a line the player sees (the outline
// picture's), not on the bare body.
class BagRegionLines : public salon_test::ShippedGameTest, public ::testing::WithParamInterface<int> {
protected:
    // The bag of that model alone on the stage, in the middle.
    Bag* showAlone(int id) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        Bag* bag = Bag::create(id);
        bag->setPosition(Vec2(320, 480));
        layer->addChild(bag);
        h->runScene(scene);
        h->advance(0.1);
        return bag;
    }
};

TEST_P(BagRegionLines, PaintStopsAtALineOnBothSidesOfItsRegion) {
    const int id = GetParam();
    Bag* bag = showAlone(id);
    ASSERT_NE(bag->getPaintNode(), nullptr);
    bag->setEnableScribble(true);

    Image* map = new Image();
    ASSERT_TRUE(map->initWithImageFile("bagDesign/bag/" + std::to_string(id) + "/3.png"));
    const int w = map->getWidth(), hgt = map->getHeight();
    // A row a quarter down the picture, above the name in its middle.
    const int row = hgt / 4;
    struct Span {
        int from, to;  // picture columns, to exclusive
    };
    std::vector<Span> regions;
    uint32_t last = 0;
    for (int x = 0; x < w; ++x) {
        const unsigned char* p = map->getData() + (static_cast<size_t>(row) * w + x) * 4;
        const uint32_t colour = p[3] ? (p[0] << 16 | p[1] << 8 | p[2] | 1u << 24) : 0;
        if (colour && colour != last) regions.push_back({x, x + 1});
        if (colour && colour == last) regions.back().to = x + 1;
        last = colour;
    }
    map->release();
    ASSERT_GE(regions.size(), 2u);

    Sprite* body = bag->getBaseSprite();
    auto world = [&](double column) { return body->convertToWorldSpace(Vec2(column, hgt - row - 0.5)); };
    const Pixel bare = DrawnFrame().at(world((regions[0].from + regions[0].to) / 2.0));
    int pattern = 0;
    for (const Span& region : regions) {
        SCOPED_TRACE("region " + std::to_string(region.from) + ".." + std::to_string(region.to));
        // Each region its own colour, so one's paint does not run on into
        // a neighbour's.
        ASSERT_TRUE(bag->getPaintNode()->useTarget(
            Sprite::create("bagDesign/design/pure/" + std::to_string(pattern++ % 3 + 1) + ".png")));
        const Vec2 start = world((region.from + region.to) / 2.0);
        const Vec2 right = world(w - 1), left = world(0);
        h->drag(start, right, 12);
        h->drag(start, left, 12);
        DrawnFrame seen;
        const Pixel paint = seen.at(start);
        ASSERT_GT(paint.distance(bare), 40) << "nothing painted: " << text(paint);
        // Outward from the middle: the paint runs to the region's edge, and
        // within a few points past its end a line shows.
        for (const Vec2 end : {right, left}) {
            const Vec2 step = (end - start) * (1.0 / start.distance(end));
            Vec2 at = start;
            while (at.distance(start) < start.distance(end) && seen.at(at).distance(paint) < 24) at = at + step;
            const double paintedTo = std::abs(at.x - start.x);
            const double edge = std::abs((end.x > start.x ? world(region.to) : world(region.from)).x - start.x);
            EXPECT_NEAR(paintedTo, edge, 4) << "paint ends " << paintedTo << " from the middle, the region "
                                            << edge;
            bool line = false;
            for (int k = 0; k < 4 && !line; ++k) {
                const Pixel p = seen.at(at + step * k);
                line = p.distance(bare) > 60 && p.distance(paint) > 60;
            }
            EXPECT_TRUE(line) << "no line where the paint stops, " << paintedTo << " from the middle: "
                              << text(seen.at(at)) << " on a body of " << text(bare);
        }
    }
}

// Nothing is written on a bag: all the ink of its outline picture lies
// along the lines between its parts (the region map's edges, where the
// outline draws its lines). The ink is read off the drawn frame.
TEST_P(BagRegionLines, NothingIsWrittenOnTheBag) {
    const int id = GetParam();
    Bag* bag = showAlone(id);
    ASSERT_NE(bag->getOutlineSprite(), nullptr);

    Image* map = new Image();
    ASSERT_TRUE(map->initWithImageFile("bagDesign/bag/" + std::to_string(id) + "/3.png"));
    const int w = map->getWidth(), hgt = map->getHeight();
    auto colour = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= w || y >= hgt) return 0;
        const unsigned char* p = map->getData() + (static_cast<size_t>(y) * w + x) * 4;
        return p[3] ? (p[0] << 16 | p[1] << 8 | p[2] | 1u << 24) : 0;
    };
    std::vector<Vec2> edges;
    Sprite* body = bag->getBaseSprite();
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            if (c != colour(x + 1, y) || c != colour(x, y + 1))
                edges.push_back(body->convertToWorldSpace(Vec2(x + 1, hgt - y - 1)));
        }
    map->release();
    ASSERT_FALSE(edges.empty());

    const ScreenChange ink({bag->getOutlineSprite()});
    ASSERT_GT(ink.count(), 40) << "the outline is not seen";
    std::vector<Vec2> off;
    const double lineReach = 5;  // a line's half-width and its smoothing, in points
    for (const Vec2& p : ink.points()) {
        bool nearEdge = false;
        for (const Vec2& e : edges)
            if (std::abs(p.x - e.x) <= lineReach && std::abs(p.y - e.y) <= lineReach) {
                nearEdge = true;
                break;
            }
        if (!nearEdge) off.push_back(p);
    }
    EXPECT_EQ(off.size(), 0u) << "ink off the lines, written at " << text(salon_test::boxAround(off));
}

INSTANTIATE_TEST_SUITE_P(Bags, BagRegionLines, ::testing::Values(1, 2, 3, 4));

// A sticker as the player sees it: the pixels of its own picture (world
// points) and where its close button and handle are seen, the frame's
// two corners.
struct StickerSeen {
    std::vector<Vec2> picture;
    Vec2 close, handle;
    Vec2 middle() const { return (close + handle) * 0.5; }
};
StickerSeen seenOf(EditControl* sticker) {
    return {ScreenChange({sticker->getContent()}).points(), ScreenChange({sticker->getCloseButton()}).centre(),
            ScreenChange({sticker->getHandle()}).centre()};
}
double turnOf(const Vec2& v) { return std::atan2(v.y, v.x) * 180 / M_PI; }

// How the sticker's picture follows its frame: the frame seen now against
// the frame seen before gives the scale and turn the player made; the
// picture seen before, grown and turned the same way about the frame's
// middle, must be the picture seen now. Failures name what is off.
void expectPictureFollowsFrame(const StickerSeen& before, const StickerSeen& now, const std::string& what) {
    const Vec2 d0 = before.handle - before.close, d1 = now.handle - now.close;
    const double scale = d1.length() / d0.length();
    const double turn = (turnOf(d1) - turnOf(d0)) * M_PI / 180;
    ASSERT_FALSE(before.picture.empty()) << what << ": the sticker is not seen";
    const double area = static_cast<double>(now.picture.size()) / before.picture.size();
    EXPECT_NEAR(area, scale * scale, 0.1 * scale * scale)
        << what << ": the frame grew " << scale << " times, the sticker's picture covers " << area
        << " times its area";
    // Every pixel of the picture now, taken back by the frame's own scale and
    // turn, lands on the picture as it was.
    GLView* view = Director::getInstance()->getOpenGLView();
    auto pixelOf = [&](const Vec2& p) {
        const Vec2 px = view->convertPointToFramePixel(p);
        return std::make_pair(static_cast<int>(std::floor(px.x)), static_cast<int>(std::floor(px.y)));
    };
    std::set<std::pair<int, int>> was;
    for (const Vec2& p : before.picture) was.insert(pixelOf(p));
    const double c = std::cos(-turn), s = std::sin(-turn);
    int off = 0;
    for (const Vec2& p : now.picture) {
        const Vec2 v = (p - now.middle()) * (1 / scale);
        const auto [x, y] = pixelOf(before.middle() + Vec2(c * v.x - s * v.y, s * v.x + c * v.y));
        bool on = false;
        for (int dy = -1; dy <= 1 && !on; ++dy)
            for (int dx = -1; dx <= 1 && !on; ++dx) on = was.count({x + dx, y + dy}) > 0;
        off += !on;
    }
    EXPECT_LT(off, 0.06 * now.picture.size())
        << what << ": " << off << " of the " << now.picture.size() << " pixels of the sticker lie off its picture "
        << "grown " << scale << " times and turned " << turn * 180 / M_PI << " degrees with its frame";
}

class StickerHandle : public BagItems, public ::testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }

    EditControl* place(BagDesignScene* d, const char* category, int n) {
        tapOn(listItem(d->getCategoryList(), category));
        const size_t before = d->getStickers().size();
        tapOn(listItem(d->getItemPanel(), category, n));
        return d->getStickers().size() == before + 1 ? d->getStickers().back() : nullptr;
    }
    // One finger on the "+" where it is seen, outwards to `grow` times its
    // distance from the frame's middle and round it by `turn` degrees
    // counter-clockwise in the same drag, a move a frame, then let go.
    // Returns where the finger ended.
    Vec2 growAndTurn(const StickerSeen& seen, double grow, double turn) {
        const Vec2 middle = seen.middle(), from = seen.handle - middle;
        const double r0 = from.length(), a0 = std::atan2(from.y, from.x);
        h->touchDown(seen.handle.x, seen.handle.y);
        Vec2 at = seen.handle;
        constexpr int kMoves = 24;
        for (int i = 1; i <= kMoves; ++i) {
            const double t = static_cast<double>(i) / kMoves;
            const double r = r0 * (1 + (grow - 1) * t), a = a0 + turn * t * M_PI / 180;
            at = middle + Vec2(r * std::cos(a), r * std::sin(a));
            h->touchMove(at.x, at.y);
        }
        h->touchUp(at.x, at.y);
        h->step(6);
        return at;
    }
    // The sticker grown and turned by the player; what is seen of it after
    // letting go.
    StickerSeen handleIt(EditControl* sticker, double grow, double turn, const std::string& what) {
        const StickerSeen before = seenOf(sticker);
        const Vec2 finger = growAndTurn(before, grow, turn);
        const StickerSeen now = seenOf(sticker);
        EXPECT_LT(now.handle.distance(finger), 3) << what << ": the frame's \"+\" is not under the finger";
        expectPictureFollowsFrame(before, now, what);
        return now;
    }
    void moveBy(EditControl* sticker, const Vec2& by) {
        const Vec2 at = seenOf(sticker).middle();
        h->drag(at, at + by, 10);
        h->step(6);
    }
};

// The hand play: a decoration and a nameplate each put on the bag, the "+"
// dragged outwards and round; the sticker's own picture grows and turns with
// its frame, also when the player goes back to the first one after handling
// the other.
TEST_P(StickerHandle, TheStickersPictureGrowsAndTurnsWithItsFrame) {
    BagDesignScene* d = studio();
    ASSERT_NE(d, nullptr);
    EditControl* decoration = place(d, "decorations", 1);
    ASSERT_NE(decoration, nullptr);
    moveBy(decoration, Vec2(0, 260));
    handleIt(decoration, 1.35, 40, "decoration, first drag");

    EditControl* nameplate = place(d, "nameplate", 2);
    ASSERT_NE(nameplate, nullptr);
    handleIt(nameplate, 1.3, 35, "nameplate, first drag");
    handleIt(nameplate, 0.8, -60, "nameplate, drawn back in");

    h->advance(1.5);  // both frames have hidden
    handleIt(decoration, 0.85, 30, "decoration, picked again");
}

INSTANTIATE_TEST_SUITE_P(Frames, StickerHandle, ::testing::Values(PhoneFrame{640, 960}, PhoneFrame{1080, 1920}),
                         salon_test::frameName);

}  // namespace
