// The superstar panel, the photo bomb, the mascot's wiggle and the effect
// buttons, played through taps on the real dispatcher.
#include <gtest/gtest.h>

#include <set>

#include "PhotoFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ImageView.h"
#include "other/UtilSet.h"

using namespace photo_test;
using engine::Vec2;

namespace {

// Starts a photo scene in each test, taps its buttons or calls its handlers directly, and reads
// the result back from the scene's state, its pictures and the recorded sounds. Time moves on only
// as the tests step or advance the harness, so the waits between taps decide whether the panel is
// opening, open or closing. Pictures are compared as texture pointers, which works because the
// cache gives one texture per path. The index of the highlight run is static and outlives a scene,
// and one test depends on that.
engine::Texture2D* texture(const std::string& path) { return engine::TextureCache::getInstance()->addImage(path); }

engine::Texture2D* starPicture(PhotoScene* p) { return p->getStarSprite()->getTexture(); }

// Null when the panel has no view of that name or the view is not an ImageView.
engine::ui::ImageView* starView(PhotoScene* p, int n) {
    return dynamic_cast<engine::ui::ImageView*>(
        UtilSet::getInstance()->findViewByName(p->getChoosePanel(), "btn_people_" + std::to_string(n)));
}

// The star view showing its highlight picture, 0 when none does.
int litStar(PhotoScene* p) {
    int lit = 0;
    for (int n = 1; n <= 4; ++n) {
        engine::ui::ImageView* view = starView(p, n);
        // The picture on show belongs to the view's inner renderer, so that is where the texture
        // is read. A missing view or a renderer that is not a Sprite counts as unlit.
        auto* shown = view ? dynamic_cast<engine::Sprite*>(view->getVirtualRenderer()) : nullptr;
        // The highest lit number wins: a result of 1 means stars 2 to 4 are dark, while a result
        // of 3 leaves stars 1 and 2 open.
        if (shown && shown->getTexture() == texture("content/photo/btn_people" + std::to_string(n) + "_2.png")) lit = n;
    }
    return lit;
}

}  // namespace

TEST_F(PhotoTest, PanelOpensOnTheStarButtonAndTheTipsHandGoesForGood) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTipsHand(), nullptr);
    EXPECT_EQ(p->getTipsHand()->getParent(), p->getUILayer());
    EXPECT_EQ(p->getTipsHand()->getPosition(), Vec2(640 - 90, 220));
    EXPECT_TRUE(p->getTipsHand()->isFlippedX());
    EXPECT_FALSE(p->getChoosePanel()->isVisible());
    // Closed, the stars rest out of their places: 1 and 3 higher, 2 and 4 lower.
    EXPECT_EQ(starView(p, 1)->getPosition(), starButton(1) + Vec2(0, 120));
    EXPECT_EQ(starView(p, 2)->getPosition(), starButton(2) - Vec2(0, 120));

    tap(kPeopleButton);
    EXPECT_EQ(effects("sound/ui/button_common2.mp3"), 1);
    // Hand, panel and busy flag are checked before more time is advanced, so all three must change
    // with the tap and not at the end of the opening.
    EXPECT_EQ(p->getTipsHand(), nullptr);
    EXPECT_TRUE(p->getChoosePanel()->isVisible());
    EXPECT_TRUE(p->isPanelBusy());
    // Half a second outlasts the opening of about 0.4 s, after which the panel is no longer busy
    // and the stars have reached their places.
    h->advance(0.5);
    EXPECT_FALSE(p->isPanelBusy());
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(starView(p, n)->getPosition(), starButton(n)) << n;
    engine::ui::Widget* no = UtilSet::getInstance()->findViewByName(p->getChoosePanel(), "btn_no");
    EXPECT_TRUE(no->isVisible());
    EXPECT_EQ(no->getPosition(), kNoButton);
}

TEST_F(PhotoTest, StarPressesCountOnlyWhileThePanelIsOpenAndStill) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    engine::Texture2D* before = starPicture(p);
    tap(kPeopleButton);
    h->advance(0.1);
    // Opening: star 2 is on its way up through this point.
    p->uiBtnClick(starView(p, 2), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(starPicture(p), before);
    EXPECT_EQ(p->getMascot()->getPosition(), kMascotPlace);
    // Together with the 0.1 s above this makes 0.5 s, so the opening is over and the next tap
    // counts.
    h->advance(0.4);

    tap(starButton(2));
    EXPECT_EQ(starPicture(p), texture("studio/ui/studio_ui/show/people_2.png"));
    EXPECT_NE(p->getMascot()->getPosition(), kMascotPlace);
    EXPECT_EQ(effects("sound/model/Selfie/selfie_watch out any photo bomb.mp3"), 1);
    // Closing: another star press changes nothing.
    const Vec2 jumped = p->getMascot()->getPosition();
    // A few frames keep the panel inside its closing move, so the press on star 3 has to be
    // refused.
    h->step(3);
    p->uiBtnClick(starView(p, 3), engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(starPicture(p), texture("studio/ui/studio_ui/show/people_2.png"));
    EXPECT_EQ(p->getMascot()->getPosition(), jumped);
    h->advance(0.5);
    EXPECT_FALSE(p->getChoosePanel()->isVisible());
    EXPECT_FALSE(p->isPanelBusy());

    // "No superstar" puts the first picture back and the mascot still jumps;
    // the voice keeps its quiet period.
    openPanel();
    ::srand48(3);
    // Foretells the jump: the first draw after seed 3, modulo 5, is the place index. Seeding with
    // 3 again makes the scene draw the same number, provided nothing else calls lrand48 between
    // the seeding and the jump.
    const int k = static_cast<int>(::lrand48() % 5);
    ::srand48(3);
    tap(kNoButton);
    EXPECT_EQ(starPicture(p), texture("content/photo/people_0.png"));
    EXPECT_EQ(p->getMascot()->getPosition(), p->getMascotPositions()[static_cast<size_t>(k)]);
    EXPECT_EQ(effects("sound/model/Selfie/selfie_watch out any photo bomb.mp3"), 1);
    h->advance(0.5);
    EXPECT_FALSE(p->getChoosePanel()->isVisible());
}

TEST_F(PhotoTest, MascotJumpGetsTheScaleAndRotationOfItsPlace) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    struct Place {
        double scale, rotation;
    };
    // Indexed like getMascotPositions(): place 3, for example, shows the mascot at 0.6 of its
    // size, turned by 45 degrees.
    const Place places[5] = {{1.0, 0}, {1.0, 0}, {1.0, 0}, {0.6, 45}, {0.6, -45}};
    std::set<int> seen;
    // Tries seeds until each of the five places has come up once. The limit of 199 seeds keeps the
    // loop finite, and the size check after it fails if a place was never reached.
    for (long seed = 1; seed < 200 && seen.size() < 5; ++seed) {
        ::srand48(seed);
        const int k = static_cast<int>(::lrand48() % 5);
        if (seen.count(k)) continue;
        seen.insert(k);
        ::srand48(seed);
        // Called without the panel, so no opening or closing has to be waited for between jumps.
        p->changeOtherModel("studio/ui/studio_ui/show/people_3.png");
        EXPECT_EQ(p->getMascot()->getPosition(), p->getMascotPositions()[static_cast<size_t>(k)]) << k;
        EXPECT_DOUBLE_EQ(p->getMascot()->getScale(), places[k].scale) << k;
        EXPECT_DOUBLE_EQ(p->getMascot()->getRotation(), places[k].rotation) << k;
    }
    EXPECT_EQ(seen.size(), 5u);
    // A missing superstar picture leaves the star as it is; the mascot jumps.
    engine::Texture2D* before = starPicture(p);
    // Parked away from its places, the mascot shows a jump even if the draw picks the place it
    // already held.
    p->getMascot()->setPosition(1, 1);
    p->changeOtherModel("studio/ui/studio_ui/show/people_9.png");
    EXPECT_EQ(starPicture(p), before);
    EXPECT_NE(p->getMascot()->getPosition(), Vec2(1, 1));
}

TEST_F(PhotoTest, MascotWigglesOnceAtATimeAndEndsWhereItBegan) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    // Runs from upright and from a tilt of 45 degrees, so a wiggle that simply ended at 0 would
    // fail the second pass.
    for (const double start : {0.0, 45.0}) {
        p->getMascot()->setRotation(start);
        // The count of button sounds starts from zero in each pass.
        audio()->clearRecord();
        const Vec2 at = p->getMascot()->getPosition();
        tap(at);
        EXPECT_EQ(effects("sound/ui/button1.mp3"), 1);
        EXPECT_TRUE(p->isWiggling());
        h->advance(0.2);
        EXPECT_NE(p->getMascot()->getRotation(), start);
        // A second tap 0.2 s into the wiggle is ignored: the sound count stays at 1, and the
        // wiggle still ends within the 0.9 s waited in all.
        tap(at);
        EXPECT_EQ(effects("sound/ui/button1.mp3"), 1);
        h->advance(0.7);
        EXPECT_FALSE(p->isWiggling());
        EXPECT_NEAR(p->getMascot()->getRotation(), start, 1e-6);
    }
}

TEST_F(PhotoTest, HighlightRunLightsTheStarsInTurnAndCarriesOverToTheNextScene) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    openPanel();  // 0.5 s: the run starts when the opening ends (about 0.4 s)
    EXPECT_EQ(litStar(p), 0);
    // This is 1.3 s after the tap. The run began at about 0.4 s and lights a star every 0.8 s, so
    // star 1 came on at about 1.2 s and star 2 follows at about 2.0 s.
    h->advance(0.8);
    EXPECT_EQ(litStar(p), 1);
    h->advance(0.8);
    EXPECT_EQ(litStar(p), 2);
    // The index names the star to be lit next, not the one lit now.
    EXPECT_EQ(PhotoScene::s_nHighlightIndex, 3);
    // Closing stops it and shows the normal pictures.
    tap(starButton(1));
    EXPECT_EQ(litStar(p), 0);
    // Three seconds would be enough for three more turns, so an unchanged index shows that the run
    // has stopped.
    h->advance(3);
    EXPECT_EQ(PhotoScene::s_nHighlightIndex, 3);

    // The next photo scene of the run goes on with star 3.
    h->runScene(engine::Scene::create());
    h->step(2);
    PhotoScene* next = start();
    ASSERT_NE(next, nullptr);
    openPanel();
    h->advance(0.8);
    EXPECT_EQ(litStar(next), 3);
    // Two turns of 0.8 s lead from star 3 over star 4 back to star 1.
    h->advance(1.6);
    EXPECT_EQ(litStar(next), 1);
}

TEST_F(PhotoTest, EffectButtonsFoldAfterEntryAndEachSwitchesItsOwnEffect) {
    PhotoScene* p = start();
    ASSERT_NE(p, nullptr);
    auto button = [&](int n) {
        return UtilSet::getInstance()->findViewByName(p->getRoot(), "btn_partical_" + std::to_string(n));
    };
    // Each button's unfolded place is kept under its name, so it is still known while the buttons
    // lie folded on the toggle.
    ASSERT_EQ(p->getParticleHomes().size(), 6u);
    EXPECT_EQ(p->getParticleHomes().at("btn_partical_3"), effectButton(3));
    // Folded into the toggle once the entry has finished.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_FALSE(button(n)->isVisible()) << n;
        EXPECT_EQ(button(n)->getPosition(), kFoldButton) << n;
    }
    // A tap where button 2 would stand unfolded must do nothing while it is folded away.
    tap(effectButton(2));
    EXPECT_TRUE(p->getRunningEffects().empty());

    tap(kFoldButton);
    EXPECT_EQ(effects("sound/ui/button_common2.mp3"), 1);
    h->advance(1.0);
    for (int n = 1; n <= 6; ++n) EXPECT_NEAR(button(n)->getPosition().distance(effectButton(n)), 0, 0.5) << n;

    tap(effectButton(2));
    tap(effectButton(5));
    EXPECT_EQ(effects("sound/ui/magic.mp3"), 2);
    ASSERT_EQ(p->getRunningEffects().size(), 2u);
    engine::Node* second = p->getRunningEffects().at("btn_partical_2");
    EXPECT_EQ(second->getParent(), p->getContentLayer());
    // This z order also serves as the mark by which the loop below finds the effects among the
    // layer's children.
    EXPECT_EQ(second->getLocalZOrder(), 32767);
    tap(effectButton(2));
    EXPECT_EQ(p->getRunningEffects().count("btn_partical_2"), 0u);
    EXPECT_EQ(p->getRunningEffects().size(), 1u);
    // Counted in the layer itself, not in the map, so an effect dropped from the map but left on
    // the screen would be noticed.
    int systems = 0;
    for (engine::Node* child : p->getContentLayer()->getChildren())
        if (child->getLocalZOrder() == 32767) ++systems;
    EXPECT_EQ(systems, 1);

    // A missing particle file switches nothing on.
    std::filesystem::remove(root + "particle/photo_heart.plist");
    tap(effectButton(3));
    EXPECT_EQ(p->getRunningEffects().count("btn_partical_3"), 0u);

    // Folding again, and the unused fold-away of every button.
    tap(kFoldButton);
    h->advance(0.3);
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(button(n)->isVisible()) << n;
    tap(kFoldButton);
    // The buttons are only 0.05 s into unfolding when hideParticleButton is called, so the
    // fold-away must prevail over moves that are still running.
    h->advance(0.05);
    p->hideParticleButton();
    h->advance(0.2);
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(button(n)->isVisible()) << n;
}
