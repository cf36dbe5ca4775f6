#pragma once
// A replaceable log sink: a callback taking one text, or none (that level is then silent). Assigning and
// calling may happen on any threads: a writer sees the old or the new callback, never a half-written one.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace BaseSpace {

class LogSink {
public:
    using Callback = std::function<void(const std::string&)>;

    LogSink() = default;
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    LogSink& operator=(Callback callback) {
        auto next = callback ? std::make_shared<const Callback>(std::move(callback)) : nullptr;
        std::lock_guard lock(mutex_);
        callback_ = std::move(next);
        return *this;
    }
    LogSink& operator=(std::nullptr_t) { return *this = Callback{}; }

    explicit operator bool() const { return Current() != nullptr; }

    // Calls the sink outside the lock, so a sink may replace itself or log again.
    void operator()(const std::string& text) const {
        if (auto callback = Current()) (*callback)(text);
    }

private:
    std::shared_ptr<const Callback> Current() const {
        std::lock_guard lock(mutex_);
        return callback_;
    }

    mutable std::mutex mutex_;
    std::shared_ptr<const Callback> callback_;
};

}  // namespace BaseSpace
