#include "game/UserData.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/JsonMgr.h"
#include "game/ProjectBase/UI/UIManager.h"

namespace {
std::unique_ptr<UserData>& Slot() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

// Keeps every earlier corrupt copy: the first is "UserData.json.corrupt", then ".corrupt.2", ...
void MoveAside(const std::string& path) {
    std::string target = path + ".corrupt";
    std::error_code ec;
    // symlink_status: a kept dangling link still counts as taken.
    auto taken = [&ec](const std::string& p) {
        return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
    };
    for (int n = 2; taken(target) && n < 1000; ++n)
        target = path + ".corrupt." + std::to_string(n);
    std::filesystem::rename(path, target, ec);
    if (ec)
        engine::Log::Error("UserData: could not move the unreadable record aside: " + ec.message());
    else
        engine::Log::Error("UserData: the unreadable record was kept as " + target);
}
}  // namespace

UserData& UserData::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<UserData>();
        slot->LoadData();
    }
    return *slot;
}

void UserData::ResetForTests() {
    Slot().reset();
}

Data UserData::Defaults() {
    auto text = engine::Resources::LoadText("Data/UserData");
    if (!text) {
        engine::Log::Error("UserData: the default record \"Data/UserData\" is missing");
        return Data{};
    }
    std::string error;
    auto d = engine::Map<Data>(text->text, &error);
    if (!d) {
        engine::Log::Error("UserData: the default record \"Data/UserData\" is broken: " + error);
        return Data{};
    }
    return *d;
}

bool UserData::IsUsable(const Data& d, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    if (d.currentLevel < 1)
        return fail("currentLevel is " + std::to_string(d.currentLevel) + ", expected 1 or more");
    auto index = [&](const char* key, int value, size_t size, const char* list) {
        return fail(std::string(key) + " is " + std::to_string(value) + ", expected an index into " + list +
                    ", which has " + std::to_string(size) + " entries");
    };
    if (d.currentCar < 0 || d.currentCar >= static_cast<int>(d.carList.size()))
        return index("currentCar", d.currentCar, d.carList.size(), "carList");
    if (d.currentGas < 0 || d.currentGas >= static_cast<int>(d.gasList.size()))
        return index("currentGas", d.currentGas, d.gasList.size(), "gasList");
    return true;
}

void UserData::LoadData() {
    std::string path = JsonMgr::PathOf("UserData");
    // A write cut short between the temporary file and its rename leaves the temporary file behind.
    for (const auto& stale : engine::RemoveStaleTemporaries(path))
        engine::Log::Warning("UserData: removed " + stale + ", left by a write that did not finish");
    std::error_code ec;
    auto linkStatus = std::filesystem::symlink_status(path, ec);
    if (ec || linkStatus.type() == std::filesystem::file_type::not_found) {
        data = Defaults();
        return;
    }
    std::string error;
    std::optional<Data> loaded;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A directory, a FIFO or a dangling link would block every later write: set it aside as well.
        error = path + " is not a regular file, expected the saved record";
    } else {
        loaded = JsonMgr::Instance().LoadData<Data>("UserData", JsonType::Serializer, &error);
        if (loaded && !IsUsable(*loaded, &error)) loaded.reset();
    }
    if (loaded) {
        data = std::move(*loaded);
        return;
    }
    // Never overwrite the player's only copy: set it aside, then start from the defaults.
    engine::Log::Error("UserData: UserData.json cannot be used (" + error + "); starting from the defaults");
    MoveAside(path);
    data = Defaults();
}

void UserData::WriteData() {
    if (JsonMgr::Instance().SaveData(data, "UserData", JsonType::Serializer)) return;
    if (toldSaveFailure_) return;
    // The log alone reaches nobody who plays: show the notice, once per run.
    toldSaveFailure_ = true;
    engine::Log::Error("UserData: progress cannot be saved; showing the notice \"UI/SaveNotice\"");
    UIManager::GetInstance()->ShowPanel<BasePanel>("SaveNotice", E_UI_Layer::System);
}

void UserData::InitData() {
    data = Defaults();
    WriteData();
}
