#pragma once
// The install reward of a promoted game: shows the configured rewards and, in claim mode, hands them to the
// game through the core's reward event and reports the claim. In preview mode it only shows them.
#include <memory>
#include <string>

#include "crosspromotion/UI/Base/UIItem.h"
#include "crosspromotion/UI/RewardConfig.h"
#include "engine/routine/Task.h"
#include "engine/ui/Selectable.h"

namespace CrossPromotion::UI {

class GetRewardPanel final : public UIItem {
public:
    static void Describe(engine::Fields<GetRewardPanel>& f);
    static constexpr const char* DEFAULT_CONFIG_PATH = "Config/RewardConfig";

    engine::Ref<engine::Transform> rewardItemDisplayRoot;
    // Resource path of the reward item template (it carries a RewardItem).
    std::string rewardItemPrefab;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> getRewardButton;
    // The promoted game the reward is for; set by the game item right after opening.
    std::string gamePkgName;

    // Claim mode (true) or preview mode (false), applied at once.
    void SetRewardRecieveButtonVisibility(bool canShow);
    void ReloadRewardConfig();
    void SetRewardConfig(std::shared_ptr<RewardConfig> config);

    bool claimMode() const { return showRewardRecieveButton; }
    const std::shared_ptr<RewardConfig>& config() const { return rewardConfig; }

protected:
    void Start() override;

private:
    void InitUIFunction(bool canShowRewardRecieveButton);
    void OnClaimPressed();
    engine::Task<void> GetReward();
    void LoadRewardConfig();
    void CreateRewardItems();

    std::shared_ptr<RewardConfig> rewardConfig;
    bool showRewardRecieveButton = true;
    // A claim pays once: a later press (while the report is on its way) only closes the panel.
    bool claimed = false;
};

}  // namespace CrossPromotion::UI
