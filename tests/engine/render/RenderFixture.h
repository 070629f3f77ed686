// Shared set-up of the pixel tests: a temp folder as resource root and
// writable path, the real director (through the harness), tiny textures
// built from literal texels, and canvases read back as rows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/HarnessTest.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace render_test {

using engine::packRGBA;

// The channels are ints, so a failed comparison prints numbers and not characters. Keep them
// within 0 to 255, since pack passes them on without clamping.
struct Px {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// gtest finds this operator through the namespace of Px and uses it to print pixels in failure
// messages.
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
// Red is in the lowest byte and alpha in the highest: 0x80402010 unpacks to (16, 32, 64, 128).
inline Px unpack(uint32_t v) { return {int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255), int(v >> 24)}; }
inline uint32_t pack(const Px& p) { return packRGBA(uint32_t(p.r), uint32_t(p.g), uint32_t(p.b), uint32_t(p.a)); }

// n random premultiplied pixels (every alpha, colours up to it).
inline std::vector<uint32_t> randomPremultiplied(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> out(n);
    for (auto& p : out) {
        const uint32_t a = rng() % 256;
        // The modulus a + 1 keeps each colour within 0 to a, as premultiplied pixels require. It
        // also avoids a division by zero when a is 0, where the pixel comes out as all zeros.
        p = packRGBA(rng() % (a + 1), rng() % (a + 1), rng() % (a + 1), a);
    }
    return out;
}

// A canvas the renderer draws into directly: row 0 at the bottom.
struct Canvas {
    int w, h;
    std::vector<uint32_t> px;
    Canvas(int w_, int h_, Px fill = {}) : w(w_), h(h_), px(size_t(w_) * size_t(h_), pack(fill)) {}
    // Neither at nor set checks its range, so x must be below w and y below h. The casts come
    // before the product, which keeps the index out of int arithmetic.
    Px at(int x, int y) const { return unpack(px[size_t(y) * size_t(w) + size_t(x)]); }
    void set(int x, int y, Px p) { px[size_t(y) * size_t(w) + size_t(x)] = pack(p); }
    int count(Px p) const {
        int n = 0;
        for (auto v : px) n += unpack(v) == p;
        return n;
    }
};

// A texture from premultiplied texels given row 0 first.
inline engine::Texture2D* makeTexture(int w, int h, const std::vector<uint32_t>& texels, bool linear = false) {
    // The new texture starts with one reference, which autorelease hands to the current pool. A
    // caller that needs it after the pool drains must retain it.
    auto* t = new engine::Texture2D();
    t->initWithData(texels.data(), w, h);
    if (linear) t->setAntiAliasTexParameters();
    else t->setAliasTexParameters();
    t->autorelease();
    return t;
}

inline engine::Texture2D* solidTexture(int w, int h, Px p) {
    return makeTexture(w, h, std::vector<uint32_t>(size_t(w) * size_t(h), pack(p)));
}

class RenderTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // The cache is one shared instance, so textures left by an earlier test would upset tests
        // that count its entries.
        engine::TextureCache::getInstance()->removeAllTextures();
        // mkdtemp replaces the six X characters in place, so they must stay at the end of the name
        // and the string must be writable.
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-render-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // The trailing slash matters: tests build their paths as root + name.
        root = tmpl + "/";
        std::filesystem::create_directories(root + "writable");
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root + "writable/");
    }
    void TearDown() override {
        // The order counts: callbacks are dropped first, then running loads are waited for, and
        // then the cache is emptied, so that a late load cannot refill it. The folder goes last,
        // when no load needs its files.
        engine::TextureCache::getInstance()->unbindAllImageAsync();
        engine::TextureCache::getInstance()->waitForAsyncLoads();
        engine::TextureCache::getInstance()->removeAllTextures();
        HarnessTest::TearDown();
        // With an error code remove_all reports failure without throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    engine::Renderer* renderer() const { return engine::Director::getInstance()->getRenderer(); }

    // Writes an RGBA picture (straight alpha, rows top to bottom) as PNG.
    std::string writePng(const std::string& name, int w, int h, const std::vector<Px>& rowsTopDown,
                         bool rgb = false) {
        std::vector<unsigned char> raw;
        for (const auto& p : rowsTopDown) {
            raw.push_back(uint8_t(p.r));
            raw.push_back(uint8_t(p.g));
            raw.push_back(uint8_t(p.b));
            raw.push_back(uint8_t(p.a));
        }
        auto* img = new engine::Image();
        EXPECT_TRUE(img->initWithRawData(raw.data(), raw.size(), w, h, 8));
        std::vector<unsigned char> bytes;
        // With rgb set the file is written without an alpha channel, and the alpha in the given
        // pixels is lost.
        EXPECT_TRUE(img->encodePNG(bytes, rgb));
        img->release();
        return writeBytes(name, std::string(bytes.begin(), bytes.end()));
    }

    std::string writeBytes(const std::string& name, const std::string& bytes) {
        std::string full = root + name;
        // The name may contain folders; they are created here because ofstream does not create
        // them.
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The stream is a temporary that is closed at the end of this statement, so the bytes are
        // in the file before its path is returned.
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // Returns the raw bytes of a file. One that cannot be opened gives an empty string and no
    // error.
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root;
};

}  // namespace render_test
