/*
 * Runs level after level inside one scene. BuildLevel loads the map for the saved level number,
 * and BuildCar places the chosen car and its add-on there. "GameStart" starts the countdown that
 * Update runs down; it ends in GameOver, unless Success stops it and DelaySuccess shows the win
 * two seconds later. NextGame and RestartGame reset the state and rebuild through LoadLevl, which
 * sends "Init" at the end. The flags isSccuess and isGameOver decide which verdict still counts.
 */
#include "game/Game/GameManager.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/GamePanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/ProjectBase/Res/ResMgr.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"

namespace {
// Length of the map cycle: maps are numbered 0 to 199.
constexpr int kMapCount = 200;

std::string LevelText() {
    return std::to_string(UserData::Instance().data.currentLevel);
}

// Each tracker call has its own guard: a failing tracker never stops the level flow.
template <class F>
void Track(F&& call, const char* failure, engine::SourceLocation where = engine::SourceLocation::current()) {
    engine::Guard(
        failure, [&] { call(GameServices::Get()); }, where);
}
}  // namespace

// For 2147483647 the result is 2147483448. The first plays map 46 and the second map 47, just as a
// plain step of one would.
int GameManager::NextLevelNumber(int level) {
    // At the top of the int range the number steps back one full cycle of maps instead of overflowing, so
    // the next map still comes next.
    if (level > INT32_MAX - 1) return level - (kMapCount - 1);
    return level + 1;
}

// Level 1 gives map 0, level 200 map 199 and level 201 map 0 again. Adding kMapCount before the
// second modulo handles negative remainders: level 0 gives -1, then 199.
std::string GameManager::MapPathFor(int level) {
    // 64-bit so that any saved number wraps without overflow.
    int64_t n = ((static_cast<int64_t>(level) - 1) % kMapCount + kMapCount) % kMapCount;
    std::string path = "models/maps/" + std::to_string(n);
    if (engine::Resources::TemplateExists(path)) return path;
    // The highest map that exists, looked up once per resource store.
    static std::string root;
    // Stays -1 when the search finds nothing, and that result is also kept until the store's root
    // changes.
    static int highest = -1;
    if (root != engine::Resources::Root()) {
        root = engine::Resources::Root();
        highest = -1;
        // Counts down from 199, so the first template found is the highest and ends the loop.
        for (int m = kMapCount - 1; m >= 0 && highest < 0; --m)
            if (engine::Resources::TemplateExists("models/maps/" + std::to_string(m))) highest = m;
    }
    if (highest < 0) {
        engine::Log::Error("GameManager: no map template under models/maps/");
        return "";
    }
    engine::Log::Warning("GameManager: no map " + std::to_string(n) + " yet; playing map " +
                         std::to_string(highest));
    return "models/maps/" + std::to_string(highest);
}

void GameManager::Start() {
    engine::Time::SetTargetFrameRate(90);
    auto* ec = EventCenter::GetInstance();
    ec->AddEventListener("GameOver", engine::Bind(this, &GameManager::GameOver));
    ec->AddEventListener("GameStart", engine::Bind(this, &GameManager::StartCountdown));
    // Built directly rather than through LoadLevl, so no "Init" goes out here; a new Line can draw
    // at once by its field defaults.
    BuildLevel();
    // Decode the explosion's pictures now rather than in the frame of the first crash.
    if (engine::Object* bomb = engine::Resources::Instantiate("Bomb")) engine::DestroyImmediate(bomb);
    // The first attempt counts as 1, the value NextGame also sets for each new level.
    tryNum += 1;
    Track([](IGameServices& s) { s.TrackGameLevelStart(LevelText()); },
          "[VEXA Analytics] TrackGameLevelStart 初次进入失败: ");
}

void GameManager::OnDestroy() {
    // The game scene lives as long as the process in play; tests and tools build it again, and a listener
    // must never outlive its object.
    auto* ec = EventCenter::GetInstance();
    ec->RemoveEventListener("GameOver", engine::Bind(this, &GameManager::GameOver));
    ec->RemoveEventListener("GameStart", engine::Bind(this, &GameManager::StartCountdown));
}

void GameManager::StartCountdown() {
    iscountdown = true;
    tempTime = gameintervalTime;
}

void GameManager::Update() {
    if (!iscountdown) return;
    tempTime -= engine::Time::deltaTime();
    auto* panel = GamePanel::GetInstance();
    // With the default of 25 seconds, the remaining time appears on the panel after about 22.
    if (tempTime <= 3 && panel != nullptr) {
        panel->ShowRest();
        panel->UpdateResetNum(tempTime);
    }
    if (tempTime <= 0) {
        GameOver();
        if (auto* p = GamePanel::GetInstance()) p->HideReset();
    }
}

void GameManager::GameOver() {
    // The first verdict stands: a second "GameOver", or one that arrives after the win was shown,
    // changes nothing.
    if (isGameOver) return;
    iscountdown = false;
    isSccuess = false;
    isGameOver = true;
    // Drops a DelaySuccess still waiting, so a loss within two seconds of Success beats the win.
    CancelInvoke();
    engine::Log::Info("GameManager: level " + LevelText() + " lost");
    if (auto* p = FailPanel::GetInstance()) p->Show();
    Track([](IGameServices& s) { s.TrackGameLevelFailed(LevelText()); },
          "[VEXA Analytics] TrackGameLevelFailed 失败: ");
}

void GameManager::Success() {
    // Stopped right away, or the time could run out during the two-second wait and turn the win
    // into a loss.
    iscountdown = false;
    isSccuess = true;
    if (auto* p = GamePanel::GetInstance()) p->HideReset();
    Invoke([this] { DelaySuccess(); }, 2.0f);
}

void GameManager::DelaySuccess() {
    // A loss, restart or skip during the wait has cleared isSccuess. After a win both flags are
    // set the other way, so a second queued call does nothing.
    if (!isSccuess || isGameOver) return;
    engine::Log::Info("GameManager: level " + LevelText() + " won");
    if (auto* p = EndPanel::GetInstance()) p->Show();
    isSccuess = false;
    isGameOver = true;
    Track([](IGameServices& s) { s.TrackGameLevelSuccessful(LevelText()); },
          "[VEXA Analytics] TrackGameLevelSuccessful 失败: ");
}

void GameManager::SkipToNextGame() {
    if (auto* p = GamePanel::GetInstance()) p->HideReset();
    iscountdown = false;
    isSccuess = false;
    isGameOver = true;
    NextGame();
}

void GameManager::NextGame() {
    isGameOver = false;
    collectCoinNum = 0;
    tryNum = 1;
    if (auto* p = GamePanel::GetInstance()) {
        p->ShowSetAndShop();
        p->HideSkipButton();
    }
    Data& data = UserData::Instance().data;
    // Raised before the steps below, since the trackers, the saved record, the panel text and
    // LoadLevl all read the level number from this data.
    data.currentLevel = NextLevelNumber(data.currentLevel);
    Track([](IGameServices& s) { s.AdjustTrackLevel(); }, "AdjustTrack TrackLevel error: ");
    Track([](IGameServices& s) { s.ProgressionStart("Level_" + LevelText()); },
          "GameAnalytics progression error: ");
    UserData::Instance().WriteData();
    if (auto* p = GamePanel::GetInstance()) p->UpdateText();
    LoadLevl();
    isSccuess = false;
    Track([](IGameServices& s) { s.TrackGameLevelStart(LevelText()); },
          "[VEXA Analytics] TrackGameLevelStart NextGame 失败: ");
}

void GameManager::RestartGame() {
    collectCoinNum = 0;
    Track(
        [](IGameServices& s) {
            // Without ads the restart simply goes on.
            if (s.HasAds()) s.ShowInterstitial();
        },
        "AdsManager ShowInterstitial error: ");
    Track([](IGameServices& s) { s.ProgressionFail("Level_" + LevelText()); },
          "GameAnalytics progression error: ");
    auto* panel = GamePanel::GetInstance();
    if (panel != nullptr) panel->HideSkipButton();
    iscountdown = false;
    isSccuess = false;
    isGameOver = false;
    // A win still queued from the old attempt could otherwise fire early in the new one, once that
    // attempt has called Success itself.
    CancelInvoke();
    if (panel != nullptr) {
        panel->HideReset();
        panel->ShowSetAndShop();
    }
    LoadLevl();
    tryNum += 1;
    // Two restarts bring tryNum from 1 to 3, so the skip button appears from the third attempt on.
    if (tryNum >= 3 && panel != nullptr) panel->ShowSkipButton();
}

void GameManager::LoadLevl() {
    // The old level leaves the world at once (physics, events of this frame) and is freed at the end of it.
    for (auto* ref : {&currentGas, &currentCar, &currentLevel}) {
        // Goes from the inside out: the add-on hangs on the car and the car on the map. References
        // that are empty, such as a car that could not be built, are passed over.
        if (*ref) {
            (*ref)->SetActive(false);
            engine::Destroy(ref->get());
        }
        ref->Reset();
    }
    // While this is empty a flag cannot report a win, which also holds if the build below fails.
    levelInfo.Reset();
    BuildLevel();
    // Sent after the build, whether or not it worked. Line answers by clearing its stroke and
    // allowing a new one.
    EventCenter::GetInstance()->EventTrigger("Init");
}

void GameManager::BuildLevel() {
    // Without it the level gates of the preinstalled ad rules never open.
    Track([](IGameServices& s) { s.SetAdsLevel(UserData::Instance().data.currentLevel); },
          "AdsManager SetCurrentLevel error: ");
    std::string path = MapPathFor(UserData::Instance().data.currentLevel);
    // An empty path means that no map exists and is handled like a failed load.
    engine::Object* map = path.empty() ? nullptr : ResMgr::GetInstance()->Load<engine::Object>(path);
    if (map == nullptr) {
        engine::Log::Error("GameManager: the level could not be built");
        return;
    }
    currentLevel = map;
    levelInfo = map->GetComponent<LevelInfo>();
    if (!levelInfo) {
        engine::Log::Error("GameManager: map '" + path + "' has no LevelInfo");
        return;
    }
    // A map without a StartPos gets the car on its root.
    engine::Transform* start = levelInfo->StartPos ? levelInfo->StartPos.get() : &map->transform();
    BuildCar(start);
}

void GameManager::BuildCar(engine::Transform* parent) {
    const Data& data = UserData::Instance().data;
    std::string carPath = "models/cars/Car" + std::to_string(data.currentCar);
    // An unknown car number falls back to Car0 for this build; the saved choice stays as it is.
    if (!engine::Resources::TemplateExists(carPath)) {
        engine::Log::Error("GameManager: no car template '" + carPath + "'; using Car0");
        carPath = "models/cars/Car0";
    }
    engine::Object* car = engine::Resources::Instantiate(carPath, parent);
    if (car == nullptr) {
        engine::Log::Error("GameManager: the car could not be built");
        return;
    }
    currentCar = car;
    // The add-on goes on the car's third child (index 2), or on the car itself if it has fewer
    // than three. Reordering the children of a car template moves the mount.
    engine::Transform* mount =
        car->transform().childCount() > 2 ? car->transform().GetChild(2) : &car->transform();
    std::string gasPath = "models/cargas/" + std::to_string(data.currentGas);
    if (engine::Resources::TemplateExists(gasPath))
        currentGas = engine::Resources::Instantiate(gasPath, mount);
    else
        engine::Log::Error("GameManager: no add-on template '" + gasPath + "'");
}

void GameManager::ChangeCurrentCar() {
    for (auto* ref : {&currentGas, &currentCar}) {
        if (*ref) {
            (*ref)->SetActive(false);
            engine::Destroy(ref->get());
        }
        ref->Reset();
    }
    // With no level the old car is still removed, but no new one is built.
    if (!currentLevel) return;
    engine::Transform& root = currentLevel->transform();
    // The parent is the map's second child (index 1), or the root when there are fewer than two.
    BuildCar(root.childCount() > 1 ? root.GetChild(1) : &root);
}
