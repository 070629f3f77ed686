// Bad assets as a player's phone may hold them: on a copy of the built asset
// folder, one file of each kind the scenes read (a picture, a layout, an
// armature, a particle list, a tool table, the street's ground list, a
// sound) is missing, empty, cut in half, has its first byte flipped, or
// holds a file of another kind. The scene that uses it is entered as the
// game enters it: it runs, draws frames and still answers the back key,
// and the bad file is named by exactly one log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/ToolManager.h"
#include "engine/render/Animation.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene/BathScene.h"
#include "scene/HomeScene.h"
#include "scene/StreetViewScene.h"
#include "support/GameFixture.h"

namespace {

namespace fs = std::filesystem;

enum class Where { Home, Bath, Street };
enum class Damage { Missing, Empty, Truncated, FlippedByte, WrongKind };

struct Asset {
    const char* kind;
    const char* path;  // under the asset folder
    Where scene;
    // The flipped byte is the first of this text: where the kind's reader
    // must notice (a signature, the document's opening, the table's first
    // column name).
    const char* flipAt;
    // A sound cut short still plays what is there, as on a phone: no line.
    bool truncatedPlays = false;
};

const Asset kAssets[] = {
    {"picture", "content/bg/home_bg.jpg", Where::Home, "\xFF\xD8"},
    {"pngpicture", "content/ui/btn_PrivacyPolicy.png", Where::Home, "IDAT"},
    {"layout", "studio/ui/home.json", Where::Home, "{"},
    {"armature", "studio/animation/bath/model/VORN7314_Bath.ExportJson", Where::Bath, "{"},
    {"particles", "particle/bath_hot_air.plist", Where::Bath, "<plist"},
    {"tooltable", "content/bath/BathConfig.csv", Where::Bath, "defaultImg"},
    {"ground", "content/map/bottom/res.plist", Where::Street, "<plist"},
    {"sound", "sound/bg/Summer Dance Pop Guitar2.mp3", Where::Home, "\xFF\xFB", true},
};
const Damage kDamages[] = {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::FlippedByte,
                           Damage::WrongKind};

const char* damageName(Damage d) {
    switch (d) {
        case Damage::Missing: return "missing";
        case Damage::Empty: return "empty";
        case Damage::Truncated: return "truncated";
        case Damage::FlippedByte: return "flipped";
        case Damage::WrongKind: return "wrongkind";
    }
    return "";
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Case {
    Asset asset;
    Damage damage;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.asset.kind << " " << damageName(c.damage); }

class BadAssetTest : public salon_test::GameTest, public ::testing::WithParamInterface<Case> {
protected:
    // One copy of the built folder for the whole program; each test damages
    // one file of it and puts the file back afterwards.
    static void SetUpTestSuite() {
        const std::string built = std::string(SALON_ASSET_DIR) + "/";
        if (!fs::exists(built + "studio/ui/home.json")) return;
        std::string pattern = (fs::temp_directory_path() / "salon-bad-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        s_copy = pattern + "/";
        fs::copy(built, s_copy, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!s_copy.empty()) fs::remove_all(s_copy, ec);
        s_copy.clear();
    }

    // The copy is the asset root with the game's search path; the fixture's
    // temp folder stays the writable path.
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(s_copy);
        files->addSearchPath("content/");
    }

    void SetUp() override {
        if (s_copy.empty()) GTEST_SKIP() << "asset folder not built";
        GameTest::SetUp();
        engine::AnimationCache::destroyInstance();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        resetGame(1);
        SceneController::getInstance()->setNextScene(nullptr);
        SceneController::getInstance()->setAdClose(true);
        file = s_copy + GetParam().asset.path;
        original = slurp(file);
        ASSERT_FALSE(original.empty()) << file;
        damage(GetParam().damage);
    }
    void TearDown() override {
        if (s_copy.empty()) return;
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        SceneController::getInstance()->setNextScene(nullptr);
        GameTest::TearDown();
        engine::AnimationCache::destroyInstance();
        std::ofstream(file, std::ios::binary) << original;
    }

    void damage(Damage d) {
        std::string bytes = original;
        switch (d) {
            case Damage::Missing: fs::remove(file); return;
            case Damage::Empty: bytes.clear(); break;
            case Damage::Truncated: bytes.resize(bytes.size() / 2); break;
            case Damage::FlippedByte: {
                const size_t at = bytes.find(GetParam().asset.flipAt);
                ASSERT_NE(at, std::string::npos) << GetParam().asset.flipAt;
                bytes[at] = static_cast<char>(~bytes[at]);
                break;
            }
            case Damage::WrongKind:
                // Text kinds get a picture, pictures and sounds a layout.
                bytes = slurp(s_copy + (isText() ? "content/bg/home_bg.jpg" : "studio/ui/popup.json"));
                break;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    bool isText() const {
        const std::string p = GetParam().asset.path;
        for (const char* ext : {".json", ".ExportJson", ".plist", ".csv"})
            if (p.size() > std::string(ext).size() && p.compare(p.size() - std::string(ext).size(), std::string::npos, ext) == 0)
                return true;
        return false;
    }

    engine::Scene* enter(Where where) {
        switch (where) {
            case Where::Home: return HomeScene::scene();
            case Where::Bath: return BathScene::scene();
            case Where::Street: return StreetViewScene::scene();
        }
        return nullptr;
    }

    // Nodes under `node`, itself included.
    static int countNodes(engine::Node* node) {
        if (!node) return 0;
        int n = 1;
        for (engine::Node* child : node->getChildren()) n += countNodes(child);
        return n;
    }

    static std::string s_copy;
    std::string file;
    std::string original;
};

std::string BadAssetTest::s_copy;

TEST_P(BadAssetTest, TheSceneGoesOnAndOneLogLineNamesTheFile) {
    const Case c = GetParam();
    h->log().clear();
    engine::Scene* scene = enter(c.asset.scene);
    ASSERT_NE(scene, nullptr);
    h->runScene(scene);
    h->advance(3.0);  // the entry plays and frames are drawn
    engine::Director* director = engine::Director::getInstance();
    ASSERT_EQ(director->getRunningScene(), scene);
    ASSERT_FALSE(scene->getChildren().empty());

    std::vector<std::string> naming;
    for (const std::string& line : h->log().texts())
        if (line.find(c.asset.path) != std::string::npos) naming.push_back(line);
    std::string all;
    for (const std::string& line : naming) all += "\n  " + line;
    const size_t expected = c.damage == Damage::Truncated && c.asset.truncatedPlays ? 0 : 1;
    EXPECT_EQ(naming.size(), expected) << "log lines naming " << c.asset.path << ":" << all;

    // Input is still answered: the back key brings up the scene's dialog
    // or leaves for another scene.
    const int before = countNodes(scene);
    h->keyBack();
    h->advance(1.0);
    EXPECT_TRUE(director->getRunningScene() != scene || countNodes(scene) != before)
        << "the back key changed nothing";
    h->advance(1.0);
}

std::vector<Case> allCases() {
    std::vector<Case> out;
    for (const Asset& a : kAssets)
        for (Damage d : kDamages) out.push_back({a, d});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadAssetTest, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.asset.kind) + "_" + damageName(info.param.damage);
                         });

}  // namespace
