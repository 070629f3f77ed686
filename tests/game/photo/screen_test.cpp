// The photo screen as the player sees it on the shipped asset set, on a
// short and two tall phone frames: the superstar panel's close button stands
// whole on the screen over no other button, the light that runs over the star
// buttons leaves each button in view, and the mailed picture is the framed
// photo as the screen shows it; the person is told once that the photo was
// saved, and what the mail app would send.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "PhotoShippedFixture.h"
#include "engine/ui/Widget.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

namespace photo_test {
namespace {

using engine::Rect;
using engine::Size;
using engine::ui::Widget;
using salon_test::ScreenChange;
using salon_test::worldBox;

class PhotoScreenTest : public PhotoShippedAssetsTest, public testing::WithParamInterface<salon_test::PhoneFrame> {
protected:
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(GetParam()); }
    void tap(Widget* w) {
        ASSERT_NE(w, nullptr);
        const Vec2 p = centre(w);
        h->tap(p.x, p.y);
    }
    // Opens the superstar panel with the star button and waits till it is
    // open and still.
    void openPanel(PhotoScene* p) {
        tap(find(p->getRoot(), "btn_people"));
        h->advance(0.5);
        ASSERT_TRUE(p->getChoosePanel()->isVisible());
    }
    Widget* barButton(PhotoScene* p, const char* name) const {
        for (engine::Node* child : p->getUILayer()->getChildren())
            if (auto* bar = dynamic_cast<UIButtonLayer*>(child)) return bar->getButton(name);
        return nullptr;
    }
};

TEST_P(PhotoScreenTest, ThePanelsCloseStandsWholeOnTheScreenOverNoOtherButton) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    openPanel(p);
    Widget* close = find(p->getChoosePanel(), "btn_no");
    Widget* next = barButton(p, "pubic_btn_next");
    ASSERT_TRUE(close && next);
    const Size visible = engine::Director::getInstance()->getVisibleSize();
    const Rect box = worldBox(close);
    EXPECT_TRUE(Rect(0, 0, visible.width, visible.height).containsPoint(Vec2(box.getMinX(), box.getMinY())) &&
                Rect(0, 0, visible.width, visible.height).containsPoint(Vec2(box.getMaxX(), box.getMaxY())))
        << "close from (" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", "
        << box.getMaxY() << ") on a " << visible.width << " x " << visible.height << " screen";
    // It lies over no other button of the screen (next, the camera...): a
    // tap on what is seen of one never lands on the close instead.
    const ScreenChange seen({close});
    ASSERT_GT(seen.count(), 0);
    const std::vector<Widget*> others = buttonsBeside(p, p->getChoosePanel());
    ASSERT_TRUE(std::find(others.begin(), others.end(), next) != others.end());
    for (Widget* other : others)
        EXPECT_EQ(seen.countInside(worldBox(other)), 0) << "the close lies over " << other->getName();
    // It closes the panel where it is seen.
    tap(close);
    h->advance(0.5);
    EXPECT_FALSE(p->getChoosePanel()->isVisible());
}

TEST_P(PhotoScreenTest, TheLightLeavesTheStarButtonItLightsInView) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    openPanel(p);
    Widget* first = find(p->getChoosePanel(), "btn_people_1");
    ASSERT_NE(first, nullptr);
    // The light comes 0.8 s after the panel has opened (0.4 s), on star 1,
    // then goes on to star 2 every 0.8 s.
    h->advance(0.8);
    ASSERT_EQ(PhotoScene::s_nHighlightIndex, 2);
    const double lit = ScreenChange({first}).area();
    h->advance(0.8);
    ASSERT_EQ(PhotoScene::s_nHighlightIndex, 3);
    const double plain = ScreenChange({first}).area();
    ASSERT_GT(plain, 0);
    EXPECT_GT(lit, 0.9 * plain) << "lit, the button shows " << lit << " of its " << plain << " square points";
}

TEST_P(PhotoScreenTest, TheMailedPictureIsTheFramedPhotoAsSeen) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    javaside::drainShown();
    tap(find(p->getRoot(), "btn_canmera"));
    h->advance(1.0);  // the flash is over, the photo framed
    ASSERT_TRUE(p->getPhotoFrame()->isVisible());
    EXPECT_EQ(javaside::drainShown(), std::vector<std::string>{"dialog: Save Successfully!"});
    Widget* mask = find(p->getPhotoFrame(), "photo_mask");
    Widget* mail = find(p->getPhotoFrame(), "btn_eamil");
    ASSERT_TRUE(mask && mail);
    // The mail button pulses beside the photo, never over it.
    for (int i = 0; i < 90 && mail->getScale() < 1.19; ++i) h->step();
    ASSERT_GE(mail->getScale(), 1.19);
    EXPECT_EQ(ScreenChange({mail}).countInside(worldBox(mask)), 0) << "the pulsing mail button covers the photo";
    tap(mail);
    // The mail app would open with the picture; the desktop says so.
    EXPECT_EQ(javaside::drainShown(),
              std::vector<std::string>{"dialog: The mail app would open here with \"I took a #Selfie with superstar!\", with "
                                       "the picture Velvet Lantern.png."});
    engine::Image* mailed = new engine::Image();
    ASSERT_TRUE(mailed->initWithImageFile(writable + "sdcard/Velvet Lantern.png"));
    const salon_test::DrawnFrame screen;
    ASSERT_TRUE(screen.valid());
    const Rect framed = worldBox(mask);
    ASSERT_EQ(mailed->getWidth(), static_cast<int>(framed.size.width));
    ASSERT_EQ(mailed->getHeight(), static_cast<int>(framed.size.height));
    // Every mailed pixel against the screen at the same place of the frame.
    const int channels = mailed->hasAlpha() ? 4 : 3;
    int same = 0, all = 0;
    for (int row = 0; row < mailed->getHeight(); ++row)
        for (int x = 0; x < mailed->getWidth(); ++x) {
            const unsigned char* m =
                mailed->getData() + (static_cast<size_t>(row) * mailed->getWidth() + x) * channels;
            const salon_test::Pixel seen = screen.at(Vec2(framed.getMinX() + x + 0.5, framed.getMaxY() - row - 0.5));
            ++all;
            same += seen.distance(salon_test::Pixel{m[0], m[1], m[2], 255}) <= 24;
        }
    mailed->release();
    EXPECT_GT(same, 0.98 * all) << same << " of " << all << " mailed pixels as on the screen";
}

// The open panel's four star buttons are four colours a child tells apart
// at a glance, also while the light runs over them.
TEST_P(PhotoScreenTest, TheFourStarButtonsShowFourDifferentColours) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    openPanel(p);
    // The light comes 0.8 s after the panel has opened; before it, each
    // button shows its own colour; then the first one is lit.
    salon_test::Pixel face[4];
    {
        const salon_test::DrawnFrame seen;
        ASSERT_TRUE(seen.valid());
        for (int n = 1; n <= 4; ++n) {
            Widget* star = find(p->getChoosePanel(), ("btn_people_" + std::to_string(n)).c_str());
            ASSERT_NE(star, nullptr);
            // Left of the middle, clear of its rim and of its writing.
            const engine::Size s = star->getContentSize();
            face[n - 1] = seen.at(star->convertToWorldSpace(Vec2(s.width * 0.12, s.height * 0.5)));
        }
    }
    for (int m = 0; m < 4; ++m)
        for (int n = m + 1; n < 4; ++n)
            EXPECT_GT(face[m].distance(face[n]), 60) << "stars " << m + 1 << " and " << n + 1 << " look alike";
    // The light runs over them one after the other, 0.8 s each: lit, a star
    // is seen lit and still looks like itself, nearer its own colour than
    // any other star's.
    for (int n = 1; n <= 4; ++n) {
        h->advance(0.8);
        ASSERT_EQ(PhotoScene::s_nHighlightIndex, n % 4 + 1);
        Widget* star = find(p->getChoosePanel(), ("btn_people_" + std::to_string(n)).c_str());
        const engine::Size s = star->getContentSize();
        const salon_test::DrawnFrame litFrame;
        const salon_test::Pixel lit = litFrame.at(star->convertToWorldSpace(Vec2(s.width * 0.12, s.height * 0.5)));
        const int own = lit.distance(face[n - 1]);
        EXPECT_GT(own, 30) << "star " << n << " is not seen lit";
        for (int m = 1; m <= 4; ++m)
            if (m != n) {
                EXPECT_LT(own, lit.distance(face[m - 1])) << "star " << n << " lit looks like star " << m;
            }
    }
}

// Each time a superstar is chosen the otter jumps to one of its five places;
// at none of them does a button of the screen lie over it. (Behind her and
// the superstar it may peek out: that is its photo bomb.)
TEST_P(PhotoScreenTest, NoButtonHidesTheOtterAtAnyOfItsPlaces) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Sprite* otter = p->getMascot();
    ASSERT_NE(otter, nullptr);
    const int places = static_cast<int>(p->getMascotPositions().size());
    ASSERT_EQ(places, 5);
    for (int k = 0; k < places; ++k) {
        openPanel(p);
        // The seed that sends the otter to place k.
        long seed = 1;
        for (::srand48(seed); ::lrand48() % places != k; ::srand48(++seed)) ASSERT_LT(seed, 1000);
        ::srand48(seed);
        tap(find(p->getChoosePanel(), "btn_people_1"));
        h->advance(0.6);
        ASSERT_FALSE(p->getChoosePanel()->isVisible());
        ASSERT_EQ(otter->getPosition(), p->getMascotPositions()[static_cast<size_t>(k)]);
        // What the player sees of the otter, with the buttons over it and
        // with them gone.
        const ScreenChange seen({otter});
        engine::Node* buttons = p->getUILayer();
        buttons->setVisible(false);
        const ScreenChange unhidden({otter});
        buttons->setVisible(true);
        ASSERT_GT(unhidden.area(), 0) << "place " << k;
        EXPECT_GE(seen.area(), 0.995 * unhidden.area())
            << "at place " << k << " (" << otter->getPosition().x << ", " << otter->getPosition().y
            << ") buttons hide " << unhidden.area() - seen.area() << " of the otter's " << unhidden.area()
            << " square points";
    }
}

// Where the otter peeks out from behind her, nothing written on it is cut
// off by her outline: what is seen of it is its fur, one colour, bar the
// pixels at its rim and at her outline.
TEST_P(PhotoScreenTest, TheOtterPeekingFromBehindHerCarriesNoCutOffWriting) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Sprite* otter = p->getMascot();
    ASSERT_NE(otter, nullptr);
    const salon_test::DrawnFrame with;
    otter->setVisible(false);
    const salon_test::DrawnFrame without;
    otter->setVisible(true);
    ASSERT_TRUE(with.valid() && without.valid());
    const int w = with.width(), rows = with.height();
    std::vector<char> seen(static_cast<size_t>(w) * rows, 0);
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < w; ++x) seen[static_cast<size_t>(row) * w + x] = with.pixel(x, row).distance(without.pixel(x, row)) >= 16;
    auto at = [&](int x, int row) { return x >= 0 && row >= 0 && x < w && row < rows && seen[static_cast<size_t>(row) * w + x]; };
    // Its fur: the colour most often seen well inside it.
    std::map<std::tuple<int, int, int>, int> colours;
    std::vector<salon_test::Pixel> inner;
    for (int row = 0; row < rows; ++row)
        for (int x = 0; x < w; ++x) {
            bool inside = true;
            for (int dy = -2; dy <= 2 && inside; ++dy)
                for (int dx = -2; dx <= 2 && inside; ++dx) inside = at(x + dx, row + dy);
            if (!inside) continue;
            const salon_test::Pixel px = with.pixel(x, row);
            inner.push_back(px);
            ++colours[{px.r / 8, px.g / 8, px.b / 8}];
        }
    ASSERT_GT(inner.size(), 500u) << "the otter is hardly seen at its first place";
    const auto fur = std::max_element(colours.begin(), colours.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    const salon_test::Pixel furColour{std::get<0>(fur) * 8 + 4, std::get<1>(fur) * 8 + 4, std::get<2>(fur) * 8 + 4, 255};
    const auto written = std::count_if(inner.begin(), inner.end(),
                                       [&](const salon_test::Pixel& px) { return px.distance(furColour) > 24; });
    EXPECT_EQ(written, 0) << written << " of the " << inner.size() << " pixels seen inside the otter are not its fur";
}

INSTANTIATE_TEST_SUITE_P(Frames, PhotoScreenTest, salon_test::phoneFrames(), salon_test::frameName);

}  // namespace
}  // namespace photo_test
