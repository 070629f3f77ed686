/*
 * Loads sprite sheets from property lists and keeps their frames by name. A sheet load resolves
 * the full path, reads the dictionary, finds or takes the texture, and ends in
 * addSpriteFramesWithDictionary(). That fills m_frames from name to frame, m_aliases from other
 * names to frame names, and m_loaded from the sheet's full path to the names it added. m_loaded
 * makes a second load of the same sheet do nothing and tells removeSpriteFramesFromFile() what to
 * erase, so loads and lookups must agree on its key, which keyFor() sees to.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* g_instance = nullptr;

// All the numbers of a text like "{{1,2},{3,4}}", in order.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double v = std::strtod(p, &end);
            // A lone sign or dot is no number, so step past it or the loop would never end.
            if (end == p) {
                ++p;
                continue;
            }
            // An overflowing value such as 1e999 becomes 0 instead of being dropped, so the
            // numbers after it keep their positions.
            out.push_back(std::isfinite(v) ? v : 0.0);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

Rect rectFromString(const std::string& s) {
    auto n = numbersIn(s);
    // Missing numbers become 0 and extra ones are cut: "{{5,6}}" gives x 5, y 6, width 0, height
    // 0.
    n.resize(4, 0.0);
    return Rect(n[0], n[1], n[2], n[3]);
}
Vec2 pointFromString(const std::string& s) {
    auto n = numbersIn(s);
    n.resize(2, 0.0);
    return Vec2(n[0], n[1]);
}
Size sizeFromString(const std::string& s) {
    auto n = numbersIn(s);
    n.resize(2, 0.0);
    return Size(n[0], n[1]);
}

// Returns a reference into the map or to the shared null value, so a found field is valid only
// while the map keeps that entry.
const Value& field(const ValueMap& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? Value::Null : it->second;
}

std::string dirnameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the sheet's dictionary; on failure exactly one line is logged
// (the property-list reader's own, or ours).
ValueMap readSheet(const std::string& plist, const std::string& full) {
    std::string text = FileUtils::getInstance()->getStringFromFile(full);
    if (text.empty()) {
        log("SpriteFrameCache: cannot load sheet '%s': empty file", plist.c_str());
        return {};
    }
    // The reader's lines are caught to learn whether it has already reported the failure. The
    // inner scope ends the capture before the lines are logged again below.
    std::vector<LogLine> caught;
    ValueMap dict;
    {
        LogCapture capture(false);
        dict = FileUtils::getValueMapFromData(text.data(), text.size(), full);
        caught = capture.lines();
    }
    for (const LogLine& l : caught) logLine(l.priority, l.tag, l.text);
    if (dict.empty() && caught.empty())
        log("SpriteFrameCache: cannot load sheet '%s': no dictionary in it", plist.c_str());
    return dict;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    SpriteFrameCache* c = g_instance;
    g_instance = nullptr;
    if (c) c->release();
}

// Gives the full path that a load uses as its key in m_loaded. When the file can no longer be
// found, the name is used as given, which still matches if it is that full path.
std::string SpriteFrameCache::keyFor(const std::string& plist) const {
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(plist)) return plist;
    std::string full = fu->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_loaded.count(keyFor(plist)) != 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, std::string());
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    FileUtils* fu = FileUtils::getInstance();
    if (plist.empty() || !fu->isFileExist(plist)) {
        log("SpriteFrameCache: cannot load sheet '%s': file not found", plist.c_str());
        return;
    }
    std::string full = fu->fullPathForFilename(plist);
    // Checked before reading the file. A sheet enters m_loaded only in
    // addSpriteFramesWithDictionary(), so a load that fails on the way there can be tried again.
    if (m_loaded.count(full)) return;
    ValueMap dict = readSheet(plist, full);
    if (dict.empty()) return;
    if (field(dict, "frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: cannot load sheet '%s': no \"frames\" dictionary", plist.c_str());
        return;
    }

    // The picture's name comes from the argument, then from textureFileName or realTextureFileName
    // in the metadata, and last from the sheet's own name.
    std::string texName = textureFileName;
    if (texName.empty()) {
        const ValueMap& meta = field(dict, "metadata").asValueMap();
        texName = field(meta, "textureFileName").asString();
        if (texName.empty()) texName = field(meta, "realTextureFileName").asString();
    }
    std::string texPath;
    if (texName.empty()) {
        // No metadata: the sheet's sibling picture.
        size_t dot = full.rfind('.');
        size_t slash = full.rfind('/');
        // Only a dot after the last slash starts an extension: "ui/a.plist" gives "ui/a.png",
        // while "ui.v2/a" gives "ui.v2/a.png".
        texPath = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? full.substr(0, dot) : full) +
                  ".png";
    } else if (fu->isAbsolutePath(texName)) {
        texPath = texName;
    } else {
        // A picture beside the sheet wins. The plain name is tried next, and if neither exists
        // texPath stays at the first, so the log line below names it.
        texPath = dirnameOf(full) + texName;
        if (!fu->isFileExist(texPath) && fu->isFileExist(texName)) texPath = texName;
    }
    if (!fu->isFileExist(texPath)) {
        log("SpriteFrameCache: cannot load sheet '%s': picture '%s' not found", plist.c_str(), texPath.c_str());
        return;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(texPath);
    if (!tex) return;  // the picture's decoder logged why
    addSpriteFramesWithDictionary(dict, tex, full);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    FileUtils* fu = FileUtils::getInstance();
    if (plist.empty() || !fu->isFileExist(plist)) {
        log("SpriteFrameCache: cannot load sheet '%s': file not found", plist.c_str());
        return;
    }
    if (!texture) {
        log("SpriteFrameCache: cannot load sheet '%s': no texture", plist.c_str());
        return;
    }
    std::string full = fu->fullPathForFilename(plist);
    if (m_loaded.count(full)) return;
    ValueMap dict = readSheet(plist, full);
    if (dict.empty()) return;
    if (field(dict, "frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: cannot load sheet '%s': no \"frames\" dictionary", plist.c_str());
        return;
    }
    addSpriteFramesWithDictionary(dict, texture, full);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& source) {
    if (!texture) return;
    const ValueMap& frames = field(dict, "frames").asValueMap();
    int format = field(field(dict, "metadata").asValueMap(), "format").asInt();
    std::vector<std::string>& names = m_loaded[source];

    // Sorted names so a sheet loads the same way every run.
    std::vector<std::string> keys;
    keys.reserve(frames.size());
    for (const auto& kv : frames) keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());

    for (const std::string& name : keys) {
        const Value& v = frames.at(name);
        if (v.getType() != Value::Type::MAP) continue;
        const ValueMap& f = v.asValueMap();
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        bool oldKeys = f.count("x") || f.count("width");
        // The layout is chosen per frame. Separate number fields are read when format is 0 and x
        // or width is present; the textureRect names when format is 3 or the frame has that key. A
        // format 0 frame with none of these keys falls to the last branch, which reads its numbers
        // out of text.
        if (format == 0 && oldKeys) {
            rect = Rect(field(f, "x").asDouble(), field(f, "y").asDouble(), field(f, "width").asDouble(),
                        field(f, "height").asDouble());
            offset = Vec2(field(f, "offsetX").asDouble(), field(f, "offsetY").asDouble());
            original = Size(std::abs(field(f, "originalWidth").asDouble()),
                            std::abs(field(f, "originalHeight").asDouble()));
        } else if (format == 3 || f.count("textureRect")) {
            rect = rectFromString(field(f, "textureRect").asString());
            offset = pointFromString(field(f, "spriteOffset").asString());
            original = sizeFromString(field(f, "spriteSourceSize").asString());
            rotated = field(f, "textureRotated").asBool();
            for (const Value& alias : field(f, "aliases").asValueVector()) {
                std::string a = alias.asString();
                if (!a.empty()) m_aliases[a] = name;
            }
        } else {
            rect = rectFromString(field(f, "frame").asString());
            offset = pointFromString(field(f, "offset").asString());
            original = sizeFromString(field(f, "sourceSize").asString());
            rotated = field(f, "rotated").asBool();
        }
        if (rect.size.width < 0 || rect.size.height < 0) {
            log("SpriteFrameCache: sheet '%s': frame '%s' has a negative size, skipped", source.c_str(),
                name.c_str());
            continue;
        }
        // One unusable side replaces both: original 0x16 with rect 32x20 becomes 32x20.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        if (!frame) continue;
        m_frames.insert(name, frame);
        names.push_back(name);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& frameName) {
    if (!frame) return;
    m_frames.insert(frameName, frame);
}

// A real frame name wins over an alias of the same name. A miss is not logged here;
// getSpriteFrameByName() adds the log line.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    SpriteFrame* f = m_frames.at(name);
    if (!f) {
        auto it = m_aliases.find(name);
        if (it != m_aliases.end()) f = m_frames.at(it->second);
    }
    return f;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) log("SpriteFrameCache: frame '%s' not found", name.c_str());
    return f;
}

void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_aliases.clear();
    m_loaded.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means the cache holds the last reference. Names are collected first because
    // erasing from the table while looping over it would disturb the iteration.
    std::vector<std::string> unused;
    for (const auto& kv : m_frames)
        if (kv.second->getReferenceCount() == 1) unused.push_back(kv.first);
    for (const std::string& n : unused) m_frames.erase(n);
    // Sheets that lost a frame may be loaded again to get it back.
    if (!unused.empty()) {
        // A loaded sheet with even one name gone is forgotten, or addSpriteFramesWithFile() would
        // return early and not bring that frame back. erase() hands back the next iterator, since
        // the erased one is no longer valid.
        for (auto it = m_loaded.begin(); it != m_loaded.end();) {
            bool lost = false;
            for (const std::string& n : it->second)
                if (!m_frames.contains(n)) lost = true;
            it = lost ? m_loaded.erase(it) : std::next(it);
        }
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = m_aliases.find(name);
    if (it != m_aliases.end()) {
        m_frames.erase(it->second);
        m_aliases.erase(it);
    } else {
        m_frames.erase(name);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_loaded.find(keyFor(plist));
    if (it == m_loaded.end()) return;
    // The names live in the m_loaded entry, so it is erased last. Afterwards the sheet can be
    // loaded again.
    for (const std::string& n : it->second) m_frames.erase(n);
    m_loaded.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    // Matching names are gathered first for the same reason as in removeUnusedSpriteFrames().
    std::vector<std::string> gone;
    for (const auto& kv : m_frames)
        if (kv.second->getTexture() == texture) gone.push_back(kv.first);
    for (const std::string& n : gone) m_frames.erase(n);
}

}  // namespace engine
