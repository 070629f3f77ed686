// One tool of a care scene: a node with three stacked pictures (default at
// rest on the bar, select, and the use picture that follows the finger),
// three points of the use picture (drag: its anchor under the finger;
// response: the point whose world position the logic receives; action: where
// the logic's particle sits), the indexes of its five effects and its logic
// in the tool manager's name lists, its operate logic and its record.
//
// Rules:
// - The tool has no touch listener: the tool manager calls its hit test and
//   touch steps (also for presses the tool bar forwards).
// - Points are fractions of the use picture's size: (0,0) bottom-left,
//   (1,1) top-right. Positions derived from them are world positions and
//   follow the use picture's position, scale and rotation.
// - Pictures are children at z 10 (default), 20 (select) and 30 (use).
//   Recorded extra children (addSlefChild) are hit by z band: between -1
//   and 10 before the default picture, 10..20 before the select picture,
//   20..30 before the use picture, 30..1000 last (bounds excluded).
// - A node is hit by the rectangle from its own (0,0) in world space with
//   its content size, edges inside (scale and rotation ignored). A node of
//   zero width or height (a picture whose file is missing) is never hit.
// - Ownership: retains its logic, its record and the touch of the current
//   press (the touch would otherwise end with the finger while effects
//   still read it); the record's target is not retained.
// Main thread only.
#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
class Event;
}  // namespace engine
class OperateLogic;
class ToolBean;

class Tool : public engine::Node {
public:
    static Tool* create(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg);
    ~Tool() override;
    std::string getDescription() const override { return "Tool"; }

    bool initTool(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg);

    void setDragPoint(const engine::Vec2& point);
    void setResponsePoint(const engine::Vec2& point);
    void setActionPoint(const engine::Vec2& point);
    void setLogicData(ToolBean* record);
    void refreshLogic(int index);
    void updateUseImg(const std::string& path);
    void moveUseToTouchPos(bool animated);

    bool isInNode(engine::Node* node, const engine::Vec2& worldPoint) const;
    engine::Node* isTouchSelfChildren(const engine::Vec2& worldPoint, int low, int high) const;
    bool isTouchTool(engine::Touch* touch);

    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);

    void executeLogicDown();
    void executeLogicUp();
    void executeLogicClick();
    void executeLogicMove(engine::Touch* touch);

    engine::Vec2 getResponsePos() const;
    engine::Vec2 getActionPos() const;

    void addSlefChild(engine::Node* node, bool record);
    void setActionLock(bool lock) { m_bActionLock = lock; }
    bool isActionLock() const { return m_bActionLock; }
    void stopToolAction();
    void saveOriginPos();
    void setRotateAndScale(float rotation, float scale);
    void onPressStateChangedToPressed();
    void onPressStateChangedToNormal();

    // Holds (retains) the touch of the current press; null lets it go.
    void setTouch(engine::Touch* touch);

    engine::Touch* m_pTouch = nullptr;
    engine::Vector<engine::Node*> m_vSelfChildren;
    engine::Node* m_pTouchedNode = nullptr;
    bool m_bActionLock = false;
    int m_nDefaultEffect = 0;
    int m_nBeforeEffect = 0;
    int m_nUsingEffect = 0;
    int m_nAfterEffect = 0;
    int m_nClickEffect = 0;
    int m_nLogic = 0;
    OperateLogic* m_pLogic = nullptr;
    ToolBean* m_pToolBean = nullptr;
    engine::Sprite* m_pDefaultImg = nullptr;
    engine::Sprite* m_pSelectImg = nullptr;
    engine::Sprite* m_pUseImg = nullptr;
    engine::Vec2 m_defaultOriginPos;
    engine::Vec2 m_selectOriginPos;
    engine::Vec2 m_useOriginPos;
    engine::Vec2 m_dragPoint{0.5, 0.5};
    engine::Vec2 m_responsePoint{0.5, 0.5};
    engine::Vec2 m_actionPoint{0, 0};

private:
    engine::Vec2 usePicturePoint(const engine::Vec2& fraction) const;
    engine::Vec2 touchInTool(const engine::Vec2& worldPoint) const;
};
