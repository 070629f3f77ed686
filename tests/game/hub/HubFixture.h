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
#include "support/GameFixture.h"

namespace hub_test {

class HubTest : public salon_test::GameTest {
protected:
    // A solid w x h PNG under the asset root.
    std::string putPicture(const std::string& path, int w, int h, unsigned char shade = 128) {
        return GameTest::putPicture(path, w, h, shade, shade, shade);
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

};

}  // namespace hub_test
