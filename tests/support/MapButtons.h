// The two map buttons of a module whose screen carries its own map button
// beside the common bar's (the bag show and the hidden-object game): both
// must look like the same button, and each, tapped where it is seen, must
// take the player to the street.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "communal/layer_base/UIButtonLayer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "scene/StreetViewScene.h"
#include "support/DrawnFrame.h"
#include "support/GameFixture.h"
#include "support/Harness.h"
#include "support/ScreenChange.h"

namespace salon_test {

// The bar's map button and the screen's own ("btnMap") on a module layer;
// null where one is missing.
struct MapButtons {
    engine::ui::Widget* bar = nullptr;
    engine::ui::Widget* own = nullptr;
};
inline MapButtons mapButtonsOf(engine::Node* layer) {
    MapButtons found;
    if (!layer) return found;
    found.own = dynamic_cast<engine::ui::Widget*>(layer->getChildByName("btnMap"));
    for (engine::Node* child : layer->getChildren())
        if (auto* bar = dynamic_cast<UIButtonLayer*>(child); bar && bar->getRootWidget())
            found.bar = dynamic_cast<engine::ui::Widget*>(bar->getRootWidget()->getChildByName("pubic_btn_map"));
    return found;
}

// `enter` builds the module's screen and plays it until the player can use
// its buttons; it returns the module's layer. Both map buttons are seen,
// look alike (the same colours over their boxes), and each one's tap at the
// middle of what is seen of it ends in the street.
inline void expectBothMapButtonsLeadToTheStreet(Harness& h, const std::function<engine::Node*()>& enter) {
    for (const bool useBar : {true, false}) {
        SCOPED_TRACE(useBar ? "the bar's map button" : "the screen's own map button");
        const MapButtons maps = mapButtonsOf(enter());
        ASSERT_NE(maps.bar, nullptr);
        ASSERT_NE(maps.own, nullptr);
        const engine::Rect barBox = worldBox(maps.bar), ownBox = worldBox(maps.own);
        ASSERT_NEAR(barBox.size.width, ownBox.size.width, 0.5);
        ASSERT_NEAR(barBox.size.height, ownBox.size.height, 0.5);
        {
            const DrawnFrame seen;
            const Pixel bar = meanColour(seen, barBox), own = meanColour(seen, ownBox);
            EXPECT_LE(bar.distance(own), 6) << "the bar's map button looks " << bar.r << " " << bar.g << " " << bar.b
                                            << " on the whole, the screen's " << own.r << " " << own.g << " "
                                            << own.b;
        }
        engine::ui::Widget* button = useBar ? maps.bar : maps.own;
        const ScreenChange seen({button});
        ASSERT_GT(seen.count(), 0) << "not seen";
        const engine::Vec2 at = seen.centre();
        h.tap(at.x, at.y);
        h.advance(8.0);
        EXPECT_NE(GameTest::runningLayer<StreetViewScene>(), nullptr) << "tapped at " << at.x << ", " << at.y;
    }
}

}  // namespace salon_test
