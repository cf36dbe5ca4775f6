#pragma once
// A fresh engine and fresh ad-layer statics per test.
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/settings/Settings.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/Ads/AdsStore.h"
#include "sdk/Ads/RemoteConfigSource.h"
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
    SDPackage::RemoteConfigSource::SetCurrent(nullptr);
    SDKSwitcher::ResetForTests();
    AdsManager::partnerTrackerSetup = nullptr;
    UIAds::ActiveBtn.Clear();
    UIAds::NonActiveBtn.Clear();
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
        ResetAdLayer();
        remote = std::make_shared<SDPackage::LocalRemoteConfig>();
        SDPackage::RemoteConfigSource::SetCurrent(remote);
    }
    void TearDown() override {
        SDPackage::TestAdsView::SetCurrent(nullptr);
        EngineTest::TearDown();
        ResetAdLayer();
    }
    // Settings with the defaults, shared as the asset would be.
    std::shared_ptr<SDPackage::AdsInfoSetting> UseSetting(SDPackage::AdsInfoSetting s = {}) {
        auto shared = std::make_shared<SDPackage::AdsInfoSetting>(s);
        SDPackage::AdsInfoBase::SetSetting(shared);
        SDPackage::AdsLogic::OnInit(shared);
        return shared;
    }

    std::shared_ptr<SDPackage::LocalRemoteConfig> remote;
};

}  // namespace sdktest

namespace sdktest {

// Number of log lines whose whole text is `text`.
inline int CountExact(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (auto& l : log.Lines())
        if (l.text == text) ++n;
    return n;
}

// A switch in the first scene, decided by one remote-config event; the test backend draws on `view`.
class FacadeTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        SDPackage::TestAdsView::SetCurrent(&view);
    }
    // Fresh engine and ad layer inside one test.
    void Restart() {
        SDPackage::TestAdsView::SetCurrent(nullptr);
        engine::Engine::ResetForTests();
        engine::Settings::DeleteAll();
        ResetAdLayer();
        remote = std::make_shared<SDPackage::LocalRemoteConfig>();
        SDPackage::RemoteConfigSource::SetCurrent(remote);
        view = SDPackage::TestAdPlaceholders{};
        SDPackage::TestAdsView::SetCurrent(&view);
    }
    SDKSwitcher* MakeSwitcher() {
        switcherObject = engine::Object::Create("SDKSwitcher");
        auto* s = switcherObject->AddComponent<SDKSwitcher>();
        RunFrames(1);  // its start
        return s;
    }
    AdsManager* Decide(const std::string& id, const std::string& variant) {
        if (!switcherObject) MakeSwitcher();
        remote->SetABTest(id, variant);
        remote->Publish();
        return AdsManager::Instance();
    }

    SDPackage::TestAdPlaceholders view;
    engine::Ref<engine::Object> switcherObject;
};

}  // namespace sdktest
