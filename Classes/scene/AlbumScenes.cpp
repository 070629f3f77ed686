/*
 * Gives the album-saving scenes their shared way back to the street and their permission round
 * trip. Leaving passes through a loading scene, and the hub is built by a callback handed to the
 * scene controller. For a save, a scene first calls askAlbumPermission, then passes the result it
 * receives to answerAlbumPermission, which starts the save.
 */
#include "scene/AlbumScenes.h"

#include "communal/scene_controller/LoadingLayer.h"
#include "communal/scene_controller/LoadingScene.h"
#include "communal/scene_controller/MyTransitionFadeOut.h"
#include "communal/scene_controller/SceneController.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "other/UtilSet.h"
#include "platform/permission/RuntimePermission.h"
#include "scene/StreetViewScene.h"

using namespace engine;

namespace album_scenes {

// The lock and the leaving state are taken before anything is created, so the failure branch has
// to give both back; otherwise the player would be stuck in a scene that takes no input and can't
// be left.
bool backToStreet(const char* caller, const char* staying) {
    if (!SceneController::getInstance()->startLeaving()) return false;
    UtilSet::getInstance()->lockScreen();
    LoadingScene* loading = LoadingScene::create();
    LoadingLayer* layer = LoadingLayer::create();
    if (!loading || !layer) {
        log("%s : %s", caller, staying);
        UtilSet::getInstance()->unlockScreen();
        SceneController::getInstance()->cancelLeaving();
        return false;
    }
    loading->addLoadingLayer(layer);
    SceneController* controller = SceneController::getInstance();
    // Registered before replaceScene, so the loading scene has its successor set from the start. A
    // hub that can't be created yields null instead of a transition around nothing.
    controller->setNextScene([]() -> Scene* {
        Scene* hub = StreetViewScene::scene();
        return hub ? MyTransitionFadeOut::create(1.0f, hub) : nullptr;
    });
    controller->replaceScene(TransitionFadeDown::create(1.0f, loading));
    layer->showAd(kShowAdsInterstitial, false);
    return false;
}

void askAlbumPermission(const void* owner, int requestCode, long permission,
                        std::function<void(int requestCode, bool granted)> onResult) {
    RuntimePermissionManager* permissions = RuntimePermissionManager::getInstance();
    // The callback is in place before the request goes out, so even an immediate answer finds its
    // receiver. The owner serves here only as a key and is not dereferenced.
    permissions->setResultCallback(owner, std::move(onResult));
    permissions->requestRuntimePermissions(requestCode, permission);
}

void answerAlbumPermission(Node* owner, int expectedCode, int requestCode, bool granted, std::function<void()> save) {
    if (requestCode != expectedCode) return;
    if (granted) {
        // The zero delay puts the save into the owner's action queue, which ties it to that node:
        // the owner must be a live node when the answer arrives.
        owner->runAction(Sequence::create(DelayTime::create(0), CallFunc::create(std::move(save))));
        log("-------->anroid runtime permisson was granted,requestcode = %d", requestCode);
    } else {
        log("-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
    }
}

}  // namespace album_scenes
