// RenderTexture: an off-screen canvas that nodes are drawn into.
//
// Rules:
// - create(w, h[, format, depthStencil]): whole-pixel sizes (> 0); the
//   format is recorded (texels are RGBA8, see Texture2D) and depth/stencil
//   are accepted and ignored. The initial content is (0,0,0,0).
// - Drawing space: origin bottom-left, y up, one point per pixel: texture
//   pixel (0,0) is point (0,0). The texture stores the bottom row first (row
//   0 = y 0), so getSprite() is flipped vertically to show it upright, and a
//   plain sprite made on getSprite()->getTexture() shows it upside down.
// - begin() pushes the canvas as the renderer's target; between begin() and
//   end() visiting a node draws its subtree with its own node-to-parent
//   transform only (its parents' transforms are not applied): visit it with
//   the identity as parent transform, e.g. node->visit(renderer,
//   AffineTransform::IDENTITY, 0) or RenderTexture::visitNode(node).
//   begin/end pairs nest; end() without begin() logs and does nothing.
// - clear(r,g,b,a) fills the canvas at once, inside or outside begin/end
//   (values as given: the caller passes premultiplied colour);
//   beginWithClear = begin + clear.
// - Drawing is immediate, so the canvas holds every stamp as soon as its
//   draw returns and Renderer::render() has nothing left to do.
// - The render texture is a node; its sprite (not a child, anchor 0.5 at
//   (0,0)) is drawn centred on the node's origin. The sprite's colour and
//   opacity change only how the canvas is shown, never its pixels. Blend of
//   the sprite: (ONE, ONE_MINUS_SRC_ALPHA). Children of a render texture
//   are visited for their transforms but not drawn on screen (engines draw
//   them only into the canvas, on request).
// - newImage(flipImage = true): a new Image (count 1, the caller releases)
//   of the canvas rows top to bottom (upright), RGBA, premultiplied as
//   stored; flipImage = false gives the storage order (bottom row first).
// - saveToFile(name[, format], isRGB): PNG or JPEG by extension or format; a
//   relative name is put under FileUtils' writable path (as engines do).
//   Returns whether the file was written; the callback, if any, is called at
//   once with the full path.
// - The texture outlives the render texture while a sprite holds it.
#pragma once

#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

constexpr unsigned GL_DEPTH24_STENCIL8_ = 0x88F0;
#ifndef GL_DEPTH24_STENCIL8
#define GL_DEPTH24_STENCIL8 0x88F0
#endif

class RenderTexture : public Node {
public:
    static RenderTexture* create(int w, int h);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, unsigned depthStencilFormat);
    ~RenderTexture() override;

    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned depthStencilFormat = 0);

    std::string getDescription() const override { return "RenderTexture"; }

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    void clear(float r, float g, float b, float a);
    void clearDepth(float) {}
    void clearStencil(int) {}

    // Visits `node` into the canvas (begin/end around it when not begun).
    void visitNode(Node* node);

    Sprite* getSprite() const { return m_sprite; }
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return m_texture; }
    int getPixelsWide() const;
    int getPixelsHigh() const;

    Image* newImage(bool flipImage = true);

    using SaveCallback = std::function<void(RenderTexture*, const std::string&)>;
    bool saveToFile(const std::string& filename, bool isRGB = true, const SaveCallback& callback = nullptr);
    bool saveToFile(const std::string& filename, Image::Format format, bool isRGB = true,
                    const SaveCallback& callback = nullptr);

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    RenderTexture();

    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    int m_beginDepth = 0;
    Texture2D::PixelFormat m_format = Texture2D::PixelFormat::RGBA8888;
};

}  // namespace engine
