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

#include "support/GameFixture.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "other/AudioUtil.h"

namespace shell_b {

class ShellTest : public salon_test::GameTest {
protected:
    // A solid w x h PNG under the asset root (a warm colour by default).
    std::string putPicture(const std::string& path, int w, int h_, unsigned char r = 200, unsigned char g = 100,
                           unsigned char b = 50) {
        return GameTest::putPicture(path, w, h_, r, g, b);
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

};

}  // namespace shell_b
