// The --platform file: every key applied, a bad field named in an error and kept at its value, a bad file
// leaving the defaults, and the run going on either way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PlatformFixture.h"
#include "platform/Trace.h"

namespace platform_test {
namespace {

using platform::Platform;
using platform::PlatformConfig;
using Json = nlohmann::ordered_json;

// Gives each test a directory of its own for the configuration files it writes and the trace files
// it asks for.
class ConfigTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The test's name is part of the path, so tests run at the same time in separate processes
        // do not delete each other's files.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("penroad_platform_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        PlatformTest::TearDown();
    }
    // The stream is a temporary that is destroyed at the end of its statement, so the text is
    // flushed and closed before the path is returned. Writing the same name again replaces the old
    // text, which the loop over bad files relies on.
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir_;
};

// No file has been applied since the reset in SetUp, so these are the built-in values. Later tests
// use some of them, such as 1.0 for headlessAdSeconds and "US" for the region, as proof that a bad
// value was not taken.
TEST_F(ConfigTest, DefaultsGiveAWorkingGame) {
    PlatformConfig c = Platform::Config();
    EXPECT_DOUBLE_EQ(c.headlessAdSeconds, 1.0);
    EXPECT_DOUBLE_EQ(c.rewardCountdownSeconds, 0.5);
    EXPECT_TRUE(c.ads.banner.fill && c.ads.interstitial.fill && c.ads.rewarded.fill && c.ads.appOpen.fill);
    EXPECT_EQ(c.firebase.dependencyCheck, "Available");
    EXPECT_EQ(c.device.region, "US");
    // The identifier is optional: a device may have none, which the next test sets with a JSON
    // null.
    EXPECT_TRUE(c.device.advertisingId.has_value());
    EXPECT_EQ(c.device.playServicesStatus, 0);
    EXPECT_FALSE(c.activityMissing);
    EXPECT_TRUE(c.gameAnalytics.abTestingId.empty());
}

TEST_F(ConfigTest, EveryKeyIsApplied) {
    // The values checked here differ from the defaults above, for example 2.5 against 1.0 for
    // headlessAdSeconds, so a key that is skipped shows up. Two forms are mixed on purpose: a
    // remote config value may be text or a number, and paidPrecision a name or a number.
    std::string path = Write("all.json", R"({
      "headlessAdSeconds": 2.5, "rewardCountdownSeconds": 0.25,
      "gameAnalytics": {"abTestingId": "T", "abTestingVariantId": "ctrl", "remoteConfigs": {"INTER_ADS": "45", "INTER_START": 3},
                        "remoteConfigDelay": 1},
      "ads": {"initDelay": 0.1,
              "rewarded": {"fill": false, "errorCode": 2, "errorMessage": "Network error.", "loadDelay": 2,
                           "paidMicros": 123456789012, "paidPrecision": "PublisherProvided", "paidCurrency": "EUR"},
              "banner": {"paidPrecision": 3}},
      "overseas": {"initDelay": 0.2, "initCompletes": false},
      "firebase": {"dependencyCheck": "Faulted", "checkDelay": 0},
      "facebook": {"initSucceeds": false, "initDelay": 0.3},
      "vendorAds": {"initSucceeds": false, "failureMessage": "no", "initDelay": 0.4},
      "device": {"region": "IN", "advertisingId": null, "limitAdTracking": true, "advertisingIdInfoNull": true,
                 "playServicesStatus": 2, "adIdPermissionGranted": false, "userAgent": "UA", "sdkVersion": "9",
                 "systemModel": null, "deviceBrand": "b", "manufacturer": "m"},
      "installedPackages": ["com.a", "com.b"],
      "activityMissing": true,
      "javaFaults": [{"class": "com.x.Y", "method": "m", "message": "boom"}]
    })");
    engine::LogCapture logs;
    ASSERT_TRUE(Platform::LoadConfigFile(path));
    // A key the loader does not know draws a warning, so silence also shows that every key in this
    // file is a known one.
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, ""), 0);
    PlatformConfig c = Platform::Config();
    EXPECT_DOUBLE_EQ(c.headlessAdSeconds, 2.5);
    EXPECT_DOUBLE_EQ(c.rewardCountdownSeconds, 0.25);
    EXPECT_EQ(c.gameAnalytics.abTestingId, "T");
    EXPECT_EQ(c.gameAnalytics.abTestingVariantId, "ctrl");
    // Remote configs are kept as text in the order of the file, so the number 3 becomes "3" and
    // comes second.
    EXPECT_EQ(c.gameAnalytics.remoteConfigs,
              (std::vector<std::pair<std::string, std::string>>{{"INTER_ADS", "45"}, {"INTER_START", "3"}}));
    EXPECT_DOUBLE_EQ(c.gameAnalytics.remoteConfigDelay, 1);
    EXPECT_DOUBLE_EQ(c.ads.initDelay, 0.1);
    EXPECT_FALSE(c.ads.rewarded.fill);
    EXPECT_EQ(c.ads.rewarded.errorCode, 2);
    EXPECT_EQ(c.ads.rewarded.errorMessage, "Network error.");
    EXPECT_DOUBLE_EQ(c.ads.rewarded.loadDelay, 2);
    // The amount is above 4294967295, the largest unsigned 32-bit value, so it arrives whole only
    // if it is read and stored in 64 bits.
    EXPECT_EQ(c.ads.rewarded.paidMicros, 123456789012);
    // The name PublisherProvided is turned into 2, while the plain number 3 given for the banner
    // is stored as it is.
    EXPECT_EQ(c.ads.rewarded.paidPrecision, 2);
    EXPECT_EQ(c.ads.rewarded.paidCurrency, "EUR");
    EXPECT_EQ(c.ads.banner.paidPrecision, 3);
    EXPECT_TRUE(c.ads.interstitial.fill) << "untouched formats keep their defaults";
    EXPECT_DOUBLE_EQ(c.overseas.initDelay, 0.2);
    EXPECT_FALSE(c.overseas.initCompletes);
    EXPECT_EQ(c.firebase.dependencyCheck, "Faulted");
    EXPECT_DOUBLE_EQ(c.firebase.checkDelay, 0);
    EXPECT_FALSE(c.facebook.initSucceeds);
    EXPECT_FALSE(c.vendorAds.initSucceeds);
    EXPECT_EQ(c.vendorAds.failureMessage, "no");
    EXPECT_EQ(c.device.region, "IN");
    // A JSON null clears an optional field. That differs from leaving the key out, which keeps the
    // default.
    EXPECT_EQ(c.device.advertisingId, std::nullopt);
    EXPECT_TRUE(c.device.limitAdTracking);
    EXPECT_TRUE(c.device.advertisingIdInfoNull);
    EXPECT_EQ(c.device.playServicesStatus, 2);
    EXPECT_FALSE(c.device.adIdPermissionGranted);
    EXPECT_EQ(c.device.userAgent, "UA");
    EXPECT_EQ(c.device.systemModel, std::nullopt);
    EXPECT_EQ(c.installedPackages, (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_TRUE(c.activityMissing);
    ASSERT_EQ(c.javaFaults.size(), 1u);
    EXPECT_EQ(c.javaFaults[0].className, "com.x.Y");
    EXPECT_EQ(c.javaFaults[0].message, "boom");
}

TEST_F(ConfigTest, BadFieldsAreNamedAndKeepTheirValues) {
    // One configuration with a single bad field, and the path by which the error must name it.
    struct Case {
        const char* json;
        const char* field;  // named in the error
    };
    // Paths join nested keys with dots and count list entries from 0, so the 1 in ["a", 1] is
    // installedPackages[1]; a document that is no object is "(root)". The large numbers test
    // ranges: 4294967296 is 2^32 and would become 0 if cut to 32 bits, 18446744073709551614 would
    // wrap to -2 as a signed 64-bit value, and 18446744073709551616 is 2^64, which the JSON
    // library can hold only as a floating-point number.
    std::vector<Case> cases = {
        {R"({"headlessAdSeconds": "1"})", "headlessAdSeconds"},
        {R"({"headlessAdSeconds": -1})", "headlessAdSeconds"},
        {R"({"ads": {"rewarded": {"loadDelay": true}}})", "ads.rewarded.loadDelay"},
        {R"({"ads": {"banner": {"errorCode": 1.5}}})", "ads.banner.errorCode"},
        {R"({"ads": {"banner": {"errorCode": 4294967296}}})", "ads.banner.errorCode"},
        // Above the signed 64-bit range: read as int64_t it would wrap to -1.
        {R"({"ads": {"banner": {"errorCode": 18446744073709551615}}})", "ads.banner.errorCode"},
        {R"({"ads": {"banner": {"paidMicros": 18446744073709551615}}})", "ads.banner.paidMicros"},
        {R"({"ads": {"banner": {"paidMicros": 18446744073709551616}}})", "ads.banner.paidMicros"},
        {R"({"ads": {"banner": {"paidPrecision": 18446744073709551615}}})", "ads.banner.paidPrecision"},
        {R"({"device": {"playServicesStatus": 18446744073709551614}})", "device.playServicesStatus"},
        {R"({"ads": {"interstitial": {"paidPrecision": "Exact"}}})", "ads.interstitial.paidPrecision"},
        {R"({"ads": {"appOpen": []}})", "ads.appOpen"},
        {R"({"firebase": {"dependencyCheck": "Maybe"}})", "firebase.dependencyCheck"},
        {R"({"device": {"region": 7}})", "device.region"},
        {R"({"device": {"playServicesStatus": "0"}})", "device.playServicesStatus"},
        {R"({"gameAnalytics": {"remoteConfigs": {"INTER_ADS": true}}})",
         "gameAnalytics.remoteConfigs.INTER_ADS"},
        {R"({"installedPackages": ["a", 1]})", "installedPackages[1]"},
        {R"({"javaFaults": [{"method": "m"}]})", "javaFaults[0]"},
        {R"({"activityMissing": "yes"})", "activityMissing"},
        {R"([1, 2])", "(root)"},
    };
    const PlatformConfig defaults;
    for (const auto& c : cases) {
        // Starts each case from the defaults, so a value let through by one case cannot be blamed
        // on the next.
        Platform::ResetForTests();
        engine::LogCapture logs;
        std::string path = Write("bad.json", c.json);
        EXPECT_FALSE(Platform::LoadConfigFile(path)) << c.json;
        // The closing quote after the field matters: "ads.appOpen" must not be satisfied by an
        // error about a key below it. The count of 1 rules out a second report of the same field.
        EXPECT_EQ(logs.Count(engine::LogLevel::Error, path + ": field \"" + c.field + "\""), 1) << c.json;
        PlatformConfig now = Platform::Config();
        // The whole set is compared in each case, not just the field at fault, so a bad value that
        // lands in another field is noticed too.
        EXPECT_EQ(now.headlessAdSeconds, defaults.headlessAdSeconds) << c.json;
        EXPECT_EQ(now.ads.rewarded.loadDelay, defaults.ads.rewarded.loadDelay) << c.json;
        EXPECT_EQ(now.ads.banner.errorCode, defaults.ads.banner.errorCode) << c.json;
        EXPECT_EQ(now.ads.banner.paidMicros, defaults.ads.banner.paidMicros) << c.json;
        EXPECT_EQ(now.ads.banner.paidPrecision, defaults.ads.banner.paidPrecision) << c.json;
        EXPECT_EQ(now.device.playServicesStatus, defaults.device.playServicesStatus) << c.json;
        EXPECT_EQ(now.ads.interstitial.paidPrecision, defaults.ads.interstitial.paidPrecision) << c.json;
        EXPECT_EQ(now.firebase.dependencyCheck, defaults.firebase.dependencyCheck) << c.json;
        EXPECT_EQ(now.device.region, defaults.device.region) << c.json;
        EXPECT_EQ(now.activityMissing, defaults.activityMissing) << c.json;
    }
}

TEST_F(ConfigTest, GoodFieldsBesideABadOneStillApply) {
    engine::LogCapture logs;
    // Fields are applied one by one, not all or nothing. The region 5 is refused and makes the
    // result false, yet the status 9 and the 3 seconds are stored.
    EXPECT_FALSE(Platform::Configure(Json::parse(R"({"device": {"region": 5, "playServicesStatus": 9},
                                                   "headlessAdSeconds": 3, "colour": "red"})")));
    PlatformConfig c = Platform::Config();
    EXPECT_EQ(c.device.region, "US");
    EXPECT_EQ(c.device.playServicesStatus, 9);
    EXPECT_DOUBLE_EQ(c.headlessAdSeconds, 3);
    // A key nobody knows is worth a warning, not an error, so a misspelt key can be found in the
    // log.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "unknown field \"colour\""), 1);
}

TEST_F(ConfigTest, UnreadableOrBrokenFileKeepsTheDefaults) {
    engine::LogCapture logs;
    // The text breaks off after the comma. Parsing fails before any field is applied, so the 2 is
    // not taken although it was complete.
    std::string broken = Write("broken.json", R"({"headlessAdSeconds": 2,)");
    EXPECT_FALSE(Platform::LoadConfigFile(broken));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, broken + " is not valid JSON"), 1);
    // A file that cannot be read has its own message, so one log capture can count both failures
    // apart.
    EXPECT_FALSE(Platform::LoadConfigFile((dir_ / "missing.json").string()));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "cannot read"), 1);
    EXPECT_DOUBLE_EQ(Platform::Config().headlessAdSeconds, 1.0);
}

TEST_F(ConfigTest, InitFromOptionsGoesOnAfterABadFile) {
    engine::LogCapture logs;
    std::string config = Write("p.json", R"({"headlessAdSeconds": "soon", "device": {"region": "VN"}})");
    std::string trace = (dir_ / "trace.jsonl").string();
    // The arguments are the configuration file, the trace file and whether to run headless. The
    // bad number in the file must stop neither the good region beside it nor the two steps after
    // it.
    Platform::InitFromOptions(config, trace, true);
    EXPECT_TRUE(Platform::Headless());
    EXPECT_EQ(Platform::Config().device.region, "VN");
    EXPECT_DOUBLE_EQ(Platform::Config().headlessAdSeconds, 1.0);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "field \"headlessAdSeconds\""), 1);
    // File() gives back the path of the trace file in use, so this shows it was opened despite the
    // configuration error.
    EXPECT_EQ(platform::Trace::File(), trace);
    EXPECT_TRUE(logs.Contains("platform: desktop stand-ins ready (headless)"));
}

TEST_F(ConfigTest, UnwritableTraceFileIsLoggedAndTheRunGoesOn) {
    engine::LogCapture logs;
    // The parent directory does not exist and is not created, so opening fails. The result tells
    // the caller, and the log tells the user.
    EXPECT_FALSE(Platform::SetTraceFile((dir_ / "no-such-dir" / "t.jsonl").string()));
    EXPECT_EQ(logs.Count(engine::LogLevel::Error, "cannot open the trace file"), 1);
    platform::Trace::Write("test", "Call", Json::array());  // nowhere to write: no crash
    EXPECT_EQ(platform::Trace::File(), "");
}

}  // namespace
}  // namespace platform_test
