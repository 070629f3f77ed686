/*
 * Opening stores the text in a static, builds the dialog, fills in its flag and callback and then
 * adds it to the parent, which starts the scale animation. A finished touch or the back key leads
 * to close, which takes the dialog off its parent. The static pointer ties the calls together:
 * while it is set, a further request gets the same dialog back.
 */
#include "communal/layer_base/PopDialog.h"

#include <new>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Text.h"
#include "other/AudioUtil.h"
#include "other/UtilSet.h"
#include "platform/ads/AdsManager.h"

using namespace engine;

std::string PopDialog::s_strMessage;
PopDialog* PopDialog::s_pDialog = nullptr;

namespace {
constexpr const char* kLayout = "studio/ui/popup.json";
constexpr const char* kYes = "pubic_btn_yes";
constexpr const char* kNo = "pubic_btn_no";
}  // namespace

PopDialog* PopDialog::showInNode(Node* parent, std::string text, bool showBanner, std::function<void()> onYes) {
    // Must be set before create(), as init() takes no arguments and reads the text from here. With
    // a dialog already open the static still changes, but the label doesn't.
    s_strMessage = text;
    if (!s_pDialog) {
        if (!parent) {
            log("%s : %s", "PopDialog::showInNode", "no parent to open the dialog in");
            return nullptr;
        }
        PopDialog* dialog = PopDialog::create();
        if (!dialog) return nullptr;
        s_pDialog = dialog;
        dialog->setTag(kTag);
        // Flag and callback are filled in before pop() adds the dialog to the tree, so they are in
        // place once it is on the stage.
        dialog->m_bShowBanner = showBanner;
        dialog->m_fnYes = onYes;
        dialog->pop(parent);
        AudioUtil::getInstance()->playEffect("sound/ui/button_common1.mp3", false);
    }
    return s_pDialog;
}

PopDialog::~PopDialog() {
    // The comparison keeps a dialog that dies late from clearing the pointer to a newer one.
    if (s_pDialog == this) s_pDialog = nullptr;
}

bool PopDialog::init() {
    if (!HVLayer::init()) return false;
    m_pRoot = GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (!m_pRoot) return true;  // the reader logged why; no widgets
    addChild(m_pRoot, 10);
    auto callback = [this](Ref* sender, ui::Widget::TouchEventType type) { btnCallback(sender, type); };
    UtilSet* util = UtilSet::getInstance();
    for (const char* name : {kYes, kNo}) {
        if (auto* button = util->findViewByName<ui::Button*>(m_pRoot, name)) button->addTouchEventListener(callback);
    }
    // An empty message leaves the text that the layout itself carries.
    if (!s_strMessage.empty()) {
        if (auto* label = util->findViewByName<ui::Text*>(m_pRoot, "text")) label->setString(s_strMessage);
    }
    return true;
}

void PopDialog::pop(Node* parent) {
    if (!parent) return;
    parent->addChild(this, 65535);
    runAction(Sequence::create(ScaleTo::create(0.2f, 1.1), ScaleTo::create(0.2f, 1.0)));
}

void PopDialog::btnCallback(Ref* sender, ui::Widget::TouchEventType type) {
    if (type != ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<ui::Widget*>(sender);
    if (!widget) return;
    const std::string name = widget->getName();
    // The callback may take the parent (and with it this dialog) away.
    retain();
    // The callback runs while the dialog is still attached, unless the callback itself removes it;
    // close() comes afterwards.
    if (name == kYes) {
        if (m_fnYes) {
            m_fnYes();
            close();
        }
    } else if (name == kNo) {
        close();
    }
    release();
}

void PopDialog::close() {
    removeFromParentAndCleanup(true);
    // Leaving a running stage already clears the pointer in onExit; this covers a dialog whose
    // parent wasn't running.
    if (s_pDialog == this) s_pDialog = nullptr;
}

bool PopDialog::onBackKeyDown() {
    close();
    return true;
}

void PopDialog::onEnter() {
    HVLayer::onEnter();
    AdsManager::getInstance()->setVisiable(kAdsTypeBanner, false);
}

void PopDialog::onExit() {
    if (s_pDialog == this) s_pDialog = nullptr;
    if (m_bShowBanner) AdsManager::getInstance()->setVisiable(kAdsTypeBanner, true);
    HVLayer::onExit();
}
