/*
 * Sends Adjust events whose tokens are kept in static fields of TrackHelper. Its Awake copies the
 * tokens set on the scene object into those fields, and its Start sends the register and login
 * events from them, so an event sent before Awake finds them unset. A stored flag keeps the
 * register event to one per install.
 */
#include "sdk/DataTrack/AdjustTrack.h"

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "platform/Adjust.h"

namespace SDPackage {

void AdjustTrack::RegisterLogin() {
    // The default of -1 covers an install that has not stored the flag yet: that start sends
    // register and then login, later starts send login alone.
    if (engine::Settings::GetInt(kRegisterKey, -1) != 1) {
        // Written to disk before the event goes out: a crash right after must not register twice.
        engine::Settings::SetInt(kRegisterKey, 1);
        engine::Settings::Save();
        TrackEventHelper(TrackHelper::RegisterId);
    }
    TrackEventHelper(TrackHelper::LoginId);
}

void AdjustTrack::TrackEventHelper(const std::string& eventId) {
    engine::Log::Info("Track Event: " + eventId);
    platform::Adjust::TrackEvent(platform::AdjustEvent(eventId));
}

void AdjustTrack::TrackLevel() {
    TrackEventHelper(TrackHelper::LevelUpId);
}

void AdjustTrack::AdjustIAPTrack(float revenue, const std::string& productId, const std::string& receipt,
                                 const std::string& /*transactionId*/) {
    platform::AdjustEvent event("");
    event.SetRevenue(revenue, "USD");
    event.SetProductId(productId);
    event.SetPurchaseToken(receipt);
    event.AddCallbackParameter("IAP", productId);
    event.AddCallbackParameter("Receipt", receipt);
    platform::Adjust::TrackEvent(event);
}

void AdjustTrack::AdjustIAPSubscriptionTrack() {
    platform::Adjust::TrackEvent(platform::AdjustEvent(""));
}

// The senders are static and hold no component, so the tokens must be in the static fields before
// Start uses them.
void TrackHelper::Awake() {
    ForceTrackRvn = forceTrackRvn;
    RegisterId = registerId;
    LoginId = loginId;
    AdShowId = adShowId;
    AdCompleteId = adCompleteId;
    AdClickId = adClickId;
    LevelUpId = levelUpId;
    engine::DontDestroyOnLoad(&gameObject());
}

void TrackHelper::Start() {
    AdjustTrack::Init();
}

void TrackHelper::ResetForTests() {
    LoginId.clear();
    RegisterId.clear();
    AdShowId.clear();
    AdCompleteId.clear();
    AdClickId.clear();
    LevelUpId.clear();
    ForceTrackRvn = false;
}

}  // namespace SDPackage
