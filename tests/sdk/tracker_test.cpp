// The partner tracker: advertising-id lookup over the Java bridge, level and revenue reports in the trace,
// masked ids in the debug lines, success lines only for reports that went out, paid-value conversion.
#include <gtest/gtest.h>

#include <climits>

#include "AnalyticsFixture.h"
#include "platform/java/AndroidJava.h"

namespace sdktest {
namespace {

using platform::PlatformConfig;
using VexaVesk::Analytics::AdFormat;
using VexaVesk::Analytics::AdSDK;
using VexaVesk::Analytics::Currency;
using VexaVesk::Analytics::VexaAnalyticsReporter;
using VexaVesk::Analytics::VexaGameAnalyticsManager;
using Json = nlohmann::ordered_json;

constexpr const char* kDeviceId = "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615";
// The id that reports carry when the lookup yields none. A device that returns this very id is
// treated as having none.
constexpr const char* kFallback = "00000000-0000-0000-0000-000000000000";

class TrackerTest : public AnalyticsTest {
protected:
    // Instance() starts the tracker and the two frames let its id lookup finish. Device settings
    // and faults meant for the lookup must be in place before this call; faults meant for later
    // reports are added after it.
    VexaGameAnalyticsManager* Ready() {
        auto* tracker = VexaGameAnalyticsManager::Instance();
        Frames(2);
        EXPECT_TRUE(tracker->IsInitialized());
        return tracker;
    }
    // Adds one Java method that will throw with the given message. Entries accumulate, so a test
    // can have several methods failing at once.
    static void Fault(const std::string& cls, const std::string& method, const std::string& message = "") {
        platform::Platform::EditConfig([&](PlatformConfig& c) {
            c.javaFaults.push_back({cls, method, message});
        });
    }
};

TEST_F(TrackerTest, LookupOutcomesByDevice) {
    struct Case {
        const char* name;
        std::function<void(PlatformConfig&)> device;
        std::vector<std::pair<std::string, std::string>> faults;
        std::string expectedId;
        const char* expectedError;  // null: none expected
    };
    // The general message that accompanies the specific cause whenever the lookup ends with the
    // fallback id.
    const std::string fallbackList =
        "Failed to obtain Google Advertising ID. This may affect ad tracking accuracy.";
    // Two outcomes are easy to misjudge. A permission check that throws is taken as granted, so
    // the real id still comes back and no error is logged. A missing activity ends in the Play
    // Services message, the same one as status 2, and not in a message of its own.
    std::vector<Case> cases = {
        {"real id", [](PlatformConfig&) {}, {}, kDeviceId, nullptr},
        {"no play services",
         [](PlatformConfig& c) { c.device.playServicesStatus = 2; },
         {},
         kFallback,
         "Google Play Services is not available on this device"},
        {"permission denied",
         [](PlatformConfig& c) { c.device.adIdPermissionGranted = false; },
         {},
         kFallback,
         "Missing AD_ID permission for accessing Google Advertising ID"},
        {"permission check throws",
         [](PlatformConfig&) {},
         {{"androidx.core.content.ContextCompat", "checkSelfPermission"}},
         kDeviceId,
         nullptr},
        {"id equal to the fallback",
         [](PlatformConfig& c) { c.device.advertisingId = kFallback; },
         {},
         kFallback,
         "Received invalid or null Advertising ID"},
        {"null id",
         [](PlatformConfig& c) { c.device.advertisingId = std::nullopt; },
         {},
         kFallback,
         "Received invalid or null Advertising ID"},
        {"null info",
         [](PlatformConfig& c) { c.device.advertisingIdInfoNull = true; },
         {},
         kFallback,
         "AdvertisingIdInfo object is null"},
        {"no activity",
         [](PlatformConfig& c) { c.activityMissing = true; },
         {},
         kFallback,
         "Google Play Services is not available on this device"},
        {"id client throws an IOException",
         [](PlatformConfig&) {},
         {{"com.google.android.gms.ads.identifier.AdvertisingIdClient", "getAdvertisingIdInfo"}},
         kFallback,
         "Network connection issue detected. Please check:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new tracker, because a finished lookup keeps its id. The device is
        // edited after the restart and before Ready(), which runs the lookup.
        Restart();
        platform::Platform::EditConfig(c.device);
        // Both fault cases throw the same text. In the permission check it only leads to a
        // warning-free assumption, while from the id client it produces the network advice.
        for (auto& [cls, method] : c.faults)
            Fault(cls, method, "java.io.IOException: Connection failure");
        // Taken before the lookup makes any wrapper, so the comparison further down shows whether
        // the lookup left one alive on any of its paths, including those that end in an exception.
        int wrappers = platform::AndroidJavaObject::LiveWrappers();
        engine::LogCapture log;
        trace.Clear();

        auto* tracker = Ready();
        EXPECT_EQ(tracker->GAID(), c.expectedId);
        // A lookup that finds no id ends on its first attempt.
        EXPECT_EQ(log.Count("Attempting to get GAID (attempt 1/3)"), 1);
        EXPECT_EQ(log.Count("Attempting to get GAID (attempt 2/3)"), 0);
        if (c.expectedError != nullptr) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("[VEXA Analytics] ") + c.expectedError),
                      1);
            // As the table stands, each case with an expected error also ends with the fallback
            // id, so both messages are looked for together.
            if (c.expectedId == kFallback) {
                EXPECT_EQ(log.Count(engine::LogLevel::Error, fallbackList), 1);
            }
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VEXA Analytics]"), 0);
        }
        if (std::string(c.name) == "permission check throws") {
            EXPECT_EQ(log.Count("[VEXA Analytics] Could not check AD_ID permission, assuming granted: "), 1);
        }
        // Every wrapper made for the lookup was released.
        EXPECT_EQ(platform::AndroidJavaObject::LiveWrappers(), wrappers);

        // A failed lookup does not stop reporting: the level start goes out in every case,
        // carrying either the real id or the fallback.
        EXPECT_TRUE(tracker->TrackGameLevelStart("4"));
        auto sent = JavaCalls("trackGameLevelStart");
        ASSERT_EQ(sent.size(), 1u);
        // The call's arguments in order: package name, advertising id and the level as text.
        EXPECT_EQ(sent[0], Json::array({"com.penroad.game", c.expectedId, "4"}).dump());
    }
}

TEST_F(TrackerTest, DebugLinesShowTheIdMaskedAndTheSwitchSilencesThem) {
    engine::LogCapture log;
    auto* tracker = Ready();
    // The mask keeps the first eight characters and adds the full length, here 36.
    const std::string masked = std::string("7d3c2a91... (36 chars)");
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] Advertising ID: " + masked), 1);
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] Successfully obtained Google Advertising ID: " + masked), 1);
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] Final GAID: " + masked), 1);
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] VEXA Analytics initialized successfully"), 1);
    // The text searched for is the second and third group of the id, which the mask cuts off.
    // Finding it in any captured line would mean that an id was logged in full.
    for (auto& line : log.Lines())
        EXPECT_EQ(line.text.find("5b4e-4f6a"), std::string::npos) << line.text;
    // An empty id stays empty instead of turning into "... (0 chars)".
    EXPECT_EQ(VexaGameAnalyticsManager::MaskId(""), "");
    // With fewer than eight characters the whole text is kept in front of the dots, so the mask
    // hides nothing of a short id.
    EXPECT_EQ(VexaGameAnalyticsManager::MaskId("abc"), "abc... (3 chars)");

    tracker->SetEnableDebugLogs(false);
    log.Clear();
    EXPECT_TRUE(tracker->TrackGameLevelFailed("2"));
    // The switch affects only the log. The report still returns true and its Java call is still in
    // the trace.
    EXPECT_EQ(log.Count("[VEXA Analytics]"), 0);
    EXPECT_EQ(JavaCalls("trackGameLevelFailed").size(), 1u);
}

TEST_F(TrackerTest, ReportsBeforeTheLookupEndsAreDroppedWithTheirFailure) {
    engine::LogCapture log;
    auto* tracker = VexaGameAnalyticsManager::Instance();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->PackageName(), "com.penroad.game");
    // No frame has run since Instance(), so the lookup is not finished. The report is refused with
    // false.
    EXPECT_FALSE(tracker->TrackGameLevelStart("1"));
    platform::admob::AdValue paid{platform::admob::AdValue::PrecisionType::Estimated, 5000, "USD"};
    EXPECT_FALSE(tracker->ReportAdmobRevenue(AdFormat::Banner, "Banner", paid));
    // Two errors, one for the level report and one for the revenue report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VEXA Analytics] VEXA Analytics not initialized"), 2);
    // "Report Revenue" on its own is the success line, which is why the match has to be exact: the
    // failure line begins with the same words.
    EXPECT_EQ(Exactly(log, "Report Revenue"), 0);
    EXPECT_EQ(Exactly(log, "Report Revenue Error:VEXA Analytics not initialized"), 1);
    EXPECT_EQ(log.Count("tracked successfully"), 0);

    Frames(2);  // two frames later the reports go out
    log.Clear();
    // The level is passed as a number here and as text in the other tests; both forms are
    // accepted.
    EXPECT_TRUE(tracker->TrackGameLevelStart(1));
    EXPECT_TRUE(tracker->ReportAdmobRevenue(AdFormat::Banner, "Banner", paid));
    EXPECT_EQ(Exactly(log, "[VEXA Analytics] Game level start tracked successfully"), 1);
    EXPECT_EQ(Exactly(log, "Report Revenue"), 1);
    // The trace was not cleared after the refused attempts, so a count of 1 also shows that they
    // were dropped for good and not sent once the tracker was ready.
    EXPECT_EQ(JavaCalls("trackGameLevelStart").size(), 1u);
    EXPECT_EQ(JavaCalls("trackAdExposeRevenue").size(), 1u);
}

TEST_F(TrackerTest, AFailingJavaCallLogsItsFailureAndNoSuccess) {
    auto* tracker = Ready();
    // The faults are added after Ready(), so the lookup succeeds and only the two report calls
    // fail.
    Fault("com.tarnix.track.TrackUtils", "trackGameLevelSuccessful",
          "java.lang.RuntimeException: partner down");
    Fault("com.tarnix.track.TrackUtils", "trackAdExposeRevenue", "java.lang.RuntimeException: partner down");
    engine::LogCapture log;
    // The exception does not reach the caller: it becomes a false result and an error line.
    EXPECT_FALSE(tracker->TrackGameLevelSuccessful("9"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VEXA Analytics] Failed to track game level successful: "),
              1);
    EXPECT_EQ(log.Count("Game level successful tracked successfully"), 0);

    platform::admob::AdValue paid{platform::admob::AdValue::PrecisionType::Precise, 700, "USD"};
    EXPECT_FALSE(tracker->ReportAdmobRevenue(AdFormat::Rewarded, "DoubleMoney", paid));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VEXA Analytics] Failed to track ad expose revenue: "), 1);
    EXPECT_EQ(log.Count("Ad expose revenue tracked successfully"), 0);
    // A failed revenue report writes its error line in place of the success line, never both.
    EXPECT_EQ(Exactly(log, "Report Revenue"), 0);
    EXPECT_EQ(log.Count("Report Revenue Error:"), 1);
    // The other level reports still go out.
    EXPECT_TRUE(tracker->TrackGameLevelStart("9"));
}

TEST_F(TrackerTest, PaidValuesConvertToMicroDollarsAndClampToTheCallsInteger) {
    using P = platform::admob::AdValue::PrecisionType;
    struct Case {
        P precision;
        int64_t micros;
        int revenue;
        // True when the converted amount lies outside the int range, so that it is clamped and a
        // warning is logged.
        bool warned;
    };
    // PublisherProvided amounts are divided by 1000, so 1234567 becomes 1234, while Estimated and
    // Precise amounts pass unchanged. The clamp comes after the division: 5000000000000 / 1000 is
    // 5000000000, which is too large, so INT_MAX goes out with a warning. 2147483647999 / 1000 is
    // exactly 2147483647, which fits and needs none. A precision outside the enum gives 0 without
    // a warning, whatever the amount.
    const Case cases[] = {
        {P::PublisherProvided, 1234567, 1234, false},
        {P::Estimated, 1234567, 1234567, false},
        {P::Precise, 42, 42, false},
        {P::Unknown, 0, 0, false},
        {P::PublisherProvided, -1999, -1, false},  // division toward zero
        {P::Estimated, 5000000000LL, INT_MAX, true},
        {P::Precise, -5000000000LL, INT_MIN, true},
        {P::PublisherProvided, 5000000000000LL, INT_MAX, true},
        {P::PublisherProvided, 2147483647999LL, INT_MAX, false},
        {static_cast<P>(7), 1234567, 0, false},
    };
    auto* tracker = Ready();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.precision)) + " " + std::to_string(c.micros));
        // The new capture and the cleared trace limit the counts below to this one case.
        engine::LogCapture log;
        trace.Clear();
        // A clamped amount is still reported, and the result is still true.
        EXPECT_TRUE(tracker->ReportAdmobRevenue(AdFormat::Interstitial, "Interstitial",
                                                {c.precision, c.micros, "USD"}));
        auto sent = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
        ASSERT_EQ(sent.size(), 1u);
        // After the amount come the currency, the format, the name the caller passed and the SDK.
        // Format and name are both "Interstitial" here; the next test uses different texts and so
        // pins their order.
        EXPECT_EQ(sent[0].args.dump(), Json::array({"com.penroad.game", kDeviceId, c.revenue, "Micro_USD",
                                                    "Interstitial", "Interstitial", "Admob"})
                                           .dump());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "does not fit the 32-bit revenue"), c.warned ? 1 : 0);
    }
}

TEST_F(TrackerTest, TextsOfFormatsCurrenciesAndSdksInTheCallsOrder) {
    EXPECT_EQ(VexaGameAnalyticsManager::GetAdFormatString(AdFormat::Interstitial), "Interstitial");
    // A value outside the enum falls back to "Interstitial", and an unknown currency below falls
    // back to "USD", so the call still gets a usable text.
    EXPECT_EQ(VexaGameAnalyticsManager::GetAdFormatString(static_cast<AdFormat>(7)), "Interstitial");
    EXPECT_EQ(VexaGameAnalyticsManager::GetAdFormatString(AdFormat::AppOpen), "App Open");
    EXPECT_EQ(VexaGameAnalyticsManager::GetCurrencyString(Currency::USD), "USD");
    EXPECT_EQ(VexaGameAnalyticsManager::GetCurrencyString(static_cast<Currency>(9)), "USD");
    EXPECT_EQ(VexaGameAnalyticsManager::GetCurrencyString(Currency::USD_Cent), "USD_Cent");

    auto* tracker = Ready();
    // The name can be changed after the lookup. Both reports below carry the new name with the id
    // that was found earlier.
    tracker->SetPackageName("com.example.other");
    EXPECT_TRUE(
        tracker->TrackAdExposeRevenue(AdSDK::VEXA, AdFormat::Native, "Overseas_Banner", 0, Currency::USD));
    // The AdMob form takes neither an SDK nor a currency and supplies "Admob" and "Micro_USD"
    // itself. Its amount goes out as given: 15 stays 15.
    EXPECT_TRUE(tracker->TrackAdmobAdRevenue(AdFormat::Banner, "Banner", 15));
    auto sent = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(
        sent[0].args.dump(),
        Json::array({"com.example.other", kDeviceId, 0, "USD", "Native", "Overseas_Banner", "VEXA"}).dump());
    EXPECT_EQ(
        sent[1].args.dump(),
        Json::array({"com.example.other", kDeviceId, 15, "Micro_USD", "Banner", "Banner", "Admob"}).dump());
}

TEST_F(TrackerTest, OneTrackerPerProcessASecondOneRemovesItsObject) {
    auto* first = VexaGameAnalyticsManager::Instance();
    EXPECT_EQ(VexaGameAnalyticsManager::Instance(), first);
    // The Ref turns false once its object is destroyed, which is how the test can ask about the
    // stray object after it is gone.
    engine::Ref<engine::Object> stray = engine::Object::Create("Stray");
    // A tracker already exists, so the second component removes the object it sits on instead of
    // taking over.
    stray->AddComponent<VexaGameAnalyticsManager>();
    Frames(2);
    EXPECT_FALSE(stray);
    EXPECT_EQ(VexaGameAnalyticsManager::Instance(), first);
    // The published tracker still has its id, so the stray one neither replaced it nor wiped its
    // state.
    EXPECT_EQ(VexaGameAnalyticsManager::Published()->GAID(), kDeviceId);
    // Kept across scene loads: destroying everything else leaves it.
    EXPECT_EQ(engine::Object::Find("VexaGameAnalyticsManager"), &first->gameObject());
}

}  // namespace
}  // namespace sdktest
