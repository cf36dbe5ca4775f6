/*
 * Exercises the static Application state through its public calls: folders and names, the stored
 * device id, the culture name, link opening, screen size and facts about the host. That state is
 * shared by the whole process, so the fixture resets it around each test. Tests that depend on
 * disk or on environment variables arrange these with TempDir and ScopedEnv before they query
 * Application. Where a complaint is expected, a LogCapture is alive before the call, and the
 * matching lines are counted afterwards.
 */
#include "engine/app/Application.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using engine::AppConfig;
using engine::Application;
using engine::LogCapture;
using engine::LogLevel;
using testing_support::ScopedEnv;
using testing_support::TempDir;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }

    // Fields other than dataDir keep their AppConfig defaults. It may be called again within a
    // test to move to another folder without a reset.
    static void UseDataDir(const std::string& path) {
        AppConfig config;
        config.dataDir = path;
        Application::Configure(config);
    }
};

// Accepts exactly 32 lowercase hex digits. Uppercase is refused on purpose: "0123456789ABCDEF..."
// has the right length but fails at 'A', which matches how a stored id in capitals must be
// treated.
bool IsDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

TEST_F(ApplicationTest, ConfiguredFoldersAndNames) {
    TempDir dir;
    AppConfig config;
    config.identifier = "com.example.other";
    config.productName = "Other";
    config.version = "2.3.4";
    // The trailing slash must be gone from the reported path, and neither a nor b exists yet, so
    // this also covers creating nested folders.
    config.dataDir = dir.path() + "/a/b/";
    config.assetsDir = dir.path() + "/assets";
    config.screenWidth = 720;
    config.screenHeight = 1280;
    config.developmentBuild = true;
    Application::Configure(config);

    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/a/b");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/a/b"));  // created on first use
    EXPECT_EQ(Application::assetsPath(), dir.path() + "/assets");
    EXPECT_EQ(Application::streamingAssetsPath(), dir.path() + "/assets/StreamingAssets");
    EXPECT_EQ(Application::identifier(), "com.example.other");
    EXPECT_EQ(Application::productName(), "Other");
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_EQ(Application::screenWidth(), 720);
    EXPECT_EQ(Application::screenHeight(), 1280);
    EXPECT_TRUE(Application::isDebugBuild());

    // Each value configured above differs from its default, so a field that the reset forgot would
    // show up in the checks below.
    Application::ResetForTests();
    EXPECT_EQ(Application::identifier(), "com.penroad.game");
    EXPECT_EQ(Application::productName(), "Pen Road");
    EXPECT_EQ(Application::version(), "0.1.0");
    EXPECT_EQ(Application::screenWidth(), 1080);
    EXPECT_EQ(Application::screenHeight(), 1920);
    EXPECT_FALSE(Application::isDebugBuild());
}

// The order of preference is an absolute XDG_DATA_HOME, then .local/share under HOME, with the
// identifier as the last folder. Each block scopes its own variables so that the cases do not mix.
TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHome) {
    TempDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", dir.path() + "/xdg");
        // SetUp ran before the variable changed. Resetting again here keeps the result independent
        // of when Application works out its folder.
        Application::ResetForTests();
        EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/xdg/com.penroad.game");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/xdg/com.penroad.game"));
    }
    {
        // The XDG convention only allows absolute paths, so a relative value counts as unset and
        // the expected path lies under HOME.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", dir.path() + "/home");
        Application::ResetForTests();
        EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/home/.local/share/com.penroad.game");
    }
    {
        // nullopt removes the variable, so a value from the developer's own session cannot take
        // precedence over HOME.
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv home("HOME", dir.path() + "/home2");
        AppConfig config;
        // Joined unchecked to home2/.local/share, this identifier would resolve to home2/escape.
        // Configure has to warn once and fall back to the default identifier, for the reported
        // name as well as for the folder.
        config.identifier = "../../escape";  // cannot leave the data root
        LogCapture capture;
        Application::Configure(config);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "cannot name a folder"), 1);
        EXPECT_EQ(Application::identifier(), "com.penroad.game");
        EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/home2/.local/share/com.penroad.game");
    }
}

TEST_F(ApplicationTest, DefaultAssetsFolder) {
    std::error_code ec;
    std::string expected;
    // Repeats the expected choice so that the test passes wherever it runs: the folder fixed at
    // build time if it exists on this machine, otherwise assets beside the executable. The
    // error_code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_directory(PENROAD_ASSETS_DIR, ec)) {
        expected = PENROAD_ASSETS_DIR;
    } else {
        // /proc/self/exe links to the running binary, so the result does not depend on the working
        // directory.
        expected = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/assets";
    }
    EXPECT_EQ(Application::assetsPath(), expected);
    EXPECT_EQ(Application::streamingAssetsPath(), expected + "/StreamingAssets");
}

TEST_F(ApplicationTest, DeviceIdIsKeptInTheDataFolder) {
    TempDir dir;
    UseDataDir(dir.path());
    const std::string first = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(IsDeviceId(first)) << first;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
    auto stored = engine::ReadFile(dir / "device_id");
    // Must stop the test here, because the next line dereferences the optional.
    ASSERT_TRUE(stored.has_value());
    // Only the first 32 characters are compared, which leaves room for something after the id,
    // such as a line end.
    EXPECT_EQ(stored->substr(0, 32), first);

    // A later start reads it back.
    Application::ResetForTests();
    UseDataDir(dir.path());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first);

    // A fresh folder is a fresh install.
    TempDir fresh;
    // There is no reset here: configuring another folder must by itself be enough to drop the id
    // of the previous one.
    UseDataDir(fresh.path());
    const std::string second = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(IsDeviceId(second));
    EXPECT_NE(second, first);
}

TEST_F(ApplicationTest, BrokenDeviceIdFileIsReplaced) {
    // One example for each way to be invalid: empty, too short, right length with a letter outside
    // hex, valid digits but one too many, and uppercase hex.
    const std::string broken[] = {"", "zz", std::string(32, 'G'), std::string(33, 'a'),
                                  "0123456789ABCDEF0123456789ABCDEF"};
    for (const auto& content : broken) {
        SCOPED_TRACE(content);
        TempDir dir;
        // The file is planted before the folder is configured, so the bad content is already there
        // whenever it is first read.
        ASSERT_TRUE(engine::WriteFileAtomic(dir / "device_id", content));
        UseDataDir(dir.path());
        LogCapture capture;
        const std::string id = Application::deviceUniqueIdentifier();
        EXPECT_TRUE(IsDeviceId(id)) << id;
        EXPECT_EQ(capture.Count(LogLevel::Warning, "holds no valid id"), 1);
        // Starting over forces the id to come from disk. Had the bad file been left in place, a
        // different id would be generated here.
        Application::ResetForTests();
        UseDataDir(dir.path());
        EXPECT_EQ(Application::deviceUniqueIdentifier(), id);  // the replacement was kept
    }
}

// The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES, LANG.
// Application is not reset between cases, so cultureName has to read the environment on each call.
TEST_F(ApplicationTest, CultureNameFromLocaleVariables) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        std::string expected;
    };
    using std::nullopt;
    // Anything from '.' or '@' on is dropped and '_' becomes '-': "zh_CN.GB18030" is cut to
    // "zh_CN" and gives "zh-CN". A region may be two letters or three digits. "Latn" is neither,
    // so just "sr" remains. Malformed names and the C and POSIX locales give "en-US".
    const Case cases[] = {
        {nullopt, nullopt, nullopt, "en-US"},
        {nullopt, nullopt, "en_US.UTF-8", "en-US"},
        {nullopt, nullopt, "de_DE@euro", "de-DE"},
        {nullopt, nullopt, "pt_BR", "pt-BR"},
        {nullopt, nullopt, "zh_CN.GB18030", "zh-CN"},
        {nullopt, nullopt, "es_419.UTF-8", "es-419"},
        {nullopt, nullopt, "fr", "fr"},
        {nullopt, nullopt, "fil_PH", "fil-PH"},
        {nullopt, nullopt, "sr_Latn", "sr"},
        {nullopt, nullopt, "C", "en-US"},
        {nullopt, nullopt, "C.UTF-8", "en-US"},
        {nullopt, nullopt, "POSIX", "en-US"},
        {nullopt, nullopt, "", "en-US"},
        {nullopt, nullopt, "../../etc/passwd", "en-US"},
        {nullopt, nullopt, "e1_US", "en-US"},
        {"ja_JP.UTF-8", nullopt, "en_US.UTF-8", "ja-JP"},
        {"", nullopt, "en_GB", "en-GB"},
        {nullopt, "zh_TW", "en_GB", "zh-TW"},
        {"C", nullopt, "de_DE", "en-US"},  // LC_ALL wins even when it names the C locale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected + " from " + c.lcAll.value_or("-") + "/" + c.lcMessages.value_or("-") + "/" +
                     c.lang.value_or("-"));
        // All three variables are set or removed in each case, so the locale of the machine cannot
        // leak into the result.
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Application::cultureName(), c.expected);
    }
}

TEST_F(ApplicationTest, OpenUrlAcceptsWebAndStoreLinksOnly) {
    std::vector<std::string> handed;
    Application::SetUrlOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    // Schemes match in any letter case, and shell characters are no reason to refuse a link. The
    // market link must stay last, since the expected opener list below is built by leaving off the
    // final element.
    const std::string accepted[] = {
        "http://example.com",
        "https://example.com/path?q=1&r=a%20b#frag",
        "HTTPS://EXAMPLE.COM/",
        "https://example.com/?a=1;touch${IFS}x&b=$(id)`id`",
        "market://details?id=com.example.game",
    };
    // Covers control characters, schemes not on the list, missing hosts or slashes, a leading dash
    // that could be read as an option, and excessive length. The explicit length of 21 keeps the
    // NUL that follows the 20 characters of the address; a plain literal would end before it.
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "JavaScript://example.com/%0Aalert(1)",
        "https://example.com/\nevil",
        "https://example.com/\r",
        "https://example.com/\t",
        std::string("https://example.com/\0x", 21),
        "https://example.com/\x7f",
        "",
        "example.com",
        "://example.com",
        "ftp://example.com",
        "data:text/html,<script>",
        "intent://scan/#Intent;scheme=zxing;end",
        "http:/example.com",
        "https://",
        "https:///path",
        "market:details?id=x",
        "-https://example.com",
        "https://example.com/" + std::string(9000, 'a'),
    };
    {
        LogCapture capture;
        for (const auto& url : accepted)
            EXPECT_TRUE(Application::OpenURL(url)) << url;
        EXPECT_EQ(
            capture.Count(LogLevel::Info, "store link not opened: market://details?id=com.example.game"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Warning, ""), 0);
    }
    {
        LogCapture capture;
        for (const auto& url : refused)
            EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(capture.Count(LogLevel::Warning, "Application: refused to open"),
                  static_cast<int>(std::size(refused)));
        // Several refused links contain newlines, tabs or a NUL, and a raw newline would split one
        // log record in two. The cast matters where char is signed: bytes from 0x80 up would
        // otherwise be negative and count as control characters.
        for (const auto& line : capture.Lines()) {
            for (char c : line.text)
                EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line.text;
        }
    }
    // The market link has no store to go to: recorded, never handed to the opener.
    EXPECT_EQ(handed, std::vector<std::string>(std::begin(accepted), std::end(accepted) - 1));
    // This list keeps call order and includes the store link that the opener never saw.
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST_F(ApplicationTest, FailingOpenerIsNotCountedAsOpened) {
    Application::SetUrlOpener([](const std::string&) { return false; });
    LogCapture capture;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "could not open"), 1);
    // An exception from the opener must not reach the caller of OpenURL. It becomes a false
    // result, with its text logged as an error instead of a warning.
    Application::SetUrlOpener([](const std::string&) -> bool { throw std::runtime_error("boom"); });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    Application::ResetForTests();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// The real opener, with a stand-in xdg-open first on PATH: the link must arrive as one argument, untouched by
// any shell.
TEST_F(ApplicationTest, RealOpenerPassesTheLinkAsOneArgument) {
    TempDir dir;
    const std::string out = dir / "args.txt";
    const std::string script = dir / "xdg-open";
    ASSERT_TRUE(engine::WriteFileAtomic(script,
                                        "#!/bin/sh\n"
                                        "printf '%s\\n' \"$#\" \"$1\" > \"$PENROAD_FAKE_OPEN_OUT.tmp\"\n"
                                        "mv \"$PENROAD_FAKE_OPEN_OUT.tmp\" \"$PENROAD_FAKE_OPEN_OUT\"\n"));
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ScopedEnv path("PATH", dir.path() + ":/usr/bin:/bin");
    ScopedEnv target("PENROAD_FAKE_OPEN_OUT", out);

    // If a shell parsed this link, the part after ';' would run touch and create the file pwned.
    // Splitting at the space would raise the argument count to 2.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + dir.path() + "/pwned&b=$(id)'\"` x";
    ASSERT_TRUE(Application::OpenURL(url));
    // The opener may return before the script has finished, so wait up to 500 x 10 ms, or 5
    // seconds, for its output.
    for (int i = 0; i < 500 && !engine::FileExists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(engine::ReadFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{url});
}

TEST_F(ApplicationTest, RealOpenerWithoutXdgOpenFails) {
    TempDir empty;
    // With an empty folder as the whole path, xdg-open cannot be found even where it is installed.
    // The failed start must be known before OpenURL returns, since its result reports it.
    ScopedEnv path("PATH", empty.path());
    LogCapture capture;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "cannot start xdg-open"), 1);
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(ApplicationTest, ScreenSizeAndReachability) {
    Application::SetScreenSize(800, 600);
    EXPECT_EQ(Application::screenWidth(), 800);
    EXPECT_EQ(Application::screenHeight(), 600);
    LogCapture capture;
    // A size is taken or refused as a pair. Zero and negative values each log a warning and leave
    // 800 x 600 in force.
    Application::SetScreenSize(0, 600);
    Application::SetScreenSize(800, -1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "screen size"), 2);
    EXPECT_EQ(Application::screenWidth(), 800);
    EXPECT_EQ(Application::screenHeight(), 600);

    for (auto r : {engine::NetworkReachability::NotReachable,
                   engine::NetworkReachability::ReachableViaCarrierDataNetwork,
                   engine::NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Application::SetInternetReachability(r);
        EXPECT_EQ(Application::internetReachability(), r);
    }
    // Drops the override so that the next query looks at the real machine. Either answer is fine
    // because it depends on the host, but the probe must not claim a carrier network.
    Application::ResetForTests();
    auto probed = Application::internetReachability();
    EXPECT_TRUE(probed == engine::NetworkReachability::NotReachable ||
                probed == engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ApplicationTest, DeviceFactsComeFromTheSystem) {
    // The expected values come from the kernel at run time, so the test holds on any machine. The
    // system name and release are joined by one space, in the form "Linux 6.1.0".
    struct utsname info {};
    ASSERT_EQ(uname(&info), 0);
    EXPECT_EQ(Application::deviceType(), engine::DeviceType::Desktop);
    EXPECT_EQ(Application::deviceModel(), info.machine);
    EXPECT_EQ(Application::operatingSystem(), std::string(info.sysname) + " " + info.release);
}

}  // namespace
