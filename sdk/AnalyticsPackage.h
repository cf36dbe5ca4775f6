#pragma once
// Registration of the analytics wrappers: their component types and their start-up hooks.
namespace engine {
class Registry;
}

namespace SDPackage {

// VexaGameAnalyticsManager and TrackHelper.
void RegisterAnalyticsComponents(engine::Registry& registry);

// The app calls this once, before Engine::Init:
//   subsystem registration: Firebase start-up state reset;
//   before the first scene load: the Firebase dependency check and the analytics queue's subscription;
//   after the first scene load: the partner tracker (created on the main thread) and the GameAnalytics
//   launch events.
// It also gives the ad facade the partner tracker's package-name set-up and the AdMob backend.
void RegisterStartupHooks();

// The facade builds AdmobAdsSdk for AdsPlatform::Admob (part of RegisterStartupHooks).
void RegisterAdmobBackend();

}  // namespace SDPackage
