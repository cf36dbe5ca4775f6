#pragma once
// Registration of the analytics wrappers: their component types and their start-up hooks.
namespace engine {
class Registry;
}

namespace SDPackage {

// VexaGameAnalyticsManager, TrackHelper and VeskGAManager.
void RegisterAnalyticsComponents(engine::Registry& registry);

// The app calls this once, before Engine::Init:
//   subsystem registration: Firebase start-up state reset;
//   before the first scene load: the Firebase dependency check and the analytics queue's subscription;
//   after the first scene load: the partner tracker (created on the main thread), the GameAnalytics
//   launch events and the partner's business analytics (StartBusinessAnalytics).
// It also gives the ad facade the partner tracker's package-name set-up and the AdMob backend.
void RegisterStartupHooks();

// A "VeskGAManager" object kept across scenes, its SDK initialised with the start message sent; the quit
// message follows when the app quits.
void StartBusinessAnalytics();

// The facade builds AdmobAdsSdk for AdsPlatform::Admob (part of RegisterStartupHooks).
void RegisterAdmobBackend();

}  // namespace SDPackage
