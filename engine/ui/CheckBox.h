// CheckBox: a touch-enabled widget that toggles its selected state on a tap.
//
// Rules:
//  - Order on a tap released inside: the touch callback (ENDED) and the
//    click callback first, then the box toggles and reports SELECTED or
//    UNSELECTED to its event listener. The toggle follows even when the
//    touch callback has just disabled the box.
//  - setSelected never reports anything.
//  - Pictures: background, background when selected, the cross (check
//    mark, shown while selected), and the disabled background and cross.
//    The content size is the background picture's size unless custom.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

namespace ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    ENGINE_CREATE_FUNC(CheckBox)
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    std::string getDescription() const override { return "CheckBox"; }

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected,
                      const std::string& cross, const std::string& backGroundDisabled,
                      const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType texType = TextureResType::LOCAL);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setSelectedState(bool selected) { setSelected(selected); }
    bool getSelectedState() const { return m_selected; }

    void addEventListener(const ccCheckBoxCallback& callback) { m_checkBoxEventCallback = callback; }

    Size getVirtualRendererSize() const override;

protected:
    CheckBox() = default;
    void releaseUpEvent() override;
    void dispatchSelectChangedEvent(bool selected);
    void onPressStateChangedToNormal() override { refreshPictures(); }
    void onPressStateChangedToPressed() override { refreshPictures(); }
    void onPressStateChangedToDisabled() override { refreshPictures(); }
    void onSizeChanged() override;
    void load(Sprite*& slot, std::string& name, const std::string& file, int z);
    void refreshPictures();

    bool m_selected = false;
    ccCheckBoxCallback m_checkBoxEventCallback;
    Sprite* m_backGround = nullptr;
    Sprite* m_backGroundSelected = nullptr;
    Sprite* m_frontCross = nullptr;
    Sprite* m_backGroundDisabled = nullptr;
    Sprite* m_frontCrossDisabled = nullptr;
    std::string m_backGroundFile, m_backGroundSelectedFile, m_frontCrossFile, m_backGroundDisabledFile,
        m_frontCrossDisabledFile;
};

}  // namespace ui
}  // namespace engine
