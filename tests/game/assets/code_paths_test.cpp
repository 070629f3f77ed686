// Every picture, sound, layout and armature path the game's code can ask
// for is in the built asset folder, resolved as the game resolves it (the
// asset root, then "content/"). The paths are not listed by hand: they come
// from the game's source and the data it reads.
// - A path the source spells out in full is looked up as it stands.
// - A path the source formats ("...%d_%d.png") is looked up for every number
//   and name the code can fill in: the tool tables' rows, the icon folders'
//   counts (taken as the Java side takes them: the files in the folder), the
//   armatures' numbered bones, and the code's own counts and names. Every
//   pattern the source holds has its row here: a new one fails until it is
//   given one.
// - The few paths the code puts together piece by piece are expanded the
//   same way (the last table).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_effect/MakeUpLogics.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "other/CSVParse.h"
#include "scene/BagChooseLayer.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "service/RewardingService.h"
#include "AssetFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string& kAssets = asset_test::kAssetFolder;
const std::string kSources = std::string(SALON_SOURCE_DIR) + "/Classes/";

// The make-up scene's armature (MakeUpScene.cpp) and the dress-up and photo
// model's (PhotoScene.h, the file DressUpScene.cpp names too).
const char* const kMakeUpArmature = "studio/animation/makeup/VORN7314_Bath2.ExportJson";
const char* const kMakeUpTable = "content/makeup/MakeConfig.csv";

// ------------------------------------------------------------------ the source

struct Literal {
    std::string text;
    std::string where;  // file:line
    bool piece;         // joined to another string with '+': part of a path, not one
};

// The string literals of the game's source, outside comment lines.
std::vector<Literal> sourceLiterals() {
    std::vector<Literal> out;
    const std::regex literal(R"xx("((?:[^"\\]|\\.)*)")xx");
    for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && (line.compare(first, 2, "//") == 0 || line[first] == '*')) continue;
            for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
                const std::string before = line.substr(0, static_cast<size_t>(it->position()));
                const std::string after = line.substr(static_cast<size_t>(it->position() + it->length()));
                const size_t b = before.find_last_not_of(" \t");
                const size_t a = after.find_first_not_of(" \t");
                const bool piece = (b != std::string::npos && before[b] == '+') || (a != std::string::npos && after[a] == '+');
                out.push_back({(*it)[1].str(),
                               fs::relative(entry.path(), kSources).generic_string() + ":" + std::to_string(lineNo),
                               piece});
            }
        }
    }
    return out;
}

bool endsWithAssetKind(const std::string& s) {
    static const std::regex kind(R"(\.(png|jpg|jpeg|json|ExportJson|plist|mp3|csv)$)");
    return std::regex_search(s, kind);
}
// A path: a file of an asset kind, its first folder's name (or its name)
// without spaces (log lines that name a path start with words).
bool looksLikePath(const std::string& s) {
    const size_t slash = s.find('/');
    return !s.empty() && s[0] != '.' && s[0] != '/' && s.substr(0, slash).find(' ') == std::string::npos &&
           endsWithAssetKind(s);
}

// Paths the source spells out that the game never asks for.
const std::map<std::string, std::string> kNeverAsked = {
    {"ScrollMapConfig.plist", "the scroll map's table: no scene builds a scroll map"},
};
bool isPattern(const std::string& s) {
    if (s.find('%') == std::string::npos) return false;
    const size_t slash = s.find('/');
    const std::string head = s.substr(0, slash);
    if (head.find(' ') != std::string::npos) return false;
    return slash != std::string::npos || endsWithAssetKind(s);
}

// ------------------------------------------------------------------ the data the code reads

// A pattern of the source filled in as the code fills it.
inline const char* arg(const std::string& s) { return s.c_str(); }
inline int arg(int n) { return n; }
template <class... A>
std::string fmt(const char* pattern, const A&... a) {
    char b[512];
    std::snprintf(b, sizeof b, pattern, arg(a)...);
    return b;
}

// The number of items of an icon folder, as the game counts them: the files
// it holds.
int filesIn(const std::string& folder) {
    std::error_code ec;
    int n = 0;
    for (const auto& e : fs::directory_iterator(kAssets + folder, ec)) n += e.is_regular_file();
    return n;
}

// The bones "<category>_1", "<category>_2", ... of an armature, up to the
// first missing one (as the item code walks them).
int numberedBones(engine::Armature* armature, const std::string& category) {
    int n = 0;
    while (armature && armature->getBone(category + "_" + std::to_string(n + 1))) ++n;
    return n;
}

// A tool-table row with its place on the bar.
struct ToolRow {
    int page = 0, place = 0;
    std::string logic, targetPath;
};
std::vector<ToolRow> toolRows(const char* table) {
    std::vector<ToolRow> rows;
    CSVParse* csv = CSVParse::create(table);
    if (!csv) return rows;
    std::map<int, int> places;
    for (int r = 1; r < csv->getRows(); ++r) {
        ToolRow row;
        row.page = std::atoi(csv->getDatas(r, "page"));
        row.place = ++places[row.page];
        row.logic = csv->getDatas(r, "logic");
        row.targetPath = csv->getDatas(r, "targetPath");
        rows.push_back(row);
    }
    return rows;
}
bool paintsMakeUp(const std::string& logic) {
    return !logic.empty() && RuntimeFactory::getInstance()->create<Logic_MakeUp>(logic) != nullptr;
}
bool isMakeUpGridTool(const ToolRow& row) {
    for (const auto& where : MakeUpScene::kGridTools)
        if (where[0] == row.page && where[1] == row.place) return true;
    return false;
}

// The pieces the expansions share.
struct Sources {
    engine::Armature* makeUpModel = nullptr;
    engine::Armature* dressModel = nullptr;
    std::vector<ToolRow> makeUpTools;
    // The make-up grid categories whose picks dress bones, and those whose
    // picks choose a shade to paint.
    std::vector<std::string> makeUpItemCategories, makeUpShadeCategories;
};

// One path that must be there, or a few of which one must be (a first bone
// takes "<item>_1.png" or, without it, "<item>.png").
using Wanted = std::vector<std::string>;

// The item pictures of categories on a model: every item of the category's
// icon folder on every numbered bone.
void itemPictures(std::vector<Wanted>& out, engine::Armature* model, const std::vector<std::string>& categories,
                  const char* partPattern, const char* singlePattern, const std::string& root) {
    for (const std::string& category : categories) {
        const int items = filesIn("content/makeup/" + category + "/icon");
        const int bones = numberedBones(model, category);
        for (int item = 1; item <= items; ++item) {
            for (int n = 1; n <= bones; ++n) {
                const std::string part = root.empty() ? fmt(partPattern, category, item, n)
                                                      : fmt(partPattern, root, category, item, n);
                if (n > 1) {
                    out.push_back({part});
                } else {
                    out.push_back({part, root.empty() ? fmt(singlePattern, category, item)
                                                      : fmt(singlePattern, root, category, item)});
                }
            }
        }
    }
}

std::vector<std::string> clothesCategories() { return std::vector<std::string>(names, names + kClothesCategoryCount); }

// A pattern of the source and what it is filled with. `expand` gets the
// pattern and adds the paths it makes.
using Expand = std::function<void(const char* pattern, const Sources&, std::vector<Wanted>&)>;
struct PatternRow {
    const char* pattern;  // as the source writes it
    Expand expand;
};

// Filled with 1 to `count`.
Expand numbers(int count) {
    return [count](const char* pattern, const Sources&, std::vector<Wanted>& out) {
        for (int n = 1; n <= count; ++n) out.push_back({fmt(pattern, n)});
    };
}
// Filled with each model's number (1 to kHomeModelCount) and each name.
Expand perModel(std::vector<std::string> names) {
    return [names](const char* pattern, const Sources&, std::vector<Wanted>& out) {
        for (int m = 1; m <= kHomeModelCount; ++m)
            for (const std::string& name : names) out.push_back({fmt(pattern, m, name)});
    };
}
// Filled with the number of each item of a category's icon folder.
Expand itemsOf(const std::string& category) {
    return [category](const char* pattern, const Sources&, std::vector<Wanted>& out) {
        for (int n = 1; n <= filesIn("content/makeup/" + category + "/icon"); ++n) out.push_back({fmt(pattern, n)});
    };
}
// Made together with the row named, or not a file the game reads.
const Expand kNothingMore = [](const char*, const Sources&, std::vector<Wanted>&) {};

std::vector<PatternRow> patternRows() {
    return {
        // MakeUpLayer and DressLayer: item pictures on the make-up model's and
        // the dress-up model's numbered bones (the dress-up's root is
        // content/makeup too); a first bone may take "<root>/<category>/<item>.png".
        {"%s/%s/%d_%d.png",
         [](const char*, const Sources& s, std::vector<Wanted>& out) {
             itemPictures(out, s.makeUpModel, s.makeUpItemCategories, "%s/%s/%d_%d.png", "%s/%s/%d.png",
                          "content/makeup");
             itemPictures(out, s.dressModel, clothesCategories(), "%s/%s/%d_%d.png", "%s/%s/%d.png",
                          "content/makeup");
         }},
        {"%s/%s/%d.png", kNothingMore},
        // The icon folders of the grids: at least one card, every number up
        // to the count there (NumberedIcons: "<folder>/<i>.png").
        {"%s/%s/icon",
         [](const char*, const Sources& s, std::vector<Wanted>& out) {
             std::vector<std::string> categories = s.makeUpItemCategories;
             categories.insert(categories.end(), s.makeUpShadeCategories.begin(), s.makeUpShadeCategories.end());
             for (const std::string& c : clothesCategories()) categories.push_back(c);
             for (const std::string& c : categories) {
                 const std::string folder = "content/makeup/" + c + "/icon";
                 const int count = std::max(filesIn(folder), 1);
                 for (int i = 1; i <= count; ++i) out.push_back({folder + "/" + std::to_string(i) + ".png"});
             }
         }},
        // DressLayer::getIconName: no caller asks for it.
        {"dress/%s/icon/%d.png", kNothingMore},
        // The dress-up and photo models wear the make-up's eye colour and
        // earrings as single pictures.
        {"content/makeup/h_eye/%d.png", itemsOf("h_eye")},
        {"content/makeup/earings/%d.png", itemsOf("earings")},
        // PhotoScene::changeClothes, on the same model as the dress-up.
        {"content/makeup/%s/%d_%d.png",
         [](const char*, const Sources& s, std::vector<Wanted>& out) {
             itemPictures(out, s.dressModel, clothesCategories(), "content/makeup/%s/%d_%d.png",
                          "content/makeup/%s/%d.png", "");
         }},
        {"content/makeup/%s/%d.png", kNothingMore},
        // Each model's own pictures, by the names the scenes give them.
        {"studio/animation/dress/model%d/%s.png", perModel({"model", "h_eye"})},
        {"studio/animation/spa/model%d/%s.png", perModel({"h_close_eye", "h_eye", "brow", "h_model", "brow_1", "brow_2"})},
        {"studio/animation/bath/model/model%d/%s.png",
         perModel({"eye", "towel_on_hair", "wet_hair", "dry_hair", "h_model", "h_close_eye", "brow", "h_model1", "brow_1",
                   "brow_2"})},
        {"studio/animation/makeup/model%d/%s.png", perModel({"hair_style", "rouge"})},
        {"studio/animation/spa/model%d/eye.png", numbers(kHomeModelCount)},
        {"studio/animation/home/model%d/model%d.ExportJson",
         [](const char* pattern, const Sources&, std::vector<Wanted>& out) {
             for (int m = 1; m <= kHomeModelCount; ++m) out.push_back({fmt(pattern, m, m)});
         }},
        // The street: seven front strips, ten more-games letters in two
        // colours, the ground strip's tiles as its list names them.
        {"map/front/%d.png", numbers(7)},
        {"map/more/1_%02d.png", numbers(10)},
        {"map/more/2_%02d.png", numbers(10)},
        {"%s/res.plist", [](const char*, const Sources&, std::vector<Wanted>& out) {
             out.push_back({"content/map/bottom/res.plist"});
         }},
        {"%s/%d.png",
         [](const char*, const Sources&, std::vector<Wanted>& out) {
             const auto list = engine::FileUtils::getInstance()->getValueVectorFromFile("content/map/bottom/res.plist");
             for (size_t n = 1; n <= list.size(); ++n) out.push_back({fmt("content/map/bottom/%d.png", static_cast<int>(n))});
         }},
        // StageHelper::createAnimate names sprite frames of the frame cache,
        // not files; FavoriteManager names the pictures it saves.
        {"%d.png", kNothingMore},
        {"%ld.png", kNothingMore},
        // The photo: four superstars with their buttons, three frames.
        {"studio/ui/studio_ui/show/btn_people_%d.png", numbers(4)},
        {"content/photo/btn_people%d_2.png", numbers(4)},
        {"studio/ui/studio_ui/show/people_%d.png", numbers(4)},
        {"studio/ui/studio_ui/show/photo_mask%d.png", numbers(3)},
        // The hidden-object room's things, three pictures each.
        {"studio/ui/studio_ui/hidd/stuff/%d_1.png", numbers(HIDDScene::kObjectCount)},
        {"studio/ui/studio_ui/hidd/stuff/%d_2.png", numbers(HIDDScene::kObjectCount)},
        {"studio/ui/studio_ui/hidd/stuff/%d_3.png", numbers(HIDDScene::kObjectCount)},
        // The spa: three eye masks (their faces, flying pictures and
        // halves), two pus drops.
        {"content/spa/eye_mask%d_f.png", numbers(3)},
        {"content/spa/eye_mask%d_u.png", numbers(3)},
        {"spa/eye_mask%d_s1.png", numbers(3)},
        {"spa/eye_mask%d_s2.png", numbers(3)},
        {"content/spa/pus_%d.png", numbers(2)},
        // The bath: four bath bombs, each with its flowers and its water.
        {"content/bath/flower&water/lush_bath_bomb_water%d_1.png", numbers(4)},
        {"content/bath/flower&water/lush_bath_bomb_water%d_2.png", numbers(4)},
        // The rewards: a picture and an icon for each.
        {"studio/ui/studio_ui/reward/reward/%d.png", numbers(kRewardCount)},
        {"studio/ui/studio_ui/reward/reward_icon/%d.png", numbers(kRewardCount)},
        // The bag: each bag's outline, body and region map; each design
        // category's box and its icons from 1 up to the first missing one,
        // each with its pattern (or, on the movable categories, sticker).
        {"bagDesign/bag/%d/%d.png",
         [](const char* pattern, const Sources&, std::vector<Wanted>& out) {
             for (int id = 1; id <= BagChooseLayer::kItemCount; ++id)
                 for (int kind = 1; kind <= 3; ++kind) out.push_back({fmt(pattern, id, kind)});
         }},
        {"bagDesign/%s_d.png",
         [](const char* pattern, const Sources&, std::vector<Wanted>& out) {
             for (const std::string c : {"animal", "pure", "pope", "decorations", "nameplate"}) {
                 out.push_back({fmt(pattern, c)});
                 out.push_back({fmt("bagDesign/design/icon/%s/%d.png", c, 1)});
                 const bool movable = c == "decorations" || c == "nameplate";
                 for (int n = 1; engine::FileUtils::getInstance()->isFileExist(fmt("bagDesign/design/icon/%s/%d.png", c, n));
                      ++n)
                     out.push_back({fmt(movable ? "content/bagDesign/design/%s/%d.png" : "bagDesign/design/%s/%d.png", c, n)});
             }
         }},
        {"bagDesign/design/icon/%s/%d.png", kNothingMore},
        {"bagDesign/design/%s/%d.png", kNothingMore},
        {"content/bagDesign/design/%s/%d.png", kNothingMore},
        // The make-up: the four lash styles give the four lash brushes their
        // pictures; an eye-shadow pick gives its brush the pick's picture.
        {"makeup/eye_lashes/eye_lashes%d.png", numbers(16)},
        {"makeup/%s_brush/eye_shadow_brush%d_u.png",
         [](const char* pattern, const Sources& s, std::vector<Wanted>& out) {
             for (const ToolRow& row : s.makeUpTools) {
                 if (row.page != 3 || !isMakeUpGridTool(row)) continue;
                 for (int n = 1; n <= filesIn("content/makeup/" + row.targetPath + "/icon"); ++n)
                     out.push_back({fmt(pattern, row.targetPath, n)});
             }
         }},
    };
}

// Paths the code builds piece by piece.
struct BuiltRow {
    const char* what;
    std::function<void(const Sources&, std::vector<Wanted>&)> expand;
};

std::vector<BuiltRow> builtRows() {
    return {
        // The make-up painters (MakeUpLogics.cpp): "makeup/<targetPath>/<n>.png"
        // for every shade a tool of the table can be given: 1 to start with,
        // a grid tool's picks, a lip colour's own place on its page (7 and
        // 8), a lash brush's style (1 to 4, from the lash styles of page 4).
        {"make-up paint pictures",
         [](const Sources& s, std::vector<Wanted>& out) {
             for (const ToolRow& row : s.makeUpTools) {
                 if (!paintsMakeUp(row.logic)) continue;
                 int shades = 1;
                 if (isMakeUpGridTool(row)) shades = std::max(shades, filesIn("content/makeup/" + row.targetPath + "/icon"));
                 if (row.page == 7 || row.page == 8) shades = std::max(shades, row.place);
                 if (row.page == 4) shades = std::max(shades, 4);
                 for (int n = 1; n <= shades; ++n)
                     out.push_back({"makeup/" + row.targetPath + "/" + std::to_string(n) + ".png"});
             }
         }},
        // SpaScene::replaceModel: "studio/animation/spa/replace/<bone>.png".
        {"spa skins",
         [](const Sources&, std::vector<Wanted>& out) {
             for (const char* bone :
                  {"facial_scrub", "facial_mask", "cream", "facial_dullness", "water_drop", "bubble_on_face"})
                 out.push_back({std::string("studio/animation/spa/replace/") + bone + ".png"});
         }},
        // BathScene::replaceModel: the replace folder and a picture name.
        {"bath skins",
         [](const Sources&, std::vector<Wanted>& out) {
             for (const char* name :
                  {"bathrobe_bath.png", "facial_dullness.png", "dead_skin.png", "h_white_eye.png", "h_eyelash.png"})
                 out.push_back({std::string("studio/animation/bath/model/replace/") + name});
         }},
    };
}

class CodePaths : public asset_test::AssetFolderTest {
protected:
    void SetUp() override {
        if (!fs::exists(kAssets + "studio/ui/make.json")) GTEST_SKIP() << "asset folder not built";
        AssetFolderTest::SetUp();
    }
    // The models and the make-up table; both models are called
    // "VORN7314_Bath2", so each is built from its own file alone.
    Sources sources() {
        Sources s;
        engine::ArmatureDataManager* data = engine::ArmatureDataManager::getInstance();
        data->addArmatureFileInfo(kMakeUpArmature);
        s.makeUpModel = engine::Armature::create("VORN7314_Bath2");
        data->removeArmatureFileInfo(kMakeUpArmature);
        data->addArmatureFileInfo(PhotoScene::kModelFile);
        s.dressModel = engine::Armature::create(PhotoScene::kModelName);
        data->removeArmatureFileInfo(PhotoScene::kModelFile);
        EXPECT_NE(s.makeUpModel, nullptr);
        EXPECT_NE(s.dressModel, nullptr);
        s.makeUpTools = toolRows(kMakeUpTable);
        EXPECT_FALSE(s.makeUpTools.empty());
        for (const ToolRow& row : s.makeUpTools) {
            if (!isMakeUpGridTool(row) || row.targetPath.empty()) continue;
            auto& into = paintsMakeUp(row.logic) ? s.makeUpShadeCategories : s.makeUpItemCategories;
            if (std::find(into.begin(), into.end(), row.targetPath) == into.end()) into.push_back(row.targetPath);
        }
        return s;
    }
    // The wanted paths none of whose choices is there.
    static std::vector<std::string> missing(const std::vector<Wanted>& wanted) {
        std::vector<std::string> out;
        engine::FileUtils* f = engine::FileUtils::getInstance();
        for (const Wanted& w : wanted) {
            if (std::none_of(w.begin(), w.end(), [f](const std::string& p) { return f->isFileExist(p); })) {
                std::string line = w.front();
                for (size_t i = 1; i < w.size(); ++i) line += " (or " + w[i] + ")";
                out.push_back(line);
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    static std::string join(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += "\n  " + x;
        return s;
    }
};

TEST_F(CodePaths, EveryPathTheSourceSpellsOutIsThere) {
    std::vector<std::string> absent;
    int paths = 0;
    for (const Literal& l : sourceLiterals()) {
        if (l.piece || !looksLikePath(l.text) || l.text.find('%') != std::string::npos || kNeverAsked.count(l.text))
            continue;
        ++paths;
        if (!engine::FileUtils::getInstance()->isFileExist(l.text)) absent.push_back(l.text + "  (" + l.where + ")");
    }
    EXPECT_GT(paths, 150);
    EXPECT_EQ(join(absent), "");
}

TEST_F(CodePaths, EveryPatternOfTheSourceHasItsExpansionHere) {
    std::set<std::string> inSource, here;
    std::map<std::string, std::string> where;
    for (const Literal& l : sourceLiterals()) {
        if (!isPattern(l.text)) continue;
        inSource.insert(l.text);
        where.emplace(l.text, l.where);
    }
    for (const PatternRow& row : patternRows()) here.insert(row.pattern);
    std::vector<std::string> unknown, gone;
    for (const std::string& p : inSource)
        if (!here.count(p)) unknown.push_back(p + "  (" + where[p] + ")");
    for (const std::string& p : here)
        if (!inSource.count(p)) gone.push_back(p);
    EXPECT_EQ(join(unknown), "") << "patterns of the source this test does not expand";
    EXPECT_EQ(join(gone), "") << "rows for patterns the source no longer has";
}

TEST_F(CodePaths, EveryPathAPatternOrThePiecesMakeIsThere) {
    const Sources s = sources();
    ASSERT_FALSE(s.makeUpItemCategories.empty());
    ASSERT_FALSE(s.makeUpShadeCategories.empty());
    std::vector<Wanted> wanted;
    for (const PatternRow& row : patternRows()) row.expand(row.pattern, s, wanted);
    for (const BuiltRow& row : builtRows()) row.expand(s, wanted);
    EXPECT_GT(wanted.size(), 900u);
    EXPECT_EQ(join(missing(wanted)), "");
}

}  // namespace
