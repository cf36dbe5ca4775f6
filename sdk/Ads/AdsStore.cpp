/*
 * Keeps the play clock and the level in the engine's settings and filters unusable clock values on
 * both load and save.
 */
#include "sdk/Ads/AdsStore.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/settings/Settings.h"

namespace SDPackage {

float AdsStore::LoadGameTime() {
    float v = engine::Settings::GetFloat(kGameTimeKey, 0);
    // A clock that started as NaN would stay NaN through each later addition.
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

void AdsStore::SaveGameTime(float seconds) {
    // Skipping the write keeps the last good value stored.
    if (!std::isfinite(seconds)) return;
    engine::Settings::SetFloat(kGameTimeKey, seconds);
    engine::Settings::Save();
}

int AdsStore::LoadCurrentLevel() {
    return engine::Settings::GetInt(kCurrentLevelKey, 0);
}

void AdsStore::SaveCurrentLevel(int level) {
    engine::Settings::SetInt(kCurrentLevelKey, level);
    engine::Settings::Save();
}

std::string AdsStore::AppIdentifier() {
    return engine::Application::identifier();
}

}  // namespace SDPackage
