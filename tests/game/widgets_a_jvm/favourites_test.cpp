// Favourites with real files: the storage path comes from the Java side
// over the real wire, pictures and quarter-size thumbnails are written
// under <storage>/<folder>/fav, listed and deleted again.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "game/bridge_jvm/JavaSide.h"
#include "other/FavoriteManager.h"
#include "other/FileUtility.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

class FavouritesTest : public salon_test::GameTest {
protected:
    void SetUp() override {
        salon_test::GameTest::SetUp();
        ASSERT_TRUE(javaside::start());
        storage = root + "sdcard";
        fs::create_directory(storage);
        javaside::setProperty("salon.storage", storage);
        h->runScene(engine::Scene::create());
    }
    void TearDown() override {
        javaside::clearProperty("salon.storage");
        salon_test::GameTest::TearDown();
    }

    // A 64 x 48 canvas with an opaque picture drawn into it.
    engine::RenderTexture* canvas() {
        putPicture("red.png", 64, 48, 255, 0, 0);
        engine::RenderTexture* rt = engine::RenderTexture::create(64, 48);
        engine::Sprite* sprite = engine::Sprite::create(root + "red.png");
        sprite->setPosition(32, 24);
        rt->begin();
        rt->visitNode(sprite);
        rt->end();
        return rt;
    }

    // The name a save takes now: the wall clock in ms, cut to 32 bits.
    static std::string nameNow(int step = 0) {
        struct timeval now {};
        engine::gettimeofday(&now, nullptr);
        const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
        const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(ms) + static_cast<uint32_t>(step));
        return std::to_string(n) + ".png";
    }

    static engine::Image* load(const std::string& path) {
        engine::Image* image = engine::Image::create();
        EXPECT_TRUE(image->initWithImageFile(path)) << path;
        return image;
    }

    std::string storage;
};

TEST_F(FavouritesTest, SavesPictureAndQuarterThumbnailListsAndDeletes) {
    ASSERT_EQ(FileUtility::getStoragePath(), storage);
    engine::RenderTexture* rt = canvas();
    std::vector<bool> results;
    const std::string name = nameNow();
    FavoriteManager::getInstance()->saveToFavorite(rt, [&](bool ok) { results.push_back(ok); }, "salon");
    EXPECT_EQ(results, (std::vector<bool>{true}));

    const std::string picture = storage + "/salon/fav/" + name;
    const std::string thumbnail = storage + "/salon/fav/thumbnail/" + name;
    engine::Image* full = load(picture);
    EXPECT_EQ(full->getWidth(), 64);
    EXPECT_EQ(full->getHeight(), 48);
    EXPECT_FALSE(full->hasAlpha());
    ASSERT_NE(full->getData(), nullptr);
    EXPECT_EQ(full->getData()[0], 255);  // red, upright
    EXPECT_EQ(full->getData()[1], 0);
    engine::Image* small = load(thumbnail);
    EXPECT_EQ(small->getWidth(), 16);
    EXPECT_EQ(small->getHeight(), 12);
    EXPECT_FALSE(small->hasAlpha());
    ASSERT_NE(small->getData(), nullptr);
    EXPECT_EQ(small->getData()[0], 255);
    // The canvas's sprite is back at full scale, anchored at its corner.
    EXPECT_DOUBLE_EQ(rt->getSprite()->getScale(), 1.0);
    EXPECT_EQ(rt->getSprite()->getAnchorPoint(), engine::Vec2(0, 0));

    // A second save in the same millisecond takes the next name instead of
    // replacing the first.
    FavoriteManager::getInstance()->saveToFavorite(rt, [&](bool ok) { results.push_back(ok); }, "salon");
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    const std::string next = nameNow(1);
    EXPECT_TRUE(fs::exists(storage + "/salon/fav/" + next));
    EXPECT_TRUE(fs::exists(picture));

    std::vector<std::string> pictures, thumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "salon");
    std::sort(pictures.begin(), pictures.end());
    std::sort(thumbnails.begin(), thumbnails.end());
    std::vector<std::string> expectedPictures{picture, storage + "/salon/fav/" + next};
    std::vector<std::string> expectedThumbs{thumbnail, storage + "/salon/fav/thumbnail/" + next};
    std::sort(expectedPictures.begin(), expectedPictures.end());
    std::sort(expectedThumbs.begin(), expectedThumbs.end());
    EXPECT_EQ(pictures, expectedPictures);  // the thumbnail folder is not a picture
    EXPECT_EQ(thumbnails, expectedThumbs);

    FavoriteManager::getInstance()->deleteFile(picture);
    FavoriteManager::getInstance()->deleteFile(thumbnail);
    pictures.clear();
    thumbnails.clear();
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "salon");
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(thumbnails.size(), 1u);
}

TEST_F(FavouritesTest, AFolderThatCannotBeMadeReportsFalse) {
    // A file where the favourites folder should be.
    put("sdcard/blocked", "x");
    engine::RenderTexture* rt = canvas();
    std::vector<bool> results;
    FavoriteManager::getInstance()->saveToFavorite(rt, [&](bool ok) { results.push_back(ok); }, "blocked");
    EXPECT_EQ(results, (std::vector<bool>{false}));
    FavoriteManager::getInstance()->saveToFavorite(rt, nullptr, "blocked");  // no callback: fine

    h->log().clear();
    std::vector<std::string> pictures, thumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "nothing-saved");
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(h->log().count("invalid path"), 2);
}

TEST_F(FavouritesTest, APictureThatCannotBeWrittenFailsEvenWhenItsThumbnailIsWritten) {
    // A canvas of noise: its picture (some 9 KB) does not fit under a file
    // size limit of 4 KB, its quarter-size thumbnail does. The name is free,
    // the picture cannot be written, its thumbnail can.
    putPainted("noise.png", 64, 48, [](int x, int y, unsigned char* px) {
        uint32_t v = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
        v = (v ^ (v >> 13)) * 0x5bd1e995u;
        px[0] = static_cast<unsigned char>(v);
        px[1] = static_cast<unsigned char>(v >> 8);
        px[2] = static_cast<unsigned char>(v >> 16);
        px[3] = 255;
    });
    engine::RenderTexture* rt = engine::RenderTexture::create(64, 48);
    engine::Sprite* sprite = engine::Sprite::create(root + "noise.png");
    sprite->setPosition(32, 24);
    rt->begin();
    rt->visitNode(sprite);
    rt->end();
    const std::string name = nameNow();
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    rlimit small = limit;
    small.rlim_cur = 4096;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails, nothing more
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<bool> results;
    FavoriteManager::getInstance()->saveToFavorite(rt, [&](bool ok) { results.push_back(ok); }, "salon");
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(fs::exists(storage + "/salon/fav/" + name));
    EXPECT_TRUE(fs::exists(storage + "/salon/fav/thumbnail/" + name));
}

TEST_F(FavouritesTest, AStoragePathOfOnlyTheRootIsRefused) {
    javaside::setProperty("salon.storage", "/");
    std::vector<bool> results;
    FavoriteManager::getInstance()->saveToFavorite(canvas(), [&](bool ok) { results.push_back(ok); }, "salon");
    EXPECT_EQ(results, (std::vector<bool>{false}));
    EXPECT_FALSE(fs::exists("/salon"));
}

}  // namespace
