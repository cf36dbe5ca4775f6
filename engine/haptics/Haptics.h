#pragma once
// The device's vibration: one process-wide switch, on at every launch, and one medium pulse that does nothing
// while the switch is off. This desktop build has no motor; pulses are counted so runs and tests can see
// them. Any thread.
#include <atomic>

namespace engine {

class Haptics {
public:
    static void SetEnabled(bool enabled) { enabled_.store(enabled); }
    static bool IsEnabled() { return enabled_.load(); }
    // Counts one pulse when the switch is on.
    static void MediumPulse() {
        if (enabled_.load()) pulses_.fetch_add(1);
    }
    static int PulseCount() { return pulses_.load(); }
    // Back to the launch state: switch on, no pulses.
    static void ResetForTests() {
        enabled_.store(true);
        pulses_.store(0);
    }

private:
    static inline std::atomic<bool> enabled_{true};
    static inline std::atomic<int> pulses_{0};
};

}  // namespace engine
