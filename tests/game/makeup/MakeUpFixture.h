// The make-up scene on the virtual clock: a temp folder that is both the
// asset root and the writable path, holding a small asset set of known
// geometry; the desktop Java side (it counts the icon folders); a fresh
// audio record, tool manager, reward progress and GameData; helpers that
// play the scene the way a player does (pull a tool from the bar onto the
// model, tap it, turn the bar's page, pick a grid item), frame by frame
// through the real dispatcher.
//
// Geometry on the 640 x 960 window (design box offset 0):
// - the model's armature at (320, 500); bones (armature space, centred
//   pictures): "lip_gross" (0, -100) 40 x 20, "eye_shadow_1" (-60, 100) and
//   "eye_shadow_2" (60, 100) 30 x 16, "blusher_1" (-100, 0) 30 x 30,
//   "eyeliner_0" (0, 80) 40 x 10, "eyelash_1" (0, 120) 40 x 10; the item
//   bones "hair_1", "hair_2", "headwear_1", "earings_1", "necklace_1",
//   "h_eye_1", "h_eye_2"; the face bones the set-up dresses; every other
//   display starts on "fix/slot.png" (8 x 8).
// - "item_bg": 80 x 700 centred at (560, 560); the grid inside it (80 x 650),
//   cards 50 x 50 one column, item 1 on top.
// - Tool pictures 50 x 70. Table (page: places): 1 eye colour ("h_eye");
//   2 two eyeliners (Logic_10 on "eyeliner_0"); 3 two eye-shadow brushes
//   (Logic_10 on "eye_shadow_1"/"eye_shadow_2"); 4 four lash styles, four
//   lash brushes (Logic_10 on "eyelash_1"); 5 and 6 four blushers (Logic_10
//   on "blusher_1"); 7 and 8 eight lip colours (Logic_10 on "lip_gross");
//   9 hair, headwear; 10 earrings ("earings"), necklace, next.
// - Paint pictures "makeup/<target>/<n>.png": lip n is (20 n, 0, 0) red
//   shades, the others solid.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scribble/ScribbleArmatureNode.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "other/AudioUtil.h"
#include "scene/MakeUpScene.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"
#include "support/BonePicture.h"
#include "support/JavaGameFixture.h"

namespace makeup_test {

struct Px {
    int r, g, b, a;
    bool operator==(const Px& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

inline const char* kHeader =
    "defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,clickEffect,logic,"
    "particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,actionPoint,targetPath,brushPath\r\n";

// A finger's pace for the strokes that must work however slowly they go.
struct Pace {
    int framesBetweenMoves;
    float pointsPerMove;  // across the lips
};
inline void PrintTo(const Pace& c, std::ostream* os) { *os << "every " << c.framesBetweenMoves << " frames by " << c.pointsPerMove; }
inline std::string paceName(const ::testing::TestParamInfo<Pace>& info) {
    return "Every" + std::to_string(info.param.framesBetweenMoves) + "FramesBy" +
           std::to_string(static_cast<int>(info.param.pointsPerMove * 100)) + "HundredthsOfAPoint";
}

class MakeUpTest : public salon_test::JavaGameTest {
protected:
    void SetUp() override {
        salon_test::JavaGameTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        setJavaProperty("salon.assets", root);
        resetGame(0);
        ::srand48(7);
        writeAssets();
        SceneController::getInstance()->setNextScene(nullptr);
        SceneController::getInstance()->setAdClose(true);
        engine::SimpleAudioEngine::getInstance()->clearRecord();
        javaside::drain();
    }
    void TearDown() override {
        SceneController::getInstance()->setNextScene(nullptr);
        h.reset();
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        resetGame(0);
        salon_test::JavaGameTest::TearDown();
    }

    // An opaque picture of one colour; the make-up tests' pictures are mid
    // grey unless they say otherwise.
    void putPicture(const std::string& path, int w, int hgt, unsigned char r = 128, unsigned char g = 128,
                    unsigned char b = 128) {
        salon_test::JavaGameTest::putPicture(path, w, hgt, r, g, b);
    }
    // The lips stand at world (320, 400); in the saved picture at (251, 165).
    static constexpr float kLipX = 320, kLipY = 400;
    // The red paint inside the lips of a saved make-up picture, in pixels.
    static int redInLips(engine::Sprite* picture) {
        int n = 0;
        for (int y = 155; y < 175; ++y)
            for (int x = 231; x < 271; ++x) {
                const Px p = texel(picture, x, y);
                n += p.a == 255 && p.g == 0 && p.r > 0;
            }
        return n;
    }
    static std::string at(int x, int y) { return "\"position\": [" + std::to_string(x) + ", " + std::to_string(y) + "]"; }
    static std::string button(const std::string& name, int x, int y) {
        return "{\"kind\": \"Button\", \"name\": \"" + name + "\", " + at(x, y) + ", \"normal\": \"fix/btn.png\"}";
    }
    static std::string row(int page, const std::string& logic, const std::string& bone, const std::string& target) {
        return "tool/d.png,tool/s.png,tool/u.png," + std::to_string(page) + ",none,none,none,none,none," + logic +
               ",," + bone + ",,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\"," + target +
               ",content/brush_solid/solid_brush.png\r\n";
    }
    static std::string table() {
        std::string t = kHeader;
        t += row(1, "none", "", "h_eye");
        for (int i = 0; i < 2; ++i) t += row(2, "Logic_10", "eyeliner_0", "eyeliner");
        t += row(3, "Logic_10", "eye_shadow_1", "eye_shadow") + row(3, "Logic_10", "eye_shadow_2", "eye_shadow");
        for (int i = 0; i < 4; ++i) t += row(4, "none", "eyelash_1", "eye_lashes");
        for (int i = 0; i < 4; ++i) t += row(4, "Logic_10", "eyelash_1", "eye_lashes");
        for (int p = 5; p <= 6; ++p)
            for (int i = 0; i < 4; ++i) t += row(p, "Logic_10", "blusher_1", "blusher");
        for (int p = 7; p <= 8; ++p)
            for (int i = 0; i < 8; ++i) t += row(p, "Logic_10", "lip_gross", "lip");
        t += row(9, "none", "", "hair") + row(9, "none", "", "headwear");
        t += row(10, "none", "", "earings") + row(10, "none", "", "necklace") + row(10, "none", "", "");
        return t;
    }

    struct FixtureBone {
        const char* name;
        int x, y;
        const char* picture;
    };
    static std::vector<FixtureBone> bones() {
        return {{"bathrobe", 0, -250, "fix/slot.png"},   {"h_model1", 0, 150, "fix/slot.png"},
                {"h_white_eye", 0, 105, "fix/slot.png"}, {"h_close_eye1", 0, 100, "fix/slot.png"},
                {"brow", 0, 140, "fix/slot.png"},        {"eyeliner_df", 0, 80, "fix/slot.png"},
                {"rouge", 0, -100, "fix/slot.png"},      {"lip_gross", 0, -100, "fix/lip.png"},
                {"eye_shadow_1", -60, 100, "fix/shadow.png"}, {"eye_shadow_2", 60, 100, "fix/shadow.png"},
                {"blusher_1", -100, 0, "fix/blush.png"}, {"blusher_2", 100, 0, "fix/blush.png"},
                {"eyeliner_0", 0, 80, "fix/line.png"},   {"eyeliner_1", 0, 82, "fix/line.png"},
                {"eyelash_1", 0, 120, "fix/line.png"},   {"eyelash_2", 0, 121, "fix/line.png"},
                {"eyelash_3", 0, 122, "fix/line.png"},   {"eyelash_4", 0, 123, "fix/line.png"},
                {"h_eyelash", 0, 124, "fix/slot.png"},   {"hair_1", 0, 220, "fix/slot.png"},
                {"hair_2", 0, 240, "fix/slot.png"},      {"headwear_1", 0, 280, "fix/slot.png"},
                {"earings_1", -150, 60, "fix/slot.png"}, {"necklace_1", 0, -180, "fix/slot.png"},
                {"h_eye_1", -60, 110, "fix/slot.png"},   {"h_eye_2", 60, 110, "fix/slot.png"}};
    }

    void writeAssets() {
        putPicture("fix/slot.png", 8, 8, 10, 10, 10);
        putPicture("fix/lip.png", 40, 20, 200, 150, 150);
        putPicture("fix/shadow.png", 30, 16, 150, 150, 200);
        putPicture("fix/blush.png", 30, 30, 230, 180, 180);
        putPicture("fix/line.png", 40, 10, 50, 50, 50);
        putPicture("fix/btn.png", 40, 40, 120, 120, 120);
        putPicture("fix/item_bg.png", 80, 700, 220, 220, 220);
        putPicture("content/table.png", 50, 50, 250, 250, 250);
        putPicture("content/border.png", 54, 54, 255, 255, 0);
        putPicture("content/lock_reward.png", 12, 12, 30, 30, 30);
        putPicture("content/bg/make_bg.jpg", 64, 96, 230, 230, 230);
        putPicture("content/spa/point_1.png", 8, 8);
        putPicture("content/spa/point_2.png", 8, 8);
        for (const char* p : {"tool/d.png", "tool/s.png", "tool/u.png"}) putPicture(p, 50, 70, 90, 90, 160);
        for (const char* p : {"makeup/makeup_remover.png", "makeup/cotton_d.png", "makeup/cotton_s.png"})
            putPicture(p, 50, 70, 240, 240, 240);
        putPicture("content/brush_solid/solid_brush.png", 16, 16, 255, 255, 255);
        for (int n = 1; n <= 8; ++n) {
            const std::string i = std::to_string(n);
            putPicture("makeup/lip/" + i + ".png", 40, 20, static_cast<unsigned char>(20 * n), 0, 0);
            putPicture("makeup/eye_shadow/" + i + ".png", 30, 16, 0, static_cast<unsigned char>(20 * n), 0);
            putPicture("makeup/blusher/" + i + ".png", 30, 30, 0, 0, static_cast<unsigned char>(20 * n));
            putPicture("makeup/eyeliner/" + i + ".png", 40, 10, 0, 0, 0);
            putPicture("makeup/eye_lashes/" + i + ".png", 40, 10, 5, 5, 5);
            putPicture("makeup/eye_shadow_brush/eye_shadow_brush" + i + "_u.png", 20, 20, 1, 2, 3);
        }
        for (int n = 1; n <= 16; ++n)
            putPicture("makeup/eye_lashes/eye_lashes" + std::to_string(n) + ".png", 20, 20, 4, 4, static_cast<unsigned char>(n));
        // Item categories: icons and pictures. Hair items have two parts
        // except item 2, a single picture; h_eye two parts.
        for (const char* category : {"h_eye", "hair", "headwear", "earings", "necklace"}) {
            const std::string folder = std::string("content/makeup/") + category + "/";
            for (int i = 1; i <= 10; ++i) {
                const std::string n = std::to_string(i);
                putPicture(folder + "icon/" + n + ".png", 30, 30, static_cast<unsigned char>(i), 0, 0);
                putPicture(folder + n + "_1.png", 6, 6, static_cast<unsigned char>(i), 1, 1);
                if (std::string(category) == "hair" || std::string(category) == "h_eye")
                    putPicture(folder + n + "_2.png", 6, 6, static_cast<unsigned char>(i), 2, 2);
            }
        }
        std::filesystem::remove(root + "content/makeup/hair/2_1.png");
        std::filesystem::remove(root + "content/makeup/hair/2_2.png");
        putPicture("content/makeup/hair/2.png", 7, 7, 2, 9, 9);
        for (int m = 1; m <= 4; ++m) {
            const std::string n = std::to_string(m);
            putPicture("studio/animation/makeup/model" + n + "/hair_style.png", 10 + m, 10, 1, 1, 1);
            putPicture("studio/animation/makeup/model" + n + "/rouge.png", 10 + m, 11, 1, 1, 1);
            putPicture("studio/animation/spa/model" + n + "/h_close_eye.png", 10 + m, 12, 1, 1, 1);
            putPicture("studio/animation/spa/model" + n + "/h_eye.png", 10 + m, 13, 1, 1, 1);
            putPicture("studio/animation/spa/model" + n + "/brow.png", 10 + m, 14, 1, 1, 1);
            putPicture("studio/animation/bath/model/model" + n + "/h_model.png", 10 + m, 15, 1, 1, 1);
        }
        putPicture("studio/animation/bath/model/replace/bathrobe_bath.png", 9, 9, 3, 3, 3);
        putPicture("studio/animation/makeup/replace/h_white_eye.png", 9, 10, 3, 3, 3);
        putPicture("studio/animation/makeup/replace/eyeliner_0.png", 9, 11, 3, 3, 3);

        std::string list;
        for (const FixtureBone& b : bones()) {
            list += std::string(list.empty() ? "" : ", ") + "{\"name\": \"" + b.name + "\", \"x\": " +
                    std::to_string(b.x) + ", \"y\": " + std::to_string(b.y) + ", \"displays\": [{\"file\": \"" +
                    b.picture + "\"}]}";
        }
        put("studio/animation/makeup/VORN7314_Bath2.ExportJson",
            "{\"frameRate\": 24, \"armatures\": [{\"name\": \"VORN7314_Bath2\", \"bones\": [" + list + "]}]}");
        put("studio/ui/make.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"make_root\", \"size\": [640, 960], "
            "\"children\": [{\"kind\": \"ImageView\", \"name\": \"item_bg\", " + at(560, 560) +
                ", \"image\": \"fix/item_bg.png\"}]}}");
        std::string bar = "{\"kind\": \"CheckBox\", \"name\": \"pubic_btn_close\", " + at(40, 940) +
                          ", \"background\": \"fix/btn.png\", \"cross\": \"fix/slot.png\"}";
        int x = 40;
        for (const char* name : {"pubic_btn_home", "pubic_btn_more", "pubic_btn_rate", "pubic_btn_map"}) {
            x += 80;
            bar += ", " + button(name, x, 940);
        }
        bar += ", {\"kind\": \"CheckBox\", \"name\": \"pubic_btn_music\", " + at(x + 80, 940) +
               ", \"background\": \"fix/btn.png\"}";
        put("studio/ui/btn_1.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"root\", \"size\": [640, 960], "
            "\"children\": [" + bar + "]}}");
        put("content/makeup/MakeConfig.csv", table());
    }

    // ---- the scene ----

    // Runs a new make-up scene and one frame (the intro scroll has begun).
    MakeUpScene* enter() {
        engine::Scene* scene = MakeUpScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->step();
        s = runningLayer<MakeUpScene>();
        return s;
    }
    MakeUpScene* enterAndSettle() {
        enter();
        h->advance(1.2);
        return s;
    }

    Tool* tool(int page, int index) const { return s->getToolBar()->getTool(page, index); }
    engine::Armature* model() const { return s->getModel(); }
    engine::Node* display(const std::string& bone) const {
        engine::Bone* b = model()->getBone(bone);
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    ScribbleArmatureNode* painter(const std::string& bone) const {
        return dynamic_cast<ScribbleArmatureNode*>(display(bone));
    }
    // The picture (path under the asset root) a bone shows, "" for none.
    std::string shown(const std::string& boneName) const { return shownOn(model(), boneName); }
    std::string shownOn(engine::Armature* armature, const std::string& boneName) const {
        return salon_test::bonePicture(armature, boneName, root);
    }
    bool gridOpen() const { return s->getItemBg() && s->getItemBg()->isVisible(); }

    // Turns the bar to `page` as a swipe does (the page-change call, the snap).
    void goPage(int page) {
        s->getToolBar()->scrollToPage(page - 1, true);
        h->advance(0.3);
    }
    static engine::Vec2 centreOf(engine::Node* t) {
        return t->convertToWorldSpace(engine::Vec2(t->getContentSize().width / 2, t->getContentSize().height / 2));
    }
    // Presses the tool, pulls it straight up out of the bar and moves the
    // finger to `to`; the finger stays down.
    void pull(Tool* t, const engine::Vec2& to, int moves = 6) {
        ASSERT_NE(t, nullptr);
        const engine::Vec2 from = centreOf(t);
        h->touchDown(from.x, from.y);
        h->touchMove(from.x, from.y + 15);
        h->touchMove(from.x, from.y + 30);
        const engine::Vec2 start(from.x, from.y + 30);
        for (int i = 1; i <= moves; ++i) {
            const double f = double(i) / moves;
            h->touchMove(start.x + (to.x - start.x) * f, start.y + (to.y - start.y) * f);
            h->step();  // effects bring the use picture under the finger over frames
        }
        finger = to;
    }
    void moveTo(const engine::Vec2& to) {
        h->touchMove(to.x, to.y);
        h->step();
        finger = to;
    }
    void release() {
        h->touchUp(finger.x, finger.y);
        h->step();
    }
    // Paints a horizontal stroke with the tool across the world point.
    void paint(Tool* t, const engine::Vec2& at) {
        pull(t, engine::Vec2(at.x - 10, at.y));
        moveTo(engine::Vec2(at.x, at.y));
        moveTo(engine::Vec2(at.x + 10, at.y));
        release();
    }
    // Presses the tool and holds it still until its use starts, then lets go.
    void hold(Tool* t) {
        ASSERT_NE(t, nullptr);
        const engine::Vec2 c = centreOf(t);
        h->touchDown(c.x, c.y);
        h->advance(ToolManager::kStartDelay + 0.05);
        h->touchUp(c.x, c.y);
        h->step();
    }
    void tapTool(Tool* t) {
        ASSERT_NE(t, nullptr);
        const engine::Vec2 c = centreOf(t);
        h->tap(c.x, c.y);
    }
    engine::MenuItem* gridItem(int index) const {
        PLGridView* grid = s->getGridView();
        if (!grid || index < 0 || !grid->getMenu()) return nullptr;
        const auto& items = grid->getMenu()->getChildren();
        if (index >= static_cast<int>(items.size())) return nullptr;
        return dynamic_cast<engine::MenuItem*>(items.at(static_cast<size_t>(index)));
    }
    // Lets the grid come to rest, then taps its card n (1-based).
    void pick(int n) {
        h->advance(0.6);
        engine::MenuItem* item = gridItem(n - 1);
        ASSERT_NE(item, nullptr) << "item " << n;
        const engine::Vec2 c = centreOf(item);
        h->tap(c.x, c.y);
    }
    bool borderOn(int n) const {
        auto* sprite = dynamic_cast<engine::MenuItemSprite*>(gridItem(n - 1));
        engine::Node* card = sprite ? sprite->getNormalImage() : nullptr;
        engine::Node* border = card ? card->getChildByTag(IAPAdapter::kBorderTag) : nullptr;
        return border && border->isVisible();
    }
    static int effects(const std::string& path) {
        return engine::SimpleAudioEngine::getInstance()->count("playEffect", path);
    }
    template <class T>
    T* waitFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !runningLayer<T>(); ++i) h->step();
        return runningLayer<T>();
    }
    // Pixel (x, y) of a sprite's texture, y counted from the texture's
    // stored bottom row.
    static Px texel(engine::Sprite* sprite, int x, int y) {
        engine::Texture2D* t = sprite->getTexture();
        const uint32_t p = t->getPixels()[static_cast<size_t>(y) * t->getPixelsWide() + x];
        return {engine::texelR(p), engine::texelG(p), engine::texelB(p), engine::texelA(p)};
    }
    // The frame as drawn now, at window point (x, y) (y up), premultiplied.
    static Px onScreen(double x, double y) {
        engine::Image* frame = engine::utils::captureScreenImage();
        if (!frame) return {-1, -1, -1, -1};
        const int w = frame->getWidth(), hgt = frame->getHeight();
        const int col = static_cast<int>(x), row = hgt - 1 - static_cast<int>(y);
        Px p{-1, -1, -1, -1};
        if (col >= 0 && col < w && row >= 0 && row < hgt) {
            const unsigned char* q = frame->getData() + (static_cast<size_t>(row) * w + col) * 4;
            p = {q[0], q[1], q[2], q[3]};
        }
        frame->release();
        return p;
    }
    static int opaqueCount(engine::Sprite* sprite) {
        engine::Texture2D* t = sprite->getTexture();
        int n = 0;
        for (int y = 0; y < t->getPixelsHigh(); ++y)
            for (int x = 0; x < t->getPixelsWide(); ++x) n += texel(sprite, x, y).a != 0;
        return n;
    }

    MakeUpScene* s = nullptr;
    engine::Vec2 finger;
};

}  // namespace makeup_test
