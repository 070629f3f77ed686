/*
 * Wraps POSIX and C file calls as stateless helpers that report failure by return value, and
 * passes two questions on to QPXInternalLibManager. isRootOrEmpty() is the guard that createFile()
 * and removeDir() consult before touching the disk. The type checks use lstat(), and the recursive
 * emptying depends on that to stay inside the tree it was given.
 */
#include "other/FileUtility.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Log.h"

bool FileUtility::isRootOrEmpty(const std::string& path) {
    // The search finds no other character both in "" and in "///"; for "/sd" it stops at index 1.
    return path.find_first_not_of('/') == std::string::npos;
}

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path) return false;
    // With a usual mask of 022 the mode would shrink to 0755. The mask belongs to the whole
    // process, so it is put back right after the call.
    mode_t previous = umask(0);
    int rc = mkdir(path, 0777);
    // Copied at once, before another call can change errno.
    int error = errno;
    umask(previous);
    return rc == 0 || error == EEXIST;
}

std::string FileUtility::getStoragePath() { return QPXInternalLibManager::getInstance()->getSDCardPath(); }

int FileUtility::getImgFileCount(const std::string& folder) {
    return QPXInternalLibManager::getInstance()->listAssetFiles(folder);
}

bool FileUtility::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool FileUtility::createFile(const std::string& path) {
    if (isRootOrEmpty(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    // Closing can fail too, so its result decides.
    return std::fclose(file) == 0;
}

std::string FileUtility::firstFreeName(const std::string& dir, const std::function<std::string(int)>& name) {
    for (int i = 0; i < kMaxNameTries; ++i) {
        std::string candidate = name(i);
        struct stat info {};
        // lstat() counts a dangling link as taken. Errors other than ENOENT also count as taken,
        // so a folder that may not be searched ends in "" after all tries. A folder that does not
        // exist yields the first candidate.
        if (lstat((dir + "/" + candidate).c_str(), &info) != 0 && errno == ENOENT) return candidate;
    }
    return "";
}

std::string FileUtility::getFileDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    // "/sd/a.png" gives "/sd", but "/a" and "a/b" come back whole, their slash being at index 0
    // and 1.
    if (slash == std::string::npos || slash < 2) return path;
    return path.substr(0, slash);
}

bool FileUtility::is_file(const char* path) {
    struct stat info {};
    if (!path || lstat(path, &info) != 0) return false;
    return S_ISREG(info.st_mode);
}

bool FileUtility::is_dir(const char* path) {
    struct stat info {};
    if (!path || lstat(path, &info) != 0) return false;
    return S_ISDIR(info.st_mode);
}

bool FileUtility::get_file_path(const char* dir, const char* name, char* out) {
    if (!out) return false;
    out[0] = '\0';
    if (!dir || !name) return false;
    const size_t dirLength = std::strlen(dir);
    const bool slash = dirLength > 0 && dir[dirLength - 1] == '/';
    const int written = std::snprintf(out, kMaxPath, "%s%s%s", dir, slash ? "" : "/", name);
    // snprintf() returns the length it needed without the terminator, so a result of exactly
    // kMaxPath is already one byte too long.
    if (written < 0 || static_cast<size_t>(written) >= kMaxPath) {
        out[0] = '\0';
        return false;
    }
    return true;
}

namespace {

// Empties a directory: files and links removed, subdirectories emptied and
// removed. False when a directory on the way cannot be opened.
bool emptyDirectory(const std::string& path) {
    DIR* dir = opendir(path.c_str());
    if (!dir) {
        engine::log("FileUtility: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    while (struct dirent* entry = readdir(dir)) {
        // Following these two entries would recurse into the same directory again or climb into
        // its parent.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        char child[FileUtility::kMaxPath];
        if (!FileUtility::get_file_path(path.c_str(), entry->d_name, child)) continue;
        // A link to a directory is not a directory here, so it takes the else branch and only the
        // link goes.
        if (FileUtility::is_dir(child)) {
            if (emptyDirectory(child)) {
                // rmdir() accepts only an empty directory, so it has to follow the recursion.
                rmdir(child);
            } else {
                // The failure is remembered while the remaining entries are still processed.
                ok = false;
            }
        } else {
            std::remove(child);
        }
    }
    closedir(dir);
    return ok;
}

}  // namespace

bool FileUtility::removeDir(const std::string& path) {
    if (isRootOrEmpty(path)) {
        engine::log("FileUtility: refusing to remove \"%s\"", path.c_str());
        return false;
    }
    if (is_file(path.c_str())) {
        std::remove(path.c_str());
        return true;
    }
    if (is_dir(path.c_str())) return emptyDirectory(path);
    return true;  // neither (a link, or nothing there): left alone
}
