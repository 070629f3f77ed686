// The writing on the placeholder buttons and round icons stays on them:
// every label assetgen writes across a "round", "ellipse", "disc" or "plate" picture of
// the manifest (the bar's buttons, the home screen's, the models' name plates, the
// more-games icons, the tools and items) lies on the picture's face, clear of its rim and of
// the transparent outside, and no word is broken across two lines. The
// writing is found as the player would see it: the picture drawn with its
// label against the same picture drawn without.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "support/HarnessTest.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Paint.h"

namespace {

const std::string kSources = std::string(SALON_SOURCE_DIR) + "/assets/";

struct Rgba8 {
    int r, g, b, a;
};

Rgba8 at(const assetgen::Canvas& c, int x, int y) {
    const unsigned char* p = &c.rgba[(static_cast<size_t>(y) * c.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

int difference(Rgba8 p, Rgba8 q) {
    return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

size_t wordCount(const std::string& s) {
    std::istringstream in(s);
    size_t n = 0;
    for (std::string w; in >> w;) ++n;
    return n;
}

// What is wrong with the label of one picture ("" when it fits).
std::string labelFault(const assetgen::Entry& e) {
    assetgen::Entry bare = e;
    bare.label.clear();
    const assetgen::Canvas with = assetgen::paint(e), without = assetgen::paint(bare);
    const Rgba8 face{e.colours[0].r, e.colours[0].g, e.colours[0].b, e.colours[0].a};
    // The face: where the unlabelled picture shows its own colour.
    auto onFace = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < e.width && y < e.height && difference(at(without, x, y), face) <= 2;
    };
    constexpr int kClear = 2;  // pixels of face kept around the writing
    std::vector<bool> inkRow(e.height, false);
    int ink = 0, off = 0;
    for (int y = 0; y < e.height; ++y)
        for (int x = 0; x < e.width; ++x) {
            if (difference(at(with, x, y), at(without, x, y)) < 24) continue;
            ++ink;
            inkRow[y] = true;
            bool clear = true;
            for (int dy = -kClear; dy <= kClear && clear; ++dy)
                for (int dx = -kClear; dx <= kClear && clear; ++dx) clear = onFace(x + dx, y + dy);
            off += !clear;
        }
    if (ink == 0) return "no writing to be seen";
    if (off > 0) return std::to_string(off) + " of its " + std::to_string(ink) + " ink pixels off the face";
    // Lines of writing: bands of rows with ink, with clear rows between; a
    // band much thinner than the tallest is the dot of an "i" over its line.
    std::vector<int> bands;
    for (int y = 0; y < e.height; ++y) {
        if (!inkRow[y]) continue;
        if (y == 0 || !inkRow[y - 1]) bands.push_back(0);
        ++bands.back();
    }
    const int tallest = *std::max_element(bands.begin(), bands.end());
    const size_t lines = std::count_if(bands.begin(), bands.end(), [&](int h) { return h * 3 > tallest; });
    if (lines > wordCount(e.label))
        return std::to_string(lines) + " lines of writing for " + std::to_string(wordCount(e.label)) +
               " word(s): a word is broken";
    return "";
}

class PictureLabels : public salon_test::HarnessTest {};

// The labelled buttons and icons, dealt into four parts that run side by side.
constexpr int kParts = 4;
class EveryLabelledPicture : public salon_test::HarnessTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLabelledPicture, KeepsItsWritingOnItsFace) {
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    std::string faults;
    int labelled = 0, checked = 0;
    for (const assetgen::Entry& e : m.entries) {
        if (e.label.empty() || (e.look != "round" && e.look != "ellipse" && e.look != "disc" && e.look != "plate"))
            continue;
        if (labelled++ % kParts != GetParam()) continue;
        ++checked;
        const std::string fault = labelFault(e);
        if (!fault.empty()) faults += "\n  " + e.path + " \"" + e.label + "\": " + fault;
        if (checked % 64 == 0) engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    EXPECT_GT(checked, 25);
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryLabelledPicture, ::testing::Range(0, kParts));

// The bar's and the home screen's own pictures, named, so a change of the
// manifest's looks cannot take them out of the table above unseen. The
// more-games icons are seen through a round mask of three quarters their
// size: drawn as a disc of that size, their writing stays inside the circle.
TEST_F(PictureLabels, TheBarAndHomePicturesAreAmongThem) {
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    const std::string kPublic = "studio/ui/studio_ui/public/";
    struct Case {
        std::string path, look;
    };
    std::vector<Case> cases;
    for (const char* n : {"pubic_btn_close.png", "pubic_btn_close_on.png", "pubic_btn_home.png",
                          "pubic_btn_music.png", "pubic_btn_music_on.png", "pubic_btn_rate.png",
                          "pubic_btn_more.png", "pubic_btn_map.png", "pubic_btn_reward.png", "pubic_btn_next.png",
                          "public_btn_back.png", "public_btn_next.png", "pubic_btn_yes.png", "pubic_btn_no.png"})
        cases.push_back({kPublic + n, "round"});
    for (const char* p : {"content/ui/btn_PrivacyPolicy.png", "moregames/button.png", "moregames/small.png"})
        cases.push_back({p, "round"});
    for (const char* p : {"moregames/default_icon.png", "moregames/first_icon.png", "moregames/icons/1.png",
                          "moregames/icons/2.png", "moregames/icons/3.png"})
        cases.push_back({p, "disc"});
    for (const Case& c : cases) {
        auto e = std::find_if(m.entries.begin(), m.entries.end(),
                              [&](const assetgen::Entry& x) { return x.path == c.path; });
        ASSERT_NE(e, m.entries.end()) << c.path;
        EXPECT_FALSE(e->label.empty()) << c.path << ": a button the player must be able to read";
        EXPECT_EQ(e->look, c.look) << c.path;
        EXPECT_EQ(labelFault(*e), "") << c.path << " \"" << e->label << "\"";
    }
}

// Folder and bone names are not words to read: where a name is spelt its own
// way (the earring category's folder and bones are "earings"), the writing
// the child reads on its pictures (the dress-up's category box, the item
// cards) spells the word.
TEST_F(PictureLabels, WritingSpellsWordsNotFolderNames) {
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    struct Name {
        const char* name;
        const char* word;
    };
    const Name kNames[] = {{"earings", "earrings"}};
    for (const Name& n : kNames) {
        int pictures = 0;
        for (const assetgen::Entry& e : m.entries) {
            if (e.label.empty()) continue;
            pictures += e.path.find(n.name) != std::string::npos;
            std::istringstream words(e.label);
            for (std::string w; words >> w;)
                EXPECT_NE(w, n.name) << e.path << " \"" << e.label << "\": the child reads \"" << n.word << "\"";
        }
        EXPECT_GT(pictures, 0) << "no labelled picture under '" << n.name << "'";
    }
}

// Things that stand in a scene, not buttons, carry no writing: a child sees
// a candle, a fish, a lamp post, the mascot, not their names. Read from the
// built pictures the game loads: across the middle of each, every opaque
// pixel is the picture's one colour.
TEST_F(PictureLabels, ThingsStandingInTheScenesCarryNoWriting) {
    for (const char* path : {"studio/animation/bath/candle/candle_1.png", "studio/animation/bath/candle/candle_2.png",
                             "studio/animation/bath/candle/candle_3.png", "studio/animation/bath/fish/fish.png",
                             "map/page/light.png", "default/otter.png", "content/photo/otter.png"}) {
        engine::Image* image = new engine::Image();
        ASSERT_TRUE(image->initWithImageFile(std::string(SALON_ASSET_DIR) + "/" + path)) << path;
        const int w = image->getWidth(), h = image->getHeight();
        auto pixel = [&](int x, int y) {
            const unsigned char* p = image->getData() + (static_cast<size_t>(y) * w + x) * 4;
            return Rgba8{p[0], p[1], p[2], p[3]};
        };
        int opaque = 0, other = 0;
        Rgba8 first{};
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                const Rgba8 p = pixel(x, y);
                if (p.a < 255) continue;
                if (opaque++ == 0) first = p;
                other += difference(p, first) > 8;
            }
        image->release();
        EXPECT_GT(opaque, w * h / 16) << path << ": hardly anything of it to be seen";
        EXPECT_EQ(other, 0) << path << ": writing or marks across its middle";
    }
}

}  // namespace
