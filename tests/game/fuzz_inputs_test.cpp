// The fuzz harnesses' seeds and the inputs that once crashed the app, through the same targets
// (tests/fuzz/FuzzTargets.h) in the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using Target = std::function<bool(const uint8_t*, size_t)>;

// The table is built at the first call and then shared. Its keys are also the names of the seed
// folders under corpus, so a new target needs a folder of the same name with at least one seed in
// it.
const std::map<std::string, Target>& Targets() {
    static const std::map<std::string, Target> targets{
        {"record", fuzz::Record},     {"settings", fuzz::SettingsStore},    {"input", fuzz::Replay},
        {"template", fuzz::Template}, {"platform", fuzz::PlatformSettings},
    };
    return targets;
}

// Passes pointer and length, so zero bytes inside the input reach the target too. A name that
// isn't in the table makes at() throw rather than skipping the case.
bool Feed(const std::string& target, const std::string& bytes) {
    return Targets().at(target)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// All openings come first, then as many closings: Nested(2, "[", "]") gives "[[]]". With 0 levels
// the text is empty.
std::string Nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    for (int i = 0; i < levels; ++i)
        text += close;
    return text;
}

const fs::path kFuzzDir = fs::path(PENROAD_SOURCE_DIR) / "tests" / "fuzz";

class FuzzInputsTest : public testsupport::EngineTest {};

TEST_F(FuzzInputsTest, EverySeedTakenFromTheShippedFilesIsGood) {
    int seeds = 0;
    for (const auto& [name, target] : Targets()) {
        // Counted per target, as the total alone could hide a folder without seeds behind a
        // well-filled one.
        int here = 0;
        for (const auto& entry : fs::directory_iterator(kFuzzDir / "corpus" / name)) {
            SCOPED_TRACE(entry.path().string());
            auto bytes = engine::ReadFile(entry.path().string());
            ASSERT_TRUE(bytes);
            EXPECT_TRUE(Feed(name, *bytes));
            ++here;
        }
        EXPECT_GT(here, 0) << "no seed for " << name;
        seeds += here;
    }
    EXPECT_GE(seeds, 5);
}

TEST_F(FuzzInputsTest, InputsThatOnceCrashedAreRefusedWithAClearLine) {
    struct Case {
        const char* target;
        std::string bytes;
        const char* expect;  // in an error line
    };
    auto file = [](const char* path) {
        return *engine::ReadFile((kFuzzDir / "regressions" / path).string());
    };
    // One level opens an object and an array, so the text nests 60000 deep, far past the limit of
    // 256 named in the expected message.
    const std::string deepChildren = Nested(30000, R"({"name":"N","children":[)", "]}");
    Case cases[] = {
        {"template", file("template/names_itself.json"), "templates name each other in a cycle: T -> T"},
        {"template", file("template/names_u_which_names_it.json"), "in a cycle: T -> U -> T"},
        {"template", deepChildren, "JSON nested deeper than 256 levels"},
        {"platform", file("platform/int_above_64_bits.json"),
         "fuzz.json: field \"ads.banner.errorCode\" must be a whole number in the 32-bit range"},
        {"input", Nested(30000, "[", "]") + "\n", "line 1: not valid JSON (JSON nested deeper than 256"},
        {"settings", Nested(30000, R"({"a":)", "}"), "is corrupt (JSON nested deeper than 256"},
        {"record", Nested(30000, R"({"carList":[)", "]}"),
         "UserData.json cannot be used (JSON nested deeper"},
    };
    for (auto& c : cases) {
        // The trace is cut to 60 characters because the nested inputs run to many thousands.
        SCOPED_TRACE(std::string(c.target) + ": " + c.bytes.substr(0, 60));
        // A new capture for each case keeps the count of 1 to the lines this input caused.
        engine::LogCapture log;
        EXPECT_FALSE(Feed(c.target, c.bytes));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.expect), 1);
    }
}

}  // namespace
