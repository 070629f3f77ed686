/*
 * Builds a paintable bag from three numbered pictures and turns touches into strokes on its paint
 * node. A touch is converted to the body picture's space to look up a colour in the region map;
 * that colour is set on the paint node before the first stamp, and later moves extend the stroke.
 * Painting starts switched off and depends on the listener being enabled.
 */
#include "scene/Bag.h"

#include <cstdio>
#include <new>

#include "communal/scribble/ScribblePattern.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

// Kind 1 is the outline, 2 the body and 3 the region map: bagPicture(2, 3) gives
// "bagDesign/bag/2/3.png". Even two 11-character numbers need only 42 of the 64 bytes.
std::string bagPicture(int id, int kind) {
    char text[64];
    std::snprintf(text, sizeof text, "bagDesign/bag/%d/%d.png", id, kind);
    return text;
}

}  // namespace

Bag* Bag::create(int id) {
    auto* bag = new (std::nothrow) Bag();
    if (!bag) return nullptr;
    bag->initWithId(id);
    bag->autorelease();
    return bag;
}

// Balances the new in initWithId. The image is no child node, so nothing else here gives up that
// reference.
Bag::~Bag() {
    if (m_pRegionMap) m_pRegionMap->release();
}

// Returns true even when pictures are missing, which is why create doesn't test the result; the
// members stay null and the touch code checks them.
bool Bag::initWithId(int id) {
    Node::init();
    m_nBagId = id;

    const std::string body = bagPicture(id, 2);
    m_pBaseSprite = Sprite::create(body);
    if (m_pBaseSprite) {
        addChild(m_pBaseSprite, -1);
    } else {
        log("%s : %s", "Bag::init", ("no bag picture " + body).c_str());
    }

    const std::string regions = bagPicture(id, 3);
    m_pPaintNode = ScribblePatternNode::create(m_pBaseSprite ? m_pBaseSprite->getContentSize() : Size(1, 1));
    if (m_pPaintNode) {
        addChild(m_pPaintNode, 0);
        m_pPaintNode->useBrush(kBrush, Scribble::kBrushSolid, 1.0f);
        m_pPaintNode->setPattern(regions);
        m_pPaintNode->setTolerance(kTolerance);
    }

    m_pOutlineSprite = Sprite::create(bagPicture(id, 1));
    if (m_pOutlineSprite) addChild(m_pOutlineSprite, 1);

    // Held with its own reference for the bag's whole life, because _touchBegin reads a pixel from
    // it for a touch on the body.
    m_pRegionMap = new (std::nothrow) Image();
    if (m_pRegionMap && !m_pRegionMap->initWithImageFile(regions))
        log("%s : %s", "Bag::init", ("no region map " + regions + "; the bag cannot be painted").c_str());

    m_pTouchListener = EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    // The handlers capture a bare this, so the listener must not outlive the bag; it is registered
    // with the bag as its scene graph node.
    m_pTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return _touchBegin(t, e); };
    m_pTouchListener->onTouchMoved = [this](Touch* t, Event* e) { _touchMove(t, e); };
    m_pTouchListener->onTouchEnded = [this](Touch* t, Event* e) { _touchEnd(t, e); };
    m_pTouchListener->onTouchCancelled = [this](Touch* t, Event* e) { _touchCancel(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_pTouchListener, this);

    setEnableScribble(false);
    return true;
}

void Bag::setEnableScribble(bool enable) {
    if (m_pTouchListener) m_pTouchListener->setEnabled(enable);
}

// Tests the body's whole rectangle in its own space, so the bag's position and scale are accounted
// for. Transparent corners count as inside, unlike in _touchBegin.
bool Bag::isPointInBag(const Vec2& worldPoint) const {
    if (!m_pBaseSprite) return false;
    const Vec2 p = m_pBaseSprite->convertToNodeSpace(worldPoint);
    const Size size = m_pBaseSprite->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

// Returns a reference, so the empty size has to be static to outlive the call.
const Size& Bag::getContentSize() const {
    static const Size s_none;
    return m_pBaseSprite ? m_pBaseSprite->getContentSize() : s_none;
}

bool Bag::_touchBegin(Touch* touch, Event*) {
    // Reset first, so that a refused touch leaves the flag false whichever way the method ends.
    m_bPainting = false;
    if (!m_pBaseSprite || !m_pPaintNode) return false;
    const Vec2 p = m_pBaseSprite->convertToNodeSpace(touch->getLocation());
    const Size size = m_pBaseSprite->getContentSize();
    if (p.x >= 0 && p.x <= size.width && p.y >= 0 && p.y <= size.height) {
        // An image that failed to load answers transparent black here.
        const Color4B colour = ScribbleUtil::getColor(m_pRegionMap, p);
        if (colour.a != 0) {
            m_bPainting = true;
            // Turns bytes into the 0 to 1 range: 255 becomes 1.0 and 51 becomes 0.2. The colour
            // must be set before paint, since it selects the region for this stamp.
            m_pPaintNode->setPatternColor(Color4F(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                                  colour.a / 255.0f));
            m_pPaintNode->paint(touch->getLocation());
        }
    }
    return m_bPainting;
}

void Bag::_touchMove(Touch* touch, Event*) {
    // Painting from the previous to the current point joins the samples of a fast drag into one
    // stroke.
    if (m_bPainting && m_pPaintNode) m_pPaintNode->paint(touch->getPreviousLocation(), touch->getLocation());
}

void Bag::_touchEnd(Touch*, Event*) {
    if (m_fnTouchEnded) m_fnTouchEnded();
}

void Bag::_touchCancel(Touch* touch, Event* event) { _touchEnd(touch, event); }
