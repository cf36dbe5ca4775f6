// The exchange client against a loopback exchange: the bid request's exact JSON, start-up over the platform's
// Java bridge, the bid choice, the markup, the image and every failure path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "VexaTestSupport.h"
#include "engine/core/Gcc12StringWarnings.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "platform/Trace.h"
#include "platform/java/AndroidJava.h"

namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using VexaAds::VexaNativeAdsCore;
using vexatest::LoopbackServer;

Json Markup(const std::string& title, const std::string& imgUrl, const char* arrayKey = "asset") {
    Json assets = Json::array();
    assets.push_back({{"id", 1}, {"required", 1}, {"title", {{"text", title}}}});
    if (!imgUrl.empty()) assets.push_back({{"id", 2}, {"required", 1}, {"img", {{"url", imgUrl}}}});
    return {{"native",
             {{"ver", "1.1"},
              {arrayKey, assets},
              {"link", {{"url", "http://landing.test/app"}, {"clicktrackers", {"http://t/click"}}}},
              {"imptrackers", {"http://t/imp"}}}}};
}

Json Bid(Json price, const Json& markup, std::optional<std::string> deeplink = std::nullopt) {
    Json bid = {{"id", "b"}, {"impid", "i"}};
    if (!price.is_null()) bid["price"] = price;
    bid["adm"] = engine::Dump(markup);
    if (deeplink) bid["ext"] = {{"deeplink", *deeplink}};
    return bid;
}

std::string Reply(const Json& bids) {
    return engine::Dump(Json{{"id", "r"}, {"seatbid", Json::array({Json{{"bid", bids}, {"seat", "s"}}})}});
}

struct Delivered {
    int calls = 0;
    std::string title;
    engine::ui::SpritePtr sprite;
    std::string url;
    std::shared_ptr<Json> adm;
};

VexaAds::AdsCallback Into(Delivered& d) {
    return [&d](const std::string& title, engine::ui::SpritePtr sprite, const std::string& url,
                std::shared_ptr<Json> adm) {
        ++d.calls;
        d.title = title;
        d.sprite = std::move(sprite);
        d.url = url;
        d.adm = std::move(adm);
    };
}

std::vector<Json> AdEvents(const platform::TraceCapture& trace) {
    std::vector<Json> out;
    for (const auto& e : trace.Find("gameanalytics", "NewAdEvent"))
        out.push_back(e.args);
    return out;
}

class CoreTest : public vexatest::VexaTest {
protected:
    void TearDown() override {
        server.Stop();  // its handlers read the reply below
        vexatest::VexaTest::TearDown();
    }
    // An exchange on both regional paths answering the reply set last, an IP echo and two creatives.
    void StartExchange() {
        auto answer = [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            std::lock_guard lock(replyMutex_);
            res.status = status_;
            res.set_content(reply_, "application/json; charset=utf-8");
        };
        server.server().Post("/in/union/v2/list", answer);
        server.server().Post("/sg/union/v2/list", answer);
        server.Text("/", "203.0.113.7\r\n");
        server.Text("/img.png", vexatest::Png(300, 200, TempDir()), "image/png");
        server.Text("/broken.png", "\x89PNG\r\n\x1a\n this is not a picture", "image/png");
        server.Start();
        WriteProperties(server.Url("/in"), server.Url("/sg"), server.Base());
    }
    void SetReply(std::string reply, int status = 200) {
        std::lock_guard lock(replyMutex_);
        reply_ = std::move(reply);
        status_ = status;
    }
    int Posts() const { return server.Count("/in/union/v2/list") + server.Count("/sg/union/v2/list"); }

    // Runs one icon-path load to its end.
    engine::Task<bool> Load(Delivered& d) {
        auto task = VexaNativeAdsCore::Instance().LoadNativeAdsData(Into(d), 0);
        EXPECT_TRUE(RunTask(task));
        return task;
    }

    LoopbackServer server;

private:
    std::mutex replyMutex_;
    std::string reply_ = "{}";
    int status_ = 200;
};

// The request exactly as the field list lays it out; ids and the machine's own facts are filled in.
std::string ExpectedRequest(const std::string& id, const std::string& impId) {
    const std::string nativeRequest =
        R"({\"native\":{\"assets\":[{\"id\":1,\"required\":1,\"title\":{\"len\":30},\"img\":null,\"video\":null,)"
        R"(\"data\":null},{\"id\":1,\"required\":1,\"title\":{\"len\":30},\"img\":{\"type\":1,\"w\":0,\"h\":0,)"
        R"(\"wmin\":64,\"hmin\":64,\"mimes\":null},\"video\":null,\"data\":null}],\"ver\":\"1.1\"}})";
    const std::string os = engine::DumpAscii(Json(engine::Application::operatingSystem()));
    const std::string language = engine::DumpAscii(Json(engine::Application::cultureName()));
    return R"({"id":")" + id + R"(","imp":[{"id":")" + impId + R"(","tagid":"slot-1","native":{"request":")" +
           nativeRequest +
           R"(","ver":"1.1","api":null,"batter":null},"bidfloor":0.01,"instl":0,"bidfloorcur":null}],)"
           R"("device":{"ifa":"gaid-1","geo":{"region":"IN","country":"IN","lat":0,"lon":0},"make":"VEXA",)"
           R"("ip":"203.0.113.7","model":null,"ua":"UA/1.0 \u00E9\t","ipv6":null,"h":1920,"w":1080,"os":)" +
           os + R"(,"osv":"13","devicetype":0,"language":)" + language +
           R"(,"connectiontype":0,"lmt":0,"dnt":0,"hwv":null,"ppi":0,"pxratio":0,"ppa":0,"js":0,"geofetch":0,)"
           R"("carrier":"Tsel-PakaiMasker","didmd5":null,"dpidmd5":null,"ext":{"sdkVersion":null,)"
           R"("androidVersion":"26"}},"app":{"id":"app-7","bundle":"com.penroad.game","ver":"2.3.4",)"
           R"("versionCode":0,"name":"Vexa Ads Propertys","storeurl":null,"cat":null,"paid":0,)"
           R"("privacypolicy":0,"keyWords":null},"user":null,"badv":null,"bcat":["IAB-23","IAB-24","IAB-25",)"
           R"("IAB-26"],"at":0,"tmax":0,"cur":null,"bapp":null,"test":0})";
}

TEST_F(CoreTest, TheBidRequestIsExactlyTheFieldListWithFreshIdsEachTime) {
    StartExchange();
    engine::AppConfig app;
    app.version = "2.3.4";
    engine::Application::Configure(app);
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.device.advertisingId = "gaid-1";
        c.device.userAgent = "UA/1.0 \xC3\xA9\t";  // an accent and a tab: escaped on the wire
        c.device.sdkVersion = "13";
        c.device.systemModel = std::nullopt;  // the bridge answers null: sent as null
    });
    InitCore("in");

    auto& core = VexaNativeAdsCore::Instance();
    auto first = core.GenerateJson(0);
    ASSERT_TRUE(RunTask(first));
    std::string text = first.Result();
    auto tree = engine::ParseJson(text);
    ASSERT_TRUE(tree) << text;
    std::string id = (*tree)["id"].get<std::string>();
    std::string impId = (*tree)["imp"][0]["id"].get<std::string>();
    for (const auto& uuid : {id, impId}) {
        EXPECT_EQ(uuid.size(), 32u);
        EXPECT_EQ(uuid.find_first_not_of("0123456789abcdef"), std::string::npos) << uuid;
    }
    EXPECT_EQ(text, ExpectedRequest(id, impId));

    // The native request is a JSON text of its own inside the string.
    auto native = engine::ParseJson((*tree)["imp"][0]["native"]["request"].get<std::string>());
    ASSERT_TRUE(native);
    ASSERT_EQ((*native)["native"]["assets"].size(), 2u);

    auto second = core.GenerateJson(0);
    ASSERT_TRUE(RunTask(second));
    auto other = engine::ParseJson(second.Result());
    ASSERT_TRUE(other);
    EXPECT_NE((*other)["id"], (*tree)["id"]);
    EXPECT_NE((*other)["imp"][0]["id"], (*tree)["imp"][0]["id"]);
    EXPECT_EQ(server.Count("/"), 2);  // one IP lookup per request
}

TEST_F(CoreTest, StartUpReadsTheDeviceFactsOnceAndLogsThem) {
    StartExchange();
    LogCapture log;
    InitCore("TH");
    auto& core = VexaNativeAdsCore::Instance();
    ASSERT_TRUE(core.property);
    EXPECT_EQ(core.property->targetId, std::vector<std::string>{"slot-1"});
    EXPECT_EQ(core.gaid, "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615");
    EXPECT_EQ(core.getSystemVersion, "13");
    std::vector<std::string> facts;
    for (const auto& line : log.Lines())
        for (const char* prefix : {"gaid:", "GetUserAgent:", "getSystemVersion:", "getSystemModel:",
                                   "getDeviceBrand:", "getManufacturer:"})
            if (line.text.rfind(prefix, 0) == 0) facts.push_back(prefix);
    EXPECT_EQ(facts, (std::vector<std::string>{"gaid:", "GetUserAgent:", "getSystemVersion:",
                                               "getSystemModel:", "getDeviceBrand:", "getManufacturer:"}));
    EXPECT_EQ(log.Count(LogLevel::Info, "getDeviceBrand:penroad"), 1);
}

TEST_F(CoreTest, ABridgeFailureFailsStartUpAndEveryLoadAnswersFalseWithoutARequest) {
    StartExchange();
    SetReply(Reply(Json::array({Bid(1, Markup("t", ""))})));
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.javaFaults.push_back(
            {"com.corvanti.commontool.CommonTool", "getSDKVersion", "java.lang.SecurityException"});
    });
    auto& core = VexaNativeAdsCore::Instance();
    core.region = "IN";
    auto init = core.Init();
    ASSERT_TRUE(RunTask(init));
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_THROW(init.Result(), platform::AndroidJavaException);
    EXPECT_FALSE(core.isInit);

    LogCapture log;
    Delivered d;
    auto load = core.LoadNativeAdsData(Into(d), 0);
    ASSERT_TRUE(load.IsDone());  // answered at once
    EXPECT_FALSE(load.Result());
    EXPECT_EQ(log.Count(LogLevel::Info, "LoadNativeAdsData:False"), 1);
    auto pro = core.ProLoadNativeAdsData(std::make_shared<VexaAds::AdsData>(), 0);
    ASSERT_TRUE(pro.IsDone());
    EXPECT_FALSE(pro.Result());
    EXPECT_EQ(server.Count("/sg/union/v2/list") + server.Count("/in/union/v2/list"), 0);
    EXPECT_EQ(d.calls, 0);
}

TEST_F(CoreTest, AGoodReplyPicksTheHighestBidDownloadsItsImageAndHandsItOver) {
    StartExchange();
    InitCore("TH");
    std::string img = server.Url("/img.png");
    SetReply(Reply(Json::array({Bid(0.5, Markup("low", img)), Bid(0.9, Markup("chosen", img), "app://deep"),
                                Bid(0.9, Markup("tie", img))})));
    platform::TraceCapture trace;
    LogCapture log;
    Delivered d;
    auto task = Load(d);
    ASSERT_TRUE(task.Result());
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.title, "chosen");
    EXPECT_EQ(d.url, "app://deep");
    ASSERT_TRUE(d.sprite);
    EXPECT_EQ(d.sprite->size().x, 300);
    EXPECT_EQ(d.sprite->size().y, 200);
    ASSERT_TRUE(d.adm);
    EXPECT_EQ((*d.adm)["native"]["imptrackers"][0], "http://t/imp");

    // Thailand goes to the other endpoint; the body is the request as JSON.
    auto seen = server.Seen_();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(server.Count("/sg/union/v2/list"), 1);
    EXPECT_EQ(server.Count("/in/union/v2/list"), 0);
    for (const auto& s : seen)
        if (s.path == "/sg/union/v2/list") {
            EXPECT_EQ(s.method, "POST");
            EXPECT_EQ(s.contentType, "application/json");
            auto body = engine::ParseJson(s.body);
            ASSERT_TRUE(body);
            EXPECT_EQ((*body)["device"]["geo"]["country"], "TH");
        }
    EXPECT_EQ(AdEvents(trace), (std::vector<Json>{Json::array({"Request", "OfferWall", "Vexa", "Icon"}),
                                                  Json::array({"Show", "OfferWall", "Vexa", "Icon"})}));
    EXPECT_EQ(log.Count(LogLevel::Info, "Need to download img url is: " + img), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "width:300   height:200"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "deeplink:   app://deep"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Set Adm:"), 1);
}

TEST_F(CoreTest, IndiaHasItsOwnEndpointAndABadRegionFailsBeforeAnythingIsSent) {
    StartExchange();
    InitCore("IN");
    SetReply(Reply(Json::array({Bid(1, Markup("t", ""))})));
    Delivered d;
    EXPECT_TRUE(Load(d).Result());
    EXPECT_EQ(server.Count("/in/union/v2/list"), 1);

    VexaNativeAdsCore::Instance().region = "IND";
    auto bad = Load(d);
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_THROW(bad.Result(), VexaAds::VexaAdsError);
    EXPECT_EQ(Posts(), 1);
}

PENROAD_GCC12_STRING_WARNINGS_OFF
TEST_F(CoreTest, BidChoiceAndTargetUrlRules) {
    // price list -> chosen title
    struct Case {
        Json prices;
        std::string chosen;
    };
    for (const Case& c :
         {Case{Json::array({0.5, 0.9, 0.9}), "b1"}, Case{Json::array({nullptr}), "b0"},
          Case{Json::array({"0.2", 0.1}), "b0"}, Case{Json::array({0.1, "0.3"}), "b1"},
          Case{Json::array({"cheap", 0.0, -1}), "b0"}, Case{Json::array({1, 1, 2, 2}), "b2"}}) {
        Json bids = Json::array();
        for (size_t i = 0; i < c.prices.size(); ++i)
            bids.push_back(Bid(c.prices[i], Markup("b" + std::to_string(i), "")));
        int chosen = VexaNativeAdsCore::ChooseBid(bids);
        EXPECT_EQ("b" + std::to_string(chosen), c.chosen) << c.prices.dump();
    }
    EXPECT_EQ(VexaNativeAdsCore::ChooseBid(Json::array()), -1);

    StartExchange();
    InitCore("VN");
    struct UrlCase {
        std::optional<std::string> deeplink;
        std::string expected;
    };
    for (const UrlCase& c :
         {UrlCase{std::string(""), "http://landing.test/app"}, UrlCase{std::string("app://x"), "app://x"},
          UrlCase{std::nullopt, "http://landing.test/app"}}) {
        SetReply(Reply(Json::array({Bid(1, Markup("t", ""), c.deeplink)})));
        Delivered d;
        ASSERT_TRUE(Load(d).Result());
        EXPECT_EQ(d.url, c.expected);
    }
}
PENROAD_GCC12_STRING_WARNINGS_ON

TEST_F(CoreTest, OnlyRequiredAssetsCountTheLaterTitleWinsAndAssetIsPreferredToAssets) {
    StartExchange();
    InitCore("PH");
    std::string img = server.Url("/img.png");
    Json markup = {
        {"native",
         {{"asset",
           Json::array({Json{{"required", 1}, {"title", {{"text", "first"}}}},
                        Json{{"required", 0}, {"title", {{"text", "ignored"}}}, {"img", {{"url", img}}}},
                        Json{{"required", 1}, {"title", {{"text", ""}}}},
                        Json{{"required", 1}, {"title", {{"text", "second"}}}}})},
          {"assets", Json::array({Json{{"required", 1}, {"title", {{"text", "from assets"}}}}})}}}};
    SetReply(Reply(Json::array({Bid(1, markup)})));
    Delivered d;
    ASSERT_TRUE(Load(d).Result());
    EXPECT_EQ(d.title, "second");
    EXPECT_EQ(d.sprite, nullptr);  // the only image sat on an unused asset
    EXPECT_EQ(d.url, "");
    EXPECT_EQ(server.Count("/img.png"), 0);

    SetReply(Reply(Json::array({Bid(1, Markup("plural", "", "assets"))})));
    LogCapture log;
    ASSERT_TRUE(Load(d).Result());
    EXPECT_EQ(d.title, "plural");
    EXPECT_EQ(log.Count(LogLevel::Info, "assets:not  Null"), 1);
}

// No fill or a reply that cannot be read is a failed load (false, so the caller retries), never a fault.
TEST_F(CoreTest, UnreadableRepliesFailTheLoadWithAClearLineAndNoHandOver) {
    StartExchange();
    InitCore("MY");
    Json noAssets = {{"native", {{"link", {{"url", "u"}}}}}};
    Json assetsNotArray = {{"native", {{"asset", "nope"}}}};
    Json bidNoAdm = {{"id", "b"}, {"price", 1}};
    Json admNotJson = {{"id", "b"}, {"price", 1}, {"adm", "{broken"}};
    struct Case {
        std::string reply;
        std::string reason;
    };
    for (const Case& c :
         {Case{"<html>not json</html>", "the reply is not JSON"},
          Case{"{\"seatbid\":[]}", "the reply has no seatbid"},
          Case{"{\"seatbid\":[{\"bid\":[]}]}", "the reply has no bid"},
          Case{Reply(Json::array({bidNoAdm})), "the chosen bid has no adm text"},
          Case{Reply(Json::array({admNotJson})), "the bid's adm is not JSON"},
          Case{Reply(Json::array({Bid(1, noAssets)})), "the markup has no asset array"},
          Case{Reply(Json::array({Bid(1, assetsNotArray)})), "the markup has no asset array"}}) {
        SetReply(c.reply);
        LogCapture log;
        Delivered d;
        auto task = Load(d);
        ASSERT_FALSE(task.IsFaulted()) << c.reply;
        EXPECT_FALSE(task.Result()) << c.reply;
        EXPECT_EQ(d.calls, 0);
        EXPECT_EQ(log.Count(LogLevel::Error, "Vexa reply rejected: " + c.reason), 1) << c.reply;
    }
}

TEST_F(CoreTest, ARootExtOrAnEmptyReplyMeansNoAd) {
    StartExchange();
    InitCore("RU");
    platform::TraceCapture trace;
    Delivered d;
    SetReply(Reply(Json::array({Bid(1, Markup("t", ""))})).insert(1, "\"ext\":{\"reason\":1},"));
    EXPECT_FALSE(Load(d).Result());
    SetReply("");
    EXPECT_FALSE(Load(d).Result());
    EXPECT_EQ(d.calls, 0);
    auto events = AdEvents(trace);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], Json::array({"FailedShow", "OfferWall", "Vexa", "Icon", "InternalError"}));
    EXPECT_EQ(events[2], Json::array({"Request", "OfferWall", "Vexa", "Icon"}));
}

TEST_F(CoreTest, NoReplyIsReportedOnceByKindAndAnswersFalse) {
    StartExchange();
    InitCore("ID");
    platform::TraceCapture trace;
    {
        SetReply("slow down", 429);
        LogCapture log;
        Delivered d;
        EXPECT_FALSE(Load(d).Result());
        EXPECT_EQ(log.Count(LogLevel::Error, "VexaHttpError: "), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "429"), 2);  // the client's line and the helper's sink
        EXPECT_EQ(log.Count(LogLevel::Info, "VexaHttpError: Too Mant Request"), 1);
    }
    {
        auto& core = VexaNativeAdsCore::Instance();
        core.property->singaporeEndpoint = "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort());
        LogCapture log;
        Delivered d;
        EXPECT_FALSE(Load(d).Result());
        EXPECT_EQ(log.Count(LogLevel::Info, "VexaHttpError: no Internet Contact"), 1);
    }
    auto events = AdEvents(trace);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], Json::array({"FailedShow", "OfferWall", "Vexa", "Icon", "InvalidRequest"}));
    EXPECT_EQ(events[3], Json::array({"FailedShow", "OfferWall", "Vexa", "Icon", "Offline"}));
}

TEST_F(CoreTest, ATransportFailureIsOfflineEvenWhenItsTextHoldsTheDigits429) {
    StartExchange();
    InitCore("ID");
    int port = vexatest::ClosedPortWith429();
    ASSERT_NE(port, 0);
    VexaNativeAdsCore::Instance().property->singaporeEndpoint = "http://127.0.0.1:" + std::to_string(port);
    LogCapture log;
    Delivered d;
    EXPECT_FALSE(Load(d).Result());
    EXPECT_EQ(log.Count(LogLevel::Error, std::to_string(port)), 2);  // the failure text names the port
    EXPECT_EQ(log.Count(LogLevel::Info, "VexaHttpError: no Internet Contact"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "VexaHttpError: Too Mant Request"), 0);
}

// An ad whose picture cannot be shown is no ad: nothing is handed over (so no impression), and the load
// answers false for the retry. Ads without an image asset are handed over as before.
TEST_F(CoreTest, ACreativeThatDoesNotArriveFailsTheLoad) {
    StartExchange();
    InitCore("TW");
    struct Case {
        std::string image;
        bool delivered;
    };
    for (const Case& c : {Case{server.Url("/broken.png"), false}, Case{server.Url("/missing.png"), false},
                          Case{"", true}, Case{server.Url("/img.png"), true}}) {
        SetReply(Reply(Json::array({Bid(1, Markup("t", c.image))})));
        Delivered d;
        LogCapture log;
        auto task = Load(d);
        ASSERT_FALSE(task.IsFaulted()) << c.image;
        EXPECT_EQ(task.Result(), c.delivered) << c.image;
        EXPECT_EQ(d.calls, c.delivered ? 1 : 0) << c.image;
        EXPECT_EQ(log.Count(LogLevel::Warning, "Vexa ad dropped: its image could not be loaded"),
                  c.delivered ? 0 : 1)
            << c.image;
    }
}

TEST_F(CoreTest, PrefetchFillsTheRecordAndCountsFillsWithoutAnalytics) {
    StartExchange();
    InitCore("TH");
    SetReply(Reply(Json::array({Bid(1, Markup("pre", server.Url("/img.png")), "app://p")})));
    platform::TraceCapture trace;
    auto data = std::make_shared<VexaAds::AdsData>();
    for (int i = 0; i < 2; ++i) {
        auto task = VexaNativeAdsCore::Instance().ProLoadNativeAdsData(data, 3);
        ASSERT_TRUE(RunTask(task));
        EXPECT_TRUE(task.Result());
    }
    EXPECT_EQ(data->flag, 2);
    EXPECT_EQ(data->title, "pre");
    EXPECT_EQ(data->url, "app://p");
    ASSERT_TRUE(data->sprite);
    ASSERT_TRUE(data->adm);
    EXPECT_EQ(AdEvents(trace).size(), 0u);

    auto none = VexaNativeAdsCore::Instance().ProLoadNativeAdsData(nullptr, 0);
    ASSERT_TRUE(RunTask(none));
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_THROW(none.Result(), VexaAds::VexaAdsError);
}

TEST_F(CoreTest, ACannedReplyIsReadWithoutARequestFromItsFirstBid) {
    StartExchange();
    // No start-up: the canned reader does not ask for it.
    std::string reply = Reply(Json::array({Bid(0.1, Markup("first", ""), ""), Bid(9, Markup("richer", ""))}));
    Delivered d;
    auto task = VexaNativeAdsCore::Instance().TestVexaResponse(reply, Into(d));
    ASSERT_TRUE(RunTask(task));
    ASSERT_TRUE(task.Result());
    EXPECT_EQ(d.title, "first");
    EXPECT_EQ(d.url, "");  // a present deeplink is used even when empty
    EXPECT_EQ(Posts(), 0);

    auto empty = VexaNativeAdsCore::Instance().TestVexaResponse("", Into(d));
    ASSERT_TRUE(RunTask(empty));
    EXPECT_FALSE(empty.Result());
    // Only "asset" is read here.
    auto plural = VexaNativeAdsCore::Instance().TestVexaResponse(
        Reply(Json::array({Bid(1, Markup("p", "", "assets"))})), Into(d));
    ASSERT_TRUE(RunTask(plural));
    EXPECT_TRUE(plural.IsFaulted());
}

}  // namespace
