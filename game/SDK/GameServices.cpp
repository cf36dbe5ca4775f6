#include "game/SDK/GameServices.h"

#include "engine/core/Log.h"
#include "sdk/Ads/AdsManager.h"

namespace {
std::shared_ptr<IGameServices>& Slot() {
    static std::shared_ptr<IGameServices> services = std::make_shared<IGameServices>();
    return services;
}
}  // namespace

void IGameServices::TrackGameLevelStart(const std::string& level) {
    engine::Log::Info("[VEXA Analytics] TrackGameLevelStart " + level);
}
void IGameServices::TrackGameLevelFailed(const std::string& level) {
    engine::Log::Info("[VEXA Analytics] TrackGameLevelFailed " + level);
}
void IGameServices::TrackGameLevelSuccessful(const std::string& level) {
    engine::Log::Info("[VEXA Analytics] TrackGameLevelSuccessful " + level);
}
void IGameServices::ProgressionStart(const std::string& name) {
    engine::Log::Info("GameAnalytics progression Start " + name);
}
void IGameServices::ProgressionFail(const std::string& name) {
    engine::Log::Info("GameAnalytics progression Fail " + name);
}
void IGameServices::ProgressionComplete(const std::string& name) {
    engine::Log::Info("GameAnalytics progression Complete " + name);
}
void IGameServices::AdjustTrackLevel() {
    engine::Log::Info("AdjustTrack TrackLevel");
}
bool IGameServices::HasAds() {
    return AdsManager::Instance() != nullptr;
}
void IGameServices::ShowInterstitial() {
    if (auto* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

IGameServices& GameServices::Get() {
    return *Slot();
}

void GameServices::Set(std::shared_ptr<IGameServices> services) {
    Slot() = services ? std::move(services) : std::make_shared<IGameServices>();
}
