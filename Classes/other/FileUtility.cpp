#include "other/FileUtility.h"

#include <sys/stat.h>

#include <cerrno>

#include "communal/module/QPXInternalLibManager.h"

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path) return false;
    mode_t previous = umask(0);
    int rc = mkdir(path, 0777);
    int error = errno;
    umask(previous);
    return rc == 0 || error == EEXIST;
}

std::string FileUtility::getStoragePath() { return QPXInternalLibManager::getInstance()->getSDCardPath(); }

int FileUtility::getImgFileCount(const std::string& folder) {
    return QPXInternalLibManager::getInstance()->listAssetFiles(folder);
}
