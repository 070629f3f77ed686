// The director's pixels: one renderer for the process and the frame buffer
// the running scene is drawn into.
//
// Frame buffer size: the GL view's frame size in pixels, with the view's
// design-to-frame scale and viewport offset as the target's view transform;
// with no view, the design size (win size) at scale 1. It is cleared to
// opaque black before every frame, as a GL window is.
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// The last frame drawn, kept between calls so that captures can read it without drawing again;
// pixels holds width * height values, row after row.
struct FrameBuffer {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Set at the end of the first completed frame and not reset, so readers can tell black pixels
    // from no frame at all.
    bool drawn = false;
    unsigned long long frames = 0;
    double drawSeconds = 0;
};

FrameBuffer& frameBuffer() {
    static FrameBuffer fb;
    return fb;
}

struct PendingCapture {
    std::function<void(bool, const std::string&)> callback;
    std::string filename;
};

std::vector<PendingCapture>& pendingCaptures() {
    static std::vector<PendingCapture> v;
    return v;
}

}  // namespace

Renderer* Director::getRenderer() const {
    static Renderer* renderer = new Renderer();  // lives as long as the process
    return renderer;
}

void Director::drawFrame() {
    const auto start = std::chrono::steady_clock::now();
    // Cleared before the scene is visited and the callbacks run, so a value set during them
    // outlives this call.
    m_frameWanted = false;
    FrameBuffer& fb = frameBuffer();
    Size size = getWinSize();
    AffineTransform view = AffineTransform::IDENTITY;
    if (m_openGLView) {
        size = m_openGLView->getFrameSize();
        const Rect& vp = m_openGLView->getViewPortRect();
        view = AffineTransform{m_openGLView->getScaleX(), 0, 0, m_openGLView->getScaleY(), vp.origin.x, vp.origin.y};
    }
    // Rounded to whole pixels and at least 1 x 1: a size of 0 x 480.4 becomes 1 x 480.
    const int w = std::max(1, int(std::lround(size.width))), h = std::max(1, int(std::lround(size.height)));
    // Tested before any allocation; returning here leaves the previous frame's pixels, size and
    // count as they were.
    if (w > Image::kMaxDimension || h > Image::kMaxDimension) {
        log("Director: frame size %d x %d is too large to draw", w, h);
        return;
    }
    // Width and height are compared separately because 640 x 480 and 480 x 640 need the same
    // storage but different rows.
    if (fb.width != w || fb.height != h) {
        fb.pixels.assign(size_t(w) * size_t(h), 0u);
        fb.width = w;
        fb.height = h;
    }
    std::fill(fb.pixels.begin(), fb.pixels.end(), packRGBA(0, 0, 0, 255));
    Renderer* r = getRenderer();
    r->pushRenderTarget(fb.pixels.data(), w, h, view);
    if (m_runningScene) m_runningScene->visit(r, AffineTransform::IDENTITY, 0);
    r->popRenderTarget();
    fb.drawn = true;
    ++fb.frames;
    // Taken before the captures are served, so copying and saving images does not count as drawing
    // time.
    fb.drawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The queue is moved out before the loop: a callback may call captureScreen, which would grow
    // the vector being iterated. Such a capture waits for the next frame.
    auto captures = std::move(pendingCaptures());
    pendingCaptures().clear();
    for (auto& c : captures) {
        std::string path = c.filename;
        // A relative name such as "shot.png" goes under the writable path; "/tmp/shot.png" is used
        // as it stands.
        if (path.empty() || path[0] != '/') path = FileUtils::getInstance()->getWritablePath() + c.filename;
        Image* image = utils::newFrameBufferImage();
        // An empty file name is never saved, but its callback still runs, with ok false.
        const bool ok = image && !c.filename.empty() && image->saveToFile(path, true);
        if (image) image->release();
        if (c.callback) c.callback(ok, path);
    }
}

namespace utils {

// The view points into the live buffer: the next frame overwrites those pixels, and a size change
// can move them.
FrameBufferView frameBufferView() {
    const FrameBuffer& fb = frameBuffer();
    FrameBufferView v;
    if (fb.drawn) {
        v.pixels = fb.pixels.data();
        v.width = fb.width;
        v.height = fb.height;
    }
    v.frames = fb.frames;
    v.drawSeconds = fb.drawSeconds;
    return v;
}

// Returns a copy that the caller must release, or null before the first completed frame.
Image* newFrameBufferImage() {
    FrameBuffer& fb = frameBuffer();
    if (!fb.drawn) return nullptr;
    std::vector<unsigned char> pixels(size_t(fb.width) * size_t(fb.height) * 4);
    // Rows are copied in reverse order: at height 480, image row 0 comes from buffer row 479. Only
    // the destination offset is multiplied by 4, since it counts bytes and the source counts
    // 32-bit pixels.
    for (int y = 0; y < fb.height; ++y)
        std::memcpy(pixels.data() + size_t(y) * size_t(fb.width) * 4,
                    fb.pixels.data() + size_t(fb.height - 1 - y) * size_t(fb.width), size_t(fb.width) * 4);
    auto* image = new Image();
    image->setPixels(std::move(pixels), fb.width, fb.height, true, true);
    return image;
}

// Draws at once, so captures already queued are normally served by this call too.
Image* captureScreenImage() {
    Director::getInstance()->drawFrame();
    return newFrameBufferImage();
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    pendingCaptures().push_back({afterCaptured, filename});
    Director::getInstance()->requestFrame();
}

}  // namespace utils

}  // namespace engine
