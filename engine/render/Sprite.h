// Sprite: a node that shows a texture rectangle.
//
// Rules:
// - Content size = the texture rect's size (the frame's original size for
//   trimmed sheet frames); anchor (0.5, 0.5). The quad spans the content
//   rect in node space; texture row 0 is the quad's top edge, so a picture
//   shows upright and a render texture's texture shows upside down unless
//   flipped (the render texture's own sprite is).
// - Vertex colour = displayed colour x displayed opacity, RGB also x opacity
//   for premultiplied textures (all textures here are); isOpacityModifyRGB()
//   says which.
// - Default blend (ONE, ONE_MINUS_SRC_ALPHA) for premultiplied textures,
//   (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) otherwise, until setBlendFunc.
// - Programs: setGLProgram gives the sprite a fresh GLProgramState (its own
//   uniform table); getGLProgramState() makes one on the default program
//   when none was set. Children are not changed (callers walk them).
// - No texture: create() gives an empty sprite (size 0, draws nothing). A
//   textureless sprite given a rect draws the rect in its vertex colour.
// - create(file) and friends answer null (with the image's log line) when
//   the picture cannot be loaded; createWithSpriteFrameName null (one log
//   line) when the frame is not in SpriteFrameCache.
#pragma once

#include <string>

#include "engine/base/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;
class SpriteFrame;
class GLProgram;
class GLProgramState;

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    std::string getDescription() const override { return "Sprite"; }

    // ---- texture ----
    // setTexture(path): through the texture cache, and the rect becomes the
    // whole texture; a picture that cannot load leaves the sprite as it was
    // (the image's log line). setTexture(Texture2D*) keeps the rect, as
    // engines do: callers set the rect they want (setTextureRect).
    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    // ---- frames ----
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    // An autoreleased frame of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }

    // ---- flips ----
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    // ---- blending and programs ----
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; m_blendSet = true; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    virtual void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState();

    void setOpacityModifyRGB(bool modify) override { m_opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Sprite();
    void updateOffsetPosition();
    void updateBlendForTexture();

    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffsetPositionFromCenter;
    Vec2 m_offsetPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_blendSet = false;
    bool m_opacityModifyRGB = true;
    GLProgramState* m_programState = nullptr;
};

}  // namespace engine
