#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "FailingCalls.h"
#include "TempDir.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

using UserDefaultTest = PlatformTempDir;

UserDefault* store() { return UserDefault::getInstance(); }

// What lies in the store's folder besides the store itself (part files
// left behind, a damaged store kept aside).
std::vector<std::string> besideTheStore() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FileUtils::getInstance()->getWritablePath()))
        if (entry.path().filename() != "UserDefault.xml") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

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
        EXPECT_TRUE(besideTheStore().empty());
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
        // XML cannot carry a NUL byte even as a reference.
        {"nul", std::string("a\0b", 3)},
        {"only nul", std::string(1, '\0')},
        {"nul among escapes", std::string("<\0&\n\0\xff", 6)},
        {"not utf-8", "\xff\xfe\xc3"},
    };
    for (const auto& [k, v] : entries) store()->setStringForKey(k.c_str(), v);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    for (const auto& [k, v] : entries) {
        SCOPED_TRACE(k);
        EXPECT_EQ(store()->getStringForKey(k.c_str(), "missing"), v);
    }
}

// A store written by an earlier version of the game (no hex entries then)
// reads as it did.
TEST_F(UserDefaultTest, AStoreWrittenBeforeReadsAsItDid) {
    put(UserDefault::getXMLFilePath(),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot version=\"1\">\n"
        "  <entry key=\"AllAudio\">false</entry>\n"
        "  <entry key=\"key_rewarding_millis\">1767225600123</entry>\n"
        "  <entry key=\"key_rewarding_num\">4</entry>\n"
        "  <entry key=\"text\">&lt;a&gt; &amp; &#10;&#13;b</entry>\n"
        "  <entry key=\"hex-looking\">6100</entry>\n"
        "</userDefaultRoot>\n");
    LogCapture log;
    EXPECT_FALSE(store()->getBoolForKey("AllAudio", true));
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 4);
    EXPECT_EQ(store()->getStringForKey("key_rewarding_millis"), "1767225600123");
    EXPECT_EQ(store()->getStringForKey("text"), "<a> & \n\rb");
    EXPECT_EQ(store()->getStringForKey("hex-looking"), "6100");
    EXPECT_TRUE(log.lines().empty());
}

// A damaged store reads as defaults, and its bytes are kept beside the store
// before anything can replace them: claimed rewards can still be found by
// hand after the game has written its defaults.
TEST_F(UserDefaultTest, ADamagedFileReadsAsDefaultsAndIsKeptAsideBeforeTheNextFlush) {
    const std::string corrupt[] = {
        "",
        "<userDefaultRoot version=\"1\"><entry key=\"key_rewarding_num\">7</entry>",  // cut off
        "<?xml version=\"1.0\"?><other/>",
        "<userDefaultRoot><entry>no key</entry></userDefaultRoot>",
        std::string("\x00\x01\x02 binary", 10),
        "<userDefaultRoot><entry key=\"a\" encoding=\"hex\">6</entry></userDefaultRoot>",
        "<userDefaultRoot><entry key=\"a\" encoding=\"hex\">zz</entry></userDefaultRoot>",
        "<userDefaultRoot><entry key=\"a\" encoding=\"base64\">YQ==</entry></userDefaultRoot>",
    };
    const std::string kept = UserDefault::getDamagedFilePath();
    EXPECT_EQ(kept, writable + "UserDefault.xml.damaged");
    for (const std::string& bytes : corrupt) {
        SCOPED_TRACE(bytes);
        put(UserDefault::getXMLFilePath(), bytes);
        UserDefault::destroyInstance();
        LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("a", 9), 9);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(UserDefault::getXMLFilePath() + " is damaged"), 1);
        EXPECT_EQ(log.count("kept in " + kept), 1);
        // The defaults the game writes at once do not replace the bytes.
        store()->setIntegerForKey("key_rewarding_num", 0);
        ASSERT_TRUE(store()->flush());
        EXPECT_EQ(slurp(kept), bytes);  // a later damage replaced the earlier one
        EXPECT_EQ(besideTheStore(), std::vector<std::string>{"UserDefault.xml.damaged"});
    }
    store()->setIntegerForKey("a", 1);
    ASSERT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    LogCapture log;
    EXPECT_EQ(store()->getIntegerForKey("a", 9), 1);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(slurp(kept), corrupt[7]);  // a good store leaves the kept bytes alone
}

// The store holds a handful of settings: a file past the limit is damaged
// and is never read into memory (a huge one would end the game at every
// launch), and the store never writes one itself.
TEST_F(UserDefaultTest, AFilePastTheSizeLimitIsDamagedAndNeverWritten) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot version=\"1\">\n"
                             "  <entry key=\"key_rewarding_num\">5</entry>\n";
    const std::string tail = "</userDefaultRoot>\n";
    for (size_t size : {UserDefault::kMaxFileBytes, UserDefault::kMaxFileBytes + 1}) {
        SCOPED_TRACE(size);
        // A well-formed store, padded out to `size` bytes.
        put(UserDefault::getXMLFilePath(), head + std::string(size - head.size() - tail.size(), ' ') + tail);
        ASSERT_EQ(std::filesystem::file_size(UserDefault::getXMLFilePath()), size);
        UserDefault::destroyInstance();
        LogCapture log;
        const bool fits = size <= UserDefault::kMaxFileBytes;
        EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), fits ? 5 : 0);
        EXPECT_EQ(log.lines().size(), fits ? 0u : 1u);
        EXPECT_EQ(log.count("is damaged (larger than 1048576 bytes)"), fits ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(UserDefault::getDamagedFilePath()), !fits);
    }

    // A quarter of a gigabyte (sparse: it takes no room) is refused as fast.
    {
        std::ofstream(UserDefault::getXMLFilePath(), std::ios::binary) << "<userDefaultRoot>";
        std::filesystem::resize_file(UserDefault::getXMLFilePath(), std::uintmax_t(1) << 28);
        UserDefault::destroyInstance();
        LogCapture log;
        EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num", -1), -1);
        EXPECT_EQ(log.count("larger than"), 1);
        EXPECT_EQ(std::filesystem::file_size(UserDefault::getDamagedFilePath()), std::uintmax_t(1) << 28);
    }

    // A value that would make the file too large is not written.
    store()->setIntegerForKey("key_rewarding_num", 2);
    ASSERT_TRUE(store()->flush());
    const std::string good = slurp(UserDefault::getXMLFilePath());
    store()->setStringForKey("huge", std::string(UserDefault::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(store()->flush());
    EXPECT_EQ(log.count("cannot save " + UserDefault::getXMLFilePath() + ": the store would take"), 1);
    EXPECT_EQ(slurp(UserDefault::getXMLFilePath()), good);
}

TEST_F(UserDefaultTest, FlushIsAtomic) {
    store()->setStringForKey("k", "first");
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(besideTheStore().empty());  // no part file left
    const std::string good = slurp(UserDefault::getXMLFilePath());

    // No file can be opened (no descriptor is allowed): the write fails,
    // the good file is not touched, the failure is reported.
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit none = limit;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    store()->setStringForKey("k", "second");
    bool flushed;
    {
        LogCapture log;
        flushed = store()->flush();
        ::setrlimit(RLIMIT_NOFILE, &limit);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("UserDefault: cannot save " + UserDefault::getXMLFilePath()), 1);
        EXPECT_EQ(log.count(std::strerror(EMFILE)), 1);
    }
    EXPECT_FALSE(flushed);
    EXPECT_EQ(slurp(UserDefault::getXMLFilePath()), good);
    EXPECT_EQ(store()->getStringForKey("k"), "second");  // still in memory
    EXPECT_TRUE(besideTheStore().empty());

    EXPECT_TRUE(store()->flush());
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getStringForKey("k"), "second");
    EXPECT_TRUE(besideTheStore().empty());
}

TEST_F(UserDefaultTest, FlushCreatesTheWritableFolder) {
    files()->setWritablePath(root + "not/yet/there");
    store()->setBoolForKey("b", true);
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "not/yet/there/UserDefault.xml"));
}

// Each step of a flush that the disk can fail names its own reason, leaves
// the previous store as it was and no part file behind. Once the new file
// is renamed into place, the folder is synced too, so that a power cut
// cannot take the rename back; a failure there is reported as well.
TEST_F(UserDefaultTest, EveryFailedStepOfAFlushNamesItsOwnReason) {
    struct Case {
        const char* step;
        std::vector<long> calls;
        const char* reason;
        bool replaced;
    };
    const Case cases[] = {
        {"write", {SYS_write, SYS_pwrite64, SYS_writev}, "write: ", false},
        {"sync of the data", {SYS_fdatasync}, "sync: ", false},
        // What a network filesystem reports only when the file is closed.
        {"close", {SYS_close}, "close: ", false},
        {"rename", {SYS_rename, SYS_renameat, SYS_renameat2}, "rename: ", false},
        {"sync of the folder", {SYS_fsync}, "the file is in place, but its folder could not be synced: ", true},
    };
    store()->setStringForKey("k", "old");
    ASSERT_TRUE(store()->flush());
    const std::string old = slurp(UserDefault::getXMLFilePath());
    store()->setStringForKey("k", "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const failing_calls::Outcome outcome = failing_calls::run(c.calls, EIO, [] { return store()->flush(); });
        if (!outcome.ran) GTEST_SKIP() << "system calls cannot be made to fail here (no seccomp)";
        EXPECT_FALSE(outcome.answer);
        ASSERT_EQ(outcome.log.size(), 1u) << ::testing::PrintToString(outcome.log);
        EXPECT_EQ(outcome.log[0],
                  "UserDefault: cannot save " + UserDefault::getXMLFilePath() + ": " + c.reason + std::strerror(EIO));
        EXPECT_TRUE(besideTheStore().empty()) << ::testing::PrintToString(besideTheStore());
        EXPECT_EQ(slurp(UserDefault::getXMLFilePath()) != old, c.replaced);
        ASSERT_TRUE(store()->flush());  // the parent's disk is fine: back to the old store
        store()->setStringForKey("k", "old");
        ASSERT_TRUE(store()->flush());
        store()->setStringForKey("k", "new");
    }
}

// Part files beside the store: one a killed flush left (nobody holds it) is
// removed by the next flush of the store; one another player is writing
// right now (it holds the lock), or any file that is not a part file of the
// store, is left as it is, bytes and all. Each flush writes into a part
// file of its own, so two players never write into one file.
TEST_F(UserDefaultTest, AFlushRemovesPartFilesAKilledFlushLeftAndNoOtherFile) {
    struct Beside {
        std::string name;
        bool writing;  // another writer holds it
        bool stays;
    };
    const Beside beside[] = {
        {"UserDefault.xml.4242-7.part", false, false},
        {"UserDefault.xml.part", false, false},  // as part files were named before
        {"UserDefault.xml.4343-1.part", true, true},
        {"UserDefault.xml.tmp", true, true},  // another player of an earlier version
        {"UserDefault.xml.damaged", false, true},
        {"UserDefault.xml.notes.part", false, true},
        {"UserDefault.xmlx.1-1.part", false, true},
        {"Other.xml.1-1.part", false, true},
    };
    std::vector<int> locks;
    for (const Beside& b : beside) {
        put(writable + b.name, "bytes of " + b.name);
        if (!b.writing) continue;
        const int fd = ::open((writable + b.name).c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        locks.push_back(fd);
    }
    store()->setIntegerForKey("key_rewarding_num", 6);
    LogCapture log;
    ASSERT_TRUE(store()->flush());
    EXPECT_TRUE(log.lines().empty());
    for (const Beside& b : beside) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(std::filesystem::exists(writable + b.name), b.stays);
        if (b.stays) {
            EXPECT_EQ(slurp(writable + b.name), "bytes of " + b.name);
        }
    }
    for (int fd : locks) ::close(fd);
    UserDefault::destroyInstance();
    EXPECT_EQ(store()->getIntegerForKey("key_rewarding_num"), 6);
}

}  // namespace
