// Shared set-up of the sprite-extras and particle tests: a fresh temp
// folder as the resource root, a running scene driven by the real director
// frame loop, pictures written as real PNG files, and drawing a node into a
// render texture to read its pixels back (rows top to bottom, RGBA).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace pixel_test {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

// Pixels read back from a canvas; at(x, y) with y counted up from the bottom
// row, like the drawing space.
struct Canvas {
    int width = 0, height = 0;
    std::vector<unsigned char> rows;  // top to bottom
    Rgba at(int x, int y) const {
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return {rows[i], rows[i + 1], rows[i + 2], rows[i + 3]};
    }
    int countWhere(const std::function<bool(const Rgba&)>& pred) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pred(at(x, y))) ++n;
        return n;
    }
    int opaqueCount() const {
        return countWhere([](const Rgba& c) { return c.a > 0; });
    }
};

class PixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-sprites-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root + "writable/");

        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame(0);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override {
        scene->removeAllChildrenWithCleanup(true);
        frame(0);
        engine::SpriteFrameCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

public:
    void frame(float dt) { director->mainLoop(dt); }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // Writes bytes under the root (folders made on the way); answers the full path.
    std::string put(const std::string& rel, const std::string& bytes) {
        std::string full = root + rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // A PNG of w x h whose pixel (x, row-from-top) is colour(x, row).
    std::string putPng(const std::string& rel, int w, int h, const std::function<Rgba(int, int)>& colour) {
        std::vector<unsigned char> px(size_t(w) * size_t(h) * 4);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                Rgba c = colour(x, row);
                size_t i = (size_t(row) * size_t(w) + size_t(x)) * 4;
                px[i] = c.r;
                px[i + 1] = c.g;
                px[i + 2] = c.b;
                px[i + 3] = c.a;
            }
        engine::Image* img = new engine::Image();
        EXPECT_TRUE(img->initWithRawData(px.data(), px.size(), w, h, 8, false));
        std::vector<unsigned char> png;
        EXPECT_TRUE(img->encodePNG(png, false));
        img->release();
        return put(rel, std::string(png.begin(), png.end()));
    }
    std::string putSolidPng(const std::string& rel, int w, int h, Rgba c) {
        return putPng(rel, w, h, [c](int, int) { return c; });
    }

    // Draws `node` (with its own node-to-parent transform only) into a
    // cleared w x h render texture and reads the pixels back.
    Canvas render(engine::Node* node, int w, int h) {
        engine::RenderTexture* rt = engine::RenderTexture::create(w, h);
        EXPECT_NE(rt, nullptr);
        Canvas c;
        if (!rt) return c;
        rt->beginWithClear(0, 0, 0, 0);
        node->visit(director->getRenderer(), engine::AffineTransform::IDENTITY, 0);
        rt->end();
        engine::Image* img = rt->newImage(true);
        c.width = img->getWidth();
        c.height = img->getHeight();
        c.rows.assign(img->getData(), img->getData() + img->getDataLen());
        img->release();
        return c;
    }

    std::string root;
    engine::Director* director = nullptr;
    engine::Scene* scene = nullptr;
};

}  // namespace pixel_test
