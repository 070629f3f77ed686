// Widgets in a drawn frame: a panel's colour and picture, a button's
// picture, the clipping of a clipping panel, and the exit callback.
#include <gtest/gtest.h>

#include "../ui/ContentFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetDrawTest : public content_test::ContentTest {
protected:
    // RGBA of pixel (x, y), y up, when `node` is drawn alone in 200 x 200.
    Color4B pixel(Node* node, int x, int y) {
        RenderTexture* rt = RenderTexture::create(200, 200);
        rt->beginWithClear(0, 0, 0, 0);
        node->visit(h->director()->getRenderer(), AffineTransform::IDENTITY, 0);
        rt->end();
        Image* img = rt->newImage(true);
        const unsigned char* p = img->getData() + (size_t(199 - y) * 200 + size_t(x)) * 4;
        Color4B c(p[0], p[1], p[2], p[3]);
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
    b->setPosition(Vec2(50, 50));
    panel->addChild(b);
    EXPECT_EQ(pixel(panel, 10, 10), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(panel, 50, 50), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixel(panel, 150, 150), Color4B(0, 0, 0, 0));
    b->setVisible(false);
    EXPECT_EQ(pixel(panel, 50, 50), Color4B(255, 0, 0, 255));
}

TEST_F(WidgetDrawTest, AClippingPanelDrawsItsChildrenOnlyInsideIt) {
    putPng("ui/green.png", 60, 60, 0, 255, 0);
    Layout* panel = Layout::create();
    panel->setContentSize(Size(50, 50));
    Button* b = Button::create("ui/green.png");
    b->setPosition(Vec2(50, 50));  // covers 20..80, half outside
    panel->addChild(b);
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
    EXPECT_EQ(enters, 1);
    panel->removeFromParent();
    EXPECT_EQ(exits, 1);
}

}  // namespace
