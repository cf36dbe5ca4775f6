#include "crosspromotion/Utils/AndroidUtils.h"

#include <exception>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "platform/java/AndroidJava.h"

namespace CrossPromotion::Utils {

bool AndroidUtils::QueryPackage(const std::string& packageName) {
    bool launchable = false;
    engine::Guard("[AndroidUtils] 检查应用安装状态失败: ", [&] {
        platform::AndroidJavaClass utils("com.custom.rvAds.Utils");
        platform::AndroidJavaClass player(platform::kPlayerClass);
        auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
        launchable = utils.CallStatic<bool>("AppInstalledAndLaunchable", activity, packageName);
    });
    return launchable;
}

}  // namespace CrossPromotion::Utils
