// Playing the make-up scene as a player does, for the tests on the shipped
// asset set: the middle of a node as it is seen, a tap there, and a swipe
// of the tool bar to a page (the page change, then the snap).
#pragma once

#include <gtest/gtest.h>

#include "communal/tool_core/ToolPageControl.h"
#include "engine/scene/Node.h"
#include "scene/MakeUpScene.h"
#include "support/Harness.h"

namespace makeup_test {

inline engine::Vec2 centreOf(engine::Node* n) {
    return n->convertToWorldSpace(engine::Vec2(n->getContentSize().width / 2, n->getContentSize().height / 2));
}

inline void tapOn(salon_test::Harness& h, engine::Node* n) {
    ASSERT_NE(n, nullptr);
    const engine::Vec2 c = centreOf(n);
    h.tap(c.x, c.y);
}

inline void turnToPage(salon_test::Harness& h, MakeUpScene* s, int page) {
    s->getToolBar()->scrollToPage(page - 1, true);
    h.advance(0.3);
}

}  // namespace makeup_test
