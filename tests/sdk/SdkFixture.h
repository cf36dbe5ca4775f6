#pragma once
// A fresh engine, platform stand-ins and ad-layer statics per test; the stand-ins run from the engine's
// frames as in the app.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/settings/Settings.h"
#include "platform/Platform.h"
#include "platform/PlatformSystem.h"
#include "platform/Trace.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/Ads/AdsStore.h"
#include "sdk/Ads/TestAdsSdk.h"
#include "sdk/OverSeasAd/SDKSwitcher.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"
#include "sdk/Scripts/UIAds.h"
#include "support/EngineFixture.h"

namespace sdktest {

inline void ResetAdLayer() {
    SDPackage::AdsLogic::ResetForTests();
    SDPackage::ThreadedCallback::ResetForTests();
    SDPackage::AdsInfoBase::ResetForTests();
    SDPackage::ForceInterstitialHelper::ResetForTests();
    SDPackage::TestAdsView::SetCurrent(nullptr);
    SDKSwitcher::ResetForTests();
    AdsManager::partnerTrackerSetup = nullptr;
    UIAds::ActiveBtn.Clear();
    UIAds::NonActiveBtn.Clear();
}

// Number of log lines whose whole text is `text`.
inline int CountExact(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (auto& l : log.Lines())
        if (l.text == text) ++n;
    return n;
}

class SdkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The settings store lives in this test's own data folder.
        engine::AppConfig app;
        app.dataDir = (TempDir() / "data").string();
        engine::Application::Configure(app);
        engine::Settings::ResetForTests();
        platform::Platform::ResetForTests();
        ResetAdLayer();
        platform::PlatformSystem::Install("", "", true);
    }
    void TearDown() override {
        SDPackage::TestAdsView::SetCurrent(nullptr);
        EngineTest::TearDown();
        platform::Platform::ResetForTests();
        platform::Platform::Shutdown();
        ResetAdLayer();
    }
    // Fresh engine, stand-ins and ad layer inside one test.
    virtual void Restart() {
        SDPackage::TestAdsView::SetCurrent(nullptr);
        engine::Engine::ResetForTests();
        engine::Settings::DeleteAll();
        platform::Platform::ResetForTests();
        ResetAdLayer();
        platform::PlatformSystem::Install("", "", true);
        trace.Clear();
    }
    // Settings with the defaults, shared as the asset would be.
    std::shared_ptr<SDPackage::AdsInfoSetting> UseSetting(SDPackage::AdsInfoSetting s = {}) {
        auto shared = std::make_shared<SDPackage::AdsInfoSetting>(s);
        SDPackage::AdsInfoBase::SetSetting(shared);
        SDPackage::AdsLogic::OnInit(shared);
        return shared;
    }
    // What the analytics stand-in will answer once its remote configs arrive.
    static void ConfigureAnalytics(
        const std::string& id, const std::string& variant,
        const nlohmann::ordered_json& remoteConfigs = nlohmann::ordered_json::object(), double delay = 0.1) {
        ASSERT_TRUE(platform::Platform::Configure({{"gameAnalytics",
                                                    {{"abTestingId", id},
                                                     {"abTestingVariantId", variant},
                                                     {"remoteConfigs", remoteConfigs},
                                                     {"remoteConfigDelay", delay}}}}));
    }
    // Every value sent to custom dimension 01, oldest first.
    std::vector<std::string> Dimensions() const {
        std::vector<std::string> out;
        for (auto& e : trace.Find("gameanalytics", "SetCustomDimension01"))
            out.push_back(e.args[0].get<std::string>());
        return out;
    }
    int RemoteEvents() const { return trace.Count("gameanalytics", "OnRemoteConfigsUpdated"); }
    // Frames until the stand-in has raised one more remote-configs event (at most `seconds`).
    void RunUntilRemoteEvent(double seconds = 3) {
        int before = RemoteEvents();
        for (int i = 0; i < static_cast<int>(seconds * 90) && RemoteEvents() == before; ++i)
            RunFrames(1);
        ASSERT_GT(RemoteEvents(), before);
    }

    platform::TraceCapture trace;
};

// A switch in the first scene, decided by the analytics stand-in; the test backend draws on `view`.
class FacadeTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        SDPackage::TestAdsView::SetCurrent(&view);
    }
    void Restart() override {
        SdkTest::Restart();
        view = SDPackage::TestAdPlaceholders{};
        SDPackage::TestAdsView::SetCurrent(&view);
        switcherObject.Reset();
    }
    SDKSwitcher* MakeSwitcher() {
        switcherObject = engine::Object::Create("SDKSwitcher");
        auto* s = switcherObject->AddComponent<SDKSwitcher>();
        RunFrames(1);  // its start
        return s;
    }
    // The first remote-configs event with this A/B test: the switch decides.
    AdsManager* Decide(const std::string& id, const std::string& variant,
                       const nlohmann::ordered_json& remoteConfigs = nlohmann::ordered_json::object()) {
        ConfigureAnalytics(id, variant, remoteConfigs);
        if (!switcherObject) MakeSwitcher();
        RunUntilRemoteEvent();
        return AdsManager::Instance();
    }
    // A later remote-configs event with these values.
    void Push(const nlohmann::ordered_json& remoteConfigs) {
        platform::Platform::PushRemoteConfigs(remoteConfigs);
        RunUntilRemoteEvent();
    }

    SDPackage::TestAdPlaceholders view;
    engine::Ref<engine::Object> switcherObject;
};

}  // namespace sdktest
