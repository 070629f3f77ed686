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
        {"wait 1e300", "a time longer than a day"},
        {"wait 86401", "a time longer than a day"},
        {"frames 1e300", "a time longer than a day"},
        {"frames 5184061", "a time longer than a day"},
        {"drag 1 2 3 4 1e300", "a time longer than a day"},
        {"drag-node bag 10 0 1e300", "a time longer than a day"},
        {"key 99999999999", "unknown key"},
        {"key 2147483648", "unknown key"},
        {"wait -1", "a negative time"},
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

}  // namespace
}  // namespace player
