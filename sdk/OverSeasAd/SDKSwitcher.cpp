/*
 * Turns the A/B test result into one attached AdsManager. Start runs a coroutine that removes an
 * AdsManager already on this object, initializes analytics and subscribes to the config event; the
 * platform is chosen in the event handler, not in the coroutine. The static decided_ flag is
 * shared by all instances, so a switcher created later in the same process does not decide again.
 */
#include "sdk/OverSeasAd/SDKSwitcher.h"

#include "engine/core/Log.h"
#include "platform/GameAnalytics.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/OverSeasAd/GlobalProperties.h"

using engine::Log;

void SDKSwitcher::Start() {
    StartCoroutine(SwitchStart());
}

engine::Routine SDKSwitcher::SwitchStart() {
    CheckAdsManagerAndCleanAll();
    engine::DontDestroyOnLoad(&gameObject());
    platform::GameAnalytics::Initialize();
    // The handler captures this, so the returned id is kept for OnDestroy to remove it; 0 means
    // nothing was subscribed.
    remoteConfigsSubscription_ =
        platform::GameAnalytics::OnRemoteConfigsUpdatedEvent().Add([this] { OnRemoteConfigsUpdated(); });
    co_await engine::WaitSeconds(1.0f);
    // These reads only refresh the fields and the log; the decision reads both values again for
    // itself.
    _abTestingId = platform::GameAnalytics::GetABTestingId();
    _abTestingVariantId = platform::GameAnalytics::GetABTestingVariantId();
    Log::Info("abTestingId " + _abTestingId);
    Log::Info("abTestingVariantId " + _abTestingVariantId);
}

void SDKSwitcher::OnDestroy() {
    if (remoteConfigsSubscription_ != 0)
        platform::GameAnalytics::OnRemoteConfigsUpdatedEvent().Remove(remoteConfigsSubscription_);
}

void SDKSwitcher::CheckAdsManagerAndCleanAll() {
    if (AdsManager* stray = GetComponent<AdsManager>()) {
        // Disabled first, so that it is already off should the destruction take effect later.
        stray->SetEnabled(false);
        engine::Destroy(stray);
    }
}

void SDKSwitcher::OnRemoteConfigsUpdated() {
    // A later event only refreshes the settings (the facade listens itself): one facade and one backend per
    // run.
    if (decided_) return;
    // Set before the variant is looked at, so a run that ends without a facade counts as decided
    // too.
    decided_ = true;

    _abTestingId = platform::GameAnalytics::GetABTestingId();
    Log::Info(" Remote abTestingId " + _abTestingId);
    _abTestingVariantId = platform::GameAnalytics::GetABTestingVariantId();
    Log::Info("Remote abTestingVariantId " + _abTestingVariantId);

    if (_abTestingId != GlobalProperties::targetId) {
        Log::Info("Remote Dont Have TargetId");
        platform::GameAnalytics::SetCustomDimension01("Admob");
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
    // The platform must be in place before BuildMainSdk runs, so keep this order.
    ads->platform = platform;
    ads->BuildMainSdk();
}
