// SpriteFrameCache: named sprite frames cut from property-list sheets.
//
// Sheet format (the usual one): a dictionary with
//   "frames": name -> frame dictionary, in one of the layouts
//      format 0: x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//      format 1/2: frame "{{x,y},{w,h}}", offset "{x,y}", rotated (2 only),
//                  sourceSize "{w,h}"
//      format 3: textureRect, spriteOffset, textureRotated, spriteSourceSize,
//                aliases (extra names for the same frame)
//   "metadata": format, textureFileName (or realTextureFileName).
// Rects are in texture pixels, top-left origin; offsets y up (SpriteFrame.h).
// The texture is the metadata's file, taken next to the sheet; without
// metadata it is the sheet's sibling picture (same name, ".png").
//
// Rules:
// - A missing or broken sheet, or one whose picture cannot load, gives one
//   log line with the path and the reason and adds nothing. A sheet already
//   loaded is not read again.
// - A frame name already present is replaced by the newer sheet's frame.
// - getSpriteFrameByName answers null with one log line when the name is
//   unknown. The cache retains its frames; removeUnusedSpriteFrames drops
//   those nothing else holds; removeSpriteFramesFromFile drops the frames
//   that sheet added (and lets the sheet be loaded again).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/platform/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The same over a dictionary already read (`source` names it in logs and
    // is the key for removeSpriteFramesFromFile).
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture, const std::string& source);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Without the log line, for callers that only ask.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    std::string keyFor(const std::string& plist) const;

    Map<std::string, SpriteFrame*> m_frames;
    std::unordered_map<std::string, std::string> m_aliases;          // alias -> frame name
    std::unordered_map<std::string, std::vector<std::string>> m_loaded;  // sheet -> its frame names
};

}  // namespace engine
