#include "engine/platform/UserDefault.h"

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
constexpr const char* kRootName = "userDefaultRoot";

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

// Leading decimal number of a stored text; false when there is none.
bool leadingNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || std::isnan(v)) return false;
    out = v;
    return true;
}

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

std::string UserDefault::getXMLFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

bool UserDefault::isXMLFileExist() {
    std::FILE* f = std::fopen(getXMLFilePath().c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool UserDefault::parse(const char* data, size_t size, std::map<std::string, std::string>& out) {
    out.clear();
    if (size == 0) return false;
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
        if (entry.type() != pugi::node_element) continue;
        if (std::strcmp(entry.name(), "entry") != 0) {
            out.clear();
            return false;
        }
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) {
            out.clear();
            return false;
        }
        out[key.value()] = entry.text().get();
    }
    return true;
}

void UserDefault::load() {
    m_values.clear();
    std::string path = getXMLFilePath();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;  // first launch: nothing stored yet
    std::string data;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        engine::log("UserDefault: cannot read %s: read error; using defaults", path.c_str());
        return;
    }
    if (!parse(data.data(), data.size(), m_values))
        engine::log("UserDefault: %s is corrupt; using defaults", path.c_str());
}

void UserDefault::reloadForTests() { load(); }

const std::string* UserDefault::find(const char* key) const {
    if (!key) return nullptr;
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const char* key) { return getBoolForKey(key, false); }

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
    ++m_flushCount;
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot version=\"1\">\n";
    for (const auto& [key, value] : m_values) {
        text += "  <entry key=\"";
        appendEscaped(text, key);
        text += "\">";
        appendEscaped(text, value);
        text += "</entry>\n";
    }
    text += "</userDefaultRoot>\n";

    FileUtils* files = FileUtils::getInstance();
    std::string dir = files->getWritablePath();
    files->createDirectory(dir);
    std::string path = dir + kFileName;
    std::string temp = path + ".tmp";

    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        engine::log("UserDefault: cannot write %s: %s; store not saved", temp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    // The data must be on disk before the rename makes it the store.
    ok = ok && (!s_syncOnFlush || ::fsync(::fileno(f)) == 0);
    int savedErrno = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        engine::log("UserDefault: cannot write %s: %s; store not saved", temp.c_str(), std::strerror(savedErrno));
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        std::remove(temp.c_str());
        engine::log("UserDefault: cannot replace %s: %s; store not saved", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    return true;
}

}  // namespace engine
