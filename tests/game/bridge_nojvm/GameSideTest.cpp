// What the game does with the bridges' events and answers, without a Java
// side: the ad manager's counting and listener, the banner controller, the
// module stack, directory creation and album names, permission callbacks,
// and callbacks arriving from other threads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "other/FileUtility.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsJNI.h"
#include "platform/ads/AdsManager.h"
#include "platform/jni/BridgeCall.h"
#include "platform/moregames/MoreGames.h"
#include "platform/permission/RuntimePermission.h"
#include "service/FlurryEventManager.h"
#include "support/AdsRecorder.h"

using Lines = std::vector<std::string>;

// Declared by hand so the tests can call the native entries as Java would. The parameters must
// match the definitions: with C linkage the linker compares names only and would not notice a
// difference.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(JNIEnv*,
                                                                                                                 jobject);
extern "C" JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(JNIEnv*, jobject,
                                                                                                     jint, jboolean);
extern "C" JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*,
                                                                                                            jobject);

namespace {

using Recorder = salon_test::AdsRecorder;

// The manager is a singleton that outlives each test, so its counters, flags and delegate are set
// afresh before every test of this fixture.
class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        m = AdsManager::getInstance();
        // Needed because the controller test below redirects the banner events with
        // setUpEnvoirment, while the full-screen test expects them to reach the manager's
        // delegate.
        m->initBannerAdsDelegate();
        m->fullScreenCount = 0;
        m->bannerWanted = m->rectWanted = false;
        m->bannerPauseCount = m->rectPauseCount = 0;
        m->delegate = &rec;
    }
    // The recorder dies with the fixture, so the manager must not keep pointing at it.
    void TearDown() override { m->delegate = nullptr; }
    AdsManager* m = nullptr;
    Recorder rec;
};

TEST_F(Ads, PauseAndResumeCountAndKeepTheWantedState) {
    // The count and wanted values are those after the operation, carried on from the row before,
    // so rows cannot be reordered or removed on their own.
    struct Step {
        const char* op;
        int count;
        bool wanted;
    };
    // The nested pauses of loading screens around a shown banner, then the
    // unbalanced cases the manager allows.
    const Step steps[] = {
        {"show", 0, true},   {"pause", 1, true},  {"pause", 2, true},  {"resume", 1, true},
        {"resume", 0, true}, {"resume", -1, true}, {"pause", 0, true},  {"pause", 1, true},
        {"show", 0, true},   {"resume", -1, true}, {"remove", -1, false}, {"resume", -2, false},
        {"visible", -2, false},
    };
    for (auto type : {kAdsTypeBanner, kAdsTypeRect}) {
        // Already run once by gtest; repeated so that the rect round starts with the banner's
        // count back at 0 instead of the -2 its own round ended on.
        SetUp();
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(s.op) + " " + std::to_string(type));
            // Copied into a string so that the comparisons below look at the characters and not at
            // pointers.
            std::string op = s.op;
            if (op == "show") {
                EXPECT_TRUE(m->showAds(type));
            }
            if (op == "pause") m->pauseAds(type);
            if (op == "resume") m->resumeAds(type);
            if (op == "remove") m->removeAds(type);
            if (op == "visible") m->setVisiable(type, true);
            int count = type == kAdsTypeBanner ? m->bannerPauseCount : m->rectPauseCount;
            bool wanted = type == kAdsTypeBanner ? m->bannerWanted : m->rectWanted;
            EXPECT_EQ(count, s.count);
            EXPECT_EQ(wanted, s.wanted);
        }
    }
    // Full-screen kinds and unknown values do not count.
    m->pauseAds(kAdsTypeInterstitial);
    m->resumeAds(static_cast<ADS_TYPE>(0xAA9));
    EXPECT_FALSE(m->showAds(static_cast<ADS_TYPE>(0xAA9)));
}

TEST_F(Ads, FullScreenAdsAreCountedAndEveryEventReachesTheDelegate) {
    auto* inter = InterstitialAdsJNI::getInstance();
    inter->onInterstitialExpanded();
    inter->onInterstitialExpanded();
    // Two expansions and one collapse leave the count at 1, so an ad is still showing; the second
    // collapse brings it to 0.
    inter->onInterstitialCollapsed();
    EXPECT_TRUE(m->isFullScreenShowing());
    inter->onInterstitialCollapsed();
    EXPECT_FALSE(m->isFullScreenShowing());
    CrosspromoAdsJNI::getInstance()->onCrosspromoCollapsed();  // unbalanced: not corrected
    EXPECT_EQ(m->fullScreenCount, -1);
    m->fullScreenCount = 0;

    // Drops the interstitial and crosspromo events recorded above, so the list below starts with
    // the banner.
    rec.seen.clear();
    BannerAdsJNI::getInstance()->onBannerExpanded();
    RectAdsJNI::getInstance()->onRectExpanded();
    CrosspromoAdsJNI::getInstance()->onCrosspromoLoaded();
    CrosspromoAdsJNI::getInstance()->onCrosspromoFailed("none");
    RewardedAdsJNI::getInstance()->onRewardedExpanded();
    RewardedAdsJNI::getInstance()->onRewarded("gem", 2, true);
    RewardedAdsJNI::getInstance()->onRewardedClicked();
    EXPECT_EQ(m->fullScreenCount, 1);  // only the rewarded video counted
    EXPECT_EQ(rec.seen, (Lines{"expanded 2720", "expanded 2721", "loaded 2723", "failed none 2723", "expanded 2724",
                               "rewarded gem 2 true", "clicked 2724"}));

    // Without a delegate only the counter moves.
    m->delegate = nullptr;
    // Takes the count from 1 back to 0 and shows that a null delegate is tolerated.
    RewardedAdsJNI::getInstance()->onRewardedCollapsed();
    EXPECT_EQ(m->fullScreenCount, 0);
}

TEST_F(Ads, WrapperCallbackRunsBeforeTheListener) {
    Lines order;
    // A local struct cannot use the function's local variables, so it carries its own pointer to
    // the list.
    struct L : InterstitialAdsDelegate {
        Lines* order;
        void onInterstitialLoaded() override { order->push_back("listener"); }
    } listener;
    listener.order = &order;
    auto* w = InterstitialAds::getInstance();
    // The wrapper is a singleton too and SetUp does not reset it. Both hooks are saved here and
    // put back at the end, because the ones set below refer to locals of this test.
    auto keepCall = w->loadedCall;
    auto* keepDelegate = w->delegate;
    w->loadedCall = [&] { order.push_back("callback"); };
    w->delegate = &listener;
    InterstitialAdsJNI::getInstance()->onInterstitialLoaded();
    EXPECT_EQ(order, (Lines{"callback", "listener"}));
    w->loadedCall = keepCall;
    w->delegate = keepDelegate;
}

TEST_F(Ads, TheControllerTakesTheBannerOver) {
    auto* c = AdsController::getInstance();
    c->setUpEnvoirment();
    std::vector<bool> told;
    c->setDelegate([&](bool shown) { told.push_back(shown); });
    auto* banner = BannerAdsJNI::getInstance();
    banner->onBannerLoaded();
    EXPECT_TRUE(c->isBannerShown());
    banner->onBannerClicked();
    banner->onBannerExpanded();
    banner->onBannerLoadFailed("x");
    EXPECT_FALSE(c->isBannerShown());
    banner->onBannerLoaded();
    banner->onBannerCollapsed();
    // Loaded tells true, failed tells false, the second load true and the collapse false. The
    // click and the expansion in between tell nothing.
    EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(rec.seen.empty());  // the manager's delegate hears nothing of the banner
    // Without a callback the shown state still follows the events, while the list stays at four
    // entries.
    c->setDelegate(nullptr);
    banner->onBannerLoaded();
    EXPECT_EQ(told.size(), 4u);
    EXPECT_TRUE(c->isBannerShown());
}

// Leaving Map does not take it off, entering Reward with parameters adds nothing, and the second
// plain Map is added although one is there already. That gives Home, Map, Map.
TEST(Analytics, TheModuleStackOnlyGrowsThroughThePlainEntry) {
    auto* f = FlurryEventManager::getInstance();
    // The stack belongs to a singleton and may hold modules from earlier calls.
    f->clearModules();
    f->logCurrentModuleEnterEvent("Home");
    f->logCurrentModuleEnterEvent("Map");
    f->logCurrentModuleExitEvent("Map");
    f->logCurrentModuleEnterEvent("Reward", {{"NextModule", "Map"}});
    f->logCurrentModuleEnterEvent("Map");
    EXPECT_EQ(f->getModules(), (Lines{"Home", "Map", "Map"}));
    f->pushModule("Bag");
    EXPECT_EQ(f->getModules().back(), "Bag");
    f->clearModules();
    EXPECT_TRUE(f->getModules().empty());
}

TEST(Files, DirectoryCreationFollowsItsRules) {
    // The process id keeps parallel runs apart; remove_all clears what an earlier run with the
    // same id may have left.
    auto root = std::filesystem::path(::testing::TempDir()) / ("salon_mkdir_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // A mask of 022 would normally turn mode 0777 into 0755, so finding 0777 below proves that the
    // mask was lifted during the creation.
    mode_t before = umask(022);
    std::string dir = (root / "album").string();
    EXPECT_TRUE(FileUtility::createDirectory(dir.c_str()));
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);  // the mask was cleared for it
    // umask returns the mask it replaces, so this one call checks for 022 and restores the mask
    // from before the test.
    EXPECT_EQ(umask(before), 022u);        // and put back
    EXPECT_TRUE(FileUtility::createDirectory(dir.c_str()));  // already there
    EXPECT_TRUE(QPXInternalLibManager::getInstance()->createDirectory(dir.c_str()));
    std::string deep = (root / "no/such/parent").string();
    EXPECT_FALSE(FileUtility::createDirectory(deep.c_str()));  // one level only
    EXPECT_FALSE(FileUtility::createDirectory(""));
}

TEST(Files, AlbumNamesAreTheLocalTime) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read the changed TZ at once; not every local time function does so by
    // itself.
    tzset();
    EXPECT_EQ(QPXInternalLibManager::albumFileName(1425719102), "2015-03-07 09:05:02");
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    // The same instant as above, nine hours later on the clock: 09:05:02 becomes 18:05:02.
    EXPECT_EQ(QPXInternalLibManager::albumFileName(1425719102), "2015-03-07 18:05:02");
    // Restores the variable for later tests, and removes it again if it was not set before.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(Permissions, AnAnswerReachesTheCallbackOfItsOwnerOnly) {
    auto* p = RuntimePermissionManager::getInstance();
    std::vector<std::pair<int, bool>> answers;
    int sceneA = 0, sceneB = 0;
    // The owner is just an address used as a key, so the two ints can stand in for scenes.
    p->setResultCallback(&sceneA, [&](int c, bool g) { answers.emplace_back(c, g); });
    engine::LogCapture log;
    Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(nullptr, nullptr, 1, static_cast<jboolean>(2));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(1, true));  // any non-zero value is granted
    EXPECT_EQ(log.texts(),
              (Lines{"----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted",
                     "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,requestCode = 1,granted = 1",
                     "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback"}));

    // A newer scene took over: the older scene going does not clear it.
    p->setResultCallback(&sceneB, [&](int c, bool g) { answers.emplace_back(c + 100, g); });
    // Clearing takes effect only for the current owner. That is now sceneB, so this call must
    // change nothing.
    p->clearResultCallback(&sceneA);
    Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(nullptr, nullptr, 1, JNI_FALSE);
    ASSERT_EQ(answers.size(), 2u);
    // The second callback adds 100, so 101 can only come from it, and the size of 2 shows that the
    // first one was not called as well.
    EXPECT_EQ(answers[1], std::make_pair(101, false));

    // Its owner gone, the callback is never called; the answer is only traced.
    p->clearResultCallback(&sceneB);
    log.clear();
    Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(nullptr, nullptr, 1, JNI_TRUE);
    EXPECT_EQ(answers.size(), 2u);
    // Two lines instead of three: the "notify to callback" line is missing because no callback is
    // set.
    EXPECT_EQ(log.texts().size(), 2u);
}

TEST(Threads, ACallbackFromAnotherThreadIsQueuedToTheMainThread) {
    auto* director = engine::Director::getInstance();
    auto* m = AdsManager::getInstance();
    m->fullScreenCount = 0;
    Recorder rec;
    m->delegate = &rec;
    // The rest depends on this: a report acts at once or is queued according to which thread it
    // comes from.
    ASSERT_TRUE(bridge::isMainThread());
    std::thread([] {
        EXPECT_FALSE(bridge::isMainThread());
        Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(nullptr, nullptr);
    }).join();
    // The thread has been joined, so its report was made; a count of 0 means it is waiting in the
    // queue and is not merely late.
    EXPECT_EQ(m->fullScreenCount, 0);
    EXPECT_TRUE(rec.seen.empty());
    // One pass of the main loop runs the queued report on this thread.
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(m->fullScreenCount, 1);
    EXPECT_EQ(rec.seen, (Lines{"expanded 2722"}));
    // On the main thread the same report acts at once.
    Java_com_common_android_ads_jni_InterstitialAdsJni_nativeOnInterstitialExpanded(nullptr, nullptr);
    // Goes from 1 to 2 with no further pass of the main loop.
    EXPECT_EQ(m->fullScreenCount, 2);
    m->delegate = nullptr;
    m->fullScreenCount = 0;

    struct Button : QPXMoreGameDelegate {
        int downloads = 0;
        void downloadImagesFinished() override { ++downloads; }
    } button;
    // The same check for the icon callback, which has a different receiver: nothing after the
    // join, one download after one pass.
    QPXMoreGameManager::getInstance()->delegate = &button;
    std::thread([] { Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(nullptr, nullptr); })
        .join();
    EXPECT_EQ(button.downloads, 0);
    director->mainLoop(1.0f / 60);
    EXPECT_EQ(button.downloads, 1);
    // The button is a local, so the singleton must let go of it before the test returns.
    QPXMoreGameManager::getInstance()->delegate = nullptr;
}

}  // namespace
