/*
 * Records analytics calls in the trace and simulates the arrival of remote configs. Event methods
 * turn their arguments into a JSON array and pass through Send, which also checks for a missing
 * Initialize. Initialize schedules MarkReadyAndRaise, which flips the ready flag and raises the
 * update event; until then the config and A/B getters return defaults or empty strings. One mutex
 * guards the flags, and it is released before handlers run.
 */
#include "platform/GameAnalytics.h"

#include <mutex>

#include "engine/core/Log.h"
#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// The mutex covers all three flags. initialized is set at once by Initialize, while remoteReady
// follows only when the configs are marked as arrived.
struct GAState {
    std::mutex mutex;
    bool initialized = false;
    bool remoteReady = false;
    bool warnedUninitialised = false;
};

// Never freed, so a call from another thread during shutdown does not meet a destroyed mutex.
GAState& G() {
    static GAState* state = new GAState();
    return *state;
}

// Events before Initialize are dropped by the real SDK; here they are traced and warned about once.
void Send(const char* call, Json args) {
    // The trace is written whether or not Initialize has run, and before the lock is taken, so the
    // mutex is not held during it.
    Trace::Write("gameanalytics", call, std::move(args));
    auto& g = G();
    std::lock_guard lock(g.mutex);
    if (!g.initialized && !g.warnedUninitialised) {
        g.warnedUninitialised = true;
        engine::Log::Warning(std::string("GameAnalytics: ") + call +
                             " before Initialize; the SDK drops such events");
    }
}

void MarkReadyAndRaise() {
    {
        // The flag has to be set before the event is raised, so that a handler reading a config
        // value gets the configured one. The lock must end first too: the getters called by such a
        // handler take the same non-recursive mutex.
        std::lock_guard lock(G().mutex);
        G().remoteReady = true;
    }
    Trace::Write("gameanalytics", "OnRemoteConfigsUpdated", Json::array());
    GameAnalytics::OnRemoteConfigsUpdatedEvent().Invoke();
}

// Works for any ad type with an OnAdPaid event that accepts such a handler, which lets the four
// public overloads differ only in their format label.
template <class Ad>
void Subscribe(const char* format, const std::string& adUnitId, const std::shared_ptr<Ad>& ad) {
    Trace::Write("gameanalytics", "SubscribeAdMobImpressions", Json::array({adUnitId, format}));
    // A null ad leaves the subscription in the trace but attaches nothing.
    if (!ad) return;
    // The handler outlives this call, so it owns copies of both strings; a captured reference to
    // adUnitId could dangle. It does not hold the ad itself, which would make the ad keep itself
    // alive.
    std::string unit = adUnitId;
    std::string kind = format;
    ad->OnAdPaid.Add([unit, kind](const admob::AdValue& v) {
        Trace::Write("gameanalytics", "AdMobImpression",
                     Json::array({unit, kind, v.Value, admob::PrecisionName(v.Precision), v.CurrencyCode}));
    });
}

}  // namespace

const char* ToString(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
    }
    return "Undefined";
}
// Any value other than Source reads as "Sink"; unlike the other conversions here there is no
// "Undefined".
const char* ToString(GAResourceFlowType flowType) {
    return flowType == GAResourceFlowType::Source ? "Source" : "Sink";
}
const char* ToString(GAAdAction action) {
    switch (action) {
        case GAAdAction::Clicked:
            return "Clicked";
        case GAAdAction::Show:
            return "Show";
        case GAAdAction::FailedShow:
            return "FailedShow";
        case GAAdAction::Request:
            return "Request";
    }
    return "Undefined";
}
const char* ToString(GAAdType adType) {
    switch (adType) {
        case GAAdType::RewardedVideo:
            return "RewardedVideo";
        case GAAdType::Interstitial:
            return "Interstitial";
        case GAAdType::OfferWall:
            return "OfferWall";
        case GAAdType::Banner:
            return "Banner";
        case GAAdType::AppOpen:
            return "AppOpen";
    }
    return "Undefined";
}
const char* ToString(GAAdError error) {
    switch (error) {
        case GAAdError::Offline:
            return "Offline";
        case GAAdError::InternalError:
            return "InternalError";
        case GAAdError::InvalidRequest:
            return "InvalidRequest";
    }
    return "Undefined";
}

void GameAnalytics::Initialize() {
    Trace::Write("gameanalytics", "Initialize", Json::array());
    {
        // Testing and setting under one lock means that of two threads calling together only one
        // goes on to schedule the update. A repeated call is traced and then ends here.
        std::lock_guard lock(G().mutex);
        if (G().initialized) return;
        G().initialized = true;
    }
    double delay =
        Platform::ReadConfig([](const PlatformConfig& c) { return c.gameAnalytics.remoteConfigDelay; });
    // The update event comes after this delay, so handlers added soon after Initialize still
    // receive it.
    Scheduler::After(delay, MarkReadyAndRaise);
}

bool GameAnalytics::IsInitialized() {
    std::lock_guard lock(G().mutex);
    return G().initialized;
}

// Created on first use, so handlers can be added before Initialize. The object itself is never
// replaced, and the returned reference stays valid across resets.
Event<>& GameAnalytics::OnRemoteConfigsUpdatedEvent() {
    static auto* event = new Event<>();
    return *event;
}

bool GameAnalytics::IsRemoteConfigsReady() {
    std::lock_guard lock(G().mutex);
    return G().remoteReady;
}

// With "speed" configured as "2" and a default of "1", this returns "1" until the configs are
// ready and "2" afterwards. A key that is not configured gives the default in both cases.
std::string GameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& defaultValue) {
    std::string value = defaultValue;
    if (IsRemoteConfigsReady()) {
        Platform::ReadConfig([&](const PlatformConfig& c) {
            for (const auto& [k, v] : c.gameAnalytics.remoteConfigs) {
                // The loop goes on after a match, so if a key were listed twice the later value
                // would win.
                if (k == key) value = v;
            }
            // A throwaway result; the answer leaves the lambda through the captured value.
            return 0;
        });
    }
    Trace::Write("gameanalytics", "GetRemoteConfigsValueAsString", Json::array({key, defaultValue, value}));
    return value;
}

std::string GameAnalytics::GetABTestingId() {
    std::string id;
    // Empty until the configs are ready, even when an id is configured, so callers should ask
    // after the update event.
    if (IsRemoteConfigsReady())
        id = Platform::ReadConfig([](const PlatformConfig& c) { return c.gameAnalytics.abTestingId; });
    Trace::Write("gameanalytics", "GetABTestingId", Json::array({id}));
    return id;
}

std::string GameAnalytics::GetABTestingVariantId() {
    std::string id;
    if (IsRemoteConfigsReady()) {
        id = Platform::ReadConfig([](const PlatformConfig& c) { return c.gameAnalytics.abTestingVariantId; });
    }
    Trace::Write("gameanalytics", "GetABTestingVariantId", Json::array({id}));
    return id;
}

void GameAnalytics::SetCustomDimension01(const std::string& dimension) {
    Send("SetCustomDimension01", Json::array({dimension}));
}

void GameAnalytics::NewDesignEvent(const std::string& eventName) {
    Send("NewDesignEvent", Json::array({eventName}));
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, float value) {
    // The overloads share one call name in the trace and differ by array length: one element for
    // the name alone, two with a value, three with custom fields.
    Send("NewDesignEvent", Json::array({eventName, value}));
}

void GameAnalytics::NewDesignEvent(const std::string& eventName, const nlohmann::ordered_json& customFields,
                                   bool mergeFields) {
    // The fields are nested as JSON, not as text, and mergeFields is only recorded; no merging
    // happens here.
    Send("NewDesignEvent", Json::array({eventName, customFields, mergeFields}));
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) {
    Send("NewProgressionEvent", Json::array({ToString(status), progression01}));
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                        int score) {
    Send("NewProgressionEvent", Json::array({ToString(status), progression01, score}));
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
    // The direction is carried by flowType alone; amount is passed on with whatever sign the
    // caller gave it.
    Send("NewResourceEvent", Json::array({ToString(flowType), currency, amount, itemType, itemId}));
}

void GameAnalytics::NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                               const std::string& itemType, const std::string& itemId,
                                               const std::string& cartType, const std::string& receipt,
                                               const std::string& signature) {
    Send("NewBusinessEventGooglePlay",
         Json::array({currency, amount, itemType, itemId, cartType, receipt, signature}));
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement) {
    Send("NewAdEvent", Json::array({ToString(action), ToString(adType), adSdkName, adPlacement}));
}

void GameAnalytics::NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                               const std::string& adPlacement, GAAdError noAdReason) {
    // The reason is appended as a fifth element, so the first four keep the positions they have in
    // the overload without one.
    Send("NewAdEvent",
         Json::array({ToString(action), ToString(adType), adSdkName, adPlacement, ToString(noAdReason)}));
}

void GameAnalytics::SubscribeAdMobImpressions(const std::string& adUnitId,
                                              const std::shared_ptr<admob::BannerView>& ad) {
    // The label fixed here becomes the second element of both the subscription trace and each
    // later impression.
    Subscribe("Banner", adUnitId, ad);
}
void GameAnalytics::SubscribeAdMobImpressions(const std::string& adUnitId,
                                              const std::shared_ptr<admob::InterstitialAd>& ad) {
    Subscribe("Interstitial", adUnitId, ad);
}
void GameAnalytics::SubscribeAdMobImpressions(const std::string& adUnitId,
                                              const std::shared_ptr<admob::RewardedAd>& ad) {
    Subscribe("Rewarded", adUnitId, ad);
}
void GameAnalytics::SubscribeAdMobImpressions(const std::string& adUnitId,
                                              const std::shared_ptr<admob::AppOpenAd>& ad) {
    Subscribe("AppOpen", adUnitId, ad);
}

namespace detail {

void ResetGameAnalytics() {
    {
        std::lock_guard lock(G().mutex);
        G().initialized = false;
        G().remoteReady = false;
        G().warnedUninitialised = false;
    }
    // Cleared after the state lock has ended, so the event's own mutex is never taken inside it.
    // Handlers must be added again after a reset.
    GameAnalytics::OnRemoteConfigsUpdatedEvent().Clear();
}

void RemoteConfigsPushed() {
    // Before Initialize a push is ignored. Afterwards it marks the configs ready even if the
    // initial delay is still running, and the event is then raised again when that delay ends.
    if (!GameAnalytics::IsInitialized()) return;
    // Queued and not called directly, so the handlers run on the main thread whichever thread
    // pushed.
    Scheduler::OnMain(MarkReadyAndRaise);
}

}  // namespace detail
}  // namespace platform
