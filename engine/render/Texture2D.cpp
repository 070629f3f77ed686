/*
 * Fills a texture's pixel store from a decoded image or from raw texels, and reads single texels
 * back. Both init paths check their input before they change a member, so a refused call leaves
 * the earlier contents as they were. A refill may reallocate the store, so a pointer taken from
 * getPixels() must not be kept across one.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::atomic<unsigned> g_nextName{1};
}

// fetch_add returns the value before the addition, so the first texture is named 1. The counter is
// atomic, so constructors on different threads still get different names.
Texture2D::Texture2D() : m_name(g_nextName.fetch_add(1)) {}
Texture2D::~Texture2D() = default;

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, PixelFormat::RGBA8888); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (!image || !image->getData() || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: cannot make a texture from an empty image");
        return false;
    }
    const int w = image->getWidth(), h = image->getHeight();
    const size_t n = size_t(w) * size_t(h);
    m_pixels.resize(n);
    const unsigned char* src = image->getData();
    if (image->hasAlpha()) {
        if (image->isPremultipliedAlpha()) {
            std::memcpy(m_pixels.data(), src, n * 4);
        } else {
            // Straight colour is scaled by its alpha: red 200 at alpha 128 gives 200 * 128 / 255 =
            // 100.4, stored as 100.
            for (size_t i = 0; i < n; ++i) {
                const uint32_t a = src[i * 4 + 3];
                m_pixels[i] = packRGBA(mul255(src[i * 4], a), mul255(src[i * 4 + 1], a), mul255(src[i * 4 + 2], a), a);
            }
        }
    } else {
        for (size_t i = 0; i < n; ++i) m_pixels[i] = packRGBA(src[i * 3], src[i * 3 + 1], src[i * 3 + 2], 255);
    }
    m_width = w;
    m_height = h;
    m_format = format == PixelFormat::AUTO ? PixelFormat::RGBA8888 : format;
    m_premultiplied = true;
    return true;
}

bool Texture2D::initWithData(const void* rgbaPremultiplied, int pixelsWide, int pixelsHigh, PixelFormat format) {
    // The product is taken in 64 bits, so it cannot overflow int before it is compared with the
    // limit.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Image::kMaxDimension || pixelsHigh > Image::kMaxDimension ||
        int64_t(pixelsWide) * pixelsHigh > Image::kMaxPixels) {
        log("Texture2D: refused size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    const size_t n = size_t(pixelsWide) * size_t(pixelsHigh);
    m_pixels.assign(n, 0u);
    if (rgbaPremultiplied) std::memcpy(m_pixels.data(), rgbaPremultiplied, n * 4);
    m_width = pixelsWide;
    m_height = pixelsHigh;
    m_format = format == PixelFormat::AUTO ? PixelFormat::RGBA8888 : format;
    m_premultiplied = true;
    return true;
}

uint32_t Texture2D::texelAt(int x, int y) const {
    if (m_pixels.empty()) return 0;
    // With a width of 4, x = -1 reads column 0 and x = 9 reads column 3.
    x = x < 0 ? 0 : (x >= m_width ? m_width - 1 : x);
    y = y < 0 ? 0 : (y >= m_height ? m_height - 1 : y);
    return m_pixels[size_t(y) * size_t(m_width) + size_t(x)];
}

std::string Texture2D::getDescription() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "<Texture2D | Name = %u | Dimensions = %d x %d>", m_name, m_width, m_height);
    return buf;
}

}  // namespace engine
