// File and directory helpers over the C library, and the two questions the
// game asks the Android side about files: the external storage path and
// the number of files in an asset folder. The game's one directory
// creation lives here (the album save uses it too).
//
// Rules:
// - Paths are built from our own data and the storage path the Java side
//   reports; nothing here goes through a shell.
// - An empty path, or one made only of slashes (the filesystem root), is
//   refused by every operation that creates or removes: with no storage
//   path a favourites or album path would otherwise land under "/".
// - Links are not followed: is_file/is_dir read the link's own status, and
//   removeDir removes a link found inside a directory, never what it points
//   to (a link given as the path itself is left alone).
#pragma once

#include <functional>
#include <string>

class FileUtility {
public:
    // One level: clears the file-creation mask, creates the directory with
    // 0777, puts the mask back. True when it was created or already existed.
    static bool createDirectory(const char* path);
    // The storage path the Java side reports ("" when it cannot answer).
    static std::string getStoragePath();
    // The number of files the Java side counts in an asset folder.
    static int getImgFileCount(const std::string& folder);

    // Whether the file can be opened for reading (false for "").
    static bool isFileExist(const std::string& path);
    // Creates or empties the file (false for "" and for the root).
    static bool createFile(const std::string& path);
    // The text before the last "/" when that slash is at index 2 or later,
    // otherwise the whole path.
    static std::string getFileDirectory(const std::string& path);
    static bool is_file(const char* path);
    static bool is_dir(const char* path);
    // dir + "/" (unless dir ends with one) + name into out, which holds
    // kMaxPath bytes. False (and out "") when it does not fit.
    static constexpr size_t kMaxPath = 4096;
    static bool get_file_path(const char* dir, const char* name, char* out);
    // A file is removed; a directory is emptied recursively but stays.
    // True also when the path is neither; false when a directory cannot be
    // opened, and for "" or the root.
    static bool removeDir(const std::string& path);

    // The first of name(0), name(1), ... that nothing in `dir` is called
    // (no file, folder or link); "" when the first kMaxNameTries are all
    // taken. Favourites and album pictures are saved under it: a picture
    // never replaces an earlier one.
    static constexpr int kMaxNameTries = 1000;
    static std::string firstFreeName(const std::string& dir, const std::function<std::string(int)>& name);

    // "" or only slashes: never a place to create or remove things.
    static bool isRootOrEmpty(const std::string& path);
};
