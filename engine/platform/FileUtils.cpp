/*
 * Finds files by name along an ordered list of folders, reads and writes them whole, and turns XML
 * property lists into Value containers. Lookups go through resolve(), which remembers where a name
 * was found; changing the root or the search paths rebuilds the folder list and drops that memory.
 * m_mutex guards the resolved list, the cache and the writable path, while the unresolved list and
 * the root are changed outside it, so calls that configure paths must not overlap. Atomic writes
 * go through a locked part file beside the target, and the lock is what tells a part file in use
 * from a leftover.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

FileUtils* s_instance = nullptr;

// An empty path stays empty: turning it into "/" would make a name relative to the working folder
// point at the filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // With the error_code overload a missing or unreachable path answers false instead of
    // throwing. Symbolic links are followed.
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Reads a whole file; false with `reason` set when it cannot.
bool readWhole(const std::string& path, std::string& out, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        reason = std::strerror(errno);
        return false;
    }
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so the stream has to be asked,
    // and before fclose ends its life.
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        reason = "read error";
        // Drops the part read before the error, so callers that ignore `reason` get nothing rather
        // than a truncated file.
        out.clear();
        return false;
    }
    return true;
}

bool writeWhole(const std::string& path, const void* data, size_t size) {
    if (path.empty()) {
        engine::log("FileUtils: cannot write a file with an empty path");
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        engine::log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // An empty vector may hand over a null `data`, so size 0 skips fwrite; opening with "wb" has
    // already left an empty file.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose writes out what is still buffered, so a full disk may show up only here. It stands
    // first in the expression so that the file is closed even after a failed fwrite.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) engine::log("FileUtils: cannot write %s: write error", path.c_str());
    return ok;
}

// ---- property lists

// Deeper nesting than this is not a real plist; refusing it keeps the
// recursive reader's stack bounded on hostile files.
constexpr int kMaxPlistDepth = 200;

// Recursive reader: readDict and readArray call readValue for their children, and readValue calls
// them back for nested containers. A false return travels straight up to readPlist, and `out` may
// then be half filled.
struct PlistReader {
    std::string problem;  // first problem met, for the one log line

    void note(const std::string& what) {
        // Keeps the first problem, since later ones would only follow from it.
        if (problem.empty()) problem = what;
    }

    static std::string trimmed(const char* s) {
        std::string t(s);
        size_t b = t.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return "";
        size_t e = t.find_last_not_of(" \t\r\n");
        return t.substr(b, e - b + 1);
    }

    // The root container is read at depth 0 and its children at depth 1, so a value at depth 200
    // is still read and one at depth 201 fails the whole document.
    bool readValue(const pugi::xml_node& node, int depth, Value& out) {
        if (depth > kMaxPlistDepth) {
            note("nested too deeply");
            return false;
        }
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            ValueMap map;
            if (!readDict(node, depth, map)) return false;
            out = Value(std::move(map));
        } else if (std::strcmp(name, "array") == 0) {
            ValueVector vec;
            if (!readArray(node, depth, vec)) return false;
            out = Value(std::move(vec));
        } else if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(std::string(node.text().get()));
        } else if (std::strcmp(name, "data") == 0) {
            // Base64 text; line breaks and indentation inside are not data.
            std::string t = node.text().get();
            t.erase(std::remove_if(t.begin(), t.end(),
                                   [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }),
                    t.end());
            out = Value(std::move(t));
        } else if (std::strcmp(name, "integer") == 0) {
            std::string t = trimmed(node.text().get());
            long long v = 0;
            auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            // from_chars stops at the first character it cannot use, so "12px" parses as 12 and
            // only the end pointer shows the rest. Text it refuses gets a second try as a double:
            // "+5" becomes 5.0, and a 30-digit number becomes its nearest double.
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
                // Out of int range or not a number: keep what a number can.
                char* end = nullptr;
                double d = std::strtod(t.c_str(), &end);
                // For empty text strtod stops where it started, which is also the end, so without
                // the empty() test <integer/> would read as 0.
                if (t.empty() || end != t.c_str() + t.size()) {
                    note("bad integer \"" + t + "\"");
                    return false;
                }
                out = Value(d);
            } else if (v > 2147483647LL || v < -2147483648LL) {
                // Fits long long but not int: 3000000000 is stored as the double 3000000000.0.
                // Above 2^53 a double can no longer hold every whole number, so low digits may be
                // rounded.
                out = Value(static_cast<double>(v));
            } else {
                out = Value(static_cast<int>(v));
            }
        } else if (std::strcmp(name, "real") == 0) {
            std::string t = trimmed(node.text().get());
            char* end = nullptr;
            double d = std::strtod(t.c_str(), &end);
            if (t.empty() || end != t.c_str() + t.size()) {
                note("bad real \"" + t + "\"");
                return false;
            }
            out = Value(d);
        } else if (std::strcmp(name, "true") == 0) {
            out = Value(true);
        } else if (std::strcmp(name, "false") == 0) {
            out = Value(false);
        } else {
            note(std::string("unknown element <") + name + ">");
            return false;
        }
        return true;
    }

    // Keys and values must alternate. `haveKey` is true between a <key> and its value, so two keys
    // in a row, a value with no key, and a key left over at the end each fail the dict.
    bool readDict(const pugi::xml_node& dict, int depth, ValueMap& out) {
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
            // Skips text between the elements, such as stray characters, which is not an entry.
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (haveKey) {
                    note("key \"" + key + "\" without a value");
                    return false;
                }
                key = child.text().get();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                note(std::string("<") + child.name() + "> without a key");
                return false;
            }
            Value v;
            if (!readValue(child, depth + 1, v)) return false;
            // A repeated key replaces the earlier value, so the last one in the document wins.
            out[key] = std::move(v);
            haveKey = false;
        }
        if (haveKey) {
            note("key \"" + key + "\" without a value");
            return false;
        }
        return true;
    }

    bool readArray(const pugi::xml_node& array, int depth, ValueVector& out) {
        for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value v;
            if (!readValue(child, depth + 1, v)) return false;
            out.push_back(std::move(v));
        }
        return true;
    }
};

// The root container of a plist document: <plist><dict|array/></plist>
// (a bare <dict> or <array> root is accepted too). Null with `reason` set
// when there is none.
pugi::xml_node plistRoot(const pugi::xml_document& doc, std::string& reason) {
    pugi::xml_node top = doc.document_element();
    if (!top) {
        reason = "no root element";
        return {};
    }
    // Any other root is returned as it is; readPlist checks its name against the wanted container.
    if (std::strcmp(top.name(), "plist") != 0) return top;
    for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element) return child;
    reason = "empty <plist>";
    return {};
}

// Parses one document into a ValueMap or a ValueVector. Each failure writes one log line and gives
// an empty container, so a caller cannot tell a broken list from an empty one by the result alone.
template <typename Container>
Container readPlist(const char* data, size_t size, const std::string& what, const char* wantName) {
    Container result;
    if (size == 0) {
        engine::log("FileUtils: property list %s: empty file", what.c_str());
        return result;
    }
    pugi::xml_document doc;
    // parse_ws_pcdata_single keeps whitespace that is an element's only content, so <string>
    // </string> reads as one space; the default flags alone would drop it.
    pugi::xml_parse_result parsed =
        doc.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed) {
        engine::log("FileUtils: property list %s: XML error at offset %ld: %s", what.c_str(),
                    static_cast<long>(parsed.offset), parsed.description());
        return result;
    }
    std::string reason;
    pugi::xml_node root = plistRoot(doc, reason);
    if (!root) {
        engine::log("FileUtils: property list %s: %s", what.c_str(), reason.c_str());
        return result;
    }
    if (std::strcmp(root.name(), wantName) != 0) {
        engine::log("FileUtils: property list %s: root is <%s>, expected <%s>", what.c_str(), root.name(),
                    wantName);
        return result;
    }
    PlistReader reader;
    bool ok;
    // The choice must be made at compile time: readDict takes a ValueMap and readArray a
    // ValueVector, so the other call would not compile for this Container.
    if constexpr (std::is_same_v<Container, ValueMap>)
        ok = reader.readDict(root, 0, result);
    else
        ok = reader.readArray(root, 0, result);
    if (!ok) {
        engine::log("FileUtils: property list %s: malformed: %s", what.c_str(), reader.problem.c_str());
        // Entries read before the problem are dropped too, so a malformed list is never half
        // applied.
        result.clear();
    }
    return result;
}

}  // namespace

// Creates the instance on first use without a lock, so the first call has to come before other
// threads use it.
FileUtils* FileUtils::getInstance() {
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

// Pointers from getInstance() dangle after this. The next getInstance() starts over with no root,
// no added paths and an empty cache.
void FileUtils::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The root is the one search path to begin with, so paths added later come
// after it.
FileUtils::FileUtils() : m_originalSearchPaths{""} { rebuildSearchPaths(); }

// Search paths are stored unresolved, so relative ones move with the root: with {"", "img"} and
// root "/res" the folders become "/res/" and "/res/img/".
void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    m_defaultResRootPath = withSlash(path);
    rebuildSearchPaths();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    m_originalSearchPaths = searchPaths;
    // A list that names the root keeps it where it is; otherwise the root
    // is still searched, last.
    bool haveRoot = false;
    // The root may be named by an empty entry or by its own path, with or without the final slash.
    for (const std::string& p : searchPaths)
        if (p.empty() || withSlash(p) == m_defaultResRootPath) haveRoot = true;
    if (!haveRoot) m_originalSearchPaths.push_back("");
    rebuildSearchPaths();
}

// Position decides which file wins when two folders hold the same name. Adding a listed path at
// the front moves it forward, because the rebuild keeps the first occurrence; adding it again at
// the back changes nothing.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        m_originalSearchPaths.insert(m_originalSearchPaths.begin(), path);
    else
        m_originalSearchPaths.push_back(path);
    rebuildSearchPaths();
}

// Must run after each change to the root or the original list, since lookups use only the resolved
// copy.
void FileUtils::rebuildSearchPaths() {
    std::vector<std::string> resolved;
    for (const std::string& p : m_originalSearchPaths) {
        // With no root set, a relative path is relative to the working folder.
        std::string full = isAbsolutePath(p) ? withSlash(p) : withSlash(m_defaultResRootPath + p);
        if (std::find(resolved.begin(), resolved.end(), full) == resolved.end()) resolved.push_back(full);
    }
    // The list is built before locking, and the swap and the cache reset share one lock, because
    // cached paths belong to the old list.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths = std::move(resolved);
    m_fullPathCache.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

// Returns the full path of a regular file, or "" without logging. Only hits are cached, so a file
// created after a miss is found next time. A cached name keeps its folder even if the same name
// later appears in an earlier one, until the cache is cleared.
std::string FileUtils::resolve(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : "";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_fullPathCache.find(filename);
        if (it != m_fullPathCache.end()) {
            // A file removed since is not there any more.
            if (isRegularFile(it->second)) return it->second;
            // Falls through to a full search, as another folder may still hold the name.
            m_fullPathCache.erase(it);
        }
    }
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Works on a copy so that the disk checks below run without the lock. The lock is taken in
        // separate scopes because std::mutex cannot be locked twice by one thread.
        paths = m_searchPaths;
    }
    for (const std::string& dir : paths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fullPathCache[filename] = candidate;
            return candidate;
        }
    }
    return "";
}

// The logging form of resolve(), for callers that need the file; isFileExist and getFileSize call
// resolve() directly, so probing for an optional file stays silent.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string full = resolve(filename);
    if (full.empty()) engine::log("FileUtils: no file found for \"%s\"", filename.c_str());
    return full;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename).empty(); }

// Tries the search folders in order each time; folder results are not cached.
bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        paths = m_searchPaths;
    }
    for (const std::string& dir : paths)
        if (isDirectory(dir + dirPath)) return true;
    return false;
}

// Gives -1 when the file is not found or its size cannot be read, so 0 means a file that is there
// but empty.
long FileUtils::getFileSize(const std::string& filename) const {
    std::string full = resolve(filename);
    if (full.empty()) return -1;
    std::error_code ec;
    auto size = fs::file_size(full, ec);
    return ec ? -1 : static_cast<long>(size);
}

// A missing, an unreadable and an empty file all give ""; the first two also write a log line.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return "";
    std::string out, reason;
    if (!readWhole(full, out, reason)) engine::log("FileUtils: cannot read %s: %s", full.c_str(), reason.c_str());
    return out;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s = getStringFromFile(filename);
    return std::vector<unsigned char>(s.begin(), s.end());
}

// `fullPath` is used as given, not looked up in the search paths. The file is truncated and
// rewritten in place, so a failure can leave it cut short; writeFileAtomically avoids that.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeWhole(fullPath, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return writeWhole(fullPath, data.data(), data.size());
}

// Creates missing parent folders as well. A folder that already exists counts as success.
bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isDirectory(dirPath)) return true;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    if (ec || !isDirectory(dirPath)) {
        engine::log("FileUtils: cannot create folder %s: %s", dirPath.c_str(),
                    ec ? ec.message().c_str() : "not a folder");
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    // Folders are refused first because std::remove would delete an empty one.
    if (fullPath.empty() || isDirectory(fullPath)) return false;
    if (std::remove(fullPath.c_str()) != 0) {
        engine::log("FileUtils: cannot remove %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// Lists the names directly inside the folder, subfolders included, without their path. A folder
// that cannot be opened gives an empty list, and an error midway ends the walk with the names
// found so far.
std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(dirPath, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Gives writes on different threads of one process different part names; the process id in the
// name separates processes.
std::atomic<unsigned> s_partNumber{0};

// The names a part file `entry` may belong to: "<name>.<pid>-<n>.part" as
// written now, or "<name>.part" as written before part names were per write
// (so "a.1-2.part" may be either a's or "a.1-2"'s).
std::vector<std::string> partFileOwners(const std::string& entry) {
    // For "save.dat.812-3.part" the suffix goes first, leaving "save.dat.812-3" as one owner;
    // "812-3" is digits, dash, digits, so "save.dat" is added as the second. "save.dat.part" gives
    // only "save.dat".
    std::vector<std::string> owners;
    const std::string suffix = ".part";
    if (entry.size() <= suffix.size() || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return owners;
    const std::string name = entry.substr(0, entry.size() - suffix.size());
    owners.push_back(name);
    const size_t dot = name.rfind('.');
    // A dot at position 0 would leave an empty owner name.
    if (dot == std::string::npos || dot == 0) return owners;
    const std::string middle = name.substr(dot + 1);
    const size_t dash = middle.find('-');
    auto digits = [](const std::string& t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash != std::string::npos && digits(middle.substr(0, dash)) && digits(middle.substr(dash + 1)))
        owners.push_back(name.substr(0, dot));
    return owners;
}

// Whether `path` still names the file open as `fd` (a cleaner may have
// removed a part file between its creation and our lock).
bool stillNamed(int fd, const std::string& path) {
    struct stat open {}, named {};
    // Device and inode together identify a file, so a new file created under the same name does
    // not pass for the open one.
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

std::string failed(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

}  // namespace

// Removes part files whose writer is gone. A writer holds an exclusive flock on its part file
// until the rename, and the system drops the lock when the process ends, so getting the lock means
// that nobody is writing. One possible owner accepted by `ours` is enough to make a file a
// candidate.
void FileUtils::removeStalePartFiles(const std::string& folder,
                                     const std::function<bool(const std::string& name)>& ours) {
    const std::string dir = withSlash(folder);
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return;
    while (struct dirent* entry = ::readdir(listing)) {
        const std::vector<std::string> owners = partFileOwners(entry->d_name);
        if (std::none_of(owners.begin(), owners.end(), ours)) continue;
        // One we cannot lock is being written; one whose lock cannot be
        // asked about at all is left too.
        const std::string part = dir + entry->d_name;
        // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps a named pipe from stalling the
        // open; the S_ISREG test then leaves out whatever is not a regular file.
        const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat info {};
        // The unlink happens while the lock is held. A writer that has created this file but not
        // yet locked it finds it either locked or no longer named, and starts again with a new
        // one.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(part.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

// Writes a part file and renames it over `path`, so readers see the old content or the new, not a
// mixture. The part file sits in the same folder because rename cannot cross filesystems. False
// usually means the old file is untouched, but when only the folder sync fails the new content is
// already in place, and `why` says so.
bool FileUtils::writeFileAtomically(const std::string& path, const void* data, size_t size, bool sync,
                                    std::string& why) {
    why.clear();
    if (path.empty() || path.back() == '/') {
        why = "not a file name";
        return false;
    }
    const size_t slash = path.rfind('/');
    // Keeps the final slash: "/data/save.dat" splits into "/data/" and "save.dat", while a bare
    // "save.dat" gives an empty folder, meaning the working folder.
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = path.substr(dir.size());
    // Clears leftovers of this target only, so part files of other targets in the folder stay.
    removeStalePartFiles(dir, [&base](const std::string& name) { return name == base; });

    // A part file of this write's own, locked before anything is written.
    std::string part;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        part = path + "." + std::to_string(::getpid()) + "-" + std::to_string(s_partNumber++) + ".part";
        // O_EXCL makes the call fail if the name exists, so a part file of another write is never
        // opened; the next attempt takes a new number.
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            why = failed(("cannot create " + part).c_str(), errno);
            return false;
        }
        // Only a lock held elsewhere counts as taken. Where the filesystem has no locks the write
        // goes on without one, and removeStalePartFiles leaves such files alone because its own
        // flock fails as well.
        const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || !stillNamed(fd, part)) {
            // Another write took it for stale; it removes it.
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        why = "cannot create a part file beside it";
        return false;
    }
    // For failures before the rename, while `fd` is open and the part file still has its name.
    // Callers build the reason first, so close and unlink cannot disturb the errno it reports.
    auto giveUp = [&](const std::string& reason) {
        ::close(fd);
        ::unlink(part.c_str());
        why = reason;
        return false;
    };

    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from `done`. With size 0 it
    // does not run and `data` may be null.
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so it is reported as a full disk instead of looping
        // forever.
        if (n <= 0) return giveUp(failed("write", n < 0 ? errno : ENOSPC));
        done += static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename makes it the file.
    if (sync && ::fdatasync(fd) != 0) return giveUp(failed("sync", errno));
    // A filesystem that reports write errors only when the file is closed
    // (network ones do) reports them here, on a duplicate: the lock stays
    // held until the rename is done.
    const int check = ::dup(fd);
    if (check < 0) return giveUp(failed("close", errno));
    if (::close(check) != 0) return giveUp(failed("close", errno));
    // Replaces an existing file in one step. From here on the part name is gone, so giveUp no
    // longer applies.
    if (::rename(part.c_str(), path.c_str()) != 0) return giveUp(failed("rename", errno));
    ::close(fd);

    // The rename itself is on the disk only once the folder is synced. A
    // filesystem that cannot sync a folder (EINVAL) has nothing more to do.
    if (sync) {
        const int folder = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            why = failed("the file is in place, but its folder cannot be opened to sync it", errno);
            return false;
        }
        const bool synced = ::fsync(folder) == 0 || errno == EINVAL;
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(folder);
        if (!synced) {
            why = failed("the file is in place, but its folder could not be synced", error);
            return false;
        }
    }
    return true;
}

// The fallback is worked out again on each call and not stored, so it follows TMPDIR and recreates
// a deleted folder. A path given to setWritablePath is returned without being created.
std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_writablePath;
    }
    if (path.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // TMPDIR "/var/tmp" gives "/var/tmp/salon-writable/"; unset or empty, it gives
        // "/tmp/salon-writable/".
        path = withSlash(tmp && *tmp ? tmp : "/tmp") + "salon-writable/";
        createDirectory(path);
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Setting an empty path brings the temporary fallback back, since withSlash leaves it empty.
    m_writablePath = withSlash(path);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    std::string data, reason;
    // Reads the file here rather than through getStringFromFile, whose "" on failure would add a
    // second, misleading "empty file" line to the log.
    if (!readWhole(full, data, reason)) {
        engine::log("FileUtils: cannot read %s: %s", full.c_str(), reason.c_str());
        return {};
    }
    return getValueMapFromData(data.data(), data.size(), full);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    std::string data, reason;
    if (!readWhole(full, data, reason)) {
        engine::log("FileUtils: cannot read %s: %s", full.c_str(), reason.c_str());
        return {};
    }
    return getValueVectorFromData(data.data(), data.size(), full);
}

// `what` only names the source in log lines; nothing is opened by it.
ValueMap FileUtils::getValueMapFromData(const char* data, size_t size, const std::string& what) {
    return readPlist<ValueMap>(data, size, what, "dict");
}

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size, const std::string& what) {
    return readPlist<ValueVector>(data, size, what, "array");
}

// Needed when a file is added to a folder that comes before the one already cached for its name.
// Removed files need no purge, as resolve() checks each cached path again.
void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fullPathCache.clear();
}

}  // namespace engine
