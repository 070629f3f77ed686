// Drawing one manifest entry: the placeholder pictures are plain shapes in
// flat colours with their name written on them, so a screenshot of a scene
// can be read; sounds are the shortest valid files of their format.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"

namespace assetgen {

// Straight-alpha RGBA, rows top to bottom.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

Canvas paint(const Entry& entry);

// Bytes of a short silent sound for the path's extension (".mp3": MPEG-1
// layer III frames; ".wav": PCM; ".ogg" is not needed by the game). Empty
// for an unknown extension.
std::vector<unsigned char> soundBytes(const std::string& path);

}  // namespace assetgen
