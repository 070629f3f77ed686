// PhotoScene: the selfie with a superstar. The finished model (the
// armature dressed in the dress-up scene, or one rebuilt from GameData with
// the chosen model's default outfit) stands with her make-up, eye colour
// and jewellery beside a superstar picture, a mascot behind them. The
// player picks a superstar from a panel (the mascot jumps somewhere new,
// the "photo bomb"), switches particle effects on and off, takes a photo
// (white flash, capture of the background and content layers), sees it in
// a frame, has it saved to the album once the storage permission is
// granted, and can mail the framed picture.
//
// Rules:
// - Layers: the background picture in the background layer; mascot (z 49),
//   star (z 50), model (z 51) and the effects (z 32767) in the content
//   layer, so effects are in the photo; the layout, tips hand, panel
//   (z 101), button bar (z 100), flash (z 32766) and frame (z 32767) in the
//   UI layer, which the photo leaves out.
// - The model armature kept by GameData survives the scene: it is taken
//   off any old parent before it is added here and comes out of this
//   scene's tree when the scene goes.
// - The panel and the photo ignore presses while they are busy (panel
//   opening or closing, a photo being framed within 0.2 s, a save running,
//   a mail being prepared); the mascot ignores taps while it wiggles.
// - The back key closes the framed photo (as a tap on it does) or the open
//   superstar panel (keeping the superstar) and stays; otherwise it leaves
//   for the street.
// - The star highlight index is process-wide (1..4): the next photo scene
//   of a run continues the highlight run where the last one stopped.
// - The last capture is held (retained) by the scene until a newer capture
//   replaces it or the scene goes, so a late permission answer saves the
//   newest photo. The permission answer callback is set through the
//   permission manager with this scene as its owner and cleared when the
//   scene goes, so no answer reaches a destroyed scene.
// - The mail picture is written only under a storage path the Java side
//   reports; the mail is handed over only when the file was written.
// - Main thread only: touches, actions and the permission answer (which the
//   permission manager delivers on the main thread).
#pragma once

#include <map>
#include <new>
#include <string>
#include <vector>

#include "communal/layer_base/studio_extends/StudioLayer.h"
#include "engine/base/Math.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scene;
class Sprite;
class Node;
class Armature;
class LayerColor;
class RenderTexture;
namespace ui {
class Widget;
}
}  // namespace engine

class PhotoScene : public StudioLayer {
public:
    using TouchEventType = engine::ui::Widget::TouchEventType;

    static constexpr const char* kModelFile = "studio/animation/dress/VORN7314_Bath2.ExportJson";
    static constexpr const char* kModelName = "VORN7314_Bath2";
    static constexpr const char* kAlbumName = "Velvet Lantern";
    static constexpr int kPermissionRequestCode = 1;
    static constexpr long kStoragePermission = 0x800000;

    // A new scene holding a new PhotoScene layer; a layer that cannot be
    // made leaves the scene empty.
    static engine::Scene* scene();
    ENGINE_CREATE_FUNC(PhotoScene)
    ~PhotoScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    bool onBackKeyDown() override;
    std::string getDescription() const override { return "PhotoScene"; }

    virtual void initModel();
    virtual void changeModelClothes();

    void changeClothes(const std::string& category, int item, bool hideMissing);
    engine::Sprite* getScaleSkin(const std::string& path, float scale);
    // Every direct widget child of the node gets the callback (not only
    // buttons: the star pictures are image views).
    void setBtnClickCall(engine::Node* node, const WidgetTouchCallback& callback);
    void blinkEye();
    void transactionScene();
    void uiBtnClick(engine::Ref* sender, TouchEventType type);

    // ---- set-up steps
    void initPhotoShowWidget();
    void initTipsHand();
    void initChooseModelWidget();
    void initUIAnimation();

    // ---- superstar panel and photo bomb
    void showChooseModelWidget();
    void hideChooseModelWidget();
    void startBlinkLight();
    void stopBlinkLight();
    void changeOtherModel(std::string picture);

    // ---- effects
    void showHideButton();
    void hideParticleButton();
    void playParticleSystem(std::string buttonName, int number);

    // ---- photo
    void takePhoto();
    void saveToPhotoAlbum(engine::RenderTexture* capture);
    void onPermissionGrantedResult(int requestCode, bool granted);
    void saveImage();
    void sendeMail();

    // ---- what tests and other screens look at
    engine::Armature* getModel() const { return m_pModel; }
    engine::Sprite* getStarSprite() const { return m_pStarSprite; }
    engine::Sprite* getMascot() const { return m_pMascot; }
    engine::Sprite* getTipsHand() const { return m_pTipsHand; }
    engine::ui::Widget* getChoosePanel() const { return m_pChoosePanel; }
    engine::ui::Widget* getPhotoFrame() const { return m_pPhotoFrame; }
    engine::LayerColor* getFlashLayer() const { return m_pFlashLayer; }
    engine::RenderTexture* getCapture() const { return m_pCapture; }
    const std::vector<engine::Vec2>& getMascotPositions() const { return m_vMascotPositions; }
    const std::vector<std::string>& getParticleFiles() const { return m_vParticleFiles; }
    const std::map<std::string, engine::Vec2>& getParticleHomes() const { return m_mParticleHomes; }
    const std::map<std::string, engine::Node*>& getRunningEffects() const { return m_mRunningEffects; }
    float getBlinkDelay() const { return m_fBlinkDelay; }
    bool isPanelBusy() const { return m_bPanelBusy; }
    bool isPhotoBusy() const { return m_bPhotoBusy; }
    bool isSaveBusy() const { return m_bSaveBusy; }
    bool isWiggling() const { return m_bWiggleBusy; }

    // The star the highlight run lights next (1..4), shared by every photo
    // scene of the run.
    static int s_nHighlightIndex;

protected:
    PhotoScene();

    void onMascotTouch(engine::Node* node, TouchEventType type);
    void closeEyes();
    void openEyes();
    void loadNormalStarPictures();
    void putPhotoInFrame();
    engine::ui::Widget* panelChild(const std::string& name) const;
    engine::ui::Widget* frameChild(const std::string& name) const;

    engine::Size m_visibleSize;
    engine::Armature* m_pModel = nullptr;
    engine::ui::Widget* m_pChoosePanel = nullptr;
    engine::Sprite* m_pStarSprite = nullptr;
    engine::Sprite* m_pMascot = nullptr;
    engine::Sprite* m_pTipsHand = nullptr;
    std::vector<engine::Vec2> m_vMascotPositions;
    std::vector<std::string> m_vParticleFiles;
    engine::LayerColor* m_pFlashLayer = nullptr;
    engine::ui::Widget* m_pPhotoFrame = nullptr;
    std::map<std::string, engine::Vec2> m_mParticleHomes;
    bool m_bPanelBusy = false;
    std::map<std::string, engine::Node*> m_mRunningEffects;
    bool m_bFirstEntry = true;
    engine::RenderTexture* m_pCapture = nullptr;  // retained

    bool m_bPhotoBusy = false;
    bool m_bSaveBusy = false;
    bool m_bMailBusy = false;
    bool m_bWiggleBusy = false;
    // The capture being framed (retained from the capture until the frame
    // shows it).
    engine::RenderTexture* m_pFraming = nullptr;
    float m_fBlinkDelay = 0;
};
