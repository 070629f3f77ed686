// The order in which the care layers declare their hooks: the bath layer's
// twelve after the back-key ones, its click hook between the end of a use
// and the logic events; the spa layer's eleven, without a click hook, which
// the spa scene adds as its own first hook after the page change.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "communal/layer_base/studio_extends/BathLayer.h"
#include "communal/layer_base/studio_extends/SpaLayer.h"
#include "scene/SpaScene.h"
#include "support/VirtualSlots.h"

namespace care_test {
namespace {

using salon_test::virtualSlot;
using Slots = std::vector<std::optional<size_t>>;

template <class T>
concept HasToolClick = requires { &T::toolClick; };

// Each slot right after the one before it.
void expectConsecutive(const Slots& slots) {
    ASSERT_FALSE(slots.empty());
    ASSERT_TRUE(slots[0].has_value());
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], *slots[0] + i) << "hook " << i;
}

TEST(CareLayerSlots, TheBathLayerHasTwelveHooksWithTheClickBetweenTheEndOfAUseAndTheLogicEvents) {
    expectConsecutive({virtualSlot(&BathLayer::setBackFunc), virtualSlot(&BathLayer::initWithFile),
                       virtualSlot(&BathLayer::initModel), virtualSlot(&BathLayer::replaceModel),
                       virtualSlot(&BathLayer::preHideModel), virtualSlot(&BathLayer::toolBegin),
                       virtualSlot(&BathLayer::toolMove), virtualSlot(&BathLayer::toolEnd),
                       virtualSlot(&BathLayer::toolClick), virtualSlot(&BathLayer::logicDone),
                       virtualSlot(&BathLayer::logicBegin), virtualSlot(&BathLayer::logicMove),
                       virtualSlot(&BathLayer::pageChange)});
}

TEST(CareLayerSlots, TheSpaLayerHasElevenHooksAndNoClickWhichTheSpaSceneAddsAfterThePageChange) {
    static_assert(!HasToolClick<SpaLayer>);
    static_assert(HasToolClick<BathLayer>);
    expectConsecutive({virtualSlot(&SpaLayer::setBackFunc), virtualSlot(&SpaLayer::initWithFile),
                       virtualSlot(&SpaLayer::initModel), virtualSlot(&SpaLayer::replaceModel),
                       virtualSlot(&SpaLayer::preHideModel), virtualSlot(&SpaLayer::toolBegin),
                       virtualSlot(&SpaLayer::toolMove), virtualSlot(&SpaLayer::toolEnd),
                       virtualSlot(&SpaLayer::logicDone), virtualSlot(&SpaLayer::logicBegin),
                       virtualSlot(&SpaLayer::logicMove), virtualSlot(&SpaLayer::pageChange),
                       virtualSlot(&SpaScene::toolClick)});
}

}  // namespace
}  // namespace care_test
