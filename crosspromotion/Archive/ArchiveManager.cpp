#include "crosspromotion/Archive/ArchiveManager.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "crosspromotion/Utils/Clock.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace CrossPromotion::Archive {

namespace {
// Local calendar date as one comparable number (year * 10000 + month * 100 + day); nullopt when the instant
// cannot be converted.
std::optional<long> LocalDate(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::nullopt;
    return (static_cast<long>(local.tm_year) + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}
}  // namespace

void ArchiveManager::Awake() {
    Init();
}

void ArchiveManager::Init() {
    LoadArchiveData();
    CheckAndResetDailyData();
}

void ArchiveManager::LoadArchiveData() {
    std::string text = engine::Settings::GetString(ARCHIVE_DATA_KEY, "");
    if (!text.empty()) {
        std::string error;
        auto data = engine::Map<ArchiveData>(text, &error);
        if (data) {
            _archiveData = std::move(*data);
            return;
        }
        engine::Log::Warning("[CrossPromotion] 存档数据无法读取，重新创建: " + error);
    }
    CreateNewArchiveData();
}

void ArchiveManager::CreateNewArchiveData() {
    ArchiveData data;
    data.archiveTime = Utils::Clock::NowUnixSeconds();
    _archiveData = std::move(data);
    SaveArchiveData();
}

void ArchiveManager::CheckAndResetDailyData() {
    if (!_archiveData) return;
    auto stored = LocalDate(_archiveData->archiveTime);
    auto today = LocalDate(Utils::Clock::NowUnixSeconds());
    if (stored && today && *stored < *today) ResetDailyData();
}

void ArchiveManager::ResetDailyData() {
    _archiveData->archiveTime = Utils::Clock::NowUnixSeconds();
    _archiveData->dailyAlreadyPromotionList.clear();
    SaveArchiveData();
}

void ArchiveManager::SaveArchiveData() {
    if (!_archiveData) return;
    try {
        _archiveData->archiveTime = Utils::Clock::NowUnixSeconds();
        engine::Settings::SetString(ARCHIVE_DATA_KEY, engine::Serialize(*_archiveData));
        engine::Settings::Save();  // a failed write is logged by the store and retried at the next save
    } catch (const std::exception&) {
        // The record in memory keeps its new time; the next save tries again.
    }
}

bool ArchiveManager::IsGameAlreadyPromotion(const std::string& gamePkgName) const {
    if (!_archiveData || gamePkgName.empty()) return false;
    const auto& list = _archiveData->dailyAlreadyPromotionList;
    return std::find(list.begin(), list.end(), gamePkgName) != list.end();
}

void ArchiveManager::AddGameAlreadyPromotion(const std::string& gamePkgName) {
    if (!_archiveData || gamePkgName.empty() || IsGameAlreadyPromotion(gamePkgName)) return;
    _archiveData->dailyAlreadyPromotionList.push_back(gamePkgName);
    SaveArchiveData();
}

void ArchiveManager::ClearArchiveData() {
    _archiveData = ArchiveData{};
    SaveArchiveData();
}

void ArchiveManager::OnApplicationPause(bool paused) {
    if (paused) SaveArchiveData();
}

void ArchiveManager::OnApplicationQuit() {
    SaveArchiveData();
}

}  // namespace CrossPromotion::Archive
