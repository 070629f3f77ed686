// Where a model stands on the home screen as the player sees her: points of
// her figure picture ("figure" placeholders, tools/assetgen) in window
// points, as she stands now.
#pragma once

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "scene/HomeScene.h"

namespace home_test {

// Where a figure picture has her face and chest, as fractions of its size
// from its top-left corner: the head's centre at 18 % down; the chest on the
// dress's middle line, a fifth of the way from its top (228 of 900 points
// down) to its hem (648).
constexpr double kFaceDown = 0.18;
// Her chin, the foot of her head (228 of 900 points down); her long hair
// reaches a little lower at her sides.
constexpr double kChinDown = 228.0 / 900;
constexpr double kChestDown = (228 + (648 - 228) / 5.0) / 900;

// Model n's figure picture, or null.
inline engine::Sprite* homeFigure(HomeScene* home, int n) {
    engine::Armature* model = home ? home->getModel(n) : nullptr;
    engine::Bone* bone = model ? model->getBone("model") : nullptr;
    return bone ? dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode()) : nullptr;
}

// A point of model n's figure picture (fractions from its top-left corner)
// in window points; (-1, -1) without her picture.
inline engine::Vec2 onFigure(HomeScene* home, int n, double across, double down) {
    engine::Sprite* figure = homeFigure(home, n);
    if (!figure) return engine::Vec2(-1, -1);
    const engine::Size s = figure->getContentSize();
    const engine::Vec2 local(s.width * across, s.height * (1 - down));
    return home->getModel(n)->convertToWorldSpace(figure->getNodeToParentTransform().apply(local));
}

}  // namespace home_test
