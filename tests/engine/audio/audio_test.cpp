// The recording audio engine: ids, the record, state, and bad calls that
// must stay harmless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "support/GameAssets.h"

namespace engine {
namespace {

using salon_test::mp3Bytes;
using salon_test::wavBytes;

// Gives each test its own folder of sound files and a freshly reset engine. The engine and
// FileUtils are process-wide singletons, so without the resets in SetUp and TearDown one test's
// ids, record and search root would leak into the next.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sound");
        // Three bytes are enough for these files to count as playable. No length can be read from
        // them, so even a one-shot effect from them stays live until it is stopped.
        for (const char* name : {"sound/a.mp3", "sound/b.mp3", "sound/bg.mp3", "sound/bg2.mp3"})
            std::ofstream(dir / name) << "ID3";
        // The old instance goes first, so the root path below is set on a new one with nothing
        // left from an earlier test.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.string() + "/");
        audio = SimpleAudioEngine::getInstance();
        // Tests expect their first effect to get id 1 and the record to start empty, and both rest
        // on this reset.
        audio->reset();
    }
    // The engine is reset while its files still exist, and the folder is removed last.
    void TearDown() override {
        audio->reset();
        FileUtils::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    // Borrowed from the singleton, so the fixture never deletes it.
    SimpleAudioEngine* audio = nullptr;
};

// The arguments after the path are loop, pitch, pan and gain. The first call leaves them out, so
// its entry must show the defaults: no loop, pitch 1, pan 0, gain 1.
TEST_F(AudioTest, EffectIdsStartAtOneAndTheRecordKeepsArguments) {
    EXPECT_EQ(audio->playEffect("sound/a.mp3"), 1u);
    EXPECT_EQ(audio->playEffect("sound/b.mp3", true, 1.5f, -0.5f, 0.25f), 2u);
    EXPECT_EQ(audio->effectsPlayed(), (std::vector<std::string>{"sound/a.mp3", "sound/b.mp3"}));
    auto rec = audio->record();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].call, "playEffect");
    EXPECT_FALSE(rec[0].loop);
    EXPECT_FLOAT_EQ(rec[0].pitch, 1.0f);
    EXPECT_FLOAT_EQ(rec[0].pan, 0.0f);
    EXPECT_FLOAT_EQ(rec[0].gain, 1.0f);
    EXPECT_TRUE(rec[1].loop);
    EXPECT_EQ(rec[1].id, 2u);
    EXPECT_FLOAT_EQ(rec[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(rec[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(rec[1].gain, 0.25f);
    // Both are still live, the first one too, because its file has no readable length.
    EXPECT_EQ(audio->liveEffects(), (std::vector<unsigned>{1, 2}));
}

TEST_F(AudioTest, StopPauseResumeByIdAndAll) {
    unsigned a = audio->playEffect("sound/a.mp3", true);
    unsigned b = audio->playEffect("sound/b.mp3");
    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPaused(a));
    audio->resumeEffect(a);
    EXPECT_FALSE(audio->isEffectPaused(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectLive(a));
    EXPECT_TRUE(audio->isEffectLive(b));
    // This copy is taken straight after the stop, so its last entry is stopEffect. The
    // isEffectLive queries in between leave no entry.
    auto rec = audio->record();
    EXPECT_EQ(rec.back().call, "stopEffect");
    EXPECT_EQ(rec.back().id, a);
    // The caller passed only an id, so the engine must look up the path before it forgets the
    // effect.
    EXPECT_EQ(rec.back().path, "sound/a.mp3");
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(b));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(b));
    audio->stopAllEffects();
    EXPECT_TRUE(audio->liveEffects().empty());
    // Stopping everything is recorded as one call under its own name.
    EXPECT_EQ(audio->count("stopAllEffects"), 1);
}

struct LengthCase {
    const char* file;
    std::string bytes;
    double length;  // seconds; < 0: plays until stopped
};

// Each file is played once and as a loop on the virtual clock. A known length is checked 5 ms
// before and 5 ms after its end; for 0.1 s that is live at 0.095 and gone at 0.105.
TEST_F(AudioTest, AOneShotEffectEndsOnceItsLengthHasPlayed) {
    // 2205 samples at 22050 per second last 0.1 s. Eight mp3 frames of 417 bytes at 128000 bits
    // per second last 26688 / 128000 = 0.2085 s, and the tagged file must give the same, so tag
    // bytes may not count as sound.
    const LengthCase cases[] = {
        {"sound/tenth.wav", wavBytes(22050, 2205), 0.1},
        {"sound/eight.mp3", mp3Bytes(8), 8 * 417 * 8 / 128000.0},
        {"sound/tagged.mp3", mp3Bytes(8, 20), 8 * 417 * 8 / 128000.0},
        {"sound/tag-only.mp3", "ID3", -1},                // no frame to read a rate from
        {"sound/layer2.mp3", std::string{'\xff', '\xfd', '\x90', '\x04'} + std::string(400, '\0'), -1},
        {"sound/voice.ogg", "OggS" + std::string(60, '\0'), -1},  // not read
        {"sound/no-data.wav", wavBytes(22050, 0).substr(0, 36), -1},
    };
    Clock* clock = Clock::getInstance();
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before it is played.
        std::ofstream(dir / c.file, std::ios::binary) << c.bytes;
        const unsigned once = audio->playEffect(c.file);
        const unsigned looping = audio->playEffect(c.file, true);
        ASSERT_TRUE(audio->isEffectLive(once));
        if (c.length < 0) {
            clock->advance(30);
            EXPECT_TRUE(audio->isEffectLive(once));
        } else {
            clock->advance(c.length - 0.005);
            EXPECT_TRUE(audio->isEffectLive(once));
            clock->advance(0.01);
            EXPECT_FALSE(audio->isEffectLive(once));
            EXPECT_EQ(audio->liveEffects(), std::vector<unsigned>{looping});
            audio->stopEffect(once);  // harmless now
            clock->advance(30);
        }
        EXPECT_TRUE(audio->isEffectLive(looping));  // a loop plays until stopped
        // Clears the loop before the next case, which compares the complete list of live ids.
        audio->stopAllEffects();
    }
}

// Two effects of 0.1 s play for 0.05 s, pause for 5 s, then play on. At 0.095 s of played time
// both must live, and at 0.105 s both must be gone.
TEST_F(AudioTest, TimeSpentPausedDoesNotCountTowardsTheEnd) {
    std::ofstream(dir / "sound/tenth.wav", std::ios::binary) << wavBytes(22050, 2205);
    Clock* clock = Clock::getInstance();
    const unsigned one = audio->playEffect("sound/tenth.wav");
    const unsigned all = audio->playEffect("sound/tenth.wav");
    clock->advance(0.05);
    audio->pauseEffect(one);
    // The first effect is now paused twice, by id and with all the others, which must not change
    // how its time is counted.
    audio->pauseAllEffects();
    clock->advance(5);
    EXPECT_TRUE(audio->isEffectLive(one));
    EXPECT_TRUE(audio->isEffectPaused(all));
    audio->resumeEffect(one);
    audio->resumeAllEffects();
    clock->advance(0.045);
    EXPECT_EQ(audio->liveEffects(), (std::vector<unsigned>{one, all}));
    clock->advance(0.01);
    EXPECT_TRUE(audio->liveEffects().empty());
    // Pausing an effect that has ended does not bring it back.
    audio->pauseEffect(one);
    audio->resumeEffect(one);
    EXPECT_FALSE(audio->isEffectLive(one));
    EXPECT_FALSE(audio->isEffectPaused(one));
}

TEST_F(AudioTest, MusicStateFollowsTheCalls) {
    EXPECT_EQ(audio->musicPath(), "");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/bg.mp3", true);
    EXPECT_EQ(audio->musicPath(), "sound/bg.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    // Leaving out the loop argument means no loop, so the looping state of the first track must
    // not carry over.
    audio->playBackgroundMusic("sound/bg2.mp3");  // replaces the track
    EXPECT_EQ(audio->musicPath(), "sound/bg2.mp3");
    EXPECT_FALSE(audio->isMusicLooping());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->musicPath(), "sound/bg2.mp3");  // the stopped track is still known
    auto rec = audio->record();
    EXPECT_EQ(rec.back().call, "stopBackgroundMusic");
    EXPECT_FALSE(rec.back().releaseData);
    EXPECT_EQ(audio->count("playBackgroundMusic"), 2);
    // With a path, count takes only the calls for that file: one of the two plays.
    EXPECT_EQ(audio->count("playBackgroundMusic", "sound/bg.mp3"), 1);
}

// Volumes are held within 0 to 1, so 2 becomes 1 and -1 becomes 0. Each setter call adds one
// entry, while reading a volume adds none, hence exactly three.
TEST_F(AudioTest, VolumesStartAtOneAndAreClamped) {
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    audio->setBackgroundMusicVolume(0.0f);
    audio->setEffectsVolume(2.0f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);
    audio->setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
    auto rec = audio->record();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].call, "setBackgroundMusicVolume");
    EXPECT_FLOAT_EQ(rec[0].volume, 0.0f);
}

TEST_F(AudioTest, BadCallsAreHarmless) {
    LogCapture logs;
    audio->stopEffect(0);
    // Converts to the largest unsigned value, an id that was never handed out.
    audio->stopEffect(static_cast<unsigned>(-1));
    audio->pauseEffect(42);
    audio->resumeEffect(42);
    audio->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPaused());

    // A missing file or an empty/null path still gets an id, plays nothing
    // and logs once per path.
    unsigned missing = audio->playEffect("sound/none.mp3");
    // Failed plays use up ids as well, here 1 to 4, so a returned id does not prove that anything
    // is playing.
    EXPECT_EQ(missing, 1u);
    EXPECT_EQ(audio->playEffect("sound/none.mp3"), 2u);
    EXPECT_EQ(audio->playEffect(""), 3u);
    EXPECT_EQ(audio->playEffect(nullptr), 4u);
    EXPECT_TRUE(audio->liveEffects().empty());
    EXPECT_EQ(logs.count("sound/none.mp3"), 1);
    audio->stopEffect(missing);  // harmless

    audio->playBackgroundMusic("sound/gone.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The path is kept even though the file could not be played, so musicPath says what was asked
    // for, not what is heard.
    EXPECT_EQ(audio->musicPath(), "sound/gone.mp3");
    EXPECT_EQ(logs.count("sound/gone.mp3"), 1);
    audio->preloadEffect("sound/lost.mp3");
    audio->preloadBackgroundMusic(nullptr);
    audio->unloadEffect(nullptr);
    EXPECT_EQ(logs.count("sound/lost.mp3"), 1);
    auto rec = audio->record();
    ASSERT_GE(rec.size(), 3u);
    // The last three calls were one effect preload, one music preload and one unload. Counting
    // back three only lands on the first if the calls with null are recorded too.
    EXPECT_EQ(rec[rec.size() - 3].call, "preloadEffect");
    EXPECT_FALSE(rec[rec.size() - 3].found);
}

// What a device's decoder refuses at once plays nothing and is named by
// one line; a file of the right kind plays, also when cut short.
TEST_F(AudioTest, AFileThatIsNoSoundOfItsKindPlaysNothingAndLogsOnce) {
    struct Case {
        const char* name;
        std::string bytes;
        bool plays;
    };
    const std::string frame = "\xFF\xFB\x90\x04";
    // The extension picks the check and its case does not matter. A RIFF start is refused in an
    // .ogg file, two bytes of a frame are enough for .mp3, and an .m4a file is taken whatever it
    // holds.
    const Case cases[] = {
        {"sound/empty.mp3", "", false},
        {"sound/picture.mp3", "\x89PNG\r\n\x1A\n", false},
        {"sound/flipped.mp3", "\x00\xFB\x90\x04", false},
        {"sound/frames.MP3", frame + frame, true},
        {"sound/cut.mp3", frame.substr(0, 2), true},
        {"sound/tagged.mp3", "ID3\x04", true},
        {"sound/voice.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true},
        {"sound/text.wav", "hello, world", false},
        {"sound/music.ogg", "OggS\0\x02", true},
        {"sound/riff.ogg", "RIFF", false},
        {"sound/other.m4a", "anything", true},
    };
    LogCapture logs;
    for (const Case& c : cases) std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned id = audio->playEffect(c.name);
        // The second play shows that a refused file is logged once, not once per call.
        audio->playEffect(c.name);
        EXPECT_EQ(audio->record().back().found, c.plays);
        EXPECT_EQ(logs.count(c.name), c.plays ? 0 : 1);
        audio->stopEffect(id);
        audio->playBackgroundMusic(c.name, true);
        // A refused file also ends the track before it: music.ogg is looping when riff.ogg is
        // tried, and nothing may be playing afterwards.
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.plays);
    }
}

TEST_F(AudioTest, PreloadsAreRecordedInOrderAndEndStopsAll) {
    const std::vector<std::string> paths{"sound/a.mp3", "sound/b.mp3", "sound/bg.mp3"};
    for (const auto& p : paths) audio->preloadEffect(p.c_str());
    auto rec = audio->record();
    ASSERT_EQ(rec.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(rec[i].call, "preloadEffect");
        EXPECT_EQ(rec[i].path, paths[i]);
        EXPECT_TRUE(rec[i].found);
    }
    audio->playBackgroundMusic("sound/bg.mp3", true);
    unsigned id = audio->playEffect("sound/a.mp3", true);
    audio->unloadEffect("sound/a.mp3");  // unloading stops its instances
    EXPECT_FALSE(audio->isEffectLive(id));
    audio->playEffect("sound/b.mp3");
    // At this point looping music and a one-shot effect are both running, and one call must end
    // both.
    audio->end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->liveEffects().empty());
    audio->clearRecord();
    EXPECT_TRUE(audio->record().empty());
    // Two effects were played before, so the next id is 3. Preloads take no ids, and only a full
    // reset starts the numbering again.
    EXPECT_EQ(audio->playEffect("sound/a.mp3"), 3u);  // clearing the record keeps the ids going
}

TEST_F(AudioTest, IdsStayUniqueAcrossThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread appends to its own inner vector and the outer
    // one never moves.
    std::vector<std::vector<unsigned>> ids(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) ids[t].push_back(audio->playEffect("sound/a.mp3"));
        });
    for (auto& th : threads) th.join();
    std::set<unsigned> all;
    for (auto& v : ids) all.insert(v.begin(), v.end());
    // 400 different ids with lowest 1 and highest 400 leave no room for a gap or a repeat.
    EXPECT_EQ(all.size(), 400u);
    EXPECT_EQ(*all.begin(), 1u);
    EXPECT_EQ(*all.rbegin(), 400u);
    // The record must not lose an entry when threads add to it at the same time.
    EXPECT_EQ(audio->record().size(), 400u);
}

}  // namespace
}  // namespace engine
