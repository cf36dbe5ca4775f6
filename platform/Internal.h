#pragma once
// Hooks between Platform and the stand-ins; not for use outside platform/.

namespace platform::detail {

void ResetMobileAds();
void ResetGameAnalytics();
void ResetFirebase();
void ResetFacebook();
void ResetVendorAds();
void ResetJava();

// The ad SDK's app-state notifier.
void RaiseAppStateChanged(bool paused);
// Platform::PushRemoteConfigs: the analytics SDK raises its event again when initialised.
void RemoteConfigsPushed();

}  // namespace platform::detail
