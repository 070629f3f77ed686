// Every full-screen layer (the reward pop-up's board, gift screen and
// detail view, the yes/no dialog, the photo frame, the loading screen) on
// every frame size of the screen table: each pixel of the frame is dimmed or
// covered, and a tap at each visible button of the common bar (held to the
// top of the visible screen) reaches nothing under the layer.
//
// Under the layer lies a magenta colour layer over the whole visible screen
// and the hub's bar; a pixel still pure magenta was left uncovered.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "communal/layer_base/PopDialog.h"
#include "communal/layer_base/UIButtonLayer.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "service/RewardingLayer.h"
#include "ScreensFixture.h"
#include "support/ScreenChange.h"

namespace {

using namespace engine;
using screens_test::DrawnFrame;
using screens_test::Frame;

enum class Cover { RewardGift, RewardBoard, RewardDetail, YesNoDialog, PhotoFrame, LoadingScreen };

const char* coverName(Cover c) {
    switch (c) {
        case Cover::RewardGift: return "RewardGift";
        case Cover::RewardBoard: return "RewardBoard";
        case Cover::RewardDetail: return "RewardDetail";
        case Cover::YesNoDialog: return "YesNoDialog";
        case Cover::PhotoFrame: return "PhotoFrame";
        case Cover::LoadingScreen: return "LoadingScreen";
    }
    return "?";
}
void PrintTo(Cover c, std::ostream* os) { *os << coverName(c); }

using CoverCase = std::tuple<Frame, Cover>;

std::string caseName(const ::testing::TestParamInfo<CoverCase>& info) {
    return screens_test::frameName(std::get<0>(info.param)) + "_" + coverName(std::get<1>(info.param));
}

const Color4B kUncovered(255, 0, 255, 255);

template <class Param>
class CoverTest : public screens_test::ScreensTest<Param> {
protected:
    using screens_test::ScreensTest<Param>::h;
    using screens_test::ScreensTest<Param>::visible;
    using screens_test::ScreensTest<Param>::centreOf;

    // A scene as the hub lays it out: the screen (here magenta), the bar at
    // z 4 in the scene's layer, pop-ups opened in that layer. The bar's
    // delegate records what reaches a bar button and lets the bar do nothing.
    void showHub() {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kUncovered, visible.width, visible.height), -1);
        host = Layer::create();
        scene->addChild(host);
        bar = UIButtonLayer::create("studio/ui/btn_2.json", false);
        ASSERT_NE(bar, nullptr);
        bar->setDelegate([this](Ref* sender, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) reached.push_back(static_cast<ui::Widget*>(sender)->getName());
            return false;
        });
        host->addChild(bar, 4);
        h->runScene(scene);
        h->advance(0.5);
    }

    // Opens the layer of the case the way the game does (a fatal failure
    // when it could not be brought up).
    void open(Cover cover) {
        switch (cover) {
            case Cover::RewardGift:
            case Cover::RewardBoard:
            case Cover::RewardDetail: {
                // A fresh install: the first reward is due at once.
                reward = RewardingLayer::showInNode(host, false);
                ASSERT_NE(reward, nullptr);
                h->advance(1.0);
                ASSERT_TRUE(reward->getRewardingWidget()->isVisible()) << "no reward due";
                if (cover == Cover::RewardGift) return;
                Armature* gift = reward->getGift();
                ASSERT_NE(gift, nullptr);
                const Vec2 at = gift->getParent()->convertToWorldSpace(gift->getPosition());
                h->tap(at.x, at.y);
                h->advance(3.0);
                ui::Widget* get = ui::Helper::seekWidgetByName(reward->getRewardingWidget(), "btn_get");
                ASSERT_TRUE(get && ui::Widget::isAncestorsVisible(get)) << "the gift did not open";
                tapCentre(get);
                h->advance(0.5);
                ASSERT_FALSE(reward->getRewardingWidget()->isVisible()) << "the reward was not claimed";
                if (cover == Cover::RewardBoard) return;
                tapCentre(ui::Helper::seekWidgetByName(reward->getBoardWidget(), "icon_1"));
                h->advance(0.5);
                ASSERT_TRUE(reward->getDetailWidget()->isVisible()) << "no detail view";
                return;
            }
            case Cover::YesNoDialog:
                ASSERT_NE(PopDialog::showInNode(host, "Do you want to go back?", false, [] {}), nullptr);
                h->advance(0.5);
                return;
            case Cover::PhotoFrame: {
                ui::Widget* photo = GUIReader::getInstance()->widgetFromJsonFile("studio/ui/show_photo.json");
                ASSERT_NE(photo, nullptr);
                host->addChild(photo, 65535);
                h->advance(0.5);
                return;
            }
            case Cover::LoadingScreen: {
                LoadingScene* loading = LoadingScene::create();
                LoadingLayer* layer = LoadingLayer::create();
                ASSERT_TRUE(loading && layer);
                loading->addChild(LayerColor::create(kUncovered, visible.width, visible.height), -1);
                loading->addLoadingLayer(layer);
                h->runScene(loading);
                h->advance(0.5);
                return;
            }
        }
    }

    void tapCentre(Node* node) {
        ASSERT_NE(node, nullptr);
        const Vec2 at = centreOf(node);
        h->tap(at.x, at.y);
    }

    // The bar's buttons a player sees.
    std::vector<ui::Widget*> shownBarButtons() const {
        std::vector<ui::Widget*> out;
        for (Node* child : bar->getRootWidget()->getChildren())
            if (auto* w = dynamic_cast<ui::Widget*>(child); w && ui::Widget::isAncestorsVisible(w)) out.push_back(w);
        return out;
    }

    Layer* host = nullptr;
    UIButtonLayer* bar = nullptr;
    RewardingLayer* reward = nullptr;
    std::vector<std::string> reached;
};

class FullScreenCover : public CoverTest<CoverCase> {
protected:
    Frame frame() const override { return std::get<0>(GetParam()); }
};

TEST_P(FullScreenCover, EveryPixelIsDimmedOrCoveredAndNoTapReachesTheBar) {
    const Cover cover = std::get<1>(GetParam());
    showHub();
    // The bar answers without the layer.
    ui::Widget* reward = bar->getButton("pubic_btn_reward");
    ASSERT_NE(reward, nullptr);
    tapCentre(reward);
    ASSERT_EQ(reached, std::vector<std::string>{"pubic_btn_reward"});
    reached.clear();

    open(cover);
    if (HasFatalFailure()) return;

    DrawnFrame shot;
    ASSERT_TRUE(shot.valid());
    ASSERT_EQ(shot.width(), frame().w);
    ASSERT_EQ(shot.height(), frame().h);
    int uncovered = 0, firstX = -1, firstRow = -1;
    for (int row = 0; row < shot.height(); ++row)
        for (int x = 0; x < shot.width(); ++x) {
            const salon_test::Pixel p = shot.pixel(x, row);
            if (p.r == kUncovered.r && p.g == kUncovered.g && p.b == kUncovered.b) {
                if (!uncovered++) firstX = x, firstRow = row;
            }
        }
    EXPECT_EQ(uncovered, 0) << "pixels neither dimmed nor covered, the first at (" << firstX << ", row " << firstRow
                            << " from the top)";

    if (cover == Cover::LoadingScreen) return;  // the bar's scene is gone
    const std::vector<ui::Widget*> shown = shownBarButtons();
    ASSERT_FALSE(shown.empty());
    for (ui::Widget* button : shown) {
        SCOPED_TRACE(button->getName());
        tapCentre(button);
        EXPECT_TRUE(reached.empty()) << "the tap went through to " << reached.front();
        reached.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenCover,
                         ::testing::Combine(::testing::ValuesIn(screens_test::kFrames),
                                            ::testing::Values(Cover::RewardGift, Cover::RewardBoard,
                                                              Cover::RewardDetail, Cover::YesNoDialog,
                                                              Cover::PhotoFrame, Cover::LoadingScreen)),
                         caseName);

// The reward board's close: while the gift waits, the gift screen covers the
// board, close included, so the player sees no close that cannot answer;
// once the reward is claimed the close is seen and closes the pop-up.
class RewardClose : public CoverTest<Frame> {
protected:
    Frame frame() const override { return GetParam(); }
};

TEST_P(RewardClose, TheBoardsCloseIsCoveredWhileTheGiftWaitsAndClosesOnceSeen) {
    showHub();
    open(Cover::RewardGift);
    if (HasFatalFailure()) return;
    ui::Widget* close = ui::Helper::seekWidgetByName(reward->getBoardWidget(), "btn_reward1");
    ASSERT_TRUE(close && ui::Widget::isAncestorsVisible(close));
    EXPECT_FALSE(seenCentre(close)) << "the close shows through the gift screen";

    reward->hideReward();
    h->advance(0.5);
    open(Cover::RewardBoard);
    if (HasFatalFailure()) return;
    close = ui::Helper::seekWidgetByName(reward->getBoardWidget(), "btn_reward1");
    const std::optional<Vec2> at = seenCentre(close);
    ASSERT_TRUE(at) << "no close on the board";
    h->tap(at->x, at->y);
    h->advance(0.5);
    EXPECT_EQ(host->getChildByTag(kRewardingLayerTag), nullptr) << "the close did not close the pop-up";
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardClose, ::testing::ValuesIn(screens_test::kFrames),
                         [](const ::testing::TestParamInfo<Frame>& info) { return screens_test::frameName(info.param); });

// The reward board's countdown is written on the board's own face: with the
// digits hidden, what lies under them is that face alone, not the board's
// rim nor the frame of the next reward's preview; and the preview's frame
// keeps clear of the rewards' icons.
class RewardBoardFace : public CoverTest<Frame> {
protected:
    Frame frame() const override { return GetParam(); }
};

TEST_P(RewardBoardFace, TheCountdownStandsOnTheBoardsFaceClearOfThePreviewsFrame) {
    showHub();
    open(Cover::RewardBoard);
    if (HasFatalFailure()) return;
    ui::Widget* board = reward->getBoardWidget();
    Node* timer = ui::Helper::seekWidgetByName(board, "time_text");
    ASSERT_NE(timer, nullptr);
    const Rect box = salon_test::worldBox(timer);
    ASSERT_GT(box.size.width, 0.0);
    timer->setVisible(false);
    h->step();
    DrawnFrame drawn;
    const salon_test::Pixel face{255, 240, 247, 255};
    int off = 0;
    constexpr int kGrid = 16;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            const Vec2 at(box.getMinX() + box.size.width * i / kGrid, box.getMinY() + box.size.height * j / kGrid);
            if (drawn.at(at).distance(face) > 8) ++off;
        }
    EXPECT_EQ(off, 0) << "of the samples under the countdown are not the board's face";
    timer->setVisible(true);

    const Rect preview = salon_test::worldBox(ui::Helper::seekWidgetByName(board, "frame_1"));
    for (int i = 1; i <= 16; ++i) {
        const std::string icon = "icon_" + std::to_string(i);
        EXPECT_FALSE(preview.intersectsRect(salon_test::worldBox(ui::Helper::seekWidgetByName(board, icon))))
            << icon << " runs into the preview's frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardBoardFace, ::testing::ValuesIn(screens_test::kFrames),
                         [](const ::testing::TestParamInfo<Frame>& info) { return screens_test::frameName(info.param); });

}  // namespace
