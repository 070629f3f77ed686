// The splash: the first scene of every run. A splash picture and the
// mascot, over which four sprite-sheet animations play: the eye on its own
// and a chain of three played one after the other ("left", "right1",
// "right2": 1.2 + 1.2 + 1.44 = 3.84 s). When the chain ends the splash
// replaces itself by the home scene directly, without the loading scene or
// a transition.
//
// Rules:
// - Positions are design points inside the 640 x 960 box (the screen
//   adapter's box offset is added); the pictures sit at the centre of the
//   visible area.
// - A sheet is cut row by row from its top-left corner into frames of
//   (width / cols) x (height / rows) pixels; the last row holds what is
//   left of the frame count. A played animation keeps its last frame.
// - A sheet that cannot be loaded or cut as stated leaves its sprite empty
//   and the chain waits the animation's time (frames x delay) instead, so
//   the splash always reaches the home scene on time.
// - When the chain ends while a scene is pushed over the splash (the ad of
//   a return to the foreground), the splash goes home only once it is
//   uncovered again: replacing then would replace the ad's scene and leave
//   the splash beneath the home scene, cleaned up.
// - It is a plain layer, not a back-key receiver: the back key does nothing
//   here. When it goes it drops the textures nothing uses any more.
#pragma once

#include <new>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class DefaultScene : public engine::Layer {
public:
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(DefaultScene)
    ~DefaultScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "DefaultScene"; }

    void playAnim(int rows, int cols, int frames, const engine::Vec2& position, const std::string& sheet, int next,
                  float delay);

protected:
    DefaultScene() = default;
    void chainStep(int next);
    void goHome();

    bool m_bHomeWaiting = false;  // the chain ended while the splash was covered
};
