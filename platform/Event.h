#pragma once
// A list of handlers that any thread may add to, remove from and raise. Handlers run on the raising thread,
// outside the lock, so a handler may add or remove handlers; one that throws is logged and the rest still
// run.
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id for Remove; an empty handler is ignored (id 0).
    int Add(Handler handler) {
        if (!handler) return 0;
        std::lock_guard lock(mutex_);
        int id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    int operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    void Invoke(const Args&... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& entry : copy) {
            const Handler& handler = entry.second;  // a named reference: clang 14 cannot capture a binding
            engine::Guard(engine::GuardLines{"platform: event handler failed: ",
                                             "platform: event handler failed with an unknown error"},
                          [&] { handler(args...); });
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace platform
