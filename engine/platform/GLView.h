// GLView: the window the game draws into, reduced to what layout needs: the
// frame size in pixels, the design resolution and its policy, and the
// mapping between frame pixels and design points.
//
// Policies (scaleX/scaleY map design points to frame pixels):
//   EXACT_FIT     scaleX = fw/w, scaleY = fh/h (stretches);
//   NO_BORDER     both = max(fw/w, fh/h): fills the frame, crops two sides;
//   SHOW_ALL      both = min(fw/w, fh/h): letterboxes;
//   FIXED_HEIGHT  both = fh/h, design width becomes fw/scale;
//   FIXED_WIDTH   both = fw/w, design height becomes fh/scale.
// Visible size: frame / scale under NO_BORDER (the cropped part is not
// visible), the design size otherwise. Visible origin: ((w - vw)/2,
// (h - vh)/2) under NO_BORDER, (0, 0) otherwise. The design box is centred
// in the frame.
//
// Frame pixels have their origin top-left, y down; design points bottom-left,
// y up. Before any design resolution is set the design size is the frame
// size at scale 1.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

class GLView : public Ref {
public:
    // A view with a 640 x 960 frame (the game's portrait design box).
    static GLView* create(const std::string& viewName);
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);

    const std::string& getViewName() const { return m_viewName; }

    void setFrameSize(double width, double height);
    const Size& getFrameSize() const { return m_frameSize; }

    void setDesignResolutionSize(double width, double height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    double getScaleX() const { return m_scaleX; }
    double getScaleY() const { return m_scaleY; }
    // Where the design box lies in the frame, in pixels, bottom-left origin
    // (negative under NO_BORDER when cropped).
    const Rect& getViewPortRect() const { return m_viewPortRect; }

    // A frame pixel (top-left origin) to a design point (bottom-left) and back.
    Vec2 convertFramePixelToPoint(double px, double py) const;
    Vec2 convertPointToFramePixel(const Vec2& point) const;

    // The host's window: true while open (headless views are always open).
    bool isOpenGLReady() const { return true; }
    void end() {}

protected:
    GLView() = default;
    void updateDesignResolutionSize();

    std::string m_viewName;
    Size m_frameSize{640, 960};
    Size m_designResolutionSize{640, 960};
    ResolutionPolicy m_policy = ResolutionPolicy::UNKNOWN;
    double m_scaleX = 1, m_scaleY = 1;
    Rect m_viewPortRect{0, 0, 640, 960};
};

}  // namespace engine
