// Ad targets come from the exchange's reply: only web links reach the platform's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "vexaads/Common/TargetOpener.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using VexaAds::TargetOpener;

class TargetOpenerTest : public testsupport::EngineTest {};

TEST_F(TargetOpenerTest, OnlyHttpAndHttpsLinksAreHandedToThePlatform) {
    std::vector<std::string> handed;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    // Scheme letters may be of either case, and the comparison below requires each link to arrive
    // unchanged, special characters in the query included.
    const std::vector<std::string> opened{"http://landing.test/x", "HTTPS://STORE.TEST/APP",
                                          "https://store.test/app?id=1&q=$(id);rm%20-rf"};
    // Near misses count too: a longer scheme, a leading space or dash and an empty string are all
    // refused.
    const std::vector<std::string> refused{
        "market://details?id=com.x", "intent://scan/#Intent;scheme=zxing;end",
        "file:///etc/passwd",        "intent://x\n\x1b[31mforged line",
        "javascript:alert(1)",       "ftp://files.test/a",
        "httpx://landing.test",      " http://landing.test",
        "-https://landing.test",     ""};
    LogCapture log;
    for (const auto& url : opened)
        EXPECT_TRUE(TargetOpener::Open(url)) << url;
    EXPECT_EQ(handed, opened);
    for (const auto& url : refused)
        EXPECT_FALSE(TargetOpener::Open(url)) << url;
    EXPECT_EQ(handed, opened);
    // Each refusal leaves exactly one warning, the empty target included.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Vexa ad target refused"), static_cast<int>(refused.size()));
    // One refused target holds a newline and an escape character; neither may reach a log line.
    // The cast keeps bytes above 0x7F from comparing as negative where char is signed.
    for (const auto& line : log.Lines())
        for (char c : line.text)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line.text;
}

}  // namespace
