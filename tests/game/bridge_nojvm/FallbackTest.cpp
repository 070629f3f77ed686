// Without the Java side (no JVM in this process, no nativeInit ever came):
// every call answers its fallback and writes exactly its failure line.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "communal/module/MyUtils.h"
#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Log.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsManager.h"
#include "platform/analytics/AnalyticX.h"
#include "platform/jni/JNIHelper.h"
#include "platform/moregames/MoreGames.h"
#include "platform/permission/RuntimePermission.h"
#include "platform/system/SystemFunctionJNI.h"
#include "service/Analytics.h"
#include "service/FlurryEventManager.h"

using Lines = std::vector<std::string>;

namespace {

// One row of the table below. The call makes its own EXPECT on the returned value; the lines it
// logs are compared afterwards by the loop. An empty jniLines still checks something: the call
// must then log nothing under that tag.
struct Case {
    const char* what;
    std::function<void()> call;
    Lines jniLines;  // exactly these lines under "from jni", priority 6
};

// Reduces a capture to the texts under the one tag. Lines under other tags are dropped, so a call
// may log elsewhere without failing its row.
Lines jniLines(const engine::LogCapture& log) {
    Lines out;
    for (auto& l : log.lines()) {
        if (l.tag != "from jni") continue;
        // Checked here so that no row has to name a priority. EXPECT also lets the line be
        // collected after a mismatch, and gtest's ASSERT would not compile in a function that
        // returns a value.
        EXPECT_EQ(l.priority, engine::LogPriority::Error) << l.text;
        out.push_back(l.text);
    }
    return out;
}

TEST(Fallbacks, NoVmIsRecordedAndNoEnvironmentIsHandedOut) {
    EXPECT_EQ(JNIHelper::stJavaVM, nullptr);
    EXPECT_EQ(JNIHelper::getJNIEnv(), nullptr);
    EXPECT_EQ(JNIHelper::makeGlobalRef(nullptr), nullptr);
    // Returns nothing to compare; the test passes it by getting through the call without a crash.
    JNIHelper::deleteGlobalRef(nullptr);  // ignored
}

// Fallbacks are not uniform: the network, tablet and rating questions answer true, paths answer an
// empty string, and counts and scales answer 0. The expected texts are matched whole and do not
// always carry the name of the method called: isTablet logs isTabletAvailable, and showMoreGames
// and the manager's show both give the line of MoreGamesJNI::show().
TEST(Fallbacks, EveryCallAnswersItsFallbackWithItsLine) {
    auto* sys = QPXInternalLibManager::getInstance();
    auto* more = QPXMoreGameManager::getInstance();
    auto* ads = AdsManager::getInstance();
    std::vector<Case> cases = {
        {"popAlertDialog", [&] { sys->popAlertDialog("x"); }, {"SystemFunctionJNI::popAlertDialog() failed!"}},
        {"checkNetworkAvailable", [&] { EXPECT_TRUE(sys->checkNetworkAvailable()); },
         {"SystemFunctionJNI::checkNetworkAvailable() failed!"}},
        {"isTablet", [&] { EXPECT_TRUE(sys->isTablet()); }, {"SystemFunctionJNI::isTabletAvailable() failed!"}},
        {"rateUs", [&] { sys->rateUs(); }, {"SystemFunctionJNI::rateUs() failed!"}},
        {"sendEmail", [&] { sys->sendEmail("s", "b"); }, {"SystemFunctionJNI::sendEmail() failed!"}},
        {"sendEmailAndFilePic", [&] { sys->sendEmailAndFilePic("s", "b", "p"); },
         {"SystemFunctionJNI::sendEmailAndFilePic() failed!"}},
        {"endSession", [&] { sys->endSession(); }, {"SystemFunctionJNI::endSession() failed!"}},
        {"hasRated", [&] { EXPECT_TRUE(sys->hasRated()); }, {"SystemFunctionJNI::hasRated() failed!"}},
        {"getSDCardPath", [&] { EXPECT_EQ(sys->getSDCardPath(), ""); }, {"SystemFunctionJNI::getSdCardPath() failed!"}},
        {"refreshDCIM", [&] { sys->refreshDCIM("/a"); }, {"SystemFunctionJNI::refreshDCIM() failed!"}},
        {"listAssetFiles", [&] { EXPECT_EQ(sys->listAssetFiles("content"), 0); },
         {"SystemFunctionJNI::listAssetFiles() failed!"}},
        {"densityScale", [&] { EXPECT_EQ(sys->densityScale(), 0.0f); }, {"SystemFunctionJNI::densityScale() failed!"}},
        {"makeToast", [&] { sys->makeToast("t"); }, {"SystemFunctionJNI::makeToast() failed!"}},
        {"doPromoFlash", [&] { sys->doPromoFlash(); }, {"PromoFlshJNI::doPromoFlash() failed!"}},
        {"showMoreGames", [&] { sys->showMoreGames(); }, {"MoreGamesJNI::show() failed!"}},
        {"more games show", [&] { more->show(2, nullptr); }, {"MoreGamesJNI::show() failed!"}},
        {"more games refresh", [&] { more->refresh(); }, {"MoreGamesJNI::init failed!"}},
        {"refreshIcons", [&] { MoreGamesJNI::getInstance()->refresh(); }, {"MoreGamesJNI::refresh() failed!"}},
        {"getIconsPath", [&] { EXPECT_TRUE(more->getIconsPath().empty()); }, {"MoreGamesJNI::getIconsPath() failed!"}},
        {"getDefaultAppIconPath", [&] { EXPECT_EQ(more->getDefaultAppIconPath(), ""); },
         {"get Method getDefaultAppIconPath Failed!"}},
        {"getFirstAppIconPath", [&] { EXPECT_EQ(more->getFirstAppIconPath(), ""); }, {"get getFirstAppIconPath Failed!"}},
        {"getButtonImagePath", [&] { EXPECT_EQ(more->getButtonImagePath(), ""); },
         {"get Method getButtonImagePath Failed!"}},
        {"getSmallButtonImagePath", [&] { EXPECT_EQ(more->getSmallButtonImagePath(), ""); },
         {"get Method getSmallButtonImagePath Failed!"}},
        {"permission", [&] { RuntimePermissionManager::getInstance()->requestRuntimePermissions(1, 8388608L); },
         {"RuntimePermissionJNI::requestRuntimePermissions() failed!"}},
        {"older bridge", [&] { SystemFunctionManager::getInstance()->onFlurryEvent("e"); },
         {"SystemFunctionManager::onFlurryEvent() failed!"}},
        // Ads and analytics are silent and answer false or 0.
        {"ads",
         [&] {
             ads->preloadAllAds();
             // These three kinds answer false, whereas banner and rect answer true even without
             // Java, as the pause test in GameSideTest.cpp expects.
             EXPECT_FALSE(ads->showAds(kAdsTypeInterstitial));
             EXPECT_FALSE(ads->showAds(kAdsTypeCrosspromo));
             EXPECT_FALSE(ads->showAds(kAdsTypeRewarded));
             EXPECT_EQ(ads->getBannerWidth(), 0.0f);
             EXPECT_EQ(ads->getBannerHeight(), 0.0f);
             EXPECT_FALSE(BannerAds::getInstance()->isAutoShow());
             EXPECT_FALSE(InterstitialAds::getInstance()->isPreloaded());
             ads->setLayoutBanner(161);
         },
         {}},
        {"analytics",
         [&] {
             Analytics::getInstance()->sendScreenEvent("lumiere2.0_street");
             Analytics::getInstance()->sendEvent("e", std::map<std::string, std::string>{{"k", "v"}});
             EXPECT_FALSE(Analytics::getInstance()->getDebugMode());
         },
         {}},
        // The Flurry channel finds no VM: only its own found/not-found line.
        {"flurry end", [&] { FlurryEventManager::getInstance()->logCurrentModuleExitEvent("Home"); }, {"isHave:0"}},
        {"flurry version", [&] { EXPECT_EQ(AnalyticX::flurryGetFlurryAgentVersion(), nullptr); }, {}},
        {"privacy page", [&] { MyUtils::shareMyUtil()->go2PrivacyPage(); }, {}},
    };
    for (auto& c : cases) {
        // Names the row in a failure message, since a mismatch in the comparison below has the
        // same source position for every row.
        SCOPED_TRACE(c.what);
        // Made anew for each row and before the call, so it holds the lines of this call and none
        // from earlier rows.
        engine::LogCapture log;
        c.call();
        // Compares the whole list, so a missing, extra, repeated or reordered line fails. EXPECT
        // lets the remaining rows run.
        EXPECT_EQ(jniLines(log), c.jniLines);
    }
}

TEST(Fallbacks, AnEmptyStoragePathSavesNothingAndReportsFailure) {
    engine::LogCapture log;
    std::vector<bool> done;
    QPXInternalLibManager::getInstance()->saveToAlbum(nullptr, [&](bool ok) { done.push_back(ok); }, "Velvet Lantern");
    // A list instead of a flag shows that the callback ran exactly once: no call would leave it
    // empty, two calls would give two entries. Comparing straight after saveToAlbum also requires
    // the answer to come before that method returns.
    EXPECT_EQ(done, (std::vector<bool>{false}));
    // Nothing under the filesystem root, and no gallery refresh asked for.
    EXPECT_FALSE(std::filesystem::exists("/Velvet Lantern"));
    // Without Java an attempted refresh would log "SystemFunctionJNI::refreshDCIM() failed!", as
    // its row in the table above shows, so the missing text proves that none was attempted.
    EXPECT_FALSE(log.contains("refreshDCIM"));
}

}  // namespace
