/*
 * Checks that a pulse sent while the switch is off is dropped rather than saved up, and resets the
 * process-wide state at both ends so that no other test sees its changes.
 */
#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"

using engine::Haptics;

TEST(Haptics, PulsesCountOnlyWhileTheSwitchIsOn) {
    Haptics::ResetForTests();
    EXPECT_TRUE(Haptics::IsEnabled());  // on at launch
    EXPECT_EQ(Haptics::PulseCount(), 0);
    Haptics::MediumPulse();
    EXPECT_EQ(Haptics::PulseCount(), 1);
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::MediumPulse();
    Haptics::MediumPulse();
    EXPECT_EQ(Haptics::PulseCount(), 1);
    Haptics::SetEnabled(true);
    Haptics::MediumPulse();
    EXPECT_EQ(Haptics::PulseCount(), 2);
    Haptics::ResetForTests();
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_EQ(Haptics::PulseCount(), 0);
}
