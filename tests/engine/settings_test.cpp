/*
 * Exercises the Settings key-value store through its public calls and, beside them, through the
 * JSON file it keeps in the application's data folder. Setters change memory only, Save and
 * SaveIfDirty carry the values to disk, and the first access after a reset loads the file again. A
 * restart is therefore imitated by dropping the in-memory state, and the next read shows what
 * really reached the disk. Application has to be configured with the data folder before the store
 * is first used, because the file's path comes from there. Log captures check the error paths,
 * where a bad file or a failed write is reported instead of thrown.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "support/TempDir.h"

namespace {

using engine::Application;
using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;
using testing_support::TempDir;

class SettingsTest : public ::testing::Test {
protected:
    // Settings is reset after the folder is configured, so state left in memory by an earlier test
    // cannot answer for this one. The first access inside the test then looks in this test's own
    // folder.
    void SetUp() override {
        Application::ResetForTests();
        engine::AppConfig config;
        config.dataDir = dir.path();
        Application::Configure(config);
        Settings::ResetForTests();
    }
    void TearDown() override {
        Settings::ResetForTests();
        Application::ResetForTests();
    }
    // As if the process ended and started again.
    static void Restart() { Settings::ResetForTests(); }
    std::string StorePath() const { return dir / "settings.json"; }
    // A failed ASSERT in a helper returns from the helper only, so the calling test runs on after
    // the failure is recorded.
    void WriteStore(const std::string& text) const {
        ASSERT_TRUE(engine::WriteFileAtomic(StorePath(), text));
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the folder
    // object outlives the period in which the store uses its path.
    TempDir dir;
};

TEST_F(SettingsTest, ValuesSurviveARestartThroughTheFile) {
    Settings::SetInt("Consent", 2);
    Settings::SetFloat("GameTime", 123.456f);
    Settings::SetString("archive_data", R"({"archiveTime":1,"dailyAlreadyPromotionList":["a.b"]})");
    Settings::SetInt("AdCurrentLevel", -7);
    Settings::SetInt("Consent", 1);  // overwrite keeps the key's place
    Settings::Save();
    Restart();

    EXPECT_EQ(Settings::GetInt("Consent"), 1);
    EXPECT_EQ(Settings::GetFloat("GameTime"), 123.456f);
    EXPECT_EQ(Settings::GetString("archive_data"),
              R"({"archiveTime":1,"dailyAlreadyPromotionList":["a.b"]})");
    EXPECT_EQ(Settings::GetInt("AdCurrentLevel"), -7);
    EXPECT_FALSE(Settings::HasKey("PlaytimeGA"));
    // A key that was never set gives the caller's default, here 9.
    EXPECT_EQ(Settings::GetInt("PlaytimeGA", 9), 9);

    // The file is one JSON object, keys in the order first set, each with its type.
    auto text = engine::ReadFile(StorePath());
    ASSERT_TRUE(text.has_value());
    auto tree = engine::ParseJson(*text);
    ASSERT_TRUE(tree.has_value()) << *text;
    std::vector<std::string> keys;
    for (auto it = tree->begin(); it != tree->end(); ++it)
        keys.push_back(it.key());
    // Sorted keys would put AdCurrentLevel first, so this holds only if both the store and the
    // parsed tree keep insertion order. Consent stays in front although it was written again last.
    EXPECT_EQ(keys, (std::vector<std::string>{"Consent", "GameTime", "archive_data", "AdCurrentLevel"}));
    // The whole entry is compared, so an additional field beside type and value would fail here.
    EXPECT_EQ((*tree)["Consent"], (engine::Json{{"type", "int"}, {"value", 1}}));
    EXPECT_EQ((*tree)["GameTime"]["type"], "float");
    EXPECT_EQ((*tree)["archive_data"]["type"], "string");
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(SettingsTest, FloatsComeBackBitForBit) {
    // These are values that a short decimal form or a careless conversion would spoil: the
    // smallest subnormal, both extremes, negative zero, and 16777217, which has no exact float and
    // is already rounded to 16777216 in this array.
    const float values[] = {0.1f, -0.0f, 1e-45f, FLT_MAX, -FLT_MAX, 16777217.0f, 3.4028e38f, 1.0f / 3.0f};
    for (size_t i = 0; i < std::size(values); ++i)
        Settings::SetFloat("f" + std::to_string(i), values[i]);
    Settings::Save();
    Restart();
    for (size_t i = 0; i < std::size(values); ++i) {
        // The default 99 is not among the values, so a key lost on the way cannot pass as a
        // correct one.
        float back = Settings::GetFloat("f" + std::to_string(i), 99);
        EXPECT_EQ(back, values[i]) << i;
        // Negative zero compares equal to zero, so the equality check above would miss a lost
        // sign.
        EXPECT_EQ(std::signbit(back), std::signbit(values[i])) << i;
    }
}
PENROAD_GCC12_STRING_WARNINGS_ON

TEST_F(SettingsTest, GetOfAnotherTypeGivesTheDefault) {
    Settings::SetInt("i", 5);
    Settings::SetFloat("f", 2.5f);
    Settings::SetString("s", "7");
    // The save and restart at the end of pass 0 make pass 1 read entries rebuilt from the file,
    // which shows that the types are stored and not only remembered.
    for (int pass = 0; pass < 2; ++pass) {  // in memory, then after a reload from the file
        SCOPED_TRACE(pass);
        EXPECT_EQ(Settings::GetFloat("i", -1.5f), -1.5f);
        EXPECT_EQ(Settings::GetString("i", "d"), "d");
        EXPECT_EQ(Settings::GetInt("f", -1), -1);
        EXPECT_EQ(Settings::GetString("f", "d"), "d");
        // The text "7" is not converted to a number; a mismatched type counts as no value for that
        // getter.
        EXPECT_EQ(Settings::GetInt("s", -1), -1);
        EXPECT_EQ(Settings::GetFloat("s", -1.5f), -1.5f);
        // The mismatched reads before this must not have converted or removed the entry.
        EXPECT_EQ(Settings::GetInt("i", -1), 5);
        EXPECT_TRUE(Settings::HasKey("i") && Settings::HasKey("f") && Settings::HasKey("s"));
        Settings::Save();
        Restart();
    }
    // Setting another type replaces the value and its type.
    Settings::SetString("i", "now text");
    EXPECT_EQ(Settings::GetInt("i", -1), -1);
    EXPECT_EQ(Settings::GetString("i"), "now text");
}

TEST_F(SettingsTest, DeletesReachTheFile) {
    Settings::SetInt("a", 1);
    Settings::SetInt("b", 2);
    Settings::SetInt("c", 3);
    Settings::Save();
    // The first save already put b on disk, so its absence after the restart proves that the
    // deletion was written and not merely applied in memory.
    Settings::DeleteKey("b");
    // Deleting an absent key is harmless: a and c are still there after the reload.
    Settings::DeleteKey("never there");
    Settings::Save();
    Restart();
    EXPECT_TRUE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::HasKey("b"));
    EXPECT_EQ(Settings::GetInt("c"), 3);

    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("a"));
    Settings::Save();
    Restart();
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::HasKey("c"));
}

TEST_F(SettingsTest, SaveIfDirtyWritesOnlyAfterAChange) {
    Settings::SetInt("k", 1);
    EXPECT_FALSE(engine::FileExists(StorePath()));  // nothing written before a save
    Settings::SaveIfDirty();
    ASSERT_TRUE(engine::FileExists(StorePath()));

    // Replace the file behind the store's back: a clean store must not write over it.
    const std::string outside = R"({"k":{"type":"int","value":42}})";
    // The value 42 differs from the 1 in memory, so an unwanted write would be visible in the
    // file's text.
    WriteStore(outside);
    Settings::SaveIfDirty();
    EXPECT_EQ(engine::ReadFile(StorePath()), outside);

    Settings::SetInt("other", 2);
    // The whole in-memory map is written, with no merge from disk: the outside 42 for k is
    // replaced by 1, although only the other key had changed.
    Settings::SaveIfDirty();
    Restart();
    EXPECT_EQ(Settings::GetInt("k"), 1);  // the memory copy won, as the last writer
    EXPECT_EQ(Settings::GetInt("other"), 2);

    // An unsaved change is lost by a reload, and a reload leaves the store clean.
    Settings::SetInt("k", 5);
    // Load discards the unsaved 5 and takes k from the file again, where it is 1.
    Settings::Load();
    EXPECT_EQ(Settings::GetInt("k"), 1);
    WriteStore(outside);
    // If the reload had left the earlier SetInt marked as unsaved, this call would overwrite the
    // outside text.
    Settings::SaveIfDirty();
    EXPECT_EQ(engine::ReadFile(StorePath()), outside);
}

TEST_F(SettingsTest, SaveBeforeFirstUseKeepsWhatTheFileHolds) {
    WriteStore(R"({"Consent":{"type":"int","value":2}})");
    Settings::Save();  // loads first, so the stored key is not wiped
    Restart();
    EXPECT_EQ(Settings::GetInt("Consent"), 2);

    Restart();
    // With the file gone, a write by the next call would show up as a new file.
    std::filesystem::remove(StorePath());
    Settings::SaveIfDirty();  // never used: nothing to write
    EXPECT_FALSE(engine::FileExists(StorePath()));
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(SettingsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    // The cases go from broken JSON through a root that is not an object to entries with missing,
    // surplus, mistyped or out-of-range parts. For example 1e39 is a valid JSON number but exceeds
    // the largest float, about 3.4e38. One bad entry condemns the whole file, as the case with a
    // good "ok" entry shows.
    const std::string cases[] = {
        "garbage",
        "",
        "{\"a\":{\"type\":\"int\",\"value\":1}",  // cut short
        "[1,2,3]",
        "\"text\"",
        R"({"a":5})",
        R"({"a":{"type":"int"}})",
        R"({"a":{"type":"int","value":1,"extra":0}})",
        R"({"a":{"type":"int","value":"1"}})",
        R"({"a":{"type":"int","value":1.5}})",
        R"({"a":{"type":"int","value":1e300}})",
        R"({"a":{"type":"float","value":1e39}})",
        R"({"a":{"type":"float","value":null}})",
        R"({"a":{"type":"string","value":3}})",
        R"({"a":{"type":"blob","value":3}})",
        R"({"ok":{"type":"int","value":1},"a":{"type":7,"value":3}})",
        std::string(5000, '[') + std::string(5000, ']'),
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // The store must forget the previous case before the new text is written; otherwise the
        // first read would be answered from memory and the file never examined.
        Restart();
        WriteStore(text);
        LogCapture capture;
        // This first access triggers the load. Several cases hold a 1 or a 3 for a, so getting 7
        // shows that nothing was partly taken over.
        EXPECT_EQ(Settings::GetInt("a", 7), 7);
        EXPECT_FALSE(Settings::HasKey("ok"));
        // Exactly one error after two reads: the load is not repeated once the store has started
        // empty.
        EXPECT_EQ(capture.Count(LogLevel::Error, "\"" + StorePath() + "\" is corrupt"), 1);
        EXPECT_EQ(engine::ReadFile(StorePath() + ".corrupt"), text);  // replaces the previous case's copy
        // The bad file was moved, not copied, which leaves the name free for the next save.
        EXPECT_FALSE(engine::FileExists(StorePath()));

        // The store works normally afterwards.
        Settings::SetInt("a", 3);
        Settings::Save();
        Restart();
        EXPECT_EQ(Settings::GetInt("a"), 3);
        // Still one error in total, so the file saved after the recovery loaded without complaint.
        EXPECT_EQ(capture.Count(LogLevel::Error, "corrupt"), 1);
        std::filesystem::remove(StorePath());
    }
}
PENROAD_GCC12_STRING_WARNINGS_ON

TEST_F(SettingsTest, UnreadableStoreIsMovedAsideToo) {
    std::filesystem::create_directory(StorePath());  // a folder where the file should be
    LogCapture capture;
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "is corrupt (not a readable file)"), 1);
    // The folder itself was renamed, so the save below can put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_directory(StorePath() + ".corrupt"));
    Settings::SetInt("a", 1);
    Settings::Save();
    Restart();
    EXPECT_EQ(Settings::GetInt("a"), 1);
}

TEST_F(SettingsTest, AtomicSaveLeavesNoTemporaryFile) {
    for (int i = 0; i < 20; ++i) {
        Settings::SetInt("n", i);
        Settings::Save();
    }
    // Each round replaces the file left by the one before, so a leftover from one of the 20 saves
    // would appear as a second name in this list.
    EXPECT_EQ(dir.List(), std::vector<std::string>{"settings.json"});
    Restart();
    EXPECT_EQ(Settings::GetInt("n"), 19);
}

TEST_F(SettingsTest, FailedSaveIsLoggedAndRetriedLater) {
    // The load has to happen before the folder is created. If it came later, the folder would be
    // moved aside as corrupt, as in UnreadableStoreIsMovedAsideToo, and the save would not fail.
    EXPECT_FALSE(Settings::HasKey("x"));  // loads: no file yet
    std::filesystem::create_directory(StorePath());
    std::filesystem::create_directory(StorePath() + "/blocker");  // a non-empty folder cannot be renamed over
    Settings::SetInt("x", 1);
    {
        LogCapture capture;
        Settings::Save();
        EXPECT_EQ(capture.Count(LogLevel::Error, "Settings: cannot save the store"), 1);
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{"settings.json"});  // no temporary file left behind
    std::filesystem::remove_all(StorePath());
    // A failed save must leave the store dirty. If it had been marked as saved, this call would
    // write nothing and x would read as its default after the restart.
    Settings::SaveIfDirty();  // still dirty, so this writes
    Restart();
    EXPECT_EQ(Settings::GetInt("x"), 1);
}

TEST_F(SettingsTest, NonFiniteFloatsAreRefused) {
    Settings::SetFloat("GameTime", 10);
    LogCapture capture;
    Settings::SetFloat("GameTime", std::nanf(""));
    Settings::SetFloat("GameTime", INFINITY);
    // One warning for NaN and one for infinity; both calls leave the earlier 10 in place.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"GameTime\" not set"), 2);
    EXPECT_EQ(Settings::GetFloat("GameTime"), 10.0f);
    Settings::Save();
    Restart();
    EXPECT_EQ(Settings::GetFloat("GameTime"), 10.0f);
    // JSON has no literal for NaN or infinity, and a float entry with a null value is among the
    // corrupt cases above, so one such value on disk could cost the whole store.
    EXPECT_EQ(capture.Count(LogLevel::Error, "corrupt"), 0);
}

TEST_F(SettingsTest, TextsOfAnyContentKeepTheStoreReadable) {
    Settings::SetString("quote", "a \"b\" \\ c\n\td");
    Settings::SetString("unicode", "同意 ✓");
    Settings::SetString("", "empty key");
    Settings::SetString("broken", "\xff\xfe");  // not UTF-8: stored with replacement characters
    Settings::SetInt("n", 3);
    Settings::Save();
    Restart();
    // Loading is put off until the first read, so a capture that starts after the restart still
    // sees errors from it.
    LogCapture capture;
    EXPECT_EQ(Settings::GetString("quote"), "a \"b\" \\ c\n\td");
    EXPECT_EQ(Settings::GetString("unicode"), "同意 ✓");
    EXPECT_EQ(Settings::GetString(""), "empty key");
    // Each of the two invalid bytes became U+FFFD, which takes three bytes in UTF-8, so two bytes
    // went in and six come out. The caller gets a changed text, but the other keys stay readable.
    EXPECT_EQ(Settings::GetString("broken"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_EQ(capture.Count(LogLevel::Error, "corrupt"), 0);
}

TEST_F(SettingsTest, TheStoreFollowsTheDataFolder) {
    Settings::SetInt("where", 1);
    Settings::Save();
    TempDir other;
    engine::AppConfig config;
    // Neither of these two subfolders exists yet; saving has to create them.
    config.dataDir = other.path() + "/nested/deeper";
    Application::Configure(config);
    Restart();
    EXPECT_FALSE(Settings::HasKey("where"));
    Settings::SetInt("where", 2);
    Settings::Save();
    EXPECT_TRUE(engine::FileExists(other.path() + "/nested/deeper/settings.json"));
    // The store keeps its loaded values until it is reset, so the reset goes with the change of
    // folder. The read below then finds the 1 of the first folder, untouched by the 2 saved in the
    // other.
    Settings::ResetForTests();
    config.dataDir = dir.path();
    Application::Configure(config);
    EXPECT_EQ(Settings::GetInt("where"), 1);
}

}  // namespace
