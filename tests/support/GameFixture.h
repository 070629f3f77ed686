// A game-side test fixture over the harness: a fresh director, clock and
// view, a private temp folder that is both the asset root and the writable
// path (so files the test writes are found like shipped assets and the
// user-defaults file is real and private to the test), fresh file, texture,
// armature and user-defaults singletons, a fresh audio engine record and
// AudioUtil re-reading its switches from that store. Helpers write text
// files and solid or painted pictures under that folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/GameData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/AudioUtil.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"
#include "support/DrawnFrame.h"
#include "support/HarnessTest.h"

namespace salon_test {

// How many of the lines (calls the Java side saw, log lines) hold `needle`.
inline int countContaining(const std::vector<std::string>& lines, const std::string& needle) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != l.npos; }));
}

class GameTest : public HarnessTest {
public:
    // A new game with the given model, as the home scene starts one: the
    // run's choices and pictures dropped.
    static void resetGame(int model) {
        GameData* data = GameData::getInstance();
        data->clearAllData();
        data->clearGameArmature();
        data->setMakeUpSprite(nullptr);
        data->setEyeShadowSprite(nullptr);
        data->setModelId(model);
    }

    // The first child of `scene` that is a T (the game's screens are a
    // layer in a scene), or null.
    template <class T>
    static T* layerOf(engine::Scene* scene) {
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }
    // That layer of the running scene, or null.
    template <class T>
    static T* runningLayer() {
        return layerOf<T>(engine::Director::getInstance()->getRunningScene());
    }

protected:
    void SetUp() override {
        dropStores();
        std::string pattern = (std::filesystem::temp_directory_path() / "salon-game-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root);
        engine::FileUtils::getInstance()->setWritablePath(root);
        configureFiles(engine::FileUtils::getInstance());
        HarnessTest::SetUp();
        // Every test is a fresh launch in a fresh window: the screen adapter
        // forgets the frame an earlier test fitted the design box to.
        AdapterScreen::getInstance()->m_offset = engine::Vec2::ZERO;
        AdapterScreen::getInstance()->m_designSize = engine::Size::ZERO;
        engine::SimpleAudioEngine::getInstance()->reset();
        AudioUtil* audio = AudioUtil::getInstance();
        audio->m_quietLines.clear();
        audio->m_sMusicPath.clear();
        audio->loadAudioConfig();  // a fresh store: everything on
        engine::SimpleAudioEngine::getInstance()->clearRecord();
        FlurryEventManager::getInstance()->clearModules();
    }
    void TearDown() override {
        HarnessTest::TearDown();
        dropStores();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Called once the temp folder is the asset root and the writable path,
    // before the director starts: a fixture that reads another asset set
    // (the built one) points the root there and adds its search paths.
    virtual void configureFiles(engine::FileUtils*) {}

    // Singletons that hold files, pictures or stored values of one test.
    static void dropStores() {
        RewardingService::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // Writes bytes to a file under the temp folder, folders included; the
    // full path.
    std::string put(const std::string& path, const std::string& bytes) {
        const std::string full = root + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    // A solid w x h PNG under the temp folder (opaque unless an alpha is
    // given); the full path.
    std::string putPicture(const std::string& path, int w, int h, unsigned char r = 255, unsigned char g = 255,
                           unsigned char b = 255, unsigned char alpha = 255) {
        return putPainted(path, w, h, [&](int, int, unsigned char* px) {
            px[0] = r;
            px[1] = g;
            px[2] = b;
            px[3] = alpha;
        });
    }

    // A w x h picture under the temp folder whose pixels `paint(x, row, px)`
    // sets: px holds the four straight RGBA bytes of column x, row counted
    // from the top, all zero (transparent) before the call. The format
    // follows the extension; `rgb` drops the alpha channel. The full path.
    template <class Paint>
    std::string putPainted(const std::string& path, int w, int h, Paint paint, bool rgb = false) {
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 0);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) paint(x, row, &pixels[(static_cast<size_t>(row) * w + x) * 4]);
        return putPixels(path, w, h, pixels, rgb);
    }

    // Raw straight RGBA rows (top row first, w * h * 4 bytes) written as a
    // picture under the temp folder, folders included; the full path.
    std::string putPixels(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba,
                          bool rgb = false) {
        engine::Image* image = engine::Image::create();
        EXPECT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), w, h, 8)) << path;
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        EXPECT_TRUE(image->saveToFile(root + path, rgb)) << path;
        return root + path;
    }

    // Runs a screen's scene and then `seconds` of frames; its layer.
    template <class T>
    T* play(engine::Scene* scene, double seconds) {
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->advance(seconds);
        return layerOf<T>(scene);
    }

    static engine::SimpleAudioEngine* audioEngine() { return engine::SimpleAudioEngine::getInstance(); }

    // The colour the player sees at world point `p` (y up) in the frame
    // drawn now (the running scene), as red, green and blue.
    static engine::Color3B seenAt(const engine::Vec2& p) {
        const Pixel px = DrawnFrame().at(p);
        return engine::Color3B(static_cast<uint8_t>(px.r), static_cast<uint8_t>(px.g), static_cast<uint8_t>(px.b));
    }

    std::string root;
};

}  // namespace salon_test
