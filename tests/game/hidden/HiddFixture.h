// The hidden-object game on the virtual clock: a temp folder that is both
// the asset root and the writable path (so the user-defaults file is real
// and private to the test) holding a small asset set of known geometry,
// the desktop Java side for the analytics and ad calls, a fresh audio
// record, and helpers that play the game the way a player does: through
// touches on the real dispatcher, frame by frame.
//
// Geometry on the 640 x 960 window (design box offset 0):
// - object n (1..15) 60 x 60, centred at column (n-1)%5, row (n-1)/5:
//   x = 70 + 110 * column, y = 760 - 110 * row;
// - the bag ("bag_1" and "bag_2", 200 x 160) centred at (320, 150), so the
//   bag rectangle is x 220..420, y 70..230;
// - the map button 72 x 72 centred at (593, 812); the bar's buttons on the
//   top row y = 940 (840 while the bar leaves room for the banner); the pop-up's buttons at (220, 360) and (420, 360).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../bridge_jvm/JavaSide.h"
#include "communal/GameData.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "other/AudioUtil.h"
#include "other/TargetMoveItem.h"
#include "scene/HIDDScene.h"
#include "service/FlurryEventManager.h"
#include "service/RewardingService.h"
#include "support/GameFixture.h"

namespace hidd_test {

inline engine::Vec2 objectPlace(int n) {
    const int column = (n - 1) % 5, row = (n - 1) / 5;
    return engine::Vec2(70 + 110 * column, 760 - 110 * row);
}
const engine::Vec2 kBagCentre(320, 150);

const char* const kFoundVoices[] = {"sound/model/Make/make_wow.mp3", "sound/model/Make/make_fantastic.mp3",
                                    "sound/model/HIDD/HIDD_thank you.mp3"};
const char* const kHints[] = {"sound/model/Dress/dress_clock is ticking.mp3",
                              "sound/model/HIDD/HIDD_would you hurry up.mp3"};
const char* const kStoryVoice = "sound/model/HIDD/HIDD_I am running so late.mp3";
const char* const kDoneVoice = "sound/model/HIDD/HIDD_thank you, you are the best.mp3";
const char* const kGot = "sound/ui/got.mp3";
const char* const kWrong = "sound/ui/tap_pointout.mp3";

using salon_test::countContaining;
inline int indexOf(const std::vector<std::string>& lines, const std::string& needle) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(needle) != std::string::npos) return static_cast<int>(i);
    return -1;
}

class HiddTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        ASSERT_TRUE(javaside::start());
        GameData::getInstance()->setModelId(1);
        SceneEnterController::s_bEnteredRewardableGames = false;
        ::srand48(11);
        writeAssets();
        javaside::drain();
    }

    // A new run of the process: the store is read again from its file.
    void restart() { engine::UserDefault::destroyInstance(); }
    // The state a device has after its first game's story was dismissed.
    void playedBefore() {
        engine::UserDefault::getInstance()->setBoolForKey("hidd_first", false);
        engine::UserDefault::getInstance()->flush();
    }

    void putPicture(const std::string& path, int w, int h, unsigned char shade = 128) {
        GameTest::putPicture(path, w, h, shade, shade, shade);
    }

    static std::string at(int x, int y) { return "\"position\": [" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

    void writeAssets() {
        const std::string hidd = "studio/ui/studio_ui/hidd/";
        putPicture("content/bg/hidd.png", 64, 96, 230);
        for (int n = 1; n <= 15; ++n) {
            const std::string stem = hidd + "stuff/" + std::to_string(n);
            putPicture(stem + "_1.png", 60, 60, static_cast<unsigned char>(10 * n));
            putPicture(stem + "_2.png", 50, 50, static_cast<unsigned char>(10 * n + 1));
            putPicture(stem + "_3.png", 60, 60, static_cast<unsigned char>(10 * n + 2));
        }
        putPicture(hidd + "bag.png", 200, 160, 90);
        putPicture(hidd + "bubble.png", 260, 140, 250);
        putPicture(hidd + "stoty_2.png", 520, 300, 240);
        putPicture(hidd + "prompt_1.png", 40, 60, 200);
        putPicture(hidd + "prompt_2.png", 200, 200, 20);
        putPicture(hidd + "progress_bar1.png", 20, 300, 60);
        putPicture(hidd + "progress_bar2.png", 20, 300, 160);
        putPicture(hidd + "light.png", 300, 300, 250);
        putPicture("studio/ui/studio_ui/public/pubic_btn_map.png", 72, 72, 100);
        putPicture("ui/btn.png", 72, 72, 120);

        std::string objects;
        for (int n = 1; n <= 15; ++n) {
            const engine::Vec2 p = objectPlace(n);
            objects += ", {\"kind\": \"ImageView\", \"name\": \"" + std::to_string(n) + "_1\", " +
                       at(int(p.x), int(p.y)) + ", \"image\": \"" + hidd + "stuff/" + std::to_string(n) + "_1.png\"}";
        }
        put("studio/ui/hidd_02.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"hidd_root\", \"size\": [640, 960], "
            "\"children\": [{\"kind\": \"Layout\", \"name\": \"hidd_abs_02\", \"size\": [640, 960], \"children\": ["
            "{\"kind\": \"ImageView\", \"name\": \"bag_1\", " + at(320, 150) + ", \"image\": \"" + hidd + "bag.png\"}, "
            "{\"kind\": \"ImageView\", \"name\": \"bag_2\", " + at(320, 150) + ", \"image\": \"" + hidd + "bag.png\"}" +
            objects + "]}]}}");
        put("studio/ui/hidd_pop.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"hidd_pop_root\", \"size\": [640, 960], "
            "\"touchEnabled\": true, \"children\": ["
            "{\"kind\": \"ImageView\", \"name\": \"hidd_pop2\", " + at(320, 560) + ", \"image\": \"" + hidd + "light.png\"}, "
            "{\"kind\": \"Layout\", \"name\": \"board\", \"size\": [640, 960], \"children\": ["
            "{\"kind\": \"Button\", \"name\": \"btn_reset\", " + at(220, 360) + ", \"normal\": \"ui/btn.png\"}, "
            "{\"kind\": \"Button\", \"name\": \"btn_map\", " + at(420, 360) + ", \"normal\": \"ui/btn.png\"}]}]}}");
        std::string bar;
        int x = 40;
        for (const char* name : {"pubic_btn_close", "pubic_btn_home", "pubic_btn_more", "pubic_btn_rate"}) {
            bar += std::string(bar.empty() ? "" : ", ") + "{\"kind\": \"Button\", \"name\": \"" + name + "\", " +
                   at(x, 940) + ", \"normal\": \"ui/btn.png\"}";
            x += 80;
        }
        bar += ", {\"kind\": \"CheckBox\", \"name\": \"pubic_btn_music\", " + at(x, 940) +
               ", \"background\": \"ui/btn.png\"}";
        put("studio/ui/btn_1.json",
            "{\"version\": 1, \"root\": {\"kind\": \"Layout\", \"name\": \"root\", \"size\": [640, 960], "
            "\"children\": [" + bar + "]}}");
        putPicture("particle/dot.png", 8, 8, 255);
        put("particle/hidd_bling.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>duration</key><real>0.5</real>\n<key>maxParticles</key><integer>10</integer>\n"
            "<key>particleLifespan</key><real>0.3</real>\n<key>speed</key><integer>50</integer>\n"
            "<key>emitterType</key><integer>0</integer>\n<key>startParticleSize</key><integer>8</integer>\n"
            "<key>textureFileName</key><string>particle/dot.png</string>\n</dict>\n</plist>\n");
        putPicture("studio/animation/home/model.png", 200, 600, 180);
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "model" + std::to_string(n);
            put("studio/animation/home/" + name + "/" + name + ".ExportJson",
                "{\"frameRate\": 24, \"armatures\": [{\"name\": \"" + name +
                    "\", \"bones\": [{\"name\": \"body\", \"displays\": [{\"type\": \"image\", \"file\": "
                    "\"studio/animation/home/model.png\"}]}], \"movements\": ["
                    "{\"name\": \"2\", \"duration\": 12, \"loop\": false}, "
                    "{\"name\": \"map_1\", \"duration\": 24, \"loop\": true}]}]}");
        }
    }

    // ---- playing ----

    // Builds a game the way the replay does (a direct run of its scene)
    // and runs one frame: the objects, story and model are then made.
    HIDDScene* startGame() {
        engine::Scene* scene = HIDDScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        h->step();
        return game();
    }
    // The game of the running scene, or null.
    HIDDScene* game() const { return runningLayer<HIDDScene>(); }
    // Waits for the story to move in, taps it away and waits until the
    // first object is asked for.
    void dismissStory() {
        h->advance(1.1);
        h->tap(320, 480);
        h->advance(1.1);
    }
    HIDDScene* startPlaying() {
        HIDDScene* g = startGame();
        dismissStory();
        return g;
    }
    TargetRectMoveItem* item(HIDDScene* g, int id) const {
        for (TargetRectMoveItem* i : g->getItems())
            if (i->getTag() == id) return i;
        return nullptr;
    }
    // Drags the object from its place so that its centre ends at `to`.
    void dragObject(HIDDScene* g, int id, const engine::Vec2& to) {
        TargetRectMoveItem* i = item(g, id);
        ASSERT_NE(i, nullptr) << "object " << id;
        const engine::Vec2 from = i->getParent()->convertToWorldSpace(i->getPosition());
        h->drag(from, to);
    }
    // Drops the object asked for into the bag and waits until it has been
    // delivered and the next one is asked for (or the game is over).
    void deliverCurrent(HIDDScene* g) {
        const int id = g->getCurrentTask();
        ASSERT_GT(id, 0);
        dragObject(g, id, kBagCentre);
        h->advance(1.1);  // the flight
        h->advance(0.6);  // the old icon out, the new one starts in
    }
    static engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }
    static int effects(const std::string& path) {
        const auto all = audio()->effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }
};

}  // namespace hidd_test
