// The bath scene on the virtual clock: the care fixture's temp asset folder
// holding the shipped bath armatures, small pictures of known sizes, short
// particle lists and a tool table whose places carry the test effects and
// logics; helpers that play the scene the way a player does (pull a tool up
// from the bar onto the model, tap it, turn the bar's page), frame by frame
// through the real dispatcher.
//
// Table (page: places): 1: plain, candles 1-3, plain, fish; 2: bombs 1-4;
// 3: washers 1-3 ("CareTestDone"), plain, shower ("Logic_4"); 4: hair
// product, second shower; 5: dryer and towel ("CareTestMove"), next; 6:
// plain; 7: cream ("CareTestDone" on "cream"). Tool tags are 10 * page +
// index. Tool pictures are 60 x 80; the water 200 x 100, the flowers
// 40 x 40.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CareFixture.h"
#include "communal/GameDataAccess.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "scene/BathScene.h"

namespace care_test {

class BathTest : public CareTest {
protected:
    void SetUp() override {
        CareTest::SetUp();
        for (const char* f : {"studio/animation/bath/model/VORN7314_Bath.ExportJson",
                              "studio/animation/bath/fish/VORN7314_Bath_Fish.ExportJson",
                              "studio/animation/bath/VORN7314_bath_candle.ExportJson", "particle/bath_hot_air.plist",
                              "particle/bath_bubble.plist"}) {
            copyAsset(f);
        }
        // The model's own dark circles differ from the fourth model's.
        {
            const std::string file = root + "studio/animation/bath/model/VORN7314_Bath.ExportJson";
            std::ifstream in(file, std::ios::binary);
            std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::string from = "content/bath/dark_circles1.png";
            const size_t at = json.find(from);
            if (at != std::string::npos) json.replace(at, from.size(), "content/bath/dark_circles0.png");
            put("studio/animation/bath/model/VORN7314_Bath.ExportJson", json);
            putPicture("content/bath/dark_circles0.png", 22, 22);
        }
        // The dead-skin dust must end by itself.
        put("particle/bath_fish_deadskin.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>duration</key><real>0.5</real><key>maxParticles</key><integer>10</integer>
<key>particleLifespan</key><real>0.5</real><key>emitterType</key><integer>0</integer>
<key>startParticleSize</key><real>4</real><key>finishParticleSize</key><real>4</real>
</dict></plist>)");
        for (const char* p : {"tool/d.png", "tool/s.png", "tool/u.png"}) putPicture(p, 60, 80);
        putPicture("content/lock_reward.png", 20, 20);
        putPicture("content/bath/tips_hand.png", 30, 30);
        putPicture("content/brush_solid/solid_brush.png", 16, 16);
        putPicture("content/bath/bubble.png", 8, 8);
        for (int n = 1; n <= 4; ++n) {
            putPicture("content/bath/flower&water/lush_bath_bomb_water" + std::to_string(n) + "_2.png", 200, 100,
                       static_cast<unsigned char>(50 * n));
            putPicture("content/bath/flower&water/lush_bath_bomb_water" + std::to_string(n) + "_1.png", 40, 40);
        }
        for (int i = 1; i <= 3; ++i) putPicture("bath/waterrun/water_run" + std::to_string(i) + ".png", 9 + i, 9 + i);
        putPicture("content/bath/dark_circles1.png", 33, 33);
        putPicture("studio/animation/bath/model/model1/h_close_eye.png", 21, 21);
        putPicture("studio/animation/bath/model/model4/h_close_eye.png", 24, 24);
        putPicture("studio/animation/bath/model/model1/dry_hair.png", 50, 50);
        putPicture("studio/animation/bath/model/model1/towel_on_hair.png", 50, 50);
        putPicture("studio/animation/bath/model/model1/wet_hair.png", 50, 50);
        putPicture("studio/animation/bath/model/model1/h_model1.png", 300, 400);
        put("content/bath/BathConfig.csv", table());
        SceneController::getInstance()->setNextScene(nullptr);
        SceneController::getInstance()->setAdClose(true);
    }
    void TearDown() override {
        SceneController::getInstance()->setNextScene(nullptr);
        CareTest::TearDown();
    }

    static std::string row(int page, const std::string& logic = "none", const std::string& bone = "",
                           const std::string& usingEffect = "CareTestUsing",
                           const std::string& afterEffect = "CareTestAfter") {
        return "tool/d.png,tool/s.png,tool/u.png," + std::to_string(page) + ",none,none," + usingEffect + "," +
               afterEffect + ",none," + logic + ",," + bone +
               ",,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\",content/bath/bubble.png,"
               "content/brush_solid/solid_brush.png\r\n";
    }
    static std::string table(const std::string& fish = row(1)) {
        std::string t = kTableHeader;
        t += row(1);
        for (int i = 0; i < 3; ++i) t += row(1, "none", "", "none", "none");  // candles
        t += row(1) + fish;                                                    // plain, fish
        for (int i = 0; i < 4; ++i) t += row(2);                               // bombs
        for (int i = 0; i < 3; ++i) t += row(3, "CareTestDone", "h_model1");   // washers
        t += row(3) + row(3, "Logic_4", "h_model1");                           // plain, shower
        t += row(4) + row(4);                                                  // hair product, shower 2
        t += row(5, "CareTestMove") + row(5, "CareTestMove") + row(5, "none", "", "none", "none");
        t += row(6) + row(7, "CareTestDone", "cream");
        return t;
    }

    // Builds and runs the scene, lets the intro scroll finish, tags tools.
    BathScene* start() { return bath = startCare<BathScene>(BathScene::scene()); }
    Tool* tool(int page, int index) const { return bath->getToolBar()->getTool(page, index); }
    void goPage(int page) { turnTo(bath->getToolBar(), page); }
    engine::Armature* model() const { return bath->getModel(); }
    engine::Node* display(const char* bone) const {
        engine::Bone* b = model()->getBone(bone);
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    // Presses the tool, pulls it straight up out of the bar and moves the
    // finger to `to` in `moves` steps; the finger stays down.
    void pull(Tool* t, const engine::Vec2& to, int moves = 6) { pullFrom(centreOf(t), to, moves); }
    // Pulls the tool out to the right of the tub and up past the head, so
    // that the finger enters neither rectangle.
    void pullAside(Tool* t) {
        pull(t, engine::Vec2(600, 150), 3);
        moveTo(engine::Vec2(600, 800));
    }
    void moveTo(const engine::Vec2& to) {
        h->touchMove(to.x, to.y);
        finger = to;
    }

    BathScene* bath = nullptr;
};
}  // namespace care_test
