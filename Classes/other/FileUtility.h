// File and directory helpers over the C library, and the two questions the
// game asks the Android side about files: the external storage path and
// the number of files in an asset folder. The game's one directory
// creation lives here (the album save uses it too).
#pragma once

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
};
