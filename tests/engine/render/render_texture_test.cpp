// Render textures, sprites and the director's frame: orientation, direct
// visits, flips, frames, display-only colour, saving, screen capture.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace render_test;

namespace {

const Px kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Px kClear{0, 0, 0, 0};

// Pixel (x, y) of an image read back with rows top to bottom, y counted up.
Px imagePx(Image* img, int x, int y) {
    // With a height of 480, y = 5 reads row 480 - 1 - 5 = 474, and y = 0 reads the last row.
    const int row = img->getHeight() - 1 - y;
    // Four bytes per pixel are assumed, so the image must be 32 bit. The casts widen before the
    // multiplication, so the offset is not computed in int.
    const unsigned char* d = img->getData() + (size_t(row) * size_t(img->getWidth()) + size_t(x)) * 4;
    return {d[0], d[1], d[2], d[3]};
}

// Texel (x, y) of a render texture in its drawing space (row 0 = bottom).
Px rtPx(RenderTexture* rt, int x, int y) { return unpack(rt->getTexture()->texelAt(x, y)); }

// The corner anchor makes the sprite cover exactly the pixel whose bottom-left corner is (x, y).
// With the default centre anchor a 1 x 1 sprite at whole coordinates would straddle four pixels.
Sprite* pixelSprite(Px p, double x, double y) {
    Sprite* s = Sprite::createWithTexture(solidTexture(1, 1, p));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    return s;
}

}  // namespace

using RenderTextureTest = RenderTest;

// Both ways of clearing are covered: clear() outside any begin/end pair, and beginWithClear() with
// nothing drawn before end().
TEST_F(RenderTextureTest, StartsTransparentAndClears) {
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(3, 2, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 3);
    EXPECT_EQ(rt->getPixelsHigh(), 2);
    EXPECT_EQ(rtPx(rt, 2, 1), kClear);
    rt->clear(1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(rtPx(rt, 0, 0), kRed);
    rt->beginWithClear(0, 0, 1, 1);
    rt->end();
    EXPECT_EQ(rtPx(rt, 2, 1), kBlue);
    // A zero side is refused with null instead of giving an empty canvas.
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
}

// Red and green sit in opposite corners of an otherwise clear canvas, so a vertical flip anywhere
// on the way moves both to places where the checks miss them.
TEST_F(RenderTextureTest, NewImageIsUprightAndItsSpriteIsFlipped) {
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->begin();
    pixelSprite(kRed, 0, 0)->visit(renderer(), AffineTransform::IDENTITY, 0);    // bottom-left
    pixelSprite(kGreen, 3, 3)->visit(renderer(), AffineTransform::IDENTITY, 0);  // top-right
    rt->end();
    renderer()->render();
    // storage: bottom row first
    EXPECT_EQ(unpack(rt->getTexture()->getPixels()[0]), kRed);
    // Without an argument newImage() turns the rows over. In this 4 x 4 image the last row starts
    // at pixel 3 * 4 = 12, so the red pixel is at byte 12 * 4 = 48. The caller owns the image and
    // has to release it.
    Image* up = rt->newImage();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getBitPerPixel(), 32);
    EXPECT_TRUE(up->hasAlpha());
    // rows top to bottom: the red pixel is in the last row
    EXPECT_EQ((Px{up->getData()[12 * 4], up->getData()[12 * 4 + 1], up->getData()[12 * 4 + 2],
                  up->getData()[12 * 4 + 3]}),
              kRed);
    // y = 3 is row 0 here, so green is the last pixel of the first row.
    EXPECT_EQ(imagePx(up, 3, 3), kGreen);
    up->release();
    // Passing false keeps the bottom row first, so byte 0 is the red channel of the bottom-left
    // pixel. In the upright image the same byte belongs to the clear top-left pixel and is 0.
    Image* raw = rt->newImage(false);
    EXPECT_EQ(raw->getData()[0], 255);  // storage order
    raw->release();

    // its own sprite shows it upright; a plain sprite on its texture upside down
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    RenderTexture* view = RenderTexture::create(4, 4);
    view->begin();
    // The corner anchor lays the 4 x 4 sprite exactly over the canvas; centred on (0, 0) it would
    // show just a quarter of itself.
    rt->getSprite()->setAnchorPoint(Vec2(0, 0));
    rt->getSprite()->visit(renderer(), AffineTransform::IDENTITY, 0);
    view->end();
    EXPECT_EQ(rtPx(view, 0, 0), kRed);
    EXPECT_EQ(rtPx(view, 3, 3), kGreen);
    // Transparent texels leave what lies beneath them, so without this clear the first drawing
    // would still show through the second.
    view->clear(0, 0, 0, 0);
    // A new sprite has no flip set. It puts texel row 0, which holds red, at the top, so red moves
    // from (0, 0) to (0, 3) and green from (3, 3) to (3, 0).
    Sprite* plain = Sprite::createWithTexture(rt->getSprite()->getTexture());
    plain->setAnchorPoint(Vec2(0, 0));
    view->begin();
    plain->visit(renderer(), AffineTransform::IDENTITY, 0);
    view->end();
    EXPECT_EQ(rtPx(view, 0, 3), kRed);
    EXPECT_EQ(rtPx(view, 3, 0), kGreen);
}

// The parent's offset and scale are there to be ignored. If they were applied, the child's centre
// would land at (100 + 3 * 2, 100 + 3 * 3) = (106, 109), far outside the 6 x 6 canvas.
TEST_F(RenderTextureTest, ANodeVisitedDirectlyUsesOnlyItsOwnTransform) {
    AutoreleasePool pool;
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(3);
    Sprite* child = Sprite::createWithTexture(solidTexture(2, 2, kBlue));
    // A 2 x 2 sprite centred on (2, 3) covers x from 1 to 3 and y from 2 to 4, which is pixels (1,
    // 2) to (2, 3).
    child->setPosition(2, 3);  // centre; anchor (0.5, 0.5)
    parent->addChild(child);
    Sprite* grandchild = pixelSprite(kRed, 0, 0);  // at the child's bottom-left corner
    child->addChild(grandchild);
    RenderTexture* rt = RenderTexture::create(6, 6);
    rt->begin();
    child->visit(renderer(), AffineTransform::IDENTITY, 0);
    rt->end();
    // The grandchild's local (0, 0) is the child's corner, canvas pixel (1, 2). Red there shows
    // that the child's transform reaches its own children and that they are drawn after it.
    EXPECT_EQ(rtPx(rt, 1, 2), kRed);  // grandchild on top at (1,2)
    EXPECT_EQ(rtPx(rt, 2, 3), kBlue);
    EXPECT_EQ(rtPx(rt, 0, 0), kClear);
    // This pixel lies diagonally just past the child's top-right one, so a child drawn too large
    // or one pixel off would colour it.
    EXPECT_EQ(rtPx(rt, 3, 4), kClear);
    // visitNode does the same, beginning and ending itself
    rt->clear(0, 0, 0, 0);
    rt->visitNode(child);
    EXPECT_EQ(rtPx(rt, 2, 3), kBlue);
    // Depth 0 means that the begin and end calls, including those inside visitNode, were balanced
    // and drawing goes to the default target again.
    EXPECT_EQ(renderer()->getRenderTargetDepth(), 0u);
}

// Tint and opacity belong to the sprite that shows the canvas. The stored texels are compared with
// white both before and after it is displayed.
TEST_F(RenderTextureTest, SpriteColourAndOpacityChangeOnlyTheDisplay) {
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->clear(1, 1, 1, 1);
    rt->getSprite()->setOpacity(128);
    rt->getSprite()->setColor(Color3B(255, 0, 0));
    EXPECT_EQ(rtPx(rt, 0, 0), kWhite);
    // shown into another canvas: half opacity, red tint
    RenderTexture* screen = RenderTexture::create(2, 2);
    rt->setPosition(1, 1);  // the sprite is centred on the node
    screen->begin();
    rt->visit(renderer(), AffineTransform::IDENTITY, 0);
    screen->end();
    // The white texel is tinted to red 255 and then scaled by opacity 128. Colours are
    // premultiplied, so red becomes 255 * 128 / 255 = 128, equal to alpha, and the clear canvas
    // beneath adds nothing.
    EXPECT_EQ(rtPx(screen, 0, 0), (Px{128, 0, 0, 128}));
    EXPECT_EQ(rtPx(rt, 1, 1), kWhite);
}

TEST_F(RenderTextureTest, SpriteFlipsFramesAndRotatedFrames) {
    AutoreleasePool pool;
    // 3 x 2 texture: row 0 red green blue, row 1 white red green
    Texture2D* t = makeTexture(3, 2, {pack(kRed), pack(kGreen), pack(kBlue), pack(kWhite), pack(kRed), pack(kGreen)});
    // Each call draws on a new, transparent 3 x 3 canvas, so no earlier picture can show through.
    // The lambda also changes the sprite's anchor, which puts its bottom-left corner at the canvas
    // origin.
    auto draw = [&](Sprite* s) {
        RenderTexture* rt = RenderTexture::create(3, 3);
        s->setAnchorPoint(Vec2(0, 0));
        rt->visitNode(s);
        return rt;
    };
    Sprite* s = Sprite::createWithTexture(t);
    EXPECT_EQ(s->getContentSize(), Size(3, 2));
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    RenderTexture* rt = draw(s);
    // The picture is 2 high and fills canvas rows 0 and 1, so its top row is at y = 1 and not at y
    // = 2.
    EXPECT_EQ(rtPx(rt, 0, 1), kRed);    // texel row 0 is the top
    EXPECT_EQ(rtPx(rt, 0, 0), kWhite);
    s->setFlippedX(true);
    rt = draw(s);
    // Mirrored, the top row reads blue green red.
    EXPECT_EQ(rtPx(rt, 0, 1), kBlue);
    // The horizontal flip is undone first so that the vertical one is tested alone. With both set,
    // (0, 1) would show green instead of white.
    s->setFlippedX(false);
    s->setFlippedY(true);
    rt = draw(s);
    EXPECT_EQ(rtPx(rt, 0, 1), kWhite);

    // a sub-rectangle frame
    SpriteFrame* f = SpriteFrame::createWithTexture(t, Rect(1, 0, 2, 1));
    // The frame's rectangle counts texel rows from the top of the picture: x 1 to 2 of row 0 is
    // green, blue.
    Sprite* fs = Sprite::createWithSpriteFrame(f);
    EXPECT_EQ(fs->getContentSize(), Size(2, 1));
    EXPECT_TRUE(fs->isFrameDisplayed(f));
    rt = draw(fs);
    EXPECT_EQ(rtPx(rt, 0, 0), kGreen);
    EXPECT_EQ(rtPx(rt, 1, 0), kBlue);
    // The frame read back is compared by texture and rectangle, not by pointer.
    SpriteFrame* copy = fs->getSpriteFrame();
    EXPECT_EQ(copy->getTexture(), t);
    EXPECT_EQ(copy->getRect(), Rect(1, 0, 2, 1));

    // a rotated frame: a 2 x 1 picture stored turned clockwise lies in
    // column 0 with its left pixel on top (red) and its right one below
    // (white); the sprite shows it upright again
    SpriteFrame* rot = SpriteFrame::createWithTexture(t, Rect(0, 0, 2, 1), true, Vec2(), Size(2, 1));
    Sprite* rs = Sprite::createWithSpriteFrame(rot);
    // A rotated frame's rectangle gives the upright size, 2 x 1, although the picture takes up 1 x
    // 2 texels of the texture.
    EXPECT_EQ(rs->getContentSize(), Size(2, 1));
    rt = draw(rs);
    EXPECT_EQ(rtPx(rt, 0, 0), kRed);
    EXPECT_EQ(rtPx(rt, 1, 0), kWhite);
    // Red one pixel up would mean that the frame was drawn two high, as it is stored.
    EXPECT_EQ(rtPx(rt, 0, 1), kClear);

    // by name through the frame cache
    SpriteFrameCache::getInstance()->addSpriteFrame(f, "test_frame.png");
    Sprite* named = Sprite::createWithSpriteFrameName("test_frame.png");
    ASSERT_NE(named, nullptr);
    EXPECT_TRUE(named->isFrameDisplayed(f));
    // The capture starts after the successful lookup, so the single line expected below comes from
    // the missing name.
    LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    // The frame cache is shared, so the test takes its own entry out again.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("test_frame.png");
}

TEST_F(RenderTextureTest, EmptySpritesProgramsAndBlendFunctions) {
    AutoreleasePool pool;
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->getTexture(), nullptr);
    RenderTexture* rt = RenderTexture::create(2, 2);
    // A sprite without a texture can be visited and leaves the canvas clear.
    rt->visitNode(empty);
    EXPECT_EQ(rtPx(rt, 0, 0), kClear);
    // program state is per sprite
    Sprite* a = Sprite::createWithTexture(solidTexture(1, 1, kRed));
    Sprite* b = Sprite::createWithTexture(solidTexture(1, 1, kRed));
    EXPECT_EQ(a->getGLProgram(),
              GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    GLProgram* p = GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert,
                                                   shaders::positionTextureColorFrag);
    // Both sprites get the same program object, yet each keeps its own state, so a uniform set
    // through one must not turn up in the other.
    a->setGLProgram(p);
    b->setGLProgram(p);
    EXPECT_EQ(a->getGLProgram(), p);
    EXPECT_NE(a->getGLProgramState(), b->getGLProgramState());
    a->getGLProgramState()->setUniformFloat("x", 1);
    EXPECT_FALSE(b->getGLProgramState()->hasUniform("x"));
    // erase blend through a sprite
    rt->clear(1, 1, 1, 1);
    Sprite* eraser = Sprite::createWithTexture(solidTexture(1, 1, {0, 0, 0, 0}));
    eraser->setAnchorPoint(Vec2(0, 0));
    // The result is source * 0 + destination * source alpha. The eraser's alpha is 0, so white
    // becomes fully clear, while the default blend would have left it white. The eraser is 1 x 1,
    // so pixel (1, 0) stays as it was.
    eraser->setBlendFunc({GL_ZERO, GL_SRC_ALPHA});
    rt->visitNode(eraser);
    EXPECT_EQ(rtPx(rt, 0, 0), kClear);
    EXPECT_EQ(rtPx(rt, 1, 0), kWhite);
}

TEST_F(RenderTextureTest, SaveToFileGoesUnderTheWritablePath) {
    AutoreleasePool pool;
    RenderTexture* rt = RenderTexture::create(5, 3);
    rt->clear(0, 1, 0, 1);
    std::string reported;
    // The callback gets the full path and has already run when saveToFile returns, since the next
    // line reads what it stored.
    ASSERT_TRUE(rt->saveToFile("canvas.png", false, [&](RenderTexture*, const std::string& p) { reported = p; }));
    EXPECT_EQ(reported, root + "writable/canvas.png");
    ASSERT_TRUE(rt->saveToFile("canvas.jpg"));
    for (const char* name : {"canvas.png", "canvas.jpg"}) {
        auto* img = new Image();
        ASSERT_TRUE(img->initWithImageFile(root + "writable/" + name)) << name;
        EXPECT_EQ(img->getWidth(), 5);
        EXPECT_EQ(img->getHeight(), 3);
        // Byte 1 is the green channel of the first pixel. JPEG is lossy, hence the tolerance of 2.
        EXPECT_NEAR(img->getData()[1], 255, 2) << name;
        img->release();
    }
}

class FrameTest : public RenderTest {
protected:
    // Starts from the default options and changes the frame size alone, which makes the scale from
    // design to frame 0.5.
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = Size(320, 480);  // half the design size
        return o;
    }
};

// The sprite covers design units 10 to 14 on both axes, which is 5 to 7 in the frame. Pixels 5 and
// 6 are therefore red, while 4 and 7 on either side keep the background.
TEST_F(FrameTest, DrawFrameScalesDesignToFrameAndCapturesTheScreen) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(solidTexture(4, 4, kRed));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    scene->addChild(s);
    h->runScene(scene);
    Image* img = utils::captureScreenImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 320);
    EXPECT_EQ(img->getHeight(), 480);
    EXPECT_EQ(imagePx(img, 5, 5), kRed);
    EXPECT_EQ(imagePx(img, 6, 6), kRed);
    EXPECT_EQ(imagePx(img, 7, 7), (Px{0, 0, 0, 255}));  // cleared to opaque black
    EXPECT_EQ(imagePx(img, 4, 5), (Px{0, 0, 0, 255}));
    img->release();

    bool called = false, ok = false;
    std::string path;
    // This call just registers the request. The lambda writes to locals by reference, so the frame
    // that answers it must be drawn before the test returns.
    utils::captureScreen(
        [&](bool success, const std::string& p) {
            called = true;
            ok = success;
            path = p;
        },
        "shot.png");
    EXPECT_FALSE(called);  // at the next drawn frame
    h->step();
    ASSERT_TRUE(called);
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, root + "writable/shot.png");
    EXPECT_TRUE(std::filesystem::exists(path));
}
