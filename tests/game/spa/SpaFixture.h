// The spa scene on the virtual clock: the care fixture's temp asset folder
// holding the shipped spa armature with a small picture for every display
// it names (sizes known to the tests), the pictures the scene names, and a
// tool table whose places carry the engine's eye-mask effects, its rinse
// logic and test logics; helpers that play the scene as a player does
// (pull a tool up from the bar, move it, let go, tap it, turn the page),
// frame by frame through the real dispatcher.
//
// Table (page: places): 1: washers 1-3 ("CareTestDone" on "h_model1"),
// plain, rinse ("MyLogic_2"); 2: plain, rinse 2; 3: pimple tool
// ("SpaTestReport" on "doudou_3"), ointment; 4: mask cream, toner;
// 5: eye masks 1-3 (eye-mask effects, "SpaTestReport"); 6: concealer
// ("SpaTestRefresh"), tweezers ("SpaTestReport"); 7: perfume, flower, next.
// Tool tags are 10 * page + index.
//
// Test logics: "SpaTestReport" sends "logic_done" on every move of a use,
// with the name in spaReport() or, when that is empty, the record's bone;
// "SpaTestRefresh" writes "refresh:<target path>" to the care journal on
// every refresh.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "communal/scene_controller/SceneController.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "game/care/CareFixture.h"
#include "scene/SpaScene.h"

namespace spa_test {

std::string& spaReport();

class SpaTestReport : public OperateLogic {
public:
    RUNTIME_DECLARE(SpaTestReport);
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};
class SpaTestRefresh : public OperateLogic {
public:
    RUNTIME_DECLARE(SpaTestRefresh);
    void dataRefresh() override;
};

const char* const kModelFile = "studio/animation/spa/VORN7314_Bath2.ExportJson";

class SpaTest : public care_test::CareTest {
protected:
    void SetUp() override {
        CareTest::SetUp();
        spaReport().clear();
        copyAsset(kModelFile);
        // Every picture the armature names, 40 x 30.
        std::ifstream in(root + kModelFile, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::regex file("\"file\"\\s*:\\s*\"([^\"]+)\"");
        std::set<std::string> pictures;
        for (auto it = std::sregex_iterator(json.begin(), json.end(), file); it != std::sregex_iterator(); ++it)
            pictures.insert((*it)[1]);
        for (const std::string& p : pictures) putPicture(p, 40, 30);
        // The skins the scene puts on, with sizes that tell them apart.
        for (const char* b : {"facial_scrub", "facial_mask", "cream", "facial_dullness", "water_drop", "bubble_on_face"})
            putPicture(std::string("studio/animation/spa/replace/") + b + ".png", 300, 340);
        for (int m = 1; m <= 4; ++m) {
            const std::string dir = "studio/animation/spa/model" + std::to_string(m) + "/";
            putPicture(dir + "eye.png", 70, 44 + m);
            putPicture(dir + "h_eye.png", 71, 44 + m);
            putPicture(dir + "h_close_eye.png", 230, 40 + m);
            putPicture(dir + "brow.png", 240, 24 + m);
            putPicture(dir + "h_model.png", 360, 420 + m);
            putPicture(dir + "brow_1.png", 90, 20 + m);
            putPicture(dir + "brow_2.png", 91, 20 + m);
            putPicture("studio/animation/bath/model/model" + std::to_string(m) + "/towel_on_hair.png", 200, 100 + m);
        }
        for (const char* p : {"tool/d.png", "tool/s.png", "tool/u.png"}) putPicture(p, 60, 80);
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            putPicture("content/spa/eye_mask" + n + "_f.png", 90, 50 + i);
            putPicture("content/spa/eye_mask" + n + "_u.png", 90, 50);
            putPicture("spa/eye_mask" + n + "_s1.png", 30, 40);
            putPicture("spa/eye_mask" + n + "_s2.png", 30, 40);
        }
        putPicture("content/spa/pus_1.png", 24, 24);
        putPicture("content/spa/pus_2.png", 24, 24);
        putPicture("content/spa/tweezers_u1.png", 60, 141);
        putPicture("content/spa/tweezers_u2.png", 60, 142);
        putPicture("content/spa/point_1.png", 20, 20);
        putPicture("content/spa/point_2.png", 20, 20);
        putPicture("content/brush_solid/solid_brush.png", 16, 16);
        put("content/spa/SpaConfig.csv", table());
        SceneController::getInstance()->setNextScene(nullptr);
        SceneController::getInstance()->setAdClose(true);
    }
    void TearDown() override {
        SceneController::getInstance()->setNextScene(nullptr);
        spaReport().clear();
        CareTest::TearDown();
    }

    static std::string row(int page, const std::string& logic = "none", const std::string& bone = "",
                           const std::string& effects = "none,none,CareTestUsing,CareTestAfter,none",
                           const std::string& target = "") {
        return "tool/d.png,tool/s.png,tool/u.png," + std::to_string(page) + "," + effects + "," + logic + ",," +
               bone + ",,,\"{0.5,0.5}\",\"{0.5,0.5}\",\"{0.5,0.5}\"," + target +
               ",content/brush_solid/solid_brush.png\r\n";
    }
    static std::string table() {
        std::string t = care_test::kTableHeader;
        for (int i = 0; i < 3; ++i) t += row(1, "CareTestDone", "h_model1");  // washers
        t += row(1) + row(1, "MyLogic_2", "h_model1");                        // cotton pad, rinse
        t += row(2) + row(2);                                                 // scrub, rinse 2
        t += row(3, "SpaTestReport", "doudou_3") + row(3);                    // pimples, ointment
        t += row(4) + row(4);                                                 // mask cream, toner
        for (int i = 0; i < 3; ++i)
            t += row(5, "SpaTestReport", "eye_mask_1", "DefaultEyeMask,none,UsingEyeMask,AfterEyeMask,none");
        t += row(6, "SpaTestRefresh", "dark_circles_1", "none,none,CareTestUsing,CareTestAfter,none",
                 "spa/dark_circles.png");
        t += row(6, "SpaTestReport", "fur_1");                                // tweezers
        t += row(7) + row(7) + row(7, "none", "", "none,none,none,none,none");  // perfume, flower, next
        return t;
    }

    // Builds and runs the scene, lets the intro scroll finish, tags tools.
    SpaScene* start() { return spa = startCare<SpaScene>(SpaScene::scene()); }
    Tool* tool(int page, int index) const { return spa->getToolBar()->getTool(page, index); }
    void goPage(int page) { turnTo(spa->getToolBar(), page); }
    engine::Armature* model() const { return spa->getModel(); }
    engine::Node* display(const std::string& bone) const {
        engine::Bone* b = model()->getBone(bone);
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    int opacity(const std::string& bone) const {
        engine::Node* d = display(bone);
        return d ? d->getOpacity() : -1;
    }
    bool blinkArmed() const { return engine::Director::getInstance()->getScheduler()->isScheduled("EyeAnimation", spa); }
    // Presses the tool at `at` (its centre by default), pulls it straight up
    // out of the bar and moves the finger to `to` in `moves` steps; the
    // finger stays down.
    void pull(Tool* t, const engine::Vec2& to, int moves = 4) { pullFrom(centreOf(t), to, moves); }
    using CareTest::pullFrom;
    void pullFrom(Tool*, const engine::Vec2& from, const engine::Vec2& to, int moves = 4) {
        pullFrom(from, to, moves);
    }
    // A whole use: pull up to the middle of the screen and let go.
    void use(Tool* t) {
        pull(t, engine::Vec2(320, 600));
        release();
    }

    SpaScene* spa = nullptr;
};

}  // namespace spa_test
