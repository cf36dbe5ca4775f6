/*
 * Starts the ad SDK, Firebase and Facebook one after the other when the component starts. None
 * waits for the result of the one before: the ad SDK and Facebook report through callbacks, and a
 * Firebase exception is logged.
 */
#include "game/SDK/GameInit.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/startup/StartupHooks.h"
#include "game/SDK/GameServices.h"
#include "platform/Facebook.h"
#include "platform/VendorAds.h"

void GameInit::Start() {
    // The callback captures nothing, so it does not depend on this component still existing when
    // the result arrives.
    platform::VendorAds::Init(appId, [](bool success, const std::string& message) {
        engine::Log::Info(std::string("sdk initialization status: ") + (success ? "True" : "False") +
                          ", message: " + message);
    });
    // Without the catch, an exception from Firebase would leave Start before the Facebook part
    // below.
    try {
        GameServices::Get().EnsureFirebaseInitialized();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("FirebaseAutoInitializer EnsureInitialized error: ") + e.what());
    }
    // When the SDK is already up, activation happens right away; otherwise it has to wait for the
    // Init callback.
    if (platform::FB::IsInitialized()) {
        engine::Log::Info("Success to Initialize the Facebook SDK");
        platform::FB::ActivateApp();
    } else {
        platform::FB::Init([] {
            if (platform::FB::IsInitialized())
                engine::Log::Info("Success to Initialize the Facebook SDK");
            else
                engine::Log::Info("Failed to Initialize the Facebook SDK");
            platform::FB::ActivateApp();
        });
    }
}

void AppMetricaActivator::Register() {
    // The flag outlives the call, so a repeated Register returns early instead of adding a second
    // hook that would run Activate again.
    static bool added = false;
    if (added) return;
    added = true;
    engine::StartupHooks::Add(engine::StartupMoment::BeforeSceneLoad, "AppMetricaActivator.Activate",
                              [] { AppMetricaActivator::Activate(); });
}
