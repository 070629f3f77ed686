/*
 * Writes small PNG files under the fixture's root, asks the texture cache for them by relative
 * path, full path or free key, and compares pointers to tell a shared entry from a new one. The
 * removal test goes by entry counts, reference counts and the number of live objects. The
 * asynchronous tests follow a fixed order: request, waitForAsyncLoads(), which lets the loader
 * finish but runs no callback, then h->step(), whose frame delivers the results. Their callbacks
 * write to the test's locals by reference, so they must be delivered or unbound before the test
 * returns.
 */
#include <algorithm>
// The texture cache: shared entries, removal rules, and loads on the loader
// thread delivered on the main thread through real frames.
#include <gtest/gtest.h>

#include <thread>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

using namespace engine;
using namespace render_test;

using TextureCacheTest = RenderTest;

TEST_F(TextureCacheTest, AddImageSharesOneTexturePerPicture) {
    AutoreleasePool pool;
    auto* cache = TextureCache::getInstance();
    writePng("pics/a.png", 2, 2, std::vector<Px>(4, {1, 2, 3, 255}));
    Texture2D* a = cache->addImage("pics/a.png");
    ASSERT_NE(a, nullptr);
    // Relative and full paths lead to one entry, so the picture is not loaded twice under two
    // names.
    EXPECT_EQ(cache->addImage(root + "pics/a.png"), a);  // same entry by full path
    EXPECT_EQ(cache->getTextureForKey("pics/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey(root + "pics/a.png"), a);
    EXPECT_EQ(cache->getTextureFilePath(a), root + "pics/a.png");
    // A lookup by key does not load anything; an unknown name gives null.
    EXPECT_EQ(cache->getTextureForKey("pics/none.png"), nullptr);

    auto* img = new Image();
    ASSERT_TRUE(img->initWithImageFile("pics/a.png"));
    // An image added under a key gets a texture of its own, even though its pixels equal those of
    // the file cached above. The image can be released right away, as the entry does not depend on
    // it.
    Texture2D* keyed = cache->addImage(img, "my-key");
    img->release();
    EXPECT_EQ(cache->getTextureForKey("my-key"), keyed);
    EXPECT_NE(keyed, a);
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNobodyElseHolds) {
    auto* cache = TextureCache::getInstance();
    writePng("a.png", 1, 1, {{1, 1, 1, 255}});
    writePng("b.png", 1, 1, {{2, 2, 2, 255}});
    Sprite* holder = nullptr;
    {
        // The inner pool ends before anything is counted. From then on the sprite lives by the
        // explicit retain alone, and b.png's texture is held by nobody but the cache.
        AutoreleasePool pool;
        holder = Sprite::create("a.png");
        holder->retain();
        ASSERT_NE(cache->addImage("b.png"), nullptr);
    }
    EXPECT_EQ(cache->getTextureCount(), 2u);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    // removing a held texture: the holder keeps it alive and working
    Texture2D* t = holder->getTexture();
    cache->removeTexture(t);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The one reference left is the sprite's, so the cache has given up its own.
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(unpack(t->texelAt(0, 0)), (Px{1, 1, 1, 255}));
    // The count is taken just before the release, so the drop of 2 comes from that single call.
    const long before = Ref::liveCount();
    holder->release();
    EXPECT_EQ(Ref::liveCount(), before - 2);  // the sprite and its texture

    AutoreleasePool pool;
    cache->addImage("a.png");
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheMainThreadInTheNextFrame) {
    auto* cache = TextureCache::getInstance();
    writePng("x.png", 3, 2, std::vector<Px>(6, {9, 9, 9, 255}));
    writePng("y.png", 1, 1, {{7, 7, 7, 255}});
    std::vector<std::string> order;
    Texture2D* got = nullptr;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    cache->addImageAsync("x.png", [&](Texture2D* t) {
        order.push_back("x1");
        got = t;
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    // The second request relies on the first callback having set got, so this check also fails if
    // the two answer in the wrong order.
    cache->addImageAsync("x.png", [&](Texture2D* t) {
        order.push_back("x2");
        EXPECT_EQ(t, got);
    });
    cache->addImageAsync("y.png", [&](Texture2D*) { order.push_back("y"); });
    // A file that does not exist still gets its callback, with null.
    cache->addImageAsync("missing.png", [&](Texture2D* t) {
        order.push_back("missing");
        EXPECT_EQ(t, nullptr);
    });
    cache->waitForAsyncLoads();
    EXPECT_TRUE(order.empty());  // nothing until the main thread runs a frame
    h->step();
    // Which decode finishes first is up to the loader thread; what is fixed
    // is that every request hears back in that frame and that two requests
    // for one picture answer in the order they were made.
    std::vector<std::string> sorted = order;
    // Sorting a copy takes the loader's timing out of the comparison; the unsorted list is kept
    // for the x1 and x2 check.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"missing", "x1", "x2", "y"}));
    EXPECT_LT(std::find(order.begin(), order.end(), "x1"), std::find(order.begin(), order.end(), "x2"));
    EXPECT_TRUE(onMain);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getPixelsWide(), 3);
    EXPECT_EQ(cache->getTextureForKey("x.png"), got);
    // a cached picture also answers in the next frame, not at once
    bool again = false;
    cache->addImageAsync("x.png", [&](Texture2D* t) { again = t == got; });
    EXPECT_FALSE(again);
    h->step();
    EXPECT_TRUE(again);
}

TEST_F(TextureCacheTest, UnbindingDropsPendingCallbacks) {
    auto* cache = TextureCache::getInstance();
    writePng("u.png", 1, 1, {{1, 1, 1, 255}});
    writePng("v.png", 1, 1, {{1, 1, 1, 255}});
    int calls = 0;
    cache->addImageAsync("u.png", [&](Texture2D*) { ++calls; });
    cache->addImageAsync("v.png", [&](Texture2D*) { ++calls; });
    // Unbinding by name drops the callback for u.png and leaves the one for v.png, hence one call.
    cache->unbindImageAsync("u.png");
    cache->waitForAsyncLoads();
    h->step();
    EXPECT_EQ(calls, 1);
    // The cache is emptied so that the second round has to load both files again.
    cache->removeAllTextures();
    cache->addImageAsync("u.png", [&](Texture2D*) { ++calls; });
    cache->addImageAsync("v.png", [&](Texture2D*) { ++calls; });
    cache->unbindAllImageAsync();
    cache->waitForAsyncLoads();
    // Two frames give a late callback the chance to show itself; the count must stay at 1 from the
    // first round.
    h->step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, ABadPictureLoadedAsyncCallsBackWithNull) {
    auto* cache = TextureCache::getInstance();
    // The data starts with the PNG signature but has no valid chunks after it, so it passes for a
    // PNG and fails in decoding.
    writeBytes("bad.png", "\x89PNG\r\n\x1a\nbroken");
    bool called = false;
    // Starts as a non-null marker that is never dereferenced, so null at the end proves that the
    // callback wrote it.
    Texture2D* got = reinterpret_cast<Texture2D*>(1);
    cache->addImageAsync("bad.png", [&](Texture2D* t) {
        called = true;
        got = t;
    });
    cache->waitForAsyncLoads();
    h->step();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(h->log().count("bad.png"), 1);
    // A failed load leaves no entry behind.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}
