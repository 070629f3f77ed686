// An ad-manager listener for the bridge tests: every callback it hears,
// one line each ("loaded <type>", "failed <message> <type>", "clicked",
// "expanded", "collapsed", "rewarded <item> <amount> true|false"), in the
// order heard.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/AdsManager.h"

namespace salon_test {

struct AdsRecorder : AdsManagerDelegate {
    std::vector<std::string> seen;
    void onAdsLoaded(ADS_TYPE t) override { seen.push_back("loaded " + std::to_string(t)); }
    void onAdsLoadFailed(std::string m, ADS_TYPE t) override { seen.push_back("failed " + m + " " + std::to_string(t)); }
    void onAdsClicked(ADS_TYPE t) override { seen.push_back("clicked " + std::to_string(t)); }
    void onAdsExpanded(ADS_TYPE t) override { seen.push_back("expanded " + std::to_string(t)); }
    void onAdsCollapsed(ADS_TYPE t) override { seen.push_back("collapsed " + std::to_string(t)); }
    void onAdsRewarded(std::string i, int n, bool ok) override {
        seen.push_back("rewarded " + i + " " + std::to_string(n) + (ok ? " true" : " false"));
    }
};

}  // namespace salon_test
