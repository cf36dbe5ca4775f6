/*
 * Builds the real game scene inside a headless engine and plays it through injected or replayed
 * input. SetUp clears the global state, registers the component types and points saves at a temp
 * folder; a test may then save a level, swap a map or attach ads, and these must come before
 * LoadGameScene. Taps and strokes go through the engine's input, in screen coordinates. TearDown
 * clears the same globals, since they outlive the fixture object.
 */
#include "support/GameFixture.h"

#include <fstream>

#include "crosspromotion/CrossPromotionComponents.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "game/Game/CameraController.h"
#include "game/Game/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "game/GameComponents.h"
#include "game/Panel/EndPanel.h"
#include "game/Panel/FailPanel.h"
#include "game/Panel/LoadingPanel.h"
#include "game/ProjectBase/Event/EventCenter.h"
#include "game/SDK/GameServices.h"
#include "game/UserData.h"
#include "platform/Platform.h"
#include "platform/PlatformSystem.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/SdkComponents.h"
#include "support/AppRun.h"
#include "vexaads/VexaAdsComponents.h"

namespace gametest {

namespace {
// Called before and after each test. The current view is dropped as well because AttachTestAds
// points it at a member of the fixture, which dies with the test.
void ResetAdLayer() {
    SDPackage::AdsLogic::ResetForTests();
    SDPackage::ThreadedCallback::ResetForTests();
    SDPackage::AdsInfoBase::ResetForTests();
    SDPackage::TestAdsView::SetCurrent(nullptr);
}
}  // namespace

void GameSceneTest::SetUp() {
    EngineTest::SetUp();
    ResetAdLayer();
    // The scene's start-up calls the SDK stand-ins; nothing of an earlier test may still be due.
    platform::Platform::ResetForTests();
    engine::Input::ResetForTests();
    engine::Haptics::ResetForTests();
    engine::Audio::ClearPlayed();
    EventCenter::GetInstance()->Clear();
    // The registry outlives a single test, so the types are registered once per process and not
    // once per test.
    static bool registered = false;
    if (!registered) {
        engine::RegisterPhysicsComponents(engine::Registry::Get());
        engine::RegisterRenderComponents(engine::Registry::Get());
        engine::RegisterUiComponents(engine::Registry::Get());
        CrossPromotion::RegisterComponents(engine::Registry::Get());
        RegisterGameComponents(engine::Registry::Get());
        VexaAds::RegisterComponents(engine::Registry::Get());
        // The panels' rewarded buttons carry the ad layer's self-check.
        if (engine::Registry::Get().Find("RewardedAdsButtonSelfCheck") == nullptr)
            SDPackage::RegisterComponents(engine::Registry::Get());
        registered = true;
    }
    engine::Physics2D::Install();
    SetupGameLayers();
    engine::Input::Install();
    engine::Input::SetScreenSize(1080, 1920);
    // Saves land in this test's own temp folder, so no record carries over to the next test.
    data_ = TempDir() / "data";
    engine::AppConfig cfg;
    cfg.dataDir = data_.string();
    engine::Application::Configure(cfg);
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    UserData::ResetForTests();
    // Position in this list is the build index: Loading is 0 and GameScene is 1, the index
    // LoadGameScene uses.
    engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/GameScene"});
}

// The base TearDown comes last because it deletes the temp folder holding the record and any
// swapped assets. The platform is shut down only if AttachTestAds installed it.
void GameSceneTest::TearDown() {
    engine::Engine::ResetForTests();
    ResetAdLayer();
    platform::Platform::ResetForTests();
    if (platformInstalled_) platform::Platform::Shutdown();
    GameServices::Set(nullptr);
    engine::Input::ResetForTests();
    UserData::ResetForTests();
    EventCenter::GetInstance()->Clear();
    EngineTest::TearDown();
}

AdsManager* GameSceneTest::AttachTestAds() {
    if (!platformInstalled_) {
        platform::PlatformSystem::Install("", "", true);
        platformInstalled_ = true;
    }
    SDPackage::TestAdsView::SetCurrent(&adView);
    engine::Object* host = engine::Object::Create("AdsManager");
    auto* ads = host->AddComponent<AdsManager>();
    ads->SetPlatform(AdsPlatform::Admob);
    return ads;
}

// Needs the data folder set by SetUp. The second reset drops the instance just written, so the
// game has to take the level from the saved record and not from memory.
void GameSceneTest::SaveLevel(int level) {
    UserData::ResetForTests();
    Data d = UserData::Defaults();
    d.currentLevel = level;
    UserData::Instance().data = d;
    UserData::Instance().WriteData();
    UserData::ResetForTests();
}

// Call at most once per test, as the asset folder is filled with links and creating one that
// exists throws. A failed ASSERT leaves only this method; the calling test goes on.
void GameSceneTest::UseMapFixture(int map, const std::string& fixture) {
    std::ifstream in(std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/maps/" + fixture, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened also reads as empty, so this catches a wrong fixture name.
    ASSERT_FALSE(text.empty()) << "no map fixture " << fixture;
    const auto root = TempDir() / "assets";
    // Map 3 replaces "models/maps/3.json"; "models" and "models/maps" become real folders, and
    // their other entries stay links.
    testing_support::MakeAppAssets(root, {{"models/maps/" + std::to_string(map) + ".json", text}});
    engine::Resources::SetRoot(root.string());
    // Otherwise a map already cached from the former root could still be used.
    engine::Resources::ClearCache();
}

void GameSceneTest::LoadGameScene(bool intro) {
    engine::SceneManager::LoadScene(1);
    RunFrames(2);  // the load at the end of the first frame, the starts in the second
    if (intro) return;
    auto* loading = engine::FindObjectOfType<LoadingPanel>();
    ASSERT_NE(loading, nullptr);
    loading->Finish();
    RunFrames(1);  // the starts of what the intro revealed
}

void GameSceneTest::TapAt(engine::Vec2 screen) {
    engine::Input::InjectPointer(engine::PointerEventType::Down, screen.x, screen.y);
    RunFrames(1);
    engine::Input::InjectPointer(engine::PointerEventType::Up, screen.x, screen.y);
    RunFrames(1);
}

void GameSceneTest::Tap(const engine::Object& target) {
    auto* rt = target.GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr) << target.name() << " is not on a canvas";
    ASSERT_TRUE(target.activeInHierarchy()) << target.name() << " is hidden";
    // Brings the layout up to date, so that the rectangle read next matches what the raycast sees.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::Rect r = rt->screenRect();
    engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    auto hits = engine::ui::EventSystem::RaycastAll(centre);
    ASSERT_FALSE(hits.empty()) << "nothing to tap at " << target.name();
    // The top-most hit must be the target or lie inside it.
    bool inside = false;
    // Climbs from the hit object through its parents. A label inside a button counts as the
    // button, but a panel around the button does not.
    for (const engine::Transform* t = &hits[0].gameObject->transform(); t != nullptr && !inside;
         t = t->parent())
        inside = &t->gameObject() == &target;
    ASSERT_TRUE(inside) << hits[0].gameObject->name() << " lies on top of " << target.name();
    TapAt(centre);
}

void GameSceneTest::Tap(const engine::Component& target) {
    Tap(target.gameObject());
}

void GameSceneTest::Replay(const std::string& fixture) {
    ASSERT_TRUE(engine::Input::LoadReplay(std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/" + fixture));
}

// World y grows upwards and screen y downwards, hence the minus. On a 1080x1920 screen with a size
// of 9.6, one pixel is 0.01 units, so (1, 2) maps to (640, 760).
engine::Vec2 GameSceneTest::WorldToScreen(engine::Vec2 w) {
    float W = static_cast<float>(engine::Input::screenWidth()),
          H = static_cast<float>(engine::Input::screenHeight());
    float size = CameraController::OrthographicSizeFor(W, H);
    float upp = 2 * size / H;
    return {W / 2 + w.x / upp, H / 2 - w.y / upp};
}

// Needs at least one point. A single point gives a press and a release with no moves between them.
void GameSceneTest::ReplayStroke(const std::vector<engine::Vec2>& world, double t0, double seconds, int moves,
                                 double hold) {
    // The counter gives each stroke of a test its own file.
    auto path = TempDir() / ("stroke" + std::to_string(replays_++) + ".jsonl");
    std::ofstream out(path);
    auto line = [&](double t, const char* type, engine::Vec2 w) {
        engine::Vec2 s = WorldToScreen(w);
        out << "{\"t\":" << t << ",\"type\":\"" << type << "\",\"x\":" << s.x << ",\"y\":" << s.y << "}\n";
    };
    line(t0, "down", world.front());
    engine::Vec2 last = world.front();
    size_t segs = world.size() - 1;
    for (int i = 1; segs > 0 && i <= moves; ++i) {
        // Each segment gets an equal share of the moves, whatever its length. With three points
        // and 40 moves, move 30 gives f = 1.5, halfway along the second segment. At move 40, f = 2
        // is past the last segment, so the index is held at 1 and u becomes 1, the end point.
        double f = static_cast<double>(i) / moves * segs;
        size_t s = std::min(static_cast<size_t>(f), segs - 1);
        float u = static_cast<float>(f - s);
        last = engine::Vec2::Lerp(world[s], world[s + 1], u);
        line(t0 + seconds * i / moves, "move", last);
    }
    line(t0 + seconds + hold, "up", last);
    // Closed first so that buffered lines are in the file when the replay is read.
    out.close();
    ASSERT_TRUE(engine::Input::LoadReplay(path.string()));
}

std::filesystem::path GameSceneTest::RecordFile() const {
    return data_ / "UserData.json";
}

int GameSceneTest::PlayCount(const std::string& clip) const {
    int n = 0;
    for (auto& p : engine::Audio::Played())
        if (p.clip == clip) ++n;
    return n;
}

// Throws because ASSERT macros need a void function; the exception still fails the test.
GameManager& GameSceneTest::gm() {
    auto* g = GameManager::GetInstance();
    if (g == nullptr) throw std::runtime_error("no GameManager");
    return *g;
}
Line& GameSceneTest::line() {
    auto* l = engine::FindObjectOfType<Line>();
    if (l == nullptr) throw std::runtime_error("no Line");
    return *l;
}
CarController& GameSceneTest::car() {
    if (!gm().currentCar) throw std::runtime_error("no car");
    return *gm().currentCar->GetComponent<CarController>();
}
// A panel that does not exist counts as never shown, so this can be called at any point.
int GameSceneTest::endShows() const {
    return EndPanel::GetInstance() ? EndPanel::GetInstance()->showCount : 0;
}
int GameSceneTest::failShows() const {
    return FailPanel::GetInstance() ? FailPanel::GetInstance()->showCount : 0;
}

}  // namespace gametest
