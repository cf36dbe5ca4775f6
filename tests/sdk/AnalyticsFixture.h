#pragma once
// A fresh engine, ad layer, analytics wrappers and platform stand-ins per test. The stand-ins run from the
// frame loop as in the app; each frame waits for the SDK worker, so a callback raised in one frame is
// handled by the next frame's drain.
#include <functional>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/startup/StartupHooks.h"
#include "platform/Platform.h"
#include "platform/PlatformSystem.h"
#include "platform/Trace.h"
#include "sdk/AnalyticsPackage.h"
#include "sdk/DataTrack/AdjustTrack.h"
#include "sdk/DataTrack/GameAnalyticsTrack.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"
#include "sdk/Firebase/FirebaseAnalyticsService.h"
#include "sdk/Firebase/FirebaseAutoInitializer.h"

namespace sdktest {

inline void ResetAnalytics() {
    VexaVesk::Analytics::VexaGameAnalyticsManager::ResetForTests();
    FirebaseAutoInitializer::ResetState();
    FirebaseAnalyticsService::ResetForTests();
    SDPackage::TrackHelper::ResetForTests();
    SDPackage::GameAnalyticsTrack::signature.clear();
    AdsManager::backendFactory = nullptr;
}

// Drives the pacing rules as the facade does: clock, loaders, then the main-thread queue.
class PacingDriver : public engine::Component {
public:
    static void Describe(engine::Fields<PacingDriver>&) {}

protected:
    void Update() override { SDPackage::AdsLogic::OnUpdate(engine::Time::deltaTime()); }
};

class AnalyticsTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        ResetAnalytics();
    }
    void TearDown() override {
        platform::Platform::WaitIdle();
        SdkTest::TearDown();
        ResetAnalytics();
    }
    void Restart() override {
        SdkTest::Restart();
        ResetAnalytics();
    }
    // Whole frames of 1/90 s; after each, the SDK worker has run what the frame handed it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Frame(1.0f / 90.0f);
            platform::Platform::WaitIdle();
        }
    }
    void Seconds(double seconds) { Frames(std::max(1, engine::SafeRoundToInt(seconds * 90.0))); }
    // Frames until `done` holds, at most `seconds`.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < engine::SafeRoundToInt(seconds * 90) && !done(); ++i)
            Frames(1);
        return done();
    }

    // Arguments of the partner tracker's calls of `method`, as JSON text.
    std::vector<std::string> JavaCalls(const std::string& method) const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("java", "com.tarnix.track.TrackUtils." + method))
            out.push_back(e.args.dump());
        return out;
    }
};

// Log lines whose text is exactly `text`.
inline int Exactly(const engine::LogCapture& log, const std::string& text) {
    return CountExact(log, text);
}

}  // namespace sdktest
