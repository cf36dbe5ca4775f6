// What the stand-ins show of the device around the app: links the app opens or refuses end in the trace file,
// and an app configured to be installed at a time becomes launchable then.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlatformFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "platform/Platform.h"
#include "platform/Trace.h"
#include "platform/java/AndroidJava.h"
#include "support/TempDir.h"

namespace {

using nlohmann::ordered_json;

// Each test sends the trace to a file and reads it back, so what is checked is the written form
// and not a capture in memory.
class InstallsAndLinksTest : public platform_test::PlatformTest {
protected:
    // The link test installs its own URL opener in the application, which the platform's tear-down
    // does not reset, so it is dropped here first.
    void TearDown() override {
        engine::Application::ResetForTests();
        PlatformTest::TearDown();
    }
    // Returns the parsed lines of one source in file order, which is the order of the calls. It
    // uses EXPECT and an early return because the ASSERT macros work only in functions that return
    // void.
    std::vector<ordered_json> TraceLines(const std::string& sdk) {
        std::vector<ordered_json> out;
        auto text = engine::ReadFile(trace_.string());
        EXPECT_TRUE(text);
        if (!text) return out;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions switched off, a broken line gives a discarded value. It fails the
            // test but must not be indexed, since that would throw, so it is skipped and the
            // remaining lines are still read.
            auto j = ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (!j.is_discarded() && j["sdk"] == sdk) out.push_back(j);
        }
        return out;
    }
    // Asks through the Java bridge, the way the app would, so it sees the installed packages as
    // they are at the moment of the call.
    static bool Launchable(const std::string& package) {
        platform::AndroidJavaClass player(platform::kPlayerClass);
        auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
        return platform::AndroidJavaClass("com.custom.rvAds.Utils")
            .CallStatic<bool>("AppInstalledAndLaunchable", activity, package);
    }

    // dir_ has to be declared before trace_: members are initialised in order of declaration, and
    // trace_ is built from dir_.
    testing_support::TempDir dir_;
    std::filesystem::path trace_ = dir_ / "trace.jsonl";
};

TEST_F(InstallsAndLinksTest, EveryLinkOpenedOrRefusedIsALineOfTheTrace) {
    platform::Platform::InitFromOptions("", trace_.string(), true);
    // The desktop's browser: it cannot open one host.
    engine::Application::SetUrlOpener(
        [](const std::string& url) { return url.find("down.example") == std::string::npos; });
    // 21 characters of address plus 9000 make 9021, above the limit of 8192. The trace keeps the
    // first 2048 and adds "...".
    const std::string tooLong = "https://long.example/" + std::string(9000, 'a');
    struct Case {
        std::string url;
        bool opened;
        std::string note;
        std::string traced;  // empty: the link itself
    } cases[] = {
        {"market://details?id=com.alpha", true, "no app store", ""},
        {"https://games.example/gamma", true, "", ""},
        {"https://down.example/", false, "could not open", ""},
        {"javascript:alert(1)", false, "refused: scheme \"javascript\" is not allowed", ""},
        {"market://details?id=a\nb", false, "refused: link holds a control character", ""},
        {tooLong, false, "refused: link longer than 8192 bytes", tooLong.substr(0, 2048) + "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Application::OpenURL(c.url), c.opened) << c.url.substr(0, 60);
    auto lines = TraceLines("application");
    // The loop below pairs line i with case i, so the counts must agree first. They do only if
    // refused links leave a line as well.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(lines[i]["call"], "OpenURL");
        // The arguments are the link, whether it was opened, and a note. The note can be set on
        // success too, as for the market link.
        EXPECT_EQ(lines[i]["args"],
                  ordered_json::array({c.traced.empty() ? c.url : c.traced, c.opened, c.note}));
        EXPECT_EQ(lines[i]["thread"], "main");
    }
}

// Times are seconds on the engine clock, which moves only through Step(). The file lists the
// installs out of order and includes a package that is already there.
TEST_F(InstallsAndLinksTest, AConfiguredInstallMakesTheAppLaunchableOnceItsTimeComes) {
    std::filesystem::path config = dir_ / "platform.json";
    ASSERT_TRUE(engine::WriteFileAtomic(config.string(), R"({"installedPackages": ["com.old"],
        "packageInstalls": [{"package": "com.late", "at": 2.0}, {"package": "com.early", "at": 0.5},
                            {"package": "com.old", "at": 1.0}]})"));
    platform::Platform::InitFromOptions(config.string(), trace_.string(), true);
    EXPECT_TRUE(Launchable("com.old"));
    EXPECT_FALSE(Launchable("com.early"));
    // The clock stands at about 0.45, just short of 0.5; the next step takes it to about 0.55.
    Step(0.45);
    EXPECT_FALSE(Launchable("com.early"));
    Step(0.1);
    EXPECT_TRUE(Launchable("com.early"));
    EXPECT_FALSE(Launchable("com.late"));
    // About 1.95 in total, still before 2.0; the step after this one passes it at about 2.05.
    Step(1.4);
    EXPECT_FALSE(Launchable("com.late"));
    Step(0.1);
    EXPECT_TRUE(Launchable("com.late"));
    // Another second after the last install shows that nothing is applied a second time.
    Step(1.0);
    auto c = platform::Platform::Config();
    EXPECT_EQ(c.installedPackages,
              (std::vector<std::string>{"com.old", "com.early", "com.late"}));  // once each
    // An entry leaves the schedule once it has been carried out.
    EXPECT_TRUE(c.packageInstalls.empty());
    std::vector<std::string> installed;
    for (auto& line : TraceLines("application"))
        if (line["call"] == "PackageInstalled") installed.push_back(line["args"][0]);
    // The trace follows the time of the installs, not the file. com.old gets its line at 1.0
    // although it was installed already, while the package list above does not gain a second copy.
    EXPECT_EQ(installed, (std::vector<std::string>{"com.early", "com.old", "com.late"}));
}

TEST_F(InstallsAndLinksTest, BadInstallEntriesAreNamedAndKeepTheCurrentList) {
    // field includes the quotes, so an error about the whole list cannot pass for one about an
    // entry. A missing or empty package, or a missing time, names the entry; a time that is
    // present but negative or no number names its "at".
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"packageInstalls": {"package": "a", "at": 1}})", "\"packageInstalls\""},
        {R"({"packageInstalls": [{"package": "a", "at": 1}, {"at": 1}]})", "\"packageInstalls[1]\""},
        {R"({"packageInstalls": [{"package": "", "at": 1}]})", "\"packageInstalls[0]\""},
        {R"({"packageInstalls": [{"package": "a"}]})", "\"packageInstalls[0]\""},
        {R"({"packageInstalls": [{"package": "a", "at": -1}]})", "\"packageInstalls[0].at\""},
        {R"({"packageInstalls": [{"package": "a", "at": "soon"}]})", "\"packageInstalls[0].at\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        platform::Platform::ResetForTests();
        // Sets a valid schedule first, so that a list left alone can be told from one that was
        // emptied.
        ASSERT_TRUE(platform::Platform::Configure(
            ordered_json::parse(R"({"packageInstalls": [{"package": "k", "at": 3}]})")));
        engine::LogCapture log;
        EXPECT_FALSE(platform::Platform::Configure(ordered_json::parse(c.json)));
        EXPECT_TRUE(log.Contains(std::string("field ") + c.field)) << c.field;
        auto kept = platform::Platform::Config().packageInstalls;
        // The new list is taken whole or not at all: in the second case its first entry is valid,
        // yet only "k" remains.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].package, "k");
        EXPECT_EQ(kept[0].at, 3.0);
    }
}

}  // namespace
