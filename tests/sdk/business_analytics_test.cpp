// The partner's business analytics: initialisation with the credentials of the settings asset, the start and
// quit messages as the Java stand-in receives them, and what happens when a Java call fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "AnalyticsFixture.h"
#include "engine/object/World.h"
#include "engine/resources/Resources.h"
#include "engine/startup/StartupHooks.h"
#include "sdk/Scripts/VeskGAManager.h"

namespace sdktest {
namespace {

using Assets::Scripts::Manager::VeskGAManager;
using Json = nlohmann::ordered_json;

const std::string kVesk = "com.quorvenix.veskinit.VeskSDKInit";
// The tests freeze the clock at this second, so time fields can be compared exactly.
constexpr int64_t kT = 1700000000;

// Restores one environment variable when it goes.
class EnvVar {
public:
    // The old value is copied, because setenv may invalidate the pointer getenv returned. The name
    // is kept as a bare pointer and must outlive this object, as a string literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // A variable that did not exist before is removed instead of being left set to an empty text,
    // which is a different state for code that reads it.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Replaces the clock of VeskGAManager with the member now, and rebuilds the posted messages from
// the single Java calls in the trace.
class BusinessAnalyticsTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // The lambda reads now at each call, so a test moves time by assigning to it. It holds a
        // pointer to this fixture, so TearDown has to remove it.
        VeskGAManager::SetClockForTests([this] { return now; });
    }
    void TearDown() override {
        VeskGAManager::SetClockForTests(nullptr);
        AnalyticsTest::TearDown();
    }
    VeskGAManager* Make() { return engine::Object::Create("VeskGAManager")->AddComponent<VeskGAManager>(); }
    // The stand-in's calls, without the class name, each with its arguments.
    std::vector<std::string> VeskCalls() const {
        // The prefix includes the dot, so a class whose name merely begins the same way does not
        // match. What is left has the form "PostMsg [...]", with the arguments as JSON.
        std::vector<std::string> out;
        for (auto& e : trace.Find("java")) {
            if (e.call.rfind(kVesk + ".", 0) != 0) continue;
            out.push_back(e.call.substr(kVesk.size() + 1) + " " + e.args.dump());
        }
        return out;
    }
    // The messages posted: their ids and fields, in order.
    std::vector<std::string> Messages() const {
        // Follows the SDK's order for building a message: CreateMsg empties the collected fields,
        // each SetMsg appends its pair, and PostMsg ends the message. An entry reads as the ids, a
        // space, then the fields. Cutting at the first space keeps spaces inside the arguments.
        std::vector<std::string> out;
        std::string fields;
        for (const std::string& call : VeskCalls()) {
            if (call.rfind("CreateMsg", 0) == 0) fields.clear();
            if (call.rfind("SetMsg", 0) == 0) fields += call.substr(call.find(' ') + 1);
            if (call.rfind("PostMsg", 0) == 0) out.push_back(call.substr(call.find(' ') + 1) + " " + fields);
        }
        return out;
    }

    int64_t now = kT;
};

TEST_F(BusinessAnalyticsTest, InitialisesOnceWithTheAssetsCredentialsAndSendsTheStartMessage) {
    // The region sent to the SDK comes from the locale, so it is fixed before InitSDK; pt_BR gives
    // "BR" below.
    EnvVar locale("LC_ALL", "pt_BR.UTF-8");
    engine::LogCapture log;
    // Taken before the first Java call and compared at the end, to show that initialisation
    // releases each Java wrapper it creates.
    int wrappers = platform::AndroidJavaObject::LiveWrappers();
    VeskGAManager* vesk = Make();
    vesk->InitSDK();
    ASSERT_TRUE(vesk->isInit());
    EXPECT_EQ(vesk->packName, engine::Application::identifier());
    EXPECT_EQ(vesk->startTime(), kT);

    auto calls = VeskCalls();
    // Stops the test before the slice below would run past the end of the list.
    ASSERT_GE(calls.size(), 8u);
    // The text after the @ identifies the object and can differ between runs, so the comparison
    // ends there.
    EXPECT_THAT(calls[0], ::testing::StartsWith(R"(appIn= ["android.app.Application@)"));
    // Region, id, key and secret have to be set before InitVeskSDK, and the first message is
    // created after it. The trace holds a placeholder for the secret's argument.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 8),
              (std::vector<std::string>{R"(SetDefaultRegion ["BR"])", "AppId= [124201]",
                                        R"(AppKey= ["9173"])", R"(AppSecret= ["<hidden>"])", "InitVeskSDK []",
                                        "CreateMsg []", R"(SetMsg ["game_id",""])"}));
    EXPECT_EQ(calls.back(), "CompleteMsg []");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{R"(["10001","101"] ["game_id",""]["pack_name","com.penroad.game"])"
                                        R"(["gaid",""]["device_category","pc"]["enter_id",""])"
                                        R"(["client_time",1700000000])"}));

    // The secret reached the SDK, and nothing wrote it down on the way.
    EXPECT_EQ(platform::AndroidJavaClass(kVesk).GetStatic<std::string>("AppSecret"),
              "Zk3PqT8vRa1NcX6yHb2MdJ5fGs9LeW4u");
    // Searching for the beginning of the secret also finds a shortened copy of it.
    for (auto& e : trace.Entries())
        EXPECT_EQ(e.ToJson().dump().find("Zk3PqT8v"), std::string::npos) << e.call;
    EXPECT_EQ(log.Count("Zk3PqT8v"), 0);
    EXPECT_EQ(Exactly(log, "Game Start Time: 1700000000"), 1);
    EXPECT_EQ(log.Count("Vesk Applicationandroid.app.Application@"), 1);
    EXPECT_EQ(Exactly(log, "Vesk App Id: 124201"), 1);
    EXPECT_EQ(Exactly(log, "========== Game Start Vesk"), 1);
    EXPECT_EQ(Exactly(log, "Vesk GA Init Success!"), 1);

    // A second call does nothing: no second start message.
    vesk->InitSDK();
    EXPECT_EQ(trace.Count("java", kVesk + ".PostMsg"), 1);
    EXPECT_EQ(trace.Count("java", kVesk + ".InitVeskSDK"), 1);
    EXPECT_EQ(platform::AndroidJavaObject::LiveWrappers(), wrappers);
}

TEST_F(BusinessAnalyticsTest, QuitMessageCarriesTheSecondsOnlineSinceInitialisation) {
    struct Case {
        bool initialised;
        int64_t quitAt;
        std::string packName;
        int64_t online;
    };
    // The time online is the quit time minus the start time: 95 s in the first case. Without
    // InitSDK the start time counts as 0, so the second case reports the whole clock value, and
    // the package name has not been filled in.
    for (const Case& c : {Case{true, kT + 95, "com.penroad.game", 95}, Case{false, kT, "", kT}}) {
        SCOPED_TRACE(c.initialised);
        Restart();
        now = kT;
        VeskGAManager* vesk = Make();
        if (c.initialised) vesk->InitSDK();
        now = c.quitAt;
        // Drops the calls made by InitSDK, so that the quit message is the single one left to
        // compare.
        trace.Clear();
        engine::LogCapture log;
        engine::World::Get().BroadcastQuit();  // the app quits
        EXPECT_EQ(Messages(),
                  (std::vector<std::string>{
                      R"(["60001","601"] ["game_id",""]["pack_name",")" + c.packName +
                      R"("]["gaid",""]["device_category","pc"]["uin",""]["role_name",""])"
                      R"(["role_id",""]["allonline_time",)" +
                      std::to_string(c.online) + R"(]["client_time",)" + std::to_string(c.quitAt) + "]"}));
        EXPECT_EQ(Exactly(log, "========== Game Quit Vesk"), 1);
    }
}

TEST_F(BusinessAnalyticsTest, DeviceCategoryRegionAndTimeStamp) {
    using engine::DeviceType;
    struct Case {
        DeviceType type;
        const char* model;
        const char* category;
    };
    // The device type decides first: a desktop stays "pc" even with an iPad model name. For a
    // handheld, "iPad" in the model makes it a tablet, and the match is case-sensitive, so "ipad"
    // counts as a phone.
    for (const Case& c :
         {Case{DeviceType::Handheld, "iPad7,3", "tablet"}, Case{DeviceType::Handheld, "Pixel 7", "phone"},
          Case{DeviceType::Handheld, "ipad", "phone"}, Case{DeviceType::Desktop, "iPad", "pc"},
          Case{DeviceType::Unknown, "", "pc"}}) {
        EXPECT_EQ(VeskGAManager::GetDeviceCate(c.type, c.model), c.category) << c.model;
    }
    struct Region {
        const char* locale;
        const char* code;
    };
    // The code is the part after the underscore, without an encoding suffix: "de_AT.UTF-8" gives
    // "AT". The locale "C" names no country and falls back to "US".
    for (const Region& r : {Region{"de_AT.UTF-8", "AT"}, Region{"C", "US"}, Region{"en_GB", "GB"}}) {
        EnvVar locale("LC_ALL", r.locale);
        EXPECT_EQ(VeskGAManager::RegionCode(), r.code) << r.locale;
    }
    // A null clock brings back the system time. The bounds also prove the unit, since a value in
    // milliseconds would be far above the upper one.
    VeskGAManager::SetClockForTests(nullptr);
    int64_t real = VeskGAManager::TimeStamp();
    EXPECT_GT(real, 1700000000);  // 2023-11-14: any clock of this code's life is later
    EXPECT_LT(real, 4102444800);  // 2100-01-01
}

TEST_F(BusinessAnalyticsTest, AFailingJavaCallEndsTheOperationAndACallLaterMayStillSucceed) {
    int wrappers = platform::AndroidJavaObject::LiveWrappers();
    VeskGAManager* vesk = Make();
    // No host activity: the application object cannot be had.
    platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.activityMissing = true; });
    // The exception reaches the caller and the object stays uninitialised, which is what allows
    // the further attempts below.
    EXPECT_THROW(vesk->InitSDK(), platform::AndroidJavaException);
    EXPECT_FALSE(vesk->isInit());
    // The SDK itself refuses to start.
    platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.activityMissing = false; });
    // This fault strikes later than the first one, when the credentials have already been handed
    // over. The start message must still not go out, because it belongs to an SDK that is running.
    ASSERT_TRUE(platform::Platform::Configure(
        {{"javaFaults", Json::array({{{"class", kVesk}, {"method", "InitVeskSDK"}, {"message", "boom"}}})}}));
    EXPECT_THROW(vesk->InitSDK(), platform::AndroidJavaException);
    EXPECT_FALSE(vesk->isInit());
    EXPECT_EQ(trace.Count("java", kVesk + ".PostMsg"), 0);
    EXPECT_EQ(platform::AndroidJavaObject::LiveWrappers(), wrappers);  // released also when a call threw

    platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.javaFaults.clear(); });
    // The same object is used for the third attempt, so a failed call leaves nothing behind that
    // blocks a later one.
    vesk->InitSDK();
    EXPECT_TRUE(vesk->isInit());
    EXPECT_EQ(trace.Count("java", kVesk + ".PostMsg"), 1);

    // A failing quit message is logged by the engine's quit broadcast; the app still quits.
    ASSERT_TRUE(platform::Platform::Configure(
        {{"javaFaults", Json::array({{{"class", kVesk}, {"method", "PostMsg"}, {"message", "gone"}}})}}));
    engine::LogCapture log;
    engine::World::Get().BroadcastQuit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "gone"), 1);
    // The quit line is logged after the message has been posted, so a failing post leaves it out.
    EXPECT_EQ(log.Count("Game Quit Vesk"), 0);
}

TEST_F(BusinessAnalyticsTest, WithoutItsSettingsAssetNothingStarts) {
    engine::Resources::SetRoot(TempDir().string());  // a store without "VeskSetting"
    engine::LogCapture log;
    VeskGAManager* vesk = Make();
    EXPECT_EQ(vesk->appSecret, "");
    vesk->InitSDK();
    EXPECT_FALSE(vesk->isInit());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no app key or secret"), 1);
    // The check for the credentials comes before the first Java call, so not even the application
    // object is passed on.
    EXPECT_EQ(trace.Count("java"), 0);
}

TEST_F(BusinessAnalyticsTest, RevenueReportFailuresAreLoggedNotThrown) {
    VeskGAManager* vesk = Make();
    platform::admob::AdValue value{platform::admob::AdValue::PrecisionType::PublisherProvided, 1234567,
                                   "USD"};
    engine::LogCapture log;
    vesk->ReportRevenue(value);  // nothing sets the tracking class
    // ReportRevenue catches its own failure and logs the reason after a fixed prefix; an exception
    // here would fail the test.
    EXPECT_EQ(Exactly(log, "Report Revenue Error:the tracking class is not set"), 1);
    // A class without that method: the bridge's error is logged the same way.
    vesk->trackApi.emplace("com.tarnix.track.TrackUtils");
    vesk->ReportRevenue(value);
    EXPECT_EQ(log.Count("Report Revenue Error:java.lang.NoSuchMethodError"), 1);
    auto sent = trace.Find("java", "com.tarnix.track.TrackUtils.trackAdExposeRevenue");
    ASSERT_EQ(sent.size(), 1u);
    // The trace records the attempt although the call failed. The value is in millionths and is
    // sent in whole thousandths: 1234567 / 1000 is cut to 1234.
    EXPECT_EQ(sent[0].args.dump(), R"(["com.penroad.game",null,1234,"Micro_USD"])");
    // The plain line marks a successful report, so neither attempt may write it.
    EXPECT_EQ(Exactly(log, "Report Revenue"), 0);
}

TEST_F(BusinessAnalyticsTest, TheStartUpHookStartsItAfterTheFirstSceneAndTheQuitReachesTheSdk) {
    // Hooks are global. Emptying the list first means that Run starts what RegisterStartupHooks
    // adds and nothing left by an earlier test.
    engine::StartupHooks::ResetForTests();
    SDPackage::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupMoment::AfterSceneLoad);
    // The test made no such object itself; the hook created it and initialised its component.
    engine::Object* object = engine::Object::Find("VeskGAManager");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(object->GetComponent<VeskGAManager>(), nullptr);
    EXPECT_TRUE(object->GetComponent<VeskGAManager>()->isInit());
    // Twelve seconds after the start, which is the allonline_time expected in the quit message.
    now = kT + 12;
    engine::World::Get().BroadcastQuit();
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0], ::testing::StartsWith(R"(["10001","101"])"));
    EXPECT_THAT(messages[1], ::testing::StartsWith(R"(["60001","601"])"));
    EXPECT_THAT(messages[1], ::testing::HasSubstr(R"(["allonline_time",12])"));
    // This static outlives the test and is cleared so that it does not reach the tests that
    // follow.
    AdsManager::partnerTrackerSetup = nullptr;
}

}  // namespace
}  // namespace sdktest
