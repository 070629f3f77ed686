// The one place through which the game plays sound: looping background
// music per scene, one-shot and looping effects, the model's voice lines
// with a quiet period, and the player's three stored audio switches.
//
// Rules:
// - Switches (user defaults, bool, default true): "AllAudio" (master; also
//   sets both engine volumes, 1 on / 0 off, at load and in switchAllAudio),
//   "BgMusic" (music may start), "EffectMusic" (effects and voice lines may
//   play). Read once when the utility is made; written and flushed after
//   every change. open/close change the switches, never the volumes.
// - Music is remembered by path: a request for the current path changes
//   nothing (a playing track goes on, a stopped one stays silent); a
//   request for "" stops the music. The path is remembered whatever the
//   switches say. Scenes that want their track from the beginning clear
//   m_sMusicPath just before asking.
// - playEffect answers the engine's sound id, or -1 (all bits set) when a
//   switch is off.
// - randSay: a line in its quiet period is not played again. The quiet
//   period starts with the line and is ended by a one-shot timer that
//   belongs to this utility, not to a scene, so a scene change cannot leave
//   a line quiet for good.
// - Random picks are lrand48 draws (never seeded).
// One instance, made on first use, never freed. Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class SimpleAudioEngine;
}

class AudioUtil {
public:
    static AudioUtil* getInstance();
    virtual ~AudioUtil() = default;

    void loadAudioConfig();
    void saveAudioConfig();

    void preloadBackgroundMusic(const char* path);
    void preloadEffect(const char* path);

    void playBackGroundMusic(const std::string& path);
    void stopBackGroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    unsigned int playEffect(const char* path, bool loop = false);
    unsigned int playEffectWithStop(const char* path, bool loop, unsigned int soundId);
    void stopEffectBySoundId(unsigned int soundId);
    void stopAllEffect();
    // Stops every effect started through this utility from that path and
    // not stopped since (ids are kept per path until stopped or until the
    // engine says the effect has ended; ended ones are forgotten whenever an
    // effect starts).
    void stopEffectByPath(const std::string& path);
    // Ids kept for stopEffectByPath, for tests and the player's dump.
    size_t trackedEffectCount() const;

    void randSay(float quiet, const char* path);
    void randSay(float quiet, std::vector<std::string> paths);
    void playRandomEffect(std::vector<std::string> paths);

    void switchAllAudio();
    void closeBgMusic();
    void closeAllEffect();
    void closeAllAudio();
    void openBgMusic();
    void openAllEffect();
    void openAllAudio();
    void exitStopAndSaveConfig();

    static AudioUtil* m_pAudioUtil;

    engine::SimpleAudioEngine* m_pAudioEngine = nullptr;
    std::string m_sMusicPath;
    bool m_bAllAudio = true;
    bool m_bBgMusic = true;
    bool m_bEffectMusic = true;
    std::set<std::string> m_quietLines;

private:
    AudioUtil();
    void endQuietPeriod(const std::string& path);
    void trackEffect(const char* path, unsigned int soundId);
    void forgetEndedEffects();

    std::map<std::string, std::set<unsigned int>> m_effectsByPath;
};
