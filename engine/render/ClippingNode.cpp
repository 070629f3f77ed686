/*
 * Draws a node's children through a mask made from a separate stencil node. The stencil is not in
 * the child list, so the enter, exit, cleanup and visit overrides forward to it by hand. It is
 * entered after the node itself and left before it.
 */
#include "engine/render/ClippingNode.h"

#include <new>

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new (std::nothrow) ClippingNode();
    if (c && c->init()) {
        c->setStencil(stencil);
        c->autorelease();
        return c;
    }
    delete c;
    return nullptr;
}

ClippingNode::~ClippingNode() { safeRelease(m_stencil); }

// While running, the old stencil must leave before retainAssign, which may free it, and the new
// one enters only once it is held. When not running, onEnter does the entering later.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil) return;
    if (m_stencil && m_running) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    retainAssign(m_stencil, stencil);
    if (m_stencil && m_running) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    // The stencil lives in this node's space, so it needs the combined transform; Node::visit is
    // given the parent's.
    const AffineTransform mv = parentTransform.concat(getNodeToParentTransform());
    const bool haveStencil = m_stencil && m_stencil->isVisible();
    if (!renderer) {
        // Headless frame: transforms only, the stencil's included.
        if (m_stencil) m_stencil->visit(nullptr, mv, parentFlags);
        Node::visit(nullptr, parentTransform, parentFlags);
        return;
    }
    if (!haveStencil) {
        if (m_stencil) m_stencil->visit(nullptr, mv, parentFlags);
        // A null renderer updates the children's transforms without drawing them.
        Node::visit(m_inverted ? renderer : nullptr, parentTransform, parentFlags);
        return;
    }
    // The order matters: what is drawn between begin and end shapes the mask, the children are
    // then drawn under it, and the pop must follow them so that later siblings are not clipped.
    renderer->beginClipMask(m_alphaThreshold, m_inverted);
    m_stencil->visit(renderer, mv, parentFlags);
    renderer->endClipMask();
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popClipMask();
}

}  // namespace engine
