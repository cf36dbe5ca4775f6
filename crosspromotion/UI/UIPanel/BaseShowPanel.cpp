/*
 * Keeps a panel's game list filled and renews it on a countdown. Enabling the panel starts the
 * timer and fetches the games for its show type; each refresh destroys the old items and creates
 * new ones when the list arrives. The countdown routine lowers currentTimerValue once a second,
 * refreshes at zero and starts itself again, while disabling the panel stops it. Fetches are
 * coroutines that can outlast the panel, so they hold a reference to it and test it after waiting.
 */
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>

#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/UI/DisplayItem/GameItem.h"
#include "crosspromotion/Utils/Clock.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"

namespace CrossPromotion::UI {

namespace {
// The format must hold exactly one floating-point conversion, and text beyond 63 characters is cut
// off.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}
std::string Flag(bool on) {
    return on ? "True" : "False";
}
}  // namespace

CrossPromotionShowType BaseShowPanel::ShowTypeFor(UIPanelName panel) {
    switch (panel) {
        case UIPanelName::ListAppPanel:
        case UIPanelName::ListAppHorizontalPanel:
            return CrossPromotionShowType::FLOAT;
        case UIPanelName::SlideListAppPanel:
        case UIPanelName::SlideListAppHorizontalPanel:
            return CrossPromotionShowType::SIDEBAR;
        // Besides the two banner panels this also takes None and GetRewardPanel, so a panel whose
        // panelName was not set asks for the banner list.
        default:
            return CrossPromotionShowType::BANNER;
    }
}

// Handlers are added without clearing earlier ones, so a second call would make one press refresh
// or close twice.
void BaseShowPanel::BindButtons(engine::ui::Button* closeButton) {
    engine::Ref<BaseShowPanel> self(this);
    if (refreshButton)
        refreshButton->onClick.Add([self] {
            if (self) self->ManualRefresh();
        });
    if (closeButton != nullptr)
        closeButton->onClick.Add([self] {
            if (self) self->CloseUIItem();
        });
}

void BaseShowPanel::OnEnable() {
    StartRefreshTimer(DEFAULT_REFRESH_DURATION);
    RefreshAppGameItem();
    DebugLog(Format("Panel启用 - 开始刷新计时器，时长: %g秒", DEFAULT_REFRESH_DURATION));
}

// The time left is not kept: the next enabling starts a full countdown of the default length and
// fetches the list again.
void BaseShowPanel::OnDisable() {
    StopRefreshTimer();
    DebugLog("Panel禁用 - 停止刷新计时器");
}

void BaseShowPanel::DebugLog(const std::string& message, engine::LogLevel logType) const {
    if (!enableDebugLog) return;
    std::time_t now = std::chrono::system_clock::to_time_t(Utils::Clock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    std::string line = "[" + typeName() + "] " + clock + " - " + message;
    switch (logType) {
        case engine::LogLevel::Error:
            engine::Log::Error(line);
            break;
        case engine::LogLevel::Warning:
            engine::Log::Warning(line);
            break;
        default:
            engine::Log::Info(line);
            break;
    }
}

void BaseShowPanel::RefreshAppGameItem() {
    Refresh().Forget("BaseShowPanel refresh");
}

engine::Task<void> BaseShowPanel::Refresh() {
    DebugLog("开始刷新游戏列表...");
    // Old items go before the new list is requested, so the panel stays empty until the answer
    // comes, and also if it fails or holds no games.
    if (!appGameItems.empty()) {
        DebugLog("清理现有游戏项，数量: " + std::to_string(appGameItems.size()));
        for (auto& item : appGameItems)
            if (item) engine::Destroy(item.get());
        appGameItems.clear();
    }
    co_await GenerateAppGameItem();
}

engine::Task<void> BaseShowPanel::GenerateAppGameItem() {
    engine::Ref<BaseShowPanel> self(this);
    DebugLog("开始获取游戏列表数据...");
    CrossPromotionShowType showType = ShowTypeFor(panelName);
    std::string failure;
    try {
        auto games = co_await Network::HttpHandler::Instance()->GetCurrentDisplayAppList(showType);
        // The panel may have closed while the list was on its way.
        if (!self) co_return;
        if (games.empty()) {
            DebugLog("未获取到游戏数据或数据为空", engine::LogLevel::Warning);
            co_return;
        }
        DebugLog("成功获取游戏数据，数量: " + std::to_string(games.size()));
        // Without a configured root the items are placed directly under the panel.
        engine::Transform* root = appGenerateRoot ? appGenerateRoot.get() : &transform();
        for (const auto& game : games) {
            engine::Object* item = engine::Resources::Instantiate(appGameItemPrefab, root);
            // A template that cannot be created costs only this game's entry; the loop goes on
            // with the next.
            if (item == nullptr) continue;
            if (auto* gameItem = item->GetComponent<GameItem>()) gameItem->InitDisplayItem(game, showType);
            // Tracked even when the object has no GameItem, so the next refresh still destroys it.
            appGameItems.emplace_back(item);
        }
        DebugLog("游戏列表生成完成，总数: " + std::to_string(appGameItems.size()));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Logged out here and not in the handler, because the request may fail after the panel has
    // gone and the reference has to be tested first.
    if (!failure.empty() && self) DebugLog("生成游戏列表时发生错误: " + failure, engine::LogLevel::Error);
}

engine::Task<void> BaseShowPanel::ScaleItemsAfter(engine::Task<void> generation,
                                                  engine::Ref<BaseShowPanel> panel, float scale) {
    // Waits for the generation because the items to scale do not exist before it ends.
    co_await std::move(generation);
    if (!panel) co_return;
    for (auto& item : panel->appGameItems)
        if (item) item->transform().SetLocalScale({scale, scale, scale});
}

void BaseShowPanel::ManualRefresh() {
    DebugLog("手动刷新触发");
    RefreshAppGameItem();
    // Puts the countdown back to its full length, so an automatic refresh does not follow right
    // after the manual one. A stopped timer stays stopped.
    ResetRefreshTimer();
}

// Any running countdown is stopped before the duration is checked, so an invalid value leaves the
// timer off. The comparison is written as a negation so that NaN fails it too; infinity is caught
// by the second test.
void BaseShowPanel::StartRefreshTimer(float duration) {
    StopRefreshTimer();
    // A countdown that is not a positive number of seconds would expire and restart within the same step
    // without end.
    if (!(duration > 0) || !std::isfinite(duration)) {
        DebugLog(Format("刷新计时器时长无效: %g", duration), engine::LogLevel::Warning);
        return;
    }
    // Set before the activity test, so the timer info shows the new duration even when the
    // countdown cannot start.
    refreshDuration = currentTimerValue = duration;
    timerStartTime = Utils::Clock::Now();
    isTimerPaused = false;
    if (!gameObject().activeInHierarchy()) {
        DebugLog("无法启动计时器：游戏对象未激活", engine::LogLevel::Warning);
        return;
    }
    refreshTimerCoroutine = StartCoroutine(RefreshTimerRoutine());
    isTimerRunning = true;
    DebugLog(Format("刷新计时器已启动，时长: %g秒", duration));
    OnTimerStart.Invoke();
}

void BaseShowPanel::StopRefreshTimer() {
    // With no routine there is nothing to stop, so OnTimerStop is not raised a second time for the
    // same countdown.
    if (!refreshTimerCoroutine) return;
    StopCoroutine(*refreshTimerCoroutine);
    refreshTimerCoroutine.reset();
    isTimerRunning = false;
    DebugLog("刷新计时器已停止");
    OnTimerStop.Invoke();
}

void BaseShowPanel::ResetRefreshTimer() {
    if (!isTimerRunning) return;
    // Listeners get the stop and start events of the two calls before the reset event.
    StopRefreshTimer();
    StartRefreshTimer(refreshDuration);
    DebugLog("刷新计时器已重置");
    OnTimerReset.Invoke();
}

void BaseShowPanel::PauseRefreshTimer() {
    if (!isTimerRunning || isTimerPaused) return;
    // Only the flag changes: the routine keeps waking each second but takes nothing off and raises
    // no tick.
    isTimerPaused = true;
    DebugLog("刷新计时器已暂停");
}

void BaseShowPanel::ResumeRefreshTimer() {
    if (!isTimerRunning || !isTimerPaused) return;
    isTimerPaused = false;
    // The offset is minus the time already used. With 60 seconds in total and 45 left it is -15,
    // so the start time becomes 15 seconds ago and the pause is not counted. The routine itself
    // counts by currentTimerValue.
    auto offset = std::chrono::duration<double>(currentTimerValue - refreshDuration);
    timerStartTime =
        Utils::Clock::Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(offset);
    DebugLog("刷新计时器已恢复");
}

// Starting the routine again from its own end only makes a new routine; clang 14 mistakes it for recursion.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winfinite-recursion"
#endif
engine::Routine BaseShowPanel::RefreshTimerRoutine() {
    while (currentTimerValue > 0) {
        if (!isTimerPaused) {
            // Subtracted before the wait: a duration of 3 ticks 2, 1 and 0 and then waits once
            // more, so the refresh comes after three full waits.
            currentTimerValue -= 1;
            UpdateTimerDisplay();
            OnTimerTick.Invoke(currentTimerValue);
            // Rounded first, so that a duration with a fraction still meets a multiple of ten;
            // this logs one line in ten ticks.
            if (enableDebugLog && std::fmod(std::nearbyint(currentTimerValue), 10.0) == 0)
                DebugLog(Format("计时器运行中，剩余时间: %.0f秒", currentTimerValue));
        }
        co_await engine::WaitSeconds(1.0f);
    }
    DebugLog("计时器到期，执行自动刷新");
    RefreshAppGameItem();
    // Refilled before the new routine starts, otherwise its loop would end at once and it would
    // refresh again without waiting. isTimerRunning stays true, and the start event is not raised
    // for this round.
    currentTimerValue = refreshDuration;
    refreshTimerCoroutine = StartCoroutine(RefreshTimerRoutine());
}
#ifdef __clang__
#pragma clang diagnostic pop
#endif

void BaseShowPanel::UpdateTimerDisplay() {
    if (!showTimerInUI || !timerDisplayText) return;
    char text[64];
    // Minutes and seconds are both rounded down: 125 gives 02:05. There is no hour field, so 3725
    // gives 62:05.
    std::snprintf(text, sizeof text, "下次刷新: %02d:%02d",
                  static_cast<int>(std::floor(currentTimerValue / 60)),
                  static_cast<int>(std::floor(std::fmod(currentTimerValue, 60.0f))));
    timerDisplayText->SetText(text);
}

TimerInfo BaseShowPanel::GetTimerInfo() const {
    return {isTimerRunning, isTimerPaused, refreshDuration, currentTimerValue,
            refreshDuration - currentTimerValue};
}

// Written through DebugLog, so nothing appears while enableDebugLog is off.
void BaseShowPanel::LogTimerStatus() {
    DebugLog("计时器状态详情:\n- 运行中: " + Flag(isTimerRunning) + "\n- 暂停中: " + Flag(isTimerPaused) +
             "\n- 总时长: " + Format("%g", refreshDuration) +
             "秒\n- 剩余时间: " + Format("%.1f", currentTimerValue) +
             "秒\n- 已用时间: " + Format("%.1f", refreshDuration - currentTimerValue) + "秒");
}

}  // namespace CrossPromotion::UI
