#pragma once
// Entry object of the cross-promotion package: the area gates, the device id, the install watches of
// promoted games and the reward event the game pays out from.
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "crosspromotion/Core/CP_MonoSingleton.h"
#include "crosspromotion/Network/Records.h"
#include "crosspromotion/UI/RewardConfig.h"
#include "engine/core/Callback.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::Core {

class CrossPromotionCore : public CP_MonoSingleton<CrossPromotionCore> {
public:
    static const char* FullTypeName() { return "CrossPromotion.Core.CrossPromotionCore"; }
    static void Describe(engine::Fields<CrossPromotionCore>&) {}

    static constexpr float POLLING_INTERVAL = 1.0f;
    static constexpr float POLLING_TIMEOUT = 300.0f;

    CrossPromotionCore();

    const std::string& Uid() const { return uid_; }
    const std::string& ReportDomain() const { return _reportDomain; }
    bool CanReport() const { return canReport_; }
    bool CanShow() const { return canShow_; }

    // Starts (or refreshes) the watch of one package and queues a check whose result always reaches the
    // callback. A null callback keeps the one given before.
    void AddFindTargetGameInstallStatusTask(const std::string& gamePkgName,
                                            std::function<void(bool)> callback);
    void RemoveFindTargetGameInstallStatusTask(const std::string& gamePkgName);
    // Main thread; run at the next per-frame step. A null action is ignored.
    void EnqueueMainThreadAction(std::function<void()> action);
    void ClearPollingData();

    bool IsWatching(const std::string& gamePkgName) const {
        return _targetGamePackages.count(gamePkgName) != 0;
    }
    size_t WatchCount() const { return _targetGamePackages.size(); }
    // True once the start-up query has finished (with or without a reply).
    bool AreaQueryDone() const { return areaQueryDone_; }

    // Raised with the configured reward items when a reward is claimed; the game adds the amounts.
    engine::Event<std::vector<UI::RewardItemConfig>> OnGetReward;

    // Replaces the refresh of the entry points after a successful area query (tests); none: the panel
    // manager's InitRefreshCPItemDisplay.
    static void SetDisplayRefreshHandler(std::function<void()> handler) {
        displayRefresh_ = std::move(handler);
    }

    // Applies an area reply to the gates (the start-up query's steps after the reply).
    void ApplyAreaInfo(const AppHostAndInfo& info);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PollingRoutine(float interval);
    engine::Task<void> StartupQuery();
    bool CheckGameInstallStatusBase(const std::string& packageName, bool forceCallback);
    void CheckGameInstallStatus(const std::string& packageName) {
        CheckGameInstallStatusBase(packageName, false);
    }
    void CheckGameInstallStatusWithCallback(const std::string& packageName) {
        CheckGameInstallStatusBase(packageName, true);
    }
    void TriggerInstallStatusCallbackBase(const std::string& packageName, bool isInstalled,
                                          bool checkStatusChange, const std::string& logPrefix);
    void TriggerInstallStatusCallback(const std::string& packageName, bool isInstalled) {
        TriggerInstallStatusCallbackBase(packageName, isInstalled, true, "轮询");
    }
    void TriggerInstallStatusCallbackDirect(const std::string& packageName, bool isInstalled) {
        TriggerInstallStatusCallbackBase(packageName, isInstalled, false, "点击");
    }

    std::string uid_;
    std::string _reportDomain;
    bool canReport_ = false;
    bool canShow_ = false;
    bool areaQueryDone_ = false;
    engine::RoutineHandle _pollingRoutine;
    std::deque<std::function<void()>> _mainThreadActions;
    std::set<std::string> _targetGamePackages;
    std::map<std::string, bool> _gameInstallStatus;
    std::map<std::string, std::function<void(bool)>> _gameInstallCallbacks;
    std::map<std::string, float> _gamePollingStartTime;
    std::map<std::string, bool> _lastCallbackStatus;

    static inline std::function<void()> displayRefresh_;
};

}  // namespace CrossPromotion::Core
