#pragma once
// Stand-in for the GameAnalytics SDK: events of every kind the game sends, custom dimension 01, remote
// configs and the A/B test. Initialize is idempotent; the first one makes the remote configs ready after the
// configured delay and raises the updated event on the main thread, as the real SDK does. Any thread may send
// events.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Event.h"
#include "platform/MobileAds.h"

namespace platform {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAResourceFlowType { Source, Sink };
enum class GAAdAction { Clicked, Show, FailedShow, Request };
enum class GAAdType { RewardedVideo, Interstitial, OfferWall, Banner, AppOpen };
enum class GAAdError { Offline, InternalError, InvalidRequest };

class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();

    // Raised on the main thread (inside Platform::Update) when the remote configs arrive.
    static Event<>& OnRemoteConfigsUpdatedEvent();
    // Not traced: read every frame.
    static bool IsRemoteConfigsReady();
    // The remote value, or `defaultValue` before the configs are ready or when the key is absent.
    static std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue);
    // Empty until the configs are ready.
    static std::string GetABTestingId();
    static std::string GetABTestingVariantId();

    static void SetCustomDimension01(const std::string& dimension);

    static void NewDesignEvent(const std::string& eventName);
    static void NewDesignEvent(const std::string& eventName, float value);
    // `customFields` is a JSON object sent with the event; `mergeFields` merges them with the global fields.
    static void NewDesignEvent(const std::string& eventName, const nlohmann::ordered_json& customFields,
                               bool mergeFields = false);
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01);
    static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01, int score);
    static void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    static void NewBusinessEventGooglePlay(const std::string& currency, int amount,
                                           const std::string& itemType, const std::string& itemId,
                                           const std::string& cartType, const std::string& receipt,
                                           const std::string& signature);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement);
    static void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                           const std::string& adPlacement, GAAdError noAdReason);

    // Impression-level revenue: each paid event of the ad is sent as an impression of `adUnitId`.
    static void SubscribeAdMobImpressions(const std::string& adUnitId,
                                          const std::shared_ptr<admob::BannerView>& ad);
    static void SubscribeAdMobImpressions(const std::string& adUnitId,
                                          const std::shared_ptr<admob::InterstitialAd>& ad);
    static void SubscribeAdMobImpressions(const std::string& adUnitId,
                                          const std::shared_ptr<admob::RewardedAd>& ad);
    static void SubscribeAdMobImpressions(const std::string& adUnitId,
                                          const std::shared_ptr<admob::AppOpenAd>& ad);
};

const char* ToString(GAProgressionStatus status);
const char* ToString(GAResourceFlowType flowType);
const char* ToString(GAAdAction action);
const char* ToString(GAAdType adType);
const char* ToString(GAAdError error);

}  // namespace platform
