/*
 * Plays music, effects and spoken lines through the engine's audio player, under three stored
 * switches. A sound starts only when the common switch and the one for its kind are both on.
 * Started effects are entered in a table from path to sound ids, which lets them be stopped by
 * path; stopping an effect, or the sweep before the next entry, takes ids out again. Spoken lines
 * also pass through a set of quiet lines, emptied by scheduler timers. Use getInstance, because
 * the constructor does not load the switches.
 */
#include "other/AudioUtil.h"

#include <cstdlib>
#include <iterator>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace {
constexpr const char* kKeyAllAudio = "AllAudio";
constexpr const char* kKeyBgMusic = "BgMusic";
constexpr const char* kKeyEffectMusic = "EffectMusic";
// Returned when the switches forbid a sound; trackEffect refuses to enter it.
constexpr unsigned int kNoSound = static_cast<unsigned int>(-1);
}  // namespace

AudioUtil* AudioUtil::m_pAudioUtil = nullptr;

AudioUtil* AudioUtil::getInstance() {
    if (!m_pAudioUtil) {
        m_pAudioUtil = new AudioUtil();
        m_pAudioUtil->loadAudioConfig();
    }
    return m_pAudioUtil;
}

AudioUtil::AudioUtil() : m_pAudioEngine(SimpleAudioEngine::getInstance()) {}

// A switch that was never stored counts as on. The volume follows the common switch alone; the
// other two are tested when something is about to play.
void AudioUtil::loadAudioConfig() {
    UserDefault* store = UserDefault::getInstance();
    m_bAllAudio = store->getBoolForKey(kKeyAllAudio, true);
    m_bBgMusic = store->getBoolForKey(kKeyBgMusic, true);
    m_bEffectMusic = store->getBoolForKey(kKeyEffectMusic, true);
    const float volume = m_bAllAudio ? 1.0f : 0.0f;
    m_pAudioEngine->setBackgroundMusicVolume(volume);
    m_pAudioEngine->setEffectsVolume(volume);
}

void AudioUtil::saveAudioConfig() {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey(kKeyAllAudio, m_bAllAudio);
    store->setBoolForKey(kKeyBgMusic, m_bBgMusic);
    store->setBoolForKey(kKeyEffectMusic, m_bEffectMusic);
    store->flush();
}

void AudioUtil::preloadBackgroundMusic(const char* path) { m_pAudioEngine->preloadBackgroundMusic(path); }

void AudioUtil::preloadEffect(const char* path) { m_pAudioEngine->preloadEffect(path); }

// The path is compared before it is stored, so asking again for the same track does not restart
// it. With the switches on, an empty path stops the music.
void AudioUtil::playBackGroundMusic(const std::string& path) {
    const bool changed = path != m_sMusicPath;
    if (changed) m_sMusicPath = path;
    if (!(m_bAllAudio && m_bBgMusic)) return;
    if (m_sMusicPath.empty()) {
        m_pAudioEngine->stopBackgroundMusic();
    } else if (changed) {
        m_pAudioEngine->stopBackgroundMusic();
        m_pAudioEngine->playBackgroundMusic(m_sMusicPath.c_str(), true);
    }
}

void AudioUtil::stopBackGroundMusic() { m_pAudioEngine->stopBackgroundMusic(); }

void AudioUtil::pauseBackgroundMusic() { m_pAudioEngine->pauseBackgroundMusic(); }

void AudioUtil::resumeBackgroundMusic() {
    // Pausing is not gated but resuming is, so a resume cannot bring back music that was switched
    // off in the meantime.
    if (m_bAllAudio && m_bBgMusic) m_pAudioEngine->resumeBackgroundMusic();
}

unsigned int AudioUtil::playEffect(const char* path, bool loop) {
    if (!(m_bAllAudio && m_bEffectMusic)) return kNoSound;
    const unsigned int id = m_pAudioEngine->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    trackEffect(path, id);
    return id;
}

void AudioUtil::trackEffect(const char* path, unsigned int soundId) {
    // Sweeps before inserting, so the new id is not itself checked, and the table shrinks without
    // a timer of its own.
    forgetEndedEffects();
    if (path && soundId != kNoSound) m_effectsByPath[path].insert(soundId);
}

void AudioUtil::forgetEndedEffects() {
    // Effects that have played out are gone from the engine; keeping their
    // ids would make the table grow with every sound of a long session.
    for (auto it = m_effectsByPath.begin(); it != m_effectsByPath.end();) {
        std::erase_if(it->second, [this](unsigned int id) { return !m_pAudioEngine->isEffectLive(id); });
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        it = it->second.empty() ? m_effectsByPath.erase(it) : std::next(it);
    }
}

size_t AudioUtil::trackedEffectCount() const {
    size_t n = 0;
    for (const auto& [path, ids] : m_effectsByPath) n += ids.size();
    return n;
}

unsigned int AudioUtil::playEffectWithStop(const char* path, bool loop, unsigned int soundId) {
    if (!(m_bAllAudio && m_bEffectMusic)) return kNoSound;
    // The earlier sound stops before the new one starts, so they do not overlap; with the switches
    // off neither step is reached.
    stopEffectBySoundId(soundId);
    return playEffect(path, loop);
}

void AudioUtil::stopEffectBySoundId(unsigned int soundId) {
    m_pAudioEngine->stopEffect(soundId);
    // The table is keyed by path, so an id has to be looked for in every set.
    for (auto it = m_effectsByPath.begin(); it != m_effectsByPath.end();) {
        it->second.erase(soundId);
        it = it->second.empty() ? m_effectsByPath.erase(it) : std::next(it);
    }
}

void AudioUtil::stopAllEffect() {
    m_pAudioEngine->stopAllEffects();
    m_effectsByPath.clear();
}

void AudioUtil::stopEffectByPath(const std::string& path) {
    auto it = m_effectsByPath.find(path);
    if (it == m_effectsByPath.end()) return;
    // Copied because erasing the entry destroys the set the loop needs.
    const std::set<unsigned int> ids = it->second;
    m_effectsByPath.erase(it);
    for (unsigned int id : ids) m_pAudioEngine->stopEffect(id);
}

// Says a line unless it is still quiet. With quiet at 3, a repeat within about 3 seconds is
// dropped, not postponed.
void AudioUtil::randSay(float quiet, const char* path) {
    if (!(m_bAllAudio && m_bEffectMusic) || !path) return;
    const std::string line(path);
    if (m_quietLines.count(line)) return;
    m_quietLines.insert(line);
    trackEffect(path, m_pAudioEngine->playEffect(path, false, 1.0f, 0.0f, 1.0f));
    // The timer's target is this utility, so no scene owns it: replacing the
    // scene cannot cut the quiet period short or leave it running for good.
    Director::getInstance()->getScheduler()->schedule(
        [this, line](float) { endQuietPeriod(line); }, this, 0, 0, quiet, false, "quiet_line:" + line);
}

void AudioUtil::endQuietPeriod(const std::string& path) { m_quietLines.erase(path); }

void AudioUtil::randSay(float quiet, std::vector<std::string> paths) {
    if (!(m_bAllAudio && m_bEffectMusic) || paths.empty()) return;
    // A draw of 7 among 3 paths gives index 1, the second path. If that line is quiet, no other is
    // tried.
    const size_t index = static_cast<unsigned long>(lrand48()) % paths.size();
    randSay(quiet, paths[index].c_str());
}

void AudioUtil::playRandomEffect(std::vector<std::string> paths) {
    // An empty list would mean a modulo by zero. The switches are tested later, in playEffect.
    if (paths.empty()) return;
    const size_t index = static_cast<unsigned long>(lrand48()) % paths.size();
    engine::log("================>index:%d", static_cast<int>(index));
    playEffect(paths[index].c_str(), false);
}

// Mutes by volume and stops nothing, so music still running is heard again after switching back.
void AudioUtil::switchAllAudio() {
    m_bAllAudio = !m_bAllAudio;
    const float volume = m_bAllAudio ? 1.0f : 0.0f;
    m_pAudioEngine->setBackgroundMusicVolume(volume);
    m_pAudioEngine->setEffectsVolume(volume);
    saveAudioConfig();
}

void AudioUtil::closeBgMusic() {
    m_pAudioEngine->stopBackgroundMusic();
    m_bBgMusic = false;
    saveAudioConfig();
}

void AudioUtil::closeAllEffect() {
    stopAllEffect();
    m_bEffectMusic = false;
    saveAudioConfig();
}

// The two calls save their own switches; the last save is needed for m_bAllAudio, which changes
// after them.
void AudioUtil::closeAllAudio() {
    closeBgMusic();
    closeAllEffect();
    m_bAllAudio = false;
    saveAudioConfig();
}

// Only permits music again; sound needs a later play or resume call.
void AudioUtil::openBgMusic() {
    m_bBgMusic = true;
    saveAudioConfig();
}

void AudioUtil::openAllEffect() {
    m_bEffectMusic = true;
    saveAudioConfig();
}

void AudioUtil::openAllAudio() {
    m_bAllAudio = true;
    openBgMusic();
    openAllEffect();
    saveAudioConfig();
}

// Silences everything but leaves the switches as they are, so the next start finds the player's
// choices.
void AudioUtil::exitStopAndSaveConfig() {
    stopAllEffect();
    m_pAudioEngine->stopBackgroundMusic();
    saveAudioConfig();
}
