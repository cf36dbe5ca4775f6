#include "engine/core/MainThread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct QueueState {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    std::atomic<std::thread::id> mainId{std::this_thread::get_id()};
};

QueueState& State() {
    static QueueState* state = new QueueState();
    return *state;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.items.push_back(std::move(work));
}

void MainThread::Drain() {
    auto& s = State();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.items);
    }
    for (auto& work : batch) {
        Guard(GuardLines{"MainThread: posted work failed: ",
                         "MainThread: posted work failed with an unknown error"},
              work);
    }
}

void MainThread::BindToCurrentThread() {
    State().mainId = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    return State().mainId.load() == std::this_thread::get_id();
}

size_t MainThread::Pending() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.items.size();
}

void MainThread::Clear() {
    auto& s = State();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(s.mutex);
        dropped.swap(s.items);
    }
}

}  // namespace engine
