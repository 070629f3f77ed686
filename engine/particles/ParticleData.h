// Reading particle property lists: the dictionary of a file and the
// picture embedded in "textureImageData" (base64 text of gzip- or
// zlib-compressed PNG/JPEG bytes, or of the bytes themselves).
//
// Both readers fail soft: an empty result and, through `reason`, why. The
// file reader makes sure a failure produces exactly one log line naming the
// file: the property-list reader's own line when it has one to give (it
// names the path), otherwise the caller logs `reason` (non-empty exactly
// when nobody has logged yet). Inflated data is capped at kMaxImageBytes so
// a hostile file cannot balloon.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/Value.h"

namespace engine {

constexpr size_t kMaxParticleImageBytes = size_t(32) << 20;

ValueMap loadParticleDictionary(const std::string& plistFile, std::string* reason);
// The same over bytes in memory (the fuzz target).
ValueMap parseParticleDictionary(const char* data, size_t size, const std::string& what, std::string* reason);

std::vector<unsigned char> decodeBase64(const std::string& text);
// Inflates gzip or zlib data; bytes that are neither pass through as they are.
std::vector<unsigned char> decodeParticleImageData(const std::string& base64Text, std::string* reason);

}  // namespace engine
