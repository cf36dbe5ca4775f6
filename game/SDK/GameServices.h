#pragma once
// The game's calls into ads and analytics: by default the ad facade (when attached), the partner tracker,
// GameAnalytics and Adjust. Tests record through a replacement (Set).
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGameServices {
public:
    virtual ~IGameServices() = default;
    // Partner tracker (level number as decimal text). May throw; callers guard each call.
    virtual void TrackGameLevelStart(const std::string& level);
    virtual void TrackGameLevelFailed(const std::string& level);
    virtual void TrackGameLevelSuccessful(const std::string& level);
    // GameAnalytics progression events ("Level_" + number).
    virtual void ProgressionStart(const std::string& name);
    virtual void ProgressionFail(const std::string& name);
    virtual void ProgressionComplete(const std::string& name);
    // Attribution: one level-up.
    virtual void AdjustTrackLevel();
    // The ad facade (AdsManager::Instance()); false when it has none (the interstitial is skipped).
    virtual bool HasAds();
    virtual void ShowInterstitial();
    // Firebase start-up: begins the dependency check.
    virtual void EnsureFirebaseInitialized();
    // The cross-promotion core's reward event: `handler` gets the amount texts of the claimed items, in list
    // order. The default has no cross-promotion and never calls it.
    using RewardHandler = std::function<void(const std::vector<std::string>& itemRewardNums)>;
    virtual void SubscribeCrossPromotionReward(RewardHandler handler);
    // The level the ad pacing's level gates see (nothing without a facade).
    virtual void SetAdsLevel(int level);
};

class GameServices {
public:
    static IGameServices& Get();
    // Replaces the implementation (nullptr restores the logging default).
    static void Set(std::shared_ptr<IGameServices> services);
};
