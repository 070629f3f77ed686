// The dress-up scene on the virtual clock: a temp folder that is both the
// asset root and the writable path, holding a small asset set of known
// geometry; the desktop Java side (it counts the icon folders and records
// the ad calls); a fresh audio record; GameData and the reward progress
// reset; helpers that play the scene the way a player does, by touches on
// the real dispatcher, frame by frame.
//
// Geometry on the 640 x 960 window (design box offset 0):
// - the item grid: 60 x 900, its right edge at x 625, y 30..930; cards
//   40 x 40, one column, 10 apart, item 1 on top;
// - the eleven category boxes (40 x 40) in a strip at y 30, box i centred
//   at x 25 + 46 i (the strip does not scroll: inner size = view size);
// - the desk: 520 x 300 at (0, 100), with a button "desk_btn"; the up box
//   at (300, 500); "next" at (300, 700); "dress_abs" at (0, 600) holding
//   "public_btn_back" (40, 640), "public_btn_next" (100, 640) and
//   "public_btn_more" (160, 640) in window points.
// Armature bones: one per category part ("glove", "earings" and "shoes"
// have two; "bag" has bag_1 and bag_3 without bag_2), plus the face bones;
// every display starts on the picture "fix/slot.png".
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/GameDataAccess.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/widget/IAPAdapter.h"
#include "communal/widget/PLGridView.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/Skin.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "scene/DressUpScene.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"
#include "support/BonePicture.h"
#include "support/GameAssets.h"
#include "support/JavaGameFixture.h"

namespace dress_test {

// Icons per category in the fixture (item pictures exist for each).
inline int iconCount(const std::string& category) {
    if (category == "dress") return 20;
    if (category == "top") return 9;
    if (category == "hair" || category == "headwear") return 8;
    if (category == "bottom" || category == "shoes") return 6;
    return 3;
}
// Bones per category in the fixture's armature.
inline std::vector<std::string> bonesOf(const std::string& category) {
    if (category == "glove" || category == "earings" || category == "shoes")
        return {category + "_1", category + "_2"};
    if (category == "bag") return {"bag_1", "bag_3"};
    return {category + "_1"};
}

using salon_test::countContaining;

// Playing the dress-up and the scenes around it: taps where a node is seen,
// waiting for a scene switch.
class DressPlayTest : public salon_test::JavaGameTest {
protected:
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(
            engine::Vec2(static_cast<float>(size.width / 2), static_cast<float>(size.height / 2)));
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = centreOf(node);
        h->tap(p.x, p.y);
    }
    // Steps until the running scene holds a T (at most `seconds`).
    template <class T>
    T* waitFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !runningLayer<T>(); ++i) h->step();
        return runningLayer<T>();
    }
};

class DressTest : public DressPlayTest {
protected:
    void SetUp() override {
        JavaGameTest::SetUp();
        setJavaProperty("salon.assets", root);
        resetGame(0);
        ::srand48(7);
        writeAssets();
        audioEngine()->clearRecord();
        javaside::drain();
    }
    void TearDown() override {
        h.reset();
        GameData::getInstance()->clearGameArmature();
        GameData::getInstance()->setMakeUpSprite(nullptr);
        GameData::getInstance()->setEyeShadowSprite(nullptr);
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }

    // A grey w x h picture (every channel `shade`, opaque).
    void putPicture(const std::string& path, int w, int hgt, unsigned char shade = 128) {
        JavaGameTest::putPicture(path, w, hgt, shade, shade, shade);
    }
    static std::string at(int x, int y) { return salon_test::at(x, y); }
    static std::string button(const std::string& name, int x, int y) {
        return salon_test::button(name, x, y, "fix/btn.png");
    }

    void writeAssets() {
        putPicture("fix/slot.png", 8, 8, 10);
        putPicture("fix/btn.png", 40, 40, 120);
        putPicture("fix/item_bg.png", 60, 950, 200);
        putPicture("content/table.png", 40, 40, 250);
        putPicture("content/border.png", 44, 44, 255);
        putPicture("content/lock_reward.png", 12, 12, 30);
        putPicture("content/bg/dress_bg.jpg", 64, 96, 230);
        putPicture("content/dress/pubic_btn_next1.png", 40, 40, 60);
        putPicture("content/dress/pubic_btn_next2.png", 40, 40, 70);
        for (const std::string& category : btnName) {
            const std::string folder = "content/makeup/" + category + "/";
            for (int i = 1; i <= iconCount(category); ++i) {
                const std::string n = std::to_string(i);
                putPicture(folder + "icon/" + n + ".png", 30, 30, static_cast<unsigned char>(i));
                putPicture(folder + n + "_1.png", 8, 8, static_cast<unsigned char>(i));
                if (bonesOf(category).size() > 1)
                    putPicture(folder + n + "_2.png", 8, 8, static_cast<unsigned char>(i));
                if (category == "bag") putPicture(folder + n + "_3.png", 8, 8, 3);
            }
        }
        // Glove 2 is a single picture for the first bone.
        std::filesystem::remove(root + "content/makeup/glove/2_1.png");
        std::filesystem::remove(root + "content/makeup/glove/2_2.png");
        putPicture("content/makeup/glove/2.png", 8, 8, 2);
        for (int i = 1; i <= 6; ++i) putPicture("content/makeup/earings/" + std::to_string(i) + ".png", 6, 10, 9);
        putPicture("content/makeup/h_eye/4.png", 101, 51, 40);
        for (int n = 1; n <= 4; ++n) {
            const std::string m = std::to_string(n);
            putPicture("studio/animation/dress/model" + m + "/model.png", 20, 60, 100);
            putPicture("studio/animation/dress/model" + m + "/h_eye.png", 10, 4, 101);
            putPicture("studio/animation/spa/model" + m + "/brow.png", 10, 3, 102);
            putPicture("studio/animation/bath/model/model" + m + "/h_close_eye.png", 10, 4, 103);
        }

        // The armature: face bones and the clothes bones, all on fix/slot.png.
        std::vector<std::string> bones = {"f_model",     "make",   "f_eye",  "eye_shadow",
                                          "f_close_eye", "f_brow", "f_rouge"};
        for (const std::string& category : btnName)
            for (const std::string& bone : bonesOf(category)) bones.push_back(bone);
        std::string list;
        int y = 0;
        for (const std::string& bone : bones) {
            list += std::string(list.empty() ? "" : ", ") + "{\"name\": \"" + bone +
                    "\", \"x\": 10, \"y\": " + std::to_string(y) + ", \"displays\": [{\"file\": \"fix/slot.png\"}]}";
            y += 20;
        }
        put("studio/animation/dress/VORN7314_Bath2.ExportJson",
            "{\"frameRate\": 24, \"armatures\": [{\"name\": \"VORN7314_Bath2\", \"bones\": [" + list + "]}]}");

        std::string boxes;
        for (int i = 0; i < 11; ++i) {
            boxes += std::string(boxes.empty() ? "" : ", ") + "{\"kind\": \"CheckBox\", \"name\": \"" + btnName[i] +
                     "\", " + at(25 + 46 * i, 30) + ", \"background\": \"fix/btn.png\", \"cross\": \"fix/slot.png\"}";
        }
        put("studio/ui/dress.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"dress_root\", \"size\": [640, 960], "
            "\"children\": ["
            "{\"kind\": \"ImageView\", \"name\": \"dress_item_bg\", " +
                at(560, 480) +
                ", \"image\": \"fix/item_bg.png\"}, "
                "{\"kind\": \"Layout\", \"name\": \"desk\", \"size\": [520, 300], " +
                at(0, 100) + ", \"layout\": {\"type\": \"linear\", \"margin\": [0, 560, 0, 100]}, \"children\": [" +
                button("desk_btn", 260, 150) +
                "]}, "
                "{\"kind\": \"ScrollView\", \"name\": \"dress_Scroll\", " +
                at(0, 10) +
                ", \"size\": [520, 40], \"direction\": \"horizontal\", \"innerSize\": [520, 40], \"children\": [" +
                boxes +
                "]}, "
                "{\"kind\": \"Widget\", \"name\": \"dress_icon_Scroll\", " +
                at(0, 800) +
                ", \"size\": [100, 100]}, "
                "{\"kind\": \"CheckBox\", \"name\": \"dress_btn_up\", " +
                at(300, 500) +
                ", \"background\": \"fix/btn.png\", \"cross\": \"fix/slot.png\"}, "
                "{\"kind\": \"Layout\", \"name\": \"dress_abs\", \"size\": [200, 100], " +
                at(0, 600) + ", \"children\": [" + button("public_btn_back", 40, 40) + ", " +
                button("public_btn_next", 100, 40) + ", " + button("public_btn_more", 160, 40) + "]}, " +
                button("next", 300, 700) + "]}}");

        std::vector<std::string> bar = {"{\"kind\": \"CheckBox\", \"name\": \"pubic_btn_close\", " + at(40, 940) +
                                        ", \"background\": \"fix/btn.png\", \"cross\": \"fix/slot.png\"}"};
        int x = 40;
        for (const char* name : {"pubic_btn_home", "pubic_btn_more", "pubic_btn_rate", "pubic_btn_map"})
            bar.push_back(button(name, x += 80, 940));
        bar.push_back("{\"kind\": \"CheckBox\", \"name\": \"pubic_btn_music\", " + at(x + 80, 940) +
                      ", \"background\": \"fix/btn.png\"}");
        put("studio/ui/btn_1.json", salon_test::layout(bar));
        put("studio/ui/popup.json",
            salon_test::layout({"{\"kind\": \"Text\", \"name\": \"text\", " + at(320, 520) + ", \"text\": \"?\"}",
                                button("pubic_btn_yes", 220, 360), button("pubic_btn_no", 420, 360)},
                               true, "popup_root"));

        putPicture("particle/dot.png", 8, 8, 255);
        put("particle/dress.plist", salon_test::burstPlist());
    }

    // ---- the scene ----

    // Runs a new dress-up scene (its intro starts at once) and one frame.
    DressUpScene* enter() {
        engine::Scene* scene = DressUpScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->step();
        return runningLayer<DressUpScene>();
    }
    // Enters and waits for the intro (strip sweep, grid slide, desk) to end.
    DressUpScene* enterAndSettle() {
        DressUpScene* s = enter();
        h->advance(1.6);
        return s;
    }

    // ---- reading the model ----

    // The picture (path under the asset root) a bone shows, "" for none.
    std::string shown(DressUpScene* s, const std::string& boneName) const {
        return salon_test::bonePicture(s->getModel(), boneName, root);
    }
    static std::string item(const std::string& category, int n, int part) {
        return "content/makeup/" + category + "/" + std::to_string(n) + "_" + std::to_string(part) + ".png";
    }
    static engine::Node* display(DressUpScene* s, const std::string& boneName) {
        engine::Bone* bone = s->getModel()->getBone(boneName);
        return bone ? bone->getDisplayRenderNode() : nullptr;
    }

    // ---- playing ----

    engine::ui::Widget* widget(DressUpScene* s, const std::string& name) const {
        return engine::ui::Helper::seekWidgetByName(s->getRoot(), name);
    }
    engine::ui::CheckBox* box(DressUpScene* s, const std::string& name) const {
        return dynamic_cast<engine::ui::CheckBox*>(widget(s, name));
    }
    // Taps a category box and waits until the desk's 1.0 s lock is over and
    // the grid has come to rest.
    void chooseCategory(DressUpScene* s, const std::string& category) {
        tapNode(box(s, category));
        h->advance(1.1);
    }
    // The menu item of grid index `index` (0-based), or null: the grid adds
    // its items to the menu in index order.
    engine::MenuItem* gridItem(DressUpScene* s, int index) const {
        PLGridView* grid = s->getGridView();
        if (!grid || index < 0) return nullptr;
        return dynamic_cast<engine::MenuItem*>(grid->getMenu()->getChildren().at(static_cast<size_t>(index)));
    }
    // Taps item n (1-based) of the category shown.
    void chooseItem(DressUpScene* s, int n) {
        engine::MenuItem* menuItem = gridItem(s, n - 1);
        ASSERT_NE(menuItem, nullptr) << "item " << n;
        tapNode(menuItem);
    }
    void dress(DressUpScene* s, const std::string& category, int n) {
        chooseCategory(s, category);
        chooseItem(s, n);
    }
    // Whether the selection border shows on card n (1-based) of the grid.
    bool borderOn(DressUpScene* s, int n) const {
        engine::MenuItem* menuItem = gridItem(s, n - 1);
        auto* sprite = dynamic_cast<engine::MenuItemSprite*>(menuItem);
        engine::Node* card = sprite ? sprite->getNormalImage() : nullptr;
        engine::Node* border = card ? card->getChildByTag(IAPAdapter::kBorderTag) : nullptr;
        return border && border->isVisible();
    }
    static int effects(const std::string& path) {
        return engine::SimpleAudioEngine::getInstance()->count("playEffect", path);
    }
};

}  // namespace dress_test
