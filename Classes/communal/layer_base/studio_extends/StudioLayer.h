// An HVLayer whose widgets come from a UI editor layout.
//
// - initWithFile(file) loads the layout's widget tree into m_pRoot and adds
//   it to the UI layer (z 0, tag 0). A layout that cannot be loaded leaves
//   the screen without widgets; initialisation still succeeds and every
//   later lookup answers null.
// - setBackground(file): the first call puts a sprite at the centre of the
//   design box on the background layer (z 0, tag 0); later calls only swap
//   its texture. A picture that cannot be loaded leaves no background (its
//   loader's log line is the only one).
// - findViewByName<T>(root, name, callback): the widget of that name below
//   `root` (depth-first pre-order); when found and the callback is not
//   empty the callback becomes its touch listener, then the widget is
//   converted to T (null for another kind; the callback stays attached).
// - setBtnClickCall(node, callback): direct children that are buttons only.
// m_pRoot and m_pBackground are not retained separately: both are children
// of one of the child layers.
#pragma once

#include <string>

#include "communal/layer_base/studio_extends/HVLayer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

class StudioLayer : public HVLayer {
public:
    using WidgetTouchCallback = engine::ui::Widget::ccWidgetTouchCallback;

    static StudioLayer* create(const std::string& file);
    ~StudioLayer() override;

    virtual bool initWithFile(const std::string& file);

    void setBackground(const std::string& file);
    void setBtnClickCall(engine::Node* node, const WidgetTouchCallback& callback);

    template <class T>
    T findViewByName(engine::ui::Widget* root, const std::string& name,
                     const WidgetTouchCallback& callback = nullptr) const {
        return dynamic_cast<T>(findWidget(root, name, callback));
    }

    // The check box toggles all audio and then plays the sound once; it
    // shows itself selected exactly when all audio is off.
    void setMusicClick(const std::string& checkBoxName, const std::string& soundFile);
    engine::ui::Widget* getUIChildByName(const std::string& name) const;

    engine::ui::Widget* getRoot() const { return m_pRoot; }
    engine::Sprite* getBackground() const { return m_pBackground; }

protected:
    StudioLayer() = default;
    engine::ui::Widget* findWidget(engine::ui::Widget* root, const std::string& name,
                                   const WidgetTouchCallback& callback) const;

    engine::ui::Widget* m_pRoot = nullptr;
    engine::Sprite* m_pBackground = nullptr;
};
