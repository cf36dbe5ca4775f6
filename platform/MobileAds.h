#pragma once
// Stand-in for the AdMob mobile-ads SDK: initialisation, the app-state notifier, a banner view and
// interstitial, rewarded and app-open ads with their events, and the ad inspector. Like the real SDK, it
// calls back off the main thread (on the platform's worker): subscribers hand state changes to the main
// thread. Loads finish after the configured delay with the configured fill; shown ads go to the AdPresenter.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/AdPresenter.h"
#include "platform/Event.h"

namespace platform::admob {

struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    PrecisionType Precision = PrecisionType::Unknown;
    int64_t Value = 0;  // micro-units of the currency
    std::string CurrencyCode;
};
const char* PrecisionName(AdValue::PrecisionType precision);

class AdError {
public:
    AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}
    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    std::string ToString() const;

private:
    int code_;
    std::string message_;
};
class LoadAdError : public AdError {
public:
    using AdError::AdError;
};
class AdInspectorError : public AdError {
public:
    using AdError::AdError;
};

class ResponseInfo {
public:
    ResponseInfo(std::string responseId, std::string adUnitId)
        : responseId_(std::move(responseId)), adUnitId_(std::move(adUnitId)) {}
    const std::string& GetResponseId() const { return responseId_; }
    std::string ToString() const;

private:
    std::string responseId_;
    std::string adUnitId_;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

struct InitializationStatus {};  // the desktop SDK has no mediation adapters to report

class AdRequest {};

struct AdSize {
    int Width = 0;
    int Height = 0;
    static AdSize IABBanner() { return {320, 50}; }
};

enum class AdPosition { Bottom };
enum class AppState { Background, Foreground };

class MobileAds {
public:
    // Any thread. The completion arrives on the worker after the configured delay.
    static void Initialize(std::function<void(const InitializationStatus&)> onInitComplete);
    // Any thread. The completion arrives on the worker; an error when the SDK has not finished initialising.
    static void OpenAdInspector(
        std::function<void(const std::optional<AdInspectorError>&)> onAdInspectorClosed);
};

class AppStateEventNotifier {
public:
    // Raised on the worker when the app goes to the background or comes back
    // (Platform::NotifyApplicationPause).
    static Event<AppState>& AppStateChanged();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
    struct Key {
        explicit Key() = default;
    };

public:
    // A new view is visible; it shows an ad once one has loaded.
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    BannerView(Key, std::string adUnitId, AdSize size);
    ~BannerView();

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    const std::string& AdUnitId() const { return adUnitId_; }
    AdSize GetSize() const { return size_; }

    Event<LoadAdError> OnBannerAdLoadFailed;
    Event<AdValue> OnAdPaid;  // once per loaded ad, when it is first on screen
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;  // the click's landing page
    Event<> OnAdFullScreenContentClosed;

private:
    void Refresh();  // hands the visible state to the screen

    const std::string adUnitId_;
    const AdSize size_;
    mutable std::mutex mutex_;
    uint64_t source_ = 0;
    bool visible_ = true;
    bool loaded_ = false;
    bool paid_ = false;
    bool destroyed_ = false;
    uint64_t loadSerial_ = 0;
};

// What the three full-screen formats share.
class FullScreenAdBase : public std::enable_shared_from_this<FullScreenAdBase> {
protected:
    struct Key {
        explicit Key() = default;
    };

public:
    FullScreenAdBase(Key, AdKind kind, std::string adUnitId, std::string responseId);
    virtual ~FullScreenAdBase() = default;

    // Loaded, not shown yet and not destroyed. Not traced: backends poll it.
    bool CanShowAd() const;
    void Destroy();
    ResponseInfo GetResponseInfo() const { return ResponseInfo(responseId_, adUnitId_); }
    const std::string& AdUnitId() const { return adUnitId_; }
    AdKind Kind() const { return kind_; }

    Event<AdValue> OnAdPaid;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdError> OnAdFullScreenContentFailed;

protected:
    void ShowAd(std::function<void(const Reward&)> onUserEarnedReward);
    static const char* TypeName(AdKind kind);

private:
    const AdKind kind_;
    const std::string adUnitId_;
    const std::string responseId_;
    mutable std::mutex mutex_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAdBase {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;
    // Any thread. The callback arrives on the worker: an ad, or no ad and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    InterstitialAd(Key key, std::string adUnitId, std::string responseId)
        : FullScreenAdBase(key, AdKind::Interstitial, std::move(adUnitId), std::move(responseId)) {}
    void Show() { ShowAd(nullptr); }
};

class RewardedAd : public FullScreenAdBase {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    RewardedAd(Key key, std::string adUnitId, std::string responseId)
        : FullScreenAdBase(key, AdKind::Rewarded, std::move(adUnitId), std::move(responseId)) {}
    // The reward arrives on the worker, before the closed event, when the player has watched long enough.
    void Show(std::function<void(const Reward&)> onUserEarnedReward) {
        ShowAd(std::move(onUserEarnedReward));
    }
};

class AppOpenAd : public FullScreenAdBase {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback onLoaded);
    AppOpenAd(Key key, std::string adUnitId, std::string responseId)
        : FullScreenAdBase(key, AdKind::AppOpen, std::move(adUnitId), std::move(responseId)) {}
    void Show() { ShowAd(nullptr); }
};

}  // namespace platform::admob
