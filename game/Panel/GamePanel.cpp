/*
 * Passes the HUD's button presses on to GameManager, the other panels or the ads, and hides the
 * settings and shop buttons on the "GameStart" event. The paired show and hide methods record
 * their state in plain fields before touching scene objects, so the state holds even where a
 * reference is unset. Cross-promotion rewards need no panel object and go straight into the saved
 * money.
 */
#include "game/Panel/GamePanel.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
// GameManager and GamePanel call each other (the manager drives the bar, its buttons restart or skip the
// level): an include circle kept on purpose.
#include "game/Game/GameManager.h"
#include "game/Panel/SettingPanel.h"
#include "game/Panel/ShopPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "sdk/Ads/AdsManager.h"

void GamePanel::Start() {
    // The intro reveals the HUD when it ends.
    gameObject().SetActive(false);
    // The handler is static, so it uses no panel state.
    GameServices::Get().SubscribeCrossPromotionReward(&GamePanel::OnGetReward);
    // OnDestroy removes this listener by the same event name, object and method; change one place
    // and the other must follow.
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &GamePanel::HideSetAndShop));
    if (btnRestart) btnRestart->onClick.Add(engine::Bind(this, &GamePanel::OnRestart));
    if (btnSet) btnSet->onClick.Add(engine::Bind(this, &GamePanel::OnSet));
    if (btnShop) btnShop->onClick.Add(engine::Bind(this, &GamePanel::OnShop));
    if (btnSkip) btnSkip->onClick.Add(engine::Bind(this, &GamePanel::OnSkip));
    if (btnCancel) btnCancel->onClick.Add(engine::Bind(this, &GamePanel::OnCancel));
    UpdateText();
}

void GamePanel::OnDestroy() {
    // The scene is never reloaded in play; tests build it many times.
    EventCenter::GetInstance()->RemoveEventListener("GameStart",
                                                    engine::Bind(this, &GamePanel::HideSetAndShop));
}

void GamePanel::SetShown(const engine::Ref<engine::ui::Button>& b, bool on) {
    if (b) b->gameObject().SetActive(on);
}

void GamePanel::OnRestart() {
    MusicMgr::Play("ButtonUI");
    if (auto* gm = GameManager::GetInstance()) gm->RestartGame();
}

void GamePanel::OnSet() {
    MusicMgr::Play("ButtonUI");
    if (auto* p = SettingPanel::GetInstance()) p->Show();
}

void GamePanel::OnShop() {
    if (auto* p = ShopPanel::GetInstance()) p->Show();
}

void GamePanel::OnSkip() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) return;
    ads->ShowReward(
        AdsRewardType::SkipLevel,
        [] {
            // The level advances from the reward callback, not from the press. The lambda captures
            // nothing, so it does not rely on this panel.
            if (auto* gm = GameManager::GetInstance()) gm->SkipToNextGame();
        },
        false);
}

void GamePanel::OnCancel() {
    // Stops a pending DelayShowCancelBtn, which would otherwise bring the cancel button back after
    // the offer has closed.
    CancelInvoke();
    skipShown = false;
    SetShown(btnSkip, false);
    SetShown(btnCancel, false);
}

void GamePanel::ShowRest() {
    resetShown = true;
    if (reset) reset->SetActive(true);
}

void GamePanel::HideReset() {
    resetShown = false;
    if (reset) reset->SetActive(false);
}

void GamePanel::UpdateResetNum(float time) {
    // With 2.7 s left the number is 3. It is stored even when there is no text object to show it.
    resetNum = engine::SafeRoundToInt(time);
    if (txtResetNum) txtResetNum->SetText(std::to_string(resetNum));
}

void GamePanel::ShowSkipButton() {
    skipShown = true;
    SetShown(btnSkip, true);
    // Restarts the wait if the offer is shown again: calls at 0 s and 1 s reveal the cancel button
    // once, at 3 s.
    CancelInvoke();
    Invoke([this] { DelayShowCancelBtn(); }, 2.0f);
}

void GamePanel::DelayShowCancelBtn() {
    SetShown(btnCancel, true);
}

void GamePanel::HideSkipButton() {
    // Same steps as OnCancel, without a button press: the pending reveal must go first here too.
    CancelInvoke();
    skipShown = false;
    SetShown(btnSkip, false);
    SetShown(btnCancel, false);
}

void GamePanel::ShowSetAndShop() {
    setAndShopShown = true;
    SetShown(btnSet, true);
    SetShown(btnShop, true);
}

void GamePanel::HideSetAndShop() {
    setAndShopShown = false;
    SetShown(btnSet, false);
    SetShown(btnShop, false);
}

void GamePanel::UpdateText() {
    levelText = "Level " + std::to_string(UserData::Instance().data.currentLevel);
    if (txtLevel) txtLevel->SetText(levelText);
}

void GamePanel::OnGetReward(const std::vector<std::string>& itemRewardNums) {
    Data& d = UserData::Instance().data;
    // The running sum is 64-bit, so several large amounts do not wrap before the clamp below.
    int64_t money = d.currentMoney;
    bool added = false;
    for (const std::string& text : itemRewardNums) {
        int amount = 0;
        // A bad text drops just its own item: a balance of 100 with "50", "x" and "25" ends at
        // 175.
        if (!AdsManager::TryParseInt(text, amount)) {
            engine::Log::Warning("GamePanel: cross-promotion reward amount '" + text +
                                 "' is not a whole number; skipped");
            continue;
        }
        money += amount;
        added = true;
    }
    // An empty list, or one with no readable amount, leaves the record unwritten.
    if (!added) return;
    // Money stays within what the record can hold.
    if (money > INT32_MAX) money = INT32_MAX;
    // The limits apply to the final sum, not to each item, so the order of the amounts does not
    // change the result.
    if (money < 0) money = 0;
    d.currentMoney = static_cast<int>(money);
    UserData::Instance().WriteData();
    engine::Log::Info("GamePanel: cross-promotion reward, money now " + std::to_string(d.currentMoney));
}
