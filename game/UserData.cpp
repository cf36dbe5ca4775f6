#include "game/UserData.h"

#include <filesystem>
#include <memory>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/JsonMgr.h"

namespace {
std::unique_ptr<UserData>& Slot() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

// Keeps every earlier corrupt copy: the first is "UserData.json.corrupt", then ".corrupt.2", ...
void MoveAside(const std::string& path) {
    std::string target = path + ".corrupt";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n)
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
    if (d.currentLevel < 1) return fail("currentLevel below 1");
    if (d.currentCar < 0 || d.currentCar >= static_cast<int>(d.carList.size()))
        return fail("currentCar outside carList");
    if (d.currentGas < 0 || d.currentGas >= static_cast<int>(d.gasList.size()))
        return fail("currentGas outside gasList");
    return true;
}

void UserData::LoadData() {
    std::string path = JsonMgr::PathOf("UserData");
    if (!engine::FileExists(path)) {
        data = Defaults();
        return;
    }
    std::string error;
    auto loaded = JsonMgr::Instance().LoadData<Data>("UserData", JsonType::Serializer, &error);
    if (loaded && IsUsable(*loaded, &error)) {
        data = std::move(*loaded);
        return;
    }
    // Never overwrite the player's only copy: set it aside, then start from the defaults.
    engine::Log::Error("UserData: UserData.json cannot be used (" + error + "); starting from the defaults");
    MoveAside(path);
    data = Defaults();
}

void UserData::WriteData() {
    JsonMgr::Instance().SaveData(data, "UserData", JsonType::Serializer);
}

void UserData::InitData() {
    data = Defaults();
    WriteData();
}
