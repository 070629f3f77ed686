// The simple audio engine: one background-music track and any number of
// sound effects identified by sound ids. There is no sound output on this
// machine; the engine keeps the state a real player would have (current
// track, loop flag, playing or paused, live effects, volumes) and records
// every call so tests can read what the game asked for.
//
// Rules (what a device engine does, kept here):
// - playEffect returns a new id for every call, starting at 1, also when
//   the file is missing or the path is empty: the id then names a sound
//   that plays nothing, so stopping it later is harmless. A missing file
//   (looked up through FileUtils' search paths) gives one log line with the
//   path, once per distinct path until reset(). So does a file a device's
//   decoder would refuse at once: empty, or whose first bytes are not of
//   the format its extension names (".mp3": an ID3 tag or an MPEG frame
//   sync; ".wav": RIFF/WAVE; ".ogg": OggS); it plays nothing either. A file
//   cut short is not noticed (a device plays what is there).
// - A one-shot effect ends by itself once its length has passed on the
//   engine clock (Clock::now, so virtual time in tests); time spent paused
//   does not count. The length is read from the file's header, without
//   decoding: a WAV file's data size over its byte rate, an MPEG audio layer
//   III file's size after any ID3v2 tag over its first frame's bit rate
//   (constant bit rate assumed). A file whose length cannot be read that way
//   plays until it is stopped, as does every looping effect. An ended effect
//   is no longer live: stopping it is harmless, as for any unknown id.
// - Stop/pause/resume of an unknown id (0, -1 as all bits set, one already
//   stopped) does nothing; it is still recorded.
// - playBackgroundMusic replaces the current track; a missing file logs and
//   leaves no music playing. stopBackgroundMusic keeps the path (musicPath()
//   still answers it) but the track is no longer playing.
// - Volumes are clamped to 0..1 and start at 1.
// - end() stops everything; the instance stays usable.
// - Thread-safe (a mutex around state and record), though the game calls it
//   from the main thread.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct AudioCall {
    std::string call;  // the member's name: "playEffect", "stopEffect", ...
    std::string path;  // "" for calls without one
    bool loop = false;
    unsigned int id = 0;  // returned by playEffect, or the argument of an id call
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    float volume = 0.0f;    // set*Volume
    bool releaseData = false;  // stopBackgroundMusic
    bool found = true;      // the file exists and can play (play and preload calls)
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();

    // ---- background music
    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    // ---- effects
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* filePath, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int soundId);
    void resumeAllEffects();
    void stopEffect(unsigned int soundId);
    void stopAllEffects();
    void preloadEffect(const char* filePath);
    void unloadEffect(const char* filePath);

    void end();

    // ---- the record (tests)
    std::vector<AudioCall> record() const;
    void clearRecord();
    // Calls named `call` (and with `path` when given).
    int count(const std::string& call, const std::string& path = "") const;
    // Paths of every playEffect call, in order.
    std::vector<std::string> effectsPlayed() const;
    // Ids of the effects that are live (playing or paused), ascending.
    std::vector<unsigned int> liveEffects() const;
    bool isEffectLive(unsigned int soundId) const;
    bool isEffectPaused(unsigned int soundId) const;
    // The track last asked for by playBackgroundMusic ("" before any).
    std::string musicPath() const;
    bool isMusicLooping() const;
    bool isMusicPlaying() const;  // playing and not paused
    bool isMusicPaused() const;
    // Back to a fresh engine: nothing playing, volumes 1, ids from 1, empty
    // record, missing files logged again.
    void reset();

private:
    SimpleAudioEngine() = default;
    void add(AudioCall c);
    bool fileFound(const std::string& path, const char* what);

    struct Effect {
        std::string path;
        bool loop = false;
        bool paused = false;
        double endsAt = -1;    // engine clock seconds; < 0: plays until stopped
        double remaining = 0;  // seconds left when it was paused
    };
    // Both with the mutex held.
    double lengthOf(const std::string& path);  // seconds, < 0 when unknown
    void dropEnded();
    void pauseOne(Effect& e, double now);
    void resumeOne(Effect& e, double now);

    mutable std::mutex m_mutex;
    std::vector<AudioCall> m_record;
    std::map<unsigned int, Effect> m_effects;
    std::map<std::string, double> m_lengths;  // per path, read once until reset()
    std::set<std::string> m_loggedMissing;
    unsigned int m_nextId = 1;
    std::string m_musicPath;
    bool m_musicLoop = false;
    bool m_musicPlaying = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

}  // namespace engine
