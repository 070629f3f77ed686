// Fixture for the street hub and its parts: a fresh harness (director,
// clock, view), a temp folder that is both the asset root and the writable
// path (so the user-defaults file is real and private to the test), and
// helpers that write pictures and files there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/HarnessTest.h"

namespace hub_test {

class HubTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::TextureCache::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-hub-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root);
        salon_test::HarnessTest::SetUp();
    }
    void TearDown() override {
        salon_test::HarnessTest::TearDown();
        engine::TextureCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string put(const std::string& path, const std::string& bytes) {
        const std::string full = root + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // A solid w x h PNG under the asset root.
    std::string putPicture(const std::string& path, int w, int h, unsigned char shade = 128) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, shade);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        engine::Image* image = engine::Image::create();
        image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        EXPECT_TRUE(image->saveToFile(root + path, false));
        return root + path;
    }

    // A ground-strip folder: res.plist listing the widths and the pictures.
    void putStrip(const std::string& folder, const std::vector<int>& widths, int height = 4) {
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n<array>\n";
        for (size_t i = 0; i < widths.size(); ++i) {
            plist += "    <string>{" + std::to_string(widths[i]) + "," + std::to_string(height) + "}</string>\n";
            putPicture(folder + "/" + std::to_string(i + 1) + ".png", widths[i], height,
                       static_cast<unsigned char>(40 * (i + 1)));
        }
        plist += "</array>\n</plist>\n";
        put(folder + "/res.plist", plist);
    }

    std::string root;
};

}  // namespace hub_test
