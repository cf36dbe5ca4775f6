#pragma once
// The engine log: info, warning and error lines, text exactly as given.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SourceLocation.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // The same line; standard error also names the place that wrote it (the file and sinks get the text
    // alone).
    static void Error(std::string_view message, const engine::SourceLocation& where);

    // Also append every line to this file (empty path: stop). False when the file cannot be opened for
    // appending (no file is written then).
    static bool SetFile(const std::string& path);
    // Standard error is on by default; tests that capture may turn it off.
    static void SetStderr(bool on);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Returns an id for RemoveSink. Sinks run under the log's lock: keep them short, never log from one.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Number of lines whose text contains `part` (any level, or only `level`).
    int Count(std::string_view part) const;
    int Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_;
};

}  // namespace engine
