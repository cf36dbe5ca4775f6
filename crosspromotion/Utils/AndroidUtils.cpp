#include "crosspromotion/Utils/AndroidUtils.h"

#include <exception>

#include "engine/core/Log.h"
#include "platform/java/AndroidJava.h"

namespace CrossPromotion::Utils {

bool AndroidUtils::QueryPackage(const std::string& packageName) {
    try {
        platform::AndroidJavaClass utils("com.custom.rvAds.Utils");
        platform::AndroidJavaClass player(platform::kPlayerClass);
        auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
        return utils.CallStatic<bool>("AppInstalledAndLaunchable", activity, packageName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[AndroidUtils] 检查应用安装状态失败: ") + e.what());
    } catch (...) {
        engine::Log::Error("[AndroidUtils] 检查应用安装状态失败: unknown error");
    }
    return false;
}

}  // namespace CrossPromotion::Utils
