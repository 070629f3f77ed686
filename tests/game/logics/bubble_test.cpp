// Bubble and rinse logics through whole presses: bubbles only where the
// bone's picture is opaque (the previous position of each move decides),
// the bubble gate, the app variants' cap and random sizes, bubbles handed
// from the washer to the rinser on "logic_done", rinse ticks that take ten
// at a time, and the failures that leave a washer without skin.
#include <gtest/gtest.h>

#include <cmath>

#include "LogicsFixture.h"
#include "communal/tool_effect/BubbleLogics.h"
#include "effect/MyBubbleLogics.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace logics_test {
namespace {

class BubbleTest : public LogicsTest {
protected:
    void SetUp() override {
        LogicsTest::SetUp();
        putPicture("bath/bubble.png", 8, 8);
    }
    // Moves one frame each, with time for the bubble gate in between.
    void movesWithPauses(const std::vector<Vec2>& points) {
        for (const Vec2& p : points) {
            h->touchMove(p.x, p.y);
            h->advance(0.05);
        }
    }
    std::vector<Vec2> positions(const Vector<Node*>& nodes) const {
        std::vector<Vec2> out;
        for (Node* n : nodes) out.push_back(n->getPosition());
        return out;
    }
    // A bubble made by hand at a world point of the content layer.
    Sprite* bubbleAt(const Vec2& p) {
        Sprite* s = Sprite::create("bath/bubble.png");
        s->setPosition(p);
        content->addChild(s);
        return s;
    }
};

// The "half" bone's picture: world (190..210, 395..405), opaque for x < 200.
TEST_F(BubbleTest, BubblesGrowOnlyOnOpaqueSkinAtThePreviousPosition) {
    Tool* tool = makeTool(Vec2(195, 400), "Logic_3", record("half", "bath/bubble.png"));
    auto* logic = dynamic_cast<Logic_3*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_skinRect, Rect(190, 395, 20, 10));
    EXPECT_EQ(logic->m_nImageWidth, 20);
    EXPECT_EQ(logic->m_nImageHeight, 10);
    EXPECT_EQ(logic->m_bubbleFile, "bath/bubble.png");

    press({Vec2(195, 400)});
    movesWithPauses({Vec2(197, 400), Vec2(203, 400), Vec2(206, 400), Vec2(196, 400), Vec2(185, 400),
                     Vec2(180, 400)});
    // From 195 and 197 (opaque), not from 203 or 206 (transparent), from 196
    // although the finger went on out of the picture, not from 185 (outside).
    EXPECT_EQ(positions(logic->m_vResults), (std::vector<Vec2>{Vec2(195, 400), Vec2(197, 400), Vec2(196, 400)}));
    for (Node* b : logic->m_vResults) {
        EXPECT_EQ(b->getParent(), content);
        EXPECT_EQ(b->getLocalZOrder(), 0);
    }
    h->advance(0.3);
    EXPECT_NEAR(logic->m_vResults.at(0)->getScaleX(), 1.0, 1e-6);  // grown from 0.1
    EXPECT_TRUE(heard.empty());
    h->touchUp(180, 400);
    EXPECT_EQ(events(), std::vector<std::string>{"logic_done half"});
    EXPECT_EQ(heard[0].tool, tool);

    // The skin test on its own: edges, rows from the top.
    EXPECT_TRUE(logic->isInRect(Vec2(190, 405)));   // top-left corner: row 0
    EXPECT_FALSE(logic->isInRect(Vec2(190, 395)));  // bottom edge: row 10, outside the picture
    EXPECT_FALSE(logic->isInRect(Vec2(210, 400)));  // right edge
    EXPECT_FALSE(logic->isInRect(Vec2(200.5, 400)));
    EXPECT_TRUE(logic->isInRect(Vec2(199.5, 396)));
}

TEST_F(BubbleTest, TheGateLetsABubbleComeOnlyAfterItsTimerHasFired) {
    Tool* tool = makeTool(Vec2(195, 400), "Logic_3", record("half", "bath/bubble.png"));
    press({Vec2(195, 400)});
    h->touchMove(194, 400);  // bubble at 195
    h->touchMove(193, 400);  // one frame later: the gate is still shut
    EXPECT_EQ(tool->m_pLogic->m_vResults.size(), 1u);
    h->touchMove(192, 400);  // two frames after the bubble: open again
    EXPECT_EQ(positions(tool->m_pLogic->m_vResults), (std::vector<Vec2>{Vec2(195, 400), Vec2(193, 400)}));
    h->touchUp(192, 400);
}

TEST_F(BubbleTest, TheWashersBubblesGoToTheRinserWhichRemovesThemWhereTheWaterPasses) {
    Tool* washer = makeTool(Vec2(195, 400), "Logic_3", record("half", "bath/bubble.png"));
    Tool* rinser = makeTool(Vec2(450, 700), "Logic_4", record(""));
    auto* rinse = dynamic_cast<Logic_4*>(rinser->m_pLogic);
    ASSERT_NE(rinse, nullptr);
    onEvent = [&](const std::string& event, LogicData* data) {
        if (event == "logic_done" && data->tool == washer) rinse->addNode(washer->m_pLogic->m_vResults);
    };
    press({Vec2(195, 400)});
    movesWithPauses({Vec2(197, 400), Vec2(199, 400), Vec2(150, 400)});
    h->touchUp(150, 400);
    EXPECT_TRUE(washer->m_pLogic->m_vResults.empty());
    ASSERT_EQ(rinse->m_vResults.size(), 3u);
    Vector<Node*> bubbles;  // kept to look at them after they go
    for (Node* b : rinse->m_vResults) bubbles.pushBack(b);

    // Water elsewhere rinses nothing.
    press({Vec2(450, 700), Vec2(400, 650)});
    h->advance(0.7);
    EXPECT_EQ(rinse->m_vResults.size(), 3u);
    // At (198, 402) the stroke line ends on all three bubbles (8 x 8 about
    // x 195, 197 and 199, y 400).
    h->touchMove(198, 402);
    h->advance(0.31);
    EXPECT_TRUE(rinse->m_vResults.empty());
    for (Node* b : bubbles) EXPECT_EQ(b->getParent(), content);  // shrinking first
    EXPECT_LT(bubbles.at(0)->getScaleX(), 1.0);
    h->advance(0.35);
    for (Node* b : bubbles) EXPECT_EQ(b->getParent(), nullptr);
    h->touchUp(198, 402);
    EXPECT_EQ(events(), std::vector<std::string>{"logic_done half"});  // the rinser reports nothing
}

TEST_F(BubbleTest, ARinseTickTakesTenBubblesAtATime) {
    struct Case {
        const char* logic;
        double interval;
    };
    for (const Case& c : {Case{"Logic_4", 0.3}, Case{"MyLogic_e4", 0.1}, Case{"MyLogic_2", 0.1}}) {
        SCOPED_TRACE(c.logic);
        Tool* rinser = makeTool(Vec2(450, 700), c.logic, record("nose"));
        Vector<Node*> given;
        for (int i = 0; i < 25; ++i) given.pushBack(bubbleAt(Vec2(195, 400)));
        given.pushBack(bubbleAt(Vec2(100, 100)));  // not under the stroke
        if (auto* l4 = dynamic_cast<Logic_4*>(rinser->m_pLogic))
            l4->addNode(given);
        else
            dynamic_cast<MyLogic_2*>(rinser->m_pLogic)->addNode(given);
        EXPECT_TRUE(given.empty());
        Vector<Node*>& results = rinser->m_pLogic->m_vResults;
        ASSERT_EQ(results.size(), 26u);

        press({Vec2(450, 700), Vec2(198, 402)});
        // The first tick comes one interval after the use started; the
        // wiggle and the move took three frames of it.
        h->advance(c.interval - 3.0 / 60 + 0.01);
        EXPECT_EQ(results.size(), 16u);
        h->advance(c.interval);
        EXPECT_EQ(results.size(), 6u);
        h->advance(c.interval);
        EXPECT_EQ(results.size(), 1u);
        EXPECT_EQ(results.at(0)->getPosition(), Vec2(100, 100));
        h->touchUp(198, 402);
        resetTools();
    }
}

TEST_F(BubbleTest, TheStrokeLineSamplesEndAtTheTouch) {
    Tool* rinser = makeTool(Vec2(450, 700), "Logic_4", record(""));
    auto* l4 = dynamic_cast<Logic_4*>(rinser->m_pLogic);
    Tool* both = makeTool(Vec2(450, 500), "MyLogic_2", record(""));
    auto* m2 = dynamic_cast<MyLogic_2*>(both->m_pLogic);
    struct Case {
        Vec2 at;
        Size size;
        bool logic4, myLogic2;
    };
    // Touch (200, 500): Logic_4 samples (10, 310), (20, 320) .. (200, 500);
    // MyLogic_2 samples every 4 points, from (4, 304) (so not (10, 310)).
    const Case cases[] = {
        {Vec2(10, 310), Size(0, 0), true, false},      {Vec2(200, 500), Size(1, 1), true, true},
        {Vec2(5, 305), Size(4, 4), false, true},      {Vec2(0, 300), Size(1, 1), false, false},
        {Vec2(11, 311), Size(8, 8), false, true},     {Vec2(201, 501), Size(5, 5), false, false},
        {Vec2(100, 300), Size(50, 50), false, false}, {Vec2(95, 395), Size(10, 10), true, true},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setPosition(c.at);
        EXPECT_EQ(l4->isCrossRect(n, Vec2(200, 500)), c.logic4) << c.at.x << "," << c.at.y;
        EXPECT_EQ(m2->isCrossRect(n, Vec2(200, 500)), c.myLogic2) << c.at.x << "," << c.at.y;
    }
    // A bubble's rectangle is its picture as drawn (8 x 8 about its centre,
    // scaled with it): a touch on any part of it rinses it.
    Sprite* s = bubbleAt(Vec2(203, 503));  // (199..207, 499..507): the touch on its lower left
    EXPECT_TRUE(l4->isCrossRect(s, Vec2(200, 500)));
    EXPECT_TRUE(m2->isCrossRect(s, Vec2(200, 500)));
    s->setPosition(Vec2(205, 505));  // (201..209, 501..509): up and right of the line's end
    EXPECT_FALSE(l4->isCrossRect(s, Vec2(200, 500)));
    s->setScale(3);  // (193..217, 493..517)
    EXPECT_TRUE(l4->isCrossRect(s, Vec2(200, 500)));
}

TEST_F(BubbleTest, AddNodeAddsOnlyNewBubblesAndAlwaysEmptiesTheGivenList) {
    Tool* rinser = makeTool(Vec2(450, 700), "Logic_4", record(""));
    auto* l4 = dynamic_cast<Logic_4*>(rinser->m_pLogic);
    Sprite* a = bubbleAt(Vec2(1, 1));
    Sprite* b = bubbleAt(Vec2(2, 2));
    Vector<Node*> first;
    first.pushBack(a);
    l4->addNode(first);
    Vector<Node*> second;
    second.pushBack(a);
    second.pushBack(b);
    l4->addNode(second);
    EXPECT_TRUE(second.empty());
    ASSERT_EQ(l4->m_vResults.size(), 2u);
    EXPECT_EQ(l4->m_vResults.at(0), a);
    EXPECT_EQ(l4->m_vResults.at(1), b);
}

TEST_F(BubbleTest, ClearResultsFadesTheBubblesAway) {
    struct Case {
        const char* logic;
        double fade;
    };
    for (const Case& c : {Case{"Logic_3", 0.3}, Case{"Logic_4", 0.3}, Case{"MyLogic_2", 0.1}}) {
        SCOPED_TRACE(c.logic);
        Tool* tool = makeTool(Vec2(450, 700), c.logic, record("nose"));
        Sprite* bubble = bubbleAt(Vec2(5, 5));
        tool->m_pLogic->addResult(bubble);
        bubble->retain();
        tool->m_pLogic->clearResults();
        EXPECT_TRUE(tool->m_pLogic->m_vResults.empty());
        h->advance(c.fade / 2);
        EXPECT_EQ(bubble->getParent(), content);
        EXPECT_LT(bubble->getOpacity(), 255);
        h->advance(c.fade / 2 + 0.05);
        EXPECT_EQ(bubble->getParent(), nullptr);
        bubble->release();
        resetTools();
    }
}

// "big": bone at (0, -100) scaled 2 x 3 with the half-opaque picture: world
// (180..220, 185..215), opaque for x < 200.
TEST_F(BubbleTest, TheScaledVariantFollowsTheBoneScaleAndStopsAt151Bubbles) {
    Tool* tool = makeTool(Vec2(185, 200), "MyLogic_1", record("big", "bath/bubble.png"));
    auto* logic = dynamic_cast<MyLogic_1*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_skinRect, Rect(180, 185, 40, 30));
    EXPECT_EQ(logic->m_nImageWidth, 40);
    EXPECT_EQ(logic->m_nImageHeight, 30);
    EXPECT_TRUE(logic->isInRect(Vec2(199, 214)));
    EXPECT_FALSE(logic->isInRect(Vec2(201, 186)));

    press({Vec2(185, 200)});
    // No gate: every move from opaque skin makes a bubble.
    h->touchMove(190, 200);
    h->touchMove(210, 200);  // from 190: a bubble
    h->touchMove(185, 200);  // from 210: transparent
    EXPECT_EQ(positions(logic->m_vResults), (std::vector<Vec2>{Vec2(185, 200), Vec2(190, 200)}));
    EXPECT_EQ(logic->m_vResults.at(0)->getLocalZOrder(), -1);
    h->advance(0.12);
    for (Node* b : logic->m_vResults) {
        const double s = b->getScaleX() * 10;
        EXPECT_NEAR(s, std::round(s), 1e-6);
        EXPECT_GE(s, 5 - 1e-6);
        EXPECT_LE(s, 14 + 1e-6);
    }
    for (int i = 0; i < 160; ++i) h->touchMove(i % 2 ? 185 : 195, 200);
    EXPECT_EQ(logic->m_vResults.size(), 151u);
    h->touchUp(185, 200);
    EXPECT_EQ(events(), std::vector<std::string>{"logic_done big"});
}

TEST_F(BubbleTest, TheUnscaledVariantHasNoCap) {
    Tool* tool = makeTool(Vec2(195, 400), "MyLogic_5", record("half", "bath/bubble.png"));
    auto* logic = dynamic_cast<MyLogic_5*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->m_skinRect, Rect(190, 395, 20, 10));
    press({Vec2(195, 400)});
    for (int i = 0; i < 170; ++i) h->touchMove(i % 2 ? 195 : 197, 400);
    h->touchMove(205, 400);
    h->touchMove(206, 400);  // from 205: transparent
    EXPECT_EQ(logic->m_vResults.size(), 171u);
    h->touchUp(206, 400);
}

TEST_F(BubbleTest, WithoutBoneSkinOrBubblePictureNoBubbleComes) {
    // A bone the model lacks: the assertion line once per refresh.
    ToolBean* r = record("chin", "bath/bubble.png");
    Tool* tool = makeTool(Vec2(195, 400), "Logic_3", r);
    EXPECT_EQ(h->log().count("操作逻辑的中的骨骼名称有误"), 1);
    tool->m_pLogic->dataRefresh();
    EXPECT_EQ(h->log().count("操作逻辑的中的骨骼名称有误"), 2);
    stroke({Vec2(195, 400), Vec2(197, 400), Vec2(199, 400)});
    EXPECT_TRUE(tool->m_pLogic->m_vResults.empty());

    // A refresh that stops early forgets the skin of the one before.
    r->boneName = "half";
    tool->m_pLogic->dataRefresh();
    auto* logic = dynamic_cast<Logic_3*>(tool->m_pLogic);
    EXPECT_TRUE(logic->isInRect(Vec2(195, 400)));
    r->boneName = "chin";
    tool->m_pLogic->dataRefresh();
    EXPECT_FALSE(logic->isInRect(Vec2(195, 400)));
    EXPECT_EQ(logic->m_pSkinImage, nullptr);
    resetTools();

    // A display that is not a skin (a painter).
    makeTool(Vec2(450, 700), "Logic_2", record("half"));
    Tool* onPainter = makeTool(Vec2(195, 400), "Logic_3", record("half", "bath/bubble.png"));
    EXPECT_FALSE(dynamic_cast<Logic_3*>(onPainter->m_pLogic)->isInRect(Vec2(195, 400)));
    stroke({Vec2(195, 400), Vec2(197, 400), Vec2(199, 400)});
    EXPECT_TRUE(onPainter->m_pLogic->m_vResults.empty());
    resetTools();

    // A bubble picture that cannot be loaded: no bubble, the gate stays open.
    Tool* noPicture = makeTool(Vec2(195, 300), "Logic_3", record("cheek", "bath/none.png"));
    auto* l3 = dynamic_cast<Logic_3*>(noPicture->m_pLogic);
    stroke({Vec2(195, 300), Vec2(197, 300), Vec2(199, 300)});
    EXPECT_TRUE(l3->m_vResults.empty());
    EXPECT_TRUE(l3->m_bCanCreate);
    // Not a model.
    Tool* noModel = makeTool(Vec2(450, 700), "MyLogic_1", record("big", "bath/bubble.png"), false);
    EXPECT_FALSE(dynamic_cast<MyLogic_1*>(noModel->m_pLogic)->isInRect(Vec2(185, 200)));
}

TEST_F(BubbleTest, TheErasingRinserErasesReportsAndRinses) {
    Tool* tool = makeTool(Vec2(300, 300), "MyLogic_2", record("nose"));
    auto* logic = dynamic_cast<MyLogic_2*>(tool->m_pLogic);
    ASSERT_NE(logic, nullptr);
    ScribbleArmatureNode* p = painter("nose");
    ASSERT_NE(p, nullptr);  // the target picture laid in, as Logic_2 does
    EXPECT_EQ(painted(p->getCanvas()), 200);
    h->step();
    Sprite* bubble = bubbleAt(Vec2(297, 297));  // under the touch (300, 300)
    Vector<Node*> given;
    given.pushBack(bubble);
    logic->addNode(given);
    bubble->retain();

    press({Vec2(300, 300), Vec2(301, 300)});
    EXPECT_EQ(events(), std::vector<std::string>{"logic_begin nose"});
    h->advance(0.11);
    EXPECT_TRUE(logic->m_vResults.empty());  // rinsed within 0.1 s
    EXPECT_LT(at(p->getCanvas(), 10, 5).a, 255);  // and erased
    EXPECT_EQ(bubble->getParent(), content);
    h->advance(0.21);
    EXPECT_EQ(bubble->getParent(), nullptr);  // shrunk over 0.2 s, then gone
    h->touchUp(301, 300);
    EXPECT_EQ(events(), (std::vector<std::string>{"logic_begin nose", "logic_done nose"}));
    bubble->release();
}

}  // namespace
}  // namespace logics_test
