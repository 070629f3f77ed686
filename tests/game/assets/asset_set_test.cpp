// The placeholder asset set as the game meets it: the built asset folder
// (SALON_ASSET_DIR) with the resource root and the "content/" search path
// the game sets at launch. Every picture and sound of the manifest is there
// with its size, every layout and armature loads without a missing picture
// and holds the widgets, bones and movements the game looks up by name,
// every particle list makes a system, and every file a tool-table row names
// is there. The paths the code asks for are code_paths_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AssetFolder.h"
#include "support/HarnessTest.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "tools/assetgen/Manifest.h"

namespace fs = std::filesystem;

namespace {

// The trailing slash matters because paths are joined by plain concatenation: kAssets + e.path has
// no separator of its own. This is the same folder the fixture sets as resource root, so one
// relative path can be given to the filesystem calls and to the engine loaders alike.
const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";
// Holds manifest.txt and the text assets that are copied as they are. Tests read the expected
// state from here and compare it with kAssets.
const std::string kSources = std::string(SALON_SOURCE_DIR) + "/assets/";

// Adds only the log check to the asset folder fixture. Tests that just parse manifest text use
// plain TEST instead, since they need neither the engine nor the built folder.
class AssetSet : public asset_test::AssetFolderTest {
protected:
    // Log lines of the capture that say something could not be found or read.
    std::vector<std::string> problems() {
        // Nothing is filtered here: every text the log capture holds counts as a problem. Callers
        // that check one file at a time must therefore clear the log before loading it, or lines
        // from the previous file are blamed on the next.
        std::vector<std::string> out;
        for (const std::string& t : h->log().texts())
            out.push_back(t);
        return out;
    }
};

// An empty list gives "", so comparing the result with "" is a check for emptiness whose failure
// message prints the offending items. For example, {"a", "b"} becomes "a", a line break, two
// spaces and "b".
std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : "\n  ") + x;
    return s;
}

// ------------------------------------------------------------------ manifest

TEST_F(AssetSet, EveryManifestPictureIsBuiltWithItsSizeAndEverySoundIsAFrameOfItsFormat) {
    // Manifest paths are relative to the asset folder. Sounds are opened straight from disk
    // through kAssets, while pictures go through the engine's own loader by relative path, so the
    // picture half also exercises the resource root set by the fixture.
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    // A floor, not an exact count: it stops the loop below from passing on a manifest that parsed
    // to little or nothing.
    ASSERT_GT(m.entries.size(), 100u);
    int sounds = 0;
    for (const assetgen::Entry& e : m.entries) {
        SCOPED_TRACE(e.path);
        if (e.isSound()) {
            ++sounds;
            std::ifstream in(kAssets + e.path, std::ios::binary);
            ASSERT_TRUE(in) << "missing sound";
            // Zeroed so that a file shorter than two bytes leaves 0 in place and fails the sync
            // check instead of comparing garbage.
            unsigned char head[2] = {};
            in.read(reinterpret_cast<char*>(head), 2);
            // The size test comes first because size() - 4 is unsigned and would wrap round for a
            // shorter path. Sounds with another extension only have to open.
            if (e.path.size() > 4 && e.path.compare(e.path.size() - 4, 4, ".mp3") == 0) {
                EXPECT_EQ(head[0], 0xFF);
                // An MPEG audio frame starts with eleven set bits: the whole first byte and the
                // top three bits of the second. 0xFB & 0xE0 is 0xE0 and passes. The file must
                // begin with a frame, so one that opens with an ID3 tag ('I' is 0x49) fails.
                EXPECT_EQ(head[1] & 0xE0, 0xE0) << "no MPEG frame sync";
            }
            continue;
        }
        engine::Image* image = new engine::Image();
        // ASSERT ends the whole test at the first picture that cannot be loaded, because the size
        // checks after it need a decoded image.
        ASSERT_TRUE(image->initWithImageFile(e.path));
        EXPECT_EQ(image->getWidth(), e.width);
        EXPECT_EQ(image->getHeight(), e.height);
        // Gives up the reference taken by new before the next entry is loaded, so the pictures are
        // handled one at a time.
        image->release();
    }
    EXPECT_GT(sounds, 50);
    // The log is not cleared inside the loop, so this covers whatever was logged while any of the
    // pictures loaded.
    EXPECT_EQ(join(problems()), "");
}

// A label is what the player reads on a picture: a word ("yes", "bath"),
// never the code name the file carries (a widget name such as
// "pubic_btn_yes").
TEST(AssetManifest, NoPictureIsLabelledWithItsCodeName) {
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    for (const assetgen::Entry& e : m.entries) {
        const std::string stem = fs::path(e.path).stem().string();
        // Only a stem with an underscore is treated as a code name. "1.png" may carry the label
        // "1", but "pubic_btn_yes.png" may not carry "pubic_btn_yes".
        if (stem.find('_') == std::string::npos) continue;
        EXPECT_NE(e.label, stem) << e.path << " (line " << e.line << ") shows its code name";
    }
}

// Every file in the asset folder comes from the sources: the manifest or a
// text asset beside it (so a stale picture cannot make a test pass).
TEST_F(AssetSet, TheBuiltFolderHoldsWhatTheSourcesMakeAndTextAssetsAsWritten) {
    // Works in two directions. The first pass walks the sources and requires an identical copy of
    // each text asset in the built folder; the second walks the built folder and collects whatever
    // has no source. Either pass alone would miss half of the mismatches.
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    ASSERT_EQ(m.error, "");
    // Relative paths with forward slashes, as the manifest writes them. Both passes look files up
    // here, which is why they convert with generic_string() first.
    std::set<std::string> made;
    for (const auto& e : m.entries) made.insert(e.path);
    int texts = 0;
    for (auto it = fs::recursive_directory_iterator(kSources); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), kSources).generic_string();
        // Compared with the full relative path, so only these two files at the top of the source
        // folder are skipped. A README.md in a subfolder counts as a text asset and must be
        // copied.
        if (rel == "manifest.txt" || rel == "README.md") continue;
        SCOPED_TRACE(rel);
        // Each built file may have one maker only. If the manifest and a text asset shared a path,
        // the result would depend on which was written last.
        EXPECT_EQ(made.count(rel), 0u) << "a text asset the manifest also makes";
        // Binary mode keeps line ends untouched, so a copy whose CR LF was turned into LF is
        // caught on every platform.
        std::ifstream a(it->path(), std::ios::binary), b(kAssets + rel, std::ios::binary);
        ASSERT_TRUE(b) << "not copied";
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps the full contents of both
        // files out of the failure message. Two empty files compare equal.
        EXPECT_TRUE(sa.str() == sb.str()) << "the copy differs from the source";
        ++texts;
    }
    EXPECT_GT(texts, 20);
    // And nothing else is there.
    std::vector<std::string> extra;
    for (auto it = fs::recursive_directory_iterator(kAssets); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), kAssets).generic_string();
        // A built file is accounted for if it is .assetgen-output at the top level, is made by the
        // manifest, or exists under the same relative path in the sources.
        if (rel == ".assetgen-output" || made.count(rel) || fs::exists(kSources + rel)) continue;
        // Collected rather than failed on the spot, so one run names all the stray files.
        extra.push_back(rel);
    }
    EXPECT_EQ(join(extra), "") << "files in the asset folder that the sources do not make";
}

// ------------------------------------------------------------------ layouts

struct LayoutCase {
    // Path relative to the asset folder, as handed to the layout reader. The reader resolves it
    // through the resource root.
    const char* file;
    bool rootTouches;                         // whether the root panel takes touches
    // These lists name the widgets that must exist, not all that the layout holds. An empty list
    // checks nothing, and extra widgets never fail a case.
    std::vector<std::string> widgets;         // looked up by name
    std::vector<std::string> checkBoxes;      // looked up by name, must be check boxes
    std::vector<std::string> directChildren;  // must be direct children of the root
};

// Both ends are included: numbered("icon_", 1, 3) gives icon_1, icon_2 and icon_3. An empty prefix
// gives bare numbers, and from greater than to gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

// Each row is filled by position in the order of LayoutCase: file, rootTouches, widgets,
// checkBoxes, directChildren. The three name lists have the same type, so names placed in the
// wrong braces still compile and only change what is checked.
std::vector<LayoutCase> layoutCases() {
    // Shared by btn_1, btn_2 and btn_3. Those rows list the bar both as widgets and as direct
    // children, so a button moved into a nested panel fails even though it can still be found by
    // name.
    const std::vector<std::string> bar = {"pubic_btn_close", "pubic_btn_home", "pubic_btn_more", "pubic_btn_music",
                                          "pubic_btn_rate"};
    // Takes the list by value, so bar and board stay unchanged and can be reused in the next row.
    auto with = [](std::vector<std::string> v, std::initializer_list<std::string> more) {
        v.insert(v.end(), more);
        return v;
    };
    // Grows to 36 names for reward_pop2: these four, then 16 icons and 16 lights. The row adds
    // btn_reward1 and asks for check boxes named "1" to "16".
    std::vector<std::string> board = {"time_text", "reward", "frame_1", "frame_2"};
    std::vector<std::string> hiddThings = {"hidd_abs_02", "bag_1", "bag_2"};
    // Adds "1_1" to "15_1". The number leads here, so numbered(), which puts it last, cannot build
    // these names.
    for (int i = 1; i <= 15; ++i) hiddThings.push_back(std::to_string(i) + "_1");
    for (auto& s : numbered("icon_", 1, 16)) board.push_back(s);
    for (auto& s : numbered("light_", 1, 16)) board.push_back(s);
    return {
        {"studio/ui/popup.json", true, {"pubic_btn_yes", "pubic_btn_no", "text"}, {}, {}},
        {"studio/ui/btn_1.json", false, with(bar, {"pubic_btn_map"}), {"pubic_btn_close", "pubic_btn_music"},
         with(bar, {"pubic_btn_map"})},
        {"studio/ui/btn_2.json", false, with(bar, {"pubic_btn_reward"}), {"pubic_btn_close", "pubic_btn_music"},
         with(bar, {"pubic_btn_reward"})},
        {"studio/ui/btn_3.json", false, with(bar, {"pubic_btn_map", "pubic_btn_next"}),
         {"pubic_btn_close", "pubic_btn_music"}, with(bar, {"pubic_btn_map", "pubic_btn_next"})},
        {"studio/ui/home.json", false, {"1", "2", "3", "4"}, {}, {}},
        {"studio/ui/reward_pop1.json", true, {"reward_0", "light_1_0", "btn_get"}, {}, {}},
        {"studio/ui/reward_pop2.json", true, with(board, {"btn_reward1"}), numbered("", 1, 16), {}},
        {"studio/ui/reward_pop3.json", true, {"light_1", "reward", "btn_try", "btn_later"}, {}, {}},
        {"studio/ui/make.json", false, {"item_bg"}, {}, {}},
        {"studio/ui/dress.json", false,
         {"dress_item_bg", "desk", "dress_abs", "next", "dress_Scroll", "dress_icon_Scroll"},
         {"dress_btn_up", "hair", "top", "bottom", "dress", "suits", "glove", "headwear", "necklace", "earings", "bag",
          "shoes"},
         {}},
        {"studio/ui/show.json", false, {}, {},
         with({"btn_people", "btn_canmera", "btn_partical"}, {"btn_partical_1", "btn_partical_2", "btn_partical_3",
                                                              "btn_partical_4", "btn_partical_5", "btn_partical_6"})},
        {"studio/ui/show_pop.json", true, {}, {}, with(numbered("btn_people_", 1, 4), {"btn_no"})},
        {"studio/ui/show_photo.json", true, {"photo", "photo_mask", "btn_save", "btn_eamil"}, {}, {}},
        {"studio/ui/hidd_02.json", false, hiddThings, {}, {}},
        {"studio/ui/hidd_pop.json", true, {"hidd_pop2", "btn_reset", "btn_map"}, {}, {}},
    };
}

// Goes through layoutCases() row by row. A layout that does not load ends the test, as there is no
// root to search; a missing widget is only noted, so one run can report several names.
TEST_F(AssetSet, EveryLayoutLoadsWithItsPicturesAndHoldsTheWidgetsTheGameNames) {
    for (const LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.file);
        // Starts each layout with an empty capture, so that problems() below speaks for this file
        // alone.
        h->log().clear();
        engine::ui::Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(c.file);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(join(problems()), "") << "a picture of the layout is missing";
        // Compared in both directions: a root that takes touches when the row says false fails as
        // well.
        EXPECT_EQ(root->isTouchEnabled(), c.rootTouches);
        for (const std::string& name : c.widgets)
            EXPECT_NE(engine::ui::Helper::seekWidgetByName(root, name), nullptr) << "no widget " << name;
        // dynamic_cast of a null pointer is null, so a missing widget and a widget of another type
        // both fail here, with the same message.
        for (const std::string& name : c.checkBoxes)
            EXPECT_NE(dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekWidgetByName(root, name)), nullptr)
                << name << " is not a check box";
        // Asks the root itself by name instead of using the search helper, so the nesting of the
        // layout is part of what is checked.
        for (const std::string& name : c.directChildren) {
            engine::Node* child = root->getChildByName(name);
            EXPECT_NE(child, nullptr) << name << " is not a direct child of the root";
        }
    }
}

// Every layout file in the set loads (also those no case above lists).
TEST_F(AssetSet, EveryLayoutFileOfTheSetLoads) {
    int count = 0;
    for (auto& entry : fs::directory_iterator(kAssets + "studio/ui")) {
        // Looks at this folder only, not at subfolders, and skips files that are not layouts.
        if (entry.path().extension() != ".json") continue;
        // Rebuilt as a relative path, so the reader finds the file the way it does for the game
        // rather than through an absolute path.
        std::string rel = "studio/ui/" + entry.path().filename().string();
        SCOPED_TRACE(rel);
        h->log().clear();
        EXPECT_NE(engine::GUIReader::getInstance()->widgetFromJsonFile(rel), nullptr);
        EXPECT_EQ(join(problems()), "");
        ++count;
    }
    // Keeps the test from passing on an empty or nearly empty folder. It is a lower limit, so
    // adding layouts needs no change here.
    EXPECT_GE(count, 8);
}

// ------------------------------------------------------------------ armatures

struct ArmatureCase {
    // The file is registered and removed by this path, while create() and getAnimationData() go by
    // the armature name in the next field. The two need not match.
    const char* file;
    const char* armature;
    std::vector<std::string> bones;
    std::vector<std::string> movements;
    // Left at 0 by rows that give no size, which makes the size checks pass for them.
    double minWidth = 0, minHeight = 0;  // content size the game's touch areas need
};

std::vector<ArmatureCase> armatureCases() {
    // Fields are filled by position: file, armature, bones, movements. Empty bones mean that no
    // bone is looked up by name; the armature must still have at least one.
    std::vector<ArmatureCase> v = {
        {"studio/animation/loading/vorn_star2.ExportJson", "vorn_star2", {}, {"stand by"}},
        {"studio/animation/home/logo/VORN_7314_home.ExportJson", "VORN_7314_home", {}, {"in", "stand by"}},
        {"studio/animation/rewarding/VORN_7314_reward.ExportJson", "VORN_7314_reward", {"reward"},
         {"reward_in", "reward_stand by", "reward_down"}},
        {"map/mappage.ExportJson", "mappage", {},
         {"tree", "bg3", "light", "moregame", "bg", "home", "bath", "spa", "makeup", "dress", "photo", "design", "hotel",
          "car"}},
    };
    // Paired by index with kModelNames: entry i of one belongs to entry i of the other, so both
    // must be changed together.
    static const char* kModelFiles[] = {"studio/animation/home/model1/model1.ExportJson",
                                        "studio/animation/home/model2/model2.ExportJson",
                                        "studio/animation/home/model3/model3.ExportJson",
                                        "studio/animation/home/model4/model4.ExportJson"};
    static const char* kModelNames[] = {"model1", "model2", "model3", "model4"};
    v.push_back({"studio/animation/bath/model/VORN7314_Bath.ExportJson", "VORN7314_Bath",
                 {"bathrobe", "facial_dullness", "dead_skin", "h_white_eye", "h_eyelash", "h_eye_1", "h_eye_2",
                  "towel_on_hair1", "wet_hair", "mess_hair", "model_0", "h_close_eye", "brow", "h_model1", "brow_1",
                  "brow_2", "dark_circles", "h_eye", "lush_bath_bomb_water", "conditioner_on_hair", "water_run", "cream",
                  "lip_gross"},
                 {"Animation1"}});
    v.push_back({"studio/animation/spa/VORN7314_Bath2.ExportJson", "VORN7314_Bath2",
                 {"facial_scrub", "facial_mask", "cream", "facial_dullness", "water_drop", "bubble_on_face", "h_eye_1",
                  "h_eye_2", "towel_on_hair1", "h_close_eye", "brow", "h_model1", "fur_1", "fur_2", "dark_circles_1",
                  "h_eye", "eye_mask_1", "eye_mask_2", "dry_hair1", "wet_hair", "red_eye1", "red_eye2", "h_eyelash",
                  "doudou_1", "pimple_marks_1", "lip_gross"},
                 {"Animation1"}});
    v.push_back({"studio/animation/makeup/VORN7314_Bath2.ExportJson", "VORN7314_Bath2",
                 {"h_close_eye1", "rouge", "eyeliner_0", "eyeliner_1", "eyelash_1", "eyelash_2", "eyelash_3",
                  "eyelash_4", "h_eyelash", "blusher_1", "blusher_2", "eye_shadow_1", "eye_shadow_2", "headwear_1",
                  "earings_1", "necklace_1", "bathrobe", "h_white_eye", "eyeliner_df", "hair_1", "h_eye_1", "brow",
                  "h_model1", "lip_gross"},
                 {"Animation1"}});
    v.push_back({"studio/animation/dress/VORN7314_Bath2.ExportJson", "VORN7314_Bath2",
                 {"f_rouge", "f_close_eye", "eye_shadow", "f_model", "f_eye", "f_brow", "make", "hair_1", "top_1",
                  "bottom_1", "dress_1", "suits_1", "glove_1", "headwear_1", "necklace_1", "earings_1", "bag_1",
                  "shoes_1"},
                 {"Animation1"}});
    // This movement is called "fish", not "Animation1" as in the other bath and spa models.
    // Movement names must match the exported data exactly.
    v.push_back({"studio/animation/bath/fish/VORN7314_Bath_Fish.ExportJson", "VORN7314_Bath_Fish", {}, {"fish"}});
    v.push_back({"studio/animation/bath/VORN7314_bath_candle.ExportJson", "VORN7314_bath_candle", {},
                 {"candle_1_in", "candle_1_standby", "candle_1_out", "candle_2_in", "candle_2_standby", "candle_2_out",
                  "candle_3_in", "candle_3_standby", "candle_3_out"}});
    // The home scene's shape buttons cut margins of 300 across and 600 down.
    for (int i = 0; i < 4; ++i) v.push_back({kModelFiles[i], kModelNames[i], {}, {"1", "2", "3", "map_1"}, 301, 601});
    return v;
}

TEST_F(AssetSet, EveryArmatureLoadsWithItsPicturesBonesAndMovements) {
    for (const ArmatureCase& c : armatureCases()) {
        SCOPED_TRACE(c.file);
        // Cleared before the file is registered, so the check after create() covers both steps,
        // whichever of them logs.
        h->log().clear();
        // Must come before create(), which is given only a name and relies on the data this call
        // registers.
        ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(c.file));
        engine::Armature* a = engine::Armature::create(c.armature);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(join(problems()), "") << "a picture of the armature is missing";
        EXPECT_FALSE(a->getBoneList().empty());
        for (const std::string& b : c.bones) EXPECT_NE(a->getBone(b), nullptr) << "no bone " << b;
        // Movements belong to the animation data stored under the armature name, not to the
        // created instance. The ASSERT below guards the lookups that follow.
        auto anim = engine::ArmatureDataManager::getInstance()->getAnimationData(c.armature);
        ASSERT_NE(anim, nullptr);
        for (const std::string& m : c.movements) EXPECT_NE(anim->getMovement(m), nullptr) << "no movement " << m;
        EXPECT_GE(a->getContentSize().width, c.minWidth);
        EXPECT_GE(a->getContentSize().height, c.minHeight);
        // Three files define "VORN7314_Bath2": each is looked at alone.
        engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(c.file);
    }
}

// ------------------------------------------------------------------ particles

TEST_F(AssetSet, EveryParticleListMakesASystem) {
    int count = 0;
    for (auto& entry : fs::directory_iterator(kAssets + "particle")) {
        if (entry.path().extension() != ".plist") continue;
        std::string rel = "particle/" + entry.path().filename().string();
        SCOPED_TRACE(rel);
        // Cleared for each list, so a logged problem is reported under the trace of the list that
        // caused it.
        h->log().clear();
        EXPECT_NE(engine::ParticleSystemQuad::create(rel), nullptr);
        EXPECT_EQ(join(problems()), "");
        ++count;
    }
    // An exact count, unlike the floors used elsewhere: adding or removing a .plist in this folder
    // means changing this number too.
    EXPECT_EQ(count, 17);
}

// ------------------------------------------------------------------ tool tables

// The tables as the game's reader takes them: CR LF line ends, no byte-order
// mark, a header row of column names, quoted cells may hold commas.
std::vector<std::vector<std::string>> readTable(const std::string& text) {
    // A small state machine over the characters. cell collects the current field, row the finished
    // fields, and quoted tells whether a comma or line end is data. The line "a,b",c gives two
    // cells: a,b and c. Quote characters only switch the mode and are never stored.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (quoted) {
            // Inside quotes only a closing quote has a meaning. Commas and line ends go into the
            // cell, so a quoted cell may span lines.
            if (ch == '"') quoted = false;
            else cell += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row.push_back(cell);
            cell.clear();
        } else if (ch == '\r' || ch == '\n') {
            // Steps over the LF of a CR LF pair so the pair ends one row. Otherwise each pair
            // would add a second row holding one empty cell.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            // The last cell of a line has no comma after it, so the line end has to store it. A
            // blank line therefore becomes a row with one empty cell, which fails the column count
            // check in the table test.
            row.push_back(cell);
            cell.clear();
            rows.push_back(row);
            row.clear();
        } else {
            cell += ch;
        }
    }
    // Stores a last line that has no line end. When the text ends with one, cell and row are both
    // empty and no extra row appears.
    if (!cell.empty() || !row.empty()) {
        row.push_back(cell);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(AssetSet, ToolTablesAreWellFormedAndEveryFileARowNamesIsThere) {
    const char* kTables[] = {"content/bath/BathConfig.csv", "content/spa/SpaConfig.csv",
                             "content/makeup/MakeConfig.csv"};
    // All of these must be in the header, in any order, since cells are found by name through col.
    // Further columns are allowed.
    const std::vector<std::string> kColumns = {"defaultImg", "selectImg", "useImg", "page", "defaultEffect",
                                               "beforeEffect", "usingEffect", "afterEffect", "clickEffect", "logic",
                                               "particle", "boneName", "soundLoop", "soundClick", "dragPoint",
                                               "responsePoint", "actionPoint", "targetPath", "brushPath"};
    // The columns whose cells are plain file paths. targetPath is left out because it may name
    // something other than a file and gets its own check below.
    const std::vector<std::string> kFiles = {"defaultImg", "selectImg", "useImg", "particle", "soundLoop",
                                             "soundClick", "brushPath"};
    for (const char* table : kTables) {
        SCOPED_TRACE(table);
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(table);
        ASSERT_FALSE(text.empty());
        // 0xEF is the first byte of the UTF-8 mark EF BB BF. With it in front, the first header
        // name would not match the expected column name.
        EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF) << "a byte-order mark hides the first column";
        size_t lf = text.find('\n');
        ASSERT_NE(lf, std::string::npos);
        // Makes sure there is a character before the line feed, so that text[lf - 1] stays in
        // range. Only the first line end is looked at.
        ASSERT_GT(lf, 0u);
        EXPECT_EQ(text[lf - 1], '\r') << "lines must end with CR LF";
        auto rows = readTable(text);
        // A header alone is not enough: at least one tool row must follow.
        ASSERT_GT(rows.size(), 1u);
        std::map<std::string, size_t> col;
        for (size_t i = 0; i < rows[0].size(); ++i) col[rows[0][i]] = i;
        for (const std::string& c : kColumns) EXPECT_EQ(col.count(c), 1u) << "no column " << c;
        int lastPage = 1;
        for (size_t r = 1; r < rows.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            // Cells are read below by header index, so a shorter row would be read out of range.
            // ASSERT stops before that happens.
            ASSERT_EQ(rows[r].size(), rows[0].size());
            // atoi gives 0 for an empty or non-numeric cell, which fails the check below when it
            // follows a page of 1 or more.
            int page = std::atoi(rows[r][col["page"]].c_str());
            // A page may repeat the one before it or be one higher: 1, 1, 2 passes, while 1, 3 and
            // 2, 1 fail.
            EXPECT_TRUE(page == lastPage || page == lastPage + 1) << "pages are sorted and without gaps";
            lastPage = page;
            for (const std::string& c : kFiles) {
                const std::string& cell = rows[r][col[c]];
                // An empty cell and the word "none" both stand for no file.
                if (cell.empty() || cell == "none") continue;
                EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(cell)) << c << " " << cell;
            }
            // The target is a picture, a folder of numbered paint pictures
            // ("makeup/<target>/"), or an item category of the grid.
            const std::string& target = rows[r][col["targetPath"]];
            if (!target.empty() && target != "none") {
                engine::FileUtils* f = engine::FileUtils::getInstance();
                // One match is enough. For a target "x" the tries are x itself, makeup/x/1.png and
                // content/makeup/x/icon/1.png. For the two folder forms only picture 1 is looked
                // for, so gaps later in the numbering go unnoticed.
                EXPECT_TRUE(f->isFileExist(target) || f->isFileExist("makeup/" + target + "/1.png") ||
                            f->isFileExist("content/makeup/" + target + "/icon/1.png"))
                    << "targetPath " << target;
            }
        }
    }
}

// ------------------------------------------------------------------ looks

// Region maps must hold opaque regions of clearly different colours inside a
// transparent margin (the bag painting tells regions apart by colour).
TEST_F(AssetSet, RegionMapsHaveATransparentMarginAndDistinctOpaqueRegions) {
    assetgen::Manifest m = assetgen::readManifest(kSources + "manifest.txt");
    int maps = 0;
    for (const assetgen::Entry& e : m.entries) {
        // Covers every "regions" picture, and "bag" pictures only when they have more than one
        // colour, since a single colour could not give two regions.
        if (e.look != "regions" && !(e.look == "bag" && e.colours.size() > 1)) continue;
        SCOPED_TRACE(e.path);
        ++maps;
        engine::Image* image = new engine::Image();
        ASSERT_TRUE(image->initWithImageFile(e.path));
        // Comes before the pixel loop, which reads four bytes per pixel and takes the fourth as
        // alpha.
        ASSERT_TRUE(image->hasAlpha());
        const unsigned char* p = image->getData();
        int w = image->getWidth(), hgt = image->getHeight();
        // Alpha of the first pixel in the data. One corner stands for the margin; the other edges
        // are not checked.
        EXPECT_EQ(p[3], 0) << "the corner is not transparent";
        std::set<uint32_t> colours;
        for (int y = 0; y < hgt; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows follow each other without padding, four bytes to a pixel. With w = 10, the
                // pixel x = 1, y = 2 starts at byte (2 * 10 + 1) * 4 = 84. The cast makes the
                // product use size_t rather than int.
                const unsigned char* q = p + (static_cast<size_t>(y) * w + x) * 4;
                // Packs the colour into one number, so that 255, 0, 0 becomes 0xFF0000. Partly
                // transparent pixels are left out, because blended edge colours would otherwise
                // count as regions of their own.
                if (q[3] == 255) colours.insert(q[0] << 16 | q[1] << 8 | q[2]);
            }
        EXPECT_GE(colours.size(), 2u);
        image->release();
    }
    // Without this the test would pass if no manifest entry matched the filter above.
    EXPECT_GT(maps, 0);
}

// ------------------------------------------------------------------ the manifest reader

TEST(AssetManifest, RangesExpandIntoEntriesAndLabelsFollowTheNumbers) {
    // The ":02" pads the number to two digits in the path. With two ranges on a line the last one
    // runs fastest, giving 1/5, 1/6, 2/5, 2/6. A space inside a path is kept.
    assetgen::Manifest m = assetgen::parseManifest(
        "# comment\n\nmap/more/1_{1..3:02}.png | 36x60 | round #ff0000 \"$1\"\n"
        "a/{1..2}/{5..6}.png | 4x4 | rect auto\nsound/x y.mp3 | - | sound\n",
        "m.txt");
    ASSERT_EQ(m.error, "");
    std::vector<std::string> paths;
    for (auto& e : m.entries) paths.push_back(e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"map/more/1_01.png", "map/more/1_02.png", "map/more/1_03.png",
                                               "a/1/5.png", "a/1/6.png", "a/2/5.png", "a/2/6.png", "sound/x y.mp3"}));
    // "$1" takes the number without the padding of the path: entry 1 is 1_02.png, but its label is
    // "2".
    EXPECT_EQ(m.entries[1].label, "2");
    EXPECT_EQ(m.entries[0].line, 3);
    EXPECT_TRUE(m.entries.back().isSound());
    // A look's trailing "margin N" or "margin X Y" is kept apart from its
    // arguments.
    const assetgen::Manifest margin = assetgen::parseManifest(
        "b.png | 20x20 | round #ff0000 margin 3 \"b\"\np.png | 20x20 | panels #000000 3 margin 2 5\n", "m.txt");
    ASSERT_EQ(margin.error, "");
    // A single margin number applies to both directions, while two numbers are taken as X and then
    // Y, as the second entry shows.
    EXPECT_EQ(margin.entries[0].marginX, 3);
    EXPECT_EQ(margin.entries[0].marginY, 3);
    EXPECT_EQ(margin.entries[0].colours.size(), 1u);
    EXPECT_EQ(margin.entries[0].label, "b");
    // Only the 3 before "margin" is an argument of the look. If the margin were not split off, 2
    // and 5 would end up in this list too.
    EXPECT_EQ(margin.entries[1].numbers, std::vector<int>{3});
    EXPECT_EQ(margin.entries[1].marginX, 2);
    EXPECT_EQ(margin.entries[1].marginY, 5);
    // "auto" colours differ between neighbours of a range.
    EXPECT_FALSE(m.entries[3].colours[0].r == m.entries[4].colours[0].r &&
                 m.entries[3].colours[0].g == m.entries[4].colours[0].g &&
                 m.entries[3].colours[0].b == m.entries[4].colours[0].b);
}

TEST(AssetManifest, KeyedAutoColoursAgreeAcrossLinesAndFiguresTakeHairAndEyes) {
    assetgen::Manifest m = assetgen::parseManifest(
        "icon/{1..2}.png | 4x4 | round auto:thing\n# a line between\nbig/{1..2}.png | 8x8 | rect auto:thing\n"
        "other/{1..2}.png | 8x8 | rect auto:other\nf.png | 40x90 | figure #f3c9a8 #2b1a10 #4a7a3a\n",
        "m.txt");
    ASSERT_EQ(m.error, "");
    // The indexes below rely on this order: 0 and 1 are icon, 2 and 3 are big, 4 and 5 are other,
    // and 6 is the figure.
    ASSERT_EQ(m.entries.size(), 7u);
    auto same = [](const assetgen::Rgba& a, const assetgen::Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // An icon and its picture on another line share the hue of their key
    // and number; another number or another key gives another hue.
    EXPECT_TRUE(same(m.entries[0].colours[0], m.entries[2].colours[0]));
    EXPECT_TRUE(same(m.entries[1].colours[0], m.entries[3].colours[0]));
    EXPECT_FALSE(same(m.entries[0].colours[0], m.entries[1].colours[0]));
    // Both entries carry number 1, so only the key, "thing" against "other", can make the
    // difference.
    EXPECT_FALSE(same(m.entries[0].colours[0], m.entries[4].colours[0]));
    ASSERT_EQ(m.entries[6].colours.size(), 3u);
    // Colours keep their written order: 0x2b is the red part of the second, #2b1a10, and 0x7a the
    // green part of the third, #4a7a3a.
    EXPECT_EQ(m.entries[6].colours[1].r, 0x2b);
    EXPECT_EQ(m.entries[6].colours[2].g, 0x7a);
}

TEST(AssetManifest, BrokenLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule. Some sit right at a limit: a figure with 5 or 9 colours, a 30x30
    // sheet by 4 (30 = 7 * 4 + 2), margin 4 on 8x8 (8 - 2 * 4 = 0), and margin 1 10 on 8x20, where
    // only the height drops to 0.
    const Case cases[] = {
        {"a.png | 4x4\n", "m.txt:1: expected 'PATH | WxH | LOOK ...'"},
        {"\na.png | 4by4 | rect #ffffff\n", "m.txt:2: bad size '4by4'"},
        {"a.png | 0x4 | rect #ffffff\n", "m.txt:1: bad size '0x4'"},
        {"a.png | 4x4 | blob #ffffff\n", "m.txt:1: unknown look 'blob'"},
        {"a.png | 4x4 | rect\n", "m.txt:1: 'rect' takes 1 argument(s)"},
        {"a.png | 4x4 | rect #ffff\n", "m.txt:1: bad colour '#ffff'"},
        {"f.png | 4x9 | figure #ffffff #000000 #000000 #000000 #000000\n", "m.txt:1: 'figure' takes 1 to 4 or 8 argument(s)"},
        {"f.png | 4x9 | figure #ffffff #000000 #000000 #000000 #000000 #000000 #000000 #000000 #000000\n",
         "m.txt:1: 'figure' takes 1 to 4 or 8 argument(s)"},
        {"a.png | 4x4 | rect #ffffff \"open\n", "m.txt:1: unclosed label quote"},
        {"../a.png | 4x4 | rect #ffffff\n", "m.txt:1: the path must be relative and stay inside the asset folder: ../a.png"},
        {"/a.png | 4x4 | rect #ffffff\n", "m.txt:1: the path must be relative and stay inside the asset folder: /a.png"},
        {"a{3..1}.png | 4x4 | rect #ffffff\n", "m.txt:1: bad range {3..1}"},
        {"a.mp3 | 4x4 | sound\n", "m.txt:1: a sound has no size: write '-'"},
        {"s.png | 30x30 | sheet 4 4\n", "m.txt:1: sheet size must divide by its rows and columns"},
        {"a.png | 8x8 | round #ffffff margin x\n", "m.txt:1: bad margin 'x'"},
        {"a.png | 8x8 | round #ffffff margin 4\n", "m.txt:1: the margin leaves nothing to draw"},
        {"a.png | 8x20 | round #ffffff margin 1 10\n", "m.txt:1: the margin leaves nothing to draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        assetgen::Manifest m = assetgen::parseManifest(c.text, "m.txt");
        // The whole message is compared, including the given file name and the line, so rewording
        // an error in the parser means updating this table.
        EXPECT_EQ(m.error, c.error);
        // A refused manifest must hand back no entries, so a caller cannot go on with part of it.
        EXPECT_TRUE(m.entries.empty());
    }
}

}  // namespace
