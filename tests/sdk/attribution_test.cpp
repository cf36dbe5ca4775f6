// GameAnalytics launch and progression helpers, Adjust register / login / level-up through TrackHelper.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "AnalyticsFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Time.h"

namespace sdktest {
namespace {

using SDPackage::AdjustTrack;
using SDPackage::GameAnalyticsTrack;
using SDPackage::TrackHelper;
using Json = nlohmann::ordered_json;

// Each test reads the recorded SDK calls from trace. The helpers below build the component that
// supplies the Adjust ids and reduce the recorded events to their tokens, so order and number can
// be compared in one step.
class AttributionTest : public AnalyticsTest {
protected:
    // A TrackHelper as a scene would hold it: fields set before it wakes.
    void StartTrackHelper() {
        engine::Object* o = engine::Object::Create("TrackHelper");
        // The object stays inactive until the three ids are set. Added to an active object, the
        // component would wake at once, before the assignments below, and the first events would
        // go out without these ids.
        o->SetActive(false);
        auto* helper = o->AddComponent<TrackHelper>();
        helper->registerId = "reg111";
        helper->loginId = "log222";
        helper->levelUpId = "lvl333";
        o->SetActive(true);
        Frames(1);
    }
    // Keeps the order in which the events were sent. An event without a token becomes "?", so the
    // comparison fails with a readable list instead of an exception.
    std::vector<std::string> AdjustTokens() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("adjust", "TrackEvent"))
            out.push_back(e.args.at(0).value("token", std::string("?")));
        return out;
    }
};

TEST_F(AttributionTest, RegisterOncePerInstallLoginEveryStartLevelUpEachAdvance) {
    engine::LogCapture log;
    StartTrackHelper();
    EXPECT_EQ(TrackHelper::RegisterId, "reg111");
    // The order matters here: the first start of an install reports the registration before the
    // login.
    EXPECT_EQ(AdjustTokens(), (std::vector<std::string>{"reg111", "log222"}));
    std::vector<std::string> lines;
    // rfind with position 0 tests for a prefix, so other log lines written during start-up are
    // left out.
    for (auto& l : log.Lines())
        if (l.text.rfind("Track Event: ", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Track Event: reg111", "Track Event: log222"}));
    // On disk at once: the next process reads it.
    engine::Settings::Load();
    // The value has just been read again from the file. The default of -1 tells a key that was not
    // saved from a stored number.
    EXPECT_EQ(engine::Settings::GetInt(AdjustTrack::kRegisterKey, -1), 1);

    // Unlike registration, a level-up has no once-per-install mark, so two calls give two equal
    // tokens.
    AdjustTrack::TrackLevel();
    AdjustTrack::TrackLevel();
    EXPECT_EQ(AdjustTokens(), (std::vector<std::string>{"reg111", "log222", "lvl333", "lvl333"}));

    // Next start of the same install: login only.
    engine::Engine::ResetForTests();
    // The engine reset is followed by a new platform and by clearing the static state of
    // TrackHelper, as in a fresh process. The settings file is what carries over, and its register
    // mark suppresses "reg111". Clearing the trace keeps the first start's events out of the last
    // comparison.
    platform::PlatformSystem::Install("", "", true);
    engine::Settings::ResetForTests();  // forgets memory, keeps the file
    TrackHelper::ResetForTests();
    trace.Clear();
    StartTrackHelper();
    EXPECT_EQ(AdjustTokens(), (std::vector<std::string>{"log222"}));
}

TEST_F(AttributionTest, PurchaseEventsCarryTheirFields) {
    AdjustTrack::AdjustIAPTrack(1.99f, "coins_100", "receipt-x", "tx-1");
    auto sent = trace.Find("adjust", "TrackEvent");
    ASSERT_EQ(sent.size(), 1u);
    // The arguments are searched as one text, so the check does not depend on where in the event
    // each field sits.
    const std::string args = sent[0].args.dump();
    for (const char* part : {"coins_100", "receipt-x", "USD", "IAP", "Receipt"})
        EXPECT_NE(args.find(part), std::string::npos) << part << " in " << args;
    // The transaction id is accepted by the call but is not part of the event.
    EXPECT_EQ(args.find("tx-1"), std::string::npos);
}

TEST_F(AttributionTest, ProgressionScoresAreWholeSecondsOfTheLevel) {
    RunSeconds(10.0);
    GameAnalyticsTrack::ProgressStart(3);
    // The start stores the current playtime, and later scores are measured from that mark.
    EXPECT_NEAR(engine::Settings::GetFloat(GameAnalyticsTrack::kPlaytimeKey), 10.0f, 0.02f);
    RunSeconds(15.7);
    GameAnalyticsTrack::ProgressComplete(3);
    RunSeconds(2.5);
    GameAnalyticsTrack::ProgressFail(4);
    auto sent = trace.Find("gameanalytics", "NewProgressionEvent");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].args.dump(), R"(["Start","Level_3"])");
    // Start is at 10 s and completion at 25.7 s, a difference of 15.7. The fraction is cut off,
    // giving 15; rounding would give 16.
    EXPECT_EQ(sent[1].args.dump(), R"(["Complete","Level_3",15])");
    // Level 4 had no start of its own. Its 2 comes from the 2.5 s since the completion, so
    // completing a level moves the mark too; measured from the first start it would be 18.
    EXPECT_EQ(sent[2].args.dump(), R"(["Fail","Level_4",2])");
}

TEST_F(AttributionTest, DesignResourceAndBusinessEvents) {
    engine::LogCapture log;
    GameAnalyticsTrack::IndependentEventRecord("a", "b", "c");
    GameAnalyticsTrack::IndependentEventRecord("a", "b", 2.5f);
    GameAnalyticsTrack::IndependentEventRecord("solo");
    GameAnalyticsTrack::IndependentEventRecord("fields", Json{{"k", 1}});
    GameAnalyticsTrack::IAPTracking(0.99f, "gem_pack", "rcpt");
    GameAnalyticsTrack::CurrencyIncrease(SDPackage::Currency::Coin, 50, SDPackage::Reason::LevelPassReward,
                                         "L3");
    GameAnalyticsTrack::ItemDecrease(SDPackage::GameItem::Item011, 2, "shop", "d");

    std::vector<std::string> design;
    for (auto& e : trace.Find("gameanalytics", "NewDesignEvent"))
        design.push_back(e.args.dump());
    // Text parts are joined with colons. A number travels as a separate value, and a JSON object
    // is followed by a false flag.
    EXPECT_EQ(design, (std::vector<std::string>{R"(["a:b:c"])", R"(["a:b",2.5])", R"(["solo"])",
                                                R"(["fields",{"k":1},false])"}));
    auto business = trace.Find("gameanalytics", "NewBusinessEventGooglePlay");
    ASSERT_EQ(business.size(), 1u);
    // The price goes out in hundredths, 0.99 as 99, and the product name fills three of the
    // arguments.
    EXPECT_EQ(business[0].args.dump(), R"(["USD",99,"gem_pack","gem_pack","gem_pack","rcpt",""])");
    auto resources = trace.Find("gameanalytics", "NewResourceEvent");
    ASSERT_EQ(resources.size(), 2u);
    // Amounts are passed as floating-point numbers, which is why the integer 50 is printed as
    // 50.0.
    EXPECT_EQ(resources[0].args.dump(), R"(["Source","Coin",50.0,"LevelPassReward","L3"])");
    EXPECT_EQ(resources[1].args.dump(), R"(["Sink","Item011",2.0,"shop","d"])");
    EXPECT_EQ(Exactly(log, "Coin+50"), 1);
    EXPECT_EQ(Exactly(log, "Item011-2"), 1);
}

TEST_F(AttributionTest, LaunchSendsReachabilityAndTheTimeStamp) {
    struct Case {
        engine::NetworkReachability reach;
        const char* event;
    };
    for (const Case& c : {Case{engine::NetworkReachability::NotReachable, "NoInternet"},
                          Case{engine::NetworkReachability::ReachableViaCarrierDataNetwork, "CellularData"},
                          Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, "Wi-Fi"}}) {
        SCOPED_TRACE(c.event);
        // Clearing here, with a new log capture in each round, lets the checks below rely on
        // indexes 0 and 1 and on a count of one.
        trace.Clear();
        engine::LogCapture log;
        engine::Application::SetInternetReachability(c.reach);
        GameAnalyticsTrack::OnInit();
        EXPECT_EQ(Exactly(log, "GameAnalytics Initialized"), 1);
        auto design = trace.Find("gameanalytics", "NewDesignEvent");
        ASSERT_EQ(design.size(), 2u);
        EXPECT_EQ(design[0].args.dump(), Json::array({c.event}).dump());
        EXPECT_EQ(design[1].args.at(0), "TimeStamp");
        double now = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
        EXPECT_NEAR(design[1].args.at(1).get<double>(), now, 130.0);  // a float holds such values to 128 s
    }
    // Between 2^30 and 2^31 neighbouring floats are 128 apart. 1767139200 is a multiple of 128 and
    // is kept exactly; 1767139263 lies 63 above it, less than half a step, and so rounds back to
    // the same value.
    EXPECT_EQ(GameAnalyticsTrack::TimeStampValue(1767139200), 1767139200.0f);
    EXPECT_EQ(GameAnalyticsTrack::TimeStampValue(1767139263), 1767139200.0f);
}

}  // namespace
}  // namespace sdktest
