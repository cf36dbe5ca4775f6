#pragma once
// The package's wall clock (cache ages, the daily archive). Tests replace it to cross hours and days.
#include <chrono>
#include <cstdint>
#include <functional>

namespace CrossPromotion::Utils {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // Main thread.
    static TimePoint Now() { return source_ ? source_() : std::chrono::system_clock::now(); }
    static int64_t NowUnixSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
    }
    // An empty function puts back the system clock.
    static void SetForTests(std::function<TimePoint()> source) { source_ = std::move(source); }

private:
    static inline std::function<TimePoint()> source_;
};

}  // namespace CrossPromotion::Utils
