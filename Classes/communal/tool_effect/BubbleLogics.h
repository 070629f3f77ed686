// Bubble and rinse logics: washing leaves soap bubbles on the model's skin
// where the tool passes, rinsing takes them away where the water passes.
//
// Rules:
// - Logic_3 copies the picture of one bone's display (an armature skin) into
//   memory once per refresh, with the display's world rectangle, and makes
//   a bubble at the previous position of each move that lies on an opaque
//   pixel of that picture (alpha above 0). Bubbles are children of the
//   logic node (the care scene's content layer) and belong to the logic's
//   results. A gate lets a new bubble come only 0.02 s after the last one.
// - Rectangle and picture are measured at refresh; if the model moves later
//   they keep their old place. A refresh that stops early (no bone, no skin)
//   leaves no rectangle and no picture: the skin test is false everywhere.
// - The skin test: column = x - rectangle min x, row = picture height -
//   (y - rectangle min y), rows from the top; outside the picture is not
//   opaque.
// - Logic_4 rinses: from a press to its end, every 0.3 s it removes the
//   bubbles of its results whose picture (its world bounding box, as the
//   player sees it) contains one of 20 points on the line of slope 1 that
//   ends at the latest touch position, the water running down to the left
//   from there; at most 10 per tick.
//   A care scene hands it a washer's bubbles with addNode.
// - Timers are the logic's own and go with it.
// Main thread only.
#pragma once

#include <string>

#include "communal/tool_effect/OperateLogic.h"
#include "engine/base/Math.h"
#include "engine/base/Vector.h"

namespace engine {
class Armature;
class Bone;
class Image;
class Node;
class Sprite;
}  // namespace engine

namespace bubble_support {
// Whether the node's picture (its content rectangle mapped to the world,
// scale included) contains one of `samples` points (t = k / samples,
// k = 1 .. samples) of the slope-1 line through p: (t p.x, t p.x + p.y -
// p.x).
bool crossesStroke(engine::Node* node, const engine::Vec2& p, int samples);
// Removes from `results` (first to last, each once) up to 10 bubbles that
// the stroke at p crosses; each shrinks to 0.1 over `shrink` seconds and
// then leaves its parent.
void rinse(engine::Vector<engine::Node*>& results, const engine::Vec2& p, int samples, float shrink);
// Appends the nodes not yet in `results`, then empties `nodes`.
void takeOver(engine::Vector<engine::Node*>& results, engine::Vector<engine::Node*>& nodes);
// Every result fades out over `seconds` and leaves its parent; the list is
// emptied.
void fadeAway(engine::Vector<engine::Node*>& results, float seconds);
}  // namespace bubble_support

class Logic_3 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_3);
    ~Logic_3() override;
    bool init() override;
    void dataRefresh() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void touchEnd(engine::Vec2 point) override;
    void clearResults() override;

    void readSpritePixels(engine::Sprite* sprite);
    bool isInRect(engine::Vec2 point);
    void createBubbles(engine::Vec2 point);
    // Timer step: opens the bubble gate.
    void canCreateBubbles(float dt);

    engine::Armature* m_pArmature = nullptr;
    bool m_bCanCreate = false;
    engine::Rect m_skinRect;
    std::string m_bubbleFile;
    engine::Image* m_pSkinImage = nullptr;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;

protected:
    // The refresh steps every bubble logic shares: the base's, the bubble
    // picture, the armature and the bone (null, with the assertion line
    // naming `file` and `line`, when the armature lacks it). Forgets the
    // previous rectangle and picture first.
    engine::Bone* refreshBone(const char* file, int line);
    // Keeps the picture drawn into a new canvas of w x h as the skin image.
    void keepPixels(engine::Sprite* drawn, int w, int h);
    void forgetSkin();
};

class Logic_4 : public OperateLogic {
public:
    RUNTIME_DECLARE(Logic_4);
    ~Logic_4() override;
    bool init() override;
    void dataRefresh() override;
    void touchDown(engine::Vec2 point) override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    void touchEnd(engine::Vec2 point) override;
    void clearResults() override;

    void addNode(engine::Vector<engine::Node*>& nodes);
    void checkBubbles(float dt);
    bool isCrossRect(engine::Node* node, engine::Vec2 point);

    engine::Vec2 m_touchPos;

protected:
    void startRinse(engine::Vec2 point, float interval);
};
