// BagShowScene: the bag module's hub. It shows the bag the player designed
// (or none yet), a button to the design scene, buttons to the street map
// and to the hidden-object game, the chosen model's short story the first
// time in a run, a full-screen view of the bag and a camera that saves a
// framed picture of the bag to the photo album.
//
// The shared bag: s_Bag is the one bag node that passes between the design
// scene and this scene. The design scene's done button stores (and
// retains) its bag there before it builds a new show scene; a show scene
// that finds it empty creates an invisible empty bag. The show scene takes
// the bag off its former parent (without stopping its timers) and adds it
// to itself; its destructor releases it, so a designed bag lives exactly as
// long as the show scene that shows it.
//
// Rules:
// - z-orders among the layer's own children: background 0, design button
//   and bag 1, the bag's golden particle 2, map and next buttons, button
//   bar and story 4, model, full-screen view and the dimming layer of a
//   save 5.
// - After the design button is pressed, the design, map and next buttons
//   and the back key do nothing (the direct switch to the design scene
//   follows 0.25 s later).
// - The back key puts away the story or closes the full-screen view (as a
//   tap does) and stays; while a picture flies to the album it does
//   nothing; otherwise it leaves for the street.
// - Saving: one picture at a time (a process-wide flag). The permission
//   answer callback is set with this scene as its owner and cleared when
//   the scene goes; a scene left while the picture flies away clears the
//   flag and drops the picture. The album's answer captures no scene.
// - Everything on the main thread; the permission answer arrives there.
#pragma once

#include <new>
#include <string>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Math.h"
#include "engine/ui/Widget.h"
#include "other/CombAction.h"

namespace engine {
class Scene;
class Sprite;
class Node;
class Image;
class Armature;
class ParticleSystemQuad;
class EventListenerTouchOneByOne;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

class Bag;

class BagShowScene : public StudioLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    // A new scene holding a new BagShowScene layer; null when either fails.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(BagShowScene)
    ~BagShowScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    bool onBackKeyDown() override;
    std::string getDescription() const override { return "BagShowScene"; }

    void touchEvent(engine::Ref* sender, TouchEventType type);
    void saveImage();
    void onPermissionGrantedResult(int requestCode, bool granted);
    static void resetBagDesignState();

    // The shared bag node (see above).
    static Bag* s_Bag;
    // True until the story has been shown in this run.
    static bool s_BagDesignReseted;
    static constexpr float kBagRestScale = 0.8f;
    static bool isSaving() { return s_bSaving; }

    static constexpr const char* kModule = "Bag";
    static constexpr int kPermissionRequestCode = 1;
    static constexpr long kStoragePermission = 0x800000;

    // What tests look at.
    engine::ui::Button* getDesignButton() const { return m_pDesignButton; }
    engine::Node* getStoryNode() const { return m_pStoryNode; }
    engine::Armature* getModel() const { return m_pModel; }
    engine::ui::Layout* getDisplayLayout() const { return m_pDisplayLayout; }
    engine::ui::Layout* getSaveLayer() const { return m_pSaveLayer; }
    engine::ParticleSystemQuad* getBagParticle() const { return m_pBagParticle; }
    engine::EventListenerTouchOneByOne* getBagListener() const { return m_pBagListener; }
    CombActionNS::CombActionManager& getCombActions() { return m_combActions; }
    bool isDesignPressed() const { return m_bDesignPressed; }
    // Where the bag rests (its centre) at the rest scale.
    engine::Vec2 bagRestPosition() const;

protected:
    BagShowScene() = default;

    void _addButtons();
    void _addBag();
    void _textIn();
    void _addModelAnimation();
    void _bagDisplay();
    void dismissStory();
    void closeDisplay();
    void _shootScene();
    void _saveDone(engine::Node* flying, engine::Vec2 end);

    engine::Node* m_pStoryNode = nullptr;
    engine::Armature* m_pModel = nullptr;
    engine::ui::Layout* m_pDisplayLayout = nullptr;
    engine::ui::Layout* m_pSaveLayer = nullptr;
    engine::EventListenerTouchOneByOne* m_pBagListener = nullptr;
    engine::ui::Button* m_pDesignButton = nullptr;
    CombActionNS::CombActionManager m_combActions;
    engine::ParticleSystemQuad* m_pBagParticle = nullptr;
    engine::ParticleSystemQuad* m_pDesignParticle = nullptr;
    bool m_bDesignPressed = false;
    int m_nModelId = 0;
    // The picture composed for the album while it flies away (owned until
    // it is handed to the album).
    engine::Image* m_pSavingImage = nullptr;

    static bool s_bSaving;
};
