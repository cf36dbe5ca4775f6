// The settings panel's switches, tapped on the real scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/haptics/Haptics.h"
#include "game/Game/CarController.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/SettingPanel.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/UserData.h"
#include "support/GameFixture.h"

namespace {

using gametest::GameSceneTest;

// Works the settings panel by tapping its switches in the loaded game scene, then compares what a
// tap left behind: the switch itself, the text of the saved record, the last logged sound and the
// haptics counter. A test saves a level and loads the scene before calling Open(), which taps the
// HUD button and so needs that scene. Sound and haptics are global engine state, so the tests
// compare against a cleared log or a count taken beforehand.
class SettingPanelTest : public GameSceneTest {
protected:
    SettingPanel& Open() {
        Tap(*GamePanel::GetInstance()->btnSet);
        RunSeconds(0.4);
        return *SettingPanel::GetInstance();
    }
    std::string Record() const {
        auto t = engine::ReadFile(RecordFile().string());
        return t ? *t : "";
    }
    // Needs at least one logged play, as back() on an empty container is undefined; after
    // ClearPlayed() the size is asserted first.
    engine::Audio::PlayRecord LastPlay() const { return engine::Audio::Played().back(); }
};

TEST_F(SettingPanelTest, SoundTapsPlayTheTapAtTheVolumeBeforeTheChangeAndSaveTheSwitch) {
    SaveLevel(1);
    LoadGameScene();
    SettingPanel& settings = Open();
    EXPECT_TRUE(settings.toggleSound->isOn());
    engine::Audio::ClearPlayed();
    ASSERT_NO_FATAL_FAILURE(Tap(*settings.toggleSound));  // off
    ASSERT_EQ(engine::Audio::Played().size(), 1u);
    EXPECT_EQ(LastPlay().clip, "ButtonUI");
    EXPECT_EQ(LastPlay().volume, 1.0f);  // heard once more
    EXPECT_EQ(MusicMgr::GetInstance()->bkValue, 0.0f);
    EXPECT_NE(Record().find("\"isSoundOn\":false"), std::string::npos);
    // The switch tap was logged at volume 1, so reading 0 next proves that closing logged a play
    // of its own: silence here is a zero volume, not a missing entry.
    ASSERT_NO_FATAL_FAILURE(Tap(*settings.btnClose));  // silent now
    EXPECT_EQ(LastPlay().volume, 0.0f);
    RunSeconds(0.4);
    EXPECT_FALSE(settings.gameObject().activeSelf());

    Open();
    EXPECT_FALSE(settings.toggleSound->isOn());           // shown from the record
    ASSERT_NO_FATAL_FAILURE(Tap(*settings.toggleSound));  // on
    EXPECT_EQ(LastPlay().clip, "ButtonUI");
    EXPECT_EQ(LastPlay().volume, 0.0f);  // played silently
    EXPECT_EQ(MusicMgr::GetInstance()->bkValue, 1.0f);
    EXPECT_NE(Record().find("\"isSoundOn\":true"), std::string::npos);
}

TEST_F(SettingPanelTest, VibrationTapsSetTheHapticsSwitchAndTheOnPulseNeedsTheSwitchAlreadyOn) {
    SaveLevel(1);
    LoadGameScene();
    SettingPanel& settings = Open();
    ASSERT_TRUE(engine::Haptics::IsEnabled());
    int pulses = engine::Haptics::PulseCount();
    ASSERT_NO_FATAL_FAILURE(Tap(*settings.toggleVib));  // off
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses);
    EXPECT_NE(Record().find("\"isVibOn\":false"), std::string::npos);
    EXPECT_EQ(LastPlay().clip, "ButtonUI");
    ASSERT_NO_FATAL_FAILURE(Tap(*settings.toggleVib));  // on: the pulse comes while the switch is still off
    EXPECT_TRUE(engine::Haptics::IsEnabled());
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses);
    EXPECT_NE(Record().find("\"isVibOn\":true"), std::string::npos);
    // The control for the steps above: with the switch on, losing the car adds exactly one pulse,
    // so the unchanged count after both taps does not come from dead haptics.
    car().DestroyCar();
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 1);
}

TEST_F(SettingPanelTest, OpeningWithVibrationOffInTheRecordTurnsTheSwitchOffFromThenOn) {
    SaveLevel(1);
    Data d = UserData::Instance().data;
    d.isVibOn = false;
    UserData::Instance().data = d;
    // Written before the scene loads, so the record already says off when the panel first shows
    // its switches.
    UserData::Instance().WriteData();
    LoadGameScene();
    ASSERT_TRUE(engine::Haptics::IsEnabled());  // on at launch whatever the record says
    SettingPanel& settings = Open();
    EXPECT_FALSE(settings.toggleVib->isOn());
    EXPECT_FALSE(engine::Haptics::IsEnabled());  // the toggle's change report ran the handler
    int pulses = engine::Haptics::PulseCount();
    car().DestroyCar();
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses);
}

}  // namespace
