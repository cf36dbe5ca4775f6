/*
 * Runs the win screen from the reward to the next level. Show draws the reward and opens the
 * panel; Claim or FiveTimesReward pays it, and isClick lets just one of them through per Show.
 * FlyCoins then starts the coin flight, or a timed fallback to DelayNext, which advances the game
 * and hides the panel. Money is saved at payment, before the coins fly.
 */
#include "game/Panel/EndPanel.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/Game/GameManager.h"
#include "game/Panel/ShowMoney.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsManager.h"

namespace {
std::string LevelName() {
    return "Level_" + std::to_string(UserData::Instance().data.currentLevel);
}

void Complete() {
    // An analytics call that throws a std::exception is logged and dropped, so it does not break
    // off the button press that led here.
    try {
        GameServices::Get().ProgressionComplete(LevelName());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameAnalytics progression error: ") + e.what());
    }
}

// Skipped while no ad facade is attached.
void Interstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}
}  // namespace

int EndPanel::RandomBase() {
    return engine::Random::Range(10, 13);
}

void EndPanel::Start() {
    childImages = frame ? panelfx::CollectImages(frame->gameObject()) : panelfx::Images{};
    if (nowMoney) nowMoney->SetText(std::to_string(UserData::Instance().data.currentMoney));
    // Just a first filling: Show draws again and overwrites this text with the amount that is
    // paid.
    if (rewardMoney) rewardMoney->SetText(std::to_string(RandomBase()));
    if (btnClaim) btnClaim->onClick.Add(engine::Bind(this, &EndPanel::Claim));
    if (btnAds) btnAds->onClick.Add(engine::Bind(this, &EndPanel::FiveTimes));
    gameObject().SetActive(false);
}

void EndPanel::Update() {
    if (bgLight) {
        engine::Vec3 e = bgLight->localEulerAngles();
        // Scaled by the frame time, the light turns 20 degrees a second, a full turn in 18 s at
        // any frame rate.
        bgLight->SetLocalEulerAngles({e.x, e.y, e.z - 20 * engine::Time::deltaTime()});
    }
}

void EndPanel::Show() {
    ++showCount;
    int coins = GameManager::instance ? GameManager::instance->collectCoinNum : 0;
    int64_t r = static_cast<int64_t>(RandomBase()) + coins;
    // Capped so that five times the reward still fits an int: INT32_MAX / 5 is 429496729, and
    // times 5 that gives 2147483645.
    reward = static_cast<int>(std::min<int64_t>(r, INT32_MAX / 5));
    engine::Log::Info("EndPanel.Show: level " + std::to_string(UserData::Instance().data.currentLevel) +
                      " won, coins " + std::to_string(coins) + ", reward " + std::to_string(reward));
    Interstitial();
    MusicMgr::Play("WinSound1");
    // Reopens payment for this win; the flag is still set from the previous one.
    isClick = false;
    UpdateMoney();
    if (rewardMoney) rewardMoney->SetText(std::to_string(reward));
    shown = true;
    gameObject().SetActive(true);
    if (winFX) winFX->SetActive(false);
    panelfx::FadeIn(childImages, 0.3f);
    // The panel may be gone when the scale callback runs, so the callback tests this ref before
    // using it.
    engine::Ref<EndPanel> self(this);
    panelfx::ScaleFrame(frame.get(), 1.5f, 1.0f, 0.3f, [self] {
        if (self && self->winFX) self->winFX->SetActive(true);
    });
}

void EndPanel::Pay(int amount) {
    Data& d = UserData::Instance().data;
    // Summed in 64 bits, because a balance near INT32_MAX plus the amount would overflow an int
    // before the clamp.
    int64_t money = static_cast<int64_t>(d.currentMoney) + amount;
    d.currentMoney = static_cast<int>(std::min<int64_t>(money, INT32_MAX));
    UserData::Instance().WriteData();
}

void EndPanel::Claim() {
    if (isClick) return;
    isClick = true;
    MusicMgr::Play("ButtonUI");
    Pay(reward);
    FlyCoins();
    Complete();
}

void EndPanel::FiveTimes() {
    if (isClick) return;
    AdsManager* ads = AdsManager::Instance();
    // Without an ad facade the press does nothing. isClick stays clear here and until the reward
    // arrives, so Claim can still pay.
    if (ads == nullptr) return;
    engine::Ref<EndPanel> self(this);
    ads->ShowReward(
        AdsRewardType::DoubleMoney,
        [self] {
            if (self) self->FiveTimesReward();
        },
        false);
    Complete();
}

void EndPanel::FiveTimesReward() {
    // Paid once per win: a reward that arrives after the claim pays nothing more.
    if (isClick) return;
    isClick = true;
    MusicMgr::Play("ButtonUI");
    // A reward of 14 pays 70; the cap set in Show keeps this product in range.
    Pay(reward * 5);
    if (rewardMoney) rewardMoney->SetText(std::to_string(reward * 5));
    FlyCoins();
}

void EndPanel::FlyCoins() {
    engine::Object* fx = engine::Resources::Instantiate("MoneyFX", frame ? frame.get() : &transform());
    if (fx == nullptr) {
        // Without the flight the panel still hands over to the next level.
        engine::Log::Error("EndPanel: no MoneyFX template; going on without the coin flight");
        UpdateMoney();
        // The delay leaves the new balance on view for 2.2 s before the next level.
        Invoke([this] { DelayNext(); }, 2.2f);
        return;
    }
    auto* show = fx->GetComponent<ShowMoney>();
    if (show == nullptr) {
        engine::Log::Error("EndPanel: MoneyFX has no ShowMoney");
        engine::Destroy(fx);
        UpdateMoney();
        Invoke([this] { DelayNext(); }, 2.2f);
        return;
    }
    engine::Vec3 target = icon ? icon->position() : transform().position();
    show->StartCoroutine(show->Fly(target));
}

void EndPanel::UpdateMoney() {
    if (nowMoney) nowMoney->SetText(std::to_string(UserData::Instance().data.currentMoney));
}

void EndPanel::DelayNext() {
    if (auto* gm = GameManager::GetInstance()) gm->NextGame();
    Hide();
}

void EndPanel::Hide() {
    // A second call finds shown false, so the interstitial and the fade-out run once per Show.
    if (!shown) return;
    shown = false;
    Interstitial();
    panelfx::FadeOut(childImages, 0.3f);
    engine::Ref<EndPanel> self(this);
    // Deactivation is left to the callback; doing it right here would cut off the fade.
    panelfx::ScaleFrame(frame.get(), 1.0f, 1.5f, 0.3f, [self] {
        if (!self) return;
        if (self->winFX) self->winFX->SetActive(false);
        self->gameObject().SetActive(false);
    });
}
