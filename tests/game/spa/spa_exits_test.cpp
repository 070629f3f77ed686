// The ways out of the spa through the scene controller on the virtual clock:
// the next tool, tapped or pulled and let go over the scene, leads to the
// make-up scene (carried back down onto the bar it is only put back);
// the back key leads to the street hub and is answered as not consumed;
// both go through the loading scene without an ad, start once, and leave
// the tool manager without the spa's tools and callbacks.
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "engine/scene/Transition.h"
#include "scene/MakeUpScene.h"
#include "scene/StreetViewScene.h"

using namespace engine;

namespace spa_test {
namespace {

using SpaExitsTest = SpaTest;

TEST_F(SpaExitsTest, TheNextToolLeadsToMakeUpWhetherTappedOrPulledAndLetGo) {
    for (bool tapped : {true, false}) {
        ASSERT_NE(start(), nullptr);
        goPage(7);
        if (tapped) {
            tapTool(tool(7, 3));
        } else {
            use(tool(7, 3));
            // A tap while the switch is under way starts nothing more.
            tapTool(tool(7, 3));
        }
        ASSERT_NO_FATAL_FAILURE(expectLeadsOnTo<MakeUpScene>(spa, tapped));
    }
}

TEST_F(SpaExitsTest, NextCarriedBackDownOntoTheBarIsOnlyPutBack) {
    ASSERT_NE(start(), nullptr);
    goPage(7);
    Tool* next = tool(7, 3);
    const Vec2 place = centreOf(next);
    pull(next, Vec2(320, 600));
    for (int i = 1; i <= 6; ++i) h->touchMove(320 + (place.x - 320) * i / 6.0, 600 + (place.y - 600) * i / 6.0);
    finger = place;
    release();
    h->advance(3.0);
    EXPECT_EQ(runningLayer<SpaScene>(), spa) << "the spa was left";
    EXPECT_EQ(effectCount("sound/ui/button_next.mp3"), 0);
    // Let go over her, it leads on.
    use(next);
    ASSERT_NO_FATAL_FAILURE(expectLeadsOnTo<MakeUpScene>(spa, false));
}

TEST_F(SpaExitsTest, TheBackKeyLeadsToTheStreetOnceWithoutAnAdAndIsNotConsumed) {
    ASSERT_NE(start(), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectBackKeyLeadsToStreet(spa));
    EXPECT_EQ(effectCount("sound/ui/button_next.mp3"), 0);
}

TEST_F(SpaExitsTest, TheBackKeyThroughTheDispatcherReachesTheSpa) {
    ASSERT_NE(start(), nullptr);
    h->keyBack();
    h->advance(1.1);
    EXPECT_NE(runningLayer<LoadingLayer>(), nullptr);
}

TEST_F(SpaExitsTest, LeavingDuringWaterDropsStopsTheirFadeAndUnloadsTheModel) {
    ASSERT_NE(start(), nullptr);
    use(tool(1, 5));
    h->advance(1.2);
    Node* drops = display("water_drop");
    drops->retain();
    EXPECT_EQ(drops->getOpacity(), 255);
    EXPECT_FALSE(spa->onBackKeyDown());
    h->advance(6.0);
    EXPECT_NE(runningLayer<StreetViewScene>(), nullptr);
    // The pending fade-out went with the spa's actions.
    EXPECT_EQ(drops->getOpacity(), 255);
    drops->release();
    EXPECT_EQ(ArmatureDataManager::getInstance()->getAnimationData("VORN7314_Bath2"), nullptr);
}

}  // namespace
}  // namespace spa_test
