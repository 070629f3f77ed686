/*
 * Shows a background and a cross picked from five optional sprites and flips a selected flag when
 * a touch is released. Loaders fill the sprite slots and end in a size update or onSizeChanged,
 * which fits the sprites and calls refreshPictures. Press-state changes and setSelected lead to
 * refreshPictures too, so visibility is decided in that one place from m_bright, m_highlight and
 * m_selected. Only the release path reports to the listener.
 */
#include "engine/ui/CheckBox.h"

#include <new>

#include "engine/render/Sprite.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create(const std::string& bg, const std::string& bgSel, const std::string& cross,
                           const std::string& bgDis, const std::string& crossDis, TextureResType texType) {
    CheckBox* c = create();
    // Pictures are loaded after creation has succeeded, so a missing picture still gives a usable
    // box.
    if (c) c->loadTextures(bg, bgSel, cross, bgDis, crossDis, texType);
    return c;
}

CheckBox* CheckBox::create(const std::string& bg, const std::string& cross, TextureResType texType) {
    // The empty names leave three slots null, and refreshPictures then uses the plain background
    // and cross for those states.
    return create(bg, "", cross, "", "", texType);
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void CheckBox::load(Sprite*& slot, std::string& name, const std::string& file, int z) {
    // The name is stored before loading and stays even when the sprite cannot be made. The slot is
    // null in that case.
    name = file;
    if (slot) {
        removeProtectedChild(slot);
        slot = nullptr;
    }
    if (!file.empty()) {
        slot = Sprite::create(file);
        if (slot) addProtectedChild(slot, z);
    }
}

void CheckBox::loadTextures(const std::string& bg, const std::string& bgSel, const std::string& cross,
                            const std::string& bgDis, const std::string& crossDis, TextureResType texType) {
    loadTextureBackGround(bg, texType);
    loadTextureBackGroundSelected(bgSel, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(bgDis, texType);
    loadTextureFrontCrossDisabled(crossDis, texType);
}

void CheckBox::loadTextureBackGround(const std::string& file, TextureResType) {
    load(m_backGround, m_backGroundFile, file, -2);
    // Only the background decides the natural size; the other four loaders just refit to the
    // current one.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file, TextureResType) {
    load(m_backGroundSelected, m_backGroundSelectedFile, file, -2);
    onSizeChanged();
}

void CheckBox::loadTextureFrontCross(const std::string& file, TextureResType) {
    load(m_frontCross, m_frontCrossFile, file, -1);
    onSizeChanged();
}

void CheckBox::loadTextureBackGroundDisabled(const std::string& file, TextureResType) {
    load(m_backGroundDisabled, m_backGroundDisabledFile, file, -2);
    onSizeChanged();
}

void CheckBox::loadTextureFrontCrossDisabled(const std::string& file, TextureResType) {
    load(m_frontCrossDisabled, m_frontCrossDisabledFile, file, -1);
    onSizeChanged();
}

Size CheckBox::getVirtualRendererSize() const {
    return m_backGround ? m_backGround->getContentSize() : Size::ZERO;
}

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Sprite* s : {m_backGround, m_backGroundSelected, m_frontCross, m_backGroundDisabled, m_frontCrossDisabled})
        if (s) fitRenderer(s, s->getContentSize());
    refreshPictures();
}

// Starts from the plain pair and swaps in a special picture only where one is loaded. For example,
// a disabled, selected box with a disabled background but no disabled cross shows that background
// with the plain cross. While disabled, the highlight is ignored.
void CheckBox::refreshPictures() {
    Sprite* bg = m_backGround;
    Sprite* cross = m_frontCross;
    if (!m_bright) {
        if (m_backGroundDisabled) bg = m_backGroundDisabled;
        if (m_frontCrossDisabled) cross = m_frontCrossDisabled;
    } else if (m_highlight && m_backGroundSelected) {
        bg = m_backGroundSelected;
    }
    for (Sprite* s : {m_backGround, m_backGroundSelected, m_backGroundDisabled})
        if (s) s->setVisible(s == bg);
    for (Sprite* s : {m_frontCross, m_frontCrossDisabled})
        if (s) s->setVisible(m_selected && s == cross);
}

void CheckBox::setSelected(bool selected) {
    m_selected = selected;
    refreshPictures();
}

void CheckBox::releaseUpEvent() {
    // Callbacks may drop the last outside reference to the box, so it holds one on itself until
    // the toggle and the report are done.
    retain();
    Widget::releaseUpEvent();
    // Reads m_selected after the base call, so a setSelected made by a callback during that call
    // is what gets inverted.
    setSelected(!m_selected);
    dispatchSelectChangedEvent(m_selected);
    release();
}

void CheckBox::dispatchSelectChangedEvent(bool selected) {
    retain();
    // Works on a copy, so a listener that calls addEventListener on this box does not destroy the
    // function that is still running.
    ccCheckBoxCallback cb = m_checkBoxEventCallback;
    if (cb) cb(this, selected ? EventType::SELECTED : EventType::UNSELECTED);
    release();
}

}  // namespace ui
}  // namespace engine
