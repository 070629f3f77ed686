/*
 * Loads a widget layout into a screen and wires up its background picture, button listeners and
 * audio check box. initWithFile has to run first, because it sets the root widget from which the
 * check box and getUIChildByName lookups start. The lookups by name all go through UtilSet.
 */
#include "communal/layer_base/studio_extends/StudioLayer.h"

#include <new>

#include "communal/AdapterScreen.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "other/AudioUtil.h"
#include "other/BorderPosition.h"
#include "other/UtilSet.h"

using namespace engine;
using engine::ui::Widget;

StudioLayer* StudioLayer::create(const std::string& file) {
    auto* layer = new (std::nothrow) StudioLayer();
    if (layer && layer->initWithFile(file)) {
        // From here the autorelease pool owns the layer, so a caller must retain it or add it to a
        // parent to keep it.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

StudioLayer::~StudioLayer() = default;

bool StudioLayer::initWithFile(const std::string& file) {
    if (!HVLayer::init()) return false;
    m_pRoot = UtilSet::getInstance()->loadWidgetFromJson(file);
    if (m_pRoot) addToUILayer(m_pRoot, 0, 0);
    // A layout that fails to load leaves the screen without widgets; the
    // screen itself still works (its lookups answer null).
    return true;
}

void StudioLayer::setBackground(const std::string& file) {
    // The pointer is set only once a sprite exists, so after a failed load the next call tries to
    // create the background again instead of swapping a texture.
    if (!m_pBackground) {
        Sprite* sprite = Sprite::create(file);
        if (!sprite) return;  // the picture's loader has logged the path and why
        const Size& design = AdapterScreen::getInstance()->m_designSize;
        _G_SetPositon(sprite, static_cast<float>(design.width / 2), static_cast<float>(design.height / 2),
                      kBorderDesign, kBorderDesign);
        addToBgLayer(sprite, 0, 0);
        m_pBackground = sprite;
    } else {
        m_pBackground->setTexture(file);
    }
}

void StudioLayer::setBtnClickCall(Node* node, const WidgetTouchCallback& callback) {
    if (!node) return;
    for (Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<ui::Button*>(child)) button->addTouchEventListener(callback);
    }
}

Widget* StudioLayer::findWidget(Widget* root, const std::string& name, const WidgetTouchCallback& callback) const {
    return UtilSet::getInstance()->findViewByName(root, name, callback);
}

void StudioLayer::setMusicClick(const std::string& checkBoxName, const std::string& soundFile) {
    auto* box = findViewByName<ui::CheckBox*>(m_pRoot, checkBoxName);
    if (!box) return;
    // The sound's name is captured by value because the listener outlives this call's reference
    // parameter. Audio is switched before the effect is played, so the effect meets the new
    // setting.
    box->addEventListener([soundFile](Ref*, ui::CheckBox::EventType) {
        AudioUtil::getInstance()->switchAllAudio();
        AudioUtil::getInstance()->playEffect(soundFile.c_str(), false);
    });
    // Read once, when the box is wired: a later change of the audio setting made elsewhere does
    // not update the tick.
    box->setSelected(!AudioUtil::getInstance()->m_bAllAudio);
}

Widget* StudioLayer::getUIChildByName(const std::string& name) const {
    if (!m_pRoot) return nullptr;
    return UtilSet::getInstance()->findViewByName(m_pRoot, name);
}
