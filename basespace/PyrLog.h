#pragma once
// The package's tagged logger: three sinks, empty until the log wiring connects them to the engine log.
#include <string>

#include "basespace/LogSink.h"

class PyrLog {
public:
    inline static BaseSpace::LogSink pyrLog;
    inline static BaseSpace::LogSink pyrLogWaring;
    inline static BaseSpace::LogSink pyrLogError;

    static void Log(const std::string& content) { pyrLog("PyrLog:" + content); }
    static void LogWaring(const std::string& content) { pyrLogWaring("PyrLogWaring:" + content); }
    static void LogError(const std::string& content) { pyrLogError("PyrLogError:" + content); }
};
