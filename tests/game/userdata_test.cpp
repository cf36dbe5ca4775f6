/*
 * Exercises how the player's saved record is loaded, written and recovered, using real files in a
 * temporary directory. The fixture puts a default record under an assets directory and points the
 * application at a separate data directory, so a test controls both sources.
 * UserData::ResetForTests() plays the part of a restart: the next Instance() call loads again from
 * what is on disk. The tests therefore prepare the disk, reset, start a log capture and only then
 * call Instance(), because that call does the loading and logs its errors.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/UserData.h"
#include "support/EngineFixture.h"

namespace {

// Two cars and one gas entry, with level 1 and money 0. The tests tell that the defaults were used
// by level 1 and a car list of size 2, so changing either here means changing those checks.
const char* kDefaults =
    R"({"currentLevel":1,"currentMoney":0,"currentCar":0,"currentGas":0,"isVibOn":true,"isSoundOn":true,)"
    R"("carList":[{"isLock":false,"prefabName":"Car0","spriteLockPath":"sprites/cars/Car0_lock","spritePath":"sprites/cars/Car0"},)"
    R"({"isLock":true,"prefabName":"Car1","spriteLockPath":"sprites/cars/Car1_lock","spritePath":"sprites/cars/Car1"}],)"
    R"("gasList":[{"isLock":false,"prefabName":"models/cargas/0","spritePath":"sprites/cargas/0"}]})";

class UserDataTest : public testsupport::EngineTest {
protected:
    // Both directories are configured before UserData is reset, so the first Instance() call of a
    // test loads from them. No saved record is written here, so a test begins as a first start
    // unless it makes one.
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
    // The record and the application's settings are process-wide, so they are dropped here to keep
    // the next test from seeing paths of a directory that belonged to this one.
    void TearDown() override {
        UserData::ResetForTests();
        engine::Application::ResetForTests();
        EngineTest::TearDown();
    }
    // The saved record in the data directory; the defaults have the same file name but lie in
    // Data/ under the assets directory.
    std::filesystem::path File() const { return data_ / "UserData.json"; }
    std::filesystem::path assets_, data_;
};

TEST_F(UserDataTest, FirstStartUsesDefaultsAndWritesNothingUntilAChange) {
    // A reference to the singleton's own record, so a field set through it is what the next
    // WriteData() saves.
    Data& d = UserData::Instance().data;
    EXPECT_EQ(d.currentLevel, 1);
    EXPECT_EQ(d.carList.size(), 2u);
    // Loading the defaults must not create the saved file by itself.
    EXPECT_FALSE(std::filesystem::exists(File()));
    d.currentMoney = 300;
    UserData::Instance().WriteData();
    auto text = engine::ReadFile(File().string());
    // The optional is dereferenced below, so the test stops here when there is no file. rfind with
    // position 0 can match only at the very start, which makes it a "starts with" check.
    ASSERT_TRUE(text);
    // The serialiser's form: compact, keys in field order.
    EXPECT_EQ(text->rfind(
                  R"({"currentLevel":1,"currentMoney":300,"currentCar":0,"currentGas":0,"isVibOn":true,)", 0),
              0u);
    EXPECT_NE(text->find(R"({"isLock":true,"prefabName":"Car1","spriteLockPath":"sprites/cars/Car1_lock",)"),
              std::string::npos);
    // After the reset 300 can only come from the file, since the defaults hold 0.
    UserData::ResetForTests();
    EXPECT_EQ(UserData::Instance().data.currentMoney, 300);
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(UserDataTest, UnusableFileIsSetAsideAndDefaultsUsed) {
    // The first two texts are not valid JSON; the other three parse but break a rule for one
    // field. The truncated text ends after 60 characters, inside the key currentGas, so its string
    // is never closed.
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // in the error line: the key and what was expected
    } cases[] = {
        {"garbage", "{not json", "parse error at line 1, column 3"},
        {"truncated", std::string(kDefaults).substr(0, 60), "parse error"},
        {"level zero",
         R"({"currentLevel":0,"currentMoney":5,"currentCar":0,"currentGas":0,"isVibOn":true,"isSoundOn":true,"carList":[{"isLock":false,"prefabName":"","spriteLockPath":"","spritePath":""}],"gasList":[{"isLock":false,"prefabName":"","spritePath":""}]})",
         "(currentLevel is 0, expected 1 or more)"},
        {"car out of list",
         R"({"currentLevel":3,"currentMoney":5,"currentCar":4,"currentGas":0,"isVibOn":true,"isSoundOn":true,"carList":[],"gasList":[]})",
         "(currentCar is 4, expected an index into carList, which has 0 entries)"},
        {"wrong type", R"({"currentLevel":"3"})", "(currentLevel: expected an integer"},
    };
    // Counts the bad files set aside so far, which gives the expected name: the first is
    // UserData.json.corrupt, the second UserData.json.corrupt.2, the fifth
    // UserData.json.corrupt.5.
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(File(), c.text);
        UserData::ResetForTests();
        engine::LogCapture log;
        EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
        EXPECT_EQ(UserData::Instance().data.carList.size(), 2u);
        // Instance() was called twice above, so a count of 1 also shows that the file is loaded
        // once and not on each access.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "UserData.json cannot be used"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.reason), 1);
        // The bad file is moved away, not copied, which leaves the path free for the next save.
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

TEST_F(UserDataTest, APathThatIsNoRegularFileIsSetAsideAndTheNextWriteSaves) {
    namespace fs = std::filesystem;
    // make puts something other than a regular file at the record's path, and kept is the type
    // that must then be found under the set-aside name.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type kept;
    } cases[] = {
        {"directory",
         [](const fs::path& p) {
             fs::create_directories(p);
             // A file inside the directory lets the test see that the contents moved along with
             // it.
             testsupport::WriteFile(p / "inside.txt", "kept");
         },
         fs::file_type::directory},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("nowhere.json", p); },
         fs::file_type::symlink},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the copy set aside in the previous round, so the name expected below needs no
        // number.
        fs::remove_all(data_);
        fs::create_directories(data_);
        c.make(File());
        UserData::ResetForTests();
        engine::LogCapture log;
        EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a regular file, expected the saved record"), 1);
        fs::path aside = data_ / "UserData.json.corrupt";
        // symlink_status looks at the link itself. status would follow the dangling link and
        // report that nothing is there.
        EXPECT_EQ(fs::symlink_status(aside).type(), c.kept);
        // Only the directory is read back: opening the fifo for reading would block until some
        // writer came.
        if (c.kept == fs::file_type::directory) {
            EXPECT_EQ(engine::ReadFile((aside / "inside.txt").string()), "kept");
        }
        // With the odd object out of the way an ordinary save must work, and the value must
        // survive a reload.
        UserData::Instance().data.currentMoney = 77;
        UserData::Instance().WriteData();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot write"), 0);
        UserData::ResetForTests();
        EXPECT_EQ(UserData::Instance().data.currentMoney, 77);
    }
}

TEST_F(UserDataTest, TemporaryFilesOfUnfinishedWritesAreRemovedAtStart) {
    namespace fs = std::filesystem;
    fs::create_directories(data_);
    // One leftover of the player record and one of the settings, each with six characters after
    // ".tmp-". In the list below seven characters, none, or another base name are enough to be
    // spared.
    const char* stale[] = {"UserData.json.tmp-a1B2c3", "settings.json.tmp-XyZ789"};
    // Only the exact names such writes make go; anything else is someone's file.
    const char* other[] = {"UserData.json.tmp-a1B2c3d", "UserData.json.tmp-", "UserData.json.bak",
                           "settings.json.corrupt", "Other.json.tmp-a1B2c3"};
    for (const char* n : stale)
        testsupport::WriteFile(data_ / n, "{\"half");
    for (const char* n : other)
        testsupport::WriteFile(data_ / n, "mine");
    fs::create_directories(data_ / "settings.json.tmp-dir123");  // not a file: left alone
    // Settings must load afresh for its own clean-up to run. UserData was already reset in SetUp
    // and has not been used since.
    engine::Settings::ResetForTests();
    engine::LogCapture log;
    EXPECT_EQ(UserData::Instance().data.currentLevel, 1);
    // The key does not exist, so the fallback 5 comes back; the call is here because it makes the
    // settings load.
    EXPECT_EQ(engine::Settings::GetInt("anything", 5), 5);
    for (const char* n : stale)
        EXPECT_FALSE(fs::exists(data_ / n)) << n;
    for (const char* n : other)
        EXPECT_EQ(engine::ReadFile((data_ / n).string()), "mine") << n;
    // Its suffix also has six characters, so the name alone would match; being a directory is what
    // spares it.
    EXPECT_TRUE(fs::is_directory(data_ / "settings.json.tmp-dir123"));
    // One warning from each owner: the record speaks of a write, the settings of a save.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left by a write that did not finish"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left by a save that did not finish"), 1);
    // The settings were loaded from this test's directory, so they are dropped again before it
    // ends.
    engine::Settings::ResetForTests();
}

}  // namespace
