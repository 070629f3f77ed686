/*
 * Turns recorded Java calls and pressed letters into play-script lines, which are returned for the
 * caller to run. The method seen goes through the calls in order: a full-screen ad gets its lines
 * at once or joins a queue, and a permission request is queued when a person is to answer it. The
 * method key takes the oldest entry from those queues, so A, F, Y and N need calls fed to seen
 * first, while R, L and M work with nothing waiting.
 */
#include "host/player/JavaAnswers.h"

#include <cstdlib>

namespace player {

namespace {

struct FullScreenAd {
    const char* showCall;  // the record's text up to the arguments
    const char* word;      // the play script's word for it
};
const FullScreenAd kFullScreenAds[] = {
    {"InterstitialAdsJni.show", "interstitial"},
    {"CrosspromoAdsJni.show", "crosspromo"},
    {"RewardedAdsJni.show", "rewarded"},
};

const char* const kEveryAd[] = {"interstitial", "crosspromo", "banner", "rect", "nativebanner", "rewarded"};

constexpr const char* kPermissionRequest = "PermissionJNI.requestRuntimePermissions";

}  // namespace

// A shown rewarded ad gives three lines with the reward at index 1, which the R key relies on;
// other shown ads give two, and a failed ad gives one.
std::vector<std::string> JavaAnswers::adLines(const std::string& ad, bool shown) const {
    if (!shown) return {"java " + ad + " failed"};
    std::vector<std::string> lines{"java " + ad + " expanded"};
    if (ad == "rewarded")
        lines.push_back("java rewarded reward \"" + m_settings.rewardItem + "\" " +
                        std::to_string(m_settings.rewardAmount));
    lines.push_back("java " + ad + " collapsed");
    return lines;
}

std::vector<std::string> JavaAnswers::seen(const std::vector<std::string>& calls) {
    std::vector<std::string> lines;
    for (const std::string& call : calls) {
        // A call without a bracket is taken whole as the name, because find then gives npos.
        std::string name = call.substr(0, call.find('('));
        for (const FullScreenAd& ad : kFullScreenAds) {
            if (name != ad.showCall) continue;
            if (m_settings.ads == AdAnswer::Ask) {
                m_waitingAds.push_back(ad.word);
            } else {
                for (std::string& l : adLines(ad.word, m_settings.ads == AdAnswer::Shown)) lines.push_back(std::move(l));
            }
        }
        // The name is shorter than the call just when a bracket follows it, so atoi starts behind
        // the bracket and stops at the first non-digit: "(7, x)" gives 7, and text without a
        // number gives 0.
        if (name == kPermissionRequest && m_settings.askPermissions && name.size() < call.size())
            m_waitingPermissions.push_back(std::atoi(call.c_str() + name.size() + 1));
    }
    return lines;
}

std::vector<std::string> JavaAnswers::key(char letter, std::string& why) {
    why.clear();
    switch (letter) {
        case 'a':
        case 'f': {
            if (m_waitingAds.empty()) {
                why = m_settings.ads == AdAnswer::Ask ? "no full-screen ad waits for an answer"
                                                      : "full-screen ads are answered at once (--ads ask to answer them by key)";
                return {};
            }
            // Copied before the pop, which destroys the queue's own string.
            std::string ad = m_waitingAds.front();
            m_waitingAds.pop_front();
            return adLines(ad, letter == 'a');
        }
        case 'y':
        case 'n': {
            if (m_waitingPermissions.empty()) {
                why = m_settings.askPermissions ? "no permission request waits for an answer"
                                                : "permission requests are answered at once (--permissions ask to answer them by key)";
                return {};
            }
            int code = m_waitingPermissions.front();
            m_waitingPermissions.pop_front();
            return {"java permission " + std::to_string(code) + (letter == 'y' ? " granted" : " refused")};
        }
        case 'r': {
            std::vector<std::string> lines = adLines("rewarded", true);
            return {lines[1]};
        }
        case 'l': {
            std::vector<std::string> lines;
            for (const char* ad : kEveryAd) lines.push_back(std::string("java ") + ad + " loaded");
            return lines;
        }
        case 'm':
            return {"java moregames icons"};
        default:
            // An unknown letter leaves `why` empty too, which sets it apart from a known key with
            // nothing to answer.
            return {};
    }
}

const char* JavaAnswers::keyHelp() {
    return "  A  the waiting full-screen ad is shown and closed    F  it failed to show\n"
           "  R  the rewarded ad gives its reward (--reward)        L  every ad reports it loaded\n"
           "  Y  the waiting permission request is granted          N  it is refused\n"
           "  M  the more-games icons arrive\n";
}

bool parseReward(const std::string& text, AnswerSettings& settings) {
    // The last colon splits the text, so the item may hold colons itself: "a:b:5" gives item "a:b"
    // and amount 5.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    std::string item = text.substr(0, colon);
    // adLines puts the item between double quotes, and a quote inside it would end the script's
    // text early.
    if (item.find('"') != std::string::npos) return false;
    char* end = nullptr;
    // Trailing characters as in "5x" leave `end` short of the terminator and are refused. A number
    // too large for long comes back as the largest long and fails the upper limit. The settings
    // are written after these tests, so a refusal leaves them unchanged.
    long amount = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (!end || *end || amount <= 0 || amount > 1000000) return false;
    settings.rewardItem = item;
    settings.rewardAmount = static_cast<int>(amount);
    return true;
}

}  // namespace player
