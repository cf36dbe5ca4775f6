// The icon ad in the running app against a loopback exchange: what the exchange, the log and the platform
// trace see of no-fill replies, unreadable replies, a creative that does not decode and the advertising id.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "VexaTestSupport.h"
#include "engine/core/Files.h"
#include "support/AppRun.h"
#include "support/TempDir.h"

namespace {

using engine::Json;

constexpr const char* kDeviceId = "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615";  // the stand-in's default
// The mask keeps the first eight characters of the id and its length, enough to match log lines
// with each other without giving the whole id.
constexpr const char* kMasked = "7d3c2a91... (36 chars)";
// Far above the 2048 bytes the log shows of a reply, so a log that held the whole body would stand
// out by its size.
constexpr size_t kHugeReply = 3'000'000;

// The ad markup travels as a string inside the reply, so it is dumped once by itself and again as
// part of the reply. A reader has to parse twice, and either step can fail alone.
std::string Bid(const Json& markup) {
    Json reply = {
        {"seatbid",
         Json::array({Json{{"bid", Json::array({Json{{"price", 1}, {"adm", engine::Dump(markup)}}})}}})}};
    return engine::Dump(reply);
}

// The picture and the impression tracker both point back at the loopback server, so its record
// tells whether the ad was fetched and whether it was counted as seen.
std::string ImageAd(const std::string& base, const std::string& image, const std::string& impression) {
    Json markup = {{"native",
                    {{"asset", Json::array({Json{{"required", 1}, {"title", {{"text", "Ad"}}}},
                                            Json{{"required", 1}, {"img", {{"url", base + image}}}}})},
                     {"link", {{"url", "https://example.invalid/landing"}}},
                     {"imptrackers", Json::array({base + impression})}}}};
    return Bid(markup);
}

// Matches do not overlap, as the search goes on behind each hit. The text searched for must not be
// empty, or the position would never advance.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The server gives its replies in a fixed order: five that must fail, each at a later stage than
// an empty bid list or in another way, then a good ad for every request after that. The app runs
// once through all of them, and the checks afterwards read the server's record, the log and the
// platform trace.
TEST(IconAppTest, NoFillAndUnreadableRepliesAreRetriedAndOnlyAShownCreativeCountsAsSeen) {
    testing_support::TempDir dir;
    vexatest::LoopbackServer server;
    std::atomic<int> bids{0};
    std::string firstRequest;
    std::mutex firstMutex;
    const std::string png = vexatest::Png(120, 120, dir.path());
    std::string huge(kHugeReply, 'x');
    // Puts a control byte at 0, 1000, 2000 and so on, so three of them fall within the 2048 bytes
    // that are logged and have to be escaped there.
    for (size_t i = 0; i < huge.size(); i += 1000)
        huge[i] = '\x01';
    server.server().Post("/union/v2/list", [&](const httplib::Request& req, httplib::Response& res) {
        server.Record(req);
        // The counter picks the reply, so the order of requests is the script of the test. It is
        // atomic because handlers run on the server's threads while the test thread reads it.
        int n = ++bids;
        if (n == 1) {
            std::lock_guard lock(firstMutex);
            firstRequest = req.body;
        }
        const std::string base = server.Base();
        switch (n) {
            case 1:
                res.set_content(R"({"seatbid":[{"bid":[]}]})", "application/json");
                break;
            case 2:
                res.set_content(R"({"id":"no-seat"})", "application/json");
                break;
            case 3:
                res.set_content(huge, "application/json");
                break;
            case 4:
                res.set_content(R"({"seatbid":[{"bid":[{"price":1,"adm":"not json {"}]}]})",
                                "application/json");
                break;
            // The markup is sound and only the picture is bad, so this load fails after the image
            // has been fetched.
            case 5:
                res.set_content(ImageAd(base, "/img/broken", "/imp/broken"), "application/json");
                break;
            default:
                res.set_content(ImageAd(base, "/img/good.png", "/imp/good"), "application/json");
        }
    });
    server.Text("/", "203.0.113.7\n");
    server.Text("/img/broken", "this is not a picture", "image/png");
    server.Text("/img/good.png", png, "image/png");
    server.Text("/imp/broken", "counted");
    server.Text("/imp/good", "counted");
    server.Start();

    const std::string assets = dir / "assets";
    testing_support::MakeAppAssets(
        assets,
        {{"Vexa Ads Propertys.json", vexatest::PropertiesJson(server.Base(), server.Base(), server.Base())}});
    const std::string platformFile = dir / "platform.json";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // app starts and reads it.
    std::ofstream(platformFile) << R"({"device": {"region": "IN"}})";
    const std::string log = dir / "log.txt", trace = dir / "trace.jsonl";
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "45", "--assets", assets, "--data-dir",
                                       dir / "data", "--platform", platformFile, "--log", log,
                                       "--platform-trace", trace}),
              0);
    server.Stop();

    auto text = engine::ReadFile(log);
    ASSERT_TRUE(text);
    // Every failed load is followed by another request; the fifth reply's ad is dropped, the sixth shown.
    EXPECT_GE(bids.load(), 6);
    // One failure for each of the first five replies.
    EXPECT_GE(Count(*text, "Load111 Failed"), 5u);
    EXPECT_NE(text->find("Load111 Successful"), std::string::npos);
    EXPECT_EQ(text->find("Task WaitForSecondsToShowVexaAds failed"), std::string::npos);
    EXPECT_EQ(text->find("Task LoadInterActAds failed"), std::string::npos);
    auto hits = [&](const std::string& path) {
        int n = 0;
        for (const auto& s : server.Seen_())
            n += s.path == path ? 1 : 0;
        return n;
    };
    EXPECT_GE(hits("/img/broken"), 1);
    // The picture was requested, but a creative that does not decode must not fire its impression
    // tracker.
    EXPECT_EQ(hits("/imp/broken"), 0);  // nobody saw that ad
    EXPECT_GE(hits("/imp/good"), 1);

    // The 3 MB reply: its first 2 KB and its length, with no raw control byte.
    EXPECT_NE(text->find("[" + std::to_string(kHugeReply) + " bytes, first 2048 shown]"), std::string::npos);
    // The limit is 750,000 bytes for the entire log, which one full copy of the reply would exceed
    // four times over.
    EXPECT_LT(text->size(), kHugeReply / 4);
    EXPECT_EQ(text->find('\x01'), std::string::npos);
    // This is the byte at offset 1000, written out as a visible escape between its neighbours.
    EXPECT_NE(text->find("x\\x01x"), std::string::npos);

    // The exchange gets the id; the log and the trace file only its mask.
    {
        std::lock_guard lock(firstMutex);
        // The exchange must receive the full id. The checks below need the mask in its place, both
        // in the "gaid:" line and in the logged request body, so masking has to happen on the
        // logged copy and not on the request itself.
        EXPECT_NE(firstRequest.find(std::string("\"ifa\":\"") + kDeviceId + "\""), std::string::npos)
            << firstRequest;
    }
    EXPECT_EQ(text->find(kDeviceId), std::string::npos);
    EXPECT_NE(text->find(std::string("gaid:") + kMasked), std::string::npos);
    EXPECT_NE(text->find(std::string("\"ifa\":\"") + kMasked + "\""), std::string::npos);
    auto calls = engine::ReadFile(trace);
    ASSERT_TRUE(calls);
    EXPECT_EQ(calls->find(kDeviceId), std::string::npos);
    EXPECT_NE(calls->find(kMasked), std::string::npos);
}

}  // namespace
