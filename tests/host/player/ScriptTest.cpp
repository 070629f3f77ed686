// The play-script reader: lines the player could not run safely are refused
// when the script is read, with the line named, before anything plays.
#include <gtest/gtest.h>

#include "host/player/Script.h"

namespace player {
namespace {

TEST(ScriptReader, NumbersThePlayerCannotTurnIntoFramesOrKeysAreRefused) {
    struct Case {
        const char* line;
        const char* why;  // empty: the line is read
    };
    const Case cases[] = {
        {"wait 86400", ""},
        {"frames 5184000", ""},
        {"drag 1 2 3 4 86400", ""},
        {"drag-node bag 10 0 2", ""},
        {"key 2147483647", ""},
        {"monkey 9007199254740991 1000000000", ""},
        {"wait 1e300", "a time longer than a day"},
        {"wait 86401", "a time longer than a day"},
        {"frames 1e300", "a time longer than a day"},
        {"frames 5184061", "a time longer than a day"},
        {"drag 1 2 3 4 1e300", "a time longer than a day"},
        {"drag-node bag 10 0 1e300", "a time longer than a day"},
        {"key 99999999999", "unknown key"},
        {"key 2147483648", "unknown key"},
        {"wait -1", "a negative time"},
        {"monkey 9007199254740992 1", "monkey takes a seed (up to 2^53)"},
        {"monkey 1 1000000001", "monkey takes a seed (up to 2^53)"},
        {"monkey 1.5 10", "monkey takes a seed (up to 2^53)"},
    };
    for (const Case& c : cases) {
        const Script s = parseScript(std::string("# a comment\n") + c.line + "\n", "t.play");
        if (*c.why == 0) {
            EXPECT_TRUE(s.error.empty()) << c.line << ": " << s.error;
            EXPECT_EQ(s.commands.size(), 1u) << c.line;
        } else {
            EXPECT_NE(s.error.find(c.why), std::string::npos) << c.line << ": " << s.error;
            EXPECT_NE(s.error.find("t.play:2:"), std::string::npos) << s.error;
            EXPECT_TRUE(s.commands.empty()) << c.line;
        }
    }
}

// Without a window a wait plays whole frames of 1/60 s, the nearest count:
// a wait shorter than half a frame plays none, a hundredth of a second one.
TEST(ScriptReader, AWaitPlaysTheNearestWholeNumberOfFrames) {
    const struct {
        const char* line;
        long frames;
    } cases[] = {{"wait 0.008", 0}, {"wait 0.01", 1}, {"wait 0.11", 7}, {"wait 1", 60}, {"wait 86400", 5184000}};
    for (const auto& c : cases) {
        const Script s = parseScript(std::string(c.line) + "\n", "t.play");
        ASSERT_EQ(s.commands.size(), 1u) << c.line << ": " << s.error;
        EXPECT_EQ(framesIn(s.commands[0].numbers[0]), c.frames) << c.line;
    }
}

}  // namespace
}  // namespace player
