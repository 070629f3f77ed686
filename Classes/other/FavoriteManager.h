// A small favourites store: a captured picture and a quarter-size thumbnail
// saved under a folder of the storage path, listed and deleted again.
//
// Layout, for the storage path S and a caller folder D:
//   S/D/fav/N.png            the pictures (RGB, no alpha)
//   S/D/fav/thumbnail/N.png  their thumbnails, same names
// N is the wall-clock time in milliseconds cut to a signed 32-bit number
// (it may be negative and is printed with its sign). A save in a
// millisecond whose name is already taken steps N on to the next free name
// (FileUtility::firstFreeName; when none is free the save fails), so an
// earlier favourite is never replaced.
//
// Without a storage path (the Java side cannot answer) nothing is written
// and nothing is listed: the folders would land under the filesystem root.
// Main thread only; all file work is synchronous.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RenderTexture;
}

class FavoriteManager {
public:
    static FavoriteManager* getInstance();

    void saveToFavorite(engine::RenderTexture* texture, std::function<void(bool)> done, std::string folder);
    void obtainFavoritePaths(std::vector<std::string>& pictures, std::vector<std::string>& thumbnails,
                             std::string folder);
    void getFilesPathByDir(const std::string& dir, std::vector<std::string>& out);
    void deleteFile(const std::string& path);

    float m_fThumbnailScale = 0.25f;

private:
    FavoriteManager() = default;
};
