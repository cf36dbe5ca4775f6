#pragma once
// Base of the panels that list the maker's other games: asks the server for the games of the panel's
// show type, makes one game item per game, and refreshes on a 60 s countdown of scaled game time and on
// its refresh button.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "crosspromotion/Network/Records.h"
#include "crosspromotion/UI/Base/UIItem.h"
#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace CrossPromotion::UI {

class ICrossPromotional {
public:
    virtual ~ICrossPromotional() = default;
    virtual void RefreshAppGameItem() = 0;
    virtual void StartRefreshTimer(float duration) = 0;
    virtual void StopRefreshTimer() = 0;
    virtual void ResetRefreshTimer() = 0;
};

struct TimerInfo {
    bool IsRunning = false;
    bool IsPaused = false;
    float Duration = 0;
    float RemainingTime = 0;
    float ElapsedTime = 0;
};

class BaseShowPanel : public UIItem, public ICrossPromotional {
public:
    static constexpr float DEFAULT_REFRESH_DURATION = 60.0f;

    engine::Ref<engine::Transform> appGenerateRoot;
    // Resource path of the game item template (it carries a GameItem).
    std::string appGameItemPrefab;
    engine::Ref<engine::ui::Button> refreshButton;

    engine::Event<> OnTimerStart;
    engine::Event<> OnTimerStop;
    engine::Event<> OnTimerReset;
    engine::Event<float> OnTimerTick;

    // Clears the items and makes them anew; a refresh does not wait for an earlier one.
    void RefreshAppGameItem() override;
    void ManualRefresh();
    void StartRefreshTimer(float duration) override;
    void StopRefreshTimer() override;
    void PauseRefreshTimer();
    void ResumeRefreshTimer();
    void ResetRefreshTimer() override;
    TimerInfo GetTimerInfo() const;
    void LogTimerStatus();

    // The show type the panel asks for, from its panel name.
    static CrossPromotionShowType ShowTypeFor(UIPanelName panel);
    const std::vector<engine::Ref<engine::Object>>& items() const { return appGameItems; }

protected:
    template <class T>
    static void DescribeShowPanel(engine::Fields<T>& f) {
        DescribeUIItem(f);
        f.template Add<engine::Ref<engine::Transform>>("appGenerateRoot", &T::appGenerateRoot)
            .template Add<std::string>("appGameItemPrefab", &T::appGameItemPrefab)
            .template Add<engine::Ref<engine::ui::Button>>("refreshButton", &T::refreshButton)
            .template Add<bool>("enableDebugLog", &T::enableDebugLog)
            .template Add<bool>("showTimerInUI", &T::showTimerInUI)
            .template Add<engine::Ref<engine::ui::Text>>("timerDisplayText", &T::timerDisplayText);
    }

    void OnEnable() override;
    void OnDisable() override;
    // Fetches the list and makes the items.
    virtual engine::Task<void> GenerateAppGameItem();
    void DebugLog(const std::string& message, engine::LogLevel logType = engine::LogLevel::Info) const;
    // The panels' start: the refresh button refreshes, the close button (when the panel has one) closes.
    void BindButtons(engine::ui::Button* closeButton);
    // Waits for a generation, then sets every item's scale (the horizontal panels shrink their items).
    static engine::Task<void> ScaleItemsAfter(engine::Task<void> generation, engine::Ref<BaseShowPanel> panel,
                                              float scale);

    std::vector<engine::Ref<engine::Object>> appGameItems;
    bool enableDebugLog = true;
    bool showTimerInUI = false;
    engine::Ref<engine::ui::Text> timerDisplayText;

private:
    engine::Task<void> Refresh();
    engine::Routine RefreshTimerRoutine();
    void UpdateTimerDisplay();

    std::optional<engine::RoutineHandle> refreshTimerCoroutine;
    float refreshDuration = DEFAULT_REFRESH_DURATION;
    bool isTimerPaused = false;
    bool isTimerRunning = false;
    float currentTimerValue = 0;
    std::chrono::system_clock::time_point timerStartTime;
};

}  // namespace CrossPromotion::UI
