/*
 * Shifts world points into the armature's space and hands them to ScribbleNode for stamping, while
 * the node's matrix is kept equal to the bone transform combined with the skin transform.
 * setSkinData builds the skin part through the ordinary node setters; updateArmatureTransform
 * joins it to the bone's part when skin data change or the armature pushes, so a bone has to be
 * set before either. visit draws with that matrix and afterwards copies position and rotation out
 * of it.
 */
#include "communal/scribble/ScribbleArmatureNode.h"

#include <cmath>

#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/events/EventListener.h"
#include "engine/render/DrawPrimitives.h"

using namespace engine;

ScribbleArmatureNode* ScribbleArmatureNode::create(const Size& size) {
    auto* node = new ScribbleArmatureNode();
    if (!node->init(size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ScribbleArmatureNode::~ScribbleArmatureNode() = default;

bool ScribbleArmatureNode::init(const Size& size) {
    if (!ScribbleTouchNode::init(size)) return false;
    m_pTouchListener->setSwallowTouches(false);
    return true;
}

void ScribbleArmatureNode::paint(const Vec2& point) { ScribbleNode::paint(positionInArmature(point)); }

void ScribbleArmatureNode::paint(const Vec2& from, const Vec2& to) {
    ScribbleNode::paint(positionInArmature(from), positionInArmature(to));
}

void ScribbleArmatureNode::paint(const std::vector<Vec2>& points) {
    std::vector<Vec2> local;
    local.reserve(points.size());
    for (const Vec2& p : points) local.push_back(positionInArmature(p));
    ScribbleNode::paint(local);
}

void ScribbleArmatureNode::setBone(Bone* bone) {
    ENGINE_ASSERT(bone != nullptr, "bone can not be null");
    m_pBone = bone;
}

// The factor turns radians into degrees, and skewY changes sign: skewX 0.5 with skewY -0.5 gives
// about 28.65 for both, a plain rotation. The matrix has to be read before updateArmatureTransform
// replaces it, or the bone's part would enter twice.
void ScribbleArmatureNode::setSkinData(const BaseData& data) {
    m_skinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    setRotationSkewX(data.skewX * 57.29578);
    setRotationSkewY(-data.skewY * 57.29578);
    setPosition(Vec2(data.x, data.y));
    m_skinTransform = getNodeToParentTransform();
    updateArmatureTransform();
}

void ScribbleArmatureNode::updateArmatureTransform() {
    if (!m_pBone) {
        ENGINE_ASSERT(false, "bone can not be null");
        return;
    }
    // concat applies its argument first, so a point goes through the skin transform and then the
    // bone's.
    setNodeToParentTransform(m_pBone->getNodeToArmatureTransform().concat(m_skinTransform));
}

void ScribbleArmatureNode::setAdditionalTransform(const AffineTransform*) { updateArmatureTransform(); }

void ScribbleArmatureNode::updateTransform() {
    // Fields are set directly: the setters would drop the pushed transform.
    if (!m_visible) {
        m_scaleX = m_scaleY = 0;
        return;
    }
    const AffineTransform& t = getNodeToParentTransform();
    m_position = Vec2(t.tx, t.ty);
    // b 1 with a 1 gives 45 degrees; skipping the case of two zeros keeps a 0/0 NaN out of the
    // rotation.
    if (t.a != 0 || t.b != 0) m_rotationX = m_rotationY = std::atan(t.b / t.a) * 57.29577951308232;
}

void ScribbleArmatureNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) {
        updateTransform();
        return;
    }
    uint32_t flags = parentFlags;
    if (isTransformDirty()) flags |= FLAGS_TRANSFORM_DIRTY;
    m_modelViewTransform = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    const auto& kids = m_children.data();
    // One index serves both loops: children with negative z order are drawn beneath the node, the
    // rest above it.
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
    if (renderer) {
        engine::DrawPrimitives::Pass pass(renderer, m_modelViewTransform);
        draw(renderer, m_modelViewTransform, flags);
    }
    updateTransform();
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, m_modelViewTransform, flags);
}
