/*
 * Builds a tool from three stacked pictures, hit-tests presses against them and turns touch
 * positions into the points its logic works on. The tool manager asks toolTouchBegin whether a
 * press hits, stores the touch itself, then calls the move and end steps and the executeLogic
 * methods. The shared state is the held touch and the position of the use picture: response and
 * action points are read off that picture, so it has to be placed before they are asked for.
 */
#include "communal/tool_core/Tool.h"

#include <new>

#include "communal/tool_core/ToolBean.h"
#include "communal/tool_core/ToolManager.h"
#include "communal/tool_effect/OperateLogic.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
// These values are both draw order and the band limits in isTouchTool; the gaps leave room for
// extra children between two pictures.
constexpr int kDefaultZ = 10;
constexpr int kSelectZ = 20;
constexpr int kUseZ = 30;
constexpr float kUseMoveDuration = 0.3f;
}  // namespace

Tool* Tool::create(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg) {
    auto* tool = new (std::nothrow) Tool();
    if (tool && tool->init() && tool->initTool(defaultImg, selectImg, useImg)) {
        tool->autorelease();
        return tool;
    }
    // Until autorelease nothing else owns the tool, so a failed set-up is deleted here; the
    // destructor copes with fields that are still null.
    delete tool;
    return nullptr;
}

Tool::~Tool() {
    safeRelease(m_pLogic);
    safeRelease(m_pToolBean);
    safeRelease(m_pTouch);
}

bool Tool::initTool(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg) {
    setAnchorPoint(Vec2(0.5, 0.5));
    ignoreAnchorPointForPosition(false);
    m_responsePoint = Vec2(0.5, 0.5);
    m_pDefaultImg = Sprite::create();
    m_pSelectImg = Sprite::create();
    m_pUseImg = Sprite::create();
    // Later methods use the pictures without null checks, so all three must exist even when the
    // select or use name is empty.
    if (!m_pDefaultImg || !m_pSelectImg || !m_pUseImg) return false;
    if (defaultImg.empty()) {
        engine::log("normal image shold not be nullptr!");
        return false;
    }
    m_pDefaultImg->setTexture(defaultImg);
    // The tool takes the default picture's size, so the texture must be set first; an 80 x 60
    // picture gives the centre (40,30) for all three.
    setContentSize(m_pDefaultImg->getContentSize());
    if (!selectImg.empty()) m_pSelectImg->setTexture(selectImg);
    if (!useImg.empty()) m_pUseImg->setTexture(useImg);
    m_pUseImg->setAnchorPoint(m_dragPoint);
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    m_pDefaultImg->setPosition(centre);
    m_pSelectImg->setPosition(centre);
    m_pUseImg->setPosition(centre);
    addChild(m_pDefaultImg, kDefaultZ);
    addChild(m_pSelectImg, kSelectZ);
    addChild(m_pUseImg, kUseZ);
    m_pSelectImg->setVisible(false);
    m_pUseImg->setVisible(false);
    return true;
}

void Tool::setDragPoint(const Vec2& point) {
    m_dragPoint = point;
    if (m_pUseImg) m_pUseImg->setAnchorPoint(point);
}

void Tool::setResponsePoint(const Vec2& point) { m_responsePoint = point; }

void Tool::setActionPoint(const Vec2& point) { m_actionPoint = point; }

// Works in either order with refreshLogic: whichever comes second hands the record to the logic.
void Tool::setLogicData(ToolBean* record) {
    retainAssign(m_pToolBean, record);
    if (m_pLogic) m_pLogic->setData(m_pToolBean);
}

void Tool::refreshLogic(int index) {
    ToolManager* manager = ToolManager::getInstance();
    OperateLogic* logic = manager->getLogic(index);
    // A bad index leaves the previous logic in place.
    if (!logic) return;
    retainAssign(m_pLogic, logic);
    m_pLogic->setToolAndNode(this, manager->getParent());
    if (m_pToolBean) m_pLogic->setData(m_pToolBean);
}

void Tool::updateUseImg(const std::string& path) {
    if (m_pUseImg) m_pUseImg->setTexture(path);
}

void Tool::setTouch(Touch* touch) { retainAssign(m_pTouch, touch); }

Vec2 Tool::touchInTool(const Vec2& worldPoint) const { return convertToNodeSpace(worldPoint); }

void Tool::moveUseToTouchPos(bool animated) {
    if (!m_pTouch || !m_pUseImg) return;
    // The use picture is a child of the tool, so the world position must become a local one.
    const Vec2 target = touchInTool(m_pTouch->getLocation());
    if (animated)
        m_pUseImg->runAction(MoveTo::create(kUseMoveDuration, target));
    else
        m_pUseImg->setPosition(target);
}

bool Tool::isInNode(Node* node, const Vec2& worldPoint) const {
    if (!node) return false;
    const Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    const Vec2 origin = node->convertToWorldSpace(Vec2(0, 0));
    // With its origin at (100,50) and size 80 x 60, a node is hit for x 100 to 180 and y 50 to
    // 110.
    return Rect(origin.x, origin.y, size.width, size.height).containsPoint(worldPoint);
}

// The first match in recording order wins, not the highest z. A child at exactly 10, 20 or 30
// falls in no band.
Node* Tool::isTouchSelfChildren(const Vec2& worldPoint, int low, int high) const {
    for (Node* child : m_vSelfChildren) {
        const int z = child->getLocalZOrder();
        if (z > low && z < high && child->isVisible() && isInNode(child, worldPoint)) return child;
    }
    return nullptr;
}

// Lower layers are asked first, so a visible default picture beats a child at z 15 covering it. A
// miss also clears m_pTouchedNode.
bool Tool::isTouchTool(Touch* touch) {
    const Vec2 p = touch->getLocation();
    Node* hit = isTouchSelfChildren(p, -1, kDefaultZ);
    if (!hit && m_pDefaultImg->isVisible() && isInNode(m_pDefaultImg, p)) hit = m_pDefaultImg;
    if (!hit) hit = isTouchSelfChildren(p, kDefaultZ, kSelectZ);
    if (!hit && m_pSelectImg->isVisible() && isInNode(m_pSelectImg, p)) hit = m_pSelectImg;
    if (!hit) hit = isTouchSelfChildren(p, kSelectZ, kUseZ);
    // While the tool is active its use picture does not count; such a press, if nothing else is
    // hit, reaches the tool through the manager as an active touch.
    if (!hit && m_pUseImg->isVisible() && !ToolManager::getInstance()->isActive(this) && isInNode(m_pUseImg, p))
        hit = m_pUseImg;
    if (!hit) hit = isTouchSelfChildren(p, kUseZ, 1000);
    m_pTouchedNode = hit;
    return hit != nullptr;
}

bool Tool::toolTouchBegin(Touch* touch, Event*) {
    if (m_bActionLock) return false;
    // A node keeps its own visible flag under a hidden parent, so every ancestor is checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isTouchTool(touch)) {
        setTouch(nullptr);
        return false;
    }
    return true;
}

void Tool::toolTouchMove(Touch* touch, Event*) {
    // Must come first: moveUseToTouchPos reads the stored touch.
    setTouch(touch);
    moveUseToTouchPos(false);
}

void Tool::toolTouchEnd(Touch* touch, Event*) {
    // The touch stays held after release because the after effect runs later and may read it.
    setTouch(touch);
    m_pTouchedNode = nullptr;
}

Vec2 Tool::usePicturePoint(const Vec2& fraction) const {
    const Size& size = m_pUseImg->getContentSize();
    // For a 200 x 100 picture the fraction (0.5,1) is the local point (100,100), then converted to
    // world space.
    return m_pUseImg->convertToWorldSpace(Vec2(fraction.x * size.width, fraction.y * size.height));
}

Vec2 Tool::getResponsePos() const { return usePicturePoint(m_responsePoint); }

Vec2 Tool::getActionPos() const { return usePicturePoint(m_actionPoint); }

void Tool::executeLogicDown() {
    if (m_pLogic) m_pLogic->touchDown(getResponsePos());
}

void Tool::executeLogicUp() {
    if (m_pLogic) m_pLogic->touchEnd(getResponsePos());
}

void Tool::executeLogicClick() {
    if (m_pLogic) m_pLogic->touchClick(getResponsePos());
}

// Puts the picture at the previous and then the current touch, so both ends of the stroke include
// drag point, scale and rotation. If the response point lies 30 above the finger, a move from
// (100,100) to (110,100) gives (100,130) to (110,130). The picture ends at the current touch.
void Tool::executeLogicMove(Touch* touch) {
    m_pUseImg->setPosition(touchInTool(touch->getPreviousLocation()));
    const Vec2 previous = getResponsePos();
    m_pUseImg->setPosition(touchInTool(touch->getLocation()));
    const Vec2 current = getResponsePos();
    if (m_pLogic) m_pLogic->touchMove(previous, current);
}

void Tool::addSlefChild(Node* node, bool record) {
    if (!node) return;
    addChild(node);
    // An unrecorded child is drawn but never hit; the check keeps a node from being listed twice.
    if (record && !m_vSelfChildren.contains(node)) m_vSelfChildren.pushBack(node);
}

void Tool::stopToolAction() {
    // Each picture runs its own actions, so each is stopped separately; extra children keep
    // theirs.
    stopAllActions();
    m_pDefaultImg->stopAllActions();
    m_pSelectImg->stopAllActions();
    m_pUseImg->stopAllActions();
}

// Stores local positions as they are now, so call it before anything moves the pictures.
void Tool::saveOriginPos() {
    m_defaultOriginPos = m_pDefaultImg->getPosition();
    m_selectOriginPos = m_pSelectImg->getPosition();
    m_useOriginPos = m_pUseImg->getPosition();
}

void Tool::setRotateAndScale(float, float) {}

// Also changes what can be hit, since isTouchTool skips hidden pictures.
void Tool::onPressStateChangedToPressed() {
    m_pDefaultImg->setVisible(false);
    m_pSelectImg->setVisible(true);
    m_pUseImg->setVisible(true);
}

void Tool::onPressStateChangedToNormal() {
    m_pDefaultImg->setVisible(true);
    m_pSelectImg->setVisible(false);
    m_pUseImg->setVisible(false);
}
