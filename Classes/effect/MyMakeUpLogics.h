// The game's own make-up painters: Logic_10, except that every press
// selects the tool's own brush picture again (brush type solid for
// MyLogic_4, premultiplied for MyLogic_4_s, straight alpha for
// MyLogic_4_s_alpha), and that updateIndex switches the painter's target
// at once, before any press. Main thread only; see MakeUpLogics.h.
#pragma once

#include "communal/tool_effect/MakeUpLogics.h"

class MyLogic_4 : public Logic_10 {
public:
    RUNTIME_DECLARE(MyLogic_4);
    bool init() override;
    void touchDown(engine::Vec2 point) override;
    void updateIndex(int index) override;
};

class MyLogic_4_s : public Logic_10 {
public:
    RUNTIME_DECLARE(MyLogic_4_s);
    bool init() override;
    void touchDown(engine::Vec2 point) override;
    void updateIndex(int index) override;
};

class MyLogic_4_s_alpha : public Logic_10 {
public:
    RUNTIME_DECLARE(MyLogic_4_s_alpha);
    bool init() override;
    void touchDown(engine::Vec2 point) override;
    void updateIndex(int index) override;
};
