#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"

#include <exception>

#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/UI/DisplayItem/RewardItem.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"

namespace CrossPromotion::UI {

void GetRewardPanel::Describe(engine::Fields<GetRewardPanel>& f) {
    DescribeUIItem(f);
    f.Add("rewardItemDisplayRoot", &GetRewardPanel::rewardItemDisplayRoot)
        .Add("rewardItemPrefab", &GetRewardPanel::rewardItemPrefab)
        .Add("closeButton", &GetRewardPanel::closeButton)
        .Add("getRewardButton", &GetRewardPanel::getRewardButton)
        // A settings asset by resource path; a missing one is reported when the panel starts.
        .Custom("rewardConfig", [](GetRewardPanel& p, const engine::Json& j, engine::LoadContext& ctx) {
            std::string path;
            engine::FieldCodec<std::string>::Read(j, path, ctx);
            p.rewardConfig = engine::Resources::LoadSettings<RewardConfig>(path);
        });
}

void GetRewardPanel::Start() {
    LoadRewardConfig();
    CreateRewardItems();
    InitUIFunction(showRewardRecieveButton);
}

void GetRewardPanel::SetRewardRecieveButtonVisibility(bool canShow) {
    showRewardRecieveButton = canShow;
    InitUIFunction(canShow);
}

void GetRewardPanel::SetRewardConfig(std::shared_ptr<RewardConfig> config) {
    rewardConfig = std::move(config);
    ReloadRewardConfig();
}

void GetRewardPanel::ReloadRewardConfig() {
    LoadRewardConfig();
    if (rewardItemDisplayRoot) {
        std::vector<engine::Object*> children;
        for (engine::Transform* child : rewardItemDisplayRoot->children())
            children.push_back(&child->gameObject());
        for (engine::Object* child : children)
            engine::DestroyImmediate(child);
    }
    CreateRewardItems();
}

void GetRewardPanel::LoadRewardConfig() {
    if (!rewardConfig) {
        rewardConfig = RewardConfig::Load();
        if (!rewardConfig) return;
    }
    std::string message;
    if (!rewardConfig->ValidateConfig(message)) engine::Log::Error("奖励配置验证失败：" + message);
}

void GetRewardPanel::CreateRewardItems() {
    if (!rewardConfig) {
        engine::Log::Warning("奖励配置为空，无法创建奖励物品");
        return;
    }
    engine::Transform* root = rewardItemDisplayRoot ? rewardItemDisplayRoot.get() : &transform();
    for (const auto& entry : rewardConfig->RewardItemConfigs()) {
        if (!entry || !entry->IsValid()) {
            engine::Log::Warning("跳过无效的奖励物品配置");
            continue;
        }
        engine::Object* view = engine::Resources::Instantiate(rewardItemPrefab, root);
        if (view == nullptr) continue;
        if (auto* item = view->GetComponent<RewardItem>())
            item->InitDisplay(*entry);
        else
            engine::Log::Error("奖励物品预制体缺少 RewardItem 组件");
    }
}

void GetRewardPanel::InitUIFunction(bool canShowRewardRecieveButton) {
    if (getRewardButton) getRewardButton->onClick.Clear();
    if (closeButton) closeButton->onClick.Clear();
    engine::Ref<GetRewardPanel> self(this);
    if (canShowRewardRecieveButton) {
        if (getRewardButton) {
            getRewardButton->gameObject().SetActive(true);
            getRewardButton->onClick.Add(engine::Bind(this, &GetRewardPanel::OnClaimPressed));
        }
        if (closeButton) closeButton->onClick.Add(engine::Bind(this, &GetRewardPanel::OnClaimPressed));
    } else {
        if (getRewardButton) getRewardButton->gameObject().SetActive(false);
        if (closeButton)
            closeButton->onClick.Add([self] {
                if (self) self->CloseUIItem();
            });
    }
}

void GetRewardPanel::OnClaimPressed() {
    GetReward().Forget("GetRewardPanel claim");
}

engine::Task<void> GetRewardPanel::GetReward() {
    engine::Ref<GetRewardPanel> self(this);
    engine::Log::Info("[GetRewardPanel] 领取奖励");
    if (!showRewardRecieveButton) {
        CloseUIItem();
        co_return;
    }
    if (claimed) {
        // Handed over already (the report may still be on its way): a further press only closes.
        CloseUIItem();
        co_return;
    }
    claimed = true;
    // Without a configuration there is nothing to hand over, and nothing to report.
    if (rewardConfig) {
        auto* core = Core::CrossPromotionCore::Instance();
        try {
            if (!core->OnGetReward.Empty()) core->OnGetReward.Invoke(rewardConfig->Items());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[GetRewardPanel] 奖励回调出错: ") + e.what());
        }
        std::string package = gamePkgName;
        if (!package.empty()) {
            bool reported = false;
            try {
                reported = co_await Network::HttpHandler::Instance()->ClickGiftGet(package);
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("[GetRewardPanel] 领取奖励上报失败: ") + e.what());
            }
            if (reported) engine::Log::Info("[GetRewardPanel] 领取奖励上报成功, 上报包名: " + package);
        }
    }
    // The panel may have gone with its scene while the report was on its way.
    if (self) self->CloseUIItem();
}

}  // namespace CrossPromotion::UI
