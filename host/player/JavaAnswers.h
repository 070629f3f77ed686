// What the desktop Java side answers while a person plays (or a run asks for
// standing answers): the ad network's reports for the full-screen ads the
// game asks to show, and the answers a person gives by key in the window.
//
// Answers are play-script lines ("java interstitial expanded"), which the
// player runs as a script's own, so a key or a standing answer reaches the
// game through the same drivers a test uses.
//
// Full-screen ads (interstitial, cross-promotion, rewarded), as soon as the
// game asks one to show:
//   Shown  - expanded, the reward (rewarded ads only), collapsed;
//   Failed - failed;
//   Ask    - the ad waits for a key (the oldest waiting ad is answered first).
// Permission requests: the Java side answers them itself when told to
// (salon.permissions); otherwise they wait for a key, oldest first.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace player {

enum class AdAnswer { Shown, Failed, Ask };

struct AnswerSettings {
    AdAnswer ads = AdAnswer::Ask;
    bool askPermissions = true;
    std::string rewardItem = "coins";
    int rewardAmount = 5;
};

class JavaAnswers {
public:
    explicit JavaAnswers(const AnswerSettings& settings) : m_settings(settings) {}

    // The calls the Java side recorded since the last look (its record's
    // texts, "InterstitialAdsJni.show()"): the lines due for them now.
    std::vector<std::string> seen(const std::vector<std::string>& calls);

    // A letter key the person pressed: the lines it stands for; none (with
    // `why` telling the person) when it means nothing now.
    std::vector<std::string> key(char letter, std::string& why);

    // The keys, for the usage text.
    static const char* keyHelp();

private:
    std::vector<std::string> adLines(const std::string& ad, bool shown) const;

    AnswerSettings m_settings;
    std::deque<std::string> m_waitingAds;  // script words: "interstitial", ...
    std::deque<int> m_waitingPermissions;  // request codes
};

// "ITEM:AMOUNT" (a positive amount) into the settings; false when malformed.
bool parseReward(const std::string& text, AnswerSettings& settings);

}  // namespace player
