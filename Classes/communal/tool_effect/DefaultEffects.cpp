#include <new>

#include "communal/tool_core/Tool.h"
#include "communal/tool_effect/EffectSteps.h"
#include "communal/tool_effect/FrameworkEffects.h"
#include "engine/render/Sprite.h"

using namespace engine;
using effect_steps::usable;

RUNTIME_IMPLEMENT(Default_1);
RUNTIME_IMPLEMENT(Default_2);
RUNTIME_IMPLEMENT(Default_3);
RUNTIME_IMPLEMENT(Default_4);

Default_1::~Default_1() = default;
Default_2::~Default_2() = default;
Default_3::~Default_3() = default;
Default_4::~Default_4() = default;

namespace {
// D and U shown, S hidden: the rest pose of the tools that show their use
// picture beside or over the default one.
void restWithUseShown(Tool* tool) {
    tool->m_pDefaultImg->setVisible(true);
    tool->m_pSelectImg->setVisible(false);
    tool->m_pUseImg->setVisible(true);
}
}  // namespace

void Default_1::execute(Tool* tool, bool) {
    if (!usable(tool, "Default_1")) return;
    tool->saveOriginPos();
}

void Default_2::execute(Tool* tool, bool) {
    if (!usable(tool, "Default_2")) return;
    restWithUseShown(tool);
    Sprite* use = tool->m_pUseImg;
    // U's anchor on the tool's right edge, U's bottom on the tool's bottom.
    use->setPosition(Vec2(tool->getContentSize().width, use->getContentSize().height * use->getAnchorPoint().y));
    tool->saveOriginPos();
}

void Default_3::execute(Tool* tool, bool) {
    if (!usable(tool, "Default_3")) return;
    restWithUseShown(tool);
    Sprite* use = tool->m_pUseImg;
    const Size& u = use->getContentSize();
    const Vec2 anchor = use->getAnchorPoint();
    // U's left edge 5 points right of the tool, U's bottom on the tool's bottom.
    use->setPosition(Vec2(tool->getContentSize().width + u.width * anchor.x + 5, u.height * anchor.y));
    tool->saveOriginPos();
}

void Default_4::execute(Tool* tool, bool) {
    if (!usable(tool, "Default_4")) return;
    restWithUseShown(tool);
    Sprite* use = tool->m_pUseImg;
    const Size& t = tool->getContentSize();
    const Size& u = use->getContentSize();
    const Vec2 anchor = use->getAnchorPoint();
    use->setPosition(Vec2(t.width / 2 + u.width * (anchor.x - 0.5), t.height / 2 + u.height * (anchor.y - 0.5)));
    tool->saveOriginPos();
}
