#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/UserData.h"
#include "support/EngineFixture.h"

namespace {

const char* kDefaults =
    R"({"currentLevel":1,"currentMoney":0,"currentCar":0,"currentGas":0,"isVibOn":true,"isSoundOn":true,)"
    R"("carList":[{"isLock":false,"prefabName":"Car0","spriteLockPath":"sprites/cars/Car0_lock","spritePath":"sprites/cars/Car0"},)"
    R"({"isLock":true,"prefabName":"Car1","spriteLockPath":"sprites/cars/Car1_lock","spritePath":"sprites/cars/Car1"}],)"
    R"("gasList":[{"isLock":false,"prefabName":"models/cargas/0","spritePath":"sprites/cargas/0"}]})";

class UserDataTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        assets_ = TempDir() / "assets";
        data_ = TempDir() / "data";
        testsupport::WriteFile(assets_ / "Data/UserData.json", kDefaults);
        engine::AppConfig cfg;
        cfg.dataDir = data_.string();
        cfg.assetsDir = assets_.string();
        engine::Application::Configure(cfg);
        engine::Resources::SetRoot(assets_.string());
        UserData::ResetForTests();
    }
    void TearDown() override {
        UserData::ResetForTests();
        engine::Application::ResetForTests();
        EngineTest::TearDown();
    }
    std::filesystem::path File() const { return data_ / "UserData.json"; }
    std::filesystem::path assets_, data_;
};

TEST_F(UserDataTest, FirstStartUsesDefaultsAndWritesNothingUntilAChange) {
    Data& d = UserData::Instance().data;
    EXPECT_EQ(d.currentLevel, 1);
    EXPECT_EQ(d.carList.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(File()));
    d.currentMoney = 300;
    UserData::Instance().WriteData();
    auto text = engine::ReadFile(File().string());
    ASSERT_TRUE(text);
    // The serialiser's form: compact, keys in field order.
    EXPECT_EQ(text->rfind(
                  R"({"currentLevel":1,"currentMoney":300,"currentCar":0,"currentGas":0,"isVibOn":true,)", 0),
              0u);
    EXPECT_NE(text->find(R"({"isLock":true,"prefabName":"Car1","spriteLockPath":"sprites/cars/Car1_lock",)"),
              std::string::npos);
    UserData::ResetForTests();
    EXPECT_EQ(UserData::Instance().data.currentMoney, 300);
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(UserDataTest, UnusableFileIsSetAsideAndDefaultsUsed) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"garbage", "{not json"},
        {"truncated", std::string(kDefaults).substr(0, 60)},
        {"level zero",
         R"({"currentLevel":0,"currentMoney":5,"currentCar":0,"currentGas":0,"isVibOn":true,"isSoundOn":true,"carList":[{"isLock":false,"prefabName":"","spriteLockPath":"","spritePath":""}],"gasList":[{"isLock":false,"prefabName":"","spritePath":""}]})"},
        {"car out of list",
         R"({"currentLevel":3,"currentMoney":5,"currentCar":4,"currentGas":0,"isVibOn":true,"isSoundOn":true,"carList":[],"gasList":[]})"},
        {"wrong type", R"({"currentLevel":"3"})"},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(File(), c.text);
        UserData::ResetForTests();
        engine::LogCapture log;
        EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
        EXPECT_EQ(UserData::Instance().data.carList.size(), 2u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "UserData.json cannot be used"), 1);
        EXPECT_FALSE(std::filesystem::exists(File()));
        ++n;
        // Every bad copy is kept, none overwritten.
        std::string kept =
            (data_ / "UserData.json.corrupt").string() + (n == 1 ? "" : "." + std::to_string(n));
        auto keptText = engine::ReadFile(kept);
        ASSERT_TRUE(keptText) << kept;
        EXPECT_EQ(*keptText, c.text);
    }
}
PENROAD_GCC12_STRING_WARNINGS_ON

}  // namespace
