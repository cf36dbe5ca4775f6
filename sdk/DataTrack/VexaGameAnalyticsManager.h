#pragma once
// Level progress and ad revenue for the partner's tracking SDK (com.tarnix.track.TrackUtils over the Java
// bridge). Every report carries the package name and the advertising id, looked up once shortly after the
// tracker is created.
//
// The tracker object lives on the main thread: create it there (Instance) at start-up. Ad SDK threads reach
// it only through Published(), a shared reporter that stays valid even if the object goes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "platform/MobileAds.h"

namespace platform {
class AndroidJavaObject;
}

namespace VexaVesk::Analytics {

enum class AdSDK : int32_t { Max = 0, Admob = 1, VEXA = 2, Other = 3 };
enum class AdFormat : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, AppOpen = 3, Native = 4 };
enum class Currency : int32_t { USD = 0, USD_Cent = 1, Micro_USD = 2 };

// The thread-safe part of the tracker: what a report reads and the reports themselves. Any thread.
class VexaAnalyticsReporter {
public:
    static constexpr const char* kFallbackGAID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* kSentinelGAID = "3f9e27c1-0d84-4b6a-9c52-7e1b08d4f6a3";

    // Each returns true only when the report was handed to the partner's class.
    bool TrackGameLevelStart(const std::string& levelNumber);
    bool TrackGameLevelSuccessful(const std::string& levelNumber);
    bool TrackGameLevelFailed(const std::string& levelNumber);
    bool TrackAdExposeRevenue(AdSDK adSdk, AdFormat adFormat, const std::string& adPlacement, int revenue,
                              Currency currency);
    // The same report; empty when it went out, else why not.
    std::string TryTrackAdExposeRevenue(AdSDK adSdk, AdFormat adFormat, const std::string& adPlacement,
                                        int revenue, Currency currency);
    // The paid value as micro-dollars: "Report Revenue" when it went out, "Report Revenue Error:" when not.
    bool ReportAdmobRevenue(AdFormat adFormat, const std::string& adPlacement,
                            const platform::admob::AdValue& value);
    bool TrackAdmobAdRevenue(AdFormat adFormat, const std::string& adPlacement, int microUsdRevenue);

    void SetPackageName(const std::string& newPackageName);
    std::string PackageName() const;
    std::string GAID() const;
    bool IsInitialized() const { return isInitialized_.load(std::memory_order_acquire); }
    bool enableDebugLogs() const { return enableDebugLogs_.load(std::memory_order_relaxed); }
    void SetEnableDebugLogs(bool on) { enableDebugLogs_.store(on, std::memory_order_relaxed); }

    // The lookup's writes (main thread): the id first, then the flag that lets reports read it.
    void StoreGAID(const std::string& id);
    void MarkInitialized() { isInitialized_.store(true, std::memory_order_release); }

    void LogDebug(const std::string& message) const;
    static void LogError(const std::string& message);

private:
    enum class Level { Start, Successful, Failed };
    bool TrackLevel(Level level, const std::string& levelNumber);

    mutable std::mutex mutex_;
    std::string packageName_;
    std::string cachedGAID_;
    std::atomic<bool> isInitialized_{false};
    std::atomic<bool> enableDebugLogs_{true};
};

class VexaGameAnalyticsManager : public engine::Component {
public:
    static void Describe(engine::Fields<VexaGameAnalyticsManager>&) {}

    // Main thread: the live tracker, created (object "VexaGameAnalyticsManager", kept across scene loads)
    // when there is none. Any other thread gets null and an error line: use Published() there.
    static VexaGameAnalyticsManager* Instance();
    // Any thread: the live tracker's reporter; before one exists (or after it went) an idle reporter whose
    // reports are dropped as not initialised. Never null.
    static std::shared_ptr<VexaAnalyticsReporter> Published();

    bool TrackGameLevelStart(const std::string& levelNumber) {
        return reporter_->TrackGameLevelStart(levelNumber);
    }
    bool TrackGameLevelSuccessful(const std::string& levelNumber) {
        return reporter_->TrackGameLevelSuccessful(levelNumber);
    }
    bool TrackGameLevelFailed(const std::string& levelNumber) {
        return reporter_->TrackGameLevelFailed(levelNumber);
    }
    bool TrackGameLevelStart(int level) { return TrackGameLevelStart(std::to_string(level)); }
    bool TrackGameLevelSuccessful(int level) { return TrackGameLevelSuccessful(std::to_string(level)); }
    bool TrackGameLevelFailed(int level) { return TrackGameLevelFailed(std::to_string(level)); }
    bool TrackAdExposeRevenue(AdSDK adSdk, AdFormat adFormat, const std::string& adPlacement, int revenue,
                              Currency currency) {
        return reporter_->TrackAdExposeRevenue(adSdk, adFormat, adPlacement, revenue, currency);
    }
    bool ReportAdmobRevenue(AdFormat adFormat, const std::string& adPlacement,
                            const platform::admob::AdValue& value) {
        return reporter_->ReportAdmobRevenue(adFormat, adPlacement, value);
    }
    bool TrackAdmobAdRevenue(AdFormat adFormat, const std::string& adPlacement, int microUsdRevenue) {
        return reporter_->TrackAdmobAdRevenue(adFormat, adPlacement, microUsdRevenue);
    }
    void SetPackageName(const std::string& newPackageName) { reporter_->SetPackageName(newPackageName); }

    std::string PackageName() const { return reporter_->PackageName(); }
    std::string GAID() const { return reporter_->GAID(); }
    bool IsInitialized() const { return reporter_->IsInitialized(); }
    bool enableDebugLogs() const { return reporter_->enableDebugLogs(); }
    void SetEnableDebugLogs(bool on) { reporter_->SetEnableDebugLogs(on); }
    static bool IsNetworkAvailable();

    // Texts sent to the partner SDK.
    static std::string GetAdSdkString(AdSDK adSdk);
    static std::string GetAdFormatString(AdFormat adFormat);
    static std::string GetCurrencyString(Currency currency);
    // The paid value in the partner call's 32-bit revenue: micro-units as they are (publisher-provided values
    // divided by 1000), clamped with a warning when they do not fit; 0 for an unknown precision.
    static int RevenueFromPaidValue(const platform::admob::AdValue& value);
    // An advertising id as debug lines show it: its first 8 characters and its length.
    static std::string MaskId(const std::string& id);

    // Tests: forget the instance and the published reporter.
    static void ResetForTests();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitializeAnalytics();
    engine::Routine InitializeGAIDAsync();
    void GetGAID();
    bool TryGetRealGoogleAdID();
    bool IsGooglePlayServicesAvailable(const platform::AndroidJavaObject& activity);
    bool HasAdIdPermission(const platform::AndroidJavaObject& activity);
    bool GetGoogleAdvertisingId(const platform::AndroidJavaObject& activity);
    void LogDebug(const std::string& message) const { reporter_->LogDebug(message); }
    static void LogError(const std::string& message) { VexaAnalyticsReporter::LogError(message); }

    static inline engine::Ref<VexaGameAnalyticsManager> _instance;
    std::shared_ptr<VexaAnalyticsReporter> reporter_ = std::make_shared<VexaAnalyticsReporter>();
};

}  // namespace VexaVesk::Analytics
