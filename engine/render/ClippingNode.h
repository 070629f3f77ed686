// ClippingNode: its children are drawn only where its stencil is.
//
// Rules:
// - The stencil is a node (retained, not a child) in the clipping node's
//   own space; it is visited for its transforms every frame and entered and
//   left with the clipping node, so its actions run, but it is never shown.
// - When a frame is drawn the stencil is drawn into a clip mask of the
//   renderer: a pixel joins the mask where the stencil's fragment alpha is
//   above the alpha threshold (threshold 1, the default, takes every pixel
//   the stencil covers). Children then reach only pixels inside the mask,
//   or only pixels outside it when inverted. Masks of nested clipping nodes
//   intersect.
// - Without a stencil (or with an invisible one) nothing of the children is
//   drawn, unless inverted: then they are drawn unclipped.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    std::string getDescription() const override { return "ClippingNode"; }

    Node* getStencil() const { return m_stencil; }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool hasContent() const { return !m_children.empty(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ClippingNode() = default;
    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

}  // namespace engine
