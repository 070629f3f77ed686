/*
 * Checks how FileUtils finds a file by walking an ordered list of search folders, and how it
 * reads, writes, lists and removes files. The PlatformTempDir fixture gives each test a fresh
 * asset root and writable folder, so a relative name passed to put() lands under the resource
 * root. files() asks for the singleton on each call, so a test can destroy it and carry on with a
 * new one. LogCapture shows which calls report a miss and which stay silent.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

using FileUtilsTest = PlatformTempDir;

TEST_F(FileUtilsTest, RootComesFirstThenTheSearchPathsAppendedAtLaunch) {
    // Both copies share a name but not their bytes or folder, so the path returned shows which one
    // won.
    put("map/star.png", "root");
    put("content/map/star.png", "content");
    put("content/ui/only_here.png", "content only");

    files()->addSearchPath("content/");
    // The relative "content/" is stored already joined to the root, and after it.
    ASSERT_EQ(files()->getSearchPaths(), (std::vector<std::string>{assets, assets + "content/"}));

    // Found at the root first, then under "content/".
    EXPECT_EQ(files()->fullPathForFilename("map/star.png"), assets + "map/star.png");
    EXPECT_EQ(files()->fullPathForFilename("ui/only_here.png"), assets + "content/ui/only_here.png");
    EXPECT_EQ(files()->getStringFromFile("ui/only_here.png"), "content only");
    // A name written with its folder exists as written.
    EXPECT_EQ(files()->fullPathForFilename("content/map/star.png"), assets + "content/map/star.png");
    EXPECT_TRUE(files()->isFileExist("ui/only_here.png"));
    // "ui" exists only under content/, so folder lookups have to walk the search paths too.
    EXPECT_TRUE(files()->isDirectoryExist("ui"));
    EXPECT_FALSE(files()->isDirectoryExist("nowhere"));
}

TEST_F(FileUtilsTest, SearchPathOrderDecides) {
    put("a/x.txt", "a");
    put("b/x.txt", "b");
    put("x.txt", "root");
    // A sibling of the asset root, so only an added search path can reach it.
    std::string outside = root + "outside/";
    put(outside + "x.txt", "outside");

    struct Case {
        const char* name;
        std::vector<std::string> paths;  // given to setSearchPaths
        bool frontOutside;               // then addSearchPath(outside, true)
        std::string expect;
    };
    // Each x.txt holds the name of its folder, so the text read back names the winner. In the last
    // case "nothing/" does not exist and "b" is given without a slash, yet b/x.txt is found and
    // "b" is read.
    const Case cases[] = {
        {"root left out is searched last", {"a/", "b/"}, false, "a"},
        {"order as given", {"b/", "a/"}, false, "b"},
        {"root named first wins", {"", "a/"}, false, "root"},
        {"front insertion beats everything", {"a/"}, true, "outside"},
        {"missing folders are skipped", {"nothing/", "b"}, false, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This replaces the whole list. If the outside folder from the fourth case stayed in
        // front, the fifth would read "outside" instead of "b".
        files()->setSearchPaths(c.paths);
        if (c.frontOutside) files()->addSearchPath(outside, true);
        EXPECT_EQ(files()->getStringFromFile("x.txt"), c.expect);
        for (const auto& p : files()->getSearchPaths()) EXPECT_EQ(p.back(), '/');
    }
    // The root is appended when the list leaves it out.
    files()->setSearchPaths({"a/"});
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{assets + "a/", assets}));
}

TEST_F(FileUtilsTest, AbsoluteNamesPassThroughAndMissesAnswerEmptyWithOneLogLine) {
    std::string abs = put(root + "elsewhere/file.bin", "abs");
    EXPECT_EQ(files()->fullPathForFilename(abs), abs);

    LogCapture log;
    EXPECT_EQ(files()->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files()->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(files()->fullPathForFilename(root + "missing_abs.png"), "");
    // "missing.png" is not a part of "missing_abs.png", so neither count picks up the other's
    // lines.
    EXPECT_EQ(log.count("missing.png"), 2);  // every failed lookup reports itself
    EXPECT_EQ(log.count("missing_abs.png"), 1);

    // A question is not an error.
    log.clear();
    EXPECT_FALSE(files()->isFileExist("missing2.png"));
    EXPECT_FALSE(files()->isDirectoryExist("missing2"));
    EXPECT_EQ(files()->getFileSize("missing2.png"), -1);
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(FileUtilsTest, LookupFollowsFilesAppearingAndDisappearing) {
    LogCapture log;
    EXPECT_FALSE(files()->isFileExist("later.txt"));
    // put() writes straight to disk without telling FileUtils, so a remembered miss would still
    // hide the file.
    std::string full = put("later.txt", "now");
    EXPECT_EQ(files()->fullPathForFilename("later.txt"), full);  // misses are not cached
    ASSERT_TRUE(files()->removeFile(full));
    EXPECT_FALSE(files()->isFileExist("later.txt"));  // a cached hit is checked again
}

TEST_F(FileUtilsTest, WholeFileReadsKeepEveryByte) {
    // The explicit length is needed because of the NUL inside: without it the string would end
    // after "c", at 6 bytes instead of 11.
    const std::string bytes("a,b\r\nc\0d\r\n\xff", 11);
    put("table.csv", bytes);
    EXPECT_EQ(files()->getStringFromFile("table.csv"), bytes);
    std::vector<unsigned char> data = files()->getDataFromFile("table.csv");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files()->getFileSize("table.csv"), 11);

    put("empty.txt", "");
    // An empty file and a missing one both read as empty, so existence has to be asked separately.
    EXPECT_TRUE(files()->isFileExist("empty.txt"));
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");

    LogCapture log;
    EXPECT_TRUE(files()->getDataFromFile("none.csv").empty());
    EXPECT_EQ(log.count("none.csv"), 1);
}

TEST_F(FileUtilsTest, WritingCreatingListingRemoving) {
    std::string dir = writable + "album/fav/thumbnail";
    EXPECT_TRUE(files()->createDirectory(dir));
    EXPECT_TRUE(files()->createDirectory(dir));  // already there is fine
    EXPECT_TRUE(files()->isDirectoryExist(dir));

    EXPECT_TRUE(files()->writeStringToFile("hello", writable + "album/b.txt"));
    EXPECT_TRUE(files()->writeDataToFile({1, 2, 3}, writable + "album/a.bin"));
    EXPECT_EQ(slurp(writable + "album/b.txt"), "hello");
    EXPECT_EQ(files()->getFileSize(writable + "album/a.bin"), 3);
    // The list is in name order although b.txt was written first. It gives bare names, includes
    // the folder "fav" and does not descend to "thumbnail".
    EXPECT_EQ(files()->listFiles(writable + "album"), (std::vector<std::string>{"a.bin", "b.txt", "fav"}));
    EXPECT_TRUE(files()->listFiles(writable + "nothing").empty());

    LogCapture log;
    // Writing does not create missing parent folders; a caller has to use createDirectory first.
    EXPECT_FALSE(files()->writeStringToFile("x", writable + "no/such/folder/f.txt"));
    EXPECT_EQ(log.count("no/such/folder/f.txt"), 1);
    EXPECT_FALSE(files()->createDirectory(writable + "album/b.txt/sub"));  // a file is in the way
    EXPECT_TRUE(files()->removeFile(writable + "album/b.txt"));
    EXPECT_FALSE(files()->removeFile(writable + "album/b.txt"));
    EXPECT_FALSE(files()->removeFile(writable + "album/fav"));  // folders are not files
    EXPECT_TRUE(files()->isDirectoryExist(writable + "album/fav"));
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlash) {
    EXPECT_EQ(files()->getWritablePath(), writable);
    files()->setWritablePath(root + "w2");
    EXPECT_EQ(files()->getWritablePath(), root + "w2/");

    // The new instance has not been given a writable path, so it must choose one itself, and that
    // folder must already exist.
    FileUtils::destroyInstance();
    std::string fallback = files()->getWritablePath();
    ASSERT_FALSE(fallback.empty());
    EXPECT_EQ(fallback.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(fallback));
}

}  // namespace
