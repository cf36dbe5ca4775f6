#pragma once
// The real first scene (assets/scenes/Loading.json with its pictures and the test ad templates) in a resource
// store of the test's own, next to a small stand-in for the game scene; clicks go through the input queue,
// the event system and the buttons as a player's would.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "sdk/AnalyticsPackage.h"
#include "sdk/Scripts/DebugManager.h"
#include "sdk/Scripts/LoadingProgress.h"
#include "sdk/SdkComponents.h"

namespace sdktest {

class LoadingTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        auto& registry = engine::Registry::Get();
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        SDPackage::RegisterComponents(registry);
        SDPackage::RegisterAnalyticsComponents(registry);  // the scene's TrackHelper
        MirrorAssets();
        engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/StandIn"});
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        SdkTest::TearDown();
    }

    // The shipped assets, linked entry by entry, with a stand-in game scene beside the real loading scene.
    void MirrorAssets() {
        namespace fs = std::filesystem;
        fs::path root = TempDir() / "assets";
        fs::create_directories(root / "scenes");
        for (auto& e : fs::directory_iterator(PENROAD_ASSETS_DIR)) {
            if (e.path().filename() == "scenes") continue;
            fs::create_symlink(e.path(), root / e.path().filename());
        }
        fs::create_symlink(fs::path(PENROAD_ASSETS_DIR) / "scenes" / "Loading.json",
                           root / "scenes" / "Loading.json");
        testsupport::WriteFile(root / "scenes" / "StandIn.json",
                               R"({"name": "StandIn", "objects": [{"name": "GameMarker"},
                                   {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
        engine::Resources::SetRoot(root.string());
    }

    // Settings as the asset would give them, then the loading scene from its file.
    void StartLoading(SDPackage::AdsInfoSetting s = {}) {
        UseSetting(s);
        engine::SceneManager::LoadScene(0);
        RunFrames(1);  // built at the end of the frame
    }

    // A fresh engine and ad layer that keeps the settings file, as a later start of the app would.
    void Relaunch() {
        SDPackage::TestAdsView::SetCurrent(nullptr);
        engine::Engine::ResetForTests();
        engine::Settings::ResetForTests();
        engine::Time::SetTimeScale(1);
        platform::Platform::ResetForTests();
        ResetAdLayer();
        platform::PlatformSystem::Install("", "", true);
        engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/StandIn"});
        trace.Clear();
        opened.clear();
    }

    static engine::Object* Find(const std::string& path) {
        auto slash = path.find('/');
        engine::Object* root = engine::Object::Find(path.substr(0, slash));
        if (root == nullptr || slash == std::string::npos) return root;
        engine::Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    template <class T>
    static T* Get(const std::string& path) {
        engine::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(const std::string& path) {
        auto* t = Get<engine::ui::Text>(path);
        return t ? t->text : "<missing " + path + ">";
    }
    static bool Active(const std::string& path) {
        engine::Object* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

    // Press and release at a screen point (pixels, top-left origin), then the frames the UI needs.
    void Tap(engine::Vec2 p) {
        engine::Input::InjectPointer(engine::PointerEventType::Down, p.x, p.y);
        engine::Input::InjectPointer(engine::PointerEventType::Up, p.x, p.y);
        RunFrames(2);
    }
    static engine::Vec2 CenterOf(const std::string& path) {
        engine::Object* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        if (o == nullptr) return {-1, -1};
        engine::Rect r = o->GetComponent<engine::ui::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void TapOn(const std::string& path) { Tap(CenterOf(path)); }

    // A screen point over the link `id` of a label; (-1, -1) when the label shows no such link.
    static engine::Vec2 LinkPoint(const std::string& labelPath, const std::string& id) {
        auto* label = Get<engine::ui::Text>(labelPath);
        if (label == nullptr) return {-1, -1};
        engine::Rect r = label->rectTransform()->screenRect();
        for (float y = r.y + 2; y < r.y + r.height; y += 4)
            for (float x = r.x + 2; x < r.x + r.width; x += 4)
                if (auto link = label->LinkAt({x, y}); link && *link == id) return {x, y};
        return {-1, -1};
    }

    std::vector<std::string> opened;
};

}  // namespace sdktest
