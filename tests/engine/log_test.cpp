/*
 * Checks that captured log lines keep their exact text and level, and that number conversions stay
 * in range for extreme input.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

TEST(Log, CaptureSeesExactText) {
    engine::LogCapture capture;
    engine::Log::Warning("[HttpManager] 请求失败: 42");
    engine::Log::Info("plain");
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "[HttpManager] 请求失败: 42"), 1);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "plain"), 0);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[1].text, "plain");
}

TEST(Math, SafeToIntNeverOverflows) {
    EXPECT_EQ(engine::SafeToInt(std::nan("")), 0);
    EXPECT_EQ(engine::SafeToInt(1e20), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int.
    EXPECT_EQ(engine::SafeToInt(-1e20), -2147483647 - 1);
    // A half goes up; rounding to even would give 2.
    EXPECT_EQ(engine::SafeRoundToInt(2.5), 3);
    EXPECT_FLOAT_EQ(engine::WrapAngle(370.0f), 10.0f);
    EXPECT_FLOAT_EQ(engine::WrapAngle(-190.0f), 170.0f);
}
