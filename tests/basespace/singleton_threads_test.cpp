/*
 * Races eight threads into the first Instance call of a singleton with a slow constructor. Each
 * thread records the address and the ready value it saw, and the main thread compares them after
 * joining.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "basespace/Singleton.h"
#include "engine/core/Log.h"

namespace {

class Slow : public BaseSpace::Singleton<Slow> {
public:
    Slow() {
        ++constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widen the race window
        ready = 42;
    }
    inline static std::atomic<int> constructed{0};
    int ready = 0;
};

TEST(BaseSpaceSingletonThreads, ThreadsArrivingTogetherGetOneFullyBuiltInstanceAndOneLogLine) {
    engine::LogCapture log;
    constexpr int kThreads = 8;
    // Start gate: each thread decrements it and spins until it reaches 0, so no thread calls
    // Instance before all eight have arrived.
    std::atomic<int> waiting{kThreads};
    std::vector<Slow*> seen(kThreads, nullptr);
    std::vector<int> readyValues(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            Slow& s = Slow::Instance();
            // Each thread writes only its own slot, so the vectors need no lock.
            seen[static_cast<size_t>(i)] = &s;
            readyValues[static_cast<size_t>(i)] = s.ready;
        });
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Slow::constructed.load(), 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(seen[static_cast<size_t>(i)], seen[0]);
        EXPECT_EQ(readyValues[static_cast<size_t>(i)], 42);
    }
    EXPECT_EQ(log.Count("New Instance:" + BaseSpace::TypeName<Slow>()), 1);
}

}  // namespace
