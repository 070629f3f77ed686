/*
 * Models an audio player without producing sound: it tracks what would be playing and appends
 * requests to a record that can be queried later. Outside calls that touch the state take m_mutex,
 * while helpers such as lengthOf, dropEnded and add rely on the caller holding it, since a
 * std::mutex must not be locked twice by one thread. Effects end by time: playEffect derives an
 * end time from the file's length, and later calls compare it with the engine Clock. Calls that
 * change effects first erase finished ones where that matters, and const queries just skip them.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Building a std::string from a null pointer is undefined, so null becomes an empty path, which
// fileFound then reports.
std::string str(const char* p) { return p ? std::string(p) : std::string(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
AudioCall makeCall(const char* name, const std::string& path = std::string()) {
    AudioCall c;
    c.call = name;
    c.path = path;
    return c;
}
// Only the path is lowered, so ext must be given in lower case: "A.MP3" matches ".mp3". The
// unsigned char cast is needed because tolower is undefined for negative values.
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
        // An MP3 starts with either an ID3 tag or a frame header, whose first eleven bits are all
        // set. For example, FF FB passes, because FB & E0 is E0.
        const bool tag = got >= 3 && std::memcmp(head, "ID3", 3) == 0;
        const bool frame = got >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
        return tag || frame ? nullptr : "not an MPEG audio file";
    }
    // Bytes 4 to 7 hold the RIFF size, so the WAVE mark sits at byte 8 and all 12 bytes of head
    // are needed.
    if (endsWith(full, ".wav"))
        return got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0
                   ? nullptr
                   : "not a WAVE file";
    if (endsWith(full, ".ogg")) return got >= 4 && std::memcmp(head, "OggS", 4) == 0 ? nullptr : "not an Ogg file";
    // With another extension, a file that opens and is not empty is accepted without a look at its
    // format.
    return nullptr;
}

double clockNow() { return Clock::getInstance()->now(); }

// Finished: a one-shot effect of known length, not paused, whose time is up.
template <class E>
bool hasEnded(const E& e, double now) {
    // A negative endsAt means the length is unknown, so such an effect stays live until it is
    // stopped. The 1e-9 absorbs rounding: an effect ending at 2.5 counts as over even if the clock
    // reads a hair less.
    return !e.loop && !e.paused && e.endsAt >= 0 && now + 1e-9 >= e.endsAt;
}

// Goes from the last byte to the first, so the last one ends up highest: 44 AC 00 00 gives 0xAC44,
// which is 44100.
uint32_t littleEndian(const std::vector<unsigned char>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | d[at + static_cast<size_t>(i)];
    return v;
}

// A RIFF/WAVE file: the "data" chunk's size over the "fmt " chunk's byte rate.
double wavLength(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" ||
        std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return -1;
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4);
        const uint32_t size = littleEndian(d, at + 4, 4);
        if (id == "fmt " && at + 16 <= d.size() && size >= 12) byteRate = littleEndian(d, at + 8 + 8, 4);
        // The length comes from the size the chunk states, not from the bytes present: 88200 bytes
        // at 176400 per second give 0.5 seconds. A data chunk with no byte rate known before it
        // gives -1, unknown.
        if (id == "data") return byteRate ? static_cast<double>(size) / byteRate : -1;
        // Steps over the 8-byte chunk header and the body, which RIFF pads to an even length: a
        // size of 5 moves on by 14.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
    return -1;
}

// MPEG audio layer III: the bytes after an ID3v2 tag over the first frame's
// bit rate. Variable bit rate files come out approximate; that is enough to
// tell when an effect is over.
double mp3Length(const std::vector<unsigned char>& d) {
    size_t at = 0;
    // An ID3v2 tag stores its size in four bytes of 7 bits each, not counting its own 10-byte
    // header. Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so the audio starts at byte 267.
    if (d.size() >= 10 && d[0] == 'I' && d[1] == 'D' && d[2] == '3')
        at = 10 + ((d[6] & 0x7fu) << 21 | (d[7] & 0x7fu) << 14 | (d[8] & 0x7fu) << 7 | (d[9] & 0x7fu));
    if (at + 4 > d.size() || d[at] != 0xff || (d[at + 1] & 0xe0) != 0xe0) return -1;
    const int version = (d[at + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (d[at + 1] >> 1) & 3;    // 1: layer III
    const int index = d[at + 2] >> 4;
    // Version 1 is reserved, index 0 means a free bit rate and 15 is invalid, so none of them
    // gives a rate. Ruling out 15 also keeps the index inside the 15-entry tables, and ruling out
    // 0 avoids a division by zero.
    if (version == 1 || layer != 1 || index == 0 || index == 15) return -1;
    static const int kMpeg1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kMpeg2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    const int kbps = version == 3 ? kMpeg1[index] : kMpeg2[index];
    // For example, 40000 bytes after the tag at 128 kbps are 320000 bits over 128000 per second,
    // or 2.5 seconds.
    return static_cast<double>(d.size() - at) * 8.0 / (kbps * 1000.0);
}

}  // namespace

// Returns seconds, or -1 when the length is unknown, as for an .ogg file. The -1 is cached too, so
// a file is read at most once per path until reset; content that changes in between keeps its old
// length.
double SimpleAudioEngine::lengthOf(const std::string& path) {
    auto it = m_lengths.find(path);
    if (it != m_lengths.end()) return it->second;
    double length = -1;
    const bool wav = endsWith(path, ".wav");
    if (wav || endsWith(path, ".mp3")) {
        const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(path);
        length = wav ? wavLength(data) : mp3Length(data);
    }
    m_lengths[path] = length;
    return length;
}

void SimpleAudioEngine::dropEnded() {
    const double now = clockNow();
    // Looping, paused and unknown-length effects are never ended, so they stay in the map.
    std::erase_if(m_effects, [now](const auto& kv) { return hasEnded(kv.second, now); });
}

// Saves the time left rather than the end time, so the clock can run on during the pause. With
// endsAt 10, a pause at 7 stores 3, and a resume at 20 sets endsAt to 23. The early return keeps a
// second pause from shrinking the saved time.
void SimpleAudioEngine::pauseOne(Effect& e, double now) {
    if (e.paused) return;
    e.paused = true;
    if (e.endsAt >= 0) e.remaining = std::max(0.0, e.endsAt - now);
}

void SimpleAudioEngine::resumeOne(Effect& e, double now) {
    // An effect that is not paused must be left alone, since remaining would be out of date and
    // would move its end.
    if (!e.paused) return;
    e.paused = false;
    if (e.endsAt >= 0) e.endsAt = now + e.remaining;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    // Initialising a function static is thread-safe, so first calls from several threads get the
    // same object.
    static SimpleAudioEngine* instance = new SimpleAudioEngine();  // lives to process exit
    return instance;
}

void SimpleAudioEngine::add(AudioCall c) { m_record.push_back(std::move(c)); }

// Called with the mutex held.
bool SimpleAudioEngine::fileFound(const std::string& path, const char* what) {
    if (path.empty()) {
        // insert reports true only for a new path, so a path is logged once until reset, whichever
        // call or reason comes first. The file itself is checked again on each call.
        if (m_loggedMissing.insert(path).second) log("SimpleAudioEngine: %s with an empty path: nothing plays", what);
        return false;
    }
    if (!FileUtils::getInstance()->isFileExist(path)) {
        if (m_loggedMissing.insert(path).second) log("SimpleAudioEngine: %s: file not found: %s", what, path.c_str());
        return false;
    }
    // unplayable opens the file with fopen, which knows nothing of search paths, so the name is
    // resolved first.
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
    // The new track replaces the old state even when its file cannot play: the path is remembered,
    // but the music counts as not playing.
    m_musicPath = c.path;
    m_musicLoop = loop;
    m_musicPlaying = c.found;
    m_musicPaused = false;
    add(c);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // m_musicPath is not cleared by a stop, so musicPath and later records still name the last
    // track.
    AudioCall c = makeCall("stopBackgroundMusic", m_musicPath);
    c.releaseData = releaseData;
    m_musicPlaying = false;
    m_musicPaused = false;
    add(c);
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With no music playing the paused flag stays clear, yet the call is recorded all the same.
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
    // Both the state and the record get the clamped value: a request for 1.5 is recorded as 1.0.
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
    // An id is used up even when the file cannot play. The caller then holds a normal-looking id
    // that isEffectLive reports as not live.
    c.id = m_nextId++;
    // Checked right after the increment, so the next call already finds a usable id: once
    // 0xFFFFFFFE is handed out, the following id is 1.
    if (m_nextId == 0 || m_nextId == static_cast<unsigned int>(-1)) m_nextId = 1;  // never hand out 0 or -1
    c.found = fileFound(c.path, "playEffect");
    dropEnded();
    if (c.found) {
        Effect e{c.path, loop, false};
        // A loop has no end, so its length is not looked up and endsAt is left as it was
        // initialised.
        const double length = loop ? -1 : lengthOf(c.path);
        if (length >= 0) e.endsAt = clockNow() + length;
        m_effects[c.id] = e;
    }
    add(c);
    return c.id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Must come before the pause: a finished effect that got paused would no longer count as ended
    // and would stay in the map.
    dropEnded();
    auto it = m_effects.find(soundId);
    if (it != m_effects.end()) pauseOne(it->second, clockNow());
    AudioCall c = makeCall("pauseEffect");
    c.id = soundId;
    add(c);
}

void SimpleAudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    dropEnded();
    for (auto& [id, e] : m_effects) pauseOne(e, clockNow());
    add(makeCall("pauseAllEffects"));
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    dropEnded();
    auto it = m_effects.find(soundId);
    // An unknown or finished id changes nothing, but the request still goes into the record.
    if (it != m_effects.end()) resumeOne(it->second, clockNow());
    AudioCall c = makeCall("resumeEffect");
    c.id = soundId;
    add(c);
}

void SimpleAudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(m_mutex);
    dropEnded();
    for (auto& [id, e] : m_effects) resumeOne(e, clockNow());
    add(makeCall("resumeAllEffects"));
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    std::lock_guard<std::mutex> lock(m_mutex);
    AudioCall c = makeCall("stopEffect");
    c.id = soundId;
    dropEnded();
    auto it = m_effects.find(soundId);
    if (it != m_effects.end()) {
        // The path has to be copied before the erase destroys it. An effect that had already
        // finished was dropped above, so its stop is recorded with an empty path.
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
    // Compares the path text exactly as it was given to playEffect, so the same file played under
    // another spelling keeps going.
    std::erase_if(m_effects, [&path](const auto& kv) { return kv.second.path == path; });
    add(makeCall("unloadEffect", path));
}

// Clears what is playing but keeps the record, volumes, cached lengths and id counter, so the
// engine can be used again afterwards.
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
    // Returns a copy made under the lock, so later calls do not change what the caller holds.
    return m_record;
}

void SimpleAudioEngine::clearRecord() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record.clear();
}

int SimpleAudioEngine::count(const std::string& call, const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_record.begin(), m_record.end(), [&](const AudioCall& c) {
        // An empty path matches any path: count("playEffect", "") gives the number of all recorded
        // playEffect calls.
        return c.call == call && (path.empty() || c.path == path);
    }));
}

std::vector<std::string> SimpleAudioEngine::effectsPlayed() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    // Lists requests in call order, repeats included, and also those whose file was not found.
    for (const AudioCall& c : m_record)
        if (c.call == "playEffect") out.push_back(c.path);
    return out;
}

std::vector<unsigned int> SimpleAudioEngine::liveEffects() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<unsigned int> out;
    // One reading of the clock serves the whole loop, so all effects are judged at the same
    // moment. Finished ones are skipped, not erased, because the method is const.
    const double now = clockNow();
    for (const auto& [id, e] : m_effects)
        if (!hasEnded(e, now)) out.push_back(id);
    return out;
}

bool SimpleAudioEngine::isEffectLive(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_effects.find(soundId);
    return it != m_effects.end() && !hasEnded(it->second, clockNow());
}

bool SimpleAudioEngine::isEffectPaused(unsigned int soundId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_effects.find(soundId);
    // No check for the end is needed, as hasEnded is never true for a paused effect.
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
    // Needs both flags, so stopped music is reported as neither playing nor paused.
    return m_musicPlaying && m_musicPaused;
}

// Ids start again at 1, so an id kept from before the reset can match a new effect. Clearing the
// cached lengths and logged paths means files are measured again and missing ones are logged
// again.
void SimpleAudioEngine::reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_record.clear();
    m_effects.clear();
    m_lengths.clear();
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
