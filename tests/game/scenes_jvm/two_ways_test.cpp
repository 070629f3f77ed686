// Two ways out of one scene in one frame leave it once. The input lock stops
// touches, not the back key, and two fingers can lift in one frame, so a
// second way out can be asked for before the first one's switch takes
// effect. For every scene and every pair of its ways out (the back key, its
// next step, its own buttons, the bar's map, the bar's home and its yes, the
// hub's stars and its dialog's yes), both are made ready the way a player
// does (fingers down on the buttons, the home question open) and then taken
// in one frame: the back key first (keys come before touches), then the
// touches in order. What the player gets is the first way alone: as many
// input locks and full-screen ad requests as that way makes (at most one
// each), one switch, and its target scene, which stays. On the built asset
// folder (skipped when it has not been built), with the desktop Java side
// recording the ad calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/layer_base/studio_extends/BathLayer.h"
#include "communal/layer_base/studio_extends/MakeUpLayer.h"
#include "communal/layer_base/studio_extends/SpaLayer.h"
#include "communal/scene_controller/SceneController.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/SceneEnterController.h"
#include "communal/tool_core/Tool.h"
#include "communal/tool_core/ToolPageControl.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Widget.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsManager.h"
#include "scene/BagDesignScene.h"
#include "scene/BagShowScene.h"
#include "scene/BathScene.h"
#include "scene/DressUpScene.h"
#include "scene/HIDDScene.h"
#include "scene/HomeScene.h"
#include "scene/MakeUpScene.h"
#include "scene/PhotoScene.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"
#include "game/home/FailingAllocation.h"
#include "support/JavaGameFixture.h"

using namespace engine;

namespace {

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

enum class Way {
    kBackKey,
    kNextTool,    // the care and make-up scenes' next tool, tapped
    kNext,        // the dress-up's "next"
    kBarNext,     // the photo bar's next
    kBarMap,      // the bar's map
    kHomeYes,     // the bar's home, then yes
    kMapButton,   // the bag show's and the hidden-object game's own map
    kDesign,      // the bag show's design button
    kNextButton,  // the bag show's next
    kBackButton,  // the bag design's back
    kStarBath,    // the hub's bath star
    kStarSpa,     // the hub's spa star
    kHubYes,      // the hub's back key, then yes
};

const char* wayName(Way way) {
    switch (way) {
        case Way::kBackKey: return "BackKey";
        case Way::kNextTool: return "NextTool";
        case Way::kNext: return "Next";
        case Way::kBarNext: return "BarNext";
        case Way::kBarMap: return "BarMap";
        case Way::kHomeYes: return "HomeYes";
        case Way::kMapButton: return "MapButton";
        case Way::kDesign: return "Design";
        case Way::kNextButton: return "NextButton";
        case Way::kBackButton: return "BackButton";
        case Way::kStarBath: return "StarBath";
        case Way::kStarSpa: return "StarSpa";
        case Way::kHubYes: return "HubYes";
    }
    return "";
}

bool asksFirst(Way way) { return way == Way::kHomeYes || way == Way::kHubYes; }

// The scene a way leads to: the first layer of its scene is one of these.
enum class Target { kStreet, kHome, kBath, kSpa, kMakeUp, kDressUp, kPhoto, kBagShow, kBagDesign, kHidd };

bool isTarget(Node* layer, Target target) {
    switch (target) {
        case Target::kStreet: return dynamic_cast<StreetViewScene*>(layer) != nullptr;
        case Target::kHome: return dynamic_cast<HomeScene*>(layer) != nullptr;
        case Target::kBath: return dynamic_cast<BathScene*>(layer) != nullptr;
        case Target::kSpa: return dynamic_cast<SpaScene*>(layer) != nullptr;
        case Target::kMakeUp: return dynamic_cast<MakeUpScene*>(layer) != nullptr;
        case Target::kDressUp: return dynamic_cast<DressUpScene*>(layer) != nullptr;
        case Target::kPhoto: return dynamic_cast<PhotoScene*>(layer) != nullptr;
        case Target::kBagShow: return dynamic_cast<BagShowScene*>(layer) != nullptr;
        case Target::kBagDesign: return dynamic_cast<BagDesignScene*>(layer) != nullptr;
        case Target::kHidd: return dynamic_cast<HIDDScene*>(layer) != nullptr;
    }
    return false;
}

struct WayOut {
    Way way;
    Target target;
    bool locks;       // takes the input lock
    int ads;          // full-screen ads it asks for
    bool throughLoading;  // false: a direct switch
};

enum class Opening { kNone, kStory, kGameStory };

struct SceneWays {
    const char* name;
    Scene* (*make)();
    int toolPage, toolIndex;  // the next tool's place in the tool bar
    Opening opening;          // what is tapped away before the ways are made ready
    std::vector<WayOut> ways;
};

const std::vector<SceneWays>& scenes() {
    using T = Target;
    static const std::vector<SceneWays> table = {
        {"bath", &BathScene::scene, 5, 3, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 0, true},
          {Way::kNextTool, T::kSpa, true, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"spa", &SpaScene::scene, 7, 3, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 0, true},
          {Way::kNextTool, T::kMakeUp, true, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"makeup", &MakeUpScene::scene, 10, 3, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 0, true},
          {Way::kNextTool, T::kDressUp, true, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"dress", &DressUpScene::scene, 0, 0, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 0, true},
          {Way::kNext, T::kPhoto, true, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"photo", &PhotoScene::scene, 0, 0, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 1, true},
          {Way::kBarNext, T::kBagShow, false, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"bagshow", &BagShowScene::scene, 0, 0, Opening::kStory,
         {{Way::kBackKey, T::kStreet, true, 1, true},
          {Way::kMapButton, T::kStreet, false, 1, true},
          {Way::kDesign, T::kBagDesign, false, 0, false},
          {Way::kNextButton, T::kHidd, false, 0, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"bagdesign", &BagDesignScene::scene, 0, 0, Opening::kNone,
         {{Way::kBackKey, T::kStreet, true, 1, true}, {Way::kBackButton, T::kBagShow, false, 0, false}}},
        {"hidd", &HIDDScene::scene, 0, 0, Opening::kGameStory,
         {{Way::kBackKey, T::kStreet, true, 1, true},
          {Way::kMapButton, T::kStreet, false, 1, true},
          {Way::kBarMap, T::kStreet, true, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true}}},
        {"hub", &StreetViewScene::scene, 0, 0, Opening::kNone,
         {{Way::kStarBath, T::kBath, false, 0, true},
          {Way::kStarSpa, T::kSpa, false, 0, true},
          {Way::kHomeYes, T::kHome, true, 1, true},
          {Way::kHubYes, T::kHome, true, 1, true}}},
    };
    return table;
}

struct Pair {
    const SceneWays* scene;
    WayOut first;  // taken first in the frame
    WayOut second;
};
void PrintTo(const Pair& c, std::ostream* os) { *os << c.scene->name << " " << wayName(c.first.way) << " then " << wayName(c.second.way); }

// Every pair of a scene's ways out; a way with itself only for the back key
// (one finger cannot lift twice). Only one question is open at a time, so
// the two yes ways never pair.
std::vector<Pair> allPairs() {
    std::vector<Pair> out;
    for (const SceneWays& s : scenes()) {
        for (size_t i = 0; i < s.ways.size(); ++i) {
            for (size_t j = i; j < s.ways.size(); ++j) {
                WayOut a = s.ways[i], b = s.ways[j];
                if (i == j && a.way != Way::kBackKey) continue;
                if (asksFirst(a.way) && asksFirst(b.way)) continue;
                if (b.way == Way::kBackKey) std::swap(a, b);
                out.push_back({&s, a, b});
            }
        }
    }
    return out;
}

std::string pairName(const ::testing::TestParamInfo<Pair>& info) {
    return std::string(info.param.scene->name) + "_" + wayName(info.param.first.way) + "_" +
           wayName(info.param.second.way);
}

template <class T>
T* findIn(Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (Node* child : node->getChildren())
        if (T* found = findIn<T>(child)) return found;
    return nullptr;
}

Node* named(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren())
        if (Node* found = named(child, name)) return found;
    return nullptr;
}

Vec2 centreOf(Node* n) {
    return n->convertToWorldSpace(Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

using salon_test::countContaining;

// The built asset folder, the Java side, no network; ways out made ready
// and taken the way a player does.
class WaysOutTest : public salon_test::JavaGameTest {
protected:
    void configureFiles(FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!std::filesystem::exists(kAssets + "studio/ui/btn_1.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        setJavaProperty("salon.assets", kAssets);
        // Without the network the bars make no room for the banner, so the
        // bar's map stays clear of the bag show's and the game's own map.
        setJavaProperty("salon.network", "false");
        AdsManager::getInstance();
        AdsController::getInstance()->setUpEnvoirment();
        resetGame(0);
        ::srand48(5);
        // The hidden-object game without its first-play story.
        UserDefault::getInstance()->setBoolForKey("hidd_first", false);
        UserDefault::getInstance()->flush();
        // The bath star (972) at window x 36 and the spa star (1548) at 612.
        StreetViewScene::s_startPos = Vec2(-936, 0);
        h->runScene(Scene::create());
        h->step();
    }
    void TearDown() override {
        if (h) h->runScene(Scene::create());
        GameData::getInstance()->clearGameArmature();
        GameData::getInstance()->setMakeUpSprite(nullptr);
        GameData::getInstance()->setEyeShadowSprite(nullptr);
        JavaGameTest::TearDown();
    }

    // Runs the scene, lets its entry settle and taps its story away; its
    // layer.
    Node* enter(const SceneWays& s) {
        Scene* made = s.make();
        EXPECT_NE(made, nullptr) << s.name;
        if (!made) return nullptr;
        h->runScene(made);
        h->advance(1.5);  // entry animations, the bar collapsed
        if (s.opening == Opening::kStory) {
            h->tap(320, 900);
            h->advance(0.5);
        } else if (s.opening == Opening::kGameStory) {
            h->tap(320, 480);
            h->advance(1.1);
        }
        return runningLayer();
    }
    // Steps (at most ten seconds) until a layer of `target` runs after
    // `left` was seen gone (the transition that takes it, or the scene of a
    // direct switch, built while it was still there); that layer or null.
    Node* reach(Node* left, Target target) {
        bool away = false;
        for (int i = 0; i < 60 * 10; ++i) {
            const bool moving = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
            Node* now = runningLayer();
            away = away || moving || now != left;
            if (away && !moving && now && isTarget(now, target)) return now;
            h->step();
        }
        return nullptr;
    }
    // Takes one way at once (the back key, or the touch of a ready way).
    void take(const SceneWays& s, Way way) {
        Vec2 at;
        if (ready(s, way, 1, at))
            h->touchUp(at.x, at.y, 1);
        else
            h->keyBack();
    }

    static Node* runningLayer() {
        Scene* running = Director::getInstance()->getRunningScene();
        return running && !running->getChildren().empty() ? running->getChildren().at(0) : nullptr;
    }
    void tapAt(const Vec2& p, int id) {
        h->touchDown(p.x, p.y, id);
        h->touchUp(p.x, p.y, id);
    }
    // A hub star of the given module on screen.
    Node* starOnScreen(int index) {
        auto* hub = dynamic_cast<StreetViewScene*>(runningLayer());
        if (!hub) return nullptr;
        for (int copy = 0; copy < 2; ++copy) {
            for (Node* node : hub->getCopyItems(copy)) {
                if (node->getTag() != index || !dynamic_cast<ui::Widget*>(node)) continue;
                const Vec2 at = centreOf(node);
                if (at.x > 0 && at.x < 640) return node;
            }
        }
        return nullptr;
    }
    // Makes `way` ready on the running scene: answers whether its finger
    // came down (the back key needs none); the finger is `id`, the place in
    // `at`.
    bool ready(const SceneWays& s, Way way, int id, Vec2& at) {
        Node* layer = runningLayer();
        UIButtonLayer* bar = findIn<UIButtonLayer>(layer);
        Node* button = nullptr;
        switch (way) {
            case Way::kBackKey: return false;
            case Way::kNextTool: {
                ToolPageControl* tools = nullptr;
                if (auto* bath = dynamic_cast<BathLayer*>(layer)) tools = bath->getToolBar();
                if (auto* spa = dynamic_cast<SpaLayer*>(layer)) tools = spa->getToolBar();
                if (auto* makeUp = dynamic_cast<MakeUpLayer*>(layer)) tools = makeUp->getToolBar();
                if (!tools) break;
                tools->scrollToPage(s.toolPage - 1, true);
                h->advance(0.5);
                button = tools->getTool(s.toolPage, s.toolIndex);
                break;
            }
            case Way::kNext: button = named(layer, "next"); break;
            case Way::kBarNext: button = bar ? bar->getButton("pubic_btn_next") : nullptr; break;
            case Way::kBarMap: button = bar ? bar->getButton("pubic_btn_map") : nullptr; break;
            case Way::kMapButton: button = named(layer, "btnMap"); break;
            case Way::kDesign: button = named(layer, "btnDesign"); break;
            case Way::kNextButton: button = named(layer, "btnNext"); break;
            case Way::kBackButton: button = named(layer, "btnBack"); break;
            case Way::kStarBath: button = starOnScreen(1); break;
            case Way::kStarSpa: button = starOnScreen(2); break;
            case Way::kHomeYes:
            case Way::kHubYes: {
                if (way == Way::kHomeYes) {
                    if (!bar || !bar->getButton("pubic_btn_close") || !bar->getButton("pubic_btn_home")) break;
                    if (!bar->getButton("pubic_btn_home")->isVisible()) {
                        tapAt(centreOf(bar->getButton("pubic_btn_close")), 7);  // expand
                        h->advance(0.6);
                    }
                    tapAt(centreOf(bar->getButton("pubic_btn_home")), 7);
                } else {
                    h->keyBack();
                }
                h->advance(0.6);
                if (PopDialog::s_pDialog) button = named(PopDialog::s_pDialog->getRoot(), "pubic_btn_yes");
                break;
            }
        }
        EXPECT_NE(button, nullptr) << wayName(way);
        if (!button) return false;
        at = centreOf(button);
        h->touchDown(at.x, at.y, id);
        return true;
    }
};

class TwoWaysOutTest : public WaysOutTest, public ::testing::WithParamInterface<Pair> {};

TEST_P(TwoWaysOutTest, LeaveOnceForTheFirst) {
    const Pair& p = GetParam();
    Node* left = enter(*p.scene);
    ASSERT_NE(left, nullptr);

    // Fingers down: the question last, so a finger already down stays on
    // its button beneath it.
    Vec2 firstAt, secondAt;
    bool firstTouch = false, secondTouch = false;
    const bool secondAsksLast = asksFirst(p.second.way);
    if (secondAsksLast) {
        firstTouch = ready(*p.scene, p.first.way, 1, firstAt);
        secondTouch = ready(*p.scene, p.second.way, 2, secondAt);
    } else {
        secondTouch = ready(*p.scene, p.second.way, 2, secondAt);
        firstTouch = ready(*p.scene, p.first.way, 1, firstAt);
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(runningLayer(), left) << "the scene went while the ways were made ready";

    javaside::drain();
    h->log().clear();
    Scene* leaving = Director::getInstance()->getRunningScene();
    leaving->retain();
    EventDispatcher* input = Director::getInstance()->getEventDispatcher();
    if (!firstTouch) input->queueKey(salon_test::kKeyBack, false);
    if (!secondTouch) input->queueKey(salon_test::kKeyBack, false);
    if (firstTouch) input->queueTouch(EventDispatcher::TouchPhase::Ended, 1, firstAt.x, firstAt.y);
    if (secondTouch) input->queueTouch(EventDispatcher::TouchPhase::Ended, 2, secondAt.x, secondAt.y);
    h->step();

    // The back key goes to the open question first and closes it; its yes
    // then finds no dialog: the scene stays.
    const bool closesQuestion = p.first.way == Way::kBackKey && asksFirst(p.second.way);
    EXPECT_EQ(salon_test::Harness::childrenTagged(leaving, kUtilSetLockTag), p.first.locks && !closesQuestion ? 1 : 0)
        << "input locks";
    leaving->release();
    EXPECT_EQ(h->log().count("showAd : "), p.first.throughLoading && !closesQuestion ? 1 : 0)
        << "switches through the loading scene";
    const std::vector<std::string> calls = javaside::drain();
    EXPECT_EQ(countContaining(calls, "InterstitialAdsJni.show()") + countContaining(calls, "CrosspromoAdsJni.show()"),
              closesQuestion ? 0 : p.first.ads)
        << ::testing::PrintToString(calls);
    if (closesQuestion) {
        EXPECT_EQ(PopDialog::s_pDialog, nullptr);
        h->advance(3.0);
        EXPECT_EQ(runningLayer(), left);
        EXPECT_FALSE(SceneController::getInstance()->isPolling());
        return;
    }

    // The first way's target comes, and stays.
    Node* arrived = reach(left, p.first.target);
    ASSERT_NE(arrived, nullptr) << "the first way's target never ran";
    h->advance(2.0);
    EXPECT_EQ(runningLayer(), arrived) << "a second switch followed";
    EXPECT_FALSE(SceneController::getInstance()->isPolling());
}

INSTANTIATE_TEST_SUITE_P(EveryScene, TwoWaysOutTest, ::testing::ValuesIn(allPairs()), pairName);

}  // namespace

namespace {

struct Single {
    const SceneWays* scene;
    WayOut way;
};
void PrintTo(const Single& c, std::ostream* os) { *os << c.scene->name << " " << wayName(c.way.way); }

std::vector<Single> everyWay() {
    std::vector<Single> out;
    for (const SceneWays& s : scenes())
        for (const WayOut& w : s.ways) out.push_back({&s, w});
    return out;
}

class BlockedWayOutTest : public WaysOutTest, public ::testing::WithParamInterface<Single> {};

// A way out whose switch cannot be built (no memory for the loading scene,
// or for the scene a direct switch goes to) leaves the scene as it was:
// not locked, still running, and free to be left: the back key (or, where
// the scene has none, the same way again) then goes where it leads.
TEST_P(BlockedWayOutTest, ASwitchThatCannotBeBuiltLeavesTheSceneFreeToLeave) {
    if (!home_test::canFailAllocations()) GTEST_SKIP() << "the sanitizer owns the allocator";
    const SceneWays& s = *GetParam().scene;
    const WayOut w = GetParam().way;
    Node* left = enter(s);
    ASSERT_NE(left, nullptr);
    size_t size = sizeof(LoadingScene);
    if (w.way == Way::kDesign) size = sizeof(BagDesignScene);
    if (w.way == Way::kBackButton) size = sizeof(BagShowScene);
    Vec2 at;
    const bool touch = ready(s, w.way, 1, at);
    ASSERT_FALSE(HasFailure());
    home_test::failNextAllocationOf(size);
    if (touch)
        h->touchUp(at.x, at.y, 1);
    else
        h->keyBack();
    h->advance(0.5);  // a direct switch is tried a moment later
    home_test::stopFailingAllocations();
    ASSERT_EQ(runningLayer(), left);
    EXPECT_EQ(salon_test::Harness::childrenTagged(Director::getInstance()->getRunningScene(), kUtilSetLockTag), 0);
    h->advance(2.0);
    ASSERT_EQ(runningLayer(), left);

    const bool hasBackKey = s.ways.front().way == Way::kBackKey;
    if (hasBackKey && w.way == Way::kHomeYes) {
        // The bar opened for its home button is still out: the first press
        // folds it and the scene stays.
        h->keyBack();
        h->advance(1.0);
        ASSERT_EQ(runningLayer(), left) << "the back key went past the open bar";
    }
    take(s, hasBackKey ? Way::kBackKey : w.way);
    EXPECT_NE(reach(left, hasBackKey ? s.ways.front().target : w.target), nullptr);
}

std::string singleName(const ::testing::TestParamInfo<Single>& info) {
    return std::string(info.param.scene->name) + "_" + wayName(info.param.way.way);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BlockedWayOutTest, ::testing::ValuesIn(everyWay()), singleName);

}  // namespace
