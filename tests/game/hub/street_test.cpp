// The street itself: what one hub holds, the endless scroll by drag and by
// itself, the ground strip's parallax, the wrap-around of the two copies,
// the offset remembered between visits, exact positions far along the
// street, and the model, the car and the more-games sign.
#include <cmath>

#include "HubSceneFixture.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "other/ExchangeSprite.h"

using namespace engine;

namespace hub_test {
namespace {

using StreetTest = HubSceneTest;

TEST_F(StreetTest, AHubHoldsTwoIdenticalCopiesOfTheStreet) {
    StreetViewScene::s_startPos.x = 0;  // not a first visit: the street stands still
    StreetViewScene* s = enterHub();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "Map");
    EXPECT_EQ(s->getPositionY(), -88);  // the 1136 band centred in 960
    ASSERT_EQ(s->getCopyAnchors().size(), 2u);
    EXPECT_EQ(s->getCopyAnchors()[0]->getPositionX(), kOrigin);
    EXPECT_EQ(s->getCopyAnchors()[1]->getPositionX(), kOrigin - kPeriod);
    // 7 front strips, 13 scenery pieces, 8 stars, the sign's panel and 10 letters.
    ASSERT_EQ(s->getCopyItems(0).size(), 39u);
    ASSERT_EQ(s->getCopyItems(1).size(), 39u);
    for (size_t i = 0; i < 39; ++i) {
        Node* a = s->getCopyItems(0)[i];
        Node* b = s->getCopyItems(1)[i];
        EXPECT_EQ(a->getPositionX() - kPeriod, b->getPositionX()) << i;
        EXPECT_EQ(a->getPositionY(), b->getPositionY()) << i;
    }
    // The front strips lie edge to edge over one period.
    EXPECT_EQ(s->getCopyItems(0)[0]->getPosition(), Vec2(kOrigin, 88));
    EXPECT_EQ(s->getCopyItems(0)[6]->getPositionX(), kOrigin + 6000);
    // Scenery base point plus the record's offset ("moregame" is the 4th).
    EXPECT_EQ(s->getCopyItems(0)[7 + 3]->getPosition(), Vec2(kOrigin + 3579.5 + 8, 521 - 2 + 88));
    // Stars at their table places, in window terms too.
    EXPECT_EQ(star(s, 0, 7)->getPosition(), Vec2(kOrigin + 6105, 407 + 88));
    EXPECT_EQ(windowX(star(s, 0, 0)), 502);
    EXPECT_EQ(star(s, 0, 0)->getParent()->convertToWorldSpace(star(s, 0, 0)->getPosition()).y, 344);
    // The ground strip hangs from the band's top at the remembered offset.
    EXPECT_EQ(s->getBottomLayer()->getPosition(), Vec2(0, 1136));
    EXPECT_EQ(s->getBottomLayer()->getItemAnchorPoint(), Vec2(0, 1));
    // The bar with room for no banner, its map button's cross-promotion ad.
    ASSERT_NE(s->getButtonLayer(), nullptr);
    EXPECT_EQ(s->getButtonLayer()->getPosition(), Vec2(0, 88));
    EXPECT_EQ(s->getButtonLayer()->getAdsType(), kShowAdsCrosspromo);
}

TEST_F(StreetTest, MusicGoesToTheEngineAndTheNextSceneStillGetsItsTrack) {
    // The make-up track was the audio utility's current one before the hub.
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/makeup.mp3");
    enterHub();
    auto* audio = SimpleAudioEngine::getInstance();
    EXPECT_EQ(audio->musicPath(), "sound/bg/map.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    leaveHub();
    AudioUtil::getInstance()->playBackGroundMusic("sound/bg/makeup.mp3");
    EXPECT_EQ(audio->musicPath(), "sound/bg/makeup.mp3");

    // The hub's own sounds do not ask the utility's music and effect
    // switches: they play with both off.
    AudioUtil::getInstance()->closeBgMusic();
    AudioUtil::getInstance()->closeAllEffect();
    audio->clearRecord();
    StreetViewScene::s_startPos.x = static_cast<float>(320 - 972);
    enterHub();
    EXPECT_EQ(audio->musicPath(), "sound/bg/map.mp3");
    EXPECT_EQ(audio->count("playEffect", "sound/model/Home/home_Nadia.mp3"), 1);
    h->tap(320, 333);
    EXPECT_EQ(audio->count("playEffect", "sound/ui/magic.mp3"), 1);
}

TEST_F(StreetTest, FirstVisitScrollsByItselfForFifteenSecondsWithTheGroundAtItsPace) {
    StreetViewScene* s = enterHub();
    const double start = -400 - kOrigin;
    EXPECT_NEAR(innerX(s), start, 1);  // one frame of scrolling done  // one frame of scrolling done
    h->advance(7.5);
    const double half = innerX(s);
    EXPECT_LT(half, start);
    h->advance(8);
    const double target = -0.50015f * (1e7 - 640);
    EXPECT_NEAR(innerX(s), target, 1);  // about 1500 right of the street origin
    EXPECT_NEAR(half, (start + target) / 2, 20);
    // The ground followed at 15 % of the way, in the same direction.
    EXPECT_NEAR(s->getBottomLayer()->getPositionX(), -400 + 0.15 * (innerX(s) - start), 1e-6);
    const double reached = innerX(s);
    h->advance(2);
    EXPECT_EQ(innerX(s), reached);  // it stays there
    EXPECT_FALSE(s->getScrollView()->isAutoScrolling());
}

TEST_F(StreetTest, LaterVisitsStartWhereTheLastOneLeftAndDoNotScrollByThemselves) {
    StreetViewScene::s_startPos.x = 1234;
    StreetViewScene* s = enterHub();
    EXPECT_EQ(innerX(s), 1234 - kOrigin);
    EXPECT_EQ(s->getBottomLayer()->getPositionX(), 1234);
    h->advance(3);
    EXPECT_EQ(innerX(s), 1234 - kOrigin);
}

struct OffsetCase {
    double leftAt;  // street offset (inner x + 5,000,000) when the hub is left
    float remembered;
    bool nextScrollsByItself;
};

TEST_F(StreetTest, TheOffsetIsRememberedModuloThePeriod) {
    const OffsetCase cases[] = {
        {-400, -400, true},         {7000.7, 21, false},   {-7000.7, -21, false}, {13958, 0, false},
        {6978.9, 6978, false},      {-13957.5, -6978, false}, {-7379, -400, true}, {150000.25, 3441, false},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.leftAt);
        StreetViewScene::s_startPos.x = 10;
        StreetViewScene* s = enterHub();
        s->getScrollView()->setInnerContainerPosition(Vec2(c.leftAt - kOrigin, 0));
        leaveHub();
        EXPECT_EQ(StreetViewScene::s_startPos.x, c.remembered);
        s = enterHub();
        // (A first visit has made one frame of its own scrolling already.)
        const double slack = c.nextScrollsByItself ? 1 : 0;
        EXPECT_NEAR(innerX(s), c.remembered - kOrigin, slack);
        EXPECT_NEAR(s->getBottomLayer()->getPositionX(), c.remembered, slack);
        h->advance(1);
        EXPECT_EQ(s->getScrollView()->isAutoScrolling(), c.nextScrollsByItself);
        leaveHub();
    }
}

TEST_F(StreetTest, DraggingScrollsBothWaysAndTheGroundFollowsAtFifteenPercent) {
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    h->drag(Vec2(500, 450), Vec2(100, 450), 8);
    h->step(30);
    EXPECT_NEAR(innerX(s), -kOrigin - 400, 1);
    EXPECT_NEAR(s->getBottomLayer()->getPositionX(), 0.15 * (innerX(s) + kOrigin), 1e-6);
    const double left = innerX(s);
    h->drag(Vec2(100, 450), Vec2(200, 450), 4);
    h->step(30);
    EXPECT_NEAR(innerX(s), left + 100, 1);
    // 100 points of street move the ground 15 points.
    EXPECT_NEAR(s->getBottomLayer()->getPositionX(), 0.15 * (innerX(s) + kOrigin), 1e-6);
    // A drag that begins on a star scrolls too, and the star does not fire.
    const double before = innerX(s);
    const Vec2 onStar(windowX(star(s, 0, 1)), 333);
    h->drag(onStar, onStar + Vec2(-150, 0), 6);
    h->step(30);
    EXPECT_NEAR(innerX(s), before - 150, 1);
    EXPECT_EQ(SimpleAudioEngine::getInstance()->count("playEffect", "sound/ui/magic.mp3"), 0);
    EXPECT_EQ(hub(), s);
}

TEST_F(StreetTest, ACopyJumpsTwoPeriodsWhenItsCentrePassesTheWrapDistance) {
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    Node* copy0 = s->getCopyAnchors()[0];
    std::vector<double> before;
    for (Node* node : s->getCopyItems(0)) before.push_back(node->getPositionX());
    // Copy 0's centre starts at 3489.5 in the window; dragging the street
    // right carries it past 9770.6 after 6281.1 points.
    int drags = 0;
    while (copy0->getPositionX() == kOrigin && drags < 20) {
        h->drag(Vec2(20, 450), Vec2(620, 450), 6);
        ++drags;
    }
    EXPECT_EQ(drags, 11);  // 10 drags of 600 are 6000, the 11th crosses
    EXPECT_EQ(copy0->getPositionX(), kOrigin - 2 * kPeriod);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(s->getCopyItems(0)[i]->getPositionX(), before[i] - 2 * kPeriod) << i;
    EXPECT_EQ(s->getCopyAnchors()[1]->getPositionX(), kOrigin - kPeriod);  // copy 1 stays
    EXPECT_TRUE(h->log().contains("_scrollItems : node:("));
    // The street still covers the window: each copy's centre within reach.
    for (Node* anchor : s->getCopyAnchors())
        EXPECT_LE(std::fabs(anchor->convertToWorldSpace(Vec2(kPeriod / 2, 0)).x), 1.4 * kPeriod);
    // And back the other way: copy 0 returns when the street goes left again.
    for (int i = 0; i < 25 && copy0->getPositionX() != kOrigin; ++i) h->drag(Vec2(620, 450), Vec2(20, 450), 6);
    EXPECT_EQ(copy0->getPositionX(), kOrigin);
}

TEST_F(StreetTest, FarAlongTheStreetPositionsStayExactAndTheViewBouncesAtItsEnds) {
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    std::vector<double> offsets;  // each street node's place within its copy
    for (int j = 0; j < 2; ++j)
        for (Node* node : s->getCopyItems(j)) offsets.push_back(node->getPositionX() - s->getCopyAnchors()[j]->getPositionX());
    for (float percent : {0.0f, 100.0f, 37.5f}) {
        SCOPED_TRACE(percent);
        s->getScrollView()->jumpToPercentHorizontal(percent);
        h->step();
        size_t k = 0;
        for (int j = 0; j < 2; ++j) {
            Node* anchor = s->getCopyAnchors()[j];
            // Whole periods from where the copy started, exactly.
            const double moved = anchor->getPositionX() - (kOrigin - kPeriod * j);
            EXPECT_EQ(std::fmod(moved, 2 * kPeriod), 0);
            EXPECT_LE(std::fabs(anchor->convertToWorldSpace(Vec2(kPeriod / 2, 0)).x), 1.4 * kPeriod);
            for (Node* node : s->getCopyItems(j))
                EXPECT_EQ(node->getPositionX() - anchor->getPositionX(), offsets[k++]);
        }
        // The ground strip went 15 % of the way and still lays its tiles.
        EXPECT_NEAR(s->getBottomLayer()->getPositionX(), 0.15 * (innerX(s) + kOrigin), 1e-3);
        TextureCache::getInstance()->waitForAsyncLoads();
        h->step(2);
        EXPECT_FALSE(s->getBottomLayer()->getChildren().empty());
    }
    // At the far right end a drag past the edge bounces back.
    s->getScrollView()->jumpToPercentHorizontal(100);
    h->step();
    const double end = innerX(s);
    EXPECT_EQ(end, 640 - 1e7);
    h->drag(Vec2(600, 450), Vec2(100, 450), 5);
    EXPECT_LT(innerX(s), end);
    h->advance(1);
    EXPECT_EQ(innerX(s), end);
}

TEST_F(StreetTest, TheSameHubUncoveredFarAlongTheStreetStillHasItsStreet) {
    // A scene pushed over the hub (the ad shown on the return to the
    // foreground) takes it off the stage and back: the street comes back at
    // the remembered offset, whole periods away from where the copies were.
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    s->getScrollView()->jumpToPercentHorizontal(37.5f);
    h->step();
    const double offset = innerX(s) + kOrigin;
    ASSERT_GT(std::fabs(offset), 1e6);
    Director::getInstance()->pushScene(Scene::create());
    h->step(2);
    const float remembered = StreetViewScene::s_startPos.x;
    EXPECT_EQ(remembered, static_cast<float>(static_cast<long long>(offset) % 6979));
    Director::getInstance()->popScene();
    h->step(2);
    ASSERT_EQ(hub(), s);
    EXPECT_EQ(innerX(s), remembered - kOrigin);
    for (Node* anchor : s->getCopyAnchors())
        EXPECT_LE(std::fabs(anchor->convertToWorldSpace(Vec2(kPeriod / 2, 0)).x), 1.4 * kPeriod);
    // A star of copy 0 or copy 1 stands where the remembered offset puts it.
    const double star0 = windowX(star(s, 0, 0));
    EXPECT_EQ(std::fmod(std::fabs(star0 - (502 + remembered)), kPeriod), 0);
}

TEST_F(StreetTest, TheModelStandsAtHerSideGreetsThenWalks) {
    struct ModelCase {
        int index;
        double x;  // window x of her position
        const char* voice;
    };
    const ModelCase cases[] = {
        {0, 640 - 150, "sound/model/Home/home_Nadia.mp3"},
        {1, 640 - 150, "sound/model/Home/home_Livia.mp3"},
        {2, 150, "sound/model/Home/home_Odette.mp3"},
        {3, 150, "sound/model/Home/home_Perrine.mp3"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.index);
        GameData::getInstance()->setModelId(c.index);
        SimpleAudioEngine::getInstance()->clearRecord();
        StreetViewScene* s = enterHub();
        Armature* model = s->getModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getParent(), s);
        EXPECT_EQ(model->getScale(), 0.75);
        EXPECT_EQ(model->getPosition(), Vec2(c.x, -30));  // in the hub layer's own space
        EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "2");
        h->advance(0.9);
        EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "2");
        h->advance(0.3);
        EXPECT_EQ(model->getAnimation()->getCurrentMovementID(), "map_1");
        const unsigned int voice = s->getVoiceId();
        EXPECT_EQ(SimpleAudioEngine::getInstance()->effectsPlayed(), std::vector<std::string>{c.voice});
        EXPECT_TRUE(SimpleAudioEngine::getInstance()->isEffectLive(voice));
        // She stays where she is while the street scrolls.
        h->drag(Vec2(500, 450), Vec2(300, 450), 4);
        EXPECT_EQ(model->getPosition(), Vec2(c.x, -30));
        leaveHub();
        EXPECT_FALSE(SimpleAudioEngine::getInstance()->isEffectLive(voice));
    }
}

TEST_F(StreetTest, TheCarDrivesFromARandomSideAndIsRelaunchedBeyondTheMargin) {
    ::srand48(7);
    const long first = ::lrand48() % 2;
    const long second = ::lrand48() % 2;
    const long third = ::lrand48() % 2;
    ::srand48(7);
    StreetViewScene::s_startPos.x = 0;
    StreetViewScene* s = enterHub();
    Armature* car = s->getCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getAnimation()->getCurrentMovementID(), "car");
    EXPECT_EQ(car->getScaleX(), first == 0 ? -1 : 1);
    // Its first start point was taken while the hub was being built, before
    // the street stood in place, so the first check (0.1 s) starts it again.
    h->advance(0.1);
    const double startX = second == 0 ? 640 + 1000 : -1000;
    const double dir = second == 0 ? -1 : 1;
    EXPECT_EQ(car->getScaleX(), dir);
    EXPECT_NEAR(windowX(car), startX, 200 * 0.1);
    EXPECT_NEAR(car->getParent()->convertToWorldSpace(car->getPosition()).y, 500, 1e-6);
    const double x0 = windowX(car);
    h->advance(10);
    EXPECT_NEAR(windowX(car), x0 + dir * 2000, 0.5);
    // Scrolling the street carries the car away; beyond 3000 points past
    // an edge it starts again from a side drawn anew. (One jump of the
    // street, so that exactly one relaunch happens.)
    const double jump = dir < 0 ? 6000 : -6000;
    const float percent = static_cast<float>(-(innerX(s) + jump) / (1e7 - 640) * 100);
    s->getScrollView()->jumpToPercentHorizontal(percent);
    EXPECT_TRUE(windowX(car) < -3000 || windowX(car) > 3640);
    h->advance(0.15);
    const double relaunchX = third == 0 ? 640 + 1000 : -1000;
    EXPECT_NEAR(windowX(car), relaunchX, 100);
    EXPECT_EQ(car->getScaleX(), third == 0 ? -1 : 1);
    EXPECT_EQ(car->getNumberOfRunningActions(), 1);
}

TEST_F(StreetTest, TheSignsLettersFlipInAWaveAndItsPanelOpensMoreGames) {
    StreetViewScene::s_startPos.x = -4536 + 100;  // the sign's left end at window x 100
    StreetViewScene* s = enterHub();
    std::vector<ExchangeSprite*> letters;
    for (Node* node : s->getCopyItems(0))
        if (auto* letter = dynamic_cast<ExchangeSprite*>(node)) letters.push_back(letter);
    ASSERT_EQ(letters.size(), 10u);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(letters[n]->getPosition(), Vec2(kOrigin + 4540 + 18 + 36 * n, 513 + 88));
    const double t0 = h->now();
    while (h->now() - t0 < 0.15 + 0.2 * 9 - 1e-9) h->step();
    EXPECT_NEAR(letters[9]->getScaleX(), 0.5, 0.06);
    EXPECT_NEAR(letters[0]->getScaleX(), 1, 1e-9);  // resting since 0.6 s

    // A tap released on the panel opens the page; one released off it does not.
    h->tap(300, 450);
    EXPECT_EQ(h->log().count("more game"), 1);
    h->touchDown(300, 450);
    h->touchUp(300, 300);
    EXPECT_EQ(h->log().count("more game"), 1);
}

TEST_F(StreetTest, LeavingForGoodUnloadsTheStreetArmatures) {
    enterHub();
    leaveHub();
    h->step();
    Armature* stale = Armature::create("mappage");
    EXPECT_EQ(stale, nullptr);
    EXPECT_EQ(Armature::create("model1"), nullptr);
}

}  // namespace
}  // namespace hub_test
