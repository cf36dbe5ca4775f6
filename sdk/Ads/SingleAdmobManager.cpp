/*
 * Passes ad requests on to Java objects that are gathered step by step: Init makes the class
 * wrappers and reads the activity, InitSDK uses them to start the manager, and SetCallBack fetches
 * the ad singletons. The load and show methods then call those singletons directly, without a
 * readiness test.
 */
#include "sdk/Ads/SingleAdmobManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "sdk/Ads/OverseasAdsSdk.h"

using engine::Log;
using platform::AndroidJavaClass;
using platform::AndroidJavaObject;

const AndroidJavaClass& SingleAdmobManager::Opened(const std::optional<AndroidJavaClass>& cls) {
    // Reading an empty optional would be undefined behaviour; this turns a missed Init into an
    // exception that names it.
    if (!cls) throw std::logic_error("SingleAdmobManager: Init has not run");
    return *cls;
}

void SingleAdmobManager::Init() {
    Singleton::Init();
    _adManagerClass.emplace(AdsManagerClassName);
    _interstitialClass.emplace(InterstitialClassName);
    _rewardedClass.emplace(RewardedClassName);
    Log::Info("_interstitialClass: " + _interstitialClass->ToString() +
              "   ClassName :  " + AdsManagerClassName);
    Log::Info("_rewardedClass: " + _rewardedClass->ToString() + "   ClassName :  " + RewardedClassName);
    // A failed lookup does not stop Init: it leaves a null object, which InitSDK is the first to
    // call.
    _activity = GetActivity();
}

AndroidJavaObject SingleAdmobManager::GetActivity() {
    return SDPackage::OverseasAdsSdk::GetActivity();  // the same lookup and error line
}

void SingleAdmobManager::InitSDK() {
    _adManagerObject = Opened(_adManagerClass).GetStatic<AndroidJavaObject>("Instance");
    _adManagerObject.Call("Init", _activity.Call<AndroidJavaObject>("getApplicationContext"));
}

void SingleAdmobManager::SetCallBack() {
    _interstitialObject = Opened(_interstitialClass).CallStatic<AndroidJavaObject>("GetInstance");
    _rewardedObject = Opened(_rewardedClass).CallStatic<AndroidJavaObject>("GetInstance");
    Log::Info("_interstitialObject: " + _interstitialObject.ToString() +
              "   _rewardedObject:  " + _rewardedObject.ToString());
    interstitialCallBack = std::make_shared<AdmobCallBack>();
    // The proxy is set before the bridge's Init, so events raised during Init can reach it.
    // Running SetCallBack again makes new proxies and carries nothing over from the old ones.
    _interstitialObject.Call("SetCallback", interstitialCallBack);
    // The unit ids are read at this step, so both must be filled in before SetCallBack; a later
    // change is not passed on.
    _interstitialObject.Call("Init", _activity, interstitialUnitId);
    Log::Info("_interstitialObject Init Over");
    rewardCallBack = std::make_shared<AdmobCallBack>();
    _rewardedObject.Call("SetCallback", rewardCallBack);
    _rewardedObject.Call("Init", _activity, rewawrdUnitId);
    Log::Info("_rewardedObject Init Over");
}

void SingleAdmobManager::LoadReward() {
    _rewardedObject.Call("LoadAd");
}

void SingleAdmobManager::LoadInterstitial() {
    _interstitialObject.Call("LoadAds");
}

void SingleAdmobManager::ShowReward() {
    _rewardedObject.Call("ShowReward");
}

void SingleAdmobManager::ShowInterstitial() {
    _interstitialObject.Call("ShowInterstitial");
}
