#include "vexaads/Common/LogManager.h"

#include "basespace/PyrLog.h"
#include "engine/core/Log.h"
#include "vexaads/Common/HttpHelper.h"

void LogManager::Init() {
    auto info = [](const std::string& text) { engine::Log::Info(text); };
    auto warning = [](const std::string& text) { engine::Log::Warning(text); };
    auto error = [](const std::string& text) { engine::Log::Error(text); };
    VexaAds::HttpHelper::Instance().httpLog = info;
    VexaAds::HttpHelper::Instance().httpLogWarning = warning;
    VexaAds::HttpHelper::Instance().httpLogError = error;
    PyrLog::pyrLog = info;
    PyrLog::pyrLogWaring = warning;
    PyrLog::pyrLogError = error;
}
