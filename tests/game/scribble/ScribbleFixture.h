// Shared set-up of the painting tests: the real director and frame loop (the
// harness), a fresh temp folder as the resource root for real PNG pictures,
// a running scene, and readers of canvas pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HarnessTest.h"

namespace scribble_test {

// Straight-alpha RGBA of a picture pixel; y counts rows from the top.
using PixelFn = std::function<engine::Color4B(int x, int y)>;

struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}
inline Px px(uint32_t p) { return {engine::texelR(p), engine::texelG(p), engine::texelB(p), engine::texelA(p)}; }
// Premultiplied as textures hold it.
inline Px premultiplied(const engine::Color4B& c) {
    return {int(engine::mul255(c.r, c.a)), int(engine::mul255(c.g, c.a)), int(engine::mul255(c.b, c.a)), c.a};
}

class ScribbleTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        salon_test::HarnessTest::SetUp();
        engine::FileUtils::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-scribble-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        scene = engine::Scene::create();
        h->runScene(scene);
    }
    void TearDown() override {
        scene->removeAllChildrenWithCleanup(true);
        h->step();
        h.reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string put(const std::string& rel, const std::string& bytes) {
        std::string full = root + rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    // A PNG of w x h from `fn`; RGB (no alpha channel) when rgb is set.
    void putPicture(const std::string& rel, int w, int hgt, const PixelFn& fn, bool rgb = false) {
        std::vector<unsigned char> data(size_t(w) * size_t(hgt) * 4);
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) {
                engine::Color4B c = fn(x, y);
                unsigned char* p = &data[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        auto* img = new engine::Image();
        ASSERT_TRUE(img->initWithRawData(data.data(), data.size(), w, hgt, 8, false));
        std::vector<unsigned char> png;
        ASSERT_TRUE(img->encodePNG(png, rgb));
        img->release();
        put(rel, std::string(png.begin(), png.end()));
    }
    void putSolid(const std::string& rel, int w, int hgt, engine::Color4B c) {
        putPicture(rel, w, hgt, [c](int, int) { return c; });
    }

    // Canvas pixel at (x, y), y up from the canvas's bottom row.
    static Px at(engine::RenderTexture* canvas, int x, int y) {
        engine::Texture2D* t = canvas->getTexture();
        return px(t->getPixels()[size_t(y) * size_t(t->getPixelsWide()) + size_t(x)]);
    }
    static void fill(engine::RenderTexture* canvas, const Px& p) {
        canvas->clear(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f);
    }

    std::string root;
    engine::Scene* scene = nullptr;
};

}  // namespace scribble_test
