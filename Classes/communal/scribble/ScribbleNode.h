// ScribbleNode: a node that paints with a brush into its own canvas.
//
// The node owns a canvas (a render texture, a child of the node, whose
// picture is centred on the node's origin), one painting engine (Scribble)
// and a cache of target pictures by path. Paint operations take world
// positions; see Scribble.h for how a stamp lands.
//
// Rules:
// - create(size): the canvas is size in whole points (fractions cut off);
//   the node's content size is the size given. The brush starts empty with
//   the painting program, the solid type and solid output at rate 1.
// - Target positions are in the canvas picture's space (origin at its
//   bottom-left corner): addTarget(path) places a new target at the
//   picture's centre. A picture that cannot be loaded caches nothing, leaves
//   the target as it was and answers false.
// - useBrush(path, type, scale): with a scale other than 1 (beyond 0.001)
//   the brush is the picture pre-drawn at that scale into a render texture,
//   nearest filtered; that canvas keeps its bottom row first, so such a
//   brush is the picture upside down. A brush that cannot be loaded leaves
//   brush and type unchanged and answers false.
// - resetCanvas(): the picture shows opaque and untinted again and the
//   canvas is cleared to transparent.
// - The engine is deleted with the node; the canvas is retained by it.
#pragma once

#include <string>
#include <vector>

#include "communal/scribble/Scribble.h"
#include "engine/base/Map.h"
#include "engine/scene/Node.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

class ScribbleNode : public engine::Node {
public:
    static ScribbleNode* create(const engine::Size& size);
    ~ScribbleNode() override;

    std::string getDescription() const override { return "ScribbleNode"; }

    virtual void paint(const std::string& path);
    virtual void paint(const engine::Vec2& point);
    virtual void paint(const engine::Vec2& from, const engine::Vec2& to);
    virtual void paint(const std::vector<engine::Vec2>& points);
    using engine::Node::init;
    virtual bool init(const engine::Size& size);

    engine::RenderTexture* getCanvas() const { return m_pCanvas; }
    const engine::Size& getCanvasSize() const { return m_canvasSize; }
    Scribble* getScribble() const { return m_pScribble; }

    bool useBrush(const std::string& path, Scribble::BrushType type, float scale = 1.0f);
    bool useBrush(Scribble::BrushType type);

    bool addTarget(const std::string& path, const engine::Vec2& position);
    bool addTarget(const std::string& path);
    bool useTarget(const std::string& path, const engine::Vec2& position);
    bool useTarget(const std::string& path);
    bool useTarget(engine::Sprite* target, const engine::Vec2& position);
    bool useTarget(engine::Sprite* target);

    void setBrushSolid(bool solid, float rate);
    void setBrushAlphaTestValue(float value);
    void setAntiAliasingBrush(bool on);
    void antiAliasing();
    void disAntiAliasing();
    bool resetCanvas();

protected:
    ScribbleNode();
    // For derived nodes that bring their own engine (already set up).
    explicit ScribbleNode(Scribble* scribble);
    // Brush program, solid type and solid output at rate 1.
    void setUpEngine();

    engine::Map<std::string, engine::Sprite*> m_targets;
    engine::RenderTexture* m_pCanvas = nullptr;
    engine::Size m_canvasSize;
    Scribble* m_pScribble = nullptr;
};
