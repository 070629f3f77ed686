// The ways out of the bath through the scene controller on the virtual
// clock: the next tool, tapped or pulled and let go, leads to the spa; the
// back key leads to the street hub and is answered as not consumed; both
// go through the loading scene without a full-screen ad, start once, and
// leave the tool manager without the bath's tools and callbacks.
#include <gtest/gtest.h>

#include "BathFixture.h"
#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "engine/scene/Transition.h"
#include "scene/SpaScene.h"
#include "scene/StreetViewScene.h"

using namespace engine;

namespace care_test {
namespace {

using BathExitsTest = BathTest;

TEST_F(BathExitsTest, TheNextToolLeadsToTheSpaWhetherTappedOrPulledAndLetGo) {
    for (bool tapped : {true, false}) {
        ASSERT_NE(start(), nullptr);
        goPage(5);
        ASSERT_NE(ToolManager::getInstance()->m_fnToolEnd, nullptr);
        if (tapped) {
            tapTool(tool(5, 3));
        } else {
            pull(tool(5, 3), Vec2(320, 600));
            release();
        }
        ASSERT_NO_FATAL_FAILURE(expectLeadsOnTo<SpaScene>(bath, tapped));
    }
}

TEST_F(BathExitsTest, TheBackKeyLeadsToTheStreetOnceAndIsNotConsumed) {
    ASSERT_NE(start(), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectBackKeyLeadsToStreet(bath));
}

TEST_F(BathExitsTest, TheBackKeyThroughTheDispatcherReachesTheBath) {
    ASSERT_NE(start(), nullptr);
    h->keyBack();
    h->advance(1.1);
    EXPECT_NE(runningLayer<LoadingLayer>(), nullptr);
}

}  // namespace
}  // namespace care_test
