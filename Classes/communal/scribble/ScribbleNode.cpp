/*
 * Joins a canvas, a painting engine and a set of target sprites kept by path, and forwards each
 * point, segment or point list to the engine together with the canvas. The constructor readies the
 * engine, but the canvas exists only after init has succeeded, so painting and resetting have to
 * come after it. A brush and a target are then chosen in either order before stamping. Drawing a
 * whole picture by path goes straight to the canvas and uses neither.
 */
#include "communal/scribble/ScribbleNode.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

using namespace engine;

ScribbleNode::ScribbleNode() : m_pScribble(new Scribble(Sprite::create())) { setUpEngine(); }

// Takes ownership of the engine, which the destructor deletes. No set-up happens here: a derived
// constructor calls setUpEngine in its body, and the virtual setBrushShader then loads the derived
// engine's own program.
ScribbleNode::ScribbleNode(Scribble* scribble) : m_pScribble(scribble) {}

void ScribbleNode::setUpEngine() {
    m_pScribble->setBrushShader();
    m_pScribble->setBrushType(Scribble::kBrushSolid);
    m_pScribble->setTargetSolid(true, 1.0f);
}

ScribbleNode::~ScribbleNode() {
    delete m_pScribble;
    if (m_pCanvas) m_pCanvas->release();
}

ScribbleNode* ScribbleNode::create(const Size& size) {
    auto* node = new ScribbleNode();
    if (!node->init(size)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ScribbleNode::init(const Size& size) {
    if (!Node::init()) return false;
    // Written as a negated "all in range" test so that a NaN size is refused too. The upper bound
    // keeps the casts to int below within range; 0.5 x 10 is refused because it would cut to a
    // width of 0.
    if (!(size.width >= 1 && size.height >= 1 && size.width < 1e6 && size.height < 1e6)) {
        log("ScribbleNode: refused canvas size %.1f x %.1f", size.width, size.height);
        return false;
    }
    RenderTexture* canvas = RenderTexture::create(int(size.width), int(size.height));
    if (!canvas) return false;
    canvas->retain();
    // On a repeated init the old canvas is let go only now, after the new one exists, so a failed
    // creation leaves the node with its working canvas.
    if (m_pCanvas) {
        m_pCanvas->removeFromParent();
        m_pCanvas->release();
    }
    m_pCanvas = canvas;
    addChild(m_pCanvas);
    m_canvasSize = size;
    setContentSize(size);
    return true;
}

bool ScribbleNode::useBrush(const std::string& path, Scribble::BrushType type, float scale) {
    log("Warning: Dot use this function frequently");
    if (path.empty()) return false;
    Texture2D* texture = nullptr;
    // A scale within 0.001 of 1 takes the shared cached texture. Otherwise the scaled size is
    // checked as a double before it is cut to int: 40 x 30 at 0.5 gives 20 x 15, while a width of
    // 3 at 0.25 gives 0.75, counts as 0 and makes no brush.
    if (std::fabs(scale - 1.0f) > 0.001f) {
        Sprite* picture = Sprite::create(path);
        // Sizes beyond what a texture can hold (or a negative scale) make no brush.
        auto whole = [](double v) { return v >= 1 && v <= Image::kMaxDimension ? int(v) : 0; };
        const int w = picture ? whole(picture->getContentSize().width * scale) : 0;
        const int h = picture ? whole(picture->getContentSize().height * scale) : 0;
        RenderTexture* rt = w > 0 && h > 0 ? RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888,
                                                                   GL_DEPTH24_STENCIL8)
                                           : nullptr;
        if (rt) {
            // With the anchor and position at the bottom-left corner, the scaled picture covers
            // the render texture exactly from its origin.
            picture->setAnchorPoint(Vec2(0, 0));
            picture->setPosition(Vec2(0, 0));
            picture->setScale(scale);
            rt->begin();
            picture->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
            rt->end();
            // Carries out the queued drawing now, so that the texture has its content before a
            // stamp reads it.
            Director::getInstance()->getRenderer()->render();
            texture = rt->getTexture();
            texture->setAliasTexParameters();
        }
    } else {
        texture = TextureCache::getInstance()->addImage(path);
    }
    if (!texture) {
        ENGINE_ASSERT(false, "brush is null");
        return false;
    }
    m_pScribble->setBrush(texture);
    m_pScribble->setBrushType(type);
    return true;
}

bool ScribbleNode::useBrush(Scribble::BrushType type) {
    m_pScribble->setBrushType(type);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path, const Vec2& position) {
    // A known path answers true without reloading, and the position argument is then ignored.
    if (m_targets.contains(path)) return true;
    Sprite* sprite = Sprite::create(path);
    if (!sprite) return false;  // the picture's own log line says why
    sprite->setPosition(position);
    m_targets.insert(path, sprite);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path) {
    return addTarget(path, Vec2(m_canvasSize.width / 2, m_canvasSize.height / 2));
}

bool ScribbleNode::useTarget(const std::string& path, const Vec2& position) {
    if (!addTarget(path, position)) return false;
    Sprite* sprite = m_targets.at(path);
    // Needed for a target that was cached earlier, since addTarget leaves its position alone.
    sprite->setPosition(position);
    m_pScribble->setTarget(sprite);
    return true;
}

// Only a newly loaded picture is centred. After useTarget(path, (10, 20)), calling this with the
// same path paints with the target still at (10, 20).
bool ScribbleNode::useTarget(const std::string& path) {
    if (!addTarget(path)) return false;
    m_pScribble->setTarget(m_targets.at(path));
    return true;
}

// The caller's sprite goes to the engine without entering m_targets, so it can't be selected by
// path later. A null leaves the current target in use.
bool ScribbleNode::useTarget(Sprite* target, const Vec2& position) {
    if (!target) return false;
    target->setPosition(position);
    m_pScribble->setTarget(target);
    return true;
}

bool ScribbleNode::useTarget(Sprite* target) {
    if (!target) return false;
    m_pScribble->setTarget(target);
    return true;
}

void ScribbleNode::setBrushSolid(bool solid, float rate) { m_pScribble->setTargetSolid(solid, rate); }

void ScribbleNode::setBrushAlphaTestValue(float value) { m_pScribble->setBrushAlphaTestValue(value); }

void ScribbleNode::setAntiAliasingBrush(bool on) { m_pScribble->setAntiAliasingBrush(on); }

void ScribbleNode::antiAliasing() { Scribble::antiAliasing(m_pCanvas); }

void ScribbleNode::disAntiAliasing() { Scribble::disAntiAliasing(m_pCanvas); }

// Brush, target and cached pictures stay as they are, so painting can go on at once.
bool ScribbleNode::resetCanvas() {
    if (Sprite* picture = m_pCanvas->getSprite()) {
        picture->setOpacity(255);
        picture->setColor(Color3B::WHITE);
    }
    m_pCanvas->clear(0, 0, 0, 0);
    return true;
}

// Draws the picture unscaled with its bottom-left corner on the canvas origin; the brush type and
// alpha tests have no effect on it.
void ScribbleNode::paint(const std::string& path) {
    Sprite* picture = Sprite::create(path);
    if (!picture) return;
    picture->setAnchorPoint(Vec2(0, 0));
    picture->setPosition(Vec2(0, 0));
    m_pCanvas->begin();
    picture->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 0);
    m_pCanvas->end();
    Director::getInstance()->getRenderer()->render();
}

void ScribbleNode::paint(const Vec2& point) { m_pScribble->paint(nullptr, m_pCanvas, point); }

void ScribbleNode::paint(const Vec2& from, const Vec2& to) { m_pScribble->paint(nullptr, m_pCanvas, from, to); }

void ScribbleNode::paint(const std::vector<Vec2>& points) { m_pScribble->paint(nullptr, m_pCanvas, points); }
