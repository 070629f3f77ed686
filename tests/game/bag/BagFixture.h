// The bag module on the virtual clock: a temp folder that is both the asset
// root and the writable path, holding a small asset set of known geometry,
// the desktop Java side (permissions, storage path, alerts, analytics, ads),
// a fresh audio record, and helpers that play the module the way a player
// does: touches on the real dispatcher, frame by frame.
//
// Geometry on the 640 x 960 window (design box offset 0):
// - every bag model is 100 x 100; its region map is red on the left half,
//   blue on the right half, with a transparent band along the top 10 rows;
// - show scene: the bag rests centred at (200, 310) at scale 0.8 (80 x 80),
//   the design button at (320, 470) (no bag) or (480, 470); map (593, 811),
//   next (593, 711); full-screen view: bag at (320, 480) at scale 1, close
//   button (595, 815), camera (320, 45); the photo frame is 300 x 400;
// - design scene: done button (589, 919), back button (51, 919).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/scribble/ScribblePattern.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ListView.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/StageHelper.h"
#include "scene/Bag.h"
#include "scene/BagChooseLayer.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "service/RewardingService.h"
#include "support/GameAssets.h"
#include "support/JavaGameFixture.h"

namespace bag_test {

using salon_test::countContaining;

const char* const kVoices[] = {"sound/model/Make/make_i like the look.mp3",
                               "sound/model/Make/make_style of the season.mp3", "sound/model/Make/make_wow.mp3"};
const char* const kStoryVoice = "sound/model/design/design_a bag is girls' other best friend.mp3";

class BagSceneTest : public salon_test::JavaGameTest {
protected:
    void SetUp() override {
        JavaGameTest::SetUp();
        storage = useStorage();
        setJavaProperty("salon.permissions", "grant");
        GameData::getInstance()->setModelId(1);
        // A new run of the process.
        BagShowScene::resetBagDesignState();
        BagDesignScene::s_nVoiceIndex = 0;
        writeAssets();
        javaside::drain();
    }
    void TearDown() override {
        h->runScene(engine::Scene::create());
        h->step(2);
        h.reset();
        BagShowScene::resetBagDesignState();
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }

    // A w x h picture of one colour; with `border` > 0 only a border of that
    // width is opaque and the inside is transparent.
    std::string putPicture(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b,
                           int border = 0) {
        return putPainted(path, w, h, [&](int x, int y, unsigned char* p) {
            if (border > 0 && x >= border && y >= border && x < w - border && y < h - border) return;
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        });
    }
    // A 100 x 100 region map: red on the left half, blue on the right,
    // transparent along the top 10 rows.
    std::string putRegionMap(const std::string& path) {
        return putPainted(path, 100, 100, [](int col, int row, unsigned char* p) {
            if (row < 10) return;
            p[col < 50 ? 0 : 2] = 255;
            p[3] = 255;
        });
    }
    static std::string at(int x, int y) { return salon_test::at(x, y); }

    void writeAssets() {
        for (int i = 1; i <= 4; ++i) {
            const std::string dir = "bagDesign/bag/" + std::to_string(i) + "/";
            putPicture(dir + "1.png", 100, 100, 40, 20, 30, 3);
            putPicture(dir + "2.png", 100, 100, 250, 240, 20);
            putRegionMap(dir + "3.png");
        }
        putPicture("bagDesign/del_empty_brush.png", 16, 16, 255, 255, 255);
        putPicture(BagChooseLayer::kTitle, 420, 80, 255, 140, 190);
        // Design scene.
        putPicture("content/bg/bag2.jpg", 640, 960, 255, 238, 221);
        putPicture("bagDesign/design_iteam.png", 640, 120, 255, 230, 240);
        putPicture("bagDesign/design_iteam2.png", 640, 160, 255, 242, 247);
        putPicture("bagDesign/icon_bg.png", 90, 90, 255, 60, 140, 4);
        putPicture("bagDesign/icon_bg2.png", 100, 80, 255, 60, 140, 4);
        for (const char* c : {"animal", "pure", "pope", "decorations", "nameplate"})
            putPicture(std::string("bagDesign/") + c + "_d.png", 100, 80, 200, 200, 255);
        for (const char* c : {"animal", "pure"})
            for (int n = 1; n <= 3; ++n) {
                putPicture("bagDesign/design/icon/" + std::string(c) + "/" + std::to_string(n) + ".png", 90, 90, 90,
                           200, 90);
                putPicture("bagDesign/design/" + std::string(c) + "/" + std::to_string(n) + ".png", 100, 100, 0,
                           static_cast<unsigned char>(60 * n), 0);
            }
        // "pope" has no icons: an empty panel.
        for (const char* c : {"decorations", "nameplate"})
            for (int n = 1; n <= 2; ++n) {
                putPicture("bagDesign/design/icon/" + std::string(c) + "/" + std::to_string(n) + ".png", 90, 90, 200,
                           90, 90);
                putPicture("content/bagDesign/design/" + std::string(c) + "/" + std::to_string(n) + ".png", 60, 60,
                           20, 20, static_cast<unsigned char>(100 * n));
            }
        putPicture("bagDesign/btn_done.png", 80, 60, 90, 200, 110);
        putPicture("studio/ui/studio_ui/public/public_btn_back.png", 80, 60, 200, 200, 200);
        putPicture("editControl/controlTip_bg.png", 200, 200, 60, 140, 255, 2);
        putPicture("editControl/controlTip_bg_Clear.png", 200, 200, 0, 0, 0, 100);
        putPicture("editControl/controlTip_close.png", 40, 40, 220, 90, 90);
        putPicture("editControl/controlTip_magnify.png", 40, 40, 60, 140, 255);
        // Show scene.
        putPicture("bg/bag1.jpg", 640, 960, 30, 120, 200);
        putPicture("bagDesign/design_off.png", 100, 80, 200, 200, 200);
        putPicture("bagDesign/design_on.png", 100, 80, 255, 140, 190);
        putPicture("studio/ui/studio_ui/public/pubic_btn_map.png", 72, 72, 100, 100, 100);
        putPicture("studio/ui/studio_ui/public/public_btn_next.png", 72, 72, 110, 110, 110);
        putPicture("bagDesign/story_1.png", 520, 300, 255, 247, 230);
        putPicture("bagDesign/design_bg.jpg", 640, 960, 255, 240, 245);
        putPicture("bagDesign/btn_close.png", 70, 70, 224, 96, 90);
        putPicture("bagDesign/btn_canmra.png", 90, 90, 127, 176, 255);
        putPicture("bagDesign/photo_bg.png", 300, 400, 192, 128, 64, 10);
        putPicture("ui/btn.png", 72, 72, 120, 120, 120);
        // The toggle that opens the bar, then its buttons.
        std::vector<std::string> bar = {"{\"kind\": \"CheckBox\", \"name\": \"pubic_btn_close\", " + at(40, 940) +
                                        ", \"background\": \"ui/btn.png\"}"};
        int x = 40;
        for (const char* name : {"pubic_btn_home", "pubic_btn_more", "pubic_btn_rate"})
            bar.push_back(salon_test::button(name, x += 80, 940, "ui/btn.png"));
        put("studio/ui/btn_1.json", salon_test::layout(bar));
        putPicture("particle/dot.png", 8, 8, 255, 255, 255);
        for (const char* p : {"particle/design_golden_particle.plist", "particle/stars_click.plist"})
            put(p, salon_test::burstPlist());
        putPicture("studio/animation/home/model.png", 200, 600, 180, 180, 180);
        for (int n = 1; n <= 4; ++n) {
            const std::string name = "model" + std::to_string(n);
            put("studio/animation/home/" + name + "/" + name + ".ExportJson",
                salon_test::oneBoneArmature(name, "studio/animation/home/model.png",
                                            {{"2", 12, false}, {"map_1", 24, true}}));
        }
    }

    // ---- playing ----

    template <class T>
    static T* running() {
        return runningLayer<T>();
    }
    BagShowScene* startShow() {
        h->runScene(BagShowScene::scene());
        h->step();
        return running<BagShowScene>();
    }
    // The show scene with its story tapped away.
    BagShowScene* startShowWithoutStory() {
        BagShowScene* show = startShow();
        if (show && show->getStoryNode()) h->tap(320, 900);
        return show;
    }
    BagDesignScene* startDesign() {
        h->runScene(BagDesignScene::scene());
        h->step();
        return running<BagDesignScene>();
    }
    // Waits for the intro spin, releases the bag nearest the middle and
    // waits for it to settle.
    Bag* pickBag(BagDesignScene* d) {
        h->advance(2.1);
        BagChooseLayer* c = d->getCarousel();
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        engine::Node* best = nullptr;
        double bestD = 1e9;
        for (int i = 1; i <= 4; ++i) {
            engine::Node* item = c->getItem(i);
            const double x = item->getParent()->convertToWorldSpace(item->getPosition()).x;
            if (std::abs(x - 320) < bestD) bestD = std::abs(x - 320), best = item;
        }
        const engine::Vec2 p = best->convertToWorldSpace(StageHelper::getNodeCenterLocal(best));
        h->tap(p.x, p.y);
        h->advance(1.2);
        return d->getBag();
    }
    // The world centre of a widget.
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(StageHelper::getNodeCenterLocal(node));
    }
    void tapNode(engine::Node* node) {
        const engine::Vec2 p = centreOf(node);
        h->tap(p.x, p.y);
    }
    engine::Node* category(BagDesignScene* d, const std::string& name) {
        return d->getCategoryList() ? d->getCategoryList()->getInnerContainer()->getChildByName(name) : nullptr;
    }
    static int effects(const std::string& path) {
        const auto all = engine::SimpleAudioEngine::getInstance()->effectsPlayed();
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }
    static int voices() { return effects(kVoices[0]) + effects(kVoices[1]) + effects(kVoices[2]); }
    // Alpha of the bag's canvas at canvas point (x, y) (origin bottom-left).
    static int canvasAlpha(Bag* bag, int x, int y) {
        engine::Image* image = bag->getPaintNode()->getCanvas()->newImage(true);
        const int a = image->getData()[((image->getHeight() - 1 - y) * image->getWidth() + x) * 4 + 3];
        image->release();
        return a;
    }
    // How many canvas pixels hold paint.
    static int paintedPixels(Bag* bag) {
        engine::Image* image = bag->getPaintNode()->getCanvas()->newImage(true);
        int n = 0;
        for (size_t i = 3; i < image->getDataLen(); i += 4) n += image->getData()[i] != 0;
        image->release();
        return n;
    }

    std::string storage;
};

}  // namespace bag_test
