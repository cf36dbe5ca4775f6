// The analytics stand-ins and the small start-up SDKs: which thread each completion arrives on, and what they
// record.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform/Adjust.h"
#include "platform/Facebook.h"
#include "platform/Firebase.h"
#include "platform/GameAnalytics.h"
#include "platform/MobileAds.h"
#include "platform/Trace.h"
#include "platform/VendorAds.h"

namespace platform_test {
namespace {

using platform::GameAnalytics;
using platform::Platform;
using platform::PlatformConfig;
using platform::TraceCapture;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

class SdkTest : public PlatformTest {
protected:
    // Callbacks hand over just a name; the thread is noted by Add itself and read back through
    // onMain or OnMainCount. Add therefore has to be called inside the callback under test, not
    // after it.
    CallLog log;
};

TEST_F(SdkTest, RemoteConfigsArriveOnceOnTheMainThreadAfterInitialise) {
    ASSERT_TRUE(Platform::Configure(Json::parse(R"({"gameAnalytics": {
        "abTestingId": "KQRV7_ZPLH3mwYbnJdsx8k4T", "abTestingVariantId": "1",
        "remoteConfigs": {"INTER_ADS": "45", "openAdsPattern": 0}, "remoteConfigDelay": 0.5}})")));
    // Subscribed before Initialize, so the first raise cannot be missed.
    GameAnalytics::OnRemoteConfigsUpdatedEvent().Add([this] { log.Add("updated"); });
    EXPECT_EQ(GameAnalytics::GetABTestingId(), "") << "nothing before the configs arrive";
    // Until the configs are ready the getter returns the caller's default, here "25", although
    // "45" is already configured.
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("INTER_ADS", "25"), "25");
    GameAnalytics::Initialize();
    GameAnalytics::Initialize();  // a repeated initialise is harmless
    // 0.4 s is short of the configured 0.5 s delay; the next step brings the total to 0.6 s and
    // passes it.
    Step(0.4);
    EXPECT_FALSE(GameAnalytics::IsRemoteConfigsReady());
    Step(0.2);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_TRUE(log.Calls()[0].onMain);
    EXPECT_TRUE(GameAnalytics::IsRemoteConfigsReady());
    EXPECT_EQ(GameAnalytics::GetABTestingId(), "KQRV7_ZPLH3mwYbnJdsx8k4T");
    EXPECT_EQ(GameAnalytics::GetABTestingVariantId(), "1");
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("INTER_ADS", "25"), "45");
    // The configured value is the JSON number 0, not a string. The getter must turn it into the
    // text "0" and must not mistake it for a missing key, which would give "1".
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("openAdsPattern", "1"), "0");
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("BANNER_ADS", "60"), "60");
    // Two idle seconds give the repeated Initialize time to raise a second event, which would make
    // the size 2.
    Step(2);
    EXPECT_EQ(log.Size(), 1u);

    // Pushed values skip the 0.5 s start-up delay: 0.05 s is enough for the event. "abc" comes
    // back unchanged, so callers that expect a number must handle text themselves.
    Platform::PushRemoteConfigs(Json{{"INTER_ADS", "abc"}});
    Step(0.05);
    EXPECT_EQ(log.Size(), 2u) << "new values raise the event again";
    EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("INTER_ADS", "25"), "abc");
}

TEST_F(SdkTest, EventsAreTracedWithTheirValues) {
    // Opened before the first call, because the expected list starts with the event sent before
    // Initialize.
    TraceCapture trace;
    engine::LogCapture logs;
    GameAnalytics::NewDesignEvent("Early");
    // Calling too early gives a warning but does not drop the event from the trace: "Early" is
    // still the first expected line.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "GameAnalytics: NewDesignEvent before Initialize"), 1);
    GameAnalytics::Initialize();
    GameAnalytics::SetCustomDimension01("Normal");
    GameAnalytics::NewDesignEvent("TimeStamp", 1.5f);
    // Two arguments are passed here, yet the expected line has a third value, false: the trace
    // also shows a parameter the caller left out.
    GameAnalytics::NewDesignEvent("Fields", Json{{"a", 1}});
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Start, "Level_3");
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Complete, "Level_3", 15);
    // The amount 5 is expected as 5.0, so it is traced as a floating-point value, while the score
    // 15 above stays an integer.
    GameAnalytics::NewResourceEvent(platform::GAResourceFlowType::Sink, "Coin", 5, "Upgrade", "car");
    GameAnalytics::NewBusinessEventGooglePlay("USD", 99, "p", "p", "p", "receipt", "");
    std::thread worker([] {
        GameAnalytics::NewAdEvent(platform::GAAdAction::FailedShow, platform::GAAdType::OfferWall, "Vexa",
                                  "Icon", platform::GAAdError::Offline);
    });
    // Joining before trace.Find makes sure the entry is there and fixes its place at the end of
    // the list.
    worker.join();
    std::vector<std::string> lines;
    for (const auto& e : trace.Find("gameanalytics"))
        lines.push_back(e.call + " " + e.args.dump() + " " + e.thread);
    // ElementsAre demands this exact order and number of lines, so an extra traced call fails the
    // test as well. A plain std::thread is labelled "worker": the label separates the main thread
    // from others and does not identify the SDK's own thread.
    EXPECT_THAT(
        lines,
        ElementsAre("NewDesignEvent [\"Early\"] main", "Initialize [] main",
                    "SetCustomDimension01 [\"Normal\"] main", "NewDesignEvent [\"TimeStamp\",1.5] main",
                    "NewDesignEvent [\"Fields\",{\"a\":1},false] main",
                    "NewProgressionEvent [\"Start\",\"Level_3\"] main",
                    "NewProgressionEvent [\"Complete\",\"Level_3\",15] main",
                    "NewResourceEvent [\"Sink\",\"Coin\",5.0,\"Upgrade\",\"car\"] main",
                    "NewBusinessEventGooglePlay [\"USD\",99,\"p\",\"p\",\"p\",\"receipt\",\"\"] main",
                    "NewAdEvent [\"FailedShow\",\"OfferWall\",\"Vexa\",\"Icon\",\"Offline\"] worker"));
}

TEST_F(SdkTest, ImpressionSubscriptionReportsEachPaidEvent) {
    TraceCapture trace;
    std::shared_ptr<platform::admob::InterstitialAd> ad;
    // The callback stores the ad in a local captured by reference, so the local has to outlive the
    // load. Holding the shared pointer also keeps the ad alive until Show.
    platform::admob::InterstitialAd::Load("inter-unit", {}, [&](auto loaded, auto) { ad = loaded; });
    Step(0.6);
    ASSERT_NE(ad, nullptr);
    // The subscription is made before Show so that the paid event raised during the show finds it
    // in place.
    GameAnalytics::SubscribeAdMobImpressions("inter-unit", ad);
    ad->Show();
    Step(1.2);
    auto impressions = trace.Find("gameanalytics", "AdMobImpression");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].args,
              Json::parse(R"(["inter-unit", "Interstitial", 12000, "Estimated", "USD"])"));
    // The impression is recorded on the thread that raised the paid event, with no hop to the main
    // thread, so code in that path must not assume main-thread access.
    EXPECT_EQ(impressions[0].thread, "worker");
}

TEST_F(SdkTest, FirebaseCheckOutcomesArriveOnTheMainThread) {
    using platform::firebase::DependencyCheckResult;
    using platform::firebase::DependencyStatus;
    struct Case {
        // Serves as the configured outcome, the log entry and the failure label, so it must match
        // a spelling the configuration accepts.
        const char* name;
        DependencyCheckResult::State state;
        DependencyStatus status;
    };
    for (const Case& c :
         {Case{"Available", DependencyCheckResult::State::Completed, DependencyStatus::Available},
          Case{"UnavailableMissing", DependencyCheckResult::State::Completed,
               DependencyStatus::UnavailableMissing},
          Case{"Faulted", DependencyCheckResult::State::Faulted, DependencyStatus::UnavailableOther},
          Case{"Cancelled", DependencyCheckResult::State::Cancelled, DependencyStatus::UnavailableOther}}) {
        // Reset comes before Configure; the other way round the new outcome would be wiped and an
        // earlier check could carry over.
        Platform::ResetForTests();
        log.Clear();
        ASSERT_TRUE(
            Platform::Configure(Json{{"firebase", {{"dependencyCheck", c.name}, {"checkDelay", 0.3}}}}));
        // Stays empty until the callback runs, which tells "not called yet" apart from any real
        // result.
        std::optional<DependencyCheckResult> got;
        // Started from another thread, as a queued analytics call may start it.
        std::thread other([&] {
            platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync(
                [&](const DependencyCheckResult& r) {
                    log.Add(c.name);
                    // Runs after the starting thread has ended. The nested reference captures
                    // refer to the test's own variables, which live until the end of the loop
                    // pass.
                    got = r;
                });
        });
        // Waits for the starting call, not for the check. With a checkDelay of 0.3 s nothing may
        // arrive at 0.2 s, and the result must be there at 0.4 s.
        other.join();
        Step(0.2);
        EXPECT_FALSE(got) << c.name;
        Step(0.2);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->state, c.state) << c.name;
        // For a faulted or cancelled check the status is not compared; callers should look at the
        // state first.
        if (c.state == DependencyCheckResult::State::Completed) {
            EXPECT_EQ(got->status, c.status) << c.name;
        }
        EXPECT_EQ(got->IsFaulted(), c.state == DependencyCheckResult::State::Faulted);
        // Exception text is present exactly when the check faulted, so a cancelled check carries
        // none.
        EXPECT_EQ(got->IsFaulted(), !got->exception.empty());
        EXPECT_EQ(log.OnMainCount(), 1) << c.name;
    }
    // The last case was Cancelled, so the default instance can be had even without a successful
    // check.
    EXPECT_EQ(platform::firebase::FirebaseApp::DefaultInstance()->Name(), "[DEFAULT]");
}

TEST_F(SdkTest, FirebaseAnalyticsFromAnyThread) {
    TraceCapture trace;
    engine::LogCapture logs;
    platform::firebase::FirebaseAnalytics::LogEvent("Early");
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "before the dependency check passed"), 1);
    // A null callback is accepted, and the completion is still traced.
    platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync(nullptr);
    Step(0.3);
    using platform::firebase::FirebaseAnalytics;
    using platform::firebase::Parameter;
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    std::thread a([] { FirebaseAnalytics::LogEvent("AdmobInitElapsedTime", {Parameter("value", 0.25)}); });
    a.join();
    // Text, integer and floating-point parameters keep their own JSON types and their order in the
    // traced object.
    FirebaseAnalytics::LogEvent("Mixed", {Parameter("s", "x"), Parameter("i", 3), Parameter("d", 1.5)});
    FirebaseAnalytics::SetUserId("u1");
    FirebaseAnalytics::SetUserProperty("tier", "gold");
    std::vector<std::string> lines;
    for (const auto& e : trace.Find("firebase"))
        lines.push_back(e.call + " " + e.args.dump() + " " + e.thread);
    EXPECT_THAT(lines, ElementsAre("LogEvent [\"Early\"] main", "CheckAndFixDependenciesAsync [] main",
                                   "CheckAndFixDependenciesAsync.complete [\"Available\"] main",
                                   "SetAnalyticsCollectionEnabled [true] main",
                                   "LogEvent [\"AdmobInitElapsedTime\",{\"value\":0.25}] worker",
                                   "LogEvent [\"Mixed\",{\"s\":\"x\",\"i\":3,\"d\":1.5}] main",
                                   "SetUserId [\"u1\"] main", "SetUserProperty [\"tier\",\"gold\"] main"));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Firebase:"), 1) << "warned once";
}

TEST_F(SdkTest, FacebookInitialisesOnTheMainThread) {
    for (bool succeeds : {true, false}) {
        Platform::ResetForTests();
        log.Clear();
        Platform::EditConfig([&](PlatformConfig& c) { c.facebook.initSucceeds = succeeds; });
        EXPECT_FALSE(platform::FB::IsInitialized());
        // The callback gets no result argument, so it asks IsInitialized, which must already hold
        // the final answer when the callback runs.
        platform::FB::Init([this] { log.Add(platform::FB::IsInitialized() ? "ok" : "failed"); });
        Step(0.2);
        EXPECT_THAT(log.Names(), ElementsAre(succeeds ? "ok" : "failed"));
        EXPECT_EQ(log.OnMainCount(), 1);
        TraceCapture trace;
        engine::LogCapture logs;
        platform::FB::ActivateApp();
        EXPECT_EQ(trace.Count("facebook", "ActivateApp"), 1);
        // ActivateApp is traced in both passes; the warning appears just in the pass where
        // initialisation failed.
        EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "ActivateApp before"), succeeds ? 0 : 1);
    }
}

TEST_F(SdkTest, VendorAdsCompletesOnTheWorker) {
    struct Case {
        std::string appId;
        bool succeeds;
        bool expected;
        std::string message;
    };
    // An id of eight digits passes, while seven digits or a letter in eighth place is refused even
    // when the configuration says succeed. The last case has a valid id, so its failure comes from
    // the configuration.
    for (const Case& c : {Case{"12345678", true, true, ""}, Case{"1234567", true, false, "invalid app id"},
                          Case{"1234567a", true, false, "invalid app id"},
                          Case{"12345678", false, false, "initialization failed"}}) {
        Platform::ResetForTests();
        log.Clear();
        Platform::EditConfig([&](PlatformConfig& cfg) { cfg.vendorAds.initSucceeds = c.succeeds; });
        platform::VendorAds::Init(c.appId, [this](bool ok, const std::string& message) {
            log.Add(std::string(ok ? "True" : "False") + "|" + message);
        });
        Step(0.2);
        ASSERT_EQ(log.Size(), 1u) << c.appId;
        EXPECT_THAT(log.Names()[0],
                    ::testing::StartsWith(std::string(c.expected ? "True" : "False") + "|" + c.message));
        // The size check above proves the callback ran, so zero here means it ran off the main
        // thread. Callers that touch scene objects must switch threads themselves.
        EXPECT_EQ(log.OnMainCount(), 0);
    }
}

TEST_F(SdkTest, AdjustEventsCarryTokenRevenueAndParameters) {
    TraceCapture trace;
    engine::LogCapture logs;
    platform::AdjustEvent level("lvl123");
    platform::Adjust::TrackEvent(level);
    platform::AdjustEvent iap("");
    iap.SetRevenue(0.99, "USD");
    iap.SetProductId("coins_1");
    iap.SetPurchaseToken("rcpt");
    iap.AddCallbackParameter("IAP", "coins_1");
    iap.AddCallbackParameter("Receipt", "rcpt");
    platform::Adjust::TrackEvent(iap);
    // No Step is needed, since TrackEvent records its entry before it returns.
    auto events = trace.Find("adjust", "TrackEvent");
    ASSERT_EQ(events.size(), 2u);
    // Fields that were not set are left out of the object, not written as null or zero.
    EXPECT_EQ(events[0].args, Json::parse(R"([{"token": "lvl123"}])"));
    EXPECT_EQ(events[1].args,
              Json::parse(R"([{"token": "", "revenue": 0.99, "currency": "USD", "productId": "coins_1",
        "purchaseToken": "rcpt", "callbackParameters": {"IAP": "coins_1", "Receipt": "rcpt"}}])"));
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "Adjust: event token is empty"), 1);
}

}  // namespace
}  // namespace platform_test
