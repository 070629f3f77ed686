// The storage folder given with --storage, run with the real player: a
// folder the player cannot use (a file in its place, a file where its data/
// or sdcard/ folder goes, a read-only folder without them) is refused before
// anything plays, with exit code 1 and one line naming it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct PlayerRun {
    int exitCode = -1;  // -1: ended by a signal
    std::string err;
};

// Runs the player with `args`, its output thrown away and its error output
// kept.
PlayerRun runPlayer(const std::vector<std::string>& args, const std::string& errFile) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(null, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(SALON_PLAYER));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(SALON_PLAYER, argv.data());
        ::_exit(127);
    }
    PlayerRun run;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

class StorageFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "salon-storage-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        script = root + "/one.play";
        std::ofstream(script) << "frames 1\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(root + "/storage", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    PlayerRun play(const std::string& storage) {
        return runPlayer({"--storage", storage, "--script", script, "--no-java"}, root + "/stderr.txt");
    }
    static void file(const std::string& path) { std::ofstream(path) << "not a folder"; }

    std::string root, script;
};

TEST_F(StorageFolder, AFolderThePlayerCannotUseIsRefusedWithOneLine) {
    struct Case {
        const char* what;
        const char* file;  // made a file, under the storage folder ("" the folder itself)
        const char* says;
    };
    const Case cases[] = {
        {"the storage path is a file", "", ""},
        {"its data folder is a file", "data", "/data is not a folder"},
        {"its sdcard folder is a file", "sdcard", "/sdcard is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string storage = root + "/storage";
        std::error_code ec;
        fs::remove_all(storage, ec);
        if (*c.file) {
            fs::create_directory(storage);
            file(storage + "/" + c.file);
        } else {
            file(storage);
        }
        const PlayerRun run = play(storage);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_EQ(run.err, "salon: cannot use the storage folder " + storage + (*c.says ? ": " + storage + c.says : "") +
                               "\n");
    }
}

// Root may write into any folder, so a read-only one is no obstacle then.
TEST_F(StorageFolder, AReadOnlyFolderWithoutItsFoldersIsRefusedWithOneLine) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, who may write into a read-only folder";
    const std::string storage = root + "/storage";
    fs::create_directory(storage);
    fs::permissions(storage, fs::perms::owner_read | fs::perms::owner_exec);
    const PlayerRun run = play(storage);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, "salon: cannot use the storage folder " + storage + ": cannot make " + storage +
                           "/data: " + std::strerror(EACCES) + "\n");
}

}  // namespace
