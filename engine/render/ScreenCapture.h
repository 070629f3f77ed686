// Screen capture and frame-buffer read-back.
//
// The director draws the running scene into its frame buffer (see
// DirectorDraw.cpp / Director::drawFrame): the GL view's frame size in
// pixels with the design-to-frame scale, or the design size (win size) at
// scale 1 when there is no view. These read it back.
//
// - newFrameBufferImage(): the frame buffer as last drawn, rows top to
//   bottom, RGBA premultiplied; a new Image (count 1) or null before any
//   frame was drawn.
// - frameBufferView(): the frame buffer as last drawn without a copy, rows
//   bottom to top, RGBA premultiplied; the pixels stay valid until the next
//   frame is drawn (null before the first). `frames` counts the frames drawn
//   so far and `drawSeconds` is the wall time the last one took.
// - captureScreenImage(): draws the running scene now, then as above.
// - captureScreen(callback, filename): asks for a frame; when that frame is
//   drawn (Director::drawFrame, in the next mainLoop) the frame buffer is
//   saved to `filename` (a relative name under the writable path; PNG or
//   JPEG by extension, PNG without alpha) and callback(succeeded, fullPath)
//   is called on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Image;

namespace utils {
struct FrameBufferView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    unsigned long long frames = 0;
    double drawSeconds = 0;
};
FrameBufferView frameBufferView();
Image* newFrameBufferImage();
Image* captureScreenImage();
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);
}  // namespace utils

}  // namespace engine
