#include "sdk/OverSeasAd/SDKSwitcher.h"

#include "engine/core/Log.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/Ads/RemoteConfigSource.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using engine::Log;

void SDKSwitcher::Start() {
    StartCoroutine(SwitchStart());
}

engine::Routine SDKSwitcher::SwitchStart() {
    CheckAdsManagerAndCleanAll();
    engine::DontDestroyOnLoad(&gameObject());
    remote_ = SDPackage::RemoteConfigSource::Current();
    remote_->Initialize();
    remote_->OnRemoteConfigsUpdated().Add(engine::Bind(this, &SDKSwitcher::OnRemoteConfigsUpdated));
    co_await engine::WaitSeconds(1.0f);
    _abTestingId = remote_->GetABTestingId();
    _abTestingVariantId = remote_->GetABTestingVariantId();
    Log::Info("abTestingId " + _abTestingId);
    Log::Info("abTestingVariantId " + _abTestingVariantId);
}

void SDKSwitcher::OnDestroy() {
    if (remote_)
        remote_->OnRemoteConfigsUpdated().Remove(engine::Bind(this, &SDKSwitcher::OnRemoteConfigsUpdated));
}

void SDKSwitcher::CheckAdsManagerAndCleanAll() {
    if (AdsManager* stray = GetComponent<AdsManager>()) {
        stray->SetEnabled(false);
        engine::Destroy(stray);
    }
}

void SDKSwitcher::OnRemoteConfigsUpdated() {
    // A later event only refreshes the settings (the facade listens itself): one facade and one backend per
    // run.
    if (decided_) return;
    decided_ = true;

    _abTestingId = remote_->GetABTestingId();
    Log::Info(" Remote abTestingId " + _abTestingId);
    _abTestingVariantId = remote_->GetABTestingVariantId();
    Log::Info("Remote abTestingVariantId " + _abTestingVariantId);

    if (_abTestingId != GlobalProperties::targetId) {
        Log::Info("Remote Dont Have TargetId");
        remote_->SetCustomDimension01("Admob");
        Log::Info("test Admob");
        AttachFacade(AdsPlatform::Admob);
    } else if (_abTestingVariantId == GlobalProperties::vexa) {
        AttachFacade(AdsPlatform::Overseas);
        Log::Info("test Vexa");
    } else if (_abTestingVariantId == GlobalProperties::max) {
        AttachFacade(AdsPlatform::Admob);
        Log::Info("test Admob");
    }
    // Any other variant of the target test attaches no facade.
}

void SDKSwitcher::AttachFacade(AdsPlatform platform) {
    AdsManager* ads = gameObject().AddComponent<AdsManager>();
    ads->platform = platform;
    ads->BuildMainSdk();
}
