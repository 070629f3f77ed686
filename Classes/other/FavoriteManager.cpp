/*
 * Writes captured textures as numbered PNG files with a reduced copy, and lists or deletes them
 * through FileUtility. saveToFavorite() works in a fixed order: flush the renderer, create the
 * folders, pick a free name, save the picture, then draw and save the thumbnail. The outcome goes
 * to the callback before the method returns. Listing reads the same two folders straight from
 * disk, so no index is kept in memory.
 */
#include "other/FavoriteManager.h"

#include <dirent.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "other/FileUtility.h"

namespace {

// The favourites folder of `folder`, or "" when there is no storage path.
std::string favouritesRoot(const std::string& folder) {
    std::string storage = FileUtility::getStoragePath();
    if (FileUtility::isRootOrEmpty(storage)) return "";
    return storage + "/" + folder;
}

int32_t millisNow() {
    struct timeval now {};
    engine::gettimeofday(&now, nullptr);
    const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
    // Keeps the low 32 bits: 1700000000000 ms leaves 3487918080, which reads as -807049216 when
    // signed.
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

bool saveImage(engine::RenderTexture* texture, const std::string& path) {
    engine::Image* image = texture->newImage(true);
    if (!image) return false;
    const bool ok = image->saveToFile(path, true);
    // newImage() hands over a reference, which is given up whether or not the save worked.
    image->release();
    return ok;
}

bool endsWith(const char* name, const char* suffix) {
    const size_t n = std::strlen(name);
    // Compares the last four characters, so the suffix must be exactly four long, and case
    // matters: "a.png" matches, "a.PNG" does not. The length test keeps the pointer inside short
    // names.
    return n >= 4 && std::strcmp(name + n - 4, suffix) == 0;
}

}  // namespace

FavoriteManager* FavoriteManager::getInstance() {
    static FavoriteManager* s_instance = new FavoriteManager();
    return s_instance;
}

void FavoriteManager::saveToFavorite(engine::RenderTexture* texture, std::function<void(bool)> done,
                                     std::string folder) {
    const std::string root = favouritesRoot(folder);
    if (root.empty() || !texture) {
        if (root.empty()) engine::log("FavoriteManager: no storage path, favourite not saved");
        if (done) done(false);
        return;
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // Drawing commands still queued for the texture have to run before its pixels are read.
    if (renderer) renderer->render();

    const std::string favDir = root + "/fav";
    const std::string thumbDir = favDir + "/thumbnail";
    // Parents come first, because createDirectory() makes one level at a time.
    FileUtility::createDirectory(root.c_str());
    FileUtility::createDirectory(favDir.c_str());
    FileUtility::createDirectory(thumbDir.c_str());

    const int32_t now = millisNow();
    const std::string name = FileUtility::firstFreeName(favDir, [now](int step) {
        // Adding as unsigned lets the number wrap, 2147483647 + 1 giving -2147483648, where signed
        // addition would be undefined.
        const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(step));
        char text[32];
        std::snprintf(text, sizeof text, "%ld.png", static_cast<long>(number));
        return std::string(text);
    });
    if (name.empty()) {
        engine::log("FavoriteManager: no free name in %s, favourite not saved", favDir.c_str());
        if (done) done(false);
        return;
    }

    bool ok = saveImage(texture, favDir + "/" + name);

    engine::Sprite* sprite = texture->getSprite();
    engine::RenderTexture* thumb = nullptr;
    if (sprite) {
        // With anchor and position at the origin, the scaled sprite fills the thumbnail texture
        // from its corner.
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        sprite->setPosition(engine::Vec2(0, 0));
        const engine::Size size = sprite->getContentSize();
        // Fractions are cut off: at 0.25 an 801 x 600 picture gives 200 x 150.
        thumb = engine::RenderTexture::create(static_cast<int>(size.width * m_fThumbnailScale),
                                              static_cast<int>(size.height * m_fThumbnailScale));
    }
    if (thumb) {
        sprite->setScale(m_fThumbnailScale);
        thumb->begin();
        sprite->visit(renderer, engine::AffineTransform::IDENTITY, 0);
        thumb->end();
        sprite->setScale(1.0);
        // Executes the thumbnail's drawing before saveImage() reads the pixels back.
        if (renderer) renderer->render();
        // saveImage() stands left of && so that the thumbnail is written even when the picture
        // failed.
        ok = saveImage(thumb, thumbDir + "/" + name) && ok;
    } else {
        // The callback then reports failure, although the full picture may already be on disk.
        ok = false;
    }
    if (done) done(ok);
}

void FavoriteManager::obtainFavoritePaths(std::vector<std::string>& pictures, std::vector<std::string>& thumbnails,
                                          std::string folder) {
    const std::string root = favouritesRoot(folder);
    if (root.empty()) {
        engine::log("invalid path");
        return;
    }
    // Both lists are appended to, not cleared. readdir() promises no order, so pair a picture with
    // its thumbnail by file name, not by index.
    getFilesPathByDir(root + "/fav", pictures);
    getFilesPathByDir(root + "/fav/thumbnail", thumbnails);
}

void FavoriteManager::getFilesPathByDir(const std::string& dir, std::vector<std::string>& out) {
    if (!FileUtility::is_dir(dir.c_str())) {
        engine::log("invalid path");
        return;
    }
    DIR* listing = opendir(dir.c_str());
    if (!listing) {
        engine::log("invalid path");
        return;
    }
    while (struct dirent* entry = readdir(listing)) {
        if (!endsWith(entry->d_name, ".png") && !endsWith(entry->d_name, ".jpg")) continue;
        char full[FileUtility::kMaxPath];
        if (!FileUtility::get_file_path(dir.c_str(), entry->d_name, full)) continue;
        // Drops directories and links whose names happen to end like a picture.
        if (FileUtility::is_file(full)) out.push_back(full);
    }
    closedir(listing);
}

// Acts on the given path alone; a picture and its thumbnail each need a call.
void FavoriteManager::deleteFile(const std::string& path) { FileUtility::removeDir(path); }
