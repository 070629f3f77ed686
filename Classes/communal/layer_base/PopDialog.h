// The game's one yes/no dialog: the layout "studio/ui/popup.json" with the
// text "text" and the buttons "pubic_btn_yes" and "pubic_btn_no".
//
// Rules:
// - At most one is open: showInNode opens it over the parent (tag 1124,
//   z-order 65535, a short pop of its scale, the button sound) or, when one
//   is open already, returns that one unchanged (text, banner flag and
//   callback of the first call; no sound). A null parent opens nothing.
// - Yes with a callback runs the callback, then closes; yes without one
//   does nothing; no closes. Buttons act on touch ended only.
// - While open it is a back-key receiver asked before the screen beneath
//   (it entered the stage last): the back key closes it and goes no
//   further.
// - The banner is hidden while it is on the stage and shown again when it
//   leaves, if it was opened asking for that.
// - s_pDialog holds no reference; every way out (closing, or leaving the
//   stage with its parent) clears it. The dialog stays alive through its own
//   button callback even when that callback removes the parent.
// - A missing layout leaves a dialog without widgets; the back key still
//   closes it. Whether touches beneath are blocked is the layout's matter.
#pragma once

#include <functional>
#include <new>
#include <string>

#include "communal/layer_base/studio_extends/HVLayer.h"
#include "engine/ui/Widget.h"

class PopDialog : public HVLayer {
public:
    static constexpr int kTag = 1124;

    static PopDialog* showInNode(engine::Node* parent, std::string text, bool showBanner,
                                 std::function<void()> onYes);
    ENGINE_CREATE_FUNC(PopDialog)
    ~PopDialog() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onBackKeyDown() override;

    void pop(engine::Node* parent);
    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void close();

    engine::ui::Widget* getRoot() const { return m_pRoot; }

    static std::string s_strMessage;
    static PopDialog* s_pDialog;

protected:
    PopDialog() = default;

    engine::ui::Widget* m_pRoot = nullptr;
    bool m_bShowBanner = false;
    std::function<void()> m_fnYes;
};
