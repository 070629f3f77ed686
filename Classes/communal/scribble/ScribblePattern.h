// Pattern and shape painting: brush painting limited to one region of a
// picture.
//
// ScribblePattern paints only where a region map (the pattern picture) has
// the chosen region colour: for each stamp pixel the region texel's RGB is
// compared with the region colour's RGB times the texel's alpha, each
// difference at most max(1/255, tolerance); texels of other colours or with
// alpha 0 are left alone. The paint is the target picture (or a flat
// colour), times the region texel's alpha; where the target picture does
// not reach, (1, 0, 0, 0) is painted. Stamp positions are measured on the
// region map: getTarget() answers it.
//
// ScribbleShape is the same construction with a shape mask: stamp pixels
// where the mask is transparent are left alone; with solid output off the
// paint's alpha fades with the brush coordinate's distance from its top-left
// corner.
//
// The nodes paint with their engine through the paint-node machinery of
// ScribbleNode; their canvas picture blends premultiplied. Region maps are
// sampled nearest so that no colour is interpolated between regions (the
// switch is made on the picture's cached texture).
//
// Both engines compile their own program, cached under kScribbleShaderName
// like the base engine's.
#pragma once

#include "communal/scribble/ScribbleNode.h"
#include "engine/base/Color.h"

namespace engine {
class Image;
}

class ScribblePattern : public Scribble {
public:
    explicit ScribblePattern(engine::Sprite* brush);
    ~ScribblePattern() override;

    void setBrushShader() override;
    void setTarget(engine::Sprite* target) override;
    engine::Sprite* getTarget() override;

    void setPattern(engine::Sprite* pattern);
    engine::Sprite* getPattern() const { return m_pPattern; }
    void setTolerance(int tolerance);
    void setTarget(const engine::Color4F& color);
    void setPatternColor(const engine::Color4F& color);

protected:
    engine::Sprite* m_pPattern = nullptr;
};

class ScribblePatternNode : public ScribbleNode {
public:
    static ScribblePatternNode* create(const engine::Size& canvasSize);
    ~ScribblePatternNode() override;

    std::string getDescription() const override { return "ScribblePatternNode"; }

    using ScribbleNode::init;
    bool init(const engine::Size& size) override;

    bool setPattern(const std::string& file, const engine::Vec2& position);
    bool setPattern(const std::string& file);
    void setTolerance(int tolerance);
    bool setPatternColor(const engine::Color4F& color);
    bool useTarget(engine::Sprite* target);
    bool useTarget(const engine::Color4F& color);
    using ScribbleNode::useTarget;

    ScribblePattern* getScribble() const { return static_cast<ScribblePattern*>(m_pScribble); }

protected:
    ScribblePatternNode();
};

class ScribbleShape : public Scribble {
public:
    explicit ScribbleShape(engine::Sprite* brush);
    ~ScribbleShape() override;

    void setBrushShader() override;
    void setTarget(engine::Sprite* target) override;
    engine::Sprite* getTarget() override;

    void setShape(engine::Sprite* shape);
    engine::Sprite* getShape() const { return m_pShape; }
    void setTarget(const engine::Color4F& color);

protected:
    engine::Sprite* m_pShape = nullptr;
};

class ScribbleShapeNode : public ScribbleNode {
public:
    static ScribbleShapeNode* create(const engine::Size& canvasSize);
    ~ScribbleShapeNode() override;

    std::string getDescription() const override { return "ScribbleShapeNode"; }

    using ScribbleNode::init;
    bool init(const engine::Size& size) override;

    bool setShape(const std::string& file, const engine::Vec2& position);
    bool setShape(const std::string& file);
    bool useTargetColor(const engine::Color4F& color);

    ScribbleShape* getScribble() const { return static_cast<ScribbleShape*>(m_pScribble); }

protected:
    ScribbleShapeNode();
};

// Colour lookups for the pattern game.
class ScribbleUtil {
public:
    // The colour of `image` at `point`, in the picture's pixels with y
    // counted from the bottom; points outside are clamped to the nearest
    // edge pixel. RGB pictures answer alpha 255. An empty image (or one of
    // another pixel size) answers transparent black.
    static engine::Color4B getColor(engine::Image* image, const engine::Vec2& point);
    // Whether the driver's extension list holds `name` (the software
    // renderer reports a fixed list).
    static bool supportGLExtension(const char* name);
};
