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
    // Until the win panel's claim and coin flight exist, its end hands over to the level flow as the flight
    // would, so a played run advances the saved record.
    CancelInvoke();
    Invoke(
        [this] {
            shown = false;
            if (auto* gm = GameManager::GetInstance()) gm->NextGame();
        },
        kFlightSeconds);
}

void EndPanel::Hide() {
    shown = false;
}
