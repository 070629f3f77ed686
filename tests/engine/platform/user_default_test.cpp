#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

using UserDefaultTest = PlatformTempDir;

UserDefault* store() { return UserDefault::getInstance(); }

std::string tempPath() { return UserDefault::getXMLFilePath() + ".tmp"; }

TEST_F(UserDefaultTest, EveryGetterAnswersItsDefaultOnAFirstLaunch) {
    LogCapture log;
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_EQ(UserDefault::getXMLFilePath(), writable + "UserDefault.xml");
    EXPECT_FALSE(store()->getBoolForKey("AllAudio"));
    EXPECT_TRUE(store()->getBoolForKey("AllAudio", true));
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 0);
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num", 7), 7);
    EXPECT_EQ(store()->getFloatForKey("f"), 0.0f);
    EXPECT_EQ(store()->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(store()->getDoubleForKey("d"), 0.0);
    EXPECT_EQ(store()->getDoubleForKey("d", -2.25), -2.25);
    EXPECT_EQ(store()->getStringForKey("key_rewarding_millis"), "");
    EXPECT_EQ(store()->getStringForKey("key_rewarding_millis", "0"), "0");
    EXPECT_EQ(log.lines().size(), 0u);  // a missing file is not an error

    // A stored text of the wrong kind also answers the default.
    store()->setStringForKey("word", "abc");
    EXPECT_EQ(store()->getIntegerForKey("word", 5), 5);
    EXPECT_EQ(store()->getDoubleForKey("word", 0.5), 0.5);
    EXPECT_TRUE(store()->getBoolForKey("word", true));
    EXPECT_FALSE(store()->getBoolForKey("word", false));
}

TEST_F(UserDefaultTest, SettersShowAtOnceButOnlyAFlushSurvivesARestart) {
    store()->setBoolForKey("hidd_first", false);
    store()->setIntegerForKey("key_rewarding_num", 11);
    EXPECT_FALSE(store()->getBoolForKey("hidd_first", true));
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 11);
    EXPECT_FALSE(UserDefault::isXMLFileExist());

    UserDefault::destroyInstance();  // dies before a flush
    EXPECT_TRUE(store()->getBoolForKey("hidd_first", true));
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 0);

    store()->setIntegerForKey("key_rewarding_num", 2);
    store()->setStringForKey("key_rewarding_millis", "1700000000123");
    store()->setFloatForKey("f", 0.1f);
    store()->setDoubleForKey("d", 0.1);
    store()->setBoolForKey("AllAudio", true);
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(store()->getFlushCount(), 1);
    store()->setIntegerForKey("key_rewarding_num", 3);  // not flushed

    store()->reloadForTests();
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 2);
    EXPECT_EQ(store()->getStringForKey("key_rewarding_millis"), "1700000000123");
    EXPECT_EQ(store()->getFloatForKey("f"), 0.1f);  // exact, not near
    EXPECT_EQ(store()->getDoubleForKey("d"), 0.1);
    EXPECT_TRUE(store()->getBoolForKey("AllAudio"));

    store()->deleteValueForKey("AllAudio");
    EXPECT_TRUE(store()->getBoolForKey("AllAudio", true) && !store()->getBoolForKey("AllAudio", false));
    store()->flush();
    UserDefault::destroyInstance();
    EXPECT_FALSE(store()->getBoolForKey("AllAudio", false));
}

// Also with the sync left out (fuzzing's setting): only a power loss could
// lose such a flush, not the process dying.
TEST_F(UserDefaultTest, AFlushedValueSurvivesTheProcessBeingKilled) {
    EXPECT_TRUE(UserDefault::isSyncOnFlush());  // the default
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        UserDefault::destroyInstance();
        std::filesystem::remove(UserDefault::getXMLFilePath());
        std::fflush(nullptr);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A separate process writes, flushes and dies without any clean-up.
            UserDefault::setSyncOnFlush(sync);
            UserDefault::destroyInstance();  // the setting outlives the store
            UserDefault::getInstance()->setIntegerForKey("key_rewarding_num", sync ? 5 : 6);
            UserDefault::getInstance()->flush();
            UserDefault::getInstance()->setIntegerForKey("unflushed", 1);
            ::_exit(UserDefault::isSyncOnFlush() == sync ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), sync ? 5 : 6);
        EXPECT_EQ(store()->getIntegerForKey("unflushed", -1), -1);
        EXPECT_FALSE(std::filesystem::exists(tempPath()));
    }
}

TEST_F(UserDefaultTest, AwkwardKeysAndValuesRoundTripByteForByte) {
    const std::pair<std::string, std::string> entries[] = {
        {"plain", "value"},
        {"xml", "<a href=\"x\">&amp; 'q'</a>"},
        {"lines", "one\ntwo\r\nthree\rfour\tfive"},
        {"spaces", "  "},
        {"empty", ""},
        {"utf8", "caf\xc3\xa9 \xe2\x98\x85"},
        {"key with <&\"'> and\nnewline", "k"},
        {"  padded key  ", " padded value "},
    };
    for (const auto& [k, v] : entries) store()->setStringForKey(k.c_str(), v);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    for (const auto& [k, v] : entries) {
        SCOPED_TRACE(k);
        EXPECT_EQ(store()->getStringForKey(k.c_str(), "missing"), v);
    }
}

TEST_F(UserDefaultTest, ACorruptFileReadsAsDefaultsAndTheNextFlushReplacesIt) {
    const std::string corrupt[] = {
        "",
        "<userDefaultRoot version=\"1\"><entry key=\"a\">1</entry>",  // cut off
        "<?xml version=\"1.0\"?><other/>",
        "<userDefaultRoot><entry>no key</entry></userDefaultRoot>",
        std::string("\x00\x01\x02 binary", 10),
    };
    for (const std::string& bytes : corrupt) {
        SCOPED_TRACE(bytes);
        put(UserDefault::getXMLFilePath(), bytes);
        UserDefault::destroyInstance();
        LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("a", 9), 9);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("UserDefault.xml"), 1);
    }
    store()->setIntegerForKey("a", 1);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("a", 9), 1);
}

TEST_F(UserDefaultTest, FlushIsAtomic) {
    store()->setStringForKey("k", "first");
    ASSERT_TRUE(store()->flush());
    EXPECT_FALSE(std::filesystem::exists(tempPath()));  // no temp file left
    const std::string good = slurp(UserDefault::getXMLFilePath());

    // Make the temp file impossible to create: the write fails, the good
    // file is not touched, the failure is reported.
    std::filesystem::create_directory(tempPath());
    store()->setStringForKey("k", "second");
    LogCapture log;
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(log.count("UserDefault.xml.tmp"), 1);
    EXPECT_EQ(slurp(UserDefault::getXMLFilePath()), good);
    EXPECT_EQ(store()->getStringForKey("k"), "second");  // still in memory

    std::filesystem::remove(tempPath());
    EXPECT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getStringForKey("k"), "second");
    EXPECT_FALSE(std::filesystem::exists(tempPath()));
}

TEST_F(UserDefaultTest, FlushCreatesTheWritableFolder) {
    files()->setWritablePath(root + "not/yet/there");
    store()->setBoolForKey("b", true);
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "not/yet/there/UserDefault.xml"));
}

}  // namespace
