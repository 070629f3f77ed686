// The home screen's more-games button: a sprite that shows the Java side's
// button picture and, in its normal form, the downloaded app icons one after
// another inside a mask ("moregames/moregame_mask.png"), changing every 7 s.
// The small form shows only the small button picture. Until its pictures
// exist the button stays hidden and ignores taps.
//
// Rules:
//  - A new button becomes the more-games manager's delegate (so it hears
//    that icons arrived); when it goes it clears the delegate only if it is
//    still the one set, so an older button's end cannot deafen a newer one.
//  - The icon index is shared by all buttons for the whole run.
//  - Placement is at the lower right of the parent, inset by a margin that
//    leaves room for a banner when asked (see getMarginSize).
#pragma once

#include <functional>

#include "engine/base/Math.h"
#include "engine/render/Sprite.h"
#include "platform/moregames/MoreGames.h"

namespace engine {
class Touch;
class Event;
class ClippingNode;
}  // namespace engine

class QPXMoreGameButton : public engine::Sprite, public QPXMoreGameDelegate {
public:
    static QPXMoreGameButton* create(bool small);
    ~QPXMoreGameButton() override;

    bool init() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void downloadImagesFinished() override;

    void setClickCall(std::function<void(QPXMoreGameButton*)> call) { click = std::move(call); }
    void showButton(engine::Node* parent, bool bannerAware);

    engine::Size getButtonSize() const { return buttonSize; }
    engine::Size getSmallButtonSize() const { return smallButtonSize; }
    void setSmallButtonSize(const engine::Size& size);
    void setButtonSize(const engine::Size& size);
    void setIconSize(const engine::Size& size);
    engine::Size getMarginSize(bool bannerAware);
    bool isLandscape();
    void updateButtonInfo();
    void initButton();
    void showButton();
    void changeIcon(float dt);
    void repeatFunc(float) {}
    void showParticleEffect(float) {}

    engine::Sprite* getIconSprite() const { return iconSprite; }
    bool isSmall() const { return smallButton; }
    static unsigned getIconIndex();
    static void setIconIndex(unsigned index);

private:
    explicit QPXMoreGameButton(bool small) : smallButton(small) {}
    bool imagesExist();
    void setTint(const engine::Color3B& color);

    std::function<void(QPXMoreGameButton*)> click;
    engine::Sprite* iconSprite = nullptr;
    engine::ClippingNode* iconClip = nullptr;
    engine::Vec2 showPosition;
    bool smallButton = false;
    bool normalShown = false;
    bool smallShown = false;
    engine::Size smallButtonSize;
    engine::Size buttonSize;
    engine::Size iconSize;
};
