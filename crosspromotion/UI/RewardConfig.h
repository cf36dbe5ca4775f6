#pragma once
// The install reward's configuration: the settings asset "Config/RewardConfig" and its items. Icons and the
// sound are resource paths ("sprites/ui/IconCoin"); empty means none.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace CrossPromotion::UI {

enum class RewardItemType : int {
    Coin = 0,
    Cash = 1,
    GiftBox = 2,
    Gold = 3,
    Heart = 4,
    Energy = 5,
    SpecialItem = 6,
    Extra = 7
};

struct RewardItemConfig {
    std::string itemIcon;
    std::string itemRewardNum;  // the amount as text; the game reads it as a decimal 32-bit integer
    RewardItemType itemType = RewardItemType::Coin;
    std::string customItemName;
    std::string itemDescription;

    RewardItemConfig() = default;
    RewardItemConfig(std::string icon, std::string rewardNum);
    RewardItemConfig(std::string icon, std::string rewardNum, RewardItemType type, std::string description);
    // An Extra item with its own name.
    static RewardItemConfig Custom(std::string icon, std::string rewardNum, std::string customName,
                                   std::string description);

    std::string GetItemName() const;
    void SetItemType(RewardItemType type);
    void SetCustomItemName(std::string name);
    bool IsValid() const;
    // The amount, when the text is a plain decimal 32-bit integer.
    std::optional<int> RewardAmount() const;
    bool operator==(const RewardItemConfig&) const = default;

    ENGINE_JSON_RECORD(RewardItemConfig, itemIcon, itemRewardNum, itemType, customItemName, itemDescription)
};

class RewardConfig {
public:
    static constexpr const char* kResourcePath = "Config/RewardConfig";
    // The asset, or nullptr (with the error line) when it is missing or broken.
    static std::shared_ptr<RewardConfig> Load();

    // Null entries of the asset (JSON null) are kept as empty optionals.
    const std::vector<std::optional<RewardItemConfig>>& RewardItemConfigs() const {
        return _rewardItemConfigs;
    }
    // The configured items without the null entries, in order.
    std::vector<RewardItemConfig> Items() const;
    float ItemSpacing() const { return _itemSpacing; }
    const std::string& RewardPanelTitle() const { return _rewardPanelTitle; }
    bool EnableSoundEffect() const { return _enableSoundEffect; }
    const std::string& RewardSoundClip() const { return _rewardSoundClip; }
    bool AutoValidate() const { return _autoValidate; }
    bool ShowValidationWarnings() const { return _showValidationWarnings; }

    void AddRewardItem(const std::optional<RewardItemConfig>& config);
    // Removes the first entry equal to `config` (an empty optional: the first null entry).
    void RemoveRewardItem(const std::optional<RewardItemConfig>& config);
    void RemoveRewardItemAt(int index);
    void ClearRewardItems() { _rewardItemConfigs.clear(); }
    int GetValidRewardItemCount() const;
    bool ValidateConfig(std::string& errorMessage) const;
    void ResetToDefaults();
    void PrintConfigInfo() const;
    void AddSampleReward();
    void ValidateAllConfigurations() const;

    std::vector<std::optional<RewardItemConfig>> _rewardItemConfigs;
    float _itemSpacing = 10;
    std::string _rewardPanelTitle = "获得奖励";
    bool _enableSoundEffect = true;
    std::string _rewardSoundClip;
    bool _autoValidate = true;
    bool _showValidationWarnings = true;

    ENGINE_JSON_RECORD(RewardConfig, _rewardItemConfigs, _itemSpacing, _rewardPanelTitle, _enableSoundEffect,
                       _rewardSoundClip, _autoValidate, _showValidationWarnings)

private:
    void ValidateConfiguration() const;
};

}  // namespace CrossPromotion::UI
