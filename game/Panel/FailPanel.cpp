/*
 * Offers two ways out of a lost level. Retry restarts through GameManager and starts hiding the
 * panel at once; AdsSkip asks for a rewarded ad and leaves both the skip and the hiding to the
 * reward callback. Show and Hide share the shown flag.
 */
#include "game/Panel/FailPanel.h"

#include "engine/core/Log.h"
#include "game/Game/GameManager.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsManager.h"

void FailPanel::Start() {
    childImages = frame ? panelfx::CollectImages(frame->gameObject()) : panelfx::Images{};
    if (btnRetry) btnRetry->onClick.Add(engine::Bind(this, &FailPanel::Retry));
    if (btnAds) btnAds->onClick.Add(engine::Bind(this, &FailPanel::AdsSkip));
    gameObject().SetActive(false);
}

void FailPanel::Retry() {
    MusicMgr::Play("ButtonUI");
    if (auto* gm = GameManager::GetInstance()) gm->RestartGame();
    Hide();
}

void FailPanel::AdsSkip() {
    AdsManager* ads = AdsManager::Instance();
    // With no ad facade the panel stays open and Retry remains available.
    if (ads == nullptr) return;
    engine::Ref<FailPanel> self(this);
    ads->ShowReward(
        AdsRewardType::SkipLevel,
        [self] {
            MusicMgr::Play("ButtonUI");
            // The skip does not depend on this panel; just the hiding needs it to exist still.
            if (auto* gm = GameManager::GetInstance()) gm->SkipToNextGame();
            if (self) self->Hide();
        },
        false);
}

void FailPanel::Show() {
    ++showCount;
    engine::Log::Info("FailPanel.Show: level " + std::to_string(UserData::Instance().data.currentLevel) +
                      " lost");
    if (nowMoney) nowMoney->SetText(std::to_string(UserData::Instance().data.currentMoney));
    shown = true;
    gameObject().SetActive(true);
    panelfx::FadeIn(childImages, 0.3f);
    panelfx::ScaleFrame(frame.get(), 1.5f, 1.0f, 0.3f, nullptr);
}

void FailPanel::Hide() {
    // Repeated calls start no second fade.
    if (!shown) return;
    shown = false;
    panelfx::FadeOut(childImages, 0.3f);
    engine::Ref<FailPanel> self(this);
    panelfx::ScaleFrame(frame.get(), 1.0f, 1.5f, 0.3f, [self] {
        // Deactivated from the callback, so the fade-out can be seen first.
        if (self) self->gameObject().SetActive(false);
    });
}
