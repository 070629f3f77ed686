// The photo screen's layers that stand over the whole screen, on every frame
// size of the screen table: the open superstar panel and the framed photo
// dim every pixel of the visible screen (or cover it), and a finger put on
// any button seen beneath them (the bar's, the screen's own, the otter)
// reaches nothing there: "map" through the open panel leaves no scene. The
// camera's flash whitens every pixel.
#include <algorithm>
#include <tuple>
#include <vector>

#include "PhotoShippedFixture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "support/DrawnFrame.h"
#include "support/PhoneFrames.h"
#include "support/ScreenChange.h"

namespace photo_test {
namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::ui::Widget;
using salon_test::DrawnFrame;
using salon_test::PhoneFrame;
using salon_test::Pixel;
using salon_test::worldBox;

enum class Layer { SuperstarPanel, FramedPhoto };

const char* layerName(Layer l) { return l == Layer::SuperstarPanel ? "SuperstarPanel" : "FramedPhoto"; }

using LayerCase = std::tuple<PhoneFrame, Layer>;

std::string caseName(const testing::TestParamInfo<LayerCase>& info) {
    return salon_test::frameText(std::get<0>(info.param)) + "_" + layerName(std::get<1>(info.param));
}

class PhotoLayerTest : public PhotoShippedAssetsTest {
protected:
    virtual PhoneFrame frame() const = 0;
    salon_test::Harness::Options options() const override { return salon_test::optionsFor(frame()); }

    void tap(Node* n) {
        ASSERT_NE(n, nullptr);
        const Vec2 at = centre(n);
        h->tap(at.x, at.y);
    }
    // Opens the layer the way the player does and waits until it stands
    // still.
    Widget* open(PhotoScene* p, Layer layer) {
        if (layer == Layer::SuperstarPanel) {
            tap(find(p->getRoot(), "btn_people"));
            h->advance(0.5);
            return p->getChoosePanel();
        }
        tap(find(p->getRoot(), "btn_canmera"));
        h->advance(1.0);  // the flash is over, the photo framed
        return p->getPhotoFrame();
    }
};

class PhotoCoverTest : public PhotoLayerTest, public testing::WithParamInterface<LayerCase> {
protected:
    PhoneFrame frame() const override { return std::get<0>(GetParam()); }
};

TEST_P(PhotoCoverTest, TheLayerDimsTheWholeScreenAndTakesEveryTouchOnIt) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    Widget* layer = open(p, std::get<1>(GetParam()));
    ASSERT_TRUE(layer && layer->isVisible());

    // Every pixel of the frame changes when the layer is there (dimmed, or
    // covered by what it shows), but those black already. The screen's own
    // picture and people make way for plain magenta, so that the framed
    // photo of them is not taken for them.
    {
        const Size visible = engine::Director::getInstance()->getVisibleSize();
        engine::LayerColor* under = engine::LayerColor::create(engine::Color4B(255, 0, 255, 255), visible.width, visible.height);
        ASSERT_NE(under, nullptr);
        p->getParent()->addChild(under, -1);
        p->getBgLayer()->setVisible(false);
        p->getContentLayer()->setVisible(false);
        const DrawnFrame with;
        layer->setVisible(false);
        const DrawnFrame without;
        layer->setVisible(true);
        p->getBgLayer()->setVisible(true);
        p->getContentLayer()->setVisible(true);
        under->removeFromParent();
        ASSERT_TRUE(with.valid() && without.valid());
        ASSERT_EQ(with.width(), static_cast<int>(frame().w));
        ASSERT_EQ(with.height(), static_cast<int>(frame().h));
        int untouched = 0, firstX = -1, firstRow = -1;
        for (int row = 0; row < with.height(); ++row)
            for (int x = 0; x < with.width(); ++x) {
                const Pixel below = without.pixel(x, row);
                if (std::max({below.r, below.g, below.b}) <= 4) continue;
                if (with.pixel(x, row).distance(below) == 0 && !untouched++) firstX = x, firstRow = row;
            }
        EXPECT_EQ(untouched, 0) << "pixels neither dimmed nor covered, the first at (" << firstX << ", row "
                                << firstRow << " from the top)";
    }

    // A finger on any button seen beneath presses nothing there.
    const std::vector<Widget*> beneath = buttonsBeside(p, layer);
    ASSERT_GE(beneath.size(), 4u) << "the bar's and the screen's buttons";
    for (Widget* w : beneath) {
        SCOPED_TRACE(w->getName());
        const Vec2 at = centre(w);
        h->touchDown(at.x, at.y);
        EXPECT_FALSE(w->isHighlighted()) << "a finger at (" << at.x << ", " << at.y << ") presses it through the layer";
        h->touchCancel(at.x, at.y);
    }
    // Nor the otter behind them.
    if (engine::Sprite* otter = p->getMascot()) {
        tap(otter);
        EXPECT_FALSE(p->isWiggling()) << "the otter wiggles at a tap through the layer";
        h->advance(1.0);
        // A tap ends the framed photo's showing; it comes back with the next.
        if (!layer->isVisible()) open(p, std::get<1>(GetParam()));
        ASSERT_TRUE(layer->isVisible());
    }

    // "map" tapped through the layer leaves no scene: the photo goes on.
    Widget* map = nullptr;
    for (Widget* w : beneath)
        if (w->getName() == "pubic_btn_map") map = w;
    ASSERT_NE(map, nullptr);
    tap(map);
    h->advance(2.0);
    EXPECT_EQ(runningLayer<PhotoScene>(), p) << "a tap on map through the layer left the photo";
}

INSTANTIATE_TEST_SUITE_P(ScreenTable, PhotoCoverTest,
                         testing::Combine(testing::ValuesIn(salon_test::kScreenFrames),
                                          testing::Values(Layer::SuperstarPanel, Layer::FramedPhoto)),
                         caseName);

class PhotoFlashTest : public PhotoLayerTest, public testing::WithParamInterface<PhoneFrame> {
protected:
    PhoneFrame frame() const override { return GetParam(); }
};

// The frame after the camera's press is white all over: the flash stands
// over the whole visible screen, bar and buttons included.
TEST_P(PhotoFlashTest, TheFlashWhitensEveryPixel) {
    PhotoScene* p = enter();
    ASSERT_NE(p, nullptr);
    tap(find(p->getRoot(), "btn_canmera"));
    ASSERT_TRUE(p->getFlashLayer() && p->getFlashLayer()->isVisible());
    const DrawnFrame seen;
    ASSERT_TRUE(seen.valid());
    int grey = 0, firstX = -1, firstRow = -1;
    for (int row = 0; row < seen.height(); ++row)
        for (int x = 0; x < seen.width(); ++x) {
            const Pixel px = seen.pixel(x, row);
            if (std::min({px.r, px.g, px.b}) < 235 && !grey++) firstX = x, firstRow = row;
        }
    EXPECT_EQ(grey, 0) << "pixels the flash leaves unlit, the first at (" << firstX << ", row " << firstRow
                       << " from the top)";
}

INSTANTIATE_TEST_SUITE_P(ScreenTable, PhotoFlashTest, testing::ValuesIn(salon_test::kScreenFrames),
                         salon_test::frameName);

}  // namespace
}  // namespace photo_test
