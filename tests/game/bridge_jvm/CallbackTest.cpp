// The Java side's reports: each native callback is found by the JVM under
// its exported name and reaches its native effect; string-less failures,
// foreign threads, Java exceptions and incomplete Java classes are handled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "JavaSide.h"
#include "communal/module/QPXInternalLibManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "host/jvm/JavaVM.h"
#include "platform/ads/Ads.h"
#include "platform/ads/AdsController.h"
#include "platform/ads/AdsJNI.h"
#include "platform/ads/AdsManager.h"
#include "platform/moregames/MoreGames.h"
#include "platform/permission/RuntimePermission.h"
#include "platform/system/SystemFunctionJNI.h"
#include "support/AdsRecorder.h"

using Lines = std::vector<std::string>;

// These entry points are normally called by the JVM. They are declared here so the tests can pass
// arguments the ordinary Java classes would not send. C linkage does not encode parameter types,
// so a signature that drifts from the definition would still link and has to be kept equal by
// hand.
extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(JNIEnv*, jobject);
extern "C" JNIEXPORT void JNICALL Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(JNIEnv*, jobject,
                                                                                                 jstring, jint,
                                                                                                 jboolean);

namespace {

using Recorder = salon_test::AdsRecorder;

// Writes one line per report in order of arrival. Comparing the whole list then catches a missing,
// doubled or swapped report in a single check.
struct NativeRecorder : NativeAdsDelegate {
    Lines seen;
    void onNativeLoaded() override { seen.push_back("loaded"); }
    void onNativeLoadFailed(std::string m) override { seen.push_back("failed " + m); }
    void onNativeClicked() override { seen.push_back("clicked"); }
    void onNativeExpanded() override { seen.push_back("expanded"); }
    void onNativeCollapsed() override { seen.push_back("collapsed"); }
};

struct Button : QPXMoreGameDelegate {
    int downloads = 0;
    void downloadImagesFinished() override { ++downloads; }
};

// The JVM, the managers and the Java-side settings live for the whole process, while the recorder
// and the log capture belong to one test. SetUp therefore brings the shared state to a known
// start, and TearDown takes back the pointers into the fixture.
class Callbacks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(javaside::start());
        // Reports are delivered on the calling thread by default, so a test sees their effect as
        // soon as the call returns. Tests that turn on the other mode rely on this line to restore
        // it for the next one.
        javaside::callStatic("com/common/android/desktop/Desktop", "setDeliverOffThread", false);
        engine::Director::getInstance();  // made on the main thread before any Java thread queues work
        manager = AdsManager::getInstance();
        manager->initBannerAdsDelegate();
        manager->delegate = &recorder;
        manager->fullScreenCount = 0;
        // Comes last, because the handshake and the setup above may leave calls and log lines that
        // the exact comparisons in the tests would trip over.
        javaside::drain();
        log.clear();
    }
    void TearDown() override {
        // The manager outlives this fixture, so it must not keep a pointer to the recorder member.
        manager->delegate = nullptr;
        QPXNativeAds::getInstance()->delegate = nullptr;
        JNIEnv* e = javaside::env();
        // A Java exception left pending would disturb the JNI calls of later tests, so it is
        // charged to the test that caused it.
        EXPECT_FALSE(e->ExceptionCheck());
        EXPECT_EQ(host::jniCheckProblems(), 0) << "-Xcheck:jni complained";
    }
    // Runs one pass of the main loop, 1/60 of a second long. Work queued from other Java threads
    // is carried out in it, so tests call this to let a waiting report through.
    void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

    engine::LogCapture log;
    AdsManager* manager = nullptr;
    Recorder recorder;
};

TEST_F(Callbacks, EveryAdReportReachesTheManagerWithItsKind) {
    struct Kind {
        const char* cls;
        ADS_TYPE type;
    };
    // Pairs each Java class with the kind its reports must carry. The five classes go through the
    // same five drivers, so a native function wired to the wrong kind shows up in the number at
    // the end of the line.
    const Kind kinds[] = {
        {"com/common/android/ads/jni/BannerAdsJni", kAdsTypeBanner},
        {"com/common/android/ads/jni/RectAdsJni", kAdsTypeRect},
        {"com/common/android/ads/jni/InterstitialAdsJni", kAdsTypeInterstitial},
        {"com/common/android/ads/jni/CrosspromoAdsJni", kAdsTypeCrosspromo},
        {"com/common/android/ads/jni/RewardedAdsJni", kAdsTypeRewarded},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.cls);
        recorder.seen.clear();
        javaside::callStatic(k.cls, "driveLoaded");
        javaside::callStatic(k.cls, "driveFailed", std::string("no fill"));
        javaside::callStatic(k.cls, "driveClicked");
        javaside::callStatic(k.cls, "driveOpened");
        javaside::callStatic(k.cls, "driveClosed");
        std::string t = std::to_string(k.type);
        EXPECT_EQ(recorder.seen, (Lines{"loaded " + t, "failed no fill " + t, "clicked " + t, "expanded " + t,
                                        "collapsed " + t}));
    }
    recorder.seen.clear();
    // A reward has its own driver because it carries an item, an amount and a flag, which the
    // plain reports don't.
    javaside::callStaticRewarded("gem", 3, true);
    EXPECT_EQ(recorder.seen, (Lines{"rewarded gem 3 true"}));
    // Opened and closed reports came in pairs, so the count of full-screen ads must be back at
    // zero.
    EXPECT_EQ(manager->fullScreenCount, 0);
}

TEST_F(Callbacks, NativeBannerReportsReachItsWrapper) {
    NativeRecorder rec;
    // Native banners report to a wrapper with a delegate of its own, and their lines carry no kind
    // number.
    QPXNativeAds::getInstance()->delegate = &rec;
    const char* cls = "com/common/android/ads/jni/NativeBannerAdsJni";
    javaside::callStatic(cls, "driveLoaded");
    javaside::callStatic(cls, "driveFailed", std::string("x"));
    javaside::callStatic(cls, "driveClicked");
    javaside::callStatic(cls, "driveOpened");
    javaside::callStatic(cls, "driveClosed");
    EXPECT_EQ(rec.seen, (Lines{"loaded", "failed x", "clicked", "expanded", "collapsed"}));
}

TEST_F(Callbacks, BannerAfterTakeOverTellsTheControllerOnly) {
    auto* controller = AdsController::getInstance();
    // From this call on the banner reports go to the controller instead of the manager's delegate,
    // which is why the recorder must stay empty below.
    controller->setUpEnvoirment();
    std::vector<bool> told;
    controller->setDelegate([&](bool shown) { told.push_back(shown); });
    const char* cls = "com/common/android/ads/jni/BannerAdsJni";
    javaside::callStatic(cls, "driveLoaded");
    EXPECT_TRUE(controller->isBannerShown());
    javaside::callStatic(cls, "driveClosed");
    javaside::callStatic(cls, "driveFailed", std::string("gone"));
    EXPECT_FALSE(controller->isBannerShown());
    // Loaded gives true, closed and failed each give false. The second false shows that a report
    // is passed on even if the state does not change.
    EXPECT_EQ(told, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(recorder.seen.empty());
    // The lambda refers to the local vector, and the controller outlives this test, so the
    // delegate has to go before the vector does.
    controller->setDelegate(nullptr);
}

TEST_F(Callbacks, AReportFromAnotherJavaThreadWaitsForTheMainThread) {
    javaside::callStatic("com/common/android/desktop/Desktop", "setDeliverOffThread", true);
    javaside::callStatic("com/common/android/ads/jni/InterstitialAdsJni", "driveOpened");
    // Nothing may change before the frame: neither the delegate nor the counter is touched from
    // the Java thread.
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(manager->fullScreenCount, 0);
    frame();
    EXPECT_EQ(recorder.seen, (Lines{"expanded " + std::to_string(kAdsTypeInterstitial)}));
    EXPECT_EQ(manager->fullScreenCount, 1);
    // The ad was opened and not closed, which leaves the shared counter at 1, so it is put back by
    // hand.
    manager->fullScreenCount = 0;
}

TEST_F(Callbacks, APermissionAnswerReachesTheCallbackOnTheMainThread) {
    auto* perm = RuntimePermissionManager::getInstance();
    std::vector<std::pair<int, bool>> answers;
    std::thread::id where;
    int owner = 0;
    // The address of a local serves as the owner's identity. Clearing with the same address below
    // removes this callback.
    perm->setResultCallback(&owner, [&](int code, bool granted) {
        answers.emplace_back(code, granted);
        where = std::this_thread::get_id();
    });
    perm->requestRuntimePermissions(1, 8388608L);
    EXPECT_EQ(javaside::drain(), (Lines{"PermissionJNI.requestRuntimePermissions(1, 8388608)"}));
    EXPECT_TRUE(answers.empty());  // the dialog is still up

    javaside::callStatic("com/common/android/desktop/Desktop", "setDeliverOffThread", true);
    javaside::callStatic("com/common/android/permission/PermissionJNI", "answer", true);
    EXPECT_TRUE(answers.empty());
    // The answer was given on another thread and waits in the queue. This frame delivers it, and
    // the thread id recorded in the callback must be the test's own.
    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(1, true));
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_TRUE(log.contains("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted"));
    EXPECT_TRUE(log.contains(",notify to callback"));

    // The scene that asked goes: a late answer finds no callback.
    perm->requestRuntimePermissions(1, 8388608L);
    perm->clearResultCallback(&owner);
    // With delivery on the calling thread a registered callback would have run before the next
    // line, so an unchanged count means it is really gone and not just waiting for a frame.
    javaside::callStatic("com/common/android/desktop/Desktop", "setDeliverOffThread", false);
    javaside::callStatic("com/common/android/permission/PermissionJNI", "answer", false);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Callbacks, IconsDownloadedReachTheButtonDelegate) {
    auto* more = QPXMoreGameManager::getInstance();
    Button button;
    int calls = 0;
    more->delegate = &button;
    more->imagesDownloadedCall = [&] { ++calls; };
    javaside::callStatic("com/common/android/moregame/MoreGamesJni", "driveIconsDownloaded");
    // Both listeners have to be told once: the delegate pointer and the function. The log
    // comparison below is exact, so a further line or another order fails as well.
    EXPECT_EQ(button.downloads, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.texts(), (Lines{"----------->MoreGamesJNI::onDownloadImagesFinished()",
                                  "----------->MoreGamesJNI::downloadImagesFinished is not null",
                                  "----------->MoreGamesJNI:delegate is not null"}));
    // Both refer to locals of this test, while the manager lives on.
    more->delegate = nullptr;
    more->imagesDownloadedCall = nullptr;
}

TEST_F(Callbacks, DestroyedSystemBridgeTakesItsFallbacks) {
    auto* sys = QPXInternalLibManager::getInstance();
    javaside::setProperty("salon.storage", "/data/sd");
    // Shows that the bridge works before it is stopped, so the empty answer further down comes
    // from the stop and not from a missing setting.
    EXPECT_EQ(sys->getSDCardPath(), "/data/sd");
    javaside::drain();
    javaside::callStatic("com/common/android/system/SystemFunction", "stop");
    javaside::callStatic("com/common/android/promoflash/PromoFlash", "stop");
    log.clear();
    EXPECT_EQ(sys->getSDCardPath(), "");
    sys->doPromoFlash();
    EXPECT_EQ(log.texts(), (Lines{"SystemFunctionJNI::getSdCardPath() failed!", "PromoFlshJNI::doPromoFlash() failed!"}));
    // The fallbacks must be taken on the native side, without a call to the stopped Java objects.
    EXPECT_TRUE(javaside::drain().empty());

    // The older bridge too, announcing its natives by name.
    javaside::callStatic("com/common/android/jni/QZSystemFunction", "stop");
    EXPECT_TRUE(log.contains("Java_com_common_android_jni_QZSystemFunction_nativeDestroy"));
    log.clear();
    SystemFunctionManager::getInstance()->onFlurryEvent("ev");
    EXPECT_EQ(log.texts(), (Lines{"SystemFunctionManager::onFlurryEvent() failed!"}));
    EXPECT_TRUE(javaside::drain().empty());
}

TEST_F(Callbacks, ARestartFromAJavaThreadLeavesTheFreshBridgesStarted) {
    auto* sys = QPXInternalLibManager::getInstance();
    javaside::setProperty("salon.storage", "/data/sd");
    // Uses one function of each of the three bridges. The record must hold exactly one Java call
    // for each, and an empty log shows that none took its fallback. Clearing both first lets the
    // check be repeated.
    const auto useAll = [&] {
        javaside::drain();
        log.clear();
        EXPECT_EQ(sys->getSDCardPath(), "/data/sd");
        sys->doPromoFlash();
        SystemFunctionManager::getInstance()->onFlurryEvent("ev");
        EXPECT_EQ(javaside::drain(), (Lines{"SystemFunction.getSdCardPath()", "PromoFlash.doPromoFlash_always()",
                                            "QZSystemFunction.onFlurryEvent(ev)"}));
        // The streamed text is evaluated only when the expectation fails, that is when the log has
        // at least one line, so front() is not called on an empty list.
        EXPECT_TRUE(log.texts().empty()) << log.texts().front();
    };
    // Destroy then init, both from the activity's thread: both wait for the
    // main thread and run there in that order.
    javaside::callStatic("com/salon/test/BridgeRestart", "restartOffThread");
    frame();
    useAll();
    frame();
    // The second round after another frame catches a destroy that runs late and would tear down
    // the bridges that were just started.
    useAll();

    // A destroy still queued is not overtaken by an init on the main thread.
    javaside::callStatic("com/salon/test/BridgeRestart", "stopOffThreadStartHere");
    frame();
    // If the init on the main thread had run ahead of the queued destroy, the destroy would have
    // stopped the new bridges in this frame and these calls would fail.
    useAll();
}

TEST_F(Callbacks, AJavaExceptionIsClearedLoggedAndTakesTheFallback) {
    auto* sys = QPXInternalLibManager::getInstance();
    javaside::setProperty("salon.storage", "/data/sd");
    // Arms a failure for the next call of the named method. The one after it succeeds again, which
    // the second getSDCardPath() below relies on.
    javaside::callStatic("com/common/android/desktop/Desktop", "failNextCall",
                         std::string("SystemFunction.getSdCardPath"));
    EXPECT_EQ(sys->getSDCardPath(), "");
    // JNI forbids most calls while an exception is pending, so the wrapper must have cleared it
    // before returning its fallback.
    EXPECT_FALSE(javaside::env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("Java exception in getSdCardPath: java.lang.IllegalStateException: desktop failure in "
                             "SystemFunction.getSdCardPath"));
    // The wire keeps working.
    EXPECT_EQ(sys->getSDCardPath(), "/data/sd");
    javaside::callStatic("com/common/android/desktop/Desktop", "failNextCall", std::string("SystemFunction.isTablet"));
    EXPECT_TRUE(sys->isTablet());  // the fallback answer
}

TEST_F(Callbacks, AnIncompleteJavaClassKeepsTheMethodsFoundBeforeTheGap) {
    jobject partial = javaside::newObject("com/salon/test/PartialBanner");
    ASSERT_NE(partial, nullptr);
    // Hands the banner bridge a Java object whose class lacks show. The lookup logs the gap and
    // must leave no exception pending from the failed search.
    Java_com_common_android_ads_jni_BannerAdsJni_nativeInit(javaside::env(), partial);
    EXPECT_FALSE(javaside::env()->ExceptionCheck());
    EXPECT_TRUE(log.contains("JNI get Java method show Failed!"));
    auto* banner = BannerAds::getInstance();
    banner->preload();
    banner->setAutoShow(true);
    banner->show();
    banner->setVisible(true);
    EXPECT_EQ(banner->getBannerWidth(), 0.0f);
    // preload and setAutoShow were found before the gap and still reach Java. The other three
    // calls do nothing there, and the width falls back to 0.
    EXPECT_EQ(javaside::drain(), (Lines{"PartialBanner.preload()", "PartialBanner.setAutoShow(true)"}));
    // The real banner object comes back with a new handshake.
    ASSERT_TRUE(javaside::start());
    javaside::drain();
    banner->show();
    EXPECT_EQ(javaside::drain(), (Lines{"BannerAdsJni.show()"}));
}

TEST_F(Callbacks, AnyNonZeroRewardFlagIsTrue) {
    JNIEnv* e = javaside::env();
    jstring item = e->NewStringUTF("coins");
    // A jboolean is a whole byte, so 2 is a possible value. Comparing it with JNI_TRUE, which is
    // 1, would turn this reward into false.
    Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(e, nullptr, item, 5, static_cast<jboolean>(2));
    // A null item must become an empty text instead of being read, which is why the expected line
    // has two blanks in a row.
    Java_com_common_android_ads_jni_RewardedAdsJni_nativeOnRewarded(e, nullptr, nullptr, 1, JNI_FALSE);
    e->DeleteLocalRef(item);
    EXPECT_EQ(recorder.seen, (Lines{"rewarded coins 5 true", "rewarded  1 false"}));
}

TEST_F(Callbacks, ACallFromAnotherThreadAttachesAsNativeThread) {
    // The join makes sure the call has finished before the record is read. The thread is unknown
    // to the JVM, so the bridge has to attach it first.
    std::thread([] { QPXInternalLibManager::getInstance()->rateUs(); }).join();
    EXPECT_EQ(javaside::drain(), (Lines{"SystemFunction.rateUs()"}));
    // Drained together with the record, so read the names first next time.
    QPXInternalLibManager::getInstance()->makeToast("main");
    std::thread([] { QPXInternalLibManager::getInstance()->makeToast("other"); }).join();
    EXPECT_EQ(javaside::callThreads(), (Lines{"main", "NativeThread"}));
}

TEST_F(Callbacks, AlbumSaveWritesTheJpegAndRefreshesTheGallery) {
    // The process id keeps test programs that run at the same time out of each other's folders,
    // and remove_all clears what an earlier process with the same id may have left.
    auto root = std::filesystem::path(::testing::TempDir()) / ("salon_album_jvm_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    javaside::setProperty("salon.storage", root.string());
    // The file name is built from local time. Without a fixed zone, the expected 09:05:02 would
    // depend on the machine.
    setenv("TZ", "UTC", 1);
    tzset();
    engine::Clock::getInstance()->reset(1425719102);  // 2015-03-07 09:05:02 UTC

    auto* image = new engine::Image();
    std::vector<unsigned char> px(4 * 4 * 4, 200);
    ASSERT_TRUE(image->initWithRawData(px.data(), px.size(), 4, 4, 8));
    std::vector<bool> done;
    auto* sys = QPXInternalLibManager::getInstance();
    sys->saveToAlbum(image, [&](bool ok) { done.push_back(ok); }, "Velvet Lantern");
    // Read right after the call without a frame in between, so the save has to finish and report
    // once before it returns.
    EXPECT_EQ(done, (std::vector<bool>{true}));
    const std::string path = root.string() + "/Velvet Lantern/2015-03-07 09:05:02.jpg";
    EXPECT_EQ(javaside::drain(), (Lines{"SystemFunction.getSdCardPath()", "SystemFunction.getSdCardPath()",
                                        "SystemFunction.refreshDCIM(" + path + ")"}));
    ASSERT_TRUE(std::filesystem::is_regular_file(path));
    auto* back = new engine::Image();
    EXPECT_TRUE(back->initWithImageFile(path));
    EXPECT_EQ(back->getWidth(), 4);
    // The source had four channels, but JPEG stores no alpha, so the picture read back has none.
    EXPECT_FALSE(back->hasAlpha());
    back->release();
    // The album folder was made by the game, open to everyone (mask cleared).
    struct stat st {};
    ASSERT_EQ(stat((root / "Velvet Lantern").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);

    // The bag's album is the storage root itself; a second picture in the
    // same second takes the next name, the first stays as it was.
    sys->saveToAlbum(image, nullptr, "");
    // The doubled slash is part of the path the save builds. The file system treats it as one, so
    // the other checks may use the plain form.
    EXPECT_TRUE(std::filesystem::is_regular_file(root.string() + "//2015-03-07 09:05:02.jpg"));
    const auto firstSize = std::filesystem::file_size(root.string() + "/2015-03-07 09:05:02.jpg");
    javaside::drain();
    // A 64 by 64 picture is used so that overwriting the earlier 4 by 4 file would show as a
    // changed size at the end.
    auto* other = new engine::Image();
    std::vector<unsigned char> big(64 * 64 * 4, 90);
    ASSERT_TRUE(other->initWithRawData(big.data(), big.size(), 64, 64, 8));
    // The name without a suffix is taken, so the first save in this loop gets -2. The second finds
    // that one taken too and gets -3.
    for (const char* name : {"2015-03-07 09:05:02-2.jpg", "2015-03-07 09:05:02-3.jpg"}) {
        done.clear();
        sys->saveToAlbum(other, [&](bool ok) { done.push_back(ok); }, "");
        EXPECT_EQ(done, (std::vector<bool>{true}));
        Lines calls = javaside::drain();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "SystemFunction.refreshDCIM(" + root.string() + "//" + name + ")");
        EXPECT_TRUE(std::filesystem::is_regular_file(root.string() + "/" + name));
    }
    other->release();
    EXPECT_EQ(std::filesystem::file_size(root.string() + "/2015-03-07 09:05:02.jpg"), firstSize);
    // A failed save still asks for the gallery refresh.
    done.clear();
    // The parent folder "missing" does not exist, so the picture can't be written and the callback
    // must hear false.
    sys->saveToAlbum(image, [&](bool ok) { done.push_back(ok); }, "missing/deeper");
    EXPECT_EQ(done, (std::vector<bool>{false}));
    Lines rec = javaside::drain();
    ASSERT_FALSE(rec.empty());
    EXPECT_EQ(rec.back(), "SystemFunction.refreshDCIM(" + root.string() + "/missing/deeper/2015-03-07 09:05:02.jpg)");
    // The same image served several saves, so saveToAlbum() does not use up the caller's
    // reference, and it is released here after the last one.
    image->release();
}

TEST_F(Callbacks, BannerVisibilityFollowsPausesAndTheWantedState) {
    auto* m = AdsManager::getInstance();
    // The manager is shared by the tests, so the count and the wanted flag start from known
    // values.
    m->bannerPauseCount = 0;
    m->bannerWanted = false;
    m->showAds(kAdsTypeBanner);
    m->pauseAds(kAdsTypeBanner);
    m->pauseAds(kAdsTypeBanner);
    m->resumeAds(kAdsTypeBanner);  // still paused once: nothing
    m->resumeAds(kAdsTypeBanner);
    m->removeAds(kAdsTypeBanner);
    m->resumeAds(kAdsTypeBanner);  // no pause left, not wanted
    // Traced: show; the pauses raise the count to 1 and 2 and hide each time; the first resume
    // lowers it to 1 and sends nothing; the second reaches 0 and shows, as the banner is still
    // wanted. After the removal it is not wanted, so the last resume sends setVisible(false).
    // Seven calls thus leave six records.
    EXPECT_EQ(javaside::drain(),
              (Lines{"BannerAdsJni.show()", "BannerAdsJni.setVisible(false)", "BannerAdsJni.setVisible(false)",
                     "BannerAdsJni.setVisible(true)", "BannerAdsJni.remove()", "BannerAdsJni.setVisible(false)"}));
}

}  // namespace
