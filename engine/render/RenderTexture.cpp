/*
 * Gives nodes an off-screen canvas to draw into, shows it on screen through a sprite and exports
 * its pixels as an image. begin and end push and pop the canvas on the Director's renderer; they
 * may nest, and m_beginDepth counts the pushes still open so that the destructor can undo them.
 * visitNode is the short way to draw one node into the canvas, whereas visit puts the finished
 * canvas on screen. clear and newImage work directly on the texture's pixels and need no begin.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace engine {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (m_beginDepth > 0) {
        // Never leave the renderer drawing into a canvas that is gone.
        Renderer* r = Director::getInstance()->getRenderer();
        while (m_beginDepth-- > 0) r->popRenderTarget();
    }
    if (m_sprite) m_sprite->release();
    if (m_texture) m_texture->release();
}

RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, Texture2D::PixelFormat::RGBA8888, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

// The depth and stencil format is accepted but has no effect, since initWithWidthAndHeight ignores
// it.
RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned depthStencilFormat) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned) {
    if (!Node::init()) return false;
    if (w <= 0 || h <= 0) {
        log("RenderTexture: refused size %d x %d", w, h);
        return false;
    }
    auto* tex = new Texture2D();
    if (!tex->initWithData(nullptr, w, h, format)) {
        tex->release();
        return false;
    }
    // Stored before the sprite is made, so that if that fails, create deletes the object and the
    // destructor releases the texture.
    m_texture = tex;
    m_format = format;
    Sprite* sprite = Sprite::createWithTexture(m_texture);
    if (!sprite) return false;
    // The canvas keeps its bottom row first. The flip shows it upright, just as saveToFile asks
    // newImage to reverse the rows.
    sprite->setFlippedY(true);
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    setSprite(sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == m_sprite) return;
    // Retain first, so a sprite kept alive by the old one survives the swap.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
}

int RenderTexture::getPixelsWide() const { return m_texture ? m_texture->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return m_texture ? m_texture->getPixelsHigh() : 0; }

// Until the matching end, whatever the renderer draws lands in this canvas, so each begin needs
// its own end.
void RenderTexture::begin() {
    Director::getInstance()->getRenderer()->pushRenderTarget(m_texture);
    ++m_beginDepth;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

// The depth and stencil values of the longer overloads are ignored; there is just colour to clear.
void RenderTexture::beginWithClear(float r, float g, float b, float a, float) { beginWithClear(r, g, b, a); }

void RenderTexture::beginWithClear(float r, float g, float b, float a, float, int) { beginWithClear(r, g, b, a); }

void RenderTexture::end() {
    // Without this check an extra end would pop a target that someone else had pushed.
    if (m_beginDepth <= 0) {
        log("RenderTexture: end() without begin()");
        return;
    }
    --m_beginDepth;
    Director::getInstance()->getRenderer()->popRenderTarget();
}

// Overwrites each pixel without blending. The components are stored as given: r, g and b are not
// multiplied by a.
void RenderTexture::clear(float r, float g, float b, float a) {
    if (!m_texture) return;
    const uint32_t c = packRGBA(floatToByte(r), floatToByte(g), floatToByte(b), floatToByte(a));
    uint32_t* p = m_texture->getMutablePixels();
    std::fill(p, p + size_t(m_texture->getPixelsWide()) * size_t(m_texture->getPixelsHigh()), c);
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    // Opens the canvas only when no begin is active, so several nodes can be drawn inside one
    // begin and end pair.
    const bool own = m_beginDepth == 0;
    if (own) begin();
    // The identity transform places the node relative to the canvas, whatever its parent's place
    // on screen.
    node->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    if (own) end();
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    // Children keep their transforms current but are not drawn on screen:
    // what a canvas shows is its pixels (engines draw a render texture's
    // children only into it, on request).
    Node::visit(nullptr, parentTransform, parentFlags);
    // The sprite is not a child, so it is visited by hand with this node's transform, after
    // Node::visit has run with the current parent transform.
    if (m_sprite) m_sprite->visit(renderer, m_modelViewTransform, parentFlags);
}

void RenderTexture::draw(Renderer*, const AffineTransform&, uint32_t) {}

// The caller owns the returned image and must release it. Pixels are copied row by row at four
// bytes each, whatever format was asked for; with a flip and h = 4, row 0 is taken from row 3.
Image* RenderTexture::newImage(bool flipImage) {
    if (!m_texture) return nullptr;
    const int w = m_texture->getPixelsWide(), h = m_texture->getPixelsHigh();
    std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4);
    const uint32_t* src = m_texture->getPixels();
    for (int y = 0; y < h; ++y) {
        const int srcRow = flipImage ? h - 1 - y : y;
        std::memcpy(pixels.data() + size_t(y) * size_t(w) * 4, src + size_t(srcRow) * size_t(w), size_t(w) * 4);
    }
    auto* image = new Image();
    image->setPixels(std::move(pixels), w, h, true, true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGB, const SaveCallback& callback) {
    std::string lower = filename;
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The length tests are needed: for a three-letter name, size() - 4 wraps round to npos, which
    // equals rfind's "not found" and would pass as a match. Names with other endings, or none, are
    // saved as PNG.
    const bool jpg = lower.size() >= 4 && (lower.rfind(".jpg") == lower.size() - 4 ||
                                           (lower.size() >= 5 && lower.rfind(".jpeg") == lower.size() - 5));
    return saveToFile(filename, jpg ? Image::Format::JPG : Image::Format::PNG, isRGB, callback);
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGB,
                               const SaveCallback& callback) {
    // This refusal returns before the callback is reached, so the caller learns of it from the
    // result alone.
    if (format != Image::Format::JPG && format != Image::Format::PNG) {
        log("RenderTexture: cannot save %s: only PNG and JPEG are supported", filename.c_str());
        return false;
    }
    std::string path = filename;
    // Relative names go into the writable folder; a path starting with '/' is used as it is.
    if (path.empty() || path[0] != '/') path = FileUtils::getInstance()->getWritablePath() + filename;
    // Keep the extension the format asks for.
    std::string lower = path;
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto endsWith = [&](const char* ext) {
        const size_t n = std::strlen(ext);
        return lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0;
    };
    const bool extOk = format == Image::Format::JPG ? (endsWith(".jpg") || endsWith(".jpeg")) : endsWith(".png");
    // The suffix is added, not swapped: "shot.jpeg" saved as PNG becomes "shot.jpeg.png". The
    // comparison ignores case, so "A.PNG" stays unchanged.
    if (!extOk) path += format == Image::Format::JPG ? ".jpg" : ".png";
    Image* image = newImage(true);
    bool ok = image && image->saveToFile(path, isRGB);
    if (image) image->release();
    // Called before this method returns, after a failed save as well, and with the final path;
    // success is reported only by the return value.
    if (callback) callback(this, path);
    return ok;
}

}  // namespace engine
