// The package's committed templates and pictures are what their tool writes, and every template builds with
// the components the package expects on it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CrossPromotionUiFixture.h"
#include "crosspromotion/Animation/TweenerInspector.h"
#include "crosspromotion/UI/DisplayItem/GameItem.h"
#include "crosspromotion/UI/DisplayItem/RewardItem.h"
#include "crosspromotion/UI/IconEntry/IconEntry.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

// POSIX leaves it to the program to declare this variable; it hands the test's own environment on
// to the spawned tool.
extern char** environ;

namespace {

using namespace CrossPromotion;

// Runs the generator into an empty directory and compares each file it writes, byte for byte, with
// the file at the same relative path under assets. A change to the tool therefore has to be
// committed together with its regenerated output.
TEST(CrossPromotionTemplatesGeneratedTest, CommittedFilesMatchTheTool) {
    testing_support::TempDir dir;
    std::string script = std::string(PENROAD_SOURCE_DIR) + "/tools/make_crosspromotion.py";
    std::vector<std::string> args{"python3", script, "--out", dir.path()};
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so args must stay alive and unchanged until
    // the process has been spawned.
    for (auto& a : args)
        argv.push_back(a.data());
    // The argument array has to end with a null pointer, which is how the spawn call finds its
    // end.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number directly, 0 meaning success, and searches PATH for the interpreter.
    ASSERT_EQ(posix_spawnp(&pid, "python3", nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status means something only if the process exited normally, so that is tested
    // first; a tool killed by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        ++files;
        auto rel = std::filesystem::relative(e.path(), dir.path());
        auto committed = engine::ReadFile(std::string(PENROAD_SOURCE_DIR) + "/assets/" + rel.string());
        ASSERT_TRUE(committed) << rel << " is not committed";
        EXPECT_EQ(*committed, *engine::ReadFile(e.path().string()))
            << rel << " differs from the tool's output";
    }
    // If the tool wrote nothing, the loop would compare nothing and pass; the lower bound of 12
    // rules that out.
    EXPECT_GE(files, 7 + 4 + 1);  // seven panels, four items, the canvas, and the pictures
}

// Provides a bare canvas as parent for the templates under test, with the offline configuration
// written before any of them is built.
class TemplatesTest : public cp_test::CrossPromotionUiTest {
protected:
    void SetUp() override {
        CrossPromotionUiTest::SetUp();
        WriteOfflineConfig();
        auto* canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        canvas_ = &canvas->transform();
    }
    engine::Transform* canvas_ = nullptr;
};

TEST_F(TemplatesTest, EveryPanelTemplateBuildsWithItsPanelAndName) {
    // listPanel selects the class the panel must have: BaseShowPanel when true, GetRewardPanel
    // when false.
    struct Case {
        UIPanelName name;
        bool listPanel;
    };
    const Case cases[] = {
        {UIPanelName::ListAppPanel, true},       {UIPanelName::ListAppHorizontalPanel, true},
        {UIPanelName::SlideListAppPanel, true},  {UIPanelName::SlideListAppHorizontalPanel, true},
        {UIPanelName::BannerListAppPanel, true}, {UIPanelName::BannerListAppHorizontalPanel, true},
        {UIPanelName::GetRewardPanel, false}};
    for (const auto& c : cases) {
        // The enum's text doubles as the template's file name, so renaming either one alone breaks
        // the lookup.
        std::string path = std::string("Prefab/UIPanel/") + PanelNameText(c.name);
        SCOPED_TRACE(path);
        // Created anew for each panel, so a logged error is charged to the template named in the
        // trace.
        engine::LogCapture log;
        engine::Object* panel = engine::Resources::Instantiate(path, canvas_);
        ASSERT_NE(panel, nullptr);
        // Fetched through the common base; the casts below then check which concrete panel it is.
        auto* item = panel->GetComponent<UI::UIItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->panelName, c.name);
        if (c.listPanel) {
            auto* list = dynamic_cast<UI::BaseShowPanel*>(item);
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(list->appGenerateRoot);
            EXPECT_TRUE(list->refreshButton);
            // The item template is held as a path, so a wrong one would not show while the panel
            // is being built.
            EXPECT_TRUE(engine::Resources::TemplateExists(list->appGameItemPrefab))
                << list->appGameItemPrefab;
        } else {
            auto* reward = dynamic_cast<UI::GetRewardPanel*>(item);
            ASSERT_NE(reward, nullptr);
            EXPECT_TRUE(reward->closeButton && reward->getRewardButton && reward->rewardItemDisplayRoot);
        }
        // Lets the panel's first frames run, so resource errors logged then are caught as well.
        RunFrames(2);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Resources"), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no resource"), 0);
        // Removed at once, so the next template does not share the canvas with this one.
        engine::DestroyImmediate(panel);
    }
}

TEST_F(TemplatesTest, ItemTemplatesCarryTheirComponentsAndTheCanvasItsEntryPoints) {
    // The three layouts differ in looks but share the GameItem component, so each must wire the
    // same set of references.
    for (const char* path :
         {"Prefab/UIItem/GameItem", "Prefab/UIItem/GameCard", "Prefab/UIItem/GameCardSmall"}) {
        SCOPED_TRACE(path);
        engine::Object* o = engine::Resources::Instantiate(path, canvas_);
        ASSERT_NE(o, nullptr);
        auto* item = o->GetComponent<UI::GameItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->gameIcon && item->gameName && item->gamePlayButton && item->giftIcon &&
                    item->iconMainButton);
        EXPECT_TRUE(item->needPromotionIcon && item->alreadyPromotionIcon && item->nonPromotionIcon);
    }
    engine::Object* small = engine::Resources::Instantiate("Prefab/UIItem/GameCardSmall", canvas_);
    // The small card is shrunk through its root's scale.
    EXPECT_FLOAT_EQ(small->transform().localScale().x, 0.7f);
    engine::Object* reward = engine::Resources::Instantiate("Prefab/UIItem/RewardItem", canvas_);
    ASSERT_NE(reward, nullptr);
    auto* rewardItem = reward->GetComponent<UI::RewardItem>();
    ASSERT_NE(rewardItem, nullptr);
    EXPECT_TRUE(rewardItem->icon && rewardItem->itemNumCount);

    engine::Object* ui = MakeUi();
    ASSERT_NE(ui, nullptr);
    auto* manager = ui->GetComponent<UI::UIManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->mianCanvasRootRect);
    // The entry points are asked for only after the manager has had a frame.
    RunFrames(1);
    ASSERT_NE(manager->listEntryIconButton(), nullptr);
    ASSERT_NE(manager->slideListEntryButton(), nullptr);
    ASSERT_NE(manager->bannerListDisplay(), nullptr);
    // Both entries use the same component, and this field is what tells the normal list's button
    // from the sliding list's.
    EXPECT_EQ(manager->listEntryIconButton()->GetComponent<UI::IconEntry>()->iconEntryType,
              IconEntryType::NormalList);
    EXPECT_EQ(manager->slideListEntryButton()->GetComponent<UI::IconEntry>()->iconEntryType,
              IconEntryType::SlideList);
    EXPECT_NE(Child(*ui, "ListEntryIconButton/AppIcon/Icon"), nullptr);
}

}  // namespace
