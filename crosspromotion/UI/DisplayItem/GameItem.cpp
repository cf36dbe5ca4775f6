/*
 * Fills one list entry from a game record and drives the path from a press to the reward.
 * InitDisplayItem stores the game, binds the buttons, builds the status callback and starts the
 * icon download. A press on play hands that callback to the core's install watch, and
 * OnInstallStatus then opens the reward panel or the store. The archive of rewarded games decides
 * both whether the reward opens and which badge shows. InitDisplayItem must run first, since the
 * button handlers and the badge do nothing without a game.
 */
#include "crosspromotion/UI/DisplayItem/GameItem.h"

#include "crosspromotion/Archive/ArchiveManager.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "crosspromotion/Utils/UtilsManager.h"
#include "engine/core/Log.h"
#include "engine/object/Object.h"

namespace CrossPromotion::UI {

namespace {

// What the item's status callback does with the install news; it holds its own copy of the game, since the
// item may be gone when the news arrives.
void OnInstallStatus(const GameInfo& game, const engine::Ref<GameItem>& item, bool isInstalled) {
    if (isInstalled) {
        auto* archive = Archive::ArchiveManager::Instance();
        if (!archive->IsGameAlreadyPromotion(game.gamePkgName) && game.recommendStatus) {
            // Recorded first: the day's reward is used up even if the panel is closed at once.
            archive->AddGameAlreadyPromotion(game.gamePkgName);
            if (auto* panel = dynamic_cast<GetRewardPanel*>(
                    UIManager::Instance()->OpenPanel(UIPanelName::GetRewardPanel, false)))
                panel->gamePkgName = game.gamePkgName;
        }
    } else if (game.gameUrl.empty()) {
        // Without a web address the package name alone has to lead to the store page.
        Utils::UtilsManager::OpenOutSideMarketUrl(game.gamePkgName);
        engine::Log::Info("[GameItem] 打开游戏商店");
    } else {
        Utils::UtilsManager::OpenOutSideWebURL(game.gameUrl);
        engine::Log::Info("[GameItem] 打开游戏商店网站");
    }
    // Runs after the archive entry is made, so a game rewarded just now changes to the
    // already-promoted badge at once.
    if (item) item->RefreshPromotionStatus();
}

}  // namespace

void GameItem::InitDisplayItem(const GameInfo& info, CrossPromotionShowType showType) {
    gameInfo = info;
    fromShowType = showType;
    if (gameName) gameName->SetText(info.gameName);
    if ((showType == CrossPromotionShowType::FLOAT || showType == CrossPromotionShowType::SIDEBAR) &&
        iconMainButton) {
        // Cleared first so that setting the item up again leaves one handler, not two that would
        // both run on a press.
        iconMainButton->onClick.Clear();
        iconMainButton->onClick.Add(engine::Bind(this, &GameItem::OnPreview));
    }
    if (gamePlayButton) {
        gamePlayButton->onClick.Clear();
        gamePlayButton->onClick.Add(engine::Bind(this, &GameItem::OnPlayPress));
    }
    engine::Ref<GameItem> self(this);
    statusCallback = [game = info, self](bool isInstalled) { OnInstallStatus(game, self, isInstalled); };
    LoadIcon(info.gameIcon).Forget("GameItem icon");
}

// The endpoint is taken by value because the coroutine lives on after InitDisplayItem has
// returned.
engine::Task<void> GameItem::LoadIcon(std::string endpoint) {
    engine::Ref<GameItem> self(this);
    auto result = co_await Network::HttpManager::Instance()->DownloadImageAsync(std::move(endpoint), true);
    if (!self) co_return;
    if (result.IsSuccess) {
        if (self->gameIcon) self->gameIcon->sprite = engine::ui::Sprite::Create(result.Data);
    } else {
        engine::Log::Error("Failed to download image: " + result.ErrorMessage);
    }
    // Reached after a failed download too, so a missing icon does not keep the gift badge from
    // being set.
    self->RefreshPromotionStatus();
}

// A game that is not recommended hides the badge; otherwise the archive picks between the two
// sprites.
void GameItem::RefreshPromotionStatus() {
    if (!gameInfo || !giftIcon) return;
    if (!gameInfo->recommendStatus) {
        giftIcon->gameObject().SetActive(false);
        return;
    }
    giftIcon->gameObject().SetActive(true);
    bool rewarded = Archive::ArchiveManager::Instance()->IsGameAlreadyPromotion(gameInfo->gamePkgName);
    giftIcon->sprite = rewarded ? alreadyPromotionIcon : needPromotionIcon;
}

void GameItem::OnPreview() {
    if (!gameInfo || !gameInfo->recommendStatus) return;
    auto* panel =
        dynamic_cast<GetRewardPanel*>(UIManager::Instance()->OpenPanel(UIPanelName::GetRewardPanel, false));
    if (panel == nullptr) return;
    panel->gamePkgName = gameInfo->gamePkgName;
    // The icon only previews the reward: the panel opens without its receive button and the
    // archive is left alone.
    panel->SetRewardRecieveButtonVisibility(false);
}

void GameItem::OnPlayPress() {
    if (!gameInfo) return;
    std::string package = gameInfo->gamePkgName;
    Core::CrossPromotionCore::Instance()->AddFindTargetGameInstallStatusTask(package, statusCallback);
    // The report's answer changes nothing here.
    Network::HttpHandler::Instance()->ClickGame(package).Forget("GameItem click report");
}

}  // namespace CrossPromotion::UI
