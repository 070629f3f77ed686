/*
 * Keeps settings as a map of key to text, loaded from an XML file when the instance is made and
 * written back whole by flush. Typed setters turn their value into text and go through
 * setStringForKey; typed getters look the text up with find and parse it on each call. A file that
 * cannot be used passes through setDamaged and keepDamagedAside, and the m_damagedInPlace flag
 * carries an unfinished move over to the next flush. The size limit is checked on loading, parsing
 * and saving alike.
 */
#include "engine/platform/UserDefault.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

UserDefault* s_instance = nullptr;
bool s_syncOnFlush = true;

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kDamagedSuffix = ".damaged";
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kHexDigits = "0123456789abcdef";

// Works on bytes: those from 0x80 up pass through, so UTF-8 sequences stay whole. A newline
// becomes "&#10;", which keeps it from being altered as plain white space.
void appendEscaped(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "&#";
                    out += std::to_string(c);
                    out += ';';
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

void appendHex(std::string& out, const std::string& bytes) {
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
}

// Reads two digits a step, so "6100" gives the letter a and a NUL byte. Empty text gives an empty
// value. An odd length fails, because the terminator is read as the low digit and is not one.
bool fromHex(const char* text, std::string& out) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (const char* p = text; *p; p += 2) {
        const int high = digit(p[0]);
        const int low = high < 0 ? -1 : digit(p[1]);
        if (low < 0) return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Leading decimal number of a stored text; false when there is none.
bool leadingNumber(const std::string& text, double& out) {
    // strtod stops at the first character that does not fit, so "12abc" reads as 12 and "abc"
    // leaves end at begin, which means no number. NaN counts as no number too.
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || std::isnan(v)) return false;
    out = v;
    return true;
}

// to_chars does not depend on the locale and writes no terminator, hence the string is built up to
// r.ptr. It may choose exponent form: 100000.0 becomes "1e+05", which leadingNumber reads back as
// 100000.
template <typename T>
std::string shortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        s_instance = new UserDefault();
        s_instance->load();
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

UserDefault::UserDefault() = default;

// Built anew on each call, so a changed writable path takes effect at the next load or flush,
// while values already in memory stay.
std::string UserDefault::getXMLFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

bool UserDefault::isXMLFileExist() {
    std::FILE* f = std::fopen(getXMLFilePath().c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

std::string UserDefault::getDamagedFilePath() { return getXMLFilePath() + kDamagedSuffix; }

// One bad entry rejects the whole file, and what was collected up to then is dropped, so a caller
// never sees half a store. Zero bytes are not a store file either; a store without entries still
// has its root element.
bool UserDefault::parse(const char* data, size_t size, std::map<std::string, std::string>& out) {
    out.clear();
    if (size == 0 || size > kMaxFileBytes) return false;
    pugi::xml_document doc;
    // Minimal parsing: no end-of-line or attribute whitespace rewriting, so
    // every byte the writer put there (control characters come as character
    // references) reads back as it was.
    auto parsed = doc.load_buffer(data, size, pugi::parse_minimal | pugi::parse_escapes | pugi::parse_ws_pcdata_single,
                                  pugi::encoding_utf8);
    if (!parsed) return false;
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), kRootName) != 0) return false;
    for (pugi::xml_node entry = root.first_child(); entry; entry = entry.next_sibling()) {
        // An empty store is written with just a newline inside the root, and
        // parse_ws_pcdata_single keeps that as a text node. It has to be skipped here, not taken
        // for a bad entry.
        if (entry.type() != pugi::node_element) continue;
        pugi::xml_attribute key = entry.attribute("key");
        pugi::xml_attribute encoding = entry.attribute("encoding");
        bool ok = std::strcmp(entry.name(), "entry") == 0 && key;
        // Text made up of spaces alone survives because parse_ws_pcdata_single keeps it when it is
        // the sole child of its element.
        std::string value = entry.text().get();
        // A missing encoding attribute means plain text; one with a value other than "hex" makes
        // the entry bad.
        if (ok && encoding) ok = std::strcmp(encoding.value(), "hex") == 0 && fromHex(entry.text().get(), value);
        if (!ok) {
            out.clear();
            return false;
        }
        // When a key is repeated, the last entry wins.
        out[key.value()] = std::move(value);
    }
    return true;
}

void UserDefault::load() {
    m_values.clear();
    m_damagedInPlace = false;
    std::string path = getXMLFilePath();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // A file that exists but cannot be opened may still hold the player's data, so it takes
        // the damaged path and is not treated as a first launch.
        if (errno != ENOENT) setDamaged(path, std::string("cannot be opened: ") + std::strerror(errno));
        return;  // missing: a first launch, nothing stored yet
    }
    // Never more than the limit (and a little to tell it was passed) is
    // read, whatever size the file claims or grows to.
    struct stat info {};
    std::string data;
    // The size is asked first so that an oversized file is not read at all; the loop checks again
    // in case the file grows meanwhile. A file of exactly kMaxFileBytes is accepted.
    bool tooLarge = ::fstat(::fileno(f), &info) == 0 && info.st_size > static_cast<off_t>(kMaxFileBytes);
    char buf[16384];
    size_t n;
    while (!tooLarge && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        data.append(buf, n);
        tooLarge = data.size() > kMaxFileBytes;
    }
    // The error state has to be taken before fclose, after which the stream may not be used.
    const bool readError = !tooLarge && std::ferror(f) != 0;
    std::fclose(f);
    if (tooLarge)
        setDamaged(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
    else if (readError)
        setDamaged(path, "read error");
    else if (!parse(data.data(), data.size(), m_values))
        setDamaged(path, "not a store file");
}

void UserDefault::setDamaged(const std::string& path, const std::string& reason) {
    m_values.clear();
    // Set before the call below, because keepDamagedAside does nothing while the flag is clear.
    m_damagedInPlace = true;
    std::string why;
    if (keepDamagedAside(why))
        engine::log("UserDefault: %s is damaged (%s); using defaults; its bytes are kept in %s", path.c_str(),
                    reason.c_str(), getDamagedFilePath().c_str());
    else
        engine::log("UserDefault: %s is damaged (%s); using defaults; it cannot be kept aside (%s), so it is "
                    "not replaced",
                    path.c_str(), reason.c_str(), why.c_str());
}

// Answers true when nothing damaged is left in the store's place, so the caller may write there.
// On failure the flag stays set and the next flush tries the move again.
bool UserDefault::keepDamagedAside(std::string& why) {
    if (!m_damagedInPlace) return true;
    // Gone already (another player replaced it): nothing left to keep.
    if (std::rename(getXMLFilePath().c_str(), getDamagedFilePath().c_str()) != 0 && errno != ENOENT) {
        why = std::strerror(errno);
        return false;
    }
    m_damagedInPlace = false;
    return true;
}

void UserDefault::reloadForTests() { load(); }

// The pointer leads into m_values and is good until that entry is erased or the map is cleared. A
// null key counts as absent.
const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

// The two words are tried first, then a number: "1" is true, "0" is false, and "yes" gives the
// default.
bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* text = find(key);
    if (!text) return defaultValue;
    if (*text == "true") return true;
    if (*text == "false") return false;
    double v;
    return leadingNumber(*text, v) ? v != 0.0 : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) { return getIntegerForKey(key, 0); }

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* text = find(key);
    if (!text) return defaultValue;
    double v;
    if (!leadingNumber(*text, v)) return defaultValue;
    // Clamp before the cast, since converting a double outside the range of int is undefined.
    // "1e10" gives 2147483647, and "3.9" is cut to 3.
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

float UserDefault::getFloatForKey(const char* key) { return getFloatForKey(key, 0.0f); }

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    const std::string* text = find(key);
    double v;
    return text && leadingNumber(*text, v) ? static_cast<float>(v) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key) { return getDoubleForKey(key, 0.0); }

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const std::string* text = find(key);
    double v;
    return text && leadingNumber(*text, v) ? v : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) { return getStringForKey(key, ""); }

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string* text = find(key);
    return text ? *text : defaultValue;
}

void UserDefault::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const char* key, int value) { setStringForKey(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const char* key, float value) { setStringForKey(key, shortest(value)); }

void UserDefault::setDoubleForKey(const char* key, double value) { setStringForKey(key, shortest(value)); }

// The other setters end here, so the null check covers them as well.
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (!key) {
        engine::log("UserDefault: ignoring a value set with a null key");
        return;
    }
    m_values[key] = value;
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key) m_values.erase(key);
}

void UserDefault::setSyncOnFlush(bool sync) { s_syncOnFlush = sync; }

bool UserDefault::isSyncOnFlush() { return s_syncOnFlush; }

bool UserDefault::flush() {
    // Counts calls, including those that fail below.
    ++m_flushCount;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot version=\"1\">\n";
    for (const auto& [key, value] : m_values) {
        text += "  <entry key=\"";
        appendEscaped(text, key);
        // The choice is made per value: one NUL byte anywhere puts the whole value into hex.
        if (value.find('\0') == std::string::npos) {
            text += "\">";
            appendEscaped(text, value);
        } else {
            text += "\" encoding=\"hex\">";
            appendHex(text, value);
        }
        text += "</entry>\n";
    }
    text += "</userDefaultRoot>\n";

    FileUtils* files = FileUtils::getInstance();
    // The atomic write needs an existing folder. The result is not looked at here, as a missing
    // folder makes the write itself fail and report why.
    files->createDirectory(files->getWritablePath());
    const std::string path = getXMLFilePath();
    std::string why;
    // Checked before the damaged file is moved, so a refused save leaves the disk files alone. The
    // values stay in memory, and a later flush can succeed once some are removed.
    if (text.size() > kMaxFileBytes) {
        engine::log("UserDefault: cannot save %s: the store would take %zu bytes, more than %zu", path.c_str(),
                    text.size(), kMaxFileBytes);
        return false;
    }
    // Must come before the write, whose rename would otherwise replace the damaged bytes for good.
    if (!keepDamagedAside(why)) {
        engine::log("UserDefault: cannot save %s: the damaged store there cannot be kept aside (%s)", path.c_str(),
                    why.c_str());
        return false;
    }
    if (!FileUtils::writeFileAtomically(path, text.data(), text.size(), s_syncOnFlush, why)) {
        engine::log("UserDefault: cannot save %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
