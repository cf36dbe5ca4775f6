#include "game/Panel/FailPanel.h"

#include "engine/core/Log.h"
#include "game/UserData.h"

void FailPanel::Show() {
    ++showCount;
    shown = true;
    engine::Log::Info("FailPanel.Show: level " + std::to_string(UserData::Instance().data.currentLevel) +
                      " lost");
}

void FailPanel::Hide() {
    shown = false;
}
