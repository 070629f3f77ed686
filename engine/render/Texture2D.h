// Texture2D: pixels a sprite or a shader samples, held in memory.
//
// Rules:
// - Storage is always premultiplied RGBA8, one uint32_t per texel, bytes in
//   memory R, G, B, A (pixman's a8b8g8r8 on little-endian machines), rows
//   without padding. Row 0 is texture coordinate v = 0. For a picture that
//   is its top row; for a render texture it is the bottom row of its
//   drawing space (the GL convention), which is why a render texture's own
//   sprite is flipped.
// - initWithImage premultiplies straight-alpha images: c' = round(c*a/255)
//   (the renderer's mul255 rule), so hasPremultipliedAlpha() is true for
//   every texture made from a file. RGB images get alpha 255.
// - The requested PixelFormat is recorded only; texels are RGBA8 whatever
//   it says (nothing depends on the reduced formats of a GPU).
// - Sampling (see Renderer.h): nearest (setAliasTexParameters) or bilinear
//   (setAntiAliasTexParameters, the default as in GL engines), always
//   clamped to the edge.
// - 1 point = 1 pixel: getContentSize() == (pixelsWide, pixelsHigh).
// - getName() is a unique non-zero id standing in for a GL texture name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { AUTO, RGBA8888, RGB888, RGB565, A8, I8, AI88, RGBA4444, RGB5A1, DEFAULT = RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    // False (one log line) for an empty image.
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // Premultiplied RGBA8 texels, row 0 first; null data gives a transparent
    // texture. False for a size <= 0 or beyond Image::kMaxDimension.
    bool initWithData(const void* rgbaPremultiplied, int pixelsWide, int pixelsHigh,
                      PixelFormat format = PixelFormat::RGBA8888);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(m_width, m_height); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    PixelFormat getPixelFormat() const { return m_format; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    unsigned getName() const { return m_name; }

    // Filtering.
    void setAliasTexParameters() { m_linear = false; }
    void setAntiAliasTexParameters() { m_linear = true; }
    bool isAntialiased() const { return m_linear; }

    // Texel access. Row 0 = v 0. The mutable form is for render targets.
    const uint32_t* getPixels() const { return m_pixels.data(); }
    uint32_t* getMutablePixels() { return m_pixels.data(); }
    // Premultiplied texel at (x, y), clamped to the edge; (0,0,0,0) when empty.
    uint32_t texelAt(int x, int y) const;

    // The key under which the texture cache holds it ("" if not cached).
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    std::string getDescription() const;

private:
    std::vector<uint32_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_premultiplied = true;
    bool m_linear = true;
    unsigned m_name = 0;
    std::string m_path;
};

// Texel packing helpers shared by the renderer, the tests and the routines.
inline constexpr uint32_t packRGBA(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
inline constexpr uint8_t texelR(uint32_t p) { return uint8_t(p); }
inline constexpr uint8_t texelG(uint32_t p) { return uint8_t(p >> 8); }
inline constexpr uint8_t texelB(uint32_t p) { return uint8_t(p >> 16); }
inline constexpr uint8_t texelA(uint32_t p) { return uint8_t(p >> 24); }

}  // namespace engine
