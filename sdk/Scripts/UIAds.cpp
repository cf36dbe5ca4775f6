/*
 * Shows and hides the close button in answer to the static ActiveBtn and NonActiveBtn events,
 * which Start joins and OnDestroy leaves. A tap turns off both the banner and the button, then
 * starts the Reopen coroutine, which brings them back after the cooldown.
 */
#include "sdk/Scripts/UIAds.h"

#include "engine/ui/Selectable.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsManager.h"

void UIAds::Start() {
    SetButtonVisible(false);
    if (bannerHideBtn)
        if (auto* button = bannerHideBtn->GetComponent<engine::ui::Button>())
            button->onClick.Add(engine::Bind(this, &UIAds::OnClickBannerHide));
    ActiveBtn.Add(engine::Bind(this, &UIAds::OpenBtn));
    NonActiveBtn.Add(engine::Bind(this, &UIAds::CloseBtn));
}

void UIAds::OnDestroy() {
    if (bannerHideBtn)
        if (auto* button = bannerHideBtn->GetComponent<engine::ui::Button>())
            button->onClick.Remove(engine::Bind(this, &UIAds::OnClickBannerHide));
    // The events are static and outlive this component, so a binding left in them would call a
    // destroyed object.
    ActiveBtn.Remove(engine::Bind(this, &UIAds::OpenBtn));
    NonActiveBtn.Remove(engine::Bind(this, &UIAds::CloseBtn));
}

void UIAds::OpenBtn() {
    if (SDPackage::AdsInfoBase::Setting()->preinstalledSp) SetButtonVisible(true);
}

void UIAds::CloseBtn() {
    SetButtonVisible(false);
}

void UIAds::OnClickBannerHide() {
    AdsManager* ads = AdsManager::Instance();
    // Without a manager nothing changes: the button keeps its state and no wait starts.
    if (ads == nullptr) return;
    ads->PreinstallShowBanner(false);
    SetButtonVisible(false);
    StartCoroutine(Reopen());
}

engine::Routine UIAds::Reopen() {
    co_await engine::WaitSeconds(static_cast<float>(SDPackage::AdsInfoBase::Setting()->bannerShowCd));
    // Fetched anew, since the manager seen at the tap may be gone after the wait.
    if (AdsManager* ads = AdsManager::Instance()) ads->PreinstallShowBanner(true);
    // Shown again even when the banner check failed.
    SetButtonVisible(true);
}

void UIAds::SetButtonVisible(bool visible) {
    if (bannerHideBtn) bannerHideBtn->SetActive(visible);
}
