// Widgets in a drawn frame: a panel's colour and picture, a button's
// picture, children below and above a widget's own drawing, the clipping
// of a clipping panel, and the exit callback.
#include <gtest/gtest.h>

#include "../ui/ContentFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

#include <functional>

using namespace engine;
using namespace engine::ui;

namespace {

// Draws a widget tree by itself into an off-screen texture of 200 x 200 and reads back single
// pixels, so what lies over what is told by plain colours. The drawing tests leave their widgets
// off the scene and need no frame, because the helper visits the node directly. Just the test of
// the enter and exit callbacks puts a widget on the running scene.
class WidgetDrawTest : public content_test::ContentTest {
protected:
    // RGBA of pixel (x, y), y up, when `node` is drawn alone in 200 x 200.
    Color4B pixel(Node* node, int x, int y) {
        RenderTexture* rt = RenderTexture::create(200, 200);
        // Cleared to fully transparent, so an alpha of 0 means that nothing was drawn at that
        // pixel. The visit has to fall between begin and end, and the picture is read back after
        // the end.
        rt->beginWithClear(0, 0, 0, 0);
        node->visit(h->director()->getRenderer(), AffineTransform::IDENTITY, 0);
        rt->end();
        Image* img = rt->newImage(true);
        // The image's rows run from the top while y counts from the bottom, hence 199 - y. Pixel
        // (10, 10) is at (189 * 200 + 10) * 4 = byte 151240. Both x and y must be within 0..199,
        // as nothing checks them.
        const unsigned char* p = img->getData() + (size_t(199 - y) * 200 + size_t(x)) * 4;
        Color4B c(p[0], p[1], p[2], p[3]);
        // The image belongs to the caller. It is released after the four bytes have been copied
        // into the colour, since p points into its data.
        img->release();
        return c;
    }
};

TEST_F(WidgetDrawTest, PanelColourAndButtonPicture) {
    putPng("ui/green.png", 20, 20, 0, 255, 0);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(255, 0, 0));
    Button* b = Button::create("ui/green.png");
    // The 20 x 20 picture covers 40..60 both ways, so (10, 10) shows the panel alone, (50, 50) the
    // button over it, and (150, 150) neither.
    b->setPosition(Vec2(50, 50));
    panel->addChild(b);
    EXPECT_EQ(pixel(panel, 10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(panel, 50, 50), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixel(panel, 150, 150), Color4B(0, 0, 0, 0));
    b->setVisible(false);
    EXPECT_EQ(pixel(panel, 50, 50), Color4B(255, 0, 0, 255));
}

// A child of negative z-order lies under the widget's own drawing (its
// picture or colour), one of z-order 0 or more over it, for every widget
// kind, as for plain nodes.
TEST_F(WidgetDrawTest, ChildrenBelowZeroLieUnderTheWidgetsOwnDrawing) {
    putPng("ui/green.png", 100, 100, 0, 255, 0);
    putPng("ui/blue.png", 40, 40, 0, 0, 255);
    struct Kind {
        const char* name;
        // A factory instead of a ready widget, so that each z-order starts with a new one and no
        // child is left over from the round before.
        std::function<Widget*()> make;
    };
    const Kind kinds[] = {
        {"Button", [] { return Button::create("ui/green.png"); }},
        {"ImageView", [] { return ImageView::create("ui/green.png"); }},
        {"CheckBox", [] { return CheckBox::create("ui/green.png", ""); }},
        {"Layout colour",
         [] {
             Layout* panel = Layout::create();
             panel->setContentSize(Size(100, 100));
             panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
             panel->setBackGroundColor(Color3B(0, 255, 0));
             return panel;
         }},
        {"Layout picture",
         [] {
             Layout* panel = Layout::create();
             panel->setContentSize(Size(100, 100));
             panel->setBackGroundImage("ui/green.png");
             return panel;
         }},
    };
    for (const Kind& kind : kinds) {
        for (int z : {-1, 0, 1}) {
            // The same two checks run for each kind and z-order; this names the failing pair.
            SCOPED_TRACE(std::string(kind.name) + " z " + std::to_string(z));
            Widget* w = kind.make();
            ASSERT_NE(w, nullptr);
            w->setAnchorPoint(Vec2(0, 0));
            w->setPosition(Vec2(50, 50));
            Sprite* child = Sprite::create("ui/blue.png");
            ASSERT_NE(child, nullptr);
            // The widget covers 50..150 and the 40 x 40 child, centred in it, covers 80..120. So
            // (100, 100) lies in both and (60, 60) in the widget alone.
            child->setPosition(Vec2(50, 50));
            w->addChild(child, z);
            const Color4B want = z < 0 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255);
            EXPECT_EQ(pixel(w, 100, 100), want);
            EXPECT_EQ(pixel(w, 60, 60), Color4B(0, 255, 0, 255));
        }
    }
}

TEST_F(WidgetDrawTest, AClippingPanelDrawsItsChildrenOnlyInsideIt) {
    putPng("ui/green.png", 60, 60, 0, 255, 0);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(50, 50));
    Button* b = Button::create("ui/green.png");
    b->setPosition(Vec2(50, 50));  // covers 20..80, half outside
    panel->addChild(b);
    // Shows first that the button does reach beyond the panel, or the 0 after clipping would prove
    // nothing. The panel has no colour of its own, so this alpha comes from the button.
    EXPECT_EQ(pixel(panel, 70, 70).a, 255);
    panel->setClippingEnabled(true);
    EXPECT_EQ(pixel(panel, 70, 70).a, 0);
    EXPECT_EQ(pixel(panel, 30, 30).a, 255);
}

TEST_F(WidgetDrawTest, TheExitCallbackRunsWhenTheWidgetLeavesTheStage) {
    Layout* panel = Layout::create();
    int exits = 0, enters = 0;
    panel->setOnExitCallback([&] { ++exits; });
    panel->setOnEnterCallback([&] { ++enters; });
    scene->addChild(panel);
    // The scene is already running, so adding the panel calls the enter callback at once, without
    // a frame; removing it does the same for exit.
    EXPECT_EQ(enters, 1);
    panel->removeFromParent();
    EXPECT_EQ(exits, 1);
}

}  // namespace
