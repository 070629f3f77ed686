// Fixture for the home screen, the common button bar, the armature shape
// button and the rewards: a fresh harness (director, clock, view), a temp
// folder that is both the asset root and the writable path (so the
// user-defaults file is real and private to the test), a fresh audio
// record, a reward service that starts with the test, and helpers that
// write pictures, layouts and armatures there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "other/AudioUtil.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"
#include "support/GameFixture.h"

namespace home_test {

class HomeTest : public salon_test::GameTest {
protected:
    // A new run of the process: the store is read again from its file and
    // the reward service starts afresh at its next use.
    void restart() {
        RewardingService::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    // A w x h PNG under the asset root, one colour; alpha as given.
    std::string putPicture(const std::string& path, int w, int h, unsigned char shade = 128,
                           unsigned char alpha = 255) {
        return GameTest::putPicture(path, w, h, shade, shade, shade, alpha);
    }

    // An armature file with one armature of one bone showing `picture`
    // (anchored at its centre) and the given movements, `frames` long each.
    struct Movement {
        std::string name;
        int frames = 12;
        bool loop = false;
    };
    void putArmature(const std::string& path, const std::string& name, const std::string& picture,
                     const std::vector<Movement>& movements, const std::string& bone = "body") {
        std::string json =
            "{\"frameRate\": 24, \"armatures\": [{\"name\": \"" + name + "\", \"bones\": [{\"name\": \"" + bone +
            "\", \"displays\": [{\"type\": \"image\", \"file\": \"" + picture + "\"}]}], \"movements\": [";
        for (size_t i = 0; i < movements.size(); ++i) {
            if (i) json += ", ";
            json += "{\"name\": \"" + movements[i].name + "\", \"duration\": " + std::to_string(movements[i].frames) +
                    ", \"loop\": " + (movements[i].loop ? "true" : "false") + "}";
        }
        json += "]}]}";
        put(path, json);
    }

    // A widget entry of a layout: kind, name, position and the kind's
    // picture properties.
    static std::string widget(const std::string& kind, const std::string& name, int x, int y,
                              const std::string& pictures, const std::string& extra = "") {
        return "{\"kind\": \"" + kind + "\", \"name\": \"" + name + "\", \"position\": [" + std::to_string(x) + ", " +
               std::to_string(y) + "], " + pictures + (extra.empty() ? "" : ", " + extra) + "}";
    }
    static std::string button(const std::string& name, int x, int y, const std::string& extra = "") {
        return widget("Button", name, x, y, "\"normal\": \"ui/button.png\"", extra);
    }
    static std::string checkBox(const std::string& name, int x, int y, const std::string& extra = "") {
        return widget("CheckBox", name, x, y, "\"background\": \"ui/box.png\", \"cross\": \"ui/cross.png\"", extra);
    }
    static std::string image(const std::string& name, int x, int y, const std::string& extra = "") {
        return widget("ImageView", name, x, y, "\"image\": \"ui/image.png\"", extra);
    }
    static std::string margin(int l, int t) {
        return "\"layout\": {\"type\": \"linear\", \"margin\": [" + std::to_string(l) + ", " + std::to_string(t) +
               ", 0, 0]}";
    }
    // A layout file whose root panel (not touchable) holds `children`.
    void putLayout(const std::string& path, const std::vector<std::string>& children, bool touchRoot = false) {
        std::string json =
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"root\", \"size\": [640, 960]";
        if (touchRoot) json += ", \"touchEnabled\": true";
        json += ", \"children\": [";
        for (size_t i = 0; i < children.size(); ++i) json += (i ? ", " : "") + children[i];
        json += "]}}";
        put(path, json);
    }
    void putWidgetPictures() {
        putPicture("ui/button.png", 72, 72, 200);
        putPicture("ui/box.png", 72, 72, 180);
        putPicture("ui/cross.png", 40, 40, 60);
        putPicture("ui/image.png", 60, 60, 90);
    }
    // The yes/no dialog's layout: a panel that takes every touch.
    void putPopup() {
        putLayout("studio/ui/popup.json",
                  {widget("Text", "text", 320, 540, "\"text\": \"\""), button("pubic_btn_yes", 210, 380),
                   button("pubic_btn_no", 430, 380)},
                  true);
    }

    // A particle system that bursts for `duration` seconds.
    void putParticle(const std::string& path, double duration = 1.0) {
        putPicture("particle/dot.png", 8, 8, 255);
        put(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>duration</key><real>" +
                std::to_string(duration) +
                "</real>\n"
                "<key>maxParticles</key><integer>20</integer>\n"
                "<key>particleLifespan</key><real>0.5</real>\n"
                "<key>speed</key><integer>100</integer>\n"
                "<key>emitterType</key><integer>0</integer>\n"
                "<key>startParticleSize</key><integer>8</integer>\n"
                "<key>textureFileName</key><string>particle/dot.png</string>\n"
                "</dict>\n</plist>\n");
    }

    static engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }
    int effects(const std::string& path) const { return audio()->count("playEffect", path); }
};

}  // namespace home_test
