// The shipped placeholder asset set (the build's asset folder) as the asset
// root: the folder, whether it has been built, and the file lookup the game
// sets at launch ("content/" on the search path).
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"

namespace salon_test {

// The build's asset folder, ending in "/".
inline std::string shippedAssets() { return std::string(SALON_ASSET_DIR) + "/"; }

// Whether the asset folder has been built: it holds `file` (a path in it).
inline bool shippedAssetsBuilt(const std::string& file) { return std::filesystem::exists(shippedAssets() + file); }

// Looks assets up in the asset folder as the game does at launch.
inline void useShippedAssets(engine::FileUtils* files) {
    files->setDefaultResourceRootPath(shippedAssets());
    files->addSearchPath("content/");
}

}  // namespace salon_test
