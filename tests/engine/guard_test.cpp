/*
 * Runs callables that return, throw a standard exception or throw something else, and checks what
 * the guard returns and which error lines it logs. A second test does the same for exceptions kept
 * in an exception_ptr, which are inspected and logged later, outside any catch block.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/routine/Task.h"

namespace {

// Keeps error lines only, so that lines of other levels cannot upset the exact comparisons.
std::vector<std::string> ErrorLines(const engine::LogCapture& capture) {
    std::vector<std::string> out;
    for (auto& l : capture.Lines())
        if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
}

// Whatever the callable throws, the caller goes on and the log has exactly the caller's line.
TEST(Guard, AnyThrowBecomesTheCallersOneErrorLine) {
    const engine::GuardLines lines{"Pump: failed: ", "Pump: failed with an unknown error"};
    struct Case {
        const char* name;
        std::function<void()> fn;
        bool returns;
        std::vector<std::string> prefixForm;  // the error lines of Guard("Pump: failed: ", fn)
        std::vector<std::string> linesForm;   // the error lines of Guard(lines, fn)
    };
    // The two forms part ways only when the thrown value has no text: for 42 the prefix form adds
    // "unknown error" to the prefix, while the lines form logs its second string whole. With a
    // standard exception both give the prefix followed by what().
    const Case cases[] = {
        {"no throw", [] {}, true, {}, {}},
        {"std exception",
         [] { throw std::runtime_error("dry"); },
         false,
         {"Pump: failed: dry"},
         {"Pump: failed: dry"}},
        {"not a std exception",
         [] { throw 42; },
         false,
         {"Pump: failed: unknown error"},
         {"Pump: failed with an unknown error"}},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        EXPECT_EQ(engine::Guard("Pump: failed: ", c.fn), c.returns) << c.name;
        EXPECT_EQ(ErrorLines(capture), c.prefixForm) << c.name;
        // Empties the capture, so that the lines of the second form are not counted with those of
        // the first.
        capture.Clear();
        EXPECT_EQ(engine::Guard(lines, c.fn), c.returns) << c.name;
        EXPECT_EQ(ErrorLines(capture), c.linesForm) << c.name;
    }
}

TEST(Guard, AStoredExceptionIsReadAndRecognisedWithoutEscaping) {
    auto caught = [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (...) {  // the test keeps what was thrown, as a task does
            // Must be called inside the handler, as there is no current exception outside it. The
            // pointer keeps the thrown object alive after the handler ends.
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    auto canceled = caught([] { throw engine::OperationCanceled(); });
    auto plain = caught([] { throw std::runtime_error("late"); });
    auto odd = caught([] { throw 7; });

    EXPECT_TRUE(engine::Holds<engine::OperationCanceled>(canceled));
    EXPECT_FALSE(engine::Holds<engine::OperationCanceled>(plain));
    EXPECT_FALSE(engine::Holds<engine::OperationCanceled>(odd));
    // A null pointer, as from work that did not throw, holds no exception of any type.
    EXPECT_FALSE(engine::Holds<engine::OperationCanceled>(nullptr));
    EXPECT_EQ(engine::ExceptionText(plain), "late");
    // A thrown int carries no text, so the result is empty; the log line below says "unknown
    // error" for it.
    EXPECT_EQ(engine::ExceptionText(odd), std::nullopt);

    engine::LogCapture capture;
    engine::LogException("Task t failed: ", odd);
    engine::LogException("Task t failed: ", plain);
    EXPECT_EQ(ErrorLines(capture),
              (std::vector<std::string>{"Task t failed: unknown error", "Task t failed: late"}));
}

}  // namespace
