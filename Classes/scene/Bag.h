// Bag: the bag the player designs. One of four models, drawn as a body
// picture (z -1), a pattern paint node of the body's size (z 0) and an
// outline on top (z 1), all centred on the bag's origin.
//
// Painting: the region map "bagDesign/bag/<id>/3.png" (the same size as the
// body) tells the bag's colour regions apart. A touch that begins on an
// opaque pixel of the region map takes that pixel's colour as the region
// colour, paints one stamp and claims the touch; its moves paint strokes,
// which the paint node keeps inside that one region (tolerance 110). A
// touch outside the body picture or on a transparent pixel (alpha 0) is not
// claimed and reaches what lies beneath. The owner chooses the picture that
// painting reveals (getPaintNode()->useTarget) and turns painting on with
// setEnableScribble(true); a new bag ignores every touch.
//
// - The touch-ended callback runs at the end (or cancel) of every claimed
//   touch.
// - The bag node's own content size stays zero; getContentSize() answers
//   the body picture's size.
// - A missing picture leaves its sprite null (logged); a missing region map
//   makes every touch transparent. The region map image is owned by the bag.
// - What has been painted lives in the paint node's canvas as long as the
//   bag does, also when the bag moves to another scene.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Image;
class Touch;
class Event;
class EventListenerTouchOneByOne;
}  // namespace engine

class ScribblePatternNode;

class Bag : public engine::Node {
public:
    static Bag* create(int id);
    ~Bag() override;

    std::string getDescription() const override { return "Bag"; }

    void setEnableScribble(bool enable);
    bool isPointInBag(const engine::Vec2& worldPoint) const;
    const engine::Size& getContentSize() const override;

    ScribblePatternNode* getPaintNode() const { return m_pPaintNode; }
    engine::Sprite* getBaseSprite() const { return m_pBaseSprite; }
    engine::Sprite* getOutlineSprite() const { return m_pOutlineSprite; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return m_pTouchListener; }
    int getBagId() const { return m_nBagId; }
    bool isPainting() const { return m_bPainting; }

    // Run at the end of every touch the bag claimed.
    std::function<void()> m_fnTouchEnded;

    static constexpr const char* kBrush = "bagDesign/del_empty_brush.png";
    static constexpr int kTolerance = 110;

protected:
    Bag() = default;
    bool initWithId(int id);

    bool _touchBegin(engine::Touch* touch, engine::Event* event);
    void _touchMove(engine::Touch* touch, engine::Event* event);
    void _touchEnd(engine::Touch* touch, engine::Event* event);
    void _touchCancel(engine::Touch* touch, engine::Event* event);

    ScribblePatternNode* m_pPaintNode = nullptr;
    int m_nBagId = 0;
    engine::Sprite* m_pBaseSprite = nullptr;
    engine::Sprite* m_pOutlineSprite = nullptr;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    engine::Image* m_pRegionMap = nullptr;
    bool m_bPainting = false;
};
