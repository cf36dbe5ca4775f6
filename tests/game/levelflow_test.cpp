// Level flow, record and camera rules, on the real game scene where a level is needed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Files.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "game/Game/CameraController.h"
#include "game/Game/Cannon.h"
#include "game/Game/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/Panel/GamePanel.h"
#include "game/Panel/SettingPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Music/MusicMgr.h"
#include "game/ProjectBase/UI/UIManager.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec2;
using gametest::GameSceneTest;

TEST_F(GameSceneTest, FiftyRebuildsLeaveNoStaleListener) {
    // A car, an automatic and a plate-driven cannon, a flag, a bystander.
    UseMapFixture(3, "cannons_and_plate.json");
    // Level 4 plays map 3, the one replaced by the fixture above.
    SaveLevel(4);
    LoadGameScene();
    auto* ec = EventCenter::GetInstance();
    gm().LoadLevl();
    RunFrames(2);
    // The baseline is taken after one rebuild and two frames, so that listeners of the first map
    // are already gone. Any growth in the counts after 50 more rebuilds would be a listener that
    // outlived its object.
    size_t starts = ec->ListenerCount("GameStart"), overs = ec->ListenerCount("GameOver"),
           inits = ec->ListenerCount("Init");
    for (int i = 0; i < 50; ++i) {
        gm().LoadLevl();
        RunFrames(1);
    }
    RunFrames(2);
    EXPECT_EQ(ec->ListenerCount("GameStart"), starts);
    EXPECT_EQ(ec->ListenerCount("GameOver"), overs);
    EXPECT_EQ(ec->ListenerCount("Init"), inits);

    int calls = 0;
    ec->AddEventListener("GameStart", engine::Action<>([&] { ++calls; }));
    ec->EventTrigger("GameStart");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PlayCount("StartRacer"), 1);  // the live car only
    int shots = 0;
    // Added up over the cannons in the scene. The plate-driven one contributes 0 because nothing
    // has pressed its plate, so the sum of 1 comes from the automatic one.
    for (auto* c : engine::FindObjectsOfType<Cannon>())
        shots += c->shots;
    EXPECT_EQ(shots, 1);  // the live automatic cannon only
    ec->EventTrigger("GameOver");
    EXPECT_EQ(failShows(), 1);
    ec->EventTrigger("Init");
    EXPECT_TRUE(line().canDrawLine);
    RunFrames(5);  // nothing left behind touches a destroyed object
    EXPECT_EQ(engine::FindObjectsOfType<CarController>().size(), 1u);
}

TEST_F(GameSceneTest, Level201PlaysMapZeroWhileTheHudShowsTheUnwrappedNumber) {
    SaveLevel(201);
    LoadGameScene();
    EXPECT_EQ(gm().currentLevel->name(), "Map0");
    ASSERT_NE(GamePanel::GetInstance(), nullptr);
    EXPECT_EQ(GamePanel::GetInstance()->levelText, "Level 201");
    // Levels count from 1 and maps from 0, and the 200 maps repeat: 401 gives (401 - 1) % 200 = 0,
    // and 200 gives 199. The HUD keeps the number as saved.
    EXPECT_EQ(GameManager::MapPathFor(1), "models/maps/0");
    EXPECT_EQ(GameManager::MapPathFor(401), "models/maps/0");
    EXPECT_EQ(GameManager::MapPathFor(200), "models/maps/199");
    EXPECT_EQ(GameManager::MapPathFor(199), "models/maps/198");
}

// The level number can't grow past the top of a 32-bit integer, so advancing has to drop to a
// lower number that still leads to the next map. The steps after that must go on from there in the
// usual way, on screen and in the record.
TEST_F(GameSceneTest, TheHighestLevelNumberStillAdvancesToTheNextMap) {
    SaveLevel(INT32_MAX);
    LoadGameScene();
    // Calculates in 64 bits so that the test's own arithmetic can't overflow. INT32_MAX gives
    // 2147483646 % 200 = 46, so the level starts on Map46.
    auto mapOf = [](int64_t level) { return "Map" + std::to_string((level - 1) % 200); };
    EXPECT_EQ(gm().currentLevel->name(), mapOf(INT32_MAX));
    int64_t previousMap = (int64_t{INT32_MAX} - 1) % 200;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        gm().NextGame();
        RunFrames(2);
        int level = UserData::Instance().data.currentLevel;
        EXPECT_LT(level, INT32_MAX);
        // The allowed range leaves one level for each map at most. After Map46 comes map 47, and
        // the only number in range that plays it is 2147483448, which is 199 below the maximum.
        EXPECT_GT(level, INT32_MAX - 200);
        int64_t map = (int64_t{level} - 1) % 200;
        EXPECT_EQ(map, (previousMap + 1) % 200);  // the map cycle goes on
        previousMap = map;
        EXPECT_EQ(gm().currentLevel->name(), mapOf(level));
        EXPECT_EQ(GamePanel::GetInstance()->levelText, "Level " + std::to_string(level));
        auto saved = nlohmann::ordered_json::parse(*engine::ReadFile(RecordFile().string()));
        EXPECT_EQ(saved["currentLevel"], level);
    }
    // The number just below the top still advances by one; the drop applies only at the maximum
    // itself.
    EXPECT_EQ(GameManager::NextLevelNumber(INT32_MAX - 1), INT32_MAX);
}

TEST_F(GameSceneTest, ARecordThatCannotBeWrittenPutsANoticeOnScreenOnce) {
    SaveLevel(1);
    LoadGameScene();
    EXPECT_EQ(UIManager::GetInstance()->GetPanel<BasePanel>("SaveNotice"), nullptr);
    // A file where the data folder was: every write fails, even for root.
    std::filesystem::remove_all(data_);
    testsupport::WriteFile(data_, "not a folder");
    engine::LogCapture log;
    gm().NextGame();
    RunFrames(3);
    gm().NextGame();
    RunFrames(3);
    // The failed write is logged for both attempts, while the message to the player comes once,
    // since a notice repeated at each level would add nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot write UserData.json"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "progress cannot be saved"), 1);
    auto* notice = UIManager::GetInstance()->GetPanel<BasePanel>("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->gameObject().activeInHierarchy());
    // The notice must hang under the System layer, not merely exist somewhere in the interface.
    EXPECT_EQ(notice->transform().parent(), UIManager::GetInstance()->GetLayerFather(E_UI_Layer::System));
    engine::Transform* text = notice->transform().Find("Strip/TxtNotice");
    ASSERT_NE(text, nullptr);
    auto* label = text->gameObject().GetComponent<engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Progress cannot be saved");
    // Counts over the whole scene, because looking a panel up by name returns a single one and
    // wouldn't reveal a duplicate.
    int notices = 0;
    for (auto* panel : engine::FindObjectsOfType<BasePanel>())
        if (panel->gameObject().name() == "SaveNotice") ++notices;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(UserData::Instance().data.currentLevel, 3);  // the game goes on in memory
}

TEST_F(GameSceneTest, AMissingMapFallsBackToTheHighestThatExistsWithAWarning) {
    // A store that holds only maps 0-4 (the shipped one has all 200).
    auto store = TempDir() / "store";
    // Level 5 asks for map 4, which this loop writes, so it gets its own map without a warning.
    // Level 200 asks for map 199 and falls back to 4, which is the one warning counted below.
    for (int m = 0; m <= 4; ++m)
        testsupport::WriteFile(store / "models" / "maps" / (std::to_string(m) + ".json"),
                               "{\"name\": \"Map\"}");
    engine::Resources::SetRoot(store.string());
    engine::LogCapture log;
    EXPECT_EQ(GameManager::MapPathFor(5), "models/maps/4");
    EXPECT_EQ(GameManager::MapPathFor(200), "models/maps/4");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no map 199 yet"), 1);
    EXPECT_EQ(GameManager::MapPathFor(INT32_MIN), "models/maps/4");  // no overflow
    EXPECT_EQ(GameManager::MapPathFor(3), "models/maps/2");
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    EXPECT_EQ(GameManager::MapPathFor(200), "models/maps/199");  // looked up again for the other store
}

TEST_F(GameSceneTest, NextGameWritesTheRecordInFieldOrderAndRestartsCountAttempts) {
    SaveLevel(1);
    LoadGameScene();
    // Removes the record written by SaveLevel, so the text read next can only come from NextGame.
    std::filesystem::remove(RecordFile());
    gm().NextGame();
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    // The ordered parser keeps the keys as they stand in the file. The default one sorts them by
    // name, and the order checks below would then say nothing about the file.
    auto doc = nlohmann::ordered_json::parse(*text);
    std::vector<std::string> keys;
    for (auto& [k, v] : doc.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"currentLevel", "currentMoney", "currentCar", "currentGas",
                                              "isVibOn", "isSoundOn", "carList", "gasList"}));
    EXPECT_EQ(text->find('\n'), std::string::npos);  // no indentation
    ASSERT_TRUE(doc["carList"].is_array() && !doc["carList"].empty());
    keys.clear();
    for (auto& [k, v] : doc["carList"][0].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"isLock", "prefabName", "spriteLockPath", "spritePath"}));
    keys.clear();
    for (auto& [k, v] : doc["gasList"][0].items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"isLock", "prefabName", "spritePath"}));
    EXPECT_EQ(doc["currentLevel"], 2);
    RunFrames(2);
    EXPECT_EQ(gm().currentLevel->name(), "Map1");

    auto* panel = GamePanel::GetInstance();
    EXPECT_EQ(gm().tryNum, 1);
    gm().RestartGame();
    EXPECT_EQ(gm().tryNum, 2);
    EXPECT_FALSE(panel->skipShown);
    gm().RestartGame();
    EXPECT_EQ(gm().tryNum, 3);
    EXPECT_TRUE(panel->skipShown);  // the third attempt offers the skip
    // Coins gathered in an attempt that is skipped must not be carried into the next level; the
    // count has to be back at 0 after the skip.
    gm().collectCoinNum = 300;      // an icon-ad reward during a failed attempt
    gm().SkipToNextGame();
    EXPECT_EQ(gm().tryNum, 1);
    EXPECT_FALSE(panel->skipShown);
    EXPECT_EQ(gm().collectCoinNum, 0);
    // Started at 1, raised to 2 by NextGame and to 3 by the skip. The two restarts in between
    // leave the level alone.
    EXPECT_EQ(UserData::Instance().data.currentLevel, 3);
}

// A win is shown 2 s after Success. The loss comes 1 s into that delay, and the further 2 s take
// the clock to 3 s, past the moment the win was due. The fail panel must be the only one to come
// up.
TEST_F(GameSceneTest, ALossInsideTheTwoSecondsCancelsThePendingWin) {
    SaveLevel(1);
    LoadGameScene();
    gm().Success();
    RunSeconds(1.0);
    EventCenter::GetInstance()->EventTrigger("GameOver");
    RunSeconds(2.0);
    EXPECT_EQ(endShows(), 0);
    EXPECT_EQ(failShows(), 1);
    // A bot passing its flag after the loss: Success runs, the win never shows.
    gm().Success();
    // Longer than the win delay, so a win that was started in spite of the earlier loss would have
    // shown by now.
    RunSeconds(2.5);
    EXPECT_EQ(endShows(), 0);
    EXPECT_EQ(failShows(), 1);
}

TEST_F(GameSceneTest, ThePenCollidesWithNothingButThePenClearCheckFindsIt) {
    SaveLevel(1);
    LoadGameScene();
    int circle = engine::Layers::NameToLayer("Circle");
    ASSERT_GE(circle, 0);
    for (int layer = 0; layer < engine::Layers::kCount; ++layer)
        EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(circle, layer)) << layer;
    // The counter-check: a collision table that ignored everything would satisfy the loop above
    // too, so one pair that must collide is looked at as well.
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(engine::Layers::NameToLayer("Car"),
                                                            engine::Layers::NameToLayer("Element")));
    auto* pen = line().follow.get();
    pen->transform().SetPosition({0, 3, 0});
    pen->SetActive(true);
    // An overlap query goes by the layer mask it is given and not by the table of ignored pairs.
    // That is why the pen can be found here although it collides with nothing.
    auto hits = engine::Physics2D::OverlapCircleAll({0, 3}, 0.04f,
                                                    engine::Layers::GetMask({"Car", "Element", "Circle"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(&hits[0]->gameObject(), pen);
    // Only "Default" answers the touch: the drawable surface, not the ground lying on it.
    auto under = engine::Physics2D::Raycast({-2.0f, -1.2f}, {0, 0}, 15, engine::Layers::GetMask({"Default"}));
    ASSERT_TRUE(under);
    EXPECT_EQ(under.collider->gameObject().name(), "Surface");
}

// A valid release locks the line, and rebuilding the level unlocks it. The test follows the line
// through both states, along with a block that is solid during drawing and turns into a trigger at
// the release.
TEST_F(GameSceneTest, AfterAValidReleaseTouchesDoNothingUntilTheLevelIsRebuilt) {
    SaveLevel(1);
    LoadGameScene();
    auto* block = engine::Resources::Instantiate("models/props/BlockDraw", &gm().currentLevel->transform());
    RunFrames(2);
    auto* box = block->GetComponent<engine::BoxCollider2D>();
    EXPECT_FALSE(box->isTrigger());  // solid while the player draws
    ReplayStroke({{-0.5f, 3.5f}, {0.5f, 3.5f}}, engine::Time::unscaledTime() + 0.1);
    ASSERT_TRUE(RunUntil([&] { return !line().canDrawLine; }, 3.0));
    EXPECT_TRUE(box->isTrigger());  // nothing collides with it once the line is released
    // Remembered so that the second stroke, lower and wider than the first, can be shown to add no
    // points.
    size_t n = line().points.size();
    ReplayStroke({{-1.5f, 2.5f}, {1.5f, 2.5f}}, engine::Time::unscaledTime() + 0.1);
    RunSeconds(2.0);
    EXPECT_EQ(line().points.size(), n);
    EXPECT_FALSE(line().follow->activeSelf());
    // The restart must undo all that the release did: the points, the position the line fell to,
    // the moving body, the active collider and the drawn line. Anything left over would carry into
    // the next attempt.
    gm().RestartGame();
    EXPECT_TRUE(line().canDrawLine);
    EXPECT_TRUE(line().points.empty());
    EXPECT_EQ(line().transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(line().GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_FALSE(line().edgeCollider->enabled());
    EXPECT_EQ(line().lineRenderer->positionCount(), 0);
}

TEST_F(GameSceneTest, ChangingTheCarPlacesTheNewOneAtTheMapsStartWithItsAddOn) {
    SaveLevel(1);
    LoadGameScene();
    // A Ref turns false once its object is destroyed. The old car is hidden at once but still
    // exists until the frame ends, so the test sees it inactive first and gone after RunFrames(1).
    engine::Ref<engine::Object> old = gm().currentCar;
    UserData::Instance().data.currentGas = 1;
    gm().ChangeCurrentCar();
    EXPECT_FALSE(old->activeSelf());
    ASSERT_TRUE(gm().currentCar);
    // Relies on the order of children in the models: the map's child 1 is the car's start, and the
    // car's child 2 holds the add-on. Reordering either model would break the placement.
    EXPECT_EQ(gm().currentCar->transform().parent(), gm().currentLevel->transform().GetChild(1));
    ASSERT_TRUE(gm().currentGas);
    EXPECT_EQ(gm().currentGas->transform().parent(), gm().currentCar->transform().GetChild(2));
    RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(engine::FindObjectsOfType<CarController>().size(), 1u);
}

// Writes the reports down as text in the order they arrive, so one comparison checks which
// trackers were told, in what sequence and for which level.
class RecordingServices : public IGameServices {
public:
    std::vector<std::string> calls;
    bool throwOnFail = false;
    void TrackGameLevelStart(const std::string& l) override { calls.push_back("start " + l); }
    // Records the call before throwing, so that the report shows up in the list even when the
    // tracker fails.
    void TrackGameLevelFailed(const std::string& l) override {
        calls.push_back("failed " + l);
        if (throwOnFail) throw std::runtime_error("tracker down");
    }
    void TrackGameLevelSuccessful(const std::string& l) override { calls.push_back("success " + l); }
    void ProgressionStart(const std::string& n) override { calls.push_back("GA start " + n); }
    void ProgressionFail(const std::string& n) override { calls.push_back("GA fail " + n); }
    void AdjustTrackLevel() override { calls.push_back("adjust"); }
    bool HasAds() override { return false; }
    void SetAdsLevel(int level) override { calls.push_back("ads level " + std::to_string(level)); }
};

TEST_F(GameSceneTest, LevelReportsReachTheTrackersAndAFailingTrackerOnlyLogs) {
    auto services = std::make_shared<RecordingServices>();
    GameServices::Set(services);
    SaveLevel(7);
    LoadGameScene();
    services->throwOnFail = true;
    engine::LogCapture log;
    // The tracker throws while the loss is being handled. The fail panel must come up all the
    // same, and the exception must end as a single error line.
    EventCenter::GetInstance()->EventTrigger("GameOver");
    EXPECT_EQ(failShows(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[VEXA Analytics] TrackGameLevelFailed 失败: tracker down"),
              1);
    gm().RestartGame();
    gm().Success();
    RunSeconds(2.1);
    gm().NextGame();
    // "GA fail Level_7" follows the report that threw, so one failing tracker doesn't keep the
    // others from being told. The restart repeats the ads level but not "start 7": a new attempt
    // at the same level isn't reported as a new start.
    EXPECT_EQ(services->calls, (std::vector<std::string>{
                                   "ads level 7", "start 7", "failed 7", "GA fail Level_7", "ads level 7",
                                   "success 7", "adjust", "GA start Level_8", "ads level 8", "start 8"}));
    GameServices::Set(nullptr);
}

// The width in world units stays fixed, and the camera size follows from the screen's shape. The
// last two cases differ by one pixel of height and lie on either side of the switch: 2349 gives
// 6.025 units and 2350 gives 5.825.
TEST(CameraControllerTest, VisibleWidthIsFixedOnEveryScreen) {
    struct Case {
        float w, h, width;
    } cases[] = {{1080, 1920, 6.025f},
                 {720, 1280, 6.025f},
                 {1440, 2560, 5.825f},
                 {1080, 2350, 5.825f},
                 {1080, 2349, 6.025f}};
    for (auto c : cases) {
        float size = CameraController::OrthographicSizeFor(c.w, c.h);
        EXPECT_NEAR(CameraController::VisibleWidth(c.w, c.h, size), c.width, 1e-4f) << c.w << "x" << c.h;
    }
    // Traced through: 1080 / 6.025 is about 179.25 pixels per unit, and half of 1920 pixels at
    // that scale makes a size of about 5.356.
    EXPECT_NEAR(CameraController::OrthographicSizeFor(1080, 1920), 1920 / (2 * (1080 / 6.025f)), 1e-4f);
    // A screen of no size must not lead to a division by zero; infinity or NaN would spoil the
    // camera.
    EXPECT_TRUE(std::isfinite(CameraController::OrthographicSizeFor(0, 0)));
}

TEST(LineTest, CentreOfMassIsTheMeanOfThePoints) {
    std::vector<Vec2> even;
    // Eleven evenly spaced points from x -1 to 2, whose mean is the midpoint, 0.5.
    for (int i = 0; i <= 10; ++i)
        even.push_back({-1.0f + 0.3f * i, 2.0f});
    Vec2 c = Line::Calculate_CenterPoint(even);
    EXPECT_NEAR(c.x, 0.5f, 1e-5f);
    EXPECT_NEAR(c.y, 2.0f, 1e-5f);
    // Slow near the left end: denser points there pull the centre left of the midpoint.
    std::vector<Vec2> dense{{0, 0}, {0.01f, 0}, {0.02f, 0}, {0.03f, 0}, {1, 0}, {2, 0}};
    EXPECT_LT(Line::Calculate_CenterPoint(dense).x, 1.0f);
    // The six x values add up to 3.06, so the centre is at 0.51, while the middle of the stroke
    // would be at 1.
    EXPECT_NEAR(Line::Calculate_CenterPoint(dense).x, 3.06f / 6, 1e-5f);
}

TEST_F(GameSceneTest, SoundAndVibrationSwitchesAreSavedAndApplied) {
    SaveLevel(1);
    LoadGameScene();
    auto* settings = SettingPanel::GetInstance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->gameObject().activeSelf());  // hidden by its own start-up
    engine::Audio::ClearPlayed();
    // The click is played before the new setting takes effect. Turning the sound off is therefore
    // still heard, and turning it on again is not.
    settings->toggleSound->SetIsOn(false);  // a tap
    auto played = engine::Audio::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "ButtonUI");
    EXPECT_EQ(played[0].volume, 1.0f);  // at the volume before the change
    EXPECT_EQ(MusicMgr::GetInstance()->bkValue, 0.0f);
    EXPECT_FALSE(UserData::Instance().data.isSoundOn);
    settings->toggleSound->SetIsOn(true);
    played = engine::Audio::Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].volume, 0.0f);  // turning on plays silently

    settings->toggleVib->SetIsOn(false);
    EXPECT_FALSE(engine::Haptics::IsEnabled());
    // Read while vibration is off, to compare with the count after switching it on. As with the
    // click, the pulse is asked for before the switch changes.
    int pulses = engine::Haptics::PulseCount();
    settings->toggleVib->SetIsOn(true);
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses);  // the switch was still off at the pulse
    auto text = engine::ReadFile(RecordFile().string());
    ASSERT_TRUE(text);
    // Both switches end up on, and the pair is searched for as one piece of text, so the check
    // covers the saved values and their order.
    EXPECT_NE(text->find("\"isVibOn\":true,\"isSoundOn\":true"), std::string::npos);
    // A missing clip plays nothing and says so.
    engine::LogCapture log;
    size_t before = engine::Audio::Played().size();
    MusicMgr::GetInstance()->PlaySoundOneShot("NoSuchSound");
    EXPECT_EQ(engine::Audio::Played().size(), before);
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "Music/NoSuchSound"), 1);
}

TEST_F(GameSceneTest, APressOverTheOpenSettingsPanelDrawsNothingAndItsCloseButtonHidesIt) {
    SaveLevel(1);
    LoadGameScene();
    auto* settings = SettingPanel::GetInstance();
    int starts = 0;
    // Counts attempts begun by a stroke. It must stay at 0 as long as the panel is open, for the
    // stroke as well as for the tap on the button.
    EventCenter::GetInstance()->AddEventListener("GameStart", engine::Action<>([&] { ++starts; }));
    settings->Show();
    RunFrames(2);
    ReplayStroke({{-0.5f, 3.5f}, {0.5f, 3.5f}}, engine::Time::unscaledTime() + 0.1);
    RunSeconds(2.0);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(line().follow->activeSelf());
    EXPECT_TRUE(line().points.empty());
    // A tap on the close button (top right of the frame: 1080x1920 at the reference resolution).
    engine::Audio::ClearPlayed();
    double t = engine::Time::unscaledTime() + 0.1;
    auto path = TempDir() / "close.jsonl";
    // A press and a release 0.05 s apart at the same pixel make a tap. The times are set ahead of
    // the unscaled clock, so both events still lie in the future when the replay is loaded.
    testsupport::WriteFile(path, "{\"t\":" + std::to_string(t) + ",\"type\":\"down\",\"x\":900,\"y\":650}\n" +
                                     "{\"t\":" + std::to_string(t + 0.05) +
                                     ",\"type\":\"up\",\"x\":900,\"y\":650}\n");
    ASSERT_TRUE(engine::Input::LoadReplay(path.string()));
    RunSeconds(0.6);
    EXPECT_EQ(PlayCount("ButtonUI"), 1);
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_EQ(starts, 0);  // the tap went to the button, not to the line
    // The same stroke works once the panel is closed, which shows that the panel had held it back
    // and not its place on the screen.
    ReplayStroke({{-0.5f, 3.5f}, {0.5f, 3.5f}}, engine::Time::unscaledTime() + 0.1);
    RunSeconds(2.0);
    EXPECT_EQ(starts, 1);
}

TEST_F(GameSceneTest, WithSoundOffInTheRecordNothingIsHeardFromTheFirstFrame) {
    SaveLevel(1);
    Data d = UserData::Instance().data;
    d.isSoundOn = false;
    d.isVibOn = false;
    UserData::Instance().data = d;
    // Must be written before the scene loads, so that the switches are off in the record from the
    // start. Changing them later would leave the first frames unchecked.
    UserData::Instance().WriteData();
    LoadGameScene();
    ReplayStroke({{-0.5f, 3.5f}, {0.5f, 3.5f}}, 0.3);
    ASSERT_TRUE(RunUntil([&] { return gm().iscountdown; }, 3.0));
    auto played = engine::Audio::Played();
    // Sounds are still played at volume 0, not left out. Without this check, an empty list would
    // let the loop below pass without testing anything.
    ASSERT_FALSE(played.empty());
    for (auto& p : played)
        EXPECT_EQ(p.volume, 0.0f) << p.clip;
    // Vibration off in the record, settings never opened: an explosion still pulses.
    int pulses = engine::Haptics::PulseCount();
    // The record's vibration switch isn't applied until the settings are used, so the explosion
    // adds exactly one pulse here.
    car().DestroyCar();
    EXPECT_EQ(engine::Haptics::PulseCount(), pulses + 1);
}

}  // namespace
