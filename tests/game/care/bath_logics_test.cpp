// The bath with the game's own logics in its tool table (the names the
// shipped table uses): the bubble logic's washers leave bubbles on the
// skin that the rinse logic of the shower takes over, and the stroke logic
// of the dryer, towel and cream reports the moves and ends the bath rules
// listen to; the hair product's foam passes to the second shower likewise.
#include <gtest/gtest.h>

#include "BathFixture.h"
#include "communal/tool_effect/BubbleLogics.h"

using namespace engine;

namespace care_test {
namespace {

class BathLogicsTest : public BathTest {
protected:
    void SetUp() override {
        BathTest::SetUp();
        std::string t = kTableHeader;
        t += row(1);
        for (int i = 0; i < 3; ++i) t += row(1, "none", "", "none", "none");
        t += row(1) + row(1);
        for (int i = 0; i < 4; ++i) t += row(2);
        for (int i = 0; i < 3; ++i) t += row(3, "Logic_3", "h_model1");
        t += row(3) + row(3, "Logic_4", "h_model1");
        t += row(4, "Logic_3", "wet_hair") + row(4, "Logic_4", "wet_hair");
        t += row(5, "Logic_7", "wet_hair") + row(5, "Logic_7", "towel_on_hair1") + row(5, "none", "", "none", "none");
        t += row(6) + row(7, "Logic_7", "cream");
        put("content/bath/BathConfig.csv", t);
    }
};

TEST_F(BathLogicsTest, WasherBubblesOnTheSkinPassToTheShowersRinse) {
    ASSERT_NE(start(), nullptr);
    // Bring the face (bone "h_model1", a 300 x 400 opaque skin) to the
    // middle of the window and let the washer measure it there.
    model()->setPositionY(400);
    h->step();
    Tool* washer = tool(3, 1);
    ASSERT_NE(dynamic_cast<Logic_3*>(washer->m_pLogic), nullptr);
    washer->m_pLogic->dataRefresh();
    goPage(3);
    pull(washer, Vec2(320, 480));
    for (int i = 0; i < 20; ++i) moveTo(finger + Vec2(i % 2 ? 12 : -12, 4));
    const size_t bubbles = washer->m_pLogic->m_vResults.size();
    EXPECT_GT(bubbles, 0u);
    release();
    auto* rinse = dynamic_cast<Logic_4*>(tool(3, 5)->m_pLogic);
    ASSERT_NE(rinse, nullptr);
    EXPECT_EQ(rinse->m_vResults.size(), bubbles);
    EXPECT_TRUE(washer->m_pLogic->m_vResults.empty());
    EXPECT_FALSE(bath->isBoneShow("h_close_eye"));
}

TEST_F(BathLogicsTest, TheHairProductsFoamPassesToTheSecondShowerWhichRinsesItAway) {
    // Wet hair large enough to lather, and magenta foam to see it by.
    putPicture("studio/animation/bath/model/model1/wet_hair.png", 300, 300);
    putPicture("content/bath/bubble.png", 16, 16, 255, 0, 255);
    ASSERT_NE(start(), nullptr);
    Tool* shampoo = tool(4, 1);
    ASSERT_NE(dynamic_cast<Logic_3*>(shampoo->m_pLogic), nullptr);
    goPage(4);
    pull(shampoo, centreOf(display("wet_hair")));
    for (int i = 0; i < 12; ++i) moveTo(finger + Vec2(i % 2 ? 20 : -20, 3));
    release();
    auto* rinse = dynamic_cast<Logic_4*>(tool(4, 2)->m_pLogic);
    ASSERT_NE(rinse, nullptr);
    ASSERT_GT(rinse->m_vResults.size(), 0u);
    EXPECT_TRUE(shampoo->m_pLogic->m_vResults.empty());
    h->advance(0.4);  // grown
    std::vector<Vec2> foam;
    for (Node* bubble : rinse->m_vResults) {
        foam.push_back(centreOf(bubble));
        EXPECT_TRUE(magentaSeenOn(bubble));
    }

    // The second shower held still on the lower left of a bubble rinses
    // that bubble; held on each bubble in turn it rinses them all, and let
    // go, the hair is seen without foam.
    Node* first = rinse->m_vResults.at(0);
    pull(tool(4, 2), foam.front() - Vec2(5, 5));
    h->advance(0.35);
    EXPECT_FALSE(rinse->m_vResults.contains(first));
    for (const Vec2& at : foam) {
        moveTo(at);
        h->advance(0.35);
    }
    release();
    h->advance(0.5);
    EXPECT_TRUE(rinse->m_vResults.empty());
    for (const Vec2& at : foam) {
        const Color3B c = seenAt(at);
        EXPECT_FALSE(c.r > 200 && c.g < 60 && c.b > 200) << at.x << "," << at.y;
    }
}

TEST_F(BathLogicsTest, TheStrokeLogicDrivesTheDryerTowelAndCream) {
    ASSERT_NE(start(), nullptr);
    goPage(5);
    pull(tool(5, 1), Vec2(320, 480));
    for (int step = 0; bath->getDryerMoves() < 29; ++step) {
        ASSERT_LT(step, 200) << "the dryer stopped counting at " << bath->getDryerMoves();
        moveTo(finger + Vec2(finger.x < 320 ? 5 : -5, 0));
    }
    moveTo(finger + Vec2(finger.x < 320 ? 5 : -5, 0));
    release();
    h->advance(0.5);
    EXPECT_EQ(display("mess_hair")->getOpacity(), 255);

    pull(tool(5, 2), Vec2(320, 480));
    release();
    h->advance(0.5);
    EXPECT_EQ(display("towel_on_hair1")->getOpacity(), 255);
    EXPECT_EQ(display("mess_hair")->getOpacity(), 0);

    display("cream")->setOpacity(0);
    goPage(7);
    pull(tool(7, 1), Vec2(320, 480));
    release();
    h->advance(0.35);
    EXPECT_EQ(display("cream")->getOpacity(), 255);
}

}  // namespace
}  // namespace care_test
