// The spa's tool rules played through the real dispatcher and clock: eyes
// closing for a use and opening after it, the voice lines with their quiet
// periods, washers handing their bubbles to the rinse, water drops, the
// pimples, the tweezers and the dullness on a page change.
#include <gtest/gtest.h>

#include "SpaFixture.h"
#include "communal/tool_core/ToolManager.h"
#include "effect/MyBubbleLogics.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace spa_test {
namespace {

const char* const kV1 = "sound/model/Spa/spa_hmm,your hands feel so soft.mp3";
const char* const kV2 = "sound/model/Bath/bath_be careful with my eyes.mp3";
const char* const kV3 = "sound/model/Spa/spa_smells like berry icecream.mp3";
const char* const kV4 = "sound/model/Spa/spa_dark circles don't look good in pictiures.mp3";
const char* const kV5 = "sound/model/Spa/spa_this is so much better.mp3";
const char* const kV6 = "sound/model/Make/make_it is so different.mp3";

class SpaRulesTest : public SpaTest {
protected:
    // The sprites on the UI layer at the top z-order (pus, flying masks).
    std::vector<Sprite*> topSprites() const {
        std::vector<Sprite*> out;
        for (Node* c : spa->getUILayer()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c); s && s->getLocalZOrder() == 32767) out.push_back(s);
        return out;
    }
};

TEST_F(SpaRulesTest, AUseClosesTheEyesAndItsEndOpensThemAndRestartsTheBlink) {
    ASSERT_NE(start(), nullptr);
    Tool* washer = tool(1, 2);
    pull(washer, Vec2(320, 600));
    EXPECT_EQ(opacity("h_close_eye"), 255);
    EXPECT_FALSE(blinkArmed());
    EXPECT_FALSE(model()->getAnimation()->isPlaying());
    EXPECT_EQ(voiceCount({kV1, kV2}), 1);
    h->advance(5.0);  // no blink while the eyes are closed
    EXPECT_EQ(opacity("h_close_eye"), 255);
    release();
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
    h->advance(2.9);
    EXPECT_NE(model()->getAnimation()->getCurrentMovementID(), "Animation1");
    h->advance(0.2);
    EXPECT_EQ(model()->getAnimation()->getCurrentMovementID(), "Animation1");

    // A tool with no rule of its own (the cotton pad) opens the eyes too.
    pull(tool(1, 4), Vec2(320, 600));
    EXPECT_EQ(opacity("h_close_eye"), 255);
    release();
    EXPECT_EQ(opacity("h_close_eye"), 0);
    EXPECT_TRUE(blinkArmed());
}

TEST_F(SpaRulesTest, WashersHandTheirBubblesToTheRinse) {
    ASSERT_NE(start(), nullptr);
    auto* rinse = dynamic_cast<MyLogic_2*>(tool(1, 5)->m_pLogic);
    ASSERT_NE(rinse, nullptr);
    for (int i = 1; i <= 3; ++i) {
        use(tool(1, i));
        EXPECT_TRUE(tool(1, i)->m_pLogic->m_vResults.empty()) << i;
        EXPECT_EQ(rinse->m_vResults.size(), static_cast<size_t>(i)) << i;
    }
}

TEST_F(SpaRulesTest, EachToolSaysItsLineAtTheStartOfAUseAndNotAgainInItsQuietPeriod) {
    const struct {
        int page, index;
        const char* line;
    } cases[] = {{2, 1, kV1}, {4, 1, kV3}, {6, 1, kV4}, {7, 1, kV5}};
    for (const auto& c : cases) {
        ASSERT_NE(start(), nullptr);
        goPage(c.page);
        engine::SimpleAudioEngine::getInstance()->clearRecord();
        pull(tool(c.page, c.index), Vec2(320, 600));
        EXPECT_EQ(effectCount(c.line), 1) << c.page << "," << c.index;
        release();
        use(tool(c.page, c.index));  // the quiet period is 10 s at least
        EXPECT_EQ(effectCount(c.line), 1) << c.page << "," << c.index;
        h->runScene(Scene::create());
        h->advance(200);  // every quiet period ends
    }
}

TEST_F(SpaRulesTest, SoundsPlayedOnceAtTheStartOrEndOfAUse) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    use(tool(3, 2));
    use(tool(3, 2));
    EXPECT_EQ(effectCount(kV5), 2);
    goPage(7);
    pull(tool(7, 2), Vec2(320, 600));
    EXPECT_EQ(effectCount("sound/tool/magic.mp3"), 1);
    EXPECT_EQ(effectCount(kV6), 0);
    release();
    EXPECT_EQ(effectCount(kV6), 1);
}

TEST_F(SpaRulesTest, ARinseBringsWaterDropsThatGoThreeSecondsLater) {
    for (auto [page, index] : {std::pair{1, 5}, std::pair{2, 2}, std::pair{4, 2}}) {
        ASSERT_NE(start(), nullptr);
        goPage(page);
        use(tool(page, index));
        EXPECT_LT(opacity("water_drop"), 20) << page;
        h->advance(0.5);
        EXPECT_GT(opacity("water_drop"), 0) << page;
        EXPECT_LT(opacity("water_drop"), 255) << page;
        h->advance(0.55);
        EXPECT_EQ(opacity("water_drop"), 255) << page;
        h->advance(1.9);  // 2.95 s after the release
        EXPECT_EQ(opacity("water_drop"), 255) << page;
        h->advance(0.55);
        EXPECT_GT(opacity("water_drop"), 0) << page;
        EXPECT_LT(opacity("water_drop"), 255) << page;
        h->advance(0.55);
        EXPECT_EQ(opacity("water_drop"), 0) << page;
    }
}

TEST_F(SpaRulesTest, APimplePopsOnceAndShowsItsMarkOnEveryReport) {
    ASSERT_NE(start(), nullptr);
    goPage(3);
    spa->hideBone("pimple_marks_3");
    Tool* squeezer = tool(3, 1);
    pull(squeezer, Vec2(320, 600), 1);  // one report
    EXPECT_EQ(opacity("pimple_marks_3"), 255);
    EXPECT_EQ(model()->getBone("doudou_3")->getTag(), SpaScene::kPusTag);
    ASSERT_EQ(topSprites().size(), 1u);
    Sprite* pus = topSprites()[0];
    EXPECT_EQ(pus->getContentSize(), Size(24, 24));
    EXPECT_EQ(pus->getPosition(), centreOf(display("doudou_3")));
    EXPECT_LT(pus->getScale(), 0.5);  // one frame into its growth
    const int ouch = voiceCount({"sound/model/Spa/spa_ouch,it hurts.mp3", "sound/model/Spa/spa_ouch.mp3"});
    EXPECT_EQ(ouch, 1);
    // More reports: the mark again, no second pus or voice.
    spa->hideBone("pimple_marks_3");
    h->touchMove(finger.x + 5, finger.y);
    h->touchMove(finger.x + 10, finger.y);
    EXPECT_EQ(opacity("pimple_marks_3"), 255);
    EXPECT_EQ(topSprites().size(), 1u);
    EXPECT_EQ(voiceCount({"sound/model/Spa/spa_ouch,it hurts.mp3", "sound/model/Spa/spa_ouch.mp3"}), 1);
    h->advance(0.2);
    EXPECT_EQ(pus->getScale(), 1);
    h->advance(1.1);
    EXPECT_TRUE(topSprites().empty());
    release();

    // A hidden pimple leaves its mark alone.
    spa->hideBone("doudou_3");
    spa->hideBone("pimple_marks_3");
    use(tool(3, 1));
    EXPECT_EQ(opacity("pimple_marks_3"), 0);

    // A name without "_" only writes a line.
    spaReport() = "pimple";
    h->log().clear();
    use(tool(3, 1));
    EXPECT_TRUE(h->log().contains("痘痘和痘印骨骼的名称可能有问题"));
    EXPECT_TRUE(topSprites().empty());
}

TEST_F(SpaRulesTest, TweezersPlayTheirPicturesTwiceAndGoBackToTheirOwn) {
    ASSERT_NE(start(), nullptr);
    goPage(6);
    Tool* tweezers = tool(6, 2);
    // Every report clips; a report while the pictures play does not start
    // them again, so the tool's own picture comes back.
    pull(tweezers, Vec2(320, 600), 1);
    EXPECT_EQ(effectCount("sound/tool/eyebrowclip_use.mp3"), 2);
    release();
    h->step();
    EXPECT_EQ(tweezers->m_pUseImg->getContentSize(), Size(60, 141));
    h->advance(0.2);
    EXPECT_EQ(tweezers->m_pUseImg->getContentSize(), Size(60, 142));
    h->advance(0.65);
    EXPECT_EQ(tweezers->m_pUseImg->getContentSize(), Size(60, 80));
}

TEST_F(SpaRulesTest, TheDullnessGoesWhenTheBarLeavesForAnyPageButTheFirst) {
    ASSERT_NE(start(), nullptr);
    spa->showBone("facial_dullness");
    goPage(2);
    goPage(1);
    h->advance(0.3);
    EXPECT_EQ(opacity("facial_dullness"), 0);
    spa->showBone("facial_dullness");
    goPage(2);
    h->advance(0.3);
    spa->showBone("facial_dullness");
    goPage(1);
    h->advance(0.5);
    EXPECT_EQ(opacity("facial_dullness"), 255);
}

}  // namespace
}  // namespace spa_test
