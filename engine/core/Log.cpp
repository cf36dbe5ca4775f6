/*
 * Sends each log line to standard error, an optional file and the registered sinks, all through
 * WriteLine under a single mutex. The Log methods are thin entries to WriteLine or setters of the
 * shared state behind it. LogCapture is a client of the same sink mechanism: it registers on
 * construction, copies lines under its own mutex and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    std::ofstream file;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
};

LogState& State() {
    static LogState* state = new LogState();  // never freed: logging must work during static destruction
    return *state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I ";
        case LogLevel::Warning:
            return "W ";
        case LogLevel::Error:
            return "E ";
    }
    return "? ";
}

void WriteLine(LogLevel level, std::string_view message, const engine::SourceLocation* where) {
    auto& s = State();
    // Held until the last sink returns, so lines from different threads don't mix and every output
    // sees them in the same order.
    std::lock_guard lock(s.mutex);
    if (s.toStderr) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s", Prefix(level), static_cast<int>(message.size()), message.data());
        if (where != nullptr)
            std::fprintf(stderr, "  (%s:%u)", where->file_name(), static_cast<unsigned>(where->line()));
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << message << '\n';
        // Flushing per line hands the text to the system at once, so a later crash doesn't lose it
        // in the stream's buffer.
        s.file.flush();
    }
    for (auto& [id, sink] : s.sinks)
        sink(level, message);
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Error(std::string_view message, const engine::SourceLocation& where) {
    WriteLine(LogLevel::Error, message, &where);
}

void Log::Write(LogLevel level, std::string_view message) {
    WriteLine(level, message, nullptr);
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new path is tried, so a failed open leaves file logging
    // off rather than on the previous file.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

void Log::SetStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused after removal, so removing the same id twice cannot hit a
    // newer sink.
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

LogCapture::LogCapture() {
    // The sink holds this, so the object must stay at one address until the destructor removes it.
    // The log's mutex is taken first and mutex_ second; code holding mutex_ must therefore not
    // call Log.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // RemoveSink needs the log's mutex, so it waits for a line in progress; once it returns, no
    // sink call can reach the members about to be destroyed.
    Log::RemoveSink(id_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// An empty part is found in every text, so it counts all lines.
int LogCapture::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
