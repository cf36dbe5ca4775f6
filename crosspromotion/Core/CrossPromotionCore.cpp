#include "crosspromotion/Core/CrossPromotionCore.h"

#include <exception>

#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/Utils/AndroidUtils.h"
#include "engine/app/Application.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace CrossPromotion::Core {

CrossPromotionCore::CrossPromotionCore() : uid_(engine::Application::deviceUniqueIdentifier()) {}

void CrossPromotionCore::OnEnable() {
    _pollingRoutine = StartCoroutine(PollingRoutine(POLLING_INTERVAL));
}

void CrossPromotionCore::OnDisable() {
    StopCoroutine(_pollingRoutine);
    _pollingRoutine = {};
}

void CrossPromotionCore::Start() {
    StartupQuery().Forget("CrossPromotionCore start-up query");
}

void CrossPromotionCore::OnDestroy() {
    CP_MonoSingleton<CrossPromotionCore>::OnDestroy();
    ClearPollingData();
}

engine::Task<void> CrossPromotionCore::StartupQuery() {
    engine::Ref<CrossPromotionCore> self(this);
    std::optional<AppHostAndInfo> info;
    std::exception_ptr failure;
    try {
        info = co_await Network::HttpHandler::Instance()->GetReportDomain();
    } catch (...) {  // no co_await inside a guard's callable: kept for the line below
        failure = std::current_exception();
    }
    // The core may have been destroyed while the query ran.
    CrossPromotionCore* core = self.get();
    if (core == nullptr) co_return;
    core->areaQueryDone_ = true;
    if (failure) engine::LogException("[CrossPromotion] 获取区域信息失败: ", failure);
    if (!failure && info) {
        core->ApplyAreaInfo(*info);
        co_return;
    }
    // Without an answer the gates stay closed for the run; entry points that cannot be used are hidden.
    UI::UIManager::Instance()->InitRefreshCPItemDisplay();
}

void CrossPromotionCore::ApplyAreaInfo(const AppHostAndInfo& info) {
    _reportDomain = info.apiHost;
    canReport_ = info.areaStatus == static_cast<int>(AreaStatus::OpenAndReport);
    bool shouldClose = info.areaStatus == static_cast<int>(AreaStatus::Close);
    const std::string& self = engine::Application::identifier();
    bool show = false;
    for (const auto& app : info.appInfoList) {
        if (app.pkgName == self) {
            show = !app.appStatus && !shouldClose;
            break;
        }
    }
    canShow_ = show;
    try {
        if (displayRefresh_)
            displayRefresh_();
        else
            UI::UIManager::Instance()->InitRefreshCPItemDisplay();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CrossPromotion] 刷新入口显示失败: ") + e.what());
    }
}

void CrossPromotionCore::Update() {
    // Actions queued by the actions themselves run in this same pass.
    while (!_mainThreadActions.empty()) {
        auto action = std::move(_mainThreadActions.front());
        _mainThreadActions.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[CrossPromotion] 主线程任务执行失败: ") + e.what());
        }
    }
}

void CrossPromotionCore::EnqueueMainThreadAction(std::function<void()> action) {
    if (action) _mainThreadActions.push_back(std::move(action));
}

void CrossPromotionCore::AddFindTargetGameInstallStatusTask(const std::string& gamePkgName,
                                                            std::function<void(bool)> callback) {
    if (gamePkgName.empty()) {
        engine::Log::Warning("[CrossPromotion] 添加轮询任务失败: 游戏包名为空");
        return;
    }
    _gamePollingStartTime[gamePkgName] = engine::Time::realtimeSinceStartup();
    if (callback) _gameInstallCallbacks[gamePkgName] = std::move(callback);
    if (_targetGamePackages.count(gamePkgName) != 0) {
        engine::Log::Info("[CrossPromotion] 游戏包名 " + gamePkgName + " 已在轮询列表中，刷新轮询时间");
    } else {
        _targetGamePackages.insert(gamePkgName);
        engine::Log::Info("[CrossPromotion] 添加游戏包名 " + gamePkgName +
                          " 到轮询列表, 当前轮询列表数量: " + std::to_string(_targetGamePackages.size()));
    }
    EnqueueMainThreadAction([this, gamePkgName] { CheckGameInstallStatusWithCallback(gamePkgName); });
}

void CrossPromotionCore::RemoveFindTargetGameInstallStatusTask(const std::string& gamePkgName) {
    if (_targetGamePackages.erase(gamePkgName) == 0) return;
    _gameInstallStatus.erase(gamePkgName);
    _gameInstallCallbacks.erase(gamePkgName);
    _gamePollingStartTime.erase(gamePkgName);
    _lastCallbackStatus.erase(gamePkgName);
    engine::Log::Info("[CrossPromotion] 从轮询列表移除游戏包名 " + gamePkgName);
}

void CrossPromotionCore::ClearPollingData() {
    _targetGamePackages.clear();
    _gameInstallStatus.clear();
    _gameInstallCallbacks.clear();
    _gamePollingStartTime.clear();
    _lastCallbackStatus.clear();
    engine::Log::Info("[CrossPromotion] 清理轮询数据完成");
}

bool CrossPromotionCore::CheckGameInstallStatusBase(const std::string& packageName, bool forceCallback) {
    try {
        bool installed = Utils::AndroidUtils::QueryPackage(packageName);
        auto previous = _gameInstallStatus.find(packageName);
        bool wasInstalled = previous != _gameInstallStatus.end() && previous->second;
        _gameInstallStatus[packageName] = installed;
        if (forceCallback)
            TriggerInstallStatusCallbackDirect(packageName, installed);
        else if (installed != wasInstalled)
            TriggerInstallStatusCallback(packageName, installed);
        if (installed) {
            RemoveFindTargetGameInstallStatusTask(packageName);
            engine::Log::Info("[CrossPromotion] 检测到游戏 " + packageName + " 已安装，移除轮询任务");
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error("[CrossPromotion] 检查游戏 " + packageName + " 安装状态时发生错误: " + e.what());
    }
    return false;
}

void CrossPromotionCore::TriggerInstallStatusCallbackBase(const std::string& packageName, bool isInstalled,
                                                          bool checkStatusChange,
                                                          const std::string& logPrefix) {
    auto entry = _gameInstallCallbacks.find(packageName);
    if (entry == _gameInstallCallbacks.end()) return;
    if (checkStatusChange) {
        auto last = _lastCallbackStatus.find(packageName);
        if (last != _lastCallbackStatus.end() && last->second == isInstalled) return;
    }
    // A copy: the callback may stop this very watch, which erases the entry.
    std::function<void(bool)> callback = entry->second;
    if (!callback) return;
    try {
        callback(isInstalled);
    } catch (const std::exception& e) {
        engine::Log::Error("[CrossPromotion] 调用游戏 " + packageName + " 安装回调时发生错误: " + e.what());
        return;
    }
    // A callback that stopped its own watch leaves no entry behind.
    if (_targetGamePackages.count(packageName) != 0) _lastCallbackStatus[packageName] = isInstalled;
    engine::Log::Info("[CrossPromotion] " + logPrefix + "触发游戏 " + packageName +
                      " 安装状态回调: " + (isInstalled ? "已安装" : "未安装"));
}

engine::Routine CrossPromotionCore::PollingRoutine(float interval) {
    while (true) {
        co_await engine::WaitSeconds(interval);
        float now = engine::Time::realtimeSinceStartup();
        std::vector<std::string> expired;
        for (const auto& package : _targetGamePackages) {
            auto started = _gamePollingStartTime.find(package);
            if (started != _gamePollingStartTime.end() && now - started->second > POLLING_TIMEOUT)
                expired.push_back(package);
        }
        for (const auto& package : expired) {
            engine::Log::Info("[CrossPromotion] 游戏包名 " + package + " 轮询超时，移除轮询任务");
            RemoveFindTargetGameInstallStatusTask(package);
        }
        for (const auto& package : _targetGamePackages)
            EnqueueMainThreadAction([this, package] { CheckGameInstallStatus(package); });
    }
}

}  // namespace CrossPromotion::Core
