#include "game/Panel/GamePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/UserData.h"

void GamePanel::Start() {
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Bind(this, &GamePanel::HideSetAndShop));
    UpdateText();
}

void GamePanel::OnDestroy() {
    // The scene is never reloaded in play; tests build it many times.
    EventCenter::GetInstance()->RemoveEventListener("GameStart",
                                                    engine::Bind(this, &GamePanel::HideSetAndShop));
}

void GamePanel::ShowRest() {
    resetShown = true;
}
void GamePanel::HideReset() {
    resetShown = false;
}
void GamePanel::UpdateResetNum(float time) {
    resetNum = engine::SafeRoundToInt(time);
}
void GamePanel::ShowSkipButton() {
    skipShown = true;
}
void GamePanel::HideSkipButton() {
    skipShown = false;
}
void GamePanel::ShowSetAndShop() {
    setAndShopShown = true;
}
void GamePanel::HideSetAndShop() {
    setAndShopShown = false;
}
void GamePanel::UpdateText() {
    levelText = "Level " + std::to_string(UserData::Instance().data.currentLevel);
}
