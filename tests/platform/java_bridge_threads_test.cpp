// The Java ad bridges calling back into C++ proxies from the platform's worker thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "PlatformFixture.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "platform/AdStage.h"
#include "platform/Trace.h"
#include "platform/java/AndroidJava.h"

namespace platform_test {
namespace {

using platform::AndroidJavaClass;
using platform::AndroidJavaException;
using platform::AndroidJavaObject;
using platform::AndroidJavaProxy;
using platform::JavaArgs;
using platform::JavaValue;
using platform::Platform;
using platform::PlatformConfig;
using ::testing::ElementsAre;

// Drives the Java ad bridges through the AndroidJava wrappers and checks which proxy methods come
// back, with what arguments and in what order. A test obtains a bridge object, sets a proxy on it,
// makes requests, then calls Step to move time on and compares the log with the expected text.
// OverseasAd does the wiring for tests that want an initialised ad; the others wire the bridge by
// hand or bind single handlers on a plain AndroidJavaProxy. The callback has to be set before the
// request whose result it should see, and expectations about callbacks follow a Step because the
// calls come from the worker.
const std::string kBridge = "com.corvanta.admob.overseasadsbridge";

// Records every method Java calls, with its arguments as text.
PENROAD_GCC12_STRING_WARNINGS_OFF
class RecordingProxy : public AndroidJavaProxy {
public:
    // The log is kept by reference, so it has to outlive any bridge object that still holds this
    // proxy.
    explicit RecordingProxy(std::string javaInterface, CallLog& log)
        : AndroidJavaProxy(std::move(javaInterface)), log_(log) {}
    // Overrides the general entry point, so no method needs a handler of its own. Arguments are
    // appended as JSON, which keeps the quotes on strings: onAdError with 4 and a message becomes
    // onAdError 4 "no ad is ready to show".
    JavaValue Invoke(const std::string& method, const JavaArgs& args) override {
        std::string text = method;
        for (const auto& a : args)
            text += " " + a.ToJson().dump();
        log_.Add(text);
        return JavaValue();
    }

private:
    CallLog& log_;
};
PENROAD_GCC12_STRING_WARNINGS_ON

class JavaThreadsTest : public PlatformTest {
protected:
    static AndroidJavaObject Activity() {
        return AndroidJavaClass(platform::kPlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    }
    // One of the overseas bridge's ad singletons, set up as the backend sets it up.
    AndroidJavaObject OverseasAd(const char* cls) {
        // getInstance hands out a shared object, so state set here belongs to the singleton and
        // not to the returned wrapper.
        auto ad = AndroidJavaClass(kBridge + ".Ads." + cls).CallStatic<AndroidJavaObject>("getInstance");
        // Init has to come before any request; without it a request is answered with onAdError 1,
        // as UninitialisedFormatReportsAnError shows.
        ad.Call("Init", Activity());
        // Every ad made here gets its own proxy but writes to the same log, so the calls of two
        // ads appear in one sequence.
        ad.Call("SetCallback", std::make_shared<RecordingProxy>(kBridge + ".Interface.AdsCallback", log));
        return ad;
    }
    // Filled by callbacks on the worker and read by the test body. It also notes the calling
    // thread, which is what OnMainCount counts.
    CallLog log;
};

TEST_F(JavaThreadsTest, InitialisationCallsTheProxyFromTheWorker) {
    AndroidJavaClass manager(kBridge + ".OverSeasAdsManager");
    manager.CallStatic("SetCallback",
                       std::make_shared<RecordingProxy>(kBridge + ".Interface.SdkInitCallBack", log));
    manager.CallStatic("InitSdkByActivity", Activity(), "app", "sys", "chan");
    Step(0.4);
    EXPECT_EQ(log.Size(), 0u) << "the SDK finishes after its configured delay (0.5 s)";
    // 0.4 + 0.2 = 0.6 s in total, just past the 0.5 s delay.
    Step(0.2);
    auto names = log.Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "onStrategyInitComplete");
    EXPECT_EQ(names[1], "onMixAdInitComplete");
    // The argument is a Java object whose text goes on after the @, so only the part up to there
    // is compared.
    EXPECT_THAT(names[2],
                ::testing::StartsWith("onChannelInitComplete 0 \"" + kBridge + ".ChannelAppInfoData@"));
    EXPECT_EQ(names[3], "onInitComplete");
    EXPECT_EQ(log.OnMainCount(), 0);

    manager.CallStatic("InitSdkByActivity", Activity(), "app", "sys", "chan");
    // Twice the 0.5 s delay, so a second round of callbacks would have arrived by now and raised
    // the count above 4.
    Step(1.0);
    EXPECT_EQ(log.Size(), 4u) << "the SDK initialises once per process";
    // A null activity is refused by an exception on the calling thread, not through the proxy,
    // even when the SDK is already initialised.
    EXPECT_THROW(manager.CallStatic("InitSdkByActivity", nullptr, "a", "b", "c"), AndroidJavaException);
}

TEST_F(JavaThreadsTest, InitialisationThatNeverCompletes) {
    Platform::EditConfig([](PlatformConfig& c) { c.overseas.initCompletes = false; });
    AndroidJavaClass manager(kBridge + ".OverSeasAdsManager");
    manager.CallStatic("SetCallback",
                       std::make_shared<RecordingProxy>(kBridge + ".Interface.SdkInitCallBack", log));
    manager.CallStatic("InitSdkByActivity", Activity(), "app", "sys", "chan");
    // Six times the 0.5 s delay of the previous test, so an empty log means no callback and not
    // one still pending.
    Step(3);
    EXPECT_EQ(log.Size(), 0u);
}

TEST_F(JavaThreadsTest, InterstitialLoadsShowsClosesAndReloads) {
    auto ad = OverseasAd("InterstitialAd");
    ad.Call("reqInterstitialAd", "inter-unit");
    Step(0.6);
    EXPECT_THAT(log.Names(), ElementsAre("onAdLoaded"));
    ad.Call("showInterstitialAd");
    Step(0.1);
    EXPECT_THAT(log.Names(), ElementsAre("onAdLoaded", "onAdExpose"));
    EXPECT_TRUE(platform::detail::AdStage::FullScreenOpen());
    Step(1.0);  // the default presenter closes it after 1 s; the bridge loads the next one
    // The reload starts only after the close, so it needs load time of its own.
    Step(0.6);
    // One close gives two calls, onAdDismissed and then onAdClose. The last onAdLoaded has no
    // matching request in the test: the bridge made it.
    EXPECT_THAT(log.Names(),
                ElementsAre("onAdLoaded", "onAdExpose", "onAdDismissed", "onAdClose", "onAdLoaded"));
    EXPECT_EQ(log.OnMainCount(), 0);
}

TEST_F(JavaThreadsTest, RewardedReadinessFillAndErrors) {
    auto ad = OverseasAd("RewardedAd");
    EXPECT_FALSE(ad.Call<bool>("isReady"));
    // Showing with nothing loaded does not throw; the refusal arrives through the callback like
    // any other ad error.
    ad.Call("showRewardAd");
    Step(0.1);
    EXPECT_THAT(log.Names(), ElementsAre("onAdError 4 \"no ad is ready to show\""));
    log.Clear();

    Platform::EditConfig([](PlatformConfig& c) {
        c.ads.rewarded.fill = false;
        c.ads.rewarded.errorCode = 3;
        c.ads.rewarded.errorMessage = "No fill.";
    });
    ad.Call("reqRewardAd", "reward-unit");
    Step(0.6);
    EXPECT_THAT(log.Names(), ElementsAre("onAdError 3 \"No fill.\""));
    EXPECT_FALSE(ad.Call<bool>("isReady"));

    log.Clear();
    Platform::EditConfig([](PlatformConfig& c) { c.ads.rewarded.fill = true; });
    // Fill is on again, so this error comes from the empty id alone. It arrives within 0.1 s,
    // without the wait a real load needs.
    ad.Call("reqRewardAd", "");
    Step(0.1);
    EXPECT_THAT(log.Names(), ElementsAre("onAdError 2 \"the ad unit id is empty\""));
    ad.Call("reqRewardAd", "reward-unit");
    Step(0.6);
    EXPECT_TRUE(ad.Call<bool>("isReady"));
    ad.Call("showRewardAd");
    Step(0.05);
    EXPECT_FALSE(ad.Call<bool>("isReady")) << "showing";
    // The log still holds the empty-id error and the load, so only the last entry is checked.
    EXPECT_EQ(log.Names().back(), "onAdExpose");
}

TEST_F(JavaThreadsTest, UninitialisedFormatReportsAnError) {
    // OverseasAd is bypassed because it calls Init, and this test depends on the singleton not
    // being initialised.
    auto ad = AndroidJavaClass(kBridge + ".Ads.InterstitialAd").CallStatic<AndroidJavaObject>("getInstance");
    ad.Call("SetCallback", std::make_shared<RecordingProxy>(kBridge + ".Interface.AdsCallback", log));
    ad.Call("reqInterstitialAd", "inter-unit");
    Step(0.1);
    EXPECT_THAT(log.Names(),
                ElementsAre("onAdError 1 \"the ad is not initialised: call Init(activity) first\""));
}

TEST_F(JavaThreadsTest, BannerRequestShowsTheStrip) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    auto ad = OverseasAd("TemplateAds");
    ad.Call("reqTemplateAd", "banner-unit");
    Step(0.6);
    EXPECT_THAT(log.Names(), ElementsAre("onAdLoaded", "onAdExpose"));
    // The presenter records each change of visibility, so a single true means the strip went up
    // once and was not hidden.
    EXPECT_THAT(presenter->banner, ElementsAre(true));
    Platform::ClickBanner();
    Step(0.05);
    EXPECT_EQ(log.Names().back(), "onAdClick");
    ad.Call("reqTemplateAd", "banner-unit");  // a new request refreshes the banner
    Step(0.6);
    EXPECT_THAT(log.Names(),
                ElementsAre("onAdLoaded", "onAdExpose", "onAdClick", "onAdLoaded", "onAdExpose"));
    EXPECT_THAT(presenter->banner, ElementsAre(true)) << "the strip stays up";
}

TEST_F(JavaThreadsTest, AppOpenShowsAtStartAndOnResume) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    auto ad = OverseasAd("AppOpenAd");
    // reqAppOpenAd takes no unit id, so the id has to be set first.
    ad.Call("SetPosId", "open-unit");
    ad.Call("reqAppOpenAd");
    // The two requests in a row lead to a single onAdLoaded before the show, as the log below
    // confirms.
    ad.Call("resumeReqAppOpenAd");
    Step(0.6);
    ASSERT_EQ(presenter->shown.size(), 1u) << "the start-up ad shows once loaded";
    EXPECT_EQ(presenter->shown[0].kind, platform::AdKind::AppOpen);
    EXPECT_EQ(presenter->shown[0].adUnitId, "open-unit");
    presenter->Close();
    // Gives the load that follows the close time to finish, so the resume show below has an ad
    // ready.
    Step(0.6);
    EXPECT_THAT(log.Names(),
                ElementsAre("onAdLoaded", "onAdExpose", "onAdDismissed", "onAdClose", "onAdLoaded"));
    // Unlike the start-up ad, the reloaded one waits for this call: the log so far ends in
    // onAdLoaded with no second onAdExpose.
    ad.Call("resumeShowAppOpenAd");
    Step(0.05);
    EXPECT_EQ(presenter->shown.size(), 2u);
    EXPECT_EQ(log.Names().back(), "onAdExpose");
    presenter->Close();
    Step(0.05);
    ad.Call("resumeShowAppOpenAd");  // the next one is still loading
    Step(0.05);
    EXPECT_EQ(log.Names().back(), "onAdError 4 \"no ad is ready to show\"");
}

TEST_F(JavaThreadsTest, OneFullScreenAdAtATime) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    auto inter = OverseasAd("InterstitialAd");
    auto reward = OverseasAd("RewardedAd");
    inter.Call("reqInterstitialAd", "i");
    reward.Call("reqRewardAd", "r");
    Step(0.6);
    // Both ads are loaded, so the order of these two calls decides which is shown and which gets
    // error 5.
    inter.Call("showInterstitialAd");
    reward.Call("showRewardAd");
    Step(0.05);
    EXPECT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(log.Names().back(), "onAdError 5 \"another full-screen ad is showing\"");
    EXPECT_TRUE(reward.Call<bool>("isReady")) << "the refused ad stays ready";
}

TEST_F(JavaThreadsTest, ThrowingProxyIsLoggedAndTheRunGoesOn) {
    // Created before any bridge call so that the error logged on the worker is caught.
    engine::LogCapture logs;
    auto bound = std::make_shared<AndroidJavaProxy>(kBridge + ".Interface.AdsCallback");
    std::atomic<int> loaded{0};
    std::atomic<bool> offMain{true};
    // The handler runs on the worker and writes to locals by reference, hence the atomics. It is
    // the only one bound, so any other callback ends in NoSuchMethodError.
    bound->Bind("onAdLoaded", [&](const JavaArgs&) {
        loaded++;
        if (engine::MainThread::IsMainThread()) offMain = false;
    });
    auto ad = AndroidJavaClass(kBridge + ".Ads.InterstitialAd").CallStatic<AndroidJavaObject>("getInstance");
    ad.Call("Init", Activity());
    ad.Call("SetCallback", bound);
    ad.Call("reqInterstitialAd", "i");
    ad.Call("showInterstitialAd");  // not loaded yet: onAdError, which the proxy has no handler for
    Step(0.6);
    // The load finishes after the failed onAdError, so a count of 1 shows that the worker survived
    // the exception.
    EXPECT_EQ(loaded.load(), 1);
    EXPECT_TRUE(offMain.load());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "AdsCallback.onAdError threw java.lang.NoSuchMethodError"),
              1);
}

TEST_F(JavaThreadsTest, OlderAdmobBridgeLoadsShowsAndReportsErrors) {
    auto presenter = std::make_shared<ManualPresenter>();
    Platform::SetPresenter(presenter);
    // The callback reads the error object over the bridge, from the worker, as a real proxy would.
    auto proxy = std::make_shared<AndroidJavaProxy>("com.corvanta.admobads.AdmobAdsCallback");
    for (const char* m : {"onAdLoaded", "onAdDismissedFullScreenContent", "onAdShowedFullScreenContent",
                          "onAdImpression", "onAdClicked"}) {
        // Capturing m by value copies a pointer to a string literal, which stays valid after the
        // loop ends.
        proxy->Bind(m, [this, m](const JavaArgs&) { log.Add(m); });
    }
    for (const char* m : {"onAdFailedToLoad", "onAdFailedToShowFullScreenContent"}) {
        proxy->Bind(m, [this, m](const JavaArgs& args) {
            AndroidJavaObject error = args.at(0).AsObject();
            // The message is added as plain text, so it has no quotes here, unlike the lines
            // RecordingProxy writes.
            log.Add(std::string(m) + " " + std::to_string(error.Call<int>("getCode")) + " " +
                    error.Call<std::string>("getMessage"));
        });
    }
    auto rewarded =
        AndroidJavaClass("com.corvanta.admobads.RewardedAds").CallStatic<AndroidJavaObject>("GetInstance");
    rewarded.Call("SetCallback", proxy);
    rewarded.Call("LoadAd");  // before Init
    Step(0.05);
    rewarded.Call("Init", Activity(), "reward-unit");
    // Initialised but not loaded, so this show fails with code 4 and never reaches the presenter.
    rewarded.Call("ShowReward");
    Step(0.05);
    rewarded.Call("LoadAd");
    Step(0.6);
    rewarded.Call("ShowReward");
    Step(0.05);
    presenter->Click();
    presenter->Close();
    Step(0.05);
    Platform::EditConfig([](PlatformConfig& c) {
        c.ads.rewarded.fill = false;
        c.ads.rewarded.errorCode = 9;
        c.ads.rewarded.errorMessage = "Desktop says no.";
    });
    rewarded.Call("LoadAd");
    Step(0.6);
    // The log is never cleared here, so this is the whole session: two refusals, one full show
    // with a click, then the failed load with the configured code 9.
    EXPECT_THAT(log.Names(),
                ElementsAre("onAdFailedToLoad 0 Init(activity, unitId) was not called",
                            "onAdFailedToShowFullScreenContent 4 The ad is not ready.", "onAdLoaded",
                            "onAdShowedFullScreenContent", "onAdImpression", "onAdClicked",
                            "onAdDismissedFullScreenContent", "onAdFailedToLoad 9 Desktop says no."));
    EXPECT_EQ(log.OnMainCount(), 0);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].sdk, "admobads");
    EXPECT_EQ(presenter->shown[0].kind, platform::AdKind::Rewarded);
}

}  // namespace
}  // namespace platform_test
