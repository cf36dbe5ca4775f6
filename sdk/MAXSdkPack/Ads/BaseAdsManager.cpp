/*
 * Keeps one registered ad manager, loads its pacing values from remote config and runs the
 * forced-interstitial countdown. Awake registers the instance and reads the config before InitSDK,
 * so an override of InitSDK already sees the loaded values. The pacing values and the pending
 * reward type are static, shared by the whole class, while the countdown state belongs to the
 * instance. Each countdown starts its successor, so the chain goes on until stopForceInterstitial
 * ends it.
 */
#include "sdk/MAXSdkPack/Ads/BaseAdsManager.h"

#include <charconv>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "platform/GameAnalytics.h"
#include "sdk/Ads/AdsManager.h"

using engine::Log;

namespace {

std::string Trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = text.find_last_not_of(" \t\r\n");
    return text.substr(b, e - b + 1);
}

// A finite number, as the remote config writes it ("25", "2.5").
bool TryParseFloat(const std::string& text, float& out) {
    std::string t = Trim(text);
    // std::from_chars accepts neither leading spaces nor a plus sign, so both are removed first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up, so "25s" fails. The isfinite test is needed because
    // from_chars also reads "inf" and "nan". On failure out is left untouched.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Shortest text that reads back as the same float: 25 as "25", 2.5 as "2.5".
std::string FloatText(float v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("NaN");
}

std::string Remote(const char* key, const char* fallback) {
    return platform::GameAnalytics::GetRemoteConfigsValueAsString(key, fallback);
}

// Leaves into as it was when the text is not a whole number, so "2.5" is refused here although
// TryParseFloat would take it.
void ReadInt(const char* key, const char* fallback, float& into) {
    int value = 0;
    std::string text = Remote(key, fallback);
    if (AdsManager::TryParseInt(text, value)) {
        into = static_cast<float>(value);
    } else {
        Log::Warning(std::string("BaseAdsManager: remote \"") + key + "\" is not a whole number (\"" + text +
                     "\"); keeping " + FloatText(into));
    }
}

}  // namespace

void BaseAdsManager::ResetForTests() {
    instance_ = nullptr;
    INTER_ADS = 25;
    START_ADS_LV = 3;
    AFK_ADS = 30;
    FORCE_ADS = 180;
    rewardType = RewardType::Null;
}

void BaseAdsManager::Awake() {
    // A second instance is switched off and destroyed before it touches the frame rate, analytics
    // or the SDK.
    if (instance_ && instance_.get() != this) {
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::Time::SetTargetFrameRate(60);
    platform::GameAnalytics::Initialize();
    MyOnRemoteConfigsUpdateFunction();
    InitSDK();
    engine::DontDestroyOnLoad(&gameObject());
    Log::Info("Base Ads Manager Init Success!");
}

void BaseAdsManager::Start() {
    originTimeScale = engine::Time::timeScale();
}

void BaseAdsManager::OnDestroy() {
    // A duplicate destroyed by Awake also gets here; the test stops it from unregistering the real
    // instance.
    if (instance_.get() == this) instance_ = nullptr;
}

void BaseAdsManager::MyOnRemoteConfigsUpdateFunction() {
    std::string inter = Remote("INTER_ADS", "25");
    if (!TryParseFloat(inter, INTER_ADS)) {
        Log::Warning("BaseAdsManager: remote \"INTER_ADS\" is not a number (\"" + inter + "\"); keeping " +
                     FloatText(INTER_ADS));
    }
    // ReadInt writes a float, so the int goes through a temporary: remote "3" becomes 3.0 and then
    // 3 again.
    float startLevel = static_cast<float>(START_ADS_LV);
    ReadInt("START_ADS_LV", "3", startLevel);
    START_ADS_LV = static_cast<int>(startLevel);
    // The fallbacks "20" and "15" differ from the initial 30 and 180. The initial values survive
    // only when the returned text cannot be parsed.
    ReadInt("AFK_ADS", "20", AFK_ADS);
    ReadInt("FORCE_ADS", "15", FORCE_ADS);
    Log::Info(FloatText(INTER_ADS) + "_" + std::to_string(START_ADS_LV));
    Log::Info(FloatText(AFK_ADS) + "_" + FloatText(FORCE_ADS));
}

std::string BaseAdsManager::GetGAPlacementByRewardType() {
    switch (rewardType) {
        case RewardType::GetMoney:
            return "Get_Money";
        case RewardType::DoubleMoney:
            return "Double_Money";
        case RewardType::SkipLevel:
            return "Skip_Level";
        case RewardType::Test:
            return "Test";
        default:
            return "";
    }
}

void BaseAdsManager::ShowRewardAds(RewardType rType, std::function<void()> p) {
    // Callback and type are stored before PlayerRewardAds, so an override can use both, and
    // GetGAPlacementByRewardType already answers for this reward. A new request replaces the
    // previous callback.
    rewardCallback = std::move(p);
    rewardType = rType;
    PlayerRewardAds();
}

void BaseAdsManager::StopTime() {
    engine::Time::SetTimeScale(0);
    engine::Audio::SetPaused(true);
}

void BaseAdsManager::ResetTime() {
    // Goes back to the scale recorded in Start, not to the one in force when StopTime was called.
    engine::Time::SetTimeScale(originTimeScale);
    engine::Audio::SetPaused(false);
}

void BaseAdsManager::OnApplicationPauseOnAds(bool isPaused) {
    engine::Time::SetTimeScale(isPaused ? 0 : originTimeScale);
    engine::Audio::SetPaused(isPaused);
}

void BaseAdsManager::showForceInterstitial() {
    if (crunning) return;
    ForceInter = StartCoroutine(ForceInterstitialCountDown());
}

void BaseAdsManager::stopForceInterstitial() {
    // A stopped routine never reaches its own resets of crunning, so it is cleared here; otherwise
    // showForceInterstitial would refuse to start again.
    crunning = false;
    StopCoroutine(ForceInter);
}

engine::Routine BaseAdsManager::ForceInterstitialCountDown() {
    crunning = true;
    float t = 0;
    bool shown = false;
    bool adShown = false;
    engine::Ref<engine::Object> countDown;
    if (engine::Object* panel = engine::Object::Find("CountDown")) {
        if (engine::Transform* view = panel->transform().Find("CountDown")) countDown = &view->gameObject();
    }
    if (!countDown && !warnedNoCountDown_) {
        warnedNoCountDown_ = true;
        Log::Warning(
            "BaseAdsManager: no \"CountDown/CountDown\" panel in the scene; the countdown runs unseen");
    }
    while (t < FORCE_ADS) {
        t += engine::Time::deltaTime();
        // With FORCE_ADS at 15 the panel appears once t passes 10. With 5 or less it appears on
        // the first step.
        if (!shown && t > FORCE_ADS - 5) {
            shown = true;
            countDownShown_ = true;
            if (countDown) countDown->SetActive(true);
        }
        if (t > FORCE_ADS - 5) {
            // The interstitial is out and the next countdown may own the panel, so this routine
            // just lets its last tenth of a second run out without drawing.
            if (adShown) {
                co_await engine::NextFrame{};
                continue;
            }
            // With FORCE_ADS at 15 and t at 12.5, left is 2.5: the text shows 3 and the image is
            // half filled.
            float left = FORCE_ADS - t;
            engine::Transform* view = countDown ? &countDown->transform() : nullptr;
            // The panel's layout is fixed by position: the number is the second child of the
            // second child, the fill image the first child. The counts are checked before
            // indexing, so a panel built differently is simply not updated.
            if (view != nullptr && view->childCount() > 1 && view->GetChild(1)->childCount() > 1) {
                if (auto* text =
                        view->GetChild(1)->GetChild(1)->gameObject().GetComponent<engine::ui::Text>())
                    text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
            }
            if (view != nullptr && view->childCount() > 0) {
                if (auto* image = view->GetChild(0)->gameObject().GetComponent<engine::ui::Image>())
                    image->SetFillAmount(1 - left / 5);
            }
        }
        // A long frame can jump past the end, say from 9 to 16 of 15. The test still holds in that
        // step, so the interstitial is not missed.
        if (!adShown && t > FORCE_ADS - 0.1f) {
            adShown = true;
            countDownShown_ = false;
            if (countDown) countDown->SetActive(false);
            // Must be cleared before showForceInterstitial, which returns at once while crunning
            // is set.
            crunning = false;
            ShowInterstitial();
            showForceInterstitial();  // the next countdown starts in this very step
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }
    // A countdown of no length ends without its interstitial: let a later request start another.
    if (!adShown) crunning = false;
    co_await engine::NextFrame{};
}
