// The texture cache and its loader thread.
//
// The loader thread only resolves and decodes files (FileUtils, Image's
// static decoder, the thread-safe log); it never creates a Ref. Decoded
// pictures wait in `finished` until a drain function, queued on the
// director's scheduler, turns them into textures and calls the callbacks on
// the main thread. A drain is queued for every finished decode; a drain
// lost to a director reset is made up for by the next request.
#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

// State shared by the main thread and the loader thread. Under mu a key moves from queue to
// running to finished, and drain() takes it from there. The pending map has no lock, so the loader
// thread must not touch it.
struct TextureCache::Loader {
    struct Result {
        std::string key;
        bool ok = false;
        Image::Decoded decoded;
    };

    std::thread thread;
    std::mutex mu;
    std::condition_variable wake;
    // Signalled when the queue runs empty; waitForAsyncLoads sleeps on it.
    std::condition_variable idle;
    std::deque<std::string> queue;  // keys (full paths) to decode
    std::string running;            // the key being decoded ("" when none)
    std::vector<Result> finished;   // decoded, waiting for the main thread
    bool quit = false;
    bool held = false;  // tests: queued decodes wait until released
    Scheduler* scheduler = nullptr;  // set on the main thread before a job is queued
    // Scheduled functions hold a weak_ptr to this token and do nothing once it has expired.
    // Without the check, a function left in the scheduler after shutdown would call getInstance()
    // and create a new cache.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    // Main thread only: callbacks waiting for each key.
    std::unordered_map<std::string, std::vector<std::function<void(Texture2D*)>>> pending;

    // A key in finished counts as known too: its result has yet to be drained, and that drain will
    // also serve a callback added now, so no second decode is needed.
    bool knows(const std::string& key) {  // with mu held
        if (running == key) return true;
        for (const auto& k : queue)
            if (k == key) return true;
        for (const auto& r : finished)
            if (r.key == key) return true;
        return false;
    }

    void start() {
        if (thread.joinable()) return;
        thread = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock<std::mutex> lock(mu);
        for (;;) {
            // The wait gives up mu while it sleeps. Quit is tested apart from held, so stop() can
            // end the thread even while loads are held.
            wake.wait(lock, [this] { return quit || (!held && !queue.empty()); });
            if (quit) break;
            running = queue.front();
            queue.pop_front();
            const std::string key = running;
            // Decoding runs without the lock, so the main thread can queue more requests
            // meanwhile. The key stays in running, where knows() finds it.
            lock.unlock();
            Result r;
            r.key = key;
            r.ok = Image::decodeFile(key, r.decoded);
            lock.lock();
            // Storing the result and clearing running happen under one lock. Otherwise knows()
            // could miss the key, or waitForAsyncLoads could return before the result is in
            // finished.
            finished.push_back(std::move(r));
            running.clear();
            Scheduler* s = scheduler;
            std::weak_ptr<int> token = alive;
            // This call is made with mu held, and drain() locks mu itself, so the scheduler has to
            // queue the function and not run it on the spot.
            if (s) s->performFunctionInMainThread([token] {
                    if (token.lock()) TextureCache::getInstance()->m_loader->drain();
                });
            if (queue.empty()) idle.notify_all();
        }
        idle.notify_all();
    }

    void drain();  // main thread

    // Keys still queued are dropped, but a decode in progress runs to its end, because join waits
    // for it. Quit is set under mu so that the thread cannot miss the wake-up between testing its
    // condition and going to sleep.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mu);
            quit = true;
            queue.clear();
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};

namespace {
TextureCache* g_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    if (!g_textureCache) return;
    TextureCache* c = g_textureCache;
    // Cleared before the release, so getInstance() no longer hands out the cache being let go; a
    // later call starts a new, empty one.
    g_textureCache = nullptr;
    c->release();
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

TextureCache::TextureCache() : m_loader(std::make_unique<Loader>()) {}

TextureCache::~TextureCache() {
    // The thread is joined first because run() reads alive and m_loader. Only then is the token
    // dropped, which disarms the functions still queued.
    m_loader->stop();
    m_loader->alive.reset();
    for (auto& [key, tex] : m_textures) tex->release();
    m_textures.clear();
}

// An exact key wins before any file lookup, so keys given to addImage(Image*, key) work even when
// no such file exists.
std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) return "";
    if (m_textures.count(path)) return path;
    return FileUtils::getInstance()->fullPathForFilename(path);
}

// The returned texture carries only the cache's reference. A caller that keeps it must retain it,
// or removeUnusedTextures() may free it.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("TextureCache: addImage with an empty path");
        return nullptr;
    }
    const std::string key = keyFor(path);
    if (key.empty()) return nullptr;  // FileUtils logged the missing file
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    auto* image = new Image();
    Texture2D* tex = nullptr;
    if (image->initWithImageFile(key)) {
        tex = new Texture2D();
        if (tex->initWithImage(image)) {
            tex->setPath(key);
            m_textures[key] = tex;  // the cache's reference
        } else {
            tex->release();
            tex = nullptr;
        }
    }
    // The texture has its own copy of the pixels, so the image can go on success and on failure
    // alike.
    image->release();
    return tex;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log("TextureCache: addImage with %s", image ? "an empty key" : "a null image");
        return nullptr;
    }
    auto it = m_textures.find(key);
    // The first picture under a key stays: a second call with another image gets the old texture,
    // and the new image is ignored.
    if (it != m_textures.end()) return it->second;
    auto* tex = new Texture2D();
    if (!tex->initWithImage(image)) {
        tex->release();
        return nullptr;
    }
    tex->setPath(key);
    m_textures[key] = tex;
    return tex;
}

void TextureCache::addImageAsync(const std::string& path, const std::function<void(Texture2D*)>& callback) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const std::string key = keyFor(path);
    std::weak_ptr<int> token = m_loader->alive;
    if (key.empty()) {
        // Missing: the callback still hears of it, with null, like a failed decode.
        if (callback && scheduler) scheduler->performFunctionInMainThread([token, callback] {
                if (token.lock()) callback(nullptr);
            });
        return;
    }
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        Texture2D* tex = it->second;
        tex->retain();  // kept alive until the callback has run
        if (scheduler) {
            scheduler->performFunctionInMainThread([token, tex, callback] {
                if (token.lock() && callback) callback(tex);
                // Runs even when the token has expired, to balance the retain above.
                tex->release();
            });
        } else {
            tex->release();
        }
        return;
    }
    // Two requests for the same uncached picture leave two callbacks here but one key in the
    // queue.
    m_loader->pending[key].push_back(callback);
    bool postDrain = false;
    {
        std::lock_guard<std::mutex> lock(m_loader->mu);
        m_loader->scheduler = scheduler;
        if (!m_loader->knows(key)) m_loader->queue.push_back(key);
        // Results already waiting may have lost their drain, so another is posted. A surplus drain
        // finds nothing in finished and does no harm.
        postDrain = !m_loader->finished.empty();
    }
    m_loader->start();
    m_loader->wake.notify_all();
    if (postDrain && scheduler) scheduler->performFunctionInMainThread([token] {
            if (token.lock()) TextureCache::getInstance()->m_loader->drain();
        });
}

// Takes the whole batch under the lock, then works without it. Callbacks may call addImageAsync,
// which locks mu and would deadlock if it were still held here.
void TextureCache::Loader::drain() {
    std::vector<Result> done;
    {
        std::lock_guard<std::mutex> lock(mu);
        done.swap(finished);
    }
    TextureCache* cache = TextureCache::getInstance();
    for (auto& r : done) {
        Texture2D* tex = nullptr;
        // addImage may have loaded the same picture while the decode ran. The cached texture is
        // used then, so a key keeps a single texture.
        auto it = cache->m_textures.find(r.key);
        if (it != cache->m_textures.end()) {
            tex = it->second;
        } else if (r.ok) {
            auto* image = new Image();
            image->adopt(std::move(r.decoded), r.key);
            tex = new Texture2D();
            if (tex->initWithImage(image)) {
                tex->setPath(r.key);
                cache->m_textures[r.key] = tex;
            } else {
                tex->release();
                tex = nullptr;
            }
            image->release();
        }
        auto p = pending.find(r.key);
        if (p == pending.end()) continue;
        // The list is moved out and its entry erased before any call, because a callback may
        // request the same key again and so change pending.
        auto callbacks = std::move(p->second);
        pending.erase(p);
        // Keeps the texture alive for the remaining callbacks if one of them removes it from the
        // cache.
        if (tex) tex->retain();
        for (auto& cb : callbacks)
            if (cb) cb(tex);
        if (tex) tex->release();
    }
}

// A hold stops only decodes that have not begun; one already running completes.
void TextureCache::holdAsyncLoads(bool hold) {
    {
        std::lock_guard<std::mutex> lock(m_loader->mu);
        m_loader->held = hold;
    }
    m_loader->wake.notify_all();
}

void TextureCache::waitForAsyncLoads() {
    // With a hold in place the queue would never empty and the wait below would not end.
    holdAsyncLoads(false);
    std::unique_lock<std::mutex> lock(m_loader->mu);
    m_loader->idle.wait(lock, [this] { return m_loader->queue.empty() && m_loader->running.empty(); });
}

void TextureCache::unbindImageAsync(const std::string& path) {
    const std::string key = keyFor(path);
    // Pending loads are filed under the resolved key; erasing a key that is absent does nothing.
    m_loader->pending.erase(key);
    m_loader->pending.erase(path);
}

void TextureCache::unbindAllImageAsync() { m_loader->pending.clear(); }

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    if (key.empty()) return nullptr;
    // A relative name finds its full-path entry; a miss here is a question,
    // not an error, so ask quietly.
    auto* fu = FileUtils::getInstance();
    if (!fu->isFileExist(key)) return nullptr;
    it = m_textures.find(fu->fullPathForFilename(key));
    return it == m_textures.end() ? nullptr : it->second;
}

// Searches by pointer through all entries, so the cost grows with the size of the cache.
std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    for (const auto& [key, tex] : m_textures)
        if (tex == texture) return key;
    return "";
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            Texture2D* t = it->second;
            // The entry goes before the release, which may destroy the texture, so the map never
            // holds a dead pointer.
            m_textures.erase(it);
            t->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end() && !key.empty() && FileUtils::getInstance()->isFileExist(key))
        it = m_textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (it == m_textures.end()) return;
    Texture2D* t = it->second;
    m_textures.erase(it);
    t->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            Texture2D* t = it->second;
            // erase returns the next entry, so the loop advances here without ++it.
            it = m_textures.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the first release, so code run by a texture's destruction sees no
    // half-released entries.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [key, tex] : textures) tex->release();
}

size_t TextureCache::getTextureBytes() const {
    size_t bytes = 0;
    // A 512 x 512 texture counts 512 * 512 * 4 = 1048576 bytes, which getCachedTextureInfo shows
    // as 1.00 MB.
    for (const auto& [key, tex] : m_textures) bytes += size_t(tex->getPixelsWide()) * size_t(tex->getPixelsHigh()) * 4;
    return bytes;
}

std::string TextureCache::getCachedTextureInfo() const {
    std::string out;
    for (const auto& [key, tex] : m_textures) {
        char line[512];
        std::snprintf(line, sizeof line, "\"%s\" rc=%u id=%u %d x %d\n", key.c_str(), tex->getReferenceCount(),
                      tex->getName(), tex->getPixelsWide(), tex->getPixelsHigh());
        out += line;
    }
    const size_t bytes = getTextureBytes();
    char total[128];
    std::snprintf(total, sizeof total, "TextureCache: %zu textures, %.2f MB\n", m_textures.size(),
                  double(bytes) / (1024.0 * 1024.0));
    return out + total;
}

}  // namespace engine
