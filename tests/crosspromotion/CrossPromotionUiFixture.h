#pragma once
// The package's UI on the real templates: the committed templates, pictures and reward configuration copied
// into the test's resource store, the component types registered, an event system and touch helpers.
#include <filesystem>
#include <string>

#include "CrossPromotionFixture.h"
#include "crosspromotion/CrossPromotionComponents.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"

namespace cp_test {

class CrossPromotionUiTest : public CrossPromotionTest {
protected:
    void SetUp() override {
        CrossPromotionTest::SetUp();
        engine::RegisterRenderComponents(engine::Registry::Get());
        engine::RegisterUiComponents(engine::Registry::Get());
        CrossPromotion::RegisterComponents(engine::Registry::Get());
        namespace fs = std::filesystem;
        fs::path from = PENROAD_ASSETS_DIR;
        fs::path to = TempDir() / "assets";
        for (const char* dir : {"Prefab", "sprites/crosspromotion"}) {
            fs::create_directories(to / dir);
            fs::copy(from / dir, to / dir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        for (const char* file : {"Config/RewardConfig.json", "sprites/ui/IconCoin.svg"}) {
            fs::create_directories((to / file).parent_path());
            fs::copy_file(from / file, to / file, fs::copy_options::overwrite_existing);
        }
        engine::Resources::ClearCache();
        engine::Input::ResetForTests();
        engine::Input::SetSdlPumping(false);
        engine::Object::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        CrossPromotionTest::TearDown();
    }

    // The package's canvas as a scene takes it in.
    engine::Object* MakeUi() { return engine::Resources::Instantiate("Prefab/CrossPromotionUI"); }

    static engine::Vec2 Center(const engine::Object& o) {
        auto* rect = o.GetComponent<engine::ui::RectTransform>();
        engine::ui::Canvas::ForceUpdateCanvases();
        engine::Rect r = rect->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A finger down and up on the middle of an object, then the frames that deliver the click.
    void Tap(const engine::Object& o) {
        engine::Vec2 p = Center(o);
        engine::Input::InjectPointer(engine::PointerEventType::Down, p.x, p.y);
        engine::Input::InjectPointer(engine::PointerEventType::Up, p.x, p.y);
        RunFrames(2);
    }
    static engine::Object* Child(const engine::Object& o, const std::string& path) {
        engine::Transform* t = o.transform().Find(path);
        return t != nullptr ? &t->gameObject() : nullptr;
    }
};

}  // namespace cp_test
