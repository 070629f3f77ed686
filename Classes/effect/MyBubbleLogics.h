// The game's own bubble and rinse logics.
//
// - MyLogic_1: bubbles on any sprite display of the bone, its rectangle and
//   picture scaled by the bone's scale from the armature file; no gate, a
//   bubble with every move whose previous position is on opaque skin, while
//   the logic holds 150 results or fewer (so 151 at most); each grows over
//   0.1 s to a random size 0.5, 0.6 .. 1.4 (lrand48, never seeded).
// - MyLogic_5: the same without scaling and without a cap.
// - MyLogic_e4: Logic_4 rinsing every 0.1 s.
// - MyLogic_2: Logic_2's erasing plus a rinse every 0.1 s on 50 points of
//   the stroke line; rinsed bubbles shrink over 0.2 s; cleared ones fade
//   over 0.1 s.
// Both scaled copies draw the display's current sprite frame, so parts of a
// sprite sheet work. Timers go with their logic. Main thread only.
#pragma once

#include "communal/tool_effect/BubbleLogics.h"
#include "communal/tool_effect/PaintingLogics.h"

class MyLogic_1 : public Logic_3 {
public:
    RUNTIME_DECLARE(MyLogic_1);
    void dataRefresh() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    virtual void createBubbles(engine::Vec2 point);

    void readSpritePixels(engine::Sprite* sprite, float scaleX, float scaleY);
};

class MyLogic_5 : public Logic_3 {
public:
    RUNTIME_DECLARE(MyLogic_5);
    void dataRefresh() override;
    void touchMove(engine::Vec2 previous, engine::Vec2 current) override;
    virtual void createBubbles(engine::Vec2 point);

    void readSpritePixels(engine::Sprite* sprite);
};

class MyLogic_e4 : public Logic_4 {
public:
    RUNTIME_DECLARE(MyLogic_e4);
    bool init() override;
    void touchDown(engine::Vec2 point) override;
};

class MyLogic_2 : public Logic_2 {
public:
    RUNTIME_DECLARE(MyLogic_2);
    ~MyLogic_2() override;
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
};
