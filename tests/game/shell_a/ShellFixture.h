// Fixture for the game shell's foundation: a fresh harness (director, clock,
// view), a temp folder that is both the asset root and the writable path
// (so the user-defaults file is real and private to the test), a fresh
// audio engine record, and AudioUtil re-reading its switches from that
// store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/HarnessTest.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "other/AudioUtil.h"

namespace shell_a {

class ShellTest : public salon_test::HarnessTest {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-shell-a-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root);
        salon_test::HarnessTest::SetUp();
        engine::SimpleAudioEngine::getInstance()->reset();
        AudioUtil* audio = AudioUtil::getInstance();
        audio->m_quietLines.clear();
        audio->m_sMusicPath.clear();
        audio->loadAudioConfig();
        engine::SimpleAudioEngine::getInstance()->clearRecord();
    }
    void TearDown() override {
        salon_test::HarnessTest::TearDown();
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
    std::string putPicture(const std::string& path, int w, int h, unsigned char r, unsigned char g,
                           unsigned char b) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = b;
            pixels[i + 3] = 255;
        }
        engine::Image* image = engine::Image::create();
        image->initWithRawData(pixels.data(), pixels.size(), w, h, 8);
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        EXPECT_TRUE(image->saveToFile(root + path, false));
        return root + path;
    }

    static engine::SimpleAudioEngine* audioEngine() { return engine::SimpleAudioEngine::getInstance(); }

    std::string root;
};

}  // namespace shell_a
