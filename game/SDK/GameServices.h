#pragma once
// The game's calls into ads and analytics. The default reaches the ad facade when one is attached and logs
// the analytics reports; the SDK layer's trackers replace it (Set) once they exist, and tests record through
// it.
#include <memory>
#include <string>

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
};

class GameServices {
public:
    static IGameServices& Get();
    // Replaces the implementation (nullptr restores the logging default).
    static void Set(std::shared_ptr<IGameServices> services);
};
