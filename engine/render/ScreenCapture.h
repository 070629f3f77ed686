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
// - captureScreenImage(): draws the running scene now, then as above.
// - captureScreen(callback, filename): asks for a frame; when that frame is
//   drawn (Director::drawFrame, in the next mainLoop) the frame buffer is
//   saved to `filename` (a relative name under the writable path; PNG or
//   JPEG by extension, PNG without alpha) and callback(succeeded, fullPath)
//   is called on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Image;

namespace utils {
Image* newFrameBufferImage();
Image* captureScreenImage();
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);
}  // namespace utils

}  // namespace engine
