// Fixture for the care scenes: the game fixture (harness, temp asset root
// and writable path, fresh stores and audio record) with a fresh tool
// manager, model and animation cache, and helpers that copy shipped assets
// and count the sounds played.
//
// Registrable test logics (their journal is `careJournal()`):
// - "CareTestCount": writes "clear:<tool tag>" when asked to clear;
// - "CareTestDone": at the end of a use leaves one result node in the
//   content layer and sends "logic_done" with the record's bone name;
// - "CareTestMove": sends "logic_move" on every move of a use.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "communal/GameData.h"
#include "communal/layer_base/studio_extends/CareLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/tool_core/RuntimeFactory.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_core/ToolPageControl.h"
#include "communal/tool_effect/Effect.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Animation.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/AudioUtil.h"
#include "scene/StreetViewScene.h"
#include "service/RewardingService.h"
#include "support/DrawnFrame.h"
#include "support/GameFixture.h"

namespace care_test {

std::vector<std::string>& careJournal();

// Effects: "CareTestUsing" shows the use picture, "CareTestAfter" hides it
// again and writes "after:<tool tag>".
class CareTestUsing : public Effect {
public:
    RUNTIME_DECLARE(CareTestUsing);
    void execute(Tool* tool, bool flag) override;
};
class CareTestAfter : public Effect {
public:
    RUNTIME_DECLARE(CareTestAfter);
    void execute(Tool* tool, bool flag) override;
};

class CareTestCount : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestCount);
    void clearResults() override;
};
class CareTestDone : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestDone);
    void touchEnd(engine::Vec2 point) override;
};
class CareTestMove : public OperateLogic {
public:
    RUNTIME_DECLARE(CareTestMove);
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
};

// The nineteen columns of a tool table.
inline const char* kTableHeader =
    "defaultImg,selectImg,useImg,page,defaultEffect,beforeEffect,usingEffect,afterEffect,clickEffect,logic,"
    "particle,boneName,soundLoop,soundClick,dragPoint,responsePoint,actionPoint,targetPath,brushPath\r\n";

class CareTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        engine::AnimationCache::destroyInstance();
        salon_test::GameTest::SetUp();
        if (ToolManager* old = ToolManager::getInstance()) old->releaseManager();
        GameData::getInstance()->setModelId(0);
        careJournal().clear();
    }
    void TearDown() override {
        if (ToolManager* m = ToolManager::getInstance()) m->releaseManager();
        salon_test::GameTest::TearDown();
        engine::AnimationCache::destroyInstance();
    }

    // An opaque picture of one colour; the care tests' pictures are grey
    // unless they say otherwise.
    void putPicture(const std::string& path, int w, int hgt, unsigned char r = 200, unsigned char g = 200,
                    unsigned char b = 200) {
        salon_test::GameTest::putPicture(path, w, hgt, r, g, b);
    }
    // A file of the shipped asset set, copied to the same path here.
    void copyAsset(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
        std::filesystem::copy_file(std::string(SALON_SOURCE_DIR) + "/assets/" + path, root + path,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<engine::AudioCall> sounds(const std::string& call) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->record())
            if (c.call == call) out.push_back(c);
        return out;
    }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& c : sounds("playEffect"))
            if (c.path == path) ++n;
        return n;
    }
    // The loading layer runs, asking for no ad.
    void expectLoadingWithoutAd(bool tapped = false) {
        auto* loading = runningLayer<LoadingLayer>();
        ASSERT_NE(loading, nullptr) << tapped;
        EXPECT_EQ(loading->getShowAdsType(), kShowAdsNone) << tapped;
    }
    // The back key of a care scene pressed twice before the switch: not
    // consumed either time, one transition at once, the loading layer
    // without an ad 1.1 s on and the street hub 4 s after that.
    void expectBackKeyLeadsToStreet(HVLayer* layer) {
        EXPECT_FALSE(layer->onBackKeyDown());
        // A second back key before the switch takes effect starts nothing more.
        EXPECT_FALSE(layer->onBackKeyDown());
        h->step();
        EXPECT_TRUE(dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) !=
                    nullptr);
        h->advance(1.1);
        ASSERT_NO_FATAL_FAILURE(expectLoadingWithoutAd());
        h->advance(4.0);
        EXPECT_NE(runningLayer<StreetViewScene>(), nullptr);
    }
    // After the next tool of a care scene (its layer `layer`) was used,
    // tapped or not: the next-button sound once and the input locked at
    // once; 1.1 s on the loading layer without an ad and the tool manager
    // holding nothing of the scene that went; 4 s on a Next layer running.
    template <class Next>
    void expectLeadsOnTo(engine::Node* layer, bool tapped) {
        EXPECT_EQ(effectCount("sound/ui/button_next.mp3"), 1) << tapped;
        EXPECT_NE(layer->getParent()->getChildByTag(0x8801), nullptr) << tapped;  // input locked
        h->advance(1.1);
        ASSERT_NO_FATAL_FAILURE(expectLoadingWithoutAd(tapped));
        ToolManager* manager = ToolManager::getInstance();
        EXPECT_TRUE(manager->m_vTools.empty()) << tapped;
        EXPECT_FALSE(manager->m_fnToolBegin || manager->m_fnToolMove || manager->m_fnToolEnd ||
                     manager->m_fnToolClick)
            << tapped;
        h->advance(4.0);
        EXPECT_NE(runningLayer<Next>(), nullptr) << tapped;
        engine::SimpleAudioEngine::getInstance()->clearRecord();
    }

    // Builds and runs a care scene (its layer a T), lets the intro scroll
    // finish and tags every tool of the bar 10 * page + index; the layer.
    template <class T>
    T* startCare(engine::Scene* scene) {
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        h->runScene(scene);
        T* layer = dynamic_cast<T*>(scene->getChildren().at(0));
        if (ToolPageControl* toolBar = layer ? layer->getToolBar() : nullptr) {
            for (int p = 1; p <= toolBar->getPageCount(); ++p)
                for (int i = 1; toolBar->getTool(p, i); ++i) toolBar->getTool(p, i)->setTag(10 * p + i);
        }
        h->advance(1.1);
        return layer;
    }
    // Turns `toolBar` to `page` as a swipe does (the page-change call, the
    // snap).
    void turnTo(ToolPageControl* toolBar, int page) {
        toolBar->scrollToPage(page - 1, true);
        h->advance(0.3);
    }
    // Where a tool's button shows its colour, clear of its rim, its name and
    // a reward badge: a point near the top of its default picture, halfway
    // across.
    static engine::Vec2 buttonFace(Tool* t) {
        engine::Node* picture = t->m_pDefaultImg;
        return picture->convertToWorldSpace(
            engine::Vec2(picture->getContentSize().width / 2, picture->getContentSize().height * 0.85));
    }
    // The tools of each page of `bar` tell apart at a glance: the colour the
    // player sees at `spot` of each tool (its button's face unless told
    // otherwise) is far from that of every other tool on the same page.
    void expectToolsOfEachPageTellApart(ToolPageControl* bar,
                                        const std::function<engine::Vec2(Tool*)>& spot = buttonFace) {
        for (int page = 1; page <= bar->getPageCount(); ++page) {
            turnTo(bar, page);
            h->advance(1.0);  // a page's zoom or fading
            const salon_test::DrawnFrame frame;
            std::vector<salon_test::Pixel> seen;
            for (int i = 1; Tool* t = bar->getTool(page, i); ++i) {
                seen.push_back(frame.at(spot(t)));
                for (int j = 1; j < i; ++j)
                    EXPECT_GT(seen.back().distance(seen[j - 1]), 60)
                        << "page " << page << ": tools " << j << " and " << i << " look alike";
            }
        }
    }
    static engine::Vec2 centreOf(engine::Node* n) {
        return n->convertToWorldSpace(engine::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
    }
    // Presses at `from`, pulls straight up out of the bar and moves the
    // finger to `to` in `moves` steps; the finger stays down.
    void pullFrom(const engine::Vec2& from, const engine::Vec2& to, int moves) {
        h->touchDown(from.x, from.y);
        h->touchMove(from.x, from.y + 15);
        h->touchMove(from.x, from.y + 30);
        const engine::Vec2 start(from.x, from.y + 30);
        for (int i = 1; i <= moves; ++i) {
            const double f = double(i) / moves;
            h->touchMove(start.x + (to.x - start.x) * f, start.y + (to.y - start.y) * f);
        }
        finger = to;
    }
    void release() { h->touchUp(finger.x, finger.y); }
    void tapTool(Tool* t) {
        const engine::Vec2 c = centreOf(t);
        h->tap(c.x, c.y);
    }
    int voiceCount(const std::vector<std::string>& lines) const {
        int n = 0;
        for (const std::string& l : lines) n += effectCount(l);
        return n;
    }

    // The skin of the four models' face pictures in the care scenes.
    static salon_test::Pixel skinOf(int model) {
        static const salon_test::Pixel skins[] = {
            {0xf3, 0xc9, 0xa8, 255}, {0xe8, 0xb4, 0x8f, 255}, {0xc9, 0x8d, 0x63, 255}, {0xfb, 0xe0, 0xcc, 255}};
        return skins[model];
    }
    // What the player sees at `at` is not the skin of a model other than
    // `model` (0 to 3).
    static void expectNoOtherModelsSkinAt(const engine::Vec2& at, int model, const char* where) {
        const salon_test::Pixel seen = salon_test::DrawnFrame().at(at);
        for (int other = 0; other < 4; ++other) {
            if (other == model) continue;
            EXPECT_GT(seen.distance(skinOf(other)), 20)
                << "model " << model + 1 << " wears model " << other + 1 << "'s skin " << where;
        }
    }

    // Her lashes as the player sees them, `lash` being the lash bone's
    // display: along a row through them, several lashes over each eye (a
    // quarter and three quarters across the picture) and none over her
    // nose.
    static void expectLashesSeenOverEachEye(engine::Node* lash) {
        ASSERT_NE(lash, nullptr);
        const engine::Vec2 a = lash->convertToWorldSpace(engine::Vec2(0, 0));
        const double w = lash->getContentSize().width, y = a.y + lash->getContentSize().height * 0.6;
        auto dark = [](const salon_test::Pixel& p) { return p.distance(salon_test::Pixel{0x20, 0x20, 0x20, 255}) <= 50; };
        const salon_test::DrawnFrame frame;
        for (double eye : {0.25, 0.75}) {
            const std::vector<int> lashes =
                frame.runsAlong(engine::Vec2(a.x + w * (eye - 0.14), y), engine::Vec2(a.x + w * (eye + 0.14), y), dark);
            EXPECT_GE(lashes.size(), 5u) << "over the eye " << eye << " across";
        }
        EXPECT_TRUE(frame.runsAlong(engine::Vec2(a.x + w * 0.42, y), engine::Vec2(a.x + w * 0.58, y), dark).empty())
            << "a lash line runs over her nose";
    }

    // Her face as the player sees it: the frame's colour at the points of
    // `area` (in `model`'s space, every 5 points) outside the band `eyes`,
    // where her eyes close while a tool is at work.
    struct FaceSeen {
        std::vector<engine::Vec2> at;  // world points
        std::vector<salon_test::Pixel> colour;
    };
    static FaceSeen faceSeen(engine::Node* model, const engine::Rect& area, const engine::Rect& eyes) {
        FaceSeen seen;
        const salon_test::DrawnFrame frame;
        for (double y = area.getMinY(); y <= area.getMaxY(); y += 5)
            for (double x = area.getMinX(); x <= area.getMaxX(); x += 5) {
                if (eyes.containsPoint(engine::Vec2(x, y))) continue;
                seen.at.push_back(model->convertToWorldSpace(engine::Vec2(x, y)));
                seen.colour.push_back(frame.at(seen.at.back()));
            }
        return seen;
    }
    // Her face and the band of her eyes, in the care models' space.
    static FaceSeen faceSeen(engine::Node* model) {
        return faceSeen(model, engine::Rect(-140, -100, 280, 360), engine::Rect(-150, 80, 300, 60));
    }
    // How many of the points of `before` show another colour now, leaving
    // out those within `radius` of `finger` (the tool's own picture).
    static int changedSince(const FaceSeen& before, const engine::Vec2& finger, double radius) {
        const salon_test::DrawnFrame frame;
        int n = 0;
        for (size_t i = 0; i < before.at.size(); ++i)
            n += before.at[i].distance(finger) > radius && frame.at(before.at[i]).distance(before.colour[i]) > 25;
        return n;
    }
    // A stroke on her face as a child rubs: the tool pulled out of the bar
    // to `from`, then back and forth to `to` for a second and a half, the
    // finger still down at the end.
    void rub(Tool* t, const engine::Vec2& from, const engine::Vec2& to) {
        pullFrom(centreOf(t), from, 4);
        for (int k = 0; k <= 30; ++k) {
            const double f = (k % 10) / 9.0, along = (k / 10) % 2 ? 1 - f : f;
            finger = from + (to - from) * along + engine::Vec2(0, k % 2 ? 4 : -4);
            h->touchMove(finger.x, finger.y);
            h->advance(0.05);
        }
    }

    // One tool rubbed across her cheeks: at least `least` points of her
    // face show it while the finger is still down.
    struct Rub {
        int page, index;
        const char* what;
        int least;
    };
    // Rubs each tool in turn (turning `bar` to its page), with `settle`
    // seconds after each release.
    void expectEachRubSeen(engine::Node* model, ToolPageControl* bar, const std::vector<Rub>& rubs, double settle) {
        int page = bar->getCurPageIndex() + 1;
        for (const Rub& r : rubs) {
            if (r.page != page) turnTo(bar, page = r.page);
            h->advance(1.0);  // a page's clearing, zoom or fading
            const FaceSeen before = faceSeen(model);
            rub(bar->getTool(r.page, r.index), model->convertToWorldSpace(engine::Vec2(-110, 20)),
                model->convertToWorldSpace(engine::Vec2(110, 20)));
            EXPECT_GE(changedSince(before, finger, 60), r.least) << r.what << " (" << r.page << ", " << r.index << ")";
            release();
            h->advance(settle);
        }
    }

    // Between her open eyes, on the bridge of her nose (75 points either
    // side of it in `model`'s space), the player sees no white of an eye.
    static void expectNoWhiteBetweenHerEyes(engine::Node* model, double eyeHeight) {
        const salon_test::Pixel seen = salon_test::DrawnFrame().at(model->convertToWorldSpace(engine::Vec2(0, eyeHeight)));
        EXPECT_GT(seen.distance(salon_test::Pixel{255, 255, 255, 255}), 40) << "her eyes are joined by their whites";
    }

    // Her closed eyes as the player sees them, `lid` being the closed-eye
    // bone's display: a dark closed lash line in the lower half of the lid
    // under each eye (18% and 82% across), and over her nose one colour
    // up to the lid's top, no rim of a box.
    static void expectClosedLashLinesNotABox(engine::Node* lid) {
        ASSERT_NE(lid, nullptr);
        const engine::Vec2 a = lid->convertToWorldSpace(engine::Vec2(0, 0));
        const double w = lid->getContentSize().width, hgt = lid->getContentSize().height;
        auto dark = [](const salon_test::Pixel& p) { return p.distance(salon_test::Pixel{42, 32, 32, 255}) <= 40; };
        const salon_test::DrawnFrame frame;
        for (double eye : {0.18, 0.82}) {
            const double ex = a.x + w * eye;
            EXPECT_FALSE(frame.runsAlong(engine::Vec2(ex, a.y + 2), engine::Vec2(ex, a.y + hgt / 2), dark).empty())
                << "no closed lash line under the eye " << eye << " across";
        }
        const salon_test::Pixel middle = frame.at(engine::Vec2(a.x + w / 2, a.y + hgt / 2));
        EXPECT_TRUE(frame
                        .runsAlong(engine::Vec2(a.x + w / 2, a.y + hgt / 2), engine::Vec2(a.x + w / 2, a.y + hgt - 1),
                                   [&](const salon_test::Pixel& p) { return p.distance(middle) > 20; })
                        .empty())
            << "the closed eyes are a box with a rim";
    }

    // The eye tests draw the closed eyes in magenta: whether the player
    // sees magenta at the middle of `picture` in the frame drawn now.
    static bool magentaSeenOn(engine::Node* picture) {
        if (!picture) return false;
        const engine::Color3B c = seenAt(centreOf(picture));
        return c.r > 200 && c.g < 60 && c.b > 200;
    }
    // Runs `seconds` of frames; how many of them show magenta on `picture`.
    int framesMagentaOn(engine::Node* picture, double seconds) {
        int seen = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            h->step();
            if (magentaSeenOn(picture)) ++seen;
        }
        return seen;
    }

    // A care model's blink as the player sees it, from 1.1 s after entry
    // (startCare): the closed eyes (magenta, `closed`) are not seen until
    // the blink 3 s after entry, which shows them for 4 of its 8 frames at
    // 24 a second (about 10 frames of the screen), and are gone after it.
    void expectFirstBlinkSeen(engine::Node* closed) {
        EXPECT_FALSE(magentaSeenOn(closed));
        EXPECT_EQ(framesMagentaOn(closed, 1.8), 0);
        const int blink = framesMagentaOn(closed, 0.6);
        EXPECT_GE(blink, 8);
        EXPECT_LE(blink, 12);
        EXPECT_FALSE(magentaSeenOn(closed));
    }
    // Just after the eyes opened: no closed eyes for 3 s, then a blink.
    void expectBlinkSeenAgain(engine::Node* closed) {
        EXPECT_EQ(framesMagentaOn(closed, 2.8), 0);
        EXPECT_GE(framesMagentaOn(closed, 0.8), 8);
    }

    engine::Vec2 finger;
};

}  // namespace care_test
