#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
std::string str(const char* p) { return p ? std::string(p) : std::string(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
AudioCall makeCall(const char* name, const std::string& path = std::string()) {
    AudioCall c;
    c.call = name;
    c.path = path;
    return c;
}
bool endsWith(const std::string& path, const char* ext) {
    const size_t n = std::strlen(ext);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != ext[i]) return false;
    return true;
}

// Why a device's decoder would refuse the file at once (null when it
// would start playing): judged from its first bytes, as far as the
// extension names a format.
const char* unplayable(const std::string& full) {
    unsigned char head[12] = {};
    size_t got = 0;
    if (std::FILE* f = std::fopen(full.c_str(), "rb")) {
        got = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    } else {
        return "unreadable";
    }
    if (got == 0) return "empty file";
    if (endsWith(full, ".mp3")) {
        const bool tag = got >= 3 && std::memcmp(head, "ID3", 3) == 0;
        const bool frame = got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        return tag || frame ? nullptr : "not an MPEG audio file";
    }
    if (endsWith(full, ".wav"))
        return got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0
                   ? nullptr
                   : "not a WAVE file";
    if (endsWith(full, ".ogg")) return got >= 4 && std::memcmp(head, "OggS", 4) == 0 ? nullptr : "not an Ogg file";
    return nullptr;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static SimpleAudioEngine* instance = new SimpleAudioEngine();  // lives to process exit
    return instance;
}

void SimpleAudioEngine::add(AudioCall c) { m_record.push_back(std::move(c)); }

// Called with the mutex held.
bool SimpleAudioEngine::fileFound(const std::string& path, const char* what) {
    if (path.empty()) {
        if (m_loggedMissing.insert(path).second) log("SimpleAudioEngine: %s with an empty path: nothing plays", what);
        return false;
    }
    if (!FileUtils::getInstance()->isFileExist(path)) {
        if (m_loggedMissing.insert(path).second) log("SimpleAudioEngine: %s: file not found: %s", what, path.c_str());
        return false;
    }
    const char* why = unplayable(FileUtils::getInstance()->fullPathForFilename(path));
    if (!why) return true;
    if (m_loggedMissing.insert(path).second) log("SimpleAudioEngine: %s: cannot play %s: %s", what, path.c_str(), why);
    return false;
}

// ---------------------------------------------------------------- music

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("preloadBackgroundMusic", str(filePath));
    c.found = fileFound(c.path, "preloadBackgroundMusic");
    add(c);
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("playBackgroundMusic", str(filePath));
    c.loop = loop;
    c.found = fileFound(c.path, "playBackgroundMusic");
    m_musicPath = c.path;
    m_musicLoop = loop;
    m_musicPlaying = c.found;
    m_musicPaused = false;
    add(c);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("stopBackgroundMusic", m_musicPath);
    c.releaseData = releaseData;
    m_musicPlaying = false;
    m_musicPaused = false;
    add(c);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_musicPlaying) m_musicPaused = true;
    add(makeCall("pauseBackgroundMusic", m_musicPath));
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicPaused = false;
    add(makeCall("resumeBackgroundMusic", m_musicPath));
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    add(makeCall("rewindBackgroundMusic", m_musicPath));
}

bool SimpleAudioEngine::willPlayBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    add(makeCall("willPlayBackgroundMusic"));
    return true;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPlaying && !m_musicPaused;
}

float SimpleAudioEngine::getBackgroundMusicVolume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicVolume;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicVolume = clamp01(volume);
    AudioCall c = makeCall("setBackgroundMusicVolume");
    c.volume = m_musicVolume;
    add(c);
}

// ---------------------------------------------------------------- effects

float SimpleAudioEngine::getEffectsVolume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effectsVolume;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effectsVolume = clamp01(volume);
    AudioCall c = makeCall("setEffectsVolume");
    c.volume = m_effectsVolume;
    add(c);
}

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("playEffect", str(filePath));
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    c.id = m_nextId++;
    if (m_nextId == 0 || m_nextId == static_cast<unsigned int>(-1)) m_nextId = 1;  // never hand out 0 or -1
    c.found = fileFound(c.path, "playEffect");
    if (c.found) m_effects[c.id] = Effect{c.path, loop, false};
    add(c);
    return c.id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_effects.find(soundId);
    if (it != m_effects.end()) it->second.paused = true;
    AudioCall c = makeCall("pauseEffect");
    c.id = soundId;
    add(c);
}

void SimpleAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, e] : m_effects) e.paused = true;
    add(makeCall("pauseAllEffects"));
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_effects.find(soundId);
    if (it != m_effects.end()) it->second.paused = false;
    AudioCall c = makeCall("resumeEffect");
    c.id = soundId;
    add(c);
}

void SimpleAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, e] : m_effects) e.paused = false;
    add(makeCall("resumeAllEffects"));
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("stopEffect");
    c.id = soundId;
    auto it = m_effects.find(soundId);
    if (it != m_effects.end()) {
        c.path = it->second.path;
        m_effects.erase(it);
    }
    add(c);
}

void SimpleAudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effects.clear();
    add(makeCall("stopAllEffects"));
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("preloadEffect", str(filePath));
    c.found = fileFound(c.path, "preloadEffect");
    add(c);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Unloading a sound stops its live instances, as device engines do.
    std::string path = str(filePath);
    std::erase_if(m_effects, [&path](const auto& kv) { return kv.second.path == path; });
    add(makeCall("unloadEffect", path));
}

void SimpleAudioEngine::end() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_effects.clear();
    m_musicPlaying = false;
    m_musicPaused = false;
    add(makeCall("end"));
}

// ---------------------------------------------------------------- record

std::vector<AudioCall> SimpleAudioEngine::record() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_record;
}

void SimpleAudioEngine::clearRecord() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record.clear();
}

int SimpleAudioEngine::count(const std::string& call, const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_record.begin(), m_record.end(), [&](const AudioCall& c) {
        return c.call == call && (path.empty() || c.path == path);
    }));
}

std::vector<std::string> SimpleAudioEngine::effectsPlayed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    for (const AudioCall& c : m_record)
        if (c.call == "playEffect") out.push_back(c.path);
    return out;
}

std::vector<unsigned int> SimpleAudioEngine::liveEffects() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<unsigned int> out;
    for (const auto& [id, e] : m_effects) out.push_back(id);
    return out;
}

bool SimpleAudioEngine::isEffectLive(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_effects.count(soundId) > 0;
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_effects.find(soundId);
    return it != m_effects.end() && it->second.paused;
}

std::string SimpleAudioEngine::musicPath() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPath;
}

bool SimpleAudioEngine::isMusicLooping() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicLoop;
}

bool SimpleAudioEngine::isMusicPlaying() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPlaying && !m_musicPaused;
}

bool SimpleAudioEngine::isMusicPaused() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicPlaying && m_musicPaused;
}

void SimpleAudioEngine::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record.clear();
    m_effects.clear();
    m_loggedMissing.clear();
    m_nextId = 1;
    m_musicPath.clear();
    m_musicLoop = false;
    m_musicPlaying = false;
    m_musicPaused = false;
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
}

}  // namespace engine
