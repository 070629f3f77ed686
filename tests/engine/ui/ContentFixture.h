// Shared set-up of the widget, armature and menu tests: the real director
// frame loop and dispatcher (the harness), a fresh temp folder as the
// resource root with real PNG pictures and the JSON fixtures from
// tests/data copied in, and a running scene to put things on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/HarnessTest.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace content_test {

class ContentTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        salon_test::HarnessTest::SetUp();
        engine::FileUtils::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-content-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        scene = engine::Scene::create();
        h->runScene(scene);
        ASSERT_TRUE(scene->isRunning());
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

    // Writes bytes under the root; answers the full path.
    std::string put(const std::string& rel, const std::string& bytes) {
        std::string full = root + rel;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }
    // Copies a fixture from tests/data under the same relative name.
    std::string putFixture(const std::string& rel) {
        std::ifstream in(std::string(SALON_TEST_DATA_DIR) + "/" + rel, std::ios::binary);
        EXPECT_TRUE(in.good()) << rel;
        std::stringstream ss;
        ss << in.rdbuf();
        return put(rel, ss.str());
    }
    // A solid PNG of w x h.
    void putPng(const std::string& rel, int w, int h2, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255,
                uint8_t a = 255) {
        std::vector<unsigned char> px(size_t(w) * size_t(h2) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = a;
        }
        engine::Image* img = new engine::Image();
        ASSERT_TRUE(img->initWithRawData(px.data(), px.size(), w, h2, 8, false));
        std::vector<unsigned char> png;
        ASSERT_TRUE(img->encodePNG(png, false));
        img->release();
        put(rel, std::string(png.begin(), png.end()));
    }
    int logCount(const std::string& needle) { return h->log().count(needle); }

    std::string root;
    engine::Scene* scene = nullptr;
};

}  // namespace content_test
