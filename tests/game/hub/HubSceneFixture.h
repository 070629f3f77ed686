// The street hub on the virtual clock: a complete small asset set for the
// hub in the test's temp folder (street pictures, the scenery and model
// armatures, the bar and dialog layouts, the ground strip), fresh run state
// (remembered offset, module-entry flag, reward service, audio record), and
// helpers that enter the hub the way the game does and find its parts.
#pragma once

#include <cstdlib>
#include <string>

#include "HubFixture.h"
#include "communal/GameData.h"
#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/armature/Armature.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "other/AudioUtil.h"
#include "other/XFillLayer.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingLayer.h"
#include "service/RewardingService.h"

namespace hub_test {

// The street's geometry as the tests see it on the 640 x 960 window: the
// hub layer sits 88 points down and every street node 88 points up, so
// street y values are window y values.
constexpr double kPeriod = 6979;
constexpr double kOrigin = 5000000;

inline std::string armatureFile(const std::string& name, const std::string& picture,
                                const std::vector<std::pair<std::string, bool>>& movements) {
    std::string json = "{\"frameRate\": 24, \"armatures\": [{\"name\": \"" + name +
                       "\", \"bones\": [{\"name\": \"body\", \"displays\": [{\"file\": \"" + picture +
                       "\"}]}], \"movements\": [";
    for (size_t i = 0; i < movements.size(); ++i) {
        if (i) json += ", ";
        json += "{\"name\": \"" + movements[i].first + "\", \"duration\": 24, \"loop\": " +
                (movements[i].second ? "true" : "false") +
                ", \"bones\": {\"body\": [{\"frame\": 0}, {\"frame\": 24, \"y\": 4}]}}";
    }
    return json + "]}]}";
}

class HubSceneTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        writeAssets();
        StreetViewScene::s_startPos = engine::Vec2(-400, 0);
        SceneEnterController::s_bEnteredRewardableGames = false;
        RewardingService::destroyInstance();
        GameData::getInstance()->setModelId(0);
        engine::SimpleAudioEngine::getInstance()->reset();
        AudioUtil::getInstance()->m_sMusicPath.clear();
        AudioUtil::getInstance()->loadAudioConfig();
        ::srand48(7);
    }
    void TearDown() override {
        h.reset();
        RewardingService::destroyInstance();
        HubTest::TearDown();
    }

    void writeAssets() {
        putStrip("content/map/bottom", {1024, 800, 1200}, 300);
        putPicture("map/star.png", 60, 60, 250);
        for (int n = 1; n <= 7; ++n) putPicture("map/front/" + std::to_string(n) + ".png", n < 7 ? 1000 : 979, 8);
        for (int n = 1; n <= 10; ++n) {
            char a[32], b[32];
            std::snprintf(a, sizeof(a), "map/more/1_%02d.png", n);
            std::snprintf(b, sizeof(b), "map/more/2_%02d.png", n);
            putPicture(a, 36, 60, 30);
            putPicture(b, 36, 60, 220);
        }
        putPicture("map/piece.png", 40, 20, 90);
        std::vector<std::pair<std::string, bool>> street;
        for (const char* m : {"tree", "bg3", "light", "moregame", "bg", "home", "bath", "spa", "makeup", "dress",
                              "photo", "design", "hotel", "car"})
            street.emplace_back(m, true);
        put("map/mappage.ExportJson", armatureFile("mappage", "map/piece.png", street));
        putPicture("map/model.png", 200, 600, 160);
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "model" + std::to_string(n);
            put("studio/animation/home/" + name + "/" + name + ".ExportJson",
                armatureFile(name, "map/model.png", {{"1", true}, {"2", false}, {"3", true}, {"map_1", true}}));
        }
        putPicture("ui/btn.png", 80, 80, 120);
        put("studio/ui/btn_2.json", R"({"root": {"kind": "Layout", "name": "root", "size": [640, 960], "children": [
            {"kind": "Button", "name": "pubic_btn_reward", "position": [580, 600], "normal": "ui/btn.png"},
            {"kind": "Button", "name": "pubic_btn_close", "position": [580, 900], "normal": "ui/btn.png"},
            {"kind": "Button", "name": "pubic_btn_home", "position": [580, 800], "normal": "ui/btn.png"},
            {"kind": "Button", "name": "pubic_btn_more", "position": [580, 700], "normal": "ui/btn.png"},
            {"kind": "CheckBox", "name": "pubic_btn_music", "position": [480, 900], "background": "ui/btn.png"},
            {"kind": "Button", "name": "pubic_btn_rate", "position": [380, 900], "normal": "ui/btn.png"}]}})");
        put("studio/ui/popup.json", R"({"root": {"kind": "Layout", "name": "root", "size": [640, 960],
            "touchEnabled": true, "children": [
            {"kind": "Text", "name": "text", "position": [320, 600], "text": ""},
            {"kind": "Button", "name": "pubic_btn_yes", "position": [200, 300], "normal": "ui/btn.png"},
            {"kind": "Button", "name": "pubic_btn_no", "position": [440, 300], "normal": "ui/btn.png"}]}})");
        for (const char* sound : {"sound/bg/map.mp3", "sound/ui/magic.mp3", "sound/model/Home/home_Nadia.mp3",
                                  "sound/model/Home/home_Livia.mp3", "sound/model/Home/home_Odette.mp3",
                                  "sound/model/Home/home_Perrine.mp3"})
            put(sound, "ID3");
    }

    // Enters a new hub as the game does (its scene() with the band shift)
    // and runs until its entry has finished.
    StreetViewScene* enterHub() {
        engine::Scene* scene = StreetViewScene::scene();
        EXPECT_NE(scene, nullptr);
        h->runScene(scene);
        h->step();
        return hub();
    }
    // The hub of the running scene, or null.
    StreetViewScene* hub() const { return runningLayer<StreetViewScene>(); }
    // The description of the first child of the running scene: which screen shows.
    std::string runningScreen() const {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || running->getChildren().empty()) return "";
        return running->getChildren().at(0)->getDescription();
    }
    // Leaves the hub for an empty scene (its stage exit runs).
    void leaveHub() {
        h->runScene(engine::Scene::create());
        h->step();
    }
    double innerX(StreetViewScene* s) const { return s->getScrollView()->getInnerContainerPosition().x; }
    // Window x of a node of the street.
    static double windowX(engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition()).x;
    }
    static engine::Node* star(StreetViewScene* s, int copy, int index) {
        for (engine::Node* node : s->getCopyItems(copy))
            if (dynamic_cast<engine::ui::Button*>(node) && node->getTag() == index) return node;
        return nullptr;
    }
};

}  // namespace hub_test
