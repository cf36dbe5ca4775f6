#pragma once
// The banner's close button of special preinstalled builds. Backends run ActiveBtn when they show the banner
// and NonActiveBtn when they hide it; a tap hides the banner for the settings' bannerShowCd seconds.
#include "engine/core/Callback.h"
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

class UIAds : public engine::Component {
public:
    static void Describe(engine::Fields<UIAds>& f) {
        f.Add("countDown", &UIAds::countDown).Add("bannerHideBtn", &UIAds::bannerHideBtn);
    }

    // OpenBtn / CloseBtn of every live UIAds; empty when none is live. Main thread only.
    static inline engine::Event<> ActiveBtn;
    static inline engine::Event<> NonActiveBtn;

    engine::Ref<engine::Object> countDown;
    engine::Ref<engine::Object> bannerHideBtn;

    // Shows the close button, in special preinstalled builds only.
    void OpenBtn();
    void CloseBtn();
    // The close button's tap: hide the banner now, bring it back after bannerShowCd seconds.
    void OnClickBannerHide();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Reopen();
    void SetButtonVisible(bool visible);
};
