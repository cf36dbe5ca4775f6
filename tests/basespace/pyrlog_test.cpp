/*
 * Checks that each PyrLog level reaches its own static sink with its own prefix. Sinks collects
 * the lines per level, and the tests compare whole vectors, so an extra line in a wrong place
 * fails as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basespace/PyrLog.h"

namespace {

struct Sinks {
    std::vector<std::string> info, warning, error;
    Sinks() {
        // The lambdas hold this object's address, so a copied or moved Sinks would not receive the
        // lines.
        PyrLog::pyrLog = [this](const std::string& s) { info.push_back(s); };
        PyrLog::pyrLogWaring = [this](const std::string& s) { warning.push_back(s); };
        PyrLog::pyrLogError = [this](const std::string& s) { error.push_back(s); };
    }
    ~Sinks() {
        // Clears whatever is set by then, including a sink a test put in place of the original.
        PyrLog::pyrLog = nullptr;
        PyrLog::pyrLogWaring = nullptr;
        PyrLog::pyrLogError = nullptr;
    }
};

TEST(PyrLog, EachLevelGoesToItsSinkWithItsPrefixAndNothingElse) {
    Sinks sinks;
    PyrLog::Log("hello");
    PyrLog::LogWaring("careful");
    PyrLog::LogError("broken");
    // An empty message is not dropped: it arrives as the bare prefix.
    PyrLog::Log("");
    EXPECT_EQ(sinks.info, (std::vector<std::string>{"PyrLog:hello", "PyrLog:"}));
    EXPECT_EQ(sinks.warning, (std::vector<std::string>{"PyrLogWaring:careful"}));
    EXPECT_EQ(sinks.error, (std::vector<std::string>{"PyrLogError:broken"}));
}

TEST(PyrLog, AnEmptySinkSilencesOnlyItsLevelAndASinkMayBeReplaced) {
    Sinks sinks;
    PyrLog::pyrLogWaring = nullptr;
    EXPECT_FALSE(static_cast<bool>(PyrLog::pyrLogWaring));
    PyrLog::LogWaring("dropped");
    PyrLog::Log("kept");
    std::vector<std::string> other;
    // The old sink is replaced, not added to, so "moved" reaches only the new vector.
    PyrLog::pyrLog = [&](const std::string& s) { other.push_back(s); };
    PyrLog::Log("moved");
    EXPECT_TRUE(sinks.warning.empty());
    EXPECT_EQ(sinks.info, (std::vector<std::string>{"PyrLog:kept"}));
    EXPECT_EQ(other, (std::vector<std::string>{"PyrLog:moved"}));
}

}  // namespace
