#include "sdk/Ads/AdsStore.h"

#include <cmath>
#include <map>
#include <variant>

namespace SDPackage {
namespace {
// Kept in memory for the process until the engine's settings store is available to this layer.
std::map<std::string, std::variant<int, float>>& Values() {
    static std::map<std::string, std::variant<int, float>> values;
    return values;
}
}  // namespace

float AdsStore::LoadGameTime() {
    auto it = Values().find(kGameTimeKey);
    if (it == Values().end() || !std::holds_alternative<float>(it->second)) return 0;
    float v = std::get<float>(it->second);
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

void AdsStore::SaveGameTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    Values()[kGameTimeKey] = seconds;
}

int AdsStore::LoadCurrentLevel() {
    auto it = Values().find(kCurrentLevelKey);
    if (it == Values().end() || !std::holds_alternative<int>(it->second)) return 0;
    return std::get<int>(it->second);
}

void AdsStore::SaveCurrentLevel(int level) {
    Values()[kCurrentLevelKey] = level;
}

std::string AdsStore::AppIdentifier() {
    return "com.penroad.game";
}

bool AdsStore::HasKey(const std::string& key) {
    return Values().count(key) > 0;
}

void AdsStore::ResetForTests() {
    Values().clear();
}

}  // namespace SDPackage
