/*
 * Turns a frame size and a design resolution into two scales and a viewport, and maps points
 * between frame and design space with them. Both size setters store their input and then run
 * updateDesignResolutionSize, which derives the scales and the viewport; the visible area and the
 * conversions just read that result. Code that changes the frame, the design size or the policy
 * must therefore call it afterwards.
 */
#include "engine/platform/GLView.h"

#include <algorithm>
#include <new>

#include "engine/base/Log.h"

namespace engine {

GLView* GLView::create(const std::string& viewName) { return createWithFrameSize(viewName, Size(640, 960)); }

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(frameSize.width > 0) || !(frameSize.height > 0)) {
        log("GLView::create(%s): frame size %gx%g is not positive", viewName.c_str(), frameSize.width,
            frameSize.height);
        return nullptr;
    }
    GLView* v = new (std::nothrow) GLView();
    if (!v) return nullptr;
    v->m_viewName = viewName;
    v->setFrameSize(frameSize.width, frameSize.height);
    v->autorelease();
    return v;
}

void GLView::setFrameSize(double width, double height) {
    if (!(width > 0) || !(height > 0)) {
        log("GLView::setFrameSize: %gx%g is not positive, ignored", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    if (m_policy == ResolutionPolicy::UNKNOWN) m_designResolutionSize = m_frameSize;
    updateDesignResolutionSize();
}

void GLView::setDesignResolutionSize(double width, double height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0) || policy == ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: %gx%g with this policy is not usable, ignored", width, height);
        return;
    }
    m_designResolutionSize = Size(width, height);
    m_policy = policy;
    updateDesignResolutionSize();
}

void GLView::updateDesignResolutionSize() {
    double fw = m_frameSize.width, fh = m_frameSize.height;
    if (m_policy == ResolutionPolicy::UNKNOWN) {
        m_scaleX = m_scaleY = 1;
        m_viewPortRect = Rect(0, 0, fw, fh);
        return;
    }
    // References, because the two FIXED policies write the adjusted side back into the stored
    // design size. With a 640x960 design in an 800x960 frame, FIXED_WIDTH gives scale 1.25 and
    // height 768, while FIXED_HEIGHT gives scale 1 and width 800.
    double& w = m_designResolutionSize.width;
    double& h = m_designResolutionSize.height;
    m_scaleX = fw / w;
    m_scaleY = fh / h;
    switch (m_policy) {
        case ResolutionPolicy::NO_BORDER:
            m_scaleX = m_scaleY = std::max(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            m_scaleX = m_scaleY;
            w = fw / m_scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            m_scaleY = m_scaleX;
            h = fh / m_scaleY;
            break;
        default:
            break;
    }
    // The same 800x960 frame under NO_BORDER has scale 1.25, so the box is 800x1200 and starts at
    // y = -120.
    double vw = w * m_scaleX, vh = h * m_scaleY;
    m_viewPortRect = Rect((fw - vw) / 2, (fh - vh) / 2, vw, vh);
}

Size GLView::getVisibleSize() const {
    if (m_policy == ResolutionPolicy::NO_BORDER)
        return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
    return m_designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (m_policy == ResolutionPolicy::NO_BORDER) {
        Size vs = getVisibleSize();
        // Continuing that case, the visible size is 640x768 and the origin is (0, 96).
        return Vec2((m_designResolutionSize.width - vs.width) / 2, (m_designResolutionSize.height - vs.height) / 2);
    }
    return Vec2(0, 0);
}

Vec2 GLView::convertFramePixelToPoint(double px, double py) const {
    // Flip y before removing the viewport offset, since the viewport is measured from the bottom.
    double yUp = m_frameSize.height - py;
    return Vec2((px - m_viewPortRect.origin.x) / m_scaleX, (yUp - m_viewPortRect.origin.y) / m_scaleY);
}

Vec2 GLView::convertPointToFramePixel(const Vec2& p) const {
    double x = p.x * m_scaleX + m_viewPortRect.origin.x;
    double yUp = p.y * m_scaleY + m_viewPortRect.origin.y;
    return Vec2(x, m_frameSize.height - yUp);
}

}  // namespace engine
