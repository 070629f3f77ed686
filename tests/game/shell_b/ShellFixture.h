// Fixture for the game shell's scene switching, state and screens: a fresh
// harness (director, virtual clock, view) per test, a temp folder that is
// both the asset root and the writable path (so the user-defaults file is
// real and private to the test), a fresh audio record, and helpers that
// write small fixture assets (pictures, layouts) into that folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Harness.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "other/AudioUtil.h"

namespace shell_b {

class ShellTest : public ::testing::Test {
protected:
    virtual salon_test::Harness::Options options() const { return salon_test::Harness::Options{}; }

    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::TextureCache::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-shell-b-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root);
        h = std::make_unique<salon_test::Harness>(options());
        engine::SimpleAudioEngine::getInstance()->reset();
        AudioUtil::getInstance()->m_sMusicPath.clear();
        AudioUtil::getInstance()->loadAudioConfig();  // a fresh store: everything on
        engine::SimpleAudioEngine::getInstance()->clearRecord();
    }
    void TearDown() override {
        h.reset();
        engine::TextureCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Writes a file under the asset root, folders included.
    std::string put(const std::string& path, const std::string& bytes) {
        const std::string full = root + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // A solid w x h PNG under the asset root.
    std::string putPicture(const std::string& path, int w, int h_, unsigned char r = 200, unsigned char g = 100,
                           unsigned char b = 50) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h_ * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(pixels.data(), pixels.size(), w, h_, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        EXPECT_TRUE(image->saveToFile(root + path, false));
        return root + path;
    }

    // The splash's pictures and its four sheets, 32-pixel frames: 3 x 6
    // sheets are 192 x 96, 2 x 8 sheets 256 x 64. `skip` names one file to
    // leave out.
    void putSplashAssets(const std::string& skip = "") {
        struct Pic {
            const char* path;
            int w, h;
        };
        const Pic pics[] = {{"default/loading.jpg", 640, 960},      {"default/otter.png", 200, 300},
                            {"default/transparent.png", 32, 32},    {"default/eye_animation.png", 192, 96},
                            {"default/left.png", 256, 64},          {"default/right1.png", 256, 64},
                            {"default/right2.png", 192, 96}};
        for (const Pic& p : pics)
            if (skip != p.path) putPicture(p.path, p.w, p.h);
    }

    // The dialog's layout: a full-window panel that takes touches, the text
    // and the two buttons.
    void putPopupLayout() {
        put("studio/ui/popup.json", R"({"root": {"kind": "Layout", "name": "popup", "size": [640, 960],
            "touchEnabled": true, "children": [
              {"kind": "Text", "name": "text", "text": "placeholder", "position": [320, 600]},
              {"kind": "Button", "name": "pubic_btn_yes", "size": [120, 80], "position": [200, 400]},
              {"kind": "Button", "name": "pubic_btn_no", "size": [120, 80], "position": [440, 400]}]}})");
    }

    static engine::SimpleAudioEngine* audioEngine() { return engine::SimpleAudioEngine::getInstance(); }

    std::unique_ptr<salon_test::Harness> h;
    std::string root;
};

}  // namespace shell_b
