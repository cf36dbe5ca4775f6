/*
 * Connects the analytics and ad code to the engine: component types go into the registry by name,
 * start-up work is filed under the moment it should run, and AdsManager receives a tracker set-up
 * function and a backend factory. RegisterStartupHooks only stores functions; the tracker, the
 * business analytics object and the ad backend are created when those functions are called.
 */
#include "sdk/AnalyticsPackage.h"

#include <stdexcept>

#include "engine/object/Object.h"
#include "engine/serialize/Registry.h"
#include "engine/startup/StartupHooks.h"
#include "sdk/Ads/AdmobAdsSdk.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/DataTrack/AdjustTrack.h"
#include "sdk/DataTrack/GameAnalyticsTrack.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"
#include "sdk/Firebase/FirebaseAnalyticsService.h"
#include "sdk/Firebase/FirebaseAutoInitializer.h"
#include "sdk/Scripts/VeskGAManager.h"

namespace SDPackage {

using VexaVesk::Analytics::VexaGameAnalyticsManager;

void RegisterAnalyticsComponents(engine::Registry& registry) {
    registry.Register<VexaGameAnalyticsManager>("VexaGameAnalyticsManager")
        .Register<TrackHelper>("TrackHelper")
        .Register<Assets::Scripts::Manager::VeskGAManager>("VeskGAManager");
}

void RegisterStartupHooks() {
    using engine::StartupHooks;
    using engine::StartupMoment;
    // Filed under an earlier moment than AutoInit, so the reset comes before the initialisation
    // and does not undo it.
    StartupHooks::Add(StartupMoment::SubsystemRegistration, "FirebaseAutoInitializer.ResetState",
                      &FirebaseAutoInitializer::ResetState);
    StartupHooks::Add(StartupMoment::BeforeSceneLoad, "FirebaseAutoInitializer.AutoInit",
                      &FirebaseAutoInitializer::AutoInit);
    StartupHooks::Add(StartupMoment::BeforeSceneLoad, "FirebaseAnalyticsService.AutoWire",
                      &FirebaseAnalyticsService::AutoWire);
    // Ad SDK threads report revenue through the tracker: it must exist, made on the main thread, first.
    StartupHooks::Add(StartupMoment::AfterSceneLoad, "VexaGameAnalyticsManager.Instance",
                      [] { (void)VexaGameAnalyticsManager::Instance(); });
    StartupHooks::Add(StartupMoment::AfterSceneLoad, "GameAnalyticsTrack.OnInit",
                      &GameAnalyticsTrack::OnInit);
    StartupHooks::Add(StartupMoment::AfterSceneLoad, "VeskGAManager.InitSDK", &StartBusinessAnalytics);

    AdsManager::partnerTrackerSetup = [](const std::string& packageName) {
        // Instance can return null, so the pointer is tested before the package name is set. The
        // caller of partnerTrackerSetup has to expect the exception.
        VexaGameAnalyticsManager* tracker = VexaGameAnalyticsManager::Instance();
        if (tracker == nullptr)
            throw std::runtime_error("the partner tracker is made on the main thread only");
        tracker->SetPackageName(packageName);
    };
    RegisterAdmobBackend();
}

// Each call creates another object with its own component, so this should run once per launch; the
// AfterSceneLoad hook takes care of that.
void StartBusinessAnalytics() {
    // Kept for the whole run: it sends the quit message when the app quits.
    engine::Object* object = engine::Object::Create("VeskGAManager");
    // Without this, loading another scene would destroy the object and the component with it.
    engine::DontDestroyOnLoad(object);
    object->AddComponent<Assets::Scripts::Manager::VeskGAManager>()->InitSDK();
}

void RegisterAdmobBackend() {
    // Assigning replaces any factory set before. The caller owns the backend it gets and must
    // handle null, which is the answer for every platform but Admob.
    AdsManager::backendFactory =
        [](AdsPlatform platform, const std::shared_ptr<AdsInfoSetting>& setting) -> std::unique_ptr<IAdsSDK> {
        if (platform == AdsPlatform::Admob) return std::make_unique<AdmobAdsSdk>(setting);
        return nullptr;
    };
}

}  // namespace SDPackage
