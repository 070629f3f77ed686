// The shipped layouts on every frame size the screen adapter meets, with and
// without the room a banner takes: every button a player needs stands
// inside the frame, and the button bar holds to the top of the visible
// screen, its expanded row level with the collapse toggle. Runs on the built
// asset folder; skipped when it has not been built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "communal/AdapterScreen.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsManager.h"
#include "support/JavaGameFixture.h"
#include "support/ScreenChange.h"

namespace {

namespace fs = std::filesystem;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine::ui::Widget;
using salon_test::worldBox;

const std::string kAssets = std::string(SALON_ASSET_DIR) + "/";

struct Frame {
    double w, h;
};
void PrintTo(const Frame& c, std::ostream* os) { *os << c.w << " x " << c.h; }
const Frame kFrames[] = {{640, 960}, {720, 1280}, {800, 1280}, {1080, 1920}, {1536, 2048}};

using ScreenCase = std::tuple<Frame, bool /* banner room given (network up) */>;

std::string caseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    const Frame f = std::get<0>(info.param);
    return std::to_string(static_cast<int>(f.w)) + "x" + std::to_string(static_cast<int>(f.h)) +
           (std::get<1>(info.param) ? "_banner" : "_no_banner");
}

Vec2 centre(Widget* w) {
    const Size s = w->getContentSize();
    return w->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

class ScreenLayouts : public salon_test::JavaGameTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    salon_test::Harness::Options options() const override {
        salon_test::Harness::Options o;
        o.frameSize = Size(std::get<0>(GetParam()).w, std::get<0>(GetParam()).h);
        o.designSize = Size(0, 0);  // the adapter sets its own
        return o;
    }
    void configureFiles(engine::FileUtils* files) override {
        files->setDefaultResourceRootPath(kAssets);
        files->addSearchPath("content/");
    }
    void SetUp() override {
        if (!fs::exists(kAssets + "studio/ui/btn_1.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        banner = std::get<1>(GetParam());
        setJavaProperty("salon.network", banner ? "true" : "false");
        AdsManager::getInstance();
        AdsController::getInstance()->setUpEnvoirment();
        scene = engine::Scene::create();
        h->runScene(scene);
        javaside::drain();
        visible = engine::Director::getInstance()->getVisibleSize();
    }

    void expectOnScreen(Widget* w, const std::string& what) {
        ASSERT_NE(w, nullptr) << what;
        const Rect box = worldBox(w);
        EXPECT_GT(box.size.width, 0) << what;
        constexpr double kSlack = 0.01;
        EXPECT_GE(box.getMinX(), -kSlack) << what;
        EXPECT_GE(box.getMinY(), -kSlack) << what;
        EXPECT_LE(box.getMaxX(), visible.width + kSlack) << what;
        EXPECT_LE(box.getMaxY(), visible.height + kSlack) << what;
    }

    engine::Scene* scene = nullptr;
    bool banner = false;
    Size visible;
};

struct BarLayout {
    const char* file;
    std::vector<std::string> alwaysShown;  // beside the toggle and "more"
};

TEST_P(ScreenLayouts, TheBarHoldsToTheTopAndItsRowLinesUpWithTheToggle) {
    const std::vector<BarLayout> bars = {
        {"studio/ui/btn_1.json", {"pubic_btn_map"}},
        {"studio/ui/btn_2.json", {"pubic_btn_reward"}},
        {"studio/ui/btn_3.json", {"pubic_btn_map", "pubic_btn_next"}},
    };
    const double room = banner ? 100 : 0;
    for (const BarLayout& layout : bars) {
        SCOPED_TRACE(layout.file);
        UIButtonLayer* bar = UIButtonLayer::create(layout.file, true);
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar, 100);
        h->advance(0.5);  // the opening collapse and the toggle's rest
        EXPECT_DOUBLE_EQ(bar->getPositionY(), -room);

        Widget* close = bar->getButton("pubic_btn_close");
        ASSERT_NE(close, nullptr);
        // 14 points below the top of the visible screen (below the banner's room).
        EXPECT_NEAR(worldBox(close).getMaxY(), visible.height - 14 - room, 0.01);
        std::vector<std::string> shown = layout.alwaysShown;
        shown.insert(shown.end(), {"pubic_btn_close", "pubic_btn_more"});
        for (const std::string& name : shown) {
            Widget* w = dynamic_cast<Widget*>(engine::ui::Helper::seekWidgetByName(bar->getChildren().at(0), name));
            expectOnScreen(w, "collapsed " + name);
            if (w) {
                EXPECT_TRUE(w->isVisible()) << name;
            }
        }
        // Collapsed, "more" stands where "music" stands in the row.
        EXPECT_NEAR(centre(bar->getButton("pubic_btn_more")).y, centre(close).y, 0.01);
        EXPECT_NEAR(centre(bar->getButton("pubic_btn_more")).x, 210, 0.01);

        const Vec2 toggle = centre(close);
        h->tap(toggle.x, toggle.y);
        h->advance(0.6);
        double lastX = centre(close).x;
        for (const char* name : {"pubic_btn_home", "pubic_btn_music", "pubic_btn_rate", "pubic_btn_more"}) {
            Widget* w = bar->getButton(name);
            expectOnScreen(w, std::string("expanded ") + name);
            if (!w) continue;
            EXPECT_TRUE(w->isVisible() && w->isEnabled()) << name;
            EXPECT_NEAR(centre(w).y, toggle.y, 0.01) << name;
            EXPECT_GT(centre(w).x, lastX) << name;
            lastX = centre(w).x;
        }
        bar->removeFromParent();
        h->step();
    }
}

// Buttons and touchable pictures of a layout shown as the scenes show it,
// at the window's origin; those inside a scroll view are reached by
// scrolling it, so only the view's centre must be on the screen.
void touchables(Widget* w, bool isRoot, std::vector<Widget*>& out) {
    if (!isRoot && (w->isTouchEnabled() || dynamic_cast<engine::ui::ScrollView*>(w))) out.push_back(w);
    if (dynamic_cast<engine::ui::ScrollView*>(w)) return;
    for (Node* child : w->getChildren())
        if (auto* c = dynamic_cast<Widget*>(child)) touchables(c, false, out);
}

TEST_P(ScreenLayouts, EveryTouchableWidgetOfTheSceneLayoutsIsOnTheScreen) {
    for (const char* file : {"studio/ui/dress.json", "studio/ui/hidd_02.json", "studio/ui/hidd_pop.json",
                             "studio/ui/popup.json", "studio/ui/reward_pop1.json", "studio/ui/reward_pop2.json",
                             "studio/ui/reward_pop3.json", "studio/ui/show.json", "studio/ui/show_photo.json",
                             "studio/ui/show_pop.json"}) {
        SCOPED_TRACE(file);
        Widget* root = engine::GUIReader::getInstance()->widgetFromJsonFile(file);
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        h->step();
        std::vector<Widget*> found;
        touchables(root, true, found);
        EXPECT_FALSE(found.empty());
        for (Widget* w : found) {
            if (!dynamic_cast<engine::ui::ScrollView*>(w)) {
                expectOnScreen(w, w->getName());
                continue;
            }
            // A strip may run past an edge; a finger must still find it.
            const Vec2 c = centre(w);
            EXPECT_TRUE(Rect(0, 0, visible.width, visible.height).containsPoint(c)) << w->getName();
        }
        root->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenLayouts,
                         ::testing::Combine(::testing::ValuesIn(kFrames), ::testing::Bool()), caseName);

}  // namespace
