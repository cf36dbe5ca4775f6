#include "crosspromotion/Utils/UtilsManager.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace CrossPromotion::Utils {

bool UtilsManager::IsPlainPackageId(const std::string& packageName) {
    for (char c : packageName) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.';
        if (!ok) return false;
    }
    return true;
}

void UtilsManager::OpenOutSideMarketUrl(const std::string& gamePkgName) {
    if (!IsPlainPackageId(gamePkgName)) {
        engine::Log::Warning("[CrossPromotion] 包名无效，不打开商店页面");
        return;
    }
    engine::Application::OpenURL(GetGamePlayUrl(gamePkgName));
}

void UtilsManager::OpenOutSideWebURL(const std::string& gameUrl) {
    engine::Application::OpenURL(gameUrl);
}

std::string UtilsManager::GetGamePlayUrl(const std::string& gameUrl) {
    return "market://details?id=" + gameUrl;
}

std::string UtilsManager::GetGameWebUrl(const std::string& gameUrl) {
    return "https://play.google.com/store/apps/details?id=" + gameUrl;
}

}  // namespace CrossPromotion::Utils
