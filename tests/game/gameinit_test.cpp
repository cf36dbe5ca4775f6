// The game start-up component of the game scene against the SDK stand-ins.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "game/SDK/GameInit.h"
#include "game/SDK/GameServices.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "support/GameFixture.h"

namespace {

// Counts the requests rather than acting on them, which lets a test tell a single Firebase check
// from a repeated one.
class FirebaseCounter : public IGameServices {
public:
    int checks = 0;
    void EnsureFirebaseInitialized() override { ++checks; }
};

class GameInitTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        AttachTestAds();  // installs the stand-ins
        services = std::make_shared<FirebaseCounter>();
        GameServices::Set(services);
    }
    // The stand-ins answer after real time (the vendor SDK on a worker): frames until `pred` or 5 s of it.
    template <class P>
    bool WaitFor(P pred) {
        // Uses the steady clock, which a change of the system time can't shift. The short sleep
        // gives a worker thread time to answer between frames, and the last pred() call makes an
        // answer that arrives right at the deadline still count as success.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred() && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    std::shared_ptr<FirebaseCounter> services;
    platform::TraceCapture trace;
};

TEST_F(GameInitTest, StartsTheVendorSdkFirebaseAndFacebookOnceWhenTheSceneStarts) {
    engine::LogCapture log;
    SaveLevel(1);
    LoadGameScene();
    // One answer says nothing about the other, so the wait needs both. The counts are compared
    // with == 1, so a start-up that ran twice before the check would make the wait time out
    // instead of passing.
    ASSERT_TRUE(WaitFor([&] {
        return log.Count(engine::LogLevel::Info, "sdk initialization status: ") == 1 &&
               trace.Count("facebook", "ActivateApp") == 1;
    }));
    auto init = trace.Find("vendorads", "Init");
    // Guards the access to init[0] in the next check.
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].args[0].get<std::string>().size(), 8u);  // the scene's eight-digit app id
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "sdk initialization status: True, message: "), 1);
    EXPECT_EQ(services->checks, 1);
    EXPECT_EQ(trace.Count("facebook", "Init"), 1);
    EXPECT_EQ(trace.Count("facebook", "ActivateApp"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Success to Initialize the Facebook SDK"), 1);

    // A later start-up finds Facebook initialised and activates at once.
    engine::Object::Create("GameInit2")->AddComponent<GameInit>()->appId = "87654321";
    ASSERT_TRUE(
        WaitFor([&] { return log.Count(engine::LogLevel::Info, "sdk initialization status: ") == 2; }));
    // The second component activates without another Init: Init stays at 1 while activations go
    // from 1 to 2. The success line is logged for both start-ups.
    EXPECT_EQ(trace.Count("facebook", "Init"), 1);
    EXPECT_EQ(trace.Count("facebook", "ActivateApp"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Success to Initialize the Facebook SDK"), 2);
}

TEST_F(GameInitTest, FailuresAreOnlyLoggedAndTheActivationIsSentAllTheSame) {
    // Has to precede the scene load, because the start-up it is meant to fail runs during that
    // load.
    ASSERT_TRUE(platform::Platform::Configure(
        {{"facebook", {{"initSucceeds", false}}},
         {"vendorAds", {{"initSucceeds", false}, {"failureMessage", "no fill"}}}}));
    engine::LogCapture log;
    SaveLevel(1);
    LoadGameScene();
    ASSERT_TRUE(WaitFor([&] {
        return log.Count(engine::LogLevel::Info, "sdk initialization status: ") == 1 &&
               trace.Count("facebook", "ActivateApp") == 1;
    }));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "sdk initialization status: False, message: no fill"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Failed to Initialize the Facebook SDK"), 1);
    EXPECT_EQ(trace.Count("facebook", "ActivateApp"), 1);

    // A malformed app id fails the vendor start-up; Facebook is tried afresh.
    ASSERT_TRUE(platform::Platform::Configure({{"facebook", {{"initSucceeds", true}}}}));
    // Four digits instead of the eight the scene's own id has, which is enough for the vendor to
    // refuse it.
    engine::Object::Create("GameInit2")->AddComponent<GameInit>()->appId = "1234";
    ASSERT_TRUE(WaitFor([&] {
        return log.Count(engine::LogLevel::Info, "sdk initialization status: ") == 2 &&
               trace.Count("facebook", "ActivateApp") == 2;
    }));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "sdk initialization status: False, message: invalid app id"),
              1);
    // A failed Init isn't remembered as done, so the second component calls it again. After a
    // success the count would have stayed at 1. The activation is sent in both rounds, hence 2,
    // but only the second round logs a success.
    EXPECT_EQ(trace.Count("facebook", "Init"), 2);
    EXPECT_EQ(trace.Count("facebook", "ActivateApp"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Success to Initialize the Facebook SDK"), 1);
}

}  // namespace
