/*
 * Routes the game's ad and analytics calls through one replaceable object. GameServices::Get()
 * returns whatever Slot() holds at that moment, and Set swaps it, so callers should go through
 * Get() each time. The IGameServices methods here are the default behaviour, each handing its call
 * to one SDK; a replacement overrides those it wants to intercept.
 */
#include "game/SDK/GameServices.h"

#include "crosspromotion/Core/CrossPromotionCore.h"
#include "platform/GameAnalytics.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/DataTrack/AdjustTrack.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"
#include "sdk/Firebase/FirebaseAutoInitializer.h"

namespace {
// Created on first use, which makes it independent of static initialisation order. The pointer is
// never null, because Set turns nullptr into a new default; Get dereferences it on that ground.
std::shared_ptr<IGameServices>& Slot() {
    static std::shared_ptr<IGameServices> services = std::make_shared<IGameServices>();
    return services;
}
}  // namespace

// The partner tracker reports its own failures; a dropped report is not an exception here.
void IGameServices::TrackGameLevelStart(const std::string& level) {
    VexaVesk::Analytics::VexaGameAnalyticsManager::Instance()->TrackGameLevelStart(level);
}
void IGameServices::TrackGameLevelFailed(const std::string& level) {
    VexaVesk::Analytics::VexaGameAnalyticsManager::Instance()->TrackGameLevelFailed(level);
}
void IGameServices::TrackGameLevelSuccessful(const std::string& level) {
    VexaVesk::Analytics::VexaGameAnalyticsManager::Instance()->TrackGameLevelSuccessful(level);
}
void IGameServices::ProgressionStart(const std::string& name) {
    platform::GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Start, name);
}
void IGameServices::ProgressionFail(const std::string& name) {
    platform::GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Fail, name);
}
void IGameServices::ProgressionComplete(const std::string& name) {
    platform::GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Complete, name);
}
void IGameServices::AdjustTrackLevel() {
    SDPackage::AdjustTrack::TrackLevel();
}
bool IGameServices::HasAds() {
    // Tells whether the facade exists, not whether an ad is ready to show.
    return AdsManager::Instance() != nullptr;
}
void IGameServices::ShowInterstitial() {
    if (auto* ads = AdsManager::Instance()) ads->ShowInterstitial();
}
void IGameServices::SetAdsLevel(int level) {
    if (auto* ads = AdsManager::Instance()) ads->SetCurrentLevel(level);
}

void IGameServices::EnsureFirebaseInitialized() {
    FirebaseAutoInitializer::EnsureInitialized();
}
// The latest handler wins: each call replaces the one in the shared slot, while the core keeps
// calling the same relay.
void IGameServices::SubscribeCrossPromotionReward(RewardHandler handler) {
    using CrossPromotion::Core::CrossPromotionCore;
    using CrossPromotion::UI::RewardItemConfig;
    auto* core = CrossPromotionCore::Instance();
    // Without a core the handler is not stored either, so the caller has to subscribe again once
    // there is one.
    if (core == nullptr) return;
    // One relay per process, subscribed once per core: the game scene subscribes each time it is built, and a
    // second subscription would pay a claim twice.
    static auto slot = std::make_shared<RewardHandler>();
    // Static, so that Remove below gets the same action that an earlier call added. It shares
    // ownership of the slot and reads the handler at the time of the claim, so it needs no
    // rebuilding when the handler changes.
    static engine::Action<std::vector<RewardItemConfig>> relay =
        [target = slot](std::vector<RewardItemConfig> items) {
            // An empty handler may have been stored, and calling an empty std::function throws.
            if (!*target) return;
            // Two items with the amounts "50" and "10" reach the handler as {"50", "10"}; the
            // texts are not parsed or summed here.
            std::vector<std::string> amounts;
            amounts.reserve(items.size());
            for (const auto& item : items)
                amounts.push_back(item.itemRewardNum);
            (*target)(amounts);
        };
    *slot = std::move(handler);
    // Removing first keeps the count at one: after three scene builds on the same core the relay
    // is still subscribed once. On a new core there is nothing to remove and it is simply added.
    core->OnGetReward.Remove(relay);
    core->OnGetReward.Add(relay);
}

// The reference is good only until the next Set, which may destroy the object behind it, so it
// should not be stored.
IGameServices& GameServices::Get() {
    return *Slot();
}

void GameServices::Set(std::shared_ptr<IGameServices> services) {
    Slot() = services ? std::move(services) : std::make_shared<IGameServices>();
}
