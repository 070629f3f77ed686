// The audio utility: stored switches in a real user-defaults file, the
// background-music rule, effects, and voice lines with a quiet period that
// the utility itself ends.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "support/GameAssets.h"
#include "engine/scene/Scene.h"
#include "engine/platform/UserDefault.h"

using namespace engine;

namespace {

class AudioUtilTest : public shell_a::ShellTest {
protected:
    // No voice files are created here. Tests on voice paths therefore count the recorded
    // playEffect calls, and the one that looks at live effects uses sound/tool/a.mp3 instead.
    void SetUp() override {
        shell_a::ShellTest::SetUp();
        // The engine plays nothing for a missing file; give it the tracks.
        for (const char* path : {"sound/bg/home.mp3", "sound/bg/home-to-carolina.mp3", "sound/bg/a.mp3",
                                 "sound/bg/b.mp3", "sound/ui/button_common1.mp3", "sound/tool/a.mp3"})
            put(path, "ID3");
    }
    // A restart of the process: the store is read again from its file and
    // the utility re-reads its switches.
    void restart() {
        // The store is dropped first so that the reload opens a new one from the file. AudioUtil
        // itself survives, and values that were not flushed are lost, as in a real restart.
        UserDefault::destroyInstance();
        audio()->loadAudioConfig();
    }
    static AudioUtil* audio() { return AudioUtil::getInstance(); }
    // Counts recorded calls, not sounds still playing, and starts again from zero after
    // clearRecord().
    int musicStarts(const std::string& path) const { return audioEngine()->count("playBackgroundMusic", path); }
    int effects(const std::string& path) const { return audioEngine()->count("playEffect", path); }
};

TEST_F(AudioUtilTest, FirstLaunchHasEverythingOn) {
    EXPECT_TRUE(audio()->m_bAllAudio);
    EXPECT_TRUE(audio()->m_bBgMusic);
    EXPECT_TRUE(audio()->m_bEffectMusic);
    EXPECT_FLOAT_EQ(audioEngine()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audioEngine()->getEffectsVolume(), 1.0f);
    EXPECT_FALSE(UserDefault::isXMLFileExist());  // reading writes nothing
}

TEST_F(AudioUtilTest, SwitchesAreStoredAndReadBackAfterARestart) {
    audio()->closeAllAudio();
    restart();
    EXPECT_FALSE(audio()->m_bAllAudio);
    EXPECT_FALSE(audio()->m_bBgMusic);
    EXPECT_FALSE(audio()->m_bEffectMusic);
    EXPECT_FLOAT_EQ(audioEngine()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audioEngine()->getEffectsVolume(), 0.0f);
    // The default passed in is true, so false can come only from a stored value and not from a
    // missing key.
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("AllAudio", true));
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("BgMusic", true));
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("EffectMusic", true));

    audio()->openAllAudio();  // switches only, the volumes stay
    EXPECT_FLOAT_EQ(audioEngine()->getEffectsVolume(), 0.0f);
    restart();
    EXPECT_TRUE(audio()->m_bAllAudio && audio()->m_bBgMusic && audio()->m_bEffectMusic);
    // The volumes come back with the reload, because loadAudioConfig sets them from the switches
    // it reads.
    EXPECT_FLOAT_EQ(audioEngine()->getEffectsVolume(), 1.0f);
}

TEST_F(AudioUtilTest, EffectsOffReturnsMinusOneWhileMusicPlays) {
    UserDefault::getInstance()->setBoolForKey("EffectMusic", false);
    // Without the flush, restart() would throw the change away together with the old store.
    UserDefault::getInstance()->flush();
    restart();
    // The function returns an unsigned id, so "no sound" is -1 converted to the largest unsigned
    // value, and callers must compare with the same cast.
    EXPECT_EQ(audio()->playEffect("sound/ui/button_common1.mp3", false), static_cast<unsigned>(-1));
    // The 3 is the id of an effect to stop first. With effects off nothing is started or stopped,
    // as the stopEffect count below shows.
    EXPECT_EQ(audio()->playEffectWithStop("sound/ui/button_common1.mp3", false, 3), static_cast<unsigned>(-1));
    EXPECT_EQ(effects(""), 0);
    EXPECT_EQ(audioEngine()->count("stopEffect"), 0);
    audio()->playBackGroundMusic("sound/bg/home.mp3");
    EXPECT_TRUE(audioEngine()->isMusicPlaying());

    audio()->openAllEffect();
    const unsigned id = audio()->playEffect("sound/ui/button_common1.mp3", true);
    EXPECT_NE(id, static_cast<unsigned>(-1));
    EXPECT_TRUE(audioEngine()->isEffectLive(id));
    // Passing the id of the looping sound replaces it: that one ends and the returned id belongs
    // to the new one.
    const unsigned next = audio()->playEffectWithStop("sound/ui/button_common1.mp3", false, id);
    EXPECT_FALSE(audioEngine()->isEffectLive(id));
    EXPECT_TRUE(audioEngine()->isEffectLive(next));
    const AudioCall last = audioEngine()->record().back();
    EXPECT_FLOAT_EQ(last.pitch, 1.0f);
    EXPECT_FLOAT_EQ(last.pan, 0.0f);
    EXPECT_FLOAT_EQ(last.gain, 1.0f);
}

TEST_F(AudioUtilTest, MusicIsRememberedByPath) {
    const std::string track = "sound/bg/home-to-carolina.mp3";
    audio()->playBackGroundMusic(track);
    audio()->playBackGroundMusic(track);
    EXPECT_EQ(musicStarts(track), 1);  // the same path twice starts it once
    EXPECT_TRUE(audioEngine()->isMusicLooping());

    audio()->playBackGroundMusic("");  // "" stops it
    EXPECT_FALSE(audioEngine()->isMusicPlaying());
    audio()->playBackGroundMusic(track);
    // Stopping through "" also forgets the path, so the same track counts as new and starts a
    // second time.
    EXPECT_EQ(musicStarts(track), 2);

    audio()->stopBackGroundMusic();
    // stopBackGroundMusic keeps the path, unlike a request for "". The next request for this track
    // then looks like a repeat and is ignored until the path is cleared or another one is asked
    // for.
    EXPECT_EQ(audio()->m_sMusicPath, track);
    audio()->playBackGroundMusic(track);  // the track just stopped stays silent
    EXPECT_FALSE(audioEngine()->isMusicPlaying());
    audio()->m_sMusicPath = "";
    audio()->playBackGroundMusic(track);  // cleared first: starts again
    EXPECT_EQ(musicStarts(track), 3);
    EXPECT_TRUE(audioEngine()->isMusicPlaying());
}

TEST_F(AudioUtilTest, MusicRequestWhileAllAudioOffOnlyRemembersThePath) {
    audio()->switchAllAudio();  // off
    audio()->playBackGroundMusic("sound/bg/a.mp3");
    EXPECT_EQ(audio()->m_sMusicPath, "sound/bg/a.mp3");
    EXPECT_EQ(musicStarts(""), 0);
    audio()->switchAllAudio();  // on: nothing starts by itself
    // The path was remembered while audio was off, so this request counts as a repeat and stays
    // silent. b.mp3 below differs from it and starts at once.
    audio()->playBackGroundMusic("sound/bg/a.mp3");
    EXPECT_EQ(musicStarts(""), 0);
    audio()->playBackGroundMusic("sound/bg/b.mp3");
    EXPECT_EQ(musicStarts("sound/bg/b.mp3"), 1);
}

TEST_F(AudioUtilTest, SwitchAllAudioChangesVolumesOnly) {
    audio()->playBackGroundMusic("sound/bg/a.mp3");
    audio()->switchAllAudio();
    EXPECT_FALSE(audio()->m_bAllAudio);
    EXPECT_FLOAT_EQ(audioEngine()->getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audioEngine()->isMusicPlaying());  // goes on, silently
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("AllAudio", true));
    // The switch is written to disk at the moment it changes, not saved up for the exit.
    EXPECT_GE(UserDefault::getInstance()->getFlushCount(), 1);
    audio()->switchAllAudio();
    EXPECT_FLOAT_EQ(audioEngine()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(musicStarts(""), 1);  // heard again where it was, not restarted
}

TEST_F(AudioUtilTest, ResumeOnlyWithBothSwitchesOn) {
    audio()->playBackGroundMusic("sound/bg/a.mp3");
    audio()->pauseBackgroundMusic();
    // Just the music switch is turned here; the all-audio switch stays on from first launch. With
    // music off the resume request does not reach the engine.
    audio()->closeBgMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(audioEngine()->count("resumeBackgroundMusic"), 0);
    audio()->openBgMusic();
    audio()->resumeBackgroundMusic();
    EXPECT_EQ(audioEngine()->count("resumeBackgroundMusic"), 1);
}

TEST_F(AudioUtilTest, QuietPeriodOutlivesTheSceneAndEndsByTheUtilitysTimer) {
    const std::string line = "sound/voice/hello.mp3";
    h->runScene(Scene::create());
    // The calls come at 0, 1 and 2 seconds with a quiet period of 6, so the second and third fall
    // inside the period that the first one opened.
    audio()->randSay(6, line.c_str());
    h->advance(1.0);
    audio()->randSay(6, line.c_str());
    h->advance(1.0);
    audio()->randSay(6, line.c_str());
    EXPECT_EQ(effects(line), 1);  // three calls within two seconds: heard once

    h->runScene(Scene::create());  // the scene goes; the quiet period does not
    h->advance(5.0);               // seven seconds after the first call
    // Seven seconds have passed since the first call. Had the silenced calls renewed the period,
    // it would run until second 8 and this line would stay silent.
    audio()->randSay(6, line.c_str());
    EXPECT_EQ(effects(line), 2);
    EXPECT_FALSE(audioEngine()->record().back().loop);
}

TEST_F(AudioUtilTest, QuietPeriodCountsFromTheStartOfTheLine) {
    h->runScene(Scene::create());
    audio()->randSay(0.5f, "sound/voice/a.mp3");
    // 0.6 seconds is just past the 0.5 second period, so the second call is heard.
    h->advance(0.6);
    audio()->randSay(0.5f, "sound/voice/a.mp3");
    EXPECT_EQ(effects("sound/voice/a.mp3"), 2);
}

TEST_F(AudioUtilTest, SwitchedOffLinesStartNoQuietPeriod) {
    h->runScene(Scene::create());
    audio()->closeAllEffect();
    audio()->randSay(6, "sound/voice/a.mp3");
    audio()->randSay(6, std::vector<std::string>{"sound/voice/b.mp3"});
    EXPECT_EQ(effects(""), 0);
    // A line that was not heard must leave no entry; otherwise the call after openAllEffect()
    // would be silenced for up to 6 seconds.
    EXPECT_TRUE(audio()->m_quietLines.empty());
    audio()->openAllEffect();
    audio()->randSay(6, "sound/voice/a.mp3");
    EXPECT_EQ(effects("sound/voice/a.mp3"), 1);
}

TEST_F(AudioUtilTest, RandomPicksComeFromTheList) {
    h->runScene(Scene::create());
    const std::vector<std::string> lines{"sound/voice/1.mp3", "sound/voice/2.mp3", "sound/voice/3.mp3"};
    for (int i = 0; i < 30; ++i) audio()->playRandomEffect(lines);
    int total = 0;
    // The picks are random, so the test does not ask how often each line came up. The sum of 30
    // shows that every pick was one of the three.
    for (const auto& l : lines) total += effects(l);
    EXPECT_EQ(total, 30);
    EXPECT_EQ(h->log().count("================>index:"), 30);

    audio()->randSay(6, lines);
    // A whole list opens one quiet period, not one for each of its lines. The empty list below
    // adds none, so the size stays at 1.
    EXPECT_EQ(audio()->m_quietLines.size(), 1u);
    audio()->playRandomEffect({});  // an empty list plays nothing
    audio()->randSay(6, std::vector<std::string>{});
    EXPECT_EQ(audio()->m_quietLines.size(), 1u);
}

TEST_F(AudioUtilTest, ExitStopsEverythingAndSaves) {
    audio()->playBackGroundMusic("sound/bg/a.mp3");
    // Looped, so it would still be live at the check if the exit call did not stop it.
    audio()->playEffect("sound/tool/a.mp3", true);
    audio()->exitStopAndSaveConfig();
    EXPECT_FALSE(audioEngine()->isMusicPlaying());
    EXPECT_TRUE(audioEngine()->liveEffects().empty());
    // No switch was changed in this test, so the file exists because the exit call saves in any
    // case.
    EXPECT_TRUE(UserDefault::isXMLFileExist());
}

TEST_F(AudioUtilTest, EffectsThatHaveEndedAreForgotten) {
    put("sound/tool/tick.wav", salon_test::wavBytes(22050, 2205));  // a tenth of a second
    h->runScene(Scene::create());
    const unsigned loop = audio()->playEffect("sound/tool/a.mp3", true);
    // A long session of short sounds: only the ones still playing are kept.
    for (int i = 0; i < 200; ++i) {
        audio()->playEffect("sound/tool/tick.wav");
        // The 0.05 second quiet period is over long before the next odd pass, 0.3 seconds later,
        // so this line plays every time.
        if (i % 2) audio()->randSay(0.05f, "sound/tool/tick.wav");
        // Three is the most that can be alive at once: the loop, this pass's tick, and on odd
        // passes the one from randSay.
        ASSERT_LE(audio()->trackedEffectCount(), 3u) << "after " << i + 1 << " sounds";
        // Longer than the tenth of a second a tick lasts, so each pass begins with the earlier
        // ticks finished.
        h->advance(0.15);
    }
    EXPECT_TRUE(audioEngine()->isEffectLive(loop));
    // The last tick has ended too; stopping by path asks only for what plays.
    audio()->playEffect("sound/tool/a.mp3");  // an effect starting forgets the ended ones
    // What remains is the loop and the a.mp3 just started; every tick has been dropped from the
    // list.
    EXPECT_EQ(audio()->trackedEffectCount(), 2u);
    audioEngine()->clearRecord();
    audio()->stopEffectByPath("sound/tool/tick.wav");
    EXPECT_EQ(audioEngine()->count("stopEffect"), 0);
    audio()->stopEffectByPath("sound/tool/a.mp3");
    // Both a.mp3 effects are stopped, the looping one and the single one, while the tick path
    // before it produced no call.
    EXPECT_EQ(audioEngine()->count("stopEffect"), 2);
    EXPECT_FALSE(audioEngine()->isEffectLive(loop));
    EXPECT_EQ(audio()->trackedEffectCount(), 0u);
}

TEST_F(AudioUtilTest, StopByPathStopsTheEffectsStartedFromThatPath) {
    h->runScene(Scene::create());
    const unsigned a1 = audio()->playEffect("sound/tool/a.mp3", true);
    // Two effects share one path, one looped and one not, so stopping by path has to go through
    // all matches and not end at the first.
    const unsigned a2 = audio()->playEffect("sound/tool/a.mp3", false);
    const unsigned other = audio()->playEffect("sound/ui/button_common1.mp3", true);
    audio()->stopEffectByPath("sound/tool/a.mp3");
    EXPECT_FALSE(audioEngine()->isEffectLive(a1));
    EXPECT_FALSE(audioEngine()->isEffectLive(a2));
    EXPECT_TRUE(audioEngine()->isEffectLive(other));
    audioEngine()->clearRecord();
    audio()->stopEffectByPath("sound/tool/a.mp3");  // nothing left to stop
    audio()->stopEffectByPath("sound/none.mp3");
    EXPECT_EQ(audioEngine()->count("stopEffect"), 0);

    // An id stopped by itself is forgotten; so is everything after stopAll.
    const unsigned b = audio()->playEffect("sound/tool/a.mp3", true);
    audio()->stopEffectBySoundId(b);
    audio()->playEffect("sound/tool/a.mp3", true);
    audio()->stopAllEffect();
    // The record is cleared after the stops above, so the count below covers the last
    // stopEffectByPath call alone.
    audioEngine()->clearRecord();
    audio()->stopEffectByPath("sound/tool/a.mp3");
    EXPECT_EQ(audioEngine()->count("stopEffect"), 0);

    // Voice lines count too.
    audio()->randSay(6, "sound/tool/a.mp3");
    // stopAllEffect() ended the earlier sounds, so the single live effect is the voice line.
    EXPECT_EQ(audioEngine()->liveEffects().size(), 1u);
    audio()->stopEffectByPath("sound/tool/a.mp3");
    EXPECT_TRUE(audioEngine()->liveEffects().empty());
}

}  // namespace
