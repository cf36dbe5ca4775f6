/*
 * Connects the game to one ad backend. Awake claims the single active facade, hands the shared
 * settings to AdsLogic and subscribes to remote config; BuildMainSdk creates the backend in a
 * separate, later step. Banner, reward and level calls record their state in AdsLogic first, and
 * show requests reach the backend only if one exists. Remote values go into the settings object
 * that Awake gave AdsLogic, so the pacing checks see them without another call. Update drives the
 * AdsLogic clocks and queue.
 */
#include "sdk/Ads/AdsManager.h"

#include <cctype>
#include <charconv>
#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "platform/GameAnalytics.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsStore.h"
#include "sdk/Ads/OverseasAdsSdk.h"
#include "sdk/Ads/TestAdsSdk.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"

using engine::Log;
using SDPackage::AdsLogic;

namespace {

// The backend class of a platform; null for platforms that use the test backend.
std::unique_ptr<SDPackage::IAdsSDK> MakeBackend(AdsPlatform platform,
                                                const std::shared_ptr<SDPackage::AdsInfoSetting>& setting) {
    // The factory is asked first whatever the platform is, so it can replace the Overseas class
    // too; a null answer falls through to the switch.
    if (AdsManager::backendFactory) {
        if (auto built = AdsManager::backendFactory(platform, setting)) return built;
    }
    switch (platform) {
        case AdsPlatform::Overseas:
            return std::make_unique<SDPackage::OverseasAdsSdk>(setting);
        case AdsPlatform::Admob:  // built by the registered factory (the AdMob backend), else the test one
        default:
            return nullptr;
    }
}

}  // namespace

// Trims blanks at both ends and parses the rest: " +30 " gives 30, while "", "30s" and "3.5" fail.
// The output is written only on success.
bool AdsManager::TryParseInt(const std::string& text, int& out) {
    size_t b = 0, e = text.size();
    // The cast matters because isspace is undefined for negative char values, which non-ASCII text
    // can produce.
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    // from_chars takes a minus but no plus, so the plus is skipped by hand. Without the digit test
    // after it, "+-5" would be read as -5.
    if (b < e && text[b] == '+') {
        ++b;
        if (b == e || !std::isdigit(static_cast<unsigned char>(text[b]))) return false;
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // An overflow is reported in ec. The pointer test rejects trailing text, as from_chars would
    // stop after the 12 in "12abc" and report success.
    if (ec != std::errc() || ptr != text.data() + e) return false;
    out = value;
    return true;
}

void AdsManager::Awake() {
    Log::Info("Initializing AdsManager");
    // The early return leaves active_ false, and the lifecycle methods and BuildMainSdk test that
    // flag before doing work.
    if (_instance) {
        Log::Warning("AdsManager: another facade is already active; this one stays idle");
        return;
    }
    _instance = engine::Ref<AdsManager>(this);
    active_ = true;
    engine::DontDestroyOnLoad(&gameObject());

    platform::GameAnalytics::Initialize();
    // Has to precede the subscription and the direct call at the end, because
    // OnRemoteConfigsUpdate dereferences this pointer.
    _adsInfoSetting = SDPackage::AdsInfoBase::Setting();
    AdsLogic::OnInit(_adsInfoSetting);
    remoteConfigsSubscription_ =
        platform::GameAnalytics::OnRemoteConfigsUpdatedEvent().Add([this] { OnRemoteConfigsUpdate(); });

    if (partnerTrackerSetup) {
        engine::Guard("[VEXA Analytics] VexaGameAnalyticsManager 初始化失败: ", [&] {
            partnerTrackerSetup(SDPackage::AdsStore::AppIdentifier());
            Log::Info("[VEXA Analytics] VexaGameAnalyticsManager 初始化成功");
        });
    }

    // Run once by hand, so values that are already available do not have to wait for an update
    // event.
    OnRemoteConfigsUpdate();
}

void AdsManager::Start() {
    if (!active_) return;
    waitingFirstScene_ = true;
    engine::SceneManager::sceneLoaded().Add(engine::Bind(this, &AdsManager::OnFirstSceneLoad));
}

void AdsManager::OnFirstSceneLoad(engine::Scene& /*scene*/) {
    // Starts the app-open block, if the setting asks for protection; OnApplicationPause lifts it
    // on a resume.
    AdsLogic::ExperienceProtection(false);
    ShowBanner(true);
    waitingFirstScene_ = false;
    engine::SceneManager::sceneLoaded().Remove(engine::Bind(this, &AdsManager::OnFirstSceneLoad));
}

void AdsManager::OnDestroy() {
    // Both tests are false on an idle facade, which never subscribed, so it removes nothing.
    if (waitingFirstScene_)
        engine::SceneManager::sceneLoaded().Remove(engine::Bind(this, &AdsManager::OnFirstSceneLoad));
    if (remoteConfigsSubscription_ != 0)
        platform::GameAnalytics::OnRemoteConfigsUpdatedEvent().Remove(remoteConfigsSubscription_);
}

void AdsManager::Update() {
    if (!active_) return;
    AdsLogic::OnUpdate(engine::Time::deltaTime());
    // Polled each frame so the pattern is picked up once the configs are ready, even without an
    // event; after that the call returns at its first test.
    ReadOpenAdsPattern();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (!active_) return;
    if (_mainAdsSDK) _mainAdsSDK->PauseState(paused);
    Log::Info("remotConfigState : " + remotConfigState);
    if (!paused && remotConfigState == "1") {
        AdsLogic::GameTimeSaver();
        // The block is lifted before the request, since AppOpenCheck fails while it is set.
        AdsLogic::ExperienceProtection(true);
        ShowAppOpen(true);
    }
}

void AdsManager::OnRemoteConfigsUpdate() {
    if (!active_) return;
    struct Key {
        const char* name;
        int SDPackage::AdsInfoSetting::*field;
    };
    static constexpr Key kKeys[] = {
        {"INTER_ADS", &SDPackage::AdsInfoSetting::interstitialAdsCd},
        {"BANNER_ADS", &SDPackage::AdsInfoSetting::bannerShowCd},
        {"FRESHMAN_INTER", &SDPackage::AdsInfoSetting::freshmanInterAdsCd},
        {"INTER_START", &SDPackage::AdsInfoSetting::interstitialAdsStartLevel},
        {"BANNER_START", &SDPackage::AdsInfoSetting::bannerAdsStartLevel},
        {"APPOPEN_START", &SDPackage::AdsInfoSetting::appOpenAdsStartLevel},
        {"INTER_SECOND", &SDPackage::AdsInfoSetting::interstitialAdsSecondLevel},
    };
    auto& setting = *_adsInfoSetting;
    for (const Key& k : kKeys) {
        // The current value is passed as the fallback: if INTER_ADS is absent and the field holds
        // 30, "30" comes back and nothing changes. Text that does not parse also leaves the field
        // as it is.
        std::string text =
            platform::GameAnalytics::GetRemoteConfigsValueAsString(k.name, std::to_string(setting.*k.field));
        int value = 0;
        if (TryParseInt(text, value)) setting.*k.field = value;
    }

    Log::Info("Send Message To GameAnalytics For SetCustomDimension01");
    platform::GameAnalytics::SetCustomDimension01(_abTestMode != 0 ? "Normal" : "Special");
    Log::Info("Finish Send Message To GameAnalytics For SetCustomDimension01");

    ReadOpenAdsPattern();
}

void AdsManager::ReadOpenAdsPattern() {
    // isRemoteReady works as a latch: the pattern is read once, and later config updates do not
    // change it on this facade.
    if (isRemoteReady || !platform::GameAnalytics::IsRemoteConfigsReady()) return;
    remotConfigState = platform::GameAnalytics::GetRemoteConfigsValueAsString("openAdsPattern", "1");
    isRemoteReady = true;
    Log::Info("Finish GetGARemote Config");
}

void AdsManager::BuildMainSdk() {
    // MakeBackend passes on _adsInfoSetting, which Awake fills only for the active facade.
    if (!active_) {
        Log::Warning("AdsManager: an idle facade builds no ad backend");
        return;
    }
    if (auto built = MakeBackend(platform, _adsInfoSetting)) _mainAdsSDK = std::move(built);
    if (!_mainAdsSDK) _mainAdsSDK = std::make_unique<SDPackage::TestAdsSdk>();
    _mainAdsSDK->OnInit();
}

void AdsManager::SetPlatform(AdsPlatform newPlatform) {
    // Naming the current platform builds nothing, so the first backend has to come from
    // BuildMainSdk: a fresh facade already stands at Max.
    if (newPlatform == platform) return;
    platform = newPlatform;
    BuildMainSdk();
}

void AdsManager::LoadAdsSetting() {
    _adsInfoSetting = SDPackage::AdsInfoBase::Setting();
}

void AdsManager::ShowInterstitial() {
    if (_mainAdsSDK) _mainAdsSDK->ShowInterstitial();
}

void AdsManager::ShowReward(AdsRewardType type, std::function<void()> callback, bool /*useTicket*/) {
    // The pending type first: an SDK may report the ad's opening from its own thread before ShowReward
    // returns, and its analytics read the type then.
    AdsLogic::SetReward(std::move(callback), type);
    if (_mainAdsSDK) _mainAdsSDK->ShowReward();
}

void AdsManager::ShowBanner(bool show) {
    // Recorded before the backend is called, because the backend decides through BannerCheck,
    // which reads this condition.
    AdsLogic::NormalBannerCondition(show);
    if (_mainAdsSDK) _mainAdsSDK->ShowBanner();
}

void AdsManager::PreinstallShowBanner(bool show) {
    // BannerCheck looks at this condition only when preinstalledSp is set; otherwise the normal
    // one decides alone.
    AdsLogic::PreinstallBannerCondition(show);
    if (_mainAdsSDK) _mainAdsSDK->ShowBanner();
}

void AdsManager::ShowAppOpen(bool forceShow) {
    if (_mainAdsSDK) _mainAdsSDK->ShowAppOpen(forceShow);
}

bool AdsManager::RewardAdsIsReady() {
    return _mainAdsSDK && _mainAdsSDK->RewardAdsReady();
}

void AdsManager::SetCurrentLevel(int level) {
    // The memory copy serves the checks of this run, the stored one is what OnInit loads in the
    // next.
    AdsLogic::SetLevel(level);
    SDPackage::AdsStore::SaveCurrentLevel(level);
}

void AdsManager::ShowForceInterstitial() {
    SDPackage::ForceInterstitialHelper::StartCountDown();
}

void AdsManager::StopForceInterstitial() {
    SDPackage::ForceInterstitialHelper::StopCountDown();
}
