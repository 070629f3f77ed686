// File and directory helpers on a real temp folder: directory creation,
// recursive emptying that keeps the folder and never follows links, the
// root refused, path joining and its bound, and the favourites listing
// filter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "other/FavoriteManager.h"
#include "other/FileUtility.h"
#include "support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the file helpers and the favourites manager against real files below the fixture's `root`,
// a prefix to which names are simply appended. Results are checked twice where possible, by the
// helper's return value and by what std::filesystem then finds on disk. Tests that count log
// messages clear the log first, so that only the calls under test are counted. The path functions
// work on text alone, so their test needs no fixture.
class FileUtilityTest : public salon_test::GameTest {};

TEST_F(FileUtilityTest, CreateDirectoryOneLevel) {
    const std::string dir = root + "album";
    EXPECT_TRUE(FileUtility::createDirectory(dir.c_str()));
    EXPECT_TRUE(FileUtility::is_dir(dir.c_str()));
    EXPECT_TRUE(FileUtility::createDirectory(dir.c_str()));  // already there
    // Only the last component is made: `no` does not exist, so `no/parent` fails instead of
    // building the whole chain.
    EXPECT_FALSE(FileUtility::createDirectory((root + "no/parent").c_str()));
    EXPECT_FALSE(FileUtility::createDirectory(""));
}

TEST_F(FileUtilityTest, FilesExistCreateAndKinds) {
    const std::string file = root + "a.txt";
    EXPECT_FALSE(FileUtility::isFileExist(file));
    EXPECT_TRUE(FileUtility::createFile(file));
    EXPECT_TRUE(FileUtility::isFileExist(file));
    // The file starts with seven bytes, so the later size of 0 shows that creating over an
    // existing file truncates it and still succeeds.
    put("b.txt", "content");
    EXPECT_TRUE(FileUtility::createFile(root + "b.txt"));  // emptied
    EXPECT_EQ(fs::file_size(root + "b.txt"), 0u);
    EXPECT_FALSE(FileUtility::createFile(root + "missing/c.txt"));
    EXPECT_FALSE(FileUtility::isFileExist(""));
    EXPECT_FALSE(FileUtility::createFile(""));
    EXPECT_FALSE(FileUtility::createFile("/"));

    fs::create_directory(root + "d");
    fs::create_symlink(root + "a.txt", root + "link-file");
    fs::create_directory_symlink(root + "d", root + "link-dir");
    struct KindCase {
        std::string path;
        bool file;
        bool dir;
    };
    // A link is neither kind, even when its target exists: `link-file` leads to `a.txt`, yet both
    // answers are false.
    for (const KindCase& c : {KindCase{root + "a.txt", true, false}, KindCase{root + "d", false, true},
                              KindCase{root + "link-file", false, false}, KindCase{root + "link-dir", false, false},
                              KindCase{root + "nothing", false, false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtility::is_file(c.path.c_str()), c.file);
        EXPECT_EQ(FileUtility::is_dir(c.path.c_str()), c.dir);
    }
}

TEST(FileUtilityPaths, DirectoryOfAPathAndJoining) {
    struct DirCase {
        const char* path;
        const char* dir;
    };
    // The cut is made at the last slash only if its index is above 1. In "ab/c" it is 2, giving
    // "ab"; in "a/b" it is 1 and in "/a" 0, so both come back whole.
    for (const DirCase& c : {DirCase{"/sdcard/fav/1.png", "/sdcard/fav"}, DirCase{"a/b", "a/b"},  // slash at 1
                             DirCase{"ab/c", "ab"}, DirCase{"/a", "/a"}, DirCase{"name", "name"}, DirCase{"", ""}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtility::getFileDirectory(c.path), c.dir);
    }
    char out[FileUtility::kMaxPath];
    EXPECT_TRUE(FileUtility::get_file_path("/s/fav", "1.png", out));
    EXPECT_STREQ(out, "/s/fav/1.png");
    EXPECT_TRUE(FileUtility::get_file_path("/s/fav/", "1.png", out));
    EXPECT_STREQ(out, "/s/fav/1.png");
    // Too long for the buffer: refused, nothing half-written.
    const std::string longDir(FileUtility::kMaxPath - 3, 'x');
    // The directory has kMaxPath - 3 characters; a slash and the five of "1.png" make kMaxPath +
    // 3. The buffer still holds the previous path, so the empty text proves it was reset.
    EXPECT_FALSE(FileUtility::get_file_path(longDir.c_str(), "1.png", out));
    EXPECT_STREQ(out, "");
}

TEST_F(FileUtilityTest, RemoveDirEmptiesButKeepsTheFolderAndNeverFollowsLinks) {
    put("top/a.png", "a");
    put("top/sub/b.png", "b");
    put("top/sub/deeper/c.png", "c");
    put("outside/keep.png", "keep");
    fs::create_directory_symlink(root + "outside", root + "top/link");
    EXPECT_TRUE(FileUtility::removeDir(root + "top"));
    EXPECT_TRUE(fs::is_directory(root + "top"));
    EXPECT_TRUE(fs::is_empty(root + "top"));
    EXPECT_TRUE(fs::exists(root + "outside/keep.png"));  // the link went, not its target

    // A path to a plain file deletes that file itself, whereas a folder is kept and only emptied.
    put("single.png", "x");
    EXPECT_TRUE(FileUtility::removeDir(root + "single.png"));
    EXPECT_FALSE(fs::exists(root + "single.png"));
    EXPECT_TRUE(FileUtility::removeDir(root + "nothing-here"));  // neither: true

    // The filesystem root and the empty path are refused.
    h->log().clear();
    EXPECT_FALSE(FileUtility::removeDir(""));
    EXPECT_FALSE(FileUtility::removeDir("/"));
    EXPECT_FALSE(FileUtility::removeDir("//"));
    EXPECT_EQ(h->log().count("refusing"), 3);

    // Without permissions `inner` cannot be listed, so the removal must report failure. Access is
    // given back afterwards so the folder can be deleted.
    if (::geteuid() != 0) {  // root opens everything
        put("locked/inner/x.png", "x");
        fs::permissions(root + "locked/inner", fs::perms::none);
        EXPECT_FALSE(FileUtility::removeDir(root + "locked"));
        fs::permissions(root + "locked/inner", fs::perms::owner_all);
    }
}

TEST_F(FileUtilityTest, FavouriteListingKeepsPngAndJpgFilesOnly) {
    for (const char* name : {"a.png", "b.jpg", "c.PNG", "d.jpeg", "png", ".jpg"}) put(std::string("fav/") + name, "x");
    fs::create_directory(root + "fav/x.png");
    // Matches are appended, so "kept" must stay first. The sort starts after it because directory
    // order is unspecified. The filter is case-sensitive and looks at the ending: ".jpg" passes,
    // "c.PNG" and "png" do not, nor does the folder `x.png`.
    std::vector<std::string> out{"kept"};
    FavoriteManager::getInstance()->getFilesPathByDir(root + "fav", out);
    std::sort(out.begin() + 1, out.end());
    EXPECT_EQ(out, (std::vector<std::string>{"kept", root + "fav/.jpg", root + "fav/a.png", root + "fav/b.jpg"}));

    h->log().clear();
    std::vector<std::string> none;
    FavoriteManager::getInstance()->getFilesPathByDir(root + "missing", none);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(h->log().count("invalid path"), 1);

    FavoriteManager::getInstance()->deleteFile(root + "fav/a.png");
    EXPECT_FALSE(fs::exists(root + "fav/a.png"));
    EXPECT_TRUE(fs::exists(root + "fav/b.jpg"));
}

TEST_F(FileUtilityTest, WithoutAStoragePathFavouritesWriteAndListNothing) {
    // No Java side in this program: the storage path is "".
    ASSERT_EQ(FileUtility::getStoragePath(), "");
    int calls = 0;
    // Starts as true so that the false below can only come from the callback, which must have run
    // before saveToFavorite returns.
    bool result = true;
    FavoriteManager::getInstance()->saveToFavorite(
        nullptr,
        [&](bool ok) {
            ++calls;
            result = ok;
        },
        "salon");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    // An empty storage path joined with "/salon" would land in the filesystem root.
    EXPECT_FALSE(fs::exists("/salon"));
    std::vector<std::string> pictures, thumbnails;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "salon");
    EXPECT_TRUE(pictures.empty());
    EXPECT_TRUE(thumbnails.empty());
}

}  // namespace
