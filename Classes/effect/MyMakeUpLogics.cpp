/*
 * Stamps out three make-up painters from one macro, so that they differ only in the brush type
 * handed to pressWithBrush on a press.
 */
#include "effect/MyMakeUpLogics.h"

using namespace engine;

// Both overrides run the base step first; updateIndex skips the target switch while there is no
// scribble node.
#define MY_MAKEUP_LOGIC(T, TYPE)                                 \
    RUNTIME_IMPLEMENT(T);                                        \
    bool T::init() { return true; }                              \
    void T::touchDown(Vec2 point) {                              \
        OperateLogic::touchDown(point);                          \
        pressWithBrush(TYPE, true);                              \
    }                                                            \
    void T::updateIndex(int index) {                             \
        Logic_10::updateIndex(index);                            \
        if (m_pScribbleNode) m_pScribbleNode->useTarget(m_targetFile); \
    }

MY_MAKEUP_LOGIC(MyLogic_4, Scribble::kBrushSolid)
MY_MAKEUP_LOGIC(MyLogic_4_s, Scribble::kBrushPremultiplied)
MY_MAKEUP_LOGIC(MyLogic_4_s_alpha, Scribble::kBrushAlpha)
