// The direct AdMob bridge on the Java stand-in, whose callback proxies are called from the platform's worker
// thread: the set-up calls, loads and shows of both formats, errors through the proxy, and Java failures
// that reach the caller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "AnalyticsFixture.h"
#include "engine/core/MainThread.h"
#include "sdk/Ads/SingleAdmobManager.h"

namespace sdktest {
namespace {

using Json = nlohmann::ordered_json;
// Ends in a dot so that a class name can be appended directly, and so that BridgeCalls can cut it
// off to leave "Class.method".
const std::string kPackage = "com.corvanta.admobads.";

// Collects callback events that arrive on a worker thread while the test body runs on the main
// one. The event list is therefore touched only under the mutex, in the recorder and in Events
// alike.
class OlderAdmobTest : public AnalyticsTest {
protected:
    // The singleton lives for the process; each test sets it up afresh on this test's stand-ins.
    SingleAdmobManager& SetUpBridge() {
        auto& ads = SingleAdmobManager::Instance();
        // The unit ids are set before the three calls because each format's Java Init receives its
        // id during set-up. The calls keep this order: Init looks up the activity that the two
        // after it depend on.
        ads.interstitialUnitId = "old-inter";
        ads.rewawrdUnitId = "old-reward";
        ads.Init();
        ads.InitSDK();
        ads.SetCallBack();
        return ads;
    }
    // Records the proxy's callbacks with the thread they ran on; set after the proxy went to Java.
    void Record(AdmobCallBack& proxy, const std::string& format) {
        // Each handler keeps its own copy of this lambda and, through it, a pointer to the
        // fixture, so the handlers can be used only while the fixture lives.
        auto note = [this, format](std::string what) {
            std::lock_guard lock(mutex);
            // The thread is asked for inside the callback, so the suffix names the thread that
            // delivered the event, not the one that called Record.
            events.push_back(format + " " + what +
                             (engine::MainThread::IsMainThread() ? " main" : " worker"));
        };
        proxy.OnAdLoaded = [note] { note("loaded"); };
        // Code and message are read from the Java object during the callback and kept as text, so
        // the event list holds no Java references.
        proxy.OnAdFailedToLoad = [note](const platform::AndroidJavaObject& error) {
            note("failed to load " + std::to_string(error.Call<int>("getCode")) + " " +
                 error.Call<std::string>("getMessage"));
        };
        proxy.OnAdShowedFullScreenContent = [note] { note("showed"); };
        proxy.OnAdImpression = [note] { note("impression"); };
        proxy.OnAdDismissedFullScreenContent = [note] { note("dismissed"); };
        proxy.OnAdFailedToShowFullScreenContent = [note](const platform::AndroidJavaObject& error) {
            note("failed to show " + std::to_string(error.Call<int>("getCode")));
        };
    }
    // Returns a copy made under the lock, so a caller can compare it while the worker goes on
    // adding events.
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Keeps the calls the manager makes itself. The thread filter drops what the bridge does on
    // its worker, and rfind with position 0 matches the package only at the start of the name.
    std::vector<std::string> BridgeCalls() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("java"))
            if (e.call.rfind(kPackage, 0) == 0 && e.thread == "main")
                out.push_back(e.call.substr(kPackage.size()));
        return out;
    }

    std::mutex mutex;
    std::vector<std::string> events;
};

TEST_F(OlderAdmobTest, SetUpThenLoadAndShowBothFormatsWithCallbacksFromTheBridgeThread) {
    engine::LogCapture log;
    SingleAdmobManager& ads = SetUpBridge();
    // The order matters: both instances are fetched first, and each format gets its callback
    // before its Init, so no event of that format can come before its listener.
    EXPECT_EQ(BridgeCalls(),
              (std::vector<std::string>{"AdmobAdsManager.Instance", "AdmobAdsManager.Init",
                                        "InterstitialAds.GetInstance", "RewardedAds.GetInstance",
                                        "InterstitialAds.SetCallback", "InterstitialAds.Init",
                                        "RewardedAds.SetCallback", "RewardedAds.Init"}));
    // The manager got the application context; each format its activity and unit.
    EXPECT_THAT(trace.Find("java", kPackage + "AdmobAdsManager.Init")[0].args[0].get<std::string>(),
                ::testing::StartsWith("android.app.Application@"));
    EXPECT_EQ(trace.Find("java", kPackage + "InterstitialAds.Init")[0].args[1], "old-inter");
    EXPECT_EQ(trace.Find("java", kPackage + "RewardedAds.Init")[0].args[1], "old-reward");
    EXPECT_EQ(log.Count("_interstitialClass: class com.corvanta.admobads.InterstitialAds   ClassName :  "
                        "com.corvanta.admobads.AdmobAdsManager"),
              1);
    EXPECT_EQ(log.Count("_rewardedClass: class com.corvanta.admobads.RewardedAds   ClassName :  "
                        "com.corvanta.admobads.RewardedAds"),
              1);
    EXPECT_EQ(Exactly(log, "_interstitialObject Init Over"), 1);
    EXPECT_EQ(Exactly(log, "_rewardedObject Init Over"), 1);

    ASSERT_NE(ads.interstitialCallBack, nullptr);
    ASSERT_NE(ads.rewardCallBack, nullptr);
    // The handlers go in before the first load; installed later, they could miss the "loaded"
    // events.
    Record(*ads.interstitialCallBack, "interstitial");
    Record(*ads.rewardCallBack, "rewarded");
    ads.LoadInterstitial();
    ads.LoadReward();
    // Lets both loads finish before the first show, which would otherwise end in the
    // nothing-loaded error that the next test provokes.
    Seconds(0.6);
    ads.ShowInterstitial();
    Seconds(1.2);  // the default presenter closes it after 1 s
    ads.ShowReward();
    Seconds(1.2);
    // Each entry ends in "worker": the bridge passes callbacks on without moving them to the main
    // thread, so a handler that touches engine objects has to switch threads itself.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"interstitial loaded worker", "rewarded loaded worker",
                                        "interstitial showed worker", "interstitial impression worker",
                                        "interstitial dismissed worker", "rewarded showed worker",
                                        "rewarded impression worker", "rewarded dismissed worker"}));
    // One line for each format. The proxy's own logging goes on although Record has set its
    // handlers.
    EXPECT_EQ(Exactly(log, "Engine: Admob onAdLoaded"), 2);
    EXPECT_EQ(Exactly(log, "Engine: Admob onAdDismissedFullScreenContent"), 2);
}

TEST_F(OlderAdmobTest, BridgeErrorsReachTheProxyAndFailingJavaCallsReachTheCaller) {
    // Only the rewarded format is told to have no fill; the interstitial fails for another reason,
    // a show without a load.
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.ads.rewarded.fill = false;
        c.ads.rewarded.errorCode = 3;
        c.ads.rewarded.errorMessage = "No fill.";
    });
    SingleAdmobManager& ads = SetUpBridge();
    Record(*ads.rewardCallBack, "rewarded");
    Record(*ads.interstitialCallBack, "interstitial");
    ads.LoadReward();
    ads.ShowInterstitial();  // nothing loaded
    Seconds(0.6);
    // The two errors come from separate operations, so their order is left open. Code 3 is the one
    // configured above, while 4 is the bridge's own for a show with nothing loaded.
    EXPECT_THAT(Events(), ::testing::UnorderedElementsAre("rewarded failed to load 3 No fill. worker",
                                                          "interstitial failed to show 4 worker"));

    // Only the activity lookup catches; every other Java failure is the caller's.
    ASSERT_TRUE(platform::Platform::Configure(
        {{"javaFaults", Json::array({{{"class", kPackage + "RewardedAds"},
                                      {"method", "ShowReward"},
                                      {"message", "java.lang.IllegalStateException: gone"}},
                                     {{"class", "com.unity3d.player.UnityPlayer"},
                                      {"method", "currentActivity"},
                                      {"message", "java.lang.SecurityException: no activity"}}})}}));
    // The Java failures were configured after a successful set-up, so this call gets as far as
    // Java and fails there.
    EXPECT_THROW(ads.ShowReward(), platform::AndroidJavaException);
    engine::LogCapture log;
    // A failed lookup is logged and gives a null object instead of an exception. The error shows
    // up later, when InitSDK or SetCallBack uses that activity.
    EXPECT_TRUE(ads.GetActivity().IsNull());
    EXPECT_EQ(Exactly(log, "OverseasAdsSdk GetActivity error: java.lang.SecurityException: no activity"), 1);
    ads.Init();  // the activity is now null
    EXPECT_THROW(ads.InitSDK(), platform::AndroidJavaException);
    EXPECT_THROW(ads.SetCallBack(), platform::AndroidJavaException);
}

}  // namespace
}  // namespace sdktest
