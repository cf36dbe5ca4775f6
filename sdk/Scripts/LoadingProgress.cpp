/*
 * Runs the loading screen as cooperating coroutines. Load fills the bar and sets isNext when it is
 * full; LoadSceneAsync loads the game scene in the background and holds its activation until then.
 * In preinstalled builds Splash comes first, starts both of them afterwards and then opens the
 * consent step, whose answer is stored and releases the paused time scale.
 */
#include "sdk/Scripts/LoadingProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "sdk/Ads/AdsInfoSetting.h"

namespace SDPackage {

void LoadingProgress::Start() {
    if (num) num->SetText("0%");
    if (fill) fill->SetFillAmount(0);
    if (AdsInfoBase::Setting()->preinstalled) {
        if (splashScreen) splashScreen->SetActive(true);
        StartCoroutine(Splash());
    } else {
        // This path does not read the consent key and does not switch on the gameStart objects.
        StartCoroutine(Load());
        StartCoroutine(LoadSceneAsync());
    }
}

void LoadingProgress::OnDestroy() {
    // Leaving with the question still open must not leave the game frozen.
    if (askingConsent_) engine::Time::SetTimeScale(1);
    // Removal rebuilds the same object and method pairs that PrivacyInit adds; it also runs when
    // they were never added.
    if (accept) accept->onClick.Remove(engine::Bind(this, &LoadingProgress::Accept));
    if (noThanks) noThanks->onClick.Remove(engine::Bind(this, &LoadingProgress::Nothanks));
}

engine::Routine LoadingProgress::Splash() {
    timer = 0;
    while (true) {
        timer += engine::Time::deltaTime();
        if (timer > kSplashSeconds) break;
        co_await engine::WaitEndOfFrame{};
    }
    if (splashScreen) splashScreen->SetActive(false);
    // Load starts only after the splash loop has ended, because both count in the same timer field
    // and Load sets it back to 0.
    StartCoroutine(Load());
    StartCoroutine(LoadSceneAsync());
    if (AdsInfoBase::Setting()->preinstalled) PrivacyInit();
}

void LoadingProgress::PrivacyInit() {
    if (accept) accept->onClick.Add(engine::Bind(this, &LoadingProgress::Accept));
    if (noThanks) noThanks->onClick.Add(engine::Bind(this, &LoadingProgress::Nothanks));
    int consent = engine::Settings::GetInt(kConsentKey, 0);
    engine::Log::Info(std::to_string(consent));
    // Only 0 opens the dialog. A stored 1 or 2, accepted or declined, goes straight to the game
    // objects, so the question is not repeated after either answer.
    if (consent == 0) {
        if (privacy) privacy->SetActive(true);
        askingConsent_ = true;
        // Everything on scaled time waits for the answer; the scene load goes on.
        engine::Time::SetTimeScale(0);
    } else {
        for (auto& o : gameStart)
            if (o) o->SetActive(true);
    }
}

void LoadingProgress::Accept() {
    Answer(1);
}

void LoadingProgress::Nothanks() {
    Answer(2);
}

void LoadingProgress::Answer(int consent) {
    engine::Settings::SetInt(kConsentKey, consent);
    // The answer is saved before the game resumes, so it is on record by the time play goes on.
    engine::Settings::Save();
    for (auto& o : gameStart)
        if (o) o->SetActive(true);
    engine::Time::SetTimeScale(1);
    // Cleared once the time scale is back at 1, so OnDestroy does not reset it again later.
    askingConsent_ = false;
    if (privacy) privacy->SetActive(false);
}

engine::Routine LoadingProgress::Load() {
    timer = 0;
    while (true) {
        timer += engine::Time::deltaTime();
        // Read again each frame, so a setting that changes during loading moves the bar's target
        // at once.
        loadNeedTime = AdsInfoBase::Setting()->appOpenAdsProtectionCd;
        // A protection time of 0 or less (or not a number) is a full bar at once.
        float progress = ProtectionProgress(timer, loadNeedTime);
        ShowProgress(progress);
        // The comparison is exact: the loop ends only on a result of precisely 1, and without
        // isNext the scene is not activated.
        if (progress == 1.0f) {
            isNext = true;
            co_return;
        }
        co_await engine::WaitEndOfFrame{};
    }
}

void LoadingProgress::ShowProgress(float progress) {
    if (fill) fill->SetFillAmount(progress);
    // A progress of 0.5 shows as "Loading 50%".
    if (num) num->SetText("Loading " + std::to_string(engine::SafeToInt(progress * 100.0f)) + "%");
}

engine::Routine LoadingProgress::LoadSceneAsync() {
    operation_ = engine::SceneManager::LoadSceneAsync(kGameSceneIndex);
    // Activation is held back so the new scene cannot replace this screen before the bar is full.
    operation_->allowSceneActivation = false;
    auto op = operation_;
    while (true) {
        if (op->isDone) co_return;
        // Both conditions are needed: a quick load waits for the bar, and a full bar waits for the
        // load to reach 0.9. The loop then goes on until the operation reports done.
        if (op->progress >= 0.9f && isNext) op->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace SDPackage
