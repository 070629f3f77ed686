// Playing the make-up scene as a player does, for the tests on the shipped
// asset set: the middle of a node as it is seen, a tap there, where one of
// her bones stands on the screen, and a swipe of the tool bar to a page
// (the page change, then the snap).
#pragma once

#include <gtest/gtest.h>

#include "communal/tool_core/ToolPageControl.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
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

// Where a bone of the scene's model stands, in world points.
inline engine::Vec2 boneAt(MakeUpScene* s, const char* name) {
    engine::Bone* bone = s->getModel()->getBone(name);
    EXPECT_NE(bone, nullptr) << name;
    if (!bone) return engine::Vec2();
    const engine::AffineTransform& t = bone->getNodeToArmatureTransform();
    return s->getModel()->convertToWorldSpace(engine::Vec2(t.tx, t.ty));
}

inline void turnToPage(salon_test::Harness& h, MakeUpScene* s, int page) {
    s->getToolBar()->scrollToPage(page - 1, true);
    h.advance(0.3);
}

}  // namespace makeup_test
