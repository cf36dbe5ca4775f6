/*
 * Lets a person trigger the ad layer by hand from a test screen. Start connects four named buttons
 * to the handlers; three of those go through the AdsManager singleton, fetched anew at each press,
 * while ShoMediation bypasses it and calls a static method of the Java bridge class.
 */
#include "sdk/OverSeasAd/AdsTest.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "platform/java/AndroidJava.h"
#include "sdk/Ads/AdsManager.h"

using engine::Log;

void AdsTest::Start() {
    struct Binding {
        const char* name;
        void (AdsTest::*handler)();
    };
    for (const Binding& b :
         {Binding{"ShoMediation", &AdsTest::ShoMediation},
          Binding{"ShowInterstitial", &AdsTest::ShowInterstitial},
          Binding{"ShowBanner", &AdsTest::ShowBanner}, Binding{"ShowOpenApp", &AdsTest::ShowOpenApp}}) {
        engine::Transform* t = transform().Find(b.name);
        // A missing object, or one without a Button, is skipped silently, so a screen may carry
        // just some of the four.
        auto* button = t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
        if (button != nullptr) button->onClick.Add(engine::Bind(this, b.handler));
    }
}

std::string AdsTest::FacadeText() {
    AdsManager* ads = AdsManager::Instance();
    // Keeps the log line readable when there is no facade; the handlers then skip the ad call as
    // well.
    if (ads == nullptr) return "null";
    return ads->gameObject().name() + " (AdsManager)";
}

void AdsTest::ShoMediation() {
    // The steps here cross into Java; a std::exception thrown on the way ends in the log instead
    // of leaving the click handler.
    try {
        platform::AndroidJavaClass player(unityPlayerClass_);
        auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
        if (activity.IsNull()) Log::Error("AdsTest: currentActivity is null");
        platform::AndroidJavaClass(kBridgeClass).CallStatic("OpenDebugPlane", activity);
    } catch (const std::exception& e) {
        Log::Error(std::string("AdsTest: OpenDebugPlane failed: ") + e.what());
    }
}

void AdsTest::ShowInterstitial() {
    Log::Info("InterstitialAdActivity  ShowInterstitial  " + FacadeText());
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

void AdsTest::ShowBanner() {
    Log::Info("AppOpenAdActivity  ShowBanner");
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner(true);
}

void AdsTest::ShowOpenApp() {
    Log::Info("AppOpenAdActivity  Show Open App");
    Log::Info("AppOpenAdActivity  " + FacadeText());
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAppOpen(true);
}
