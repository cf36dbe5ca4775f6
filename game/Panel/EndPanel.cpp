#include "game/Panel/EndPanel.h"

#include "engine/core/Log.h"
#include "game/Game/GameManager.h"
#include "game/UserData.h"

void EndPanel::Show() {
    ++showCount;
    shown = true;
    int coins = GameManager::instance ? GameManager::instance->collectCoinNum : 0;
    engine::Log::Info("EndPanel.Show: level " + std::to_string(UserData::Instance().data.currentLevel) +
                      " won, coins " + std::to_string(coins));
}

void EndPanel::Hide() {
    shown = false;
}
