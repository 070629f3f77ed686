// What the scenes that save pictures to the album do alike (the bag show,
// the bag design, the hidden-object game, the photo): their back key, and
// the storage permission asked for before a save.
//
// Rules:
// - backToStreet: a way out (SceneController::startLeaving: nothing when the
//   scene is leaving already); the screen locks and the loading scene
//   slides in (1 s fade down) with a full-screen ad, the street hub after it
//   (1 s slide).
//   Without a loading scene one log line names the caller and the reason,
//   the screen unlocks and the scene stays. The answer is always false:
//   the back key is not consumed.
// - askAlbumPermission: the answer to `requestCode` goes to `onResult`
//   until the owner clears its callback (it does so when it goes).
// - answerAlbumPermission: an answer to another request is ignored; a
//   grant runs `save` on the owner in the next update (never inside the
//   Java side's call); one log line either way.
// Main thread only.
#pragma once

#include <functional>

namespace engine {
class Node;
}  // namespace engine

namespace album_scenes {

bool backToStreet(const char* caller, const char* staying);
void askAlbumPermission(const void* owner, int requestCode, long permission,
                        std::function<void(int requestCode, bool granted)> onResult);
void answerAlbumPermission(engine::Node* owner, int expectedCode, int requestCode, bool granted,
                           std::function<void()> save);

}  // namespace album_scenes
