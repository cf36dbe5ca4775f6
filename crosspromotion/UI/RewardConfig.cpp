/*
 * Holds the reward items and the panel settings, loads them from the settings asset, and edits,
 * checks and logs them. Items are optionals because the asset may contain nulls; Items() drops
 * those, while validation reports them. Two kinds of check exist: IsValid judges one item, and
 * ValidateConfig walks the whole configuration up to the first problem. Adding an item can trigger
 * the second check, but its result is only logged and the item stays in the list.
 */
#include "crosspromotion/UI/RewardConfig.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace CrossPromotion::UI {

RewardItemConfig::RewardItemConfig(std::string icon, std::string rewardNum)
    : itemIcon(std::move(icon)), itemRewardNum(std::move(rewardNum)) {}

RewardItemConfig::RewardItemConfig(std::string icon, std::string rewardNum, RewardItemType type,
                                   std::string description)
    : itemIcon(std::move(icon)),
      itemRewardNum(std::move(rewardNum)),
      itemType(type),
      itemDescription(std::move(description)) {}

RewardItemConfig RewardItemConfig::Custom(std::string icon, std::string rewardNum, std::string customName,
                                          std::string description) {
    // The constructor has no parameter for the custom name, so it is set on the finished object.
    RewardItemConfig c(std::move(icon), std::move(rewardNum), RewardItemType::Extra, std::move(description));
    c.customItemName = std::move(customName);
    return c;
}

std::string RewardItemConfig::GetItemName() const {
    switch (itemType) {
        case RewardItemType::Coin:
            return "金币";
        case RewardItemType::Cash:
            return "现金";
        case RewardItemType::GiftBox:
            return "礼盒";
        case RewardItemType::Gold:
            return "黄金";
        case RewardItemType::Heart:
            return "生命值";
        case RewardItemType::Energy:
            return "能量";
        case RewardItemType::SpecialItem:
            return "特殊物品";
        case RewardItemType::Extra:
            return customItemName.empty() ? "自定义物品" : customItemName;
    }
    // Reached only by a number outside the enumeration, since each named type returns above.
    return "未知物品";
}

void RewardItemConfig::SetItemType(RewardItemType type) {
    itemType = type;
    // A custom name belongs to Extra alone. Clearing it keeps an old name from coming back if the
    // type is later set to Extra again.
    if (type != RewardItemType::Extra) customItemName.clear();
}

void RewardItemConfig::SetCustomItemName(std::string name) {
    customItemName = std::move(name);
    // Naming an item makes it Extra, whatever its type was, because GetItemName reads the custom
    // name for that type only.
    itemType = RewardItemType::Extra;
}

bool RewardItemConfig::IsValid() const {
    return !itemIcon.empty() && !itemRewardNum.empty() &&
           (itemType != RewardItemType::Extra || !customItemName.empty());
}

// The whole text must be one number. "100" gives 100 and "-3" gives -3; "12a" stops at the letter,
// before the end of the text, and gives nothing, as do a lone "+", a leading space and
// "2147483648", which is too large for the int.
std::optional<int> RewardItemConfig::RewardAmount() const {
    const std::string& t = itemRewardNum;
    if (t.empty()) return std::nullopt;
    int value = 0;
    const char* begin = t.data();
    if (*begin == '+') ++begin;  // "+5" is still a decimal number; from_chars alone refuses it
    auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || begin == t.data() + t.size()) return std::nullopt;
    return value;
}

std::shared_ptr<RewardConfig> RewardConfig::Load() {
    auto config = engine::Resources::LoadSettings<RewardConfig>(kResourcePath);
    if (!config) engine::Log::Error("无法加载奖励配置文件：Config/RewardConfig");
    return config;
}

// Returns copies, so changing them does not change the configuration, and their positions can
// differ from those RemoveRewardItemAt expects once a null entry has been skipped.
std::vector<RewardItemConfig> RewardConfig::Items() const {
    std::vector<RewardItemConfig> out;
    for (const auto& item : _rewardItemConfigs)
        if (item) out.push_back(*item);
    return out;
}

void RewardConfig::AddRewardItem(const std::optional<RewardItemConfig>& config) {
    if (!config) return;
    _rewardItemConfigs.push_back(config);
    if (_autoValidate) ValidateConfiguration();
}

void RewardConfig::RemoveRewardItem(const std::optional<RewardItemConfig>& config) {
    // Two filled entries are equal only if all five fields match, so a difference in the
    // description alone is enough to leave the entry in place.
    auto it = std::find(_rewardItemConfigs.begin(), _rewardItemConfigs.end(), config);
    if (it != _rewardItemConfigs.end()) _rewardItemConfigs.erase(it);
}

void RewardConfig::RemoveRewardItemAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _rewardItemConfigs.size()) return;
    _rewardItemConfigs.erase(_rewardItemConfigs.begin() + index);
}

int RewardConfig::GetValidRewardItemCount() const {
    int n = 0;
    for (const auto& item : _rewardItemConfigs)
        if (item && item->IsValid()) ++n;
    return n;
}

// Reports one problem at a time, with items counted from 1 for the reader: index 0 without an icon
// is reported as item 1. Items are checked before the title and the sound, so a fault there can
// hide a later one.
bool RewardConfig::ValidateConfig(std::string& errorMessage) const {
    errorMessage.clear();
    if (_rewardItemConfigs.empty()) {
        errorMessage = "奖励物品配置列表不能为空";
        return false;
    }
    for (size_t i = 0; i < _rewardItemConfigs.size(); ++i) {
        std::string n = std::to_string(i + 1);
        const auto& item = _rewardItemConfigs[i];
        if (!item) {
            errorMessage = "第 " + n + " 个奖励物品配置为空";
            return false;
        }
        if (item->itemIcon.empty()) {
            errorMessage = "第 " + n + " 个奖励物品缺少图标";
            return false;
        }
        if (item->itemRewardNum.empty()) {
            errorMessage = "第 " + n + " 个奖励物品缺少奖励数量";
            return false;
        }
    }
    if (_rewardPanelTitle.empty()) {
        errorMessage = "奖励面板标题不能为空";
        return false;
    }
    if (_enableSoundEffect && _rewardSoundClip.empty()) {
        errorMessage = "启用音效时必须指定音效剪辑";
        return false;
    }
    return true;
}

void RewardConfig::ValidateConfiguration() const {
    if (!_showValidationWarnings) return;
    std::string message;
    // The returned flag is not needed: ValidateConfig clears the message first and fills it on
    // each failure, so an empty text means success.
    ValidateConfig(message);
    if (!message.empty()) engine::Log::Warning("[RewardConfig] 配置验证警告: " + message);
}

// These values repeat the member initialisers in the header, so a changed default has to be
// changed in both places.
void RewardConfig::ResetToDefaults() {
    _rewardItemConfigs.clear();
    _itemSpacing = 10;
    _rewardPanelTitle = "获得奖励";
    _rewardSoundClip.clear();
    _enableSoundEffect = true;
    _autoValidate = true;
    _showValidationWarnings = true;
    engine::Log::Info("奖励配置已重置为默认设置");
}

void RewardConfig::PrintConfigInfo() const {
    engine::Log::Info("奖励配置信息：共 " + std::to_string(_rewardItemConfigs.size()) + " 个奖励物品");
    engine::Log::Info("面板标题: " + _rewardPanelTitle);
    engine::Log::Info(std::string("启用音效: ") + (_enableSoundEffect ? "True" : "False"));
    for (size_t i = 0; i < _rewardItemConfigs.size(); ++i) {
        const auto& item = _rewardItemConfigs[i];
        // A null entry is still listed, with blank texts, so the printed numbers match the
        // positions in the list.
        std::string name = item ? item->GetItemName() : "";
        std::string icon = item ? item->itemIcon : "";
        std::string num = item ? item->itemRewardNum : "";
        engine::Log::Info("奖励物品 " + std::to_string(i + 1) + ": 名称=" + name + ", 图标=" + icon +
                          ", 数量=" + num);
    }
}

void RewardConfig::AddSampleReward() {
    // The icon is left empty, so on an otherwise empty list with both validation flags on, this
    // also logs the missing-icon warning for item 1.
    AddRewardItem(RewardItemConfig("", "100", RewardItemType::Coin, ""));
    engine::Log::Info("已添加示例奖励配置");
}

void RewardConfig::ValidateAllConfigurations() const {
    std::string message;
    if (ValidateConfig(message))
        engine::Log::Info("✅ 所有配置验证通过！");
    else
        engine::Log::Error("❌ 配置验证失败: " + message);
}

}  // namespace CrossPromotion::UI
