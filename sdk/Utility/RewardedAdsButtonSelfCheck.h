#pragma once
// Keeps a rewarded-ad button usable only while a rewarded ad is ready; checks every 2 s of scaled time.
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Selectable.h"

namespace SDPackage {

class RewardedAdsButtonSelfCheck : public engine::Component {
public:
    static void Describe(engine::Fields<RewardedAdsButtonSelfCheck>& f) {
        f.Add("_adButton", &RewardedAdsButtonSelfCheck::_adButton);
    }

    static constexpr float _adButtonInteractCheckTimeThreshold = 2.0f;
    float _adButtonInteractCheckTime = 0;
    engine::Ref<engine::ui::Button> _adButton;

    void CheckRewardedAds();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace SDPackage
