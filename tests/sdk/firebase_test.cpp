// Firebase start-up: the dependency check and its outcomes, the queue of analytics calls made before it
// passes, and the start-up hooks.
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"

namespace sdktest {
namespace {

using platform::PlatformConfig;
using Json = nlohmann::ordered_json;
using Status = platform::firebase::DependencyStatus;

class FirebaseTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        FirebaseAnalyticsService::WireUp();
    }
    static void CheckGives(const std::string& outcome) {
        platform::Platform::EditConfig([&](PlatformConfig& c) { c.firebase.dependencyCheck = outcome; });
    }
    // Firebase calls after the check, as "call args".
    std::vector<std::string> FirebaseCalls() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("firebase"))
            out.push_back(e.call + " " + e.args.dump());
        return out;
    }
};

TEST_F(FirebaseTest, EventsLoggedBeforeTheCheckAreSentInOrderRightAfterIt) {
    engine::LogCapture log;
    FirebaseAnalyticsService::LogEvent("first");
    FirebaseAnalyticsService::LogEvent("second", {{"value", 1.5}, {"name", "x"}});
    FirebaseAnalyticsService::SetUserId("user-7");
    FirebaseAnalyticsService::LogEvent("third");
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 4u);
    EXPECT_TRUE(FirebaseAutoInitializer::IsInitializing());
    EXPECT_EQ(trace.Count("firebase", "LogEvent"), 0);

    Seconds(0.3);
    EXPECT_TRUE(FirebaseAutoInitializer::IsReady());
    EXPECT_EQ(FirebaseAutoInitializer::LastDependencyStatus(), Status::Available);
    ASSERT_NE(FirebaseAutoInitializer::App(), nullptr);
    EXPECT_EQ(Exactly(log, "Firebase initialized successfully."), 1);
    EXPECT_EQ(FirebaseCalls(), (std::vector<std::string>{
                                   "CheckAndFixDependenciesAsync []",
                                   "CheckAndFixDependenciesAsync.complete [\"Available\"]",
                                   "SetAnalyticsCollectionEnabled [true]",
                                   "LogEvent [\"first\"]",
                                   "LogEvent [\"second\",{\"value\":1.5,\"name\":\"x\"}]",
                                   "SetUserId [\"user-7\"]",
                                   "LogEvent [\"third\"]",
                               }));
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 0u);
    // The stand-in warns about calls before a passed check: none reached it.
    EXPECT_EQ(log.Count("before the dependency check passed"), 0);

    // Once ready, calls go straight through and start no check.
    FirebaseAnalyticsService::SetUserProperty("tier", "gold");
    EXPECT_EQ(trace.Count("firebase", "SetUserProperty"), 1);
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
}

TEST_F(FirebaseTest, AFailedCheckDropsTheQueueWithOneWarningAndALaterCallChecksAgain) {
    CheckGives("UnavailableMissing");
    engine::LogCapture log;
    FirebaseAnalyticsService::LogEvent("a");
    FirebaseAnalyticsService::LogEvent("b");
    Seconds(0.3);
    EXPECT_FALSE(FirebaseAutoInitializer::IsReady());
    EXPECT_FALSE(FirebaseAutoInitializer::IsInitializing());
    EXPECT_EQ(FirebaseAutoInitializer::LastDependencyStatus(), Status::UnavailableMissing);
    EXPECT_EQ(Exactly(log, "Could not resolve all Firebase dependencies: UnavailableMissing"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "FirebaseAnalyticsService: dropping"), 1);
    EXPECT_EQ(Exactly(log,
                      "FirebaseAnalyticsService: dropping 2 queued analytics actions because Firebase is not "
                      "available (UnavailableMissing)."),
              1);
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 0u);
    EXPECT_EQ(trace.Count("firebase", "LogEvent"), 0);

    // The next call queues and starts a second check, which now passes.
    CheckGives("Available");
    FirebaseAnalyticsService::LogEvent("c");
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 2);
    Seconds(0.3);
    auto sent = trace.Find("firebase", "LogEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.dump(), "[\"c\"]");
}

TEST_F(FirebaseTest, FaultedAndCancelledChecksCountAsUnavailableOther) {
    struct Case {
        const char* outcome;
        const char* error;
    };
    for (const Case& c :
         {Case{"Faulted", "Firebase dependency check failed with exception:\nSystem.AggregateException"},
          Case{"Cancelled", "Firebase dependency check was canceled."}}) {
        SCOPED_TRACE(c.outcome);
        FirebaseAutoInitializer::ResetState();
        FirebaseAnalyticsService::ResetForTests();
        FirebaseAnalyticsService::WireUp();
        CheckGives(c.outcome);
        engine::LogCapture log;
        std::vector<Status> failures;
        FirebaseAutoInitializer::DependencyCheckFailed().Add([&](Status s) { failures.push_back(s); });
        FirebaseAnalyticsService::LogEvent("x");
        Seconds(0.3);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.error), 1);
        EXPECT_EQ(failures, std::vector<Status>{Status::UnavailableOther});
        EXPECT_EQ(FirebaseAutoInitializer::LastDependencyStatus(), Status::UnavailableOther);
        EXPECT_EQ(
            log.Count(
                "dropping 1 queued analytics actions because Firebase is not available (UnavailableOther)"),
            1);
    }
}

TEST_F(FirebaseTest, EmptyNamesWarnAndEmptyParametersSendThePlainEvent) {
    engine::LogCapture log;
    FirebaseAnalyticsService::LogEvent("");
    FirebaseAnalyticsService::LogEvent("", {{"v", 1}});
    EXPECT_EQ(Exactly(log, "FirebaseAnalyticsService.LogEvent called with null/empty eventName."), 2);
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 0);
    EXPECT_EQ(FirebaseAnalyticsService::PendingCount(), 0u);

    FirebaseAnalyticsService::LogEvent("plain", {});
    // A second request while the check runs starts nothing more.
    FirebaseAutoInitializer::EnsureInitialized();
    FirebaseAutoInitializer::EnsureInitialized();
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
    Seconds(0.3);
    auto sent = trace.Find("firebase", "LogEvent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args.dump(), "[\"plain\"]");
    // Ready: a later request checks nothing.
    FirebaseAutoInitializer::EnsureInitialized();
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
}

TEST_F(FirebaseTest, WiringAfterFirebaseIsReadyFlushesAtOnce) {
    FirebaseAnalyticsService::ResetForTests();  // not wired
    FirebaseAutoInitializer::EnsureInitialized();
    Seconds(0.3);
    ASSERT_TRUE(FirebaseAutoInitializer::IsReady());
    // A call before anyone wired the service wires it, and the ready Firebase takes it at once.
    FirebaseAnalyticsService::LogEvent("late");
    EXPECT_EQ(trace.Count("firebase", "LogEvent"), 1);
    EXPECT_EQ(trace.Count("firebase", "SetAnalyticsCollectionEnabled"), 1);
}

TEST_F(FirebaseTest, StartUpHooksResetCheckAndWireBeforeTheFirstSceneLoads) {
    FirebaseAnalyticsService::ResetForTests();
    engine::StartupHooks::ResetForTests();
    SDPackage::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupMoment::SubsystemRegistration);
    EXPECT_FALSE(FirebaseAutoInitializer::IsInitializing());
    engine::StartupHooks::Run(engine::StartupMoment::BeforeSceneLoad);
    EXPECT_TRUE(FirebaseAutoInitializer::IsInitializing());
    FirebaseAnalyticsService::LogEvent("queued");
    Seconds(0.3);
    EXPECT_TRUE(FirebaseAutoInitializer::IsReady());
    EXPECT_EQ(trace.Count("firebase", "LogEvent"), 1);
    EXPECT_EQ(trace.Count("firebase", "CheckAndFixDependenciesAsync"), 1);
    // After the first scene: the partner tracker exists (made here, on the main thread) and GameAnalytics
    // has sent its launch events.
    engine::StartupHooks::Run(engine::StartupMoment::AfterSceneLoad);
    EXPECT_NE(engine::Object::Find("VexaGameAnalyticsManager"), nullptr);
    EXPECT_EQ(trace.Count("gameanalytics", "Initialize"), 1);
    EXPECT_EQ(trace.Count("gameanalytics", "NewDesignEvent"), 2);
    ASSERT_TRUE(static_cast<bool>(AdsManager::backendFactory));
    EXPECT_TRUE(static_cast<bool>(AdsManager::partnerTrackerSetup));
    AdsManager::partnerTrackerSetup = nullptr;
}

}  // namespace
}  // namespace sdktest
