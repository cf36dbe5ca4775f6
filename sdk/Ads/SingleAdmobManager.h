#pragma once
// Drives the maker's older AdMob bridge (com.corvanta.admobads) directly: a manager initialised with the
// application context and two singletons, interstitial and rewarded, each given a callback proxy, an
// activity and a unit id, then loaded and shown on request. Nothing in the game uses it; the facade is the
// live ad layer.
//
// Call Init, InitSDK and SetCallBack in that order, on the main thread. Only GetActivity catches: a failing
// Java call, or a call before its set-up step, throws to the caller.
#include <memory>
#include <optional>
#include <string>

#include "basespace/Singleton.h"
#include "platform/java/AndroidJava.h"
#include "sdk/Ads/AdmobCallBack.h"

class SingleAdmobManager : public BaseSpace::Singleton<SingleAdmobManager> {
public:
    std::string rewawrdUnitId;
    std::string interstitialUnitId;

    // The base's Init first, then the bridge's class wrappers and the host activity.
    void Init() override;
    // The host activity, or a null object (logged) when it cannot be read.
    platform::AndroidJavaObject GetActivity();
    void InitSDK();
    void SetCallBack();
    void LoadReward();
    void LoadInterstitial();
    void ShowReward();
    void ShowInterstitial();

    // The proxies given to the bridge by SetCallBack; null before it.
    std::shared_ptr<AdmobCallBack> interstitialCallBack;
    std::shared_ptr<AdmobCallBack> rewardCallBack;

private:
    friend class BaseSpace::Singleton<SingleAdmobManager>;
    SingleAdmobManager() = default;

    static constexpr const char* PackageName = "com.corvanta.admobads";
    static constexpr const char* AdsManagerClassName = "com.corvanta.admobads.AdmobAdsManager";
    static constexpr const char* InterstitialClassName = "com.corvanta.admobads.InterstitialAds";
    static constexpr const char* RewardedClassName = "com.corvanta.admobads.RewardedAds";

    // A class wrapper made by Init; throws std::logic_error before Init.
    static const platform::AndroidJavaClass& Opened(const std::optional<platform::AndroidJavaClass>& cls);

    std::optional<platform::AndroidJavaClass> _adManagerClass;
    std::optional<platform::AndroidJavaClass> _interstitialClass;
    std::optional<platform::AndroidJavaClass> _rewardedClass;
    platform::AndroidJavaObject _adManagerObject;
    platform::AndroidJavaObject _interstitialObject;
    platform::AndroidJavaObject _rewardedObject;
    platform::AndroidJavaObject _activity;
};
