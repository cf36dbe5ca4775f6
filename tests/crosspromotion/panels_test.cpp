// The panel manager, the reward panel's configuration handling and the list countdown's edges, on the real
// templates without a server (the API host is empty, so every request fails before any I/O).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CrossPromotionUiFixture.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/UI/DisplayItem/RewardItem.h"
#include "crosspromotion/UI/IconEntry/IconEntry.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "crosspromotion/UI/UIPanel/ListAppPanel.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {

using namespace CrossPromotion;
using Core::CrossPromotionCore;
using UI::GetRewardPanel;
using UI::UIManager;

// Each test starts from an offline configuration, a UI built by MakeUi and one frame already run.
// The manager is reached through its singleton, so manager_ is only a borrowed pointer, and ui_
// serves as the parent for objects a test builds by hand.
class PanelsTest : public cp_test::CrossPromotionUiTest {
protected:
    void SetUp() override {
        CrossPromotionUiTest::SetUp();
        WriteOfflineConfig();
        ui_ = MakeUi();
        manager_ = UIManager::Instance();
        RunFrames(1);
    }
    engine::Object* ui_ = nullptr;
    UIManager* manager_ = nullptr;
};

TEST_F(PanelsTest, OpeningTracksEachInstanceAndAMissingTemplateOpensAndCachesNothing) {
    engine::LogCapture log;
    // Three different ways to fail follow: a known panel whose template file is gone, the None
    // value, and a number the manager does not recognise. Each must return null, and the checks
    // after them show that neither the list of open panels nor the path cache kept a trace.
    std::filesystem::remove(TempDir() / "assets/Prefab/UIPanel/SlideListAppPanel.json");
    EXPECT_EQ(manager_->OpenPanel(UIPanelName::SlideListAppPanel, false), nullptr);
    EXPECT_EQ(manager_->OpenPanel(UIPanelName::None, false), nullptr);
    EXPECT_EQ(manager_->OpenPanel(static_cast<UIPanelName>(42), false), nullptr);
    EXPECT_TRUE(log.Contains("[CrossPromotion] 未知面板: 42"));
    EXPECT_TRUE(manager_->displayPanelList.empty());
    EXPECT_TRUE(manager_->LoadedPanels.empty());

    // An entry of kind Other has a bound click that opens nothing, and it asks for no icon.
    engine::Object* other = engine::Object::Create("OtherEntry", &ui_->transform());
    other->AddComponent<engine::ui::RectTransform>();
    other->AddComponent<engine::ui::Image>();
    other->AddComponent<engine::ui::Button>();
    // The kind is set before the frame below runs, so the entry is already Other when it gets its
    // first update. The button is then bound exactly once, and the tap proves that this handler
    // leaves the panel list empty.
    other->AddComponent<UI::IconEntry>()->iconEntryType = IconEntryType::Other;
    RunFrames(1);
    ASSERT_NE(other->GetComponent<UI::IconEntry>()->iconButton(), nullptr);
    EXPECT_EQ(other->GetComponent<engine::ui::Button>()->onClick.Count(), 1u);
    Tap(*other);
    EXPECT_TRUE(manager_->displayPanelList.empty());
    EXPECT_EQ(log.Count("gameIcon/view"), 0);

    // Outside the canvas: at the scene root.
    UI::UIItem* outside = manager_->OpenPanel(UIPanelName::GetRewardPanel, true);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->transform().parent(), nullptr);
    // The cache maps a panel name to its resource path, written without the leading assets/ and
    // without the .json extension.
    EXPECT_EQ(manager_->LoadedPanels.at(UIPanelName::GetRewardPanel), "Prefab/UIPanel/GetRewardPanel");

    // A switch drops every open panel at once, without their close steps, and opens the one asked for.
    manager_->OpenPanel(UIPanelName::ListAppPanel, false);
    int switches = 0;
    manager_->OnPanelSwitch += [&] { ++switches; };
    UI::UIItem* opened = nullptr;
    manager_->PanelSwitch(UIPanelName::ListAppHorizontalPanel, opened);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->panelName, UIPanelName::ListAppHorizontalPanel);
    EXPECT_EQ(switches, 1);
    // The manager's list already holds just the new panel here, before another frame has run. The
    // scene itself is searched only after the frame below. The dropped ListAppPanel is a
    // BaseShowPanel too, so a leftover would make that count 2 instead of 1.
    ASSERT_EQ(manager_->displayPanelList.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(engine::FindObjectsOfType<UI::BaseShowPanel>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<GetRewardPanel>().size(), 0u);
}

TEST_F(PanelsTest, WithoutACanvasRootPanelsOpenAtTheSceneRootWithAWarning) {
    // Passing false asks for the canvas, so with the root reference emptied the manager has to
    // fall back to the scene root. The panel still opens, and exactly one warning names the
    // missing field.
    manager_->mianCanvasRootRect = {};
    engine::LogCapture log;
    UI::UIItem* panel = manager_->OpenPanel(UIPanelName::GetRewardPanel, false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->transform().parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "mianCanvasRootRect"), 1);
}

// ---- reward panel and its configuration ----

class RewardPanelTest : public PanelsTest {
protected:
    // Opens the panel under the canvas, sets the package name before any time passes, then runs
    // 0.8 seconds so that callers can inspect the finished views. A fatal ASSERT cannot be used in
    // a function that returns a value, so a failed open is recorded here and callers must still
    // check for null themselves.
    GetRewardPanel* Open(const std::string& package = "") {
        auto* panel = dynamic_cast<GetRewardPanel*>(manager_->OpenPanel(UIPanelName::GetRewardPanel, false));
        EXPECT_NE(panel, nullptr);
        if (panel != nullptr) panel->gamePkgName = package;
        RunSeconds(0.8);
        return panel;
    }
    int Views(GetRewardPanel* panel) { return panel->rewardItemDisplayRoot->childCount(); }
    // The items string is pasted into the JSON unchanged, so it must be a complete array, brackets
    // included. The resource cache is cleared afterwards because a configuration loaded earlier
    // could otherwise be served in place of the new file.
    void WriteRewardConfig(const std::string& items, bool sound = true) {
        testsupport::WriteFile(TempDir() / "assets/Config/RewardConfig.json",
                               std::string(R"({"_rewardItemConfigs":)") + items +
                                   R"(,"_enableSoundEffect":)" + (sound ? "true" : "false") +
                                   R"(,"_rewardSoundClip":"Music/collectCoin"})");
        engine::Resources::ClearCache();
    }
};

TEST_F(RewardPanelTest, TheClaimHandsOverEveryConfiguredItemWhileViewsShowOnlyValidOnes) {
    WriteRewardConfig(R"([{"itemIcon":"sprites/ui/IconCoin","itemRewardNum":"100","itemType":0},
                          {"itemIcon":"sprites/ui/IconCoin","itemRewardNum":"50","itemType":7,"customItemName":""},
                          {"itemIcon":"sprites/ui/IconCoin","itemRewardNum":"x9","itemType":1}])");
    std::vector<std::string> amounts;
    // Amounts are appended across calls, so a claim raised twice would leave six entries instead
    // of three and fail the comparison below.
    CrossPromotionCore::Instance()->OnGetReward += [&](std::vector<UI::RewardItemConfig> items) {
        for (auto& i : items)
            amounts.push_back(i.itemRewardNum);
    };
    engine::LogCapture log;
    GetRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Views(panel), 2);  // the Extra item without a name is skipped
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "跳过无效的奖励物品配置"), 1);
    // The amount text is shown as it stands, also when it is no number.
    auto* last = panel->rewardItemDisplayRoot->GetChild(1)->gameObject().GetComponent<UI::RewardItem>();
    EXPECT_EQ(last->itemNumCount->text, "x9");
    EXPECT_EQ(last->icon->sprite->path(), "sprites/ui/IconCoin");

    // The reference turns false once the object is destroyed, which makes the closing testable.
    // The raw panel pointer must not be used after the tap.
    engine::Ref<engine::Object> object(&panel->gameObject());
    Tap(panel->getRewardButton->gameObject());
    EXPECT_EQ(amounts, (std::vector<std::string>{"100", "50", "x9"}));
    EXPECT_TRUE(log.Contains("[GetRewardPanel] 领取奖励"));
    EXPECT_FALSE(object);  // no game to report for: closed at once
    EXPECT_FALSE(log.Contains("[CrossPromotion] 领取礼包上报url"));
}

TEST_F(RewardPanelTest, BrokenConfigurationsAreReportedAndNeverCrashTheClaim) {
    int events = 0;
    CrossPromotionCore::Instance()->OnGetReward += [&](std::vector<UI::RewardItemConfig>) { ++events; };

    // Invalid: logged, the valid views are made all the same.
    WriteRewardConfig(R"([{"itemIcon":"","itemRewardNum":"5","itemType":0},null,
                          {"itemIcon":"sprites/ui/IconCoin","itemRewardNum":"7","itemType":0}])");
    engine::LogCapture log;
    GetRewardPanel* invalid = Open("com.alpha");
    ASSERT_NE(invalid, nullptr);
    EXPECT_TRUE(log.Contains("奖励配置验证失败：第 1 个奖励物品缺少图标"));
    EXPECT_EQ(Views(invalid), 1);
    // Reloading rebuilds the views rather than adding to them.
    invalid->ReloadRewardConfig();
    EXPECT_EQ(Views(invalid), 1);
    Tap(invalid->getRewardButton->gameObject());
    EXPECT_EQ(events, 1);  // null entries are not handed to the game

    // Missing: nothing shown, nothing paid, the claim only closes.
    std::filesystem::remove(TempDir() / "assets/Config/RewardConfig.json");
    // Deleting the file is not enough, since the configuration loaded for the previous panel may
    // still be cached. The log is cleared as well, so the messages checked next can only come from
    // this opening.
    engine::Resources::ClearCache();
    log.Clear();
    GetRewardPanel* missing = Open("com.alpha");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(log.Contains("无法加载奖励配置文件：Config/RewardConfig"));
    EXPECT_TRUE(log.Contains("奖励配置为空，无法创建奖励物品"));
    EXPECT_EQ(Views(missing), 0);
    engine::Ref<engine::Object> object(&missing->gameObject());
    Tap(missing->getRewardButton->gameObject());
    // The count is still the one from the first claim. The panel closes at once although it
    // carries a package name, because there is no reward to claim.
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(object);

    // An item template without its component: the view stays, with an error.
    WriteRewardConfig(R"([{"itemIcon":"sprites/ui/IconCoin","itemRewardNum":"1","itemType":0}])", false);
    testsupport::WriteFile(TempDir() / "assets/Prefab/Test/Plain.json",
                           R"({"name":"Plain","components":[{"type":"RectTransform"}]})");
    log.Clear();
    GetRewardPanel* plain = Open();
    ASSERT_NE(plain, nullptr);
    // Opening has already built a view from the default template, so the new path takes effect
    // only through the reload. That replaces the view, leaving one child, and logs the error once
    // for the single item.
    plain->rewardItemPrefab = "Prefab/Test/Plain";
    plain->ReloadRewardConfig();
    EXPECT_EQ(Views(plain), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "奖励物品预制体缺少 RewardItem 组件"), 1);
    // The configuration itself is valid here, so the template error must not come with a
    // validation failure.
    EXPECT_FALSE(log.Contains("奖励配置验证失败"));
}

// Switches the panel out of claim mode and back. Hiding the claim button also removes its handler,
// while the close button has one handler in either mode: rebinding replaces the old one, where
// adding would give 2.
TEST_F(RewardPanelTest, ModesRebindTheButtons) {
    int events = 0;
    CrossPromotionCore::Instance()->OnGetReward += [&](std::vector<UI::RewardItemConfig>) { ++events; };
    GetRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->claimMode());
    EXPECT_TRUE(panel->getRewardButton->gameObject().activeSelf());
    EXPECT_EQ(panel->closeButton->onClick.Count(), 1u);
    panel->SetRewardRecieveButtonVisibility(false);
    EXPECT_FALSE(panel->getRewardButton->gameObject().activeSelf());
    EXPECT_EQ(panel->closeButton->onClick.Count(), 1u);
    EXPECT_EQ(panel->getRewardButton->onClick.Count(), 0u);
    panel->SetRewardRecieveButtonVisibility(true);
    engine::Ref<engine::Object> object(&panel->gameObject());
    Tap(panel->closeButton->gameObject());  // claim mode: closing claims
    // One event is enough to show both that closing claims again after the round trip and that the
    // reward is not handed over twice.
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(object);
}

// ---- the list countdown ----

TEST_F(PanelsTest, CountdownEdges) {
    auto* panel = dynamic_cast<UI::BaseShowPanel*>(manager_->OpenPanel(UIPanelName::ListAppPanel, false));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetTimerInfo().IsRunning);
    int ticks = 0, starts = 0, stops = 0, resets = 0;
    // The handlers are attached after opening has already started the countdown, so that first
    // start and its first tick are not counted.
    panel->OnTimerTick += [&](float) { ++ticks; };
    panel->OnTimerStart += [&] { ++starts; };
    panel->OnTimerStop += [&] { ++stops; };
    panel->OnTimerReset += [&] { ++resets; };

    // The countdown takes its first second as soon as it starts, so a 60 second run stands at 59
    // when the panel opens. Five more ticks bring it to 54. The extra 0.05 seconds keeps the fifth
    // tick from depending on frame rounding.
    RunSeconds(5.05);
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().RemainingTime, 54.0f);
    EXPECT_EQ(ticks, 5);
    panel->PauseRefreshTimer();
    RunSeconds(3);
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().RemainingTime, 54.0f);
    EXPECT_TRUE(panel->GetTimerInfo().IsPaused);
    panel->ResumeRefreshTimer();
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().RemainingTime, 53.0f);
    // Elapsed time is the total less the remainder, 60 - 53 = 7: one tick at the start, five
    // before the pause and one after it. The three paused seconds do not count.
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().ElapsedTime, 7.0f);

    engine::LogCapture log;
    panel->LogTimerStatus();
    EXPECT_TRUE(
        log.Contains("计时器状态详情:\n- 运行中: True\n- 暂停中: False\n- 总时长: 60秒\n- 剩余时间: 53.0秒\n"
                     "- 已用时间: 7.0秒"));
    // A reset is a stop followed by a fresh start, so each event is raised once and 59 remains
    // without any time passing. As the totals are exactly 1, pausing and resuming raised neither
    // the stop nor the start event.
    panel->ResetRefreshTimer();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().RemainingTime, 59.0f);

    // A countdown that is no positive length is refused instead of restarting itself without end.
    panel->StartRefreshTimer(0);
    EXPECT_FALSE(panel->GetTimerInfo().IsRunning);
    EXPECT_TRUE(log.Contains("刷新计时器时长无效"));
    panel->ResetRefreshTimer();  // only while running
    EXPECT_EQ(resets, 1);

    // On a hidden panel the countdown cannot start.
    panel->gameObject().SetActive(false);
    log.Clear();
    // The length is valid this time, which leaves the inactive object as the only reason for the
    // refusal.
    panel->StartRefreshTimer(60);
    EXPECT_TRUE(log.Contains("无法启动计时器：游戏对象未激活"));
    EXPECT_FALSE(panel->GetTimerInfo().IsRunning);
}

}  // namespace
