// File access for the engine and the game: where resources are found,
// reading and writing whole files, the writable folder, property lists.
//
// Rules:
// - Lookup order for a relative name: the search paths in order. The
//   default resource root (the asset folder, set by the host) is the first
//   search path to begin with; a relative search path ("content/") is taken
//   under the root, an absolute one is used as it stands; when a list given
//   to `setSearchPaths` leaves the root out, it is appended at the end.
//   `getSearchPaths` answers the resolved folders, each ending with "/".
//   The game appends "content/" at launch, so "map/star.png" is found at the
//   root first and then under "content/". With no root set, the root is the
//   process's working folder ("").
// - An absolute name ("/...") passes through unchanged when the file exists.
// - `fullPathForFilename` answers "" when nothing is found and logs one
//   line naming the file for every such miss (each failed load reports
//   itself, whatever was asked before). `isFileExist`, `isDirectoryExist`
//   and `getFileSize` are questions, not errors: they never log.
// - Found paths are cached; changing the search paths or the resource root
//   clears the cache, as does `purgeCachedEntries`. Misses are not cached,
//   so a file written later is found.
// - Readers resolve the name through the search paths first. A missing or
//   unreadable file gives one log line with the path and the reason and an
//   empty result; nothing here throws or aborts.
// - Writers take the path as given (a relative one is relative to the
//   process's working folder), never through the search paths.
// - `getWritablePath()` always ends with "/". It is set by the host; when
//   unset it is "$TMPDIR/salon-writable/" (or "/tmp/salon-writable/"),
//   created on first use.
// - Property lists are XML plists: dict, array, string, integer, real,
//   true, false; date and data are kept as their text. A file that does not
//   parse, has the wrong root kind or is malformed inside gives an empty
//   container and one log line.
// - Paths come from our own data and the host; nothing here runs a shell.
// - Thread-safe: the texture loader resolves and reads files from its own
//   thread; the search paths are changed from the main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Forget everything (search paths, root, writable path, caches); the
    // next getInstance() starts fresh. For tests and process shutdown.
    static void destroyInstance();

    // ---- where resources are found
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return m_defaultResRootPath; }

    void setSearchPaths(const std::vector<std::string>& searchPaths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    std::string fullPathForFilename(const std::string& filename) const;
    bool isAbsolutePath(const std::string& path) const;

    // Through the search paths (absolute names as they stand).
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    // Bytes, or -1 when the file is missing.
    long getFileSize(const std::string& filename) const;

    // ---- reading whole files (through the search paths)
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // ---- writing (paths as given)
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool createDirectory(const std::string& dirPath) const;  // with parents
    bool removeFile(const std::string& fullPath) const;
    // Names (not paths) of the entries of a folder, sorted; "." and ".."
    // left out. Empty when the folder is missing.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // Writes a file whole or not at all, for what must never be found half
    // written (the store, saved pictures). The bytes go into a part file of
    // this write's own beside it ("<file>.<pid>-<n>.part", locked while it
    // is written), which is then renamed over the file. With `sync` the data
    // is on the disk before the rename and the folder after it, so a power
    // cut after a success keeps the new file. A failure leaves the file as
    // it was and no part file behind, and answers false with `why` set (the
    // step and the system's reason); nothing is logged here. Part files of
    // the same file left by a write that died (nobody holds their lock) are
    // removed first; one that another process is still writing is left
    // alone. The folder must exist.
    static bool writeFileAtomically(const std::string& path, const void* data, size_t size, bool sync,
                                    std::string& why);
    // Removes the part files in `folder` that a killed write left (nobody
    // holds their lock) of the files whose names `ours` accepts. Where names
    // never repeat (pictures named by the time), a save clears what an
    // earlier killed save left this way.
    static void removeStalePartFiles(const std::string& folder,
                                     const std::function<bool(const std::string& name)>& ours);

    // ---- the writable folder
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // ---- property lists
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;
    // The same readers over bytes already in memory; `what` names the
    // source in log lines.
    static ValueMap getValueMapFromData(const char* data, size_t size, const std::string& what = "<data>");
    static ValueVector getValueVectorFromData(const char* data, size_t size,
                                              const std::string& what = "<data>");

    void purgeCachedEntries();

private:
    FileUtils();
    std::string resolve(const std::string& filename) const;

    void rebuildSearchPaths();

    std::string m_defaultResRootPath;
    std::vector<std::string> m_originalSearchPaths;  // as given
    std::vector<std::string> m_searchPaths;          // resolved
    std::string m_writablePath;

    mutable std::mutex m_mutex;
    mutable std::unordered_map<std::string, std::string> m_fullPathCache;
};

}  // namespace engine
