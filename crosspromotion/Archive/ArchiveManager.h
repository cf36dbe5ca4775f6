#pragma once
// Which promoted games have paid their install reward today: kept in the settings store under
// "archive_data" and emptied once a new local calendar day has begun.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crosspromotion/Core/CP_MonoSingleton.h"
#include "engine/json/Json.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::Archive {

struct ArchiveData {
    int64_t archiveTime = 0;  // Unix seconds of the latest save
    std::vector<std::string> dailyAlreadyPromotionList;
    ENGINE_JSON_RECORD(ArchiveData, archiveTime, dailyAlreadyPromotionList)
};

class ArchiveManager : public Core::CP_MonoSingleton<ArchiveManager> {
public:
    static constexpr const char* ARCHIVE_DATA_KEY = "archive_data";
    static const char* FullTypeName() { return "CrossPromotion.Archive.ArchiveManager"; }
    static void Describe(engine::Fields<ArchiveManager>&) {}

    bool IsGameAlreadyPromotion(const std::string& gamePkgName) const;
    void AddGameAlreadyPromotion(const std::string& gamePkgName);
    void SaveArchiveData();
    void Init();
    void ClearArchiveData();

    const std::optional<ArchiveData>& Data() const { return _archiveData; }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void LoadArchiveData();
    void CreateNewArchiveData();
    void CheckAndResetDailyData();
    void ResetDailyData();

    std::optional<ArchiveData> _archiveData;
};

}  // namespace CrossPromotion::Archive
