// The UI layer manager and base panel: panels loaded into the layers of the shipped canvas template, controls
// indexed by name and clicked through the event system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/ProjectBase/UI/BasePanel.h"
#include "game/ProjectBase/UI/UIManager.h"
#include "support/EngineFixture.h"

namespace {

// Checks how UIManager loads panels into canvas layers and how BasePanel passes clicks and toggle
// changes to its subclass. The test panel overrides the hooks to count or log their calls, and the
// fixture writes its JSON beside copies of the shipped canvas and event system. From there
// ShowPanel loads the panel in a later frame, so a test runs frames before it uses the panel, and
// taps travel as injected pointer events through the event system to the hooks.
class TestPanel : public BasePanel {
public:
    static void Describe(engine::Fields<TestPanel>&) {}
    void ShowMe() override { ++shows; }
    void HideMe() override { ++hides; }
    void OnClick(const std::string& name) override { clicks.push_back(name); }
    void OnValueChanged(const std::string& name, bool value) override {
        changes.push_back(name + (value ? " on" : " off"));
    }
    int shows = 0, hides = 0;
    std::vector<std::string> clicks, changes;
};

// A panel with two objects named "Btn" (a button, a plain image), a toggle and a hidden button.
const char* kPanel = R"({"name": "TestPanel", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]},
  {"type": "TestPanel"}],
 "children": [
  {"name": "Btn", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [0, 300]},
     {"type": "Image"}, {"type": "Button"}]},
  {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}],
   "children": [{"name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
  {"name": "Switch", "components": [{"type": "RectTransform", "sizeDelta": [200, 100],
     "anchoredPosition": [0, -300]}, {"type": "Image"}, {"type": "Toggle", "isOn": true}]},
  {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
     {"type": "Button"}]}]})";

// Gives each test a fresh asset root, input state and UIManager. The base SetUp comes first and
// the base TearDown last, so the temporary folder and engine are there for the steps in between.
class UIManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The registry outlives a single test, so the types are registered once per process.
        static bool registered = false;
        if (!registered) {
            engine::RegisterUiComponents(engine::Registry::Get());
            RegisterGameComponents(engine::Registry::Get());
            engine::Registry::Get().Register<TestPanel>("TestPanel");
            registered = true;
        }
        engine::Input::ResetForTests();
        engine::Input::Install();
        engine::Input::SetScreenSize(1080, 1920);
        // The shipped canvas and event system, and a test panel beside them.
        auto root = TempDir() / "assets";
        // The asset root is moved to the temporary folder below, so the shipped files have to be
        // copied there for the manager to find them.
        for (const char* f : {"UI/Canvas.json", "UI/EventSystem.json"}) {
            auto text = engine::ReadFile(std::string(PENROAD_ASSETS_DIR) + "/" + f);
            ASSERT_TRUE(text) << f;
            testsupport::WriteFile(root / f, *text);
        }
        testsupport::WriteFile(root / "UI/TestPanel.json", kPanel);
        testsupport::WriteFile(root / "scenes/Empty.json", R"({"name": "Empty", "objects": []})");
        engine::Resources::SetRoot(root.string());
        // Comes after SetRoot(), so the next GetInstance() builds its canvas from this root and
        // not from an earlier test's.
        UIManager::ResetForTests();
    }
    void TearDown() override {
        UIManager::ResetForTests();
        engine::Input::ResetForTests();
        EngineTest::TearDown();
    }
    void Tap(engine::Object& target) {
        // Layout is brought up to date first, as screenRect() is read straight after. The tap hits
        // the centre, so a rect at x 440 and 200 wide is hit at 540; press and release get a frame
        // each, to be handled one after the other.
        engine::ui::Canvas::ForceUpdateCanvases();
        engine::Rect r = target.GetComponent<engine::ui::RectTransform>()->screenRect();
        engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::InjectPointer(engine::PointerEventType::Down, c.x, c.y);
        RunFrames(1);
        engine::Input::InjectPointer(engine::PointerEventType::Up, c.x, c.y);
        RunFrames(1);
    }
};

TEST_F(UIManagerTest, CanvasHasFourLayersAndSurvivesASceneLoad) {
    UIManager* ui = UIManager::GetInstance();
    ASSERT_TRUE(ui->canvas);
    ASSERT_TRUE(ui->bot && ui->mid && ui->top && ui->system);
    EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Bot), ui->bot.get());
    EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Mid), ui->mid.get());
    EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::Top), ui->top.get());
    EXPECT_EQ(ui->GetLayerFather(E_UI_Layer::System), ui->system.get());
    EXPECT_EQ(ui->GetLayerFather(static_cast<E_UI_Layer>(7)), nullptr);
    EXPECT_NE(engine::ui::EventSystem::current(), nullptr);
    // Later layers draw on top: their order under the canvas is the layers' order.
    EXPECT_EQ(ui->bot->GetSiblingIndex(), 0);
    EXPECT_EQ(ui->system->GetSiblingIndex(), 3);
    engine::SceneManager::SetBuildList({"scenes/Empty"});
    // The new scene has no objects of its own, so a canvas and event system found afterwards must
    // have been carried over.
    engine::SceneManager::LoadScene(0);
    RunFrames(2);
    EXPECT_TRUE(ui->canvas);
    EXPECT_NE(engine::ui::EventSystem::current(), nullptr);
}

TEST_F(UIManagerTest, ShowLoadsOnceIntoItsLayerAndASecondShowCallsShowMeAndTheCallbackAgain) {
    UIManager* ui = UIManager::GetInstance();
    std::vector<TestPanel*> got;
    ui->ShowPanel<TestPanel>("TestPanel", E_UI_Layer::Top, [&](TestPanel* p) { got.push_back(p); });
    EXPECT_TRUE(got.empty());  // loaded in a later frame
    // A panel still loading is not listed yet and reads as null.
    EXPECT_EQ(ui->GetPanel<TestPanel>("TestPanel"), nullptr);
    RunFrames(2);
    ASSERT_EQ(got.size(), 1u);
    TestPanel* panel = got[0];
    EXPECT_EQ(ui->GetPanel<TestPanel>("TestPanel"), panel);
    EXPECT_EQ(panel->shows, 1);
    EXPECT_EQ(panel->transform().parent(), ui->top.get());
    auto* rt = panel->GetComponent<engine::ui::RectTransform>();
    // The JSON asks for a size of 10 by 10, so zero offsets prove that the rect was reset on
    // loading.
    EXPECT_EQ(rt->offsetMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rt->offsetMax(), engine::Vec2(0, 0));
    EXPECT_EQ(panel->transform().localScale(), engine::Vec3(1, 1, 1));

    ui->ShowPanel<TestPanel>("TestPanel", E_UI_Layer::Mid, [&](TestPanel* p) { got.push_back(p); });
    EXPECT_EQ(got.size(), 2u);  // at once: nothing to load
    EXPECT_EQ(got[1], panel);
    EXPECT_EQ(panel->shows, 2);
    // These frames would bring out a second copy if the repeated call had started a load.
    RunFrames(2);
    EXPECT_EQ(engine::FindObjectsOfType<TestPanel>().size(), 1u);

    // The Ref follows the object and turns false once it is destroyed. Destruction waits for the
    // frame step, which is why panel->hides can still be read after HidePanel().
    engine::Ref<engine::Object> obj(&panel->gameObject());
    ui->HidePanel("TestPanel");
    EXPECT_EQ(panel->hides, 1);
    EXPECT_EQ(ui->GetPanel<TestPanel>("TestPanel"), nullptr);
    RunFrames(1);
    EXPECT_FALSE(obj);
    ui->HidePanel("TestPanel");  // unknown now: ignored
    ui->HidePanel("NoSuchPanel");
}

TEST_F(UIManagerTest, ASecondShowWhileTheLoadIsPendingMakesOnePanelAndRunsBothCallbacks) {
    UIManager* ui = UIManager::GetInstance();
    int first = 0, second = 0;
    ui->ShowPanel<TestPanel>("TestPanel", E_UI_Layer::Mid, [&](TestPanel*) { ++first; });
    ui->ShowPanel<TestPanel>("TestPanel", E_UI_Layer::Mid, [&](TestPanel*) { ++second; });
    RunFrames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    ASSERT_EQ(engine::FindObjectsOfType<TestPanel>().size(), 1u);
    // The two waiting requests share one ShowMe() call; a repeated show after loading, as in the
    // test above, calls it again.
    EXPECT_EQ(ui->GetPanel<TestPanel>("TestPanel")->shows, 1);
    EXPECT_EQ(ui->GetPanel<TestPanel>("TestPanel")->transform().parent(), ui->mid.get());
}

TEST_F(UIManagerTest, ControlsAreListedByNameAndTheirClicksAndChangesReachThePanel) {
    UIManager* ui = UIManager::GetInstance();
    ui->ShowPanel<TestPanel>("TestPanel", E_UI_Layer::Mid);
    RunFrames(2);
    TestPanel* panel = ui->GetPanel<TestPanel>("TestPanel");
    ASSERT_NE(panel, nullptr);
    // Both objects named "Btn" are listed under that name: the button first, then the two images.
    ASSERT_EQ(panel->controlDic.count("Btn"), 1u);
    // Button and Image on the first object plus the Image on the one inside Box make 3, so the
    // listing reaches below direct children.
    EXPECT_EQ(panel->controlDic["Btn"].size(), 3u);
    engine::Object& btn = panel->transform().Find("Btn")->gameObject();
    EXPECT_EQ(panel->GetControl<engine::ui::Image>("Btn"), btn.GetComponent<engine::ui::Image>());
    EXPECT_EQ(panel->GetControl<engine::ui::Button>("Btn"), btn.GetComponent<engine::ui::Button>());
    EXPECT_EQ(panel->GetControl<engine::ui::Toggle>("Btn"), nullptr);
    EXPECT_EQ(panel->GetControl<engine::ui::Image>("Nothing"), nullptr);
    EXPECT_EQ(panel->controlDic.count("Hidden"), 0u);  // only active children

    Tap(btn);
    Tap(panel->transform().Find("Switch")->gameObject());
    EXPECT_EQ(panel->clicks, std::vector<std::string>{"Btn"});
    // The toggle starts on, so one tap reports off. Comparing whole lists also shows that a toggle
    // tap logs no click and a button tap no change.
    EXPECT_EQ(panel->changes, std::vector<std::string>{"Switch off"});

    int downs = 0;
    UIManager::AddCustomEventListener(*btn.GetComponent<engine::ui::Image>(),
                                      engine::ui::EventTriggerType::PointerDown,
                                      [&](engine::ui::PointerEventData&) { ++downs; });
    // The panel's JSON gives the button no EventTrigger, so the listener call must have added it.
    EXPECT_NE(btn.GetComponent<engine::ui::EventTrigger>(), nullptr);
    Tap(btn);
    EXPECT_EQ(downs, 1);
}

}  // namespace
