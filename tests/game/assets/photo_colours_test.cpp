// The photo scene's pictures keep their colours from build to build: none
// takes its colour from where its line stands in the manifest, so a line
// added or taken away above them changes nothing the player sees there (the
// superstar panel's star buttons looked different after every such edit).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/assetgen/Manifest.h"

namespace {

const std::string kSources = std::string(SALON_SOURCE_DIR) + "/assets/";

bool photoPicture(const std::string& path) {
    return path.rfind("studio/ui/studio_ui/show/", 0) == 0 || path.rfind("content/photo/", 0) == 0;
}

TEST(PhotoColours, StayWhenLinesAboveThemComeOrGo) {
    std::ifstream in(kSources + "manifest.txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const assetgen::Manifest now = assetgen::parseManifest(text.str(), "manifest.txt");
    ASSERT_EQ(now.error, "");
    for (const std::string& above : {std::string("# one more line\n"), std::string("#\n#\n#\n\n")}) {
        const assetgen::Manifest moved = assetgen::parseManifest(above + text.str(), "manifest.txt");
        ASSERT_EQ(moved.error, "");
        ASSERT_EQ(moved.entries.size(), now.entries.size());
        int checked = 0;
        for (size_t i = 0; i < now.entries.size(); ++i) {
            const assetgen::Entry& a = now.entries[i];
            if (!photoPicture(a.path)) continue;
            ++checked;
            const assetgen::Entry& b = moved.entries[i];
            ASSERT_EQ(a.colours.size(), b.colours.size()) << a.path;
            for (size_t c = 0; c < a.colours.size(); ++c)
                EXPECT_TRUE(a.colours[c].r == b.colours[c].r && a.colours[c].g == b.colours[c].g &&
                            a.colours[c].b == b.colours[c].b && a.colours[c].a == b.colours[c].a)
                    << a.path << " (line " << a.line << ") changes its colour " << c + 1 << " when "
                    << (above.size() > 16 ? "four lines" : "a line") << " come above it";
        }
        EXPECT_GT(checked, 20);
    }
}

}  // namespace
