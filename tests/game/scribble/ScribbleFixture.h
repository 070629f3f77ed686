// Shared set-up of the painting tests: the shared game fixture (the real
// director and frame loop, a fresh temp folder as the resource root for
// real PNG pictures), a running scene, and readers of canvas pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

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

class ScribbleTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        scene = engine::Scene::create();
        h->runScene(scene);
    }
    void TearDown() override {
        scene->removeAllChildrenWithCleanup(true);
        h->step();
        salon_test::GameTest::TearDown();
    }

    // A PNG of w x h from `fn`; RGB (no alpha channel) when rgb is set.
    void putPicture(const std::string& rel, int w, int hgt, const PixelFn& fn, bool rgb = false) {
        putPainted(
            rel, w, hgt,
            [&](int x, int y, unsigned char* p) {
                const engine::Color4B c = fn(x, y);
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            },
            rgb);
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

    engine::Scene* scene = nullptr;
};

}  // namespace scribble_test
