// The Java side's standing answers and the window's answer keys: which
// play-script lines each call or key stands for, and that the player can run
// every one of them.
#include <gtest/gtest.h>

#include "host/player/JavaAnswers.h"
#include "host/player/Script.h"

namespace player {
namespace {

using Lines = std::vector<std::string>;

// Every answer must be a line the player runs.
void expectRunnable(const Lines& lines) {
    for (const std::string& line : lines) {
        // Each answer is parsed alone, so a line that is empty or holds two commands fails the
        // count below.
        Script s = parseScript(line, "answer");
        EXPECT_TRUE(s.error.empty()) << s.error;
        // Fatal because the next line reads commands[0]. It leaves only this helper; the calling
        // test goes on.
        ASSERT_EQ(s.commands.size(), 1u) << line;
        EXPECT_EQ(s.commands[0].verb, "java") << line;
    }
}

TEST(JavaAnswers, StandingAnswersForEveryFullScreenAd) {
    struct Case {
        AdAnswer mode;
        std::string call;
        Lines want;
    };
    // The script's ad name follows the class in the call, and a reward comes between expanded and
    // collapsed. The showLater() row makes sure that a call merely beginning with "show" is not
    // taken for show().
    const Case cases[] = {
        {AdAnswer::Shown, "InterstitialAdsJni.show()", {"java interstitial expanded", "java interstitial collapsed"}},
        {AdAnswer::Shown, "CrosspromoAdsJni.show()", {"java crosspromo expanded", "java crosspromo collapsed"}},
        {AdAnswer::Shown,
         "RewardedAdsJni.show()",
         {"java rewarded expanded", "java rewarded reward \"coins\" 5", "java rewarded collapsed"}},
        {AdAnswer::Failed, "InterstitialAdsJni.show()", {"java interstitial failed"}},
        {AdAnswer::Failed, "RewardedAdsJni.show()", {"java rewarded failed"}},
        // Banners are no full-screen ads; other calls are not answered.
        {AdAnswer::Shown, "BannerAdsJni.show()", {}},
        {AdAnswer::Shown, "InterstitialAdsJni.showLater()", {}},
        {AdAnswer::Shown, "InterstitialAdsJni.preload()", {}},
        {AdAnswer::Ask, "InterstitialAdsJni.show()", {}},
    };
    for (const Case& c : cases) {
        AnswerSettings s;
        s.ads = c.mode;
        // A new object for each row, so that no ad left waiting by one row can affect the next.
        JavaAnswers answers(s);
        Lines got = answers.seen({c.call});
        EXPECT_EQ(got, c.want) << c.call;
        expectRunnable(got);
    }
}

TEST(JavaAnswers, WaitingAdsAreAnsweredByKeyOldestFirst) {
    JavaAnswers answers(AnswerSettings{});
    // With default settings ads are left to the keys, so nothing is answered at once. Two ads now
    // wait, interstitial and then rewarded; the banner is not queued.
    EXPECT_TRUE(answers.seen({"InterstitialAdsJni.show()", "BannerAdsJni.show()", "RewardedAdsJni.show()"}).empty());
    std::string why;
    EXPECT_EQ(answers.key('a', why), (Lines{"java interstitial expanded", "java interstitial collapsed"}));
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(answers.key('f', why), (Lines{"java rewarded failed"}));
    // Each key answered one ad, so the third finds the queue empty and gives its reason in `why`
    // instead of a line.
    EXPECT_TRUE(answers.key('a', why).empty());
    EXPECT_NE(why.find("no full-screen ad waits"), std::string::npos) << why;

    AnswerSettings shown;
    shown.ads = AdAnswer::Shown;
    JavaAnswers standing(shown);
    standing.seen({"InterstitialAdsJni.show()"});
    // Here seen() has already answered the ad, so no ad waits, and the message names the option
    // that would leave ads to the keys.
    EXPECT_TRUE(standing.key('f', why).empty());
    EXPECT_NE(why.find("--ads ask"), std::string::npos) << why;
}

TEST(JavaAnswers, PermissionRequestsWaitForYesOrNo) {
    JavaAnswers answers(AnswerSettings{});
    // The first number is the request's own and comes back in the answer. The oldest is answered
    // first, so 'y' settles request 1 and 'n' request 7.
    answers.seen({"PermissionJNI.requestRuntimePermissions(1, 4)", "PermissionJNI.requestRuntimePermissions(7, 4)"});
    std::string why;
    Lines yes = answers.key('y', why);
    EXPECT_EQ(yes, (Lines{"java permission 1 granted"}));
    Lines no = answers.key('n', why);
    EXPECT_EQ(no, (Lines{"java permission 7 refused"}));
    expectRunnable(yes);
    expectRunnable(no);
    EXPECT_TRUE(answers.key('y', why).empty());
    EXPECT_NE(why.find("no permission request waits"), std::string::npos) << why;

    // The Java side answers them itself: nothing waits for a key.
    AnswerSettings granted;
    granted.askPermissions = false;
    JavaAnswers itself(granted);
    itself.seen({"PermissionJNI.requestRuntimePermissions(1, 4)"});
    EXPECT_TRUE(itself.key('y', why).empty());
    EXPECT_NE(why.find("--permissions ask"), std::string::npos) << why;
}

TEST(JavaAnswers, OtherKeys) {
    AnswerSettings s;
    // The settings must be filled before JavaAnswers is built from them. The text splits into the
    // item "star dust" and the amount 12.
    ASSERT_TRUE(parseReward("star dust:12", s));
    JavaAnswers answers(s);
    std::string why;
    Lines reward = answers.key('r', why);
    EXPECT_EQ(reward, (Lines{"java rewarded reward \"star dust\" 12"}));
    Lines loaded = answers.key('l', why);
    // Only the number of lines and the first one are compared; the others are checked further
    // down, for being runnable.
    EXPECT_EQ(loaded.size(), 6u);
    EXPECT_EQ(loaded.front(), "java interstitial loaded");
    Lines icons = answers.key('m', why);
    EXPECT_EQ(icons, (Lines{"java moregames icons"}));
    EXPECT_TRUE(answers.key('q', why).empty());
    for (const Lines& l : {reward, loaded, icons}) expectRunnable(l);
    // The item keeps its spaces through the script's quoting.
    EXPECT_EQ(parseScript(reward[0], "answer").commands[0].args[2], "star dust");
}

TEST(JavaAnswers, RewardOption) {
    struct Case {
        const char* text;
        bool ok;
        const char* item;
        int amount;
    };
    // The last colon divides item from amount, so "a:b:3" gives "a:b" and 3. Both parts must be
    // present, the amount must be a whole number above zero with nothing after it, and the item
    // may not hold the double quote that encloses it in the script line.
    const Case cases[] = {
        {"coins:5", true, "coins", 5},     {"a:b:3", true, "a:b", 3},  {"coins", false, "", 0},
        {":5", false, "", 0},              {"coins:", false, "", 0},   {"coins:0", false, "", 0},
        {"coins:-2", false, "", 0},        {"coins:5x", false, "", 0}, {"say \"hi\":1", false, "", 0},
    };
    for (const Case& c : cases) {
        AnswerSettings s;
        EXPECT_EQ(parseReward(c.text, s), c.ok) << c.text;
        // For a refused text the item and amount in the table are only fillers, so what
        // parseReward leaves in the settings is not checked.
        if (!c.ok) continue;
        EXPECT_EQ(s.rewardItem, c.item) << c.text;
        EXPECT_EQ(s.rewardAmount, c.amount) << c.text;
    }
}

}  // namespace
}  // namespace player
