// TextureCache: one texture per picture path, shared by everything that
// shows that picture.
//
// Rules:
// - Keys are the full paths FileUtils resolves (so "a.png" and its full
//   path are the same entry); addImage(Image*, key) uses the key as given.
// - addImage(path) answers the cached texture, or decodes the file now; a
//   missing or bad picture gives null (Image logs why) and nothing is cached.
// - addImageAsync(path, callback): a cached texture is handed to the
//   callback at the next scheduler update; otherwise one loader thread
//   decodes the file (FileUtils and Image only, no Ref work off the main
//   thread) and the texture is made and the callback called on the main
//   thread through Scheduler::performFunctionInMainThread. Several requests
//   for one path decode once; every callback is called, in request order.
//   A failed decode calls back with null. waitForAsyncLoads() blocks until
//   the loader has finished every queued decode; their callbacks then run
//   in the next frame's scheduler update (that is the pump tests use to
//   finish loads at a chosen frame). unbindImageAsync(path) /
//   unbindAllImageAsync() drop the callbacks of pending loads: they will
//   never be called (the decode may still finish and be cached).
//   holdAsyncLoads(true) keeps the loader from starting queued decodes
//   until holdAsyncLoads(false), so a test can make a picture arrive after
//   a chosen frame; waitForAsyncLoads() releases a hold first.
// - removeUnusedTextures() drops only textures nobody but the cache holds
//   (reference count 1). removeTexture / removeTextureForKey / removeAll
//   release the cache's reference; holders keep theirs.
// - The director's instance is TextureCache::getInstance() (the director's
//   getTextureCache() answers the same object).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    static TextureCache* getInstance();
    // Ends the loader thread and empties the cache (tests, shutdown).
    static void destroyInstance();

    Texture2D* addImage(const std::string& path);
    Texture2D* addImage(Image* image, const std::string& key);
    void addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback);
    void unbindImageAsync(const std::string& path);
    void unbindAllImageAsync();
    void waitForAsyncLoads();
    void holdAsyncLoads(bool hold);

    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under ("" when it is not).
    std::string getTextureFilePath(Texture2D* texture) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }
    // Pixel bytes of every cached texture (4 a texel).
    size_t getTextureBytes() const;
    std::string getCachedTextureInfo() const;

    ~TextureCache() override;

    struct Loader;

private:
    TextureCache();
    std::string keyFor(const std::string& path) const;

    std::unordered_map<std::string, Texture2D*> m_textures;
    std::unique_ptr<Loader> m_loader;
};

}  // namespace engine
