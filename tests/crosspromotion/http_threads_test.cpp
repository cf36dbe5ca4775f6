// The cross-promotion HTTP client, server API and start-up query against a real cpp-httplib server on
// 127.0.0.1. Replies come back through the engine's network thread, so these tests cross threads.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CpServer.h"
#include "CrossPromotionFixture.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/Utils/Clock.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

namespace {

using cp_test::CpServer;
using cp_test::Seen;
using namespace std::chrono_literals;
using namespace CrossPromotion;
using Core::CrossPromotionCore;
using Network::HttpHandler;
using Network::HttpManager;
using Network::NetworkResult;

// The path prefix of the API calls. It follows the base address, and for reports it follows the
// report host, so a handler there is registered under "/rep" plus this prefix.
const std::string kApi = "/api/zt/data/analysis/";

// Frame time of main-thread log lines containing a text (retry lines), for the back-off checks.
class LineTimes {
public:
    explicit LineTimes(std::string part) : part_(std::move(part)) {
        // The sink may be called from several threads. Lines from other threads are left out
        // before anything is touched, so the list is used on the main thread only and needs no
        // lock.
        id_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
            if (!engine::MainThread::IsMainThread()) return;
            if (text.find(part_) != std::string_view::npos)
                times_.push_back(engine::Time::realtimeSinceStartup());
        });
    }
    // The sink captures this, so it has to be removed before the object goes away.
    ~LineTimes() { engine::Log::RemoveSink(id_); }
    std::vector<float> Times() const { return times_; }  // read on the main thread only

private:
    std::string part_;
    int id_ = 0;
    std::vector<float> times_;
};

class CpHttpTest : public cp_test::CrossPromotionTest {
protected:
    void SetUp() override {
        // Some tests let the client give up while the server is still about to answer. Writing to
        // a connection that the peer has closed raises SIGPIPE, which would end the whole test
        // process.
        std::signal(SIGPIPE, SIG_IGN);
        cp_test::CrossPromotionTest::SetUp();
        Configure({});
    }
    void TearDown() override {
        // Let replies still on the way land before the engine is reset.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // The wait is limited to 5 seconds, so a request that never ends cannot hang the test run.
        while (engine::http::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        // The handlers set by the tests capture their local variables, so none may stay registered
        // after the test body has ended.
        CrossPromotion::Core::CrossPromotionCore::SetDisplayRefreshHandler({});
        cp_test::CrossPromotionTest::TearDown();
    }
    // The network asset pointing at the test server, quick retries, with `extra` merged over it.
    void Configure(const engine::Json& extra) {
        // The general address cannot be resolved. A request that used it instead of the production
        // entry would fail rather than pass unnoticed.
        engine::Json config = {{"_baseUrl", "http://unused.invalid"},
                               {"_requestTimeoutSeconds", 5},
                               {"_connectTimeoutSeconds", 2},
                               {"_maxRetryCount", 2},
                               {"_retryDelaySeconds", 0.05},
                               {"_retryDelayMultiplier", 2.0},
                               {"_productionConfig",
                                {{"baseUrl", server_.Base()}, {"resourceBaseUrl", server_.Base() + "/res"}}}};
        // Only top-level keys are merged, and each is replaced whole. Passing a
        // "_productionConfig" with just a baseUrl therefore also drops the resourceBaseUrl.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            config[it.key()] = it.value();
        // This only writes the asset. Tests that change it after a client exists reset the engine
        // too, so that a new client starts with the new values.
        WriteNetworkConfig(config);
    }
    // The app's own entry comes second in the list, so the client has to find it by package name
    // and cannot simply take the first one.
    void ServeArea(int areaStatus, bool ownAppStatus, const std::string& host) {
        engine::Json reply = {
            {"code", 0},
            {"object",
             {{"apiHost", host},
              {"areaStatus", areaStatus},
              {"appInfoList",
               {{{"id", 1}, {"appName", "Other"}, {"appStatus", false}, {"pkgName", "com.other"}},
                {{"id", 2},
                 {"appName", "Pen Road"},
                 {"appStatus", ownAppStatus},
                 {"pkgName", "com.penroad.game"}}}}}}};
        server_.Json("GET " + kApi + "areaInfo/appInfo", engine::Dump(reply));
    }
    // The core, after its start-up query.
    CrossPromotionCore* StartCore() {
        // Creating the core starts the query, and frames are run until it has finished, whether it
        // succeeded or not. The caller still has to check the gates.
        auto* core = CrossPromotionCore::Instance();
        EXPECT_TRUE(RunUntil([&] { return core->AreaQueryDone(); }));
        return core;
    }
    template <class T>
    T Await(engine::Task<T> task, double seconds = 8.0) {
        // Frames have to keep running while waiting, because replies are handed over on the main
        // thread. Simply blocking here would hold up the very result that is awaited. The time
        // limit must cover the retry waits of the request.
        EXPECT_TRUE(RunUntil([&] { return task.IsDone(); }, seconds));
        return task.Result();
    }

    CpServer server_;
};

TEST_F(CpHttpTest, AreaQuerySetsTheGates) {
    struct Case {
        int areaStatus;
        bool ownAppStatus;
        bool ownAppListed;
        bool canReport;
        bool canShow;
    };
    // Reporting needs area status 0. Showing needs a status other than 2 and the own app listed
    // with a false appStatus. So status 1 closes only the reports, a true appStatus closes only
    // the display, and the unknown status 5 behaves like 1.
    const Case cases[] = {
        {0, false, true, true, true}, {1, false, true, false, true},  {2, false, true, false, false},
        {0, true, true, true, false}, {0, false, false, true, false}, {5, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "areaStatus " << c.areaStatus << " own " << c.ownAppStatus
                                        << " listed " << c.ownAppListed);
        engine::Engine::ResetForTests();  // a fresh run: new core and client (and an empty cache)
        int refreshes = 0;
        // Set after the engine reset and before the core starts, so that it sees the refresh of
        // this run.
        CrossPromotionCore::SetDisplayRefreshHandler([&] {
            ++refreshes;
            // The gate is read inside the handler, which proves that the gates are set before the
            // refresh is announced.
            EXPECT_EQ(CrossPromotionCore::Instance()->CanShow(), c.canShow);
        });
        if (c.ownAppListed) {
            ServeArea(c.areaStatus, c.ownAppStatus, server_.Base() + "/rep");
        } else {
            // This reply names only another app, the case in which the own entry is missing.
            server_.Json("GET " + kApi + "areaInfo/appInfo",
                         R"({"object":{"apiHost":"http://r.test","areaStatus":)" +
                             std::to_string(c.areaStatus) + R"(,"appInfoList":[{"pkgName":"com.other"}]}})");
        }
        auto* core = StartCore();
        EXPECT_EQ(core->CanReport(), c.canReport);
        EXPECT_EQ(core->CanShow(), c.canShow);
        // One refresh is due even when the display stays closed, since listeners may have to hide
        // something.
        EXPECT_EQ(refreshes, 1);
    }
    auto seen = server_.SeenRequests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, kApi + "areaInfo/appInfo");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(seen[0].userAgent.rfind("CrossPromotion/0.1.0 (", 0), 0u) << seen[0].userAgent;
    EXPECT_NE(seen[0].userAgent.find("com.penroad.game; Pen Road)"), std::string::npos);
}

TEST_F(CpHttpTest, MalformedAreaRepliesLeaveTheGatesClosed) {
    // In order: no JSON at all, no object, a status of the wrong type, a flag of the wrong type in
    // the own entry, and an array where an object belongs.
    const char* replies[] = {
        "<html>oops</html>", R"({"code":0})", R"({"object":{"areaStatus":"open"}})",
        R"({"object":{"appInfoList":[{"pkgName":"com.penroad.game","appStatus":"no"}]}})",
        R"({"object":[1,2,3]})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        engine::Engine::ResetForTests();
        int refreshes = 0;
        CrossPromotionCore::SetDisplayRefreshHandler([&] { ++refreshes; });
        server_.Json("GET " + kApi + "areaInfo/appInfo", reply);
        engine::LogCapture log;
        auto* core = StartCore();
        EXPECT_FALSE(core->CanReport());
        EXPECT_FALSE(core->CanShow());
        EXPECT_EQ(core->ReportDomain(), "");
        // After a reply that cannot be read no refresh is announced, in contrast to a readable
        // reply that closes the gates.
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "[HttpHandler] 区域信息解析失败: "), 1);
    }
}

TEST_F(CpHttpTest, GameListQueryIsBuiltParsedAndCached) {
    // The second game leaves out its icon, address and flag. It must still be accepted, with the
    // flag read as false.
    server_.Json("GET " + kApi + "gameInfo/list",
                 R"({"object":[{"gameName":"A","gameIcon":"icons/a.png","gamePkgName":"com.a","gameUrl":"",)"
                 R"("recommendStatus":true},{"gameName":"B","gamePkgName":"com.b"}]})");
    StartCore();  // its area query (404 here) is out of the way
    HttpManager* manager = HttpManager::Instance();
    std::vector<std::string> started;
    std::vector<std::pair<std::string, bool>> completed;
    manager->OnRequestStarted += [&](std::string id) { started.push_back(id); };
    manager->OnRequestCompleted += [&](std::string id, bool ok) { completed.emplace_back(id, ok); };

    auto games = Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::SIDEBAR));
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].gamePkgName, "com.a");
    EXPECT_TRUE(games[0].recommendStatus);
    EXPECT_FALSE(games[1].recommendStatus);
    std::vector<Seen> seen;
    // The list also holds the start-up area query, so only the requests to this path are picked
    // out.
    for (auto& s : server_.SeenRequests())
        if (s.path == kApi + "gameInfo/list") seen.push_back(s);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].params["style"], "SIDEBAR");
    EXPECT_EQ(seen[0].params["uid"], engine::Application::deviceUniqueIdentifier());
    // The style and the uid are the only parameters sent. Both are part of the endpoint and so
    // decide which cached reply fits.
    EXPECT_EQ(seen[0].params.size(), 2u);

    engine::LogCapture log;
    auto again = Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::SIDEBAR));
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 1);  // served from the cache
    EXPECT_TRUE(log.Contains("[HttpManager] 从缓存返回API响应: gameInfo/list?style=SIDEBAR&uid="));
    ASSERT_EQ(started.size(), 2u);
    // The id depends on the request itself, so asking again gives the same one. The cached call
    // raises the started event but not the completed one.
    EXPECT_EQ(started[0], started[1]);
    ASSERT_EQ(completed.size(), 1u);  // a cache hit raises no completion
    EXPECT_TRUE(completed[0].second);

    // Another style is another endpoint; more than 24 h later the cached reply is stale.
    Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::BANNER));
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 2);
    // The cached reply was stored at the real time, so a clock 25 hours ahead puts it past the
    // 24-hour limit. The moment is captured by value and does not move on.
    auto later = std::chrono::system_clock::now() + 25h;
    Utils::Clock::SetForTests([later] { return later; });
    Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::SIDEBAR));
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 3);
}

TEST_F(CpHttpTest, MalformedListRepliesGiveAnEmptyList) {
    // Every reply has status 200, so the transfer succeeds and it is the parsing that has to fail,
    // giving an empty list and one error line.
    const std::pair<std::string, int> replies[] = {{"not json at all", 200},
                                                   {R"({"object":"x"})", 200},
                                                   {R"({"object":[{"gameName":7}]})", 200},
                                                   {R"({"message":"bad"})", 200},
                                                   {"", 200}};
    for (const auto& [body, status] : replies) {
        SCOPED_TRACE(body);
        // All rounds ask for the same endpoint. Without a reset, a reply cached in an earlier
        // round could answer in place of the new body.
        engine::Engine::ResetForTests();
        server_.Json("GET " + kApi + "gameInfo/list", body, status);
        engine::LogCapture log;
        auto games = Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::FLOAT));
        EXPECT_TRUE(games.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "[HttpHandler] app列表解析失败: "), 1);
    }
}

TEST_F(CpHttpTest, NotFoundIsTriedOnceAndReported) {
    server_.Json("GET " + kApi + "gameInfo/list", R"({"error":"gone"})", 404);
    std::vector<std::string> errors;
    HttpManager::Instance()->OnNetworkError += [&](std::string m) { errors.push_back(m); };
    auto result = Await(HttpManager::Instance()->GetAsync("gameInfo/list?style=FLOAT&uid=u"));
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorMessage, "请求失败: 404 Not Found");
    EXPECT_EQ(errors, std::vector<std::string>{"请求失败: 404 Not Found"});
    // The config allows two retries, yet there is one hit: a 404 is final and is not tried again.
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 1);
    EXPECT_TRUE(
        Await(HttpHandler::Instance()->GetCurrentDisplayAppList(CrossPromotionShowType::FLOAT)).empty());
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 2);  // failures are not cached
}

TEST_F(CpHttpTest, RetriesWithGrowingWaitsUntilTheServerAnswers) {
    Configure({{"_retryDelaySeconds", 0.3}, {"_retryDelayMultiplier", 2.0}, {"_maxRetryCount", 3}});
    // The counter is shared with the handler by pointer, so it stays valid for as long as the
    // server keeps the handler.
    auto calls = std::make_shared<std::atomic<int>>(0);  // read on the server thread
    server_.On("GET " + kApi + "gameIcon/view", [calls](const httplib::Request&, httplib::Response& res) {
        // fetch_add returns the value before the increment, so calls 0 and 1 get a 500 and the
        // third gets the answer.
        if (calls->fetch_add(1) < 2) {
            res.status = 500;
            res.set_content("busy", "text/plain");
        } else {
            res.set_content(R"({"object":"icons/e.png"})", "application/json");
        }
    });
    LineTimes retries("[HttpManager] 重试请求 (");
    engine::LogCapture log;
    auto result = Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    float doneAt = engine::Time::realtimeSinceStartup();
    EXPECT_TRUE(result.IsSuccess) << result.ErrorMessage;
    EXPECT_EQ(result.Data, R"({"object":"icons/e.png"})");
    EXPECT_EQ(calls->load(), 3);
    EXPECT_TRUE(log.Contains("[HttpManager] 重试请求 (1/3): gameIcon/view"));
    EXPECT_TRUE(log.Contains("[HttpManager] 重试请求 (2/3): gameIcon/view"));
    auto times = retries.Times();
    ASSERT_EQ(times.size(), 2u);
    // Each retry waits its real-time delay before sending: 0.3 s, then 0.6 s.
    EXPECT_GE(times[1] - times[0], 0.3f - 0.02f);
    EXPECT_LT(times[1] - times[0], 0.3f + 1.5f);
    EXPECT_GE(doneAt - times[1], 0.6f - 0.02f);
    EXPECT_LT(doneAt - times[1], 0.6f + 1.5f);
}

TEST_F(CpHttpTest, ServerErrorsExhaustTheRetriesAndTheLastErrorWins) {
    server_.Json("GET " + kApi + "gameIcon/view", "down", 500);
    engine::LogCapture log;
    auto result = Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorMessage, "请求失败，已达到最大重试次数");
    // One first attempt plus the two retries of the default config.
    EXPECT_EQ(server_.Hits(kApi + "gameIcon/view"), 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "[HttpManager] GET请求异常: gameIcon/view, 错误: 请求失败，已达到最大重试次数"),
              1);

    // No server on the port at all: every attempt gets no reply.
    Configure({{"_productionConfig", {{"baseUrl", "http://127.0.0.1:1"}}}});
    engine::Engine::ResetForTests();
    auto refused = Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    EXPECT_FALSE(refused.IsSuccess);
    EXPECT_EQ(refused.ErrorMessage, "未收到响应");

    // Zero retries: one attempt, no wait. Negative: no attempt at all.
    Configure({{"_maxRetryCount", 0}});
    engine::Engine::ResetForTests();
    // The server is not part of the engine, so its counts survive the resets and have to be
    // compared with a starting value.
    int before = server_.Hits(kApi + "gameIcon/view");
    Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    EXPECT_EQ(server_.Hits(kApi + "gameIcon/view"), before + 1);
    Configure({{"_maxRetryCount", -1}});
    engine::Engine::ResetForTests();
    auto none = Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    EXPECT_EQ(none.ErrorMessage, "请求失败，已达到最大重试次数");
    // With -1 the attempt loop does not run even once: the count stays where the previous request
    // left it, and the error is still the one for used-up retries.
    EXPECT_EQ(server_.Hits(kApi + "gameIcon/view"), before + 1);
}

TEST_F(CpHttpTest, ATimedOutRequestHasNoReply) {
    // No retry is allowed, so the time measured below covers a single attempt.
    Configure({{"_requestTimeoutSeconds", 1}, {"_maxRetryCount", 0}});
    server_.On("GET " + kApi + "gameIcon/view", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(2500ms);
        res.set_content("late", "text/plain");
    });
    auto started = std::chrono::steady_clock::now();
    auto result = Await(HttpManager::Instance()->GetAsync("gameIcon/view"), 10.0);
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorMessage, "未收到响应");
    // The server sleeps for 2.5 s, so a result before 2.4 s can only come from the client's own
    // limit of 1 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2400ms);
}

TEST_F(CpHttpTest, ReportsGoToTheReportHostWithTheirBodies) {
    // The host ends in a slash and the API path begins with one. The paths expected below contain
    // just one between them.
    ServeArea(0, false, server_.Base() + "/rep/");
    server_.Json("POST /rep" + kApi + "report/gameClick", R"({"code":0})");
    server_.Json("POST /rep" + kApi + "report/giftGet", R"({"code":0})");
    auto* core = StartCore();
    ASSERT_TRUE(core->CanReport());

    engine::LogCapture log;
    EXPECT_TRUE(Await(HttpHandler::Instance()->ClickGame("com.a")));
    EXPECT_TRUE(Await(HttpHandler::Instance()->ClickGiftGet("com.a")));
    auto seen = server_.SeenRequests();
    // The area query comes first, then the two reports.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].path, "/rep" + kApi + "report/gameClick");
    EXPECT_EQ(seen[1].body, R"({"gamePkgName":"com.a","uid":")" + core->Uid() + R"("})");
    EXPECT_EQ(seen[1].contentType, "application/json");
    EXPECT_EQ(seen[2].path, "/rep" + kApi + "report/giftGet");
    // The gift report carries only the package name, while the click report above also carries the
    // uid.
    EXPECT_EQ(seen[2].body, R"({"gamePkgName":"com.a"})");
    EXPECT_TRUE(log.Contains("[CrossPromotion] 游戏点击上报url: " + server_.Base() + "/rep" + kApi +
                             "report/gameClick, 上报包名: com.a, 上报uid: " + core->Uid()));
    EXPECT_TRUE(log.Contains("[CrossPromotion] 领取礼包上报url: " + server_.Base() + "/rep" + kApi +
                             "report/giftGet, 上报包名: com.a"));

    // A refused report is retried and then answers false; reports are never cached.
    server_.Json("POST /rep" + kApi + "report/giftGet", "err", 503);
    EXPECT_FALSE(Await(HttpHandler::Instance()->ClickGiftGet("com.b")));
    // One hit from the successful report above, then one attempt and two retries for the refused
    // one.
    EXPECT_EQ(server_.Hits("/rep" + kApi + "report/giftGet"), 1 + 3);
}

TEST_F(CpHttpTest, NoReportsWhileTheAreaForbidsThemOrTheHostIsBad) {
    // Status 1 allows showing but not reporting. Both calls answer false without contacting the
    // server, so the area query remains the only request.
    ServeArea(1, false, server_.Base() + "/rep");
    StartCore();
    engine::LogCapture log;
    EXPECT_FALSE(Await(HttpHandler::Instance()->ClickGame("com.a")));
    EXPECT_FALSE(Await(HttpHandler::Instance()->ClickGiftGet("com.a")));
    EXPECT_EQ(server_.SeenRequests().size(), 1u);
    EXPECT_FALSE(log.Contains("上报url"));

    // Reports allowed, but the host the server named is not an http(s) base URL.
    engine::Engine::ResetForTests();
    // Status 0 opens the reporting gate, so here it is the check of the address itself that has to
    // stop the report.
    ServeArea(0, false, "file:///etc/passwd");
    StartCore();
    engine::LogCapture log2;
    EXPECT_FALSE(Await(HttpHandler::Instance()->ClickGame("com.a")));
    EXPECT_EQ(log2.Count(engine::LogLevel::Error, "[HttpHandler] 上报地址无效"), 1);
    // Only the second run's area query was added. The rejected report did not leave the client.
    EXPECT_EQ(server_.SeenRequests().size(), 2u);
}

TEST_F(CpHttpTest, EntryIconIsFetchedDecodedAndCached) {
    std::string png = PngBytes(3, 2);
    // The icon path begins with a slash, and the address below shows it joined to the resource
    // base without doubling it.
    server_.Json("GET " + kApi + "gameIcon/view", R"({"object":"/icons/e.png"})");
    // The picture is captured by value, because the server answers on its own thread.
    server_.On("GET /res/icons/e.png",
               [png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    auto icon = Await(HttpHandler::Instance()->GetGameIcon());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 3);
    EXPECT_EQ(icon->Height(), 2);

    engine::LogCapture log;
    auto again = Await(HttpHandler::Instance()->GetGameIcon());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, icon);  // each hit decodes a new texture
    EXPECT_EQ(server_.Hits("/res/icons/e.png"), 1);
    EXPECT_TRUE(log.Contains("[HttpManager] 从缓存返回图片资源: " + server_.Base() + "/res/icons/e.png"));
    // Two entries for one icon: the API reply that names the path and the image bytes fetched from
    // it.
    EXPECT_EQ(HttpManager::Instance()->GetCacheStats(), "缓存统计 - API响应: 1, 图片资源: 1, 总计: 2");

    // Without the cache flag the bytes are fetched again and not stored.
    auto fresh = Await(HttpManager::Instance()->DownloadImageAsync("icons/e.png", false));
    EXPECT_TRUE(fresh.IsSuccess);
    EXPECT_EQ(server_.Hits("/res/icons/e.png"), 2);
}

TEST_F(CpHttpTest, BadIconsGiveNone) {
    // The transfer succeeds with status 200, so the failure comes from decoding. The empty
    // statistics below show that undecodable bytes are not kept.
    server_.Json("GET /res/icons/bad.png", "this is not a picture");
    engine::LogCapture log;
    auto bad = Await(HttpManager::Instance()->DownloadImageAsync("icons/bad.png", true));
    EXPECT_FALSE(bad.IsSuccess);
    EXPECT_EQ(bad.ErrorMessage, "无法加载图片数据");
    EXPECT_TRUE(log.Contains("[HttpManager] 图片加载失败: " + server_.Base() +
                             "/res/icons/bad.png, 错误: 无法加载图片数据"));
    EXPECT_EQ(HttpManager::Instance()->GetCacheStats(), "缓存统计 - API响应: 0, 图片资源: 0, 总计: 0");

    auto missing = Await(HttpManager::Instance()->DownloadImageAsync("icons/none.png", true));
    EXPECT_FALSE(missing.IsSuccess);
    // The image path reports just the reason phrase, without the prefix and the status number that
    // API errors carry.
    EXPECT_EQ(missing.ErrorMessage, "Not Found");
    EXPECT_EQ(server_.Hits("/res/icons/none.png"), 1);  // images are not retried

    for (const char* reply : {R"({"object":null})", R"({"object":12})", "[]"}) {
        // All rounds read the same endpoint, so the reset keeps an earlier reply from being served
        // out of the cache.
        engine::Engine::ResetForTests();
        server_.Json("GET " + kApi + "gameIcon/view", reply);
        EXPECT_EQ(Await(HttpHandler::Instance()->GetGameIcon()), nullptr) << reply;
    }
}

TEST_F(CpHttpTest, HeadersBodiesAndSecretsInTheLog) {
    // Detailed logging is switched on deliberately: only then does the search through the log at
    // the end say anything about the key and the token.
    Configure({{"_defaultHeaders",
                {{{"key", "Content-Type"}, {"value", "text/plain"}},
                 {{"key", "X-Api-Key"}, {"value", "s3cr3t-value"}}}},
               {"_logRequestDetails", true}});
    server_.Json("POST " + kApi + "echo", R"({"ok":1})");
    engine::LogCapture log;
    HttpManager* manager = HttpManager::Instance();
    Await(manager->PostAsync("echo", engine::Json{{"a", 1}}));
    // A plain string leaves the configured content type alone, whereas the JSON body before it
    // replaces it.
    Await(manager->PostAsync("echo", std::string("plain text")));
    manager->SetUserToken("tok-123");
    // Raw bytes are logged by their count only. The header given here has the same name as a
    // default one and must win over it.
    Await(manager->PostAsync("echo", std::vector<uint8_t>{1, 2, 3},
                             Network::HeaderMap{{"X-Api-Key", "caller"}}));
    auto seen = server_.SeenRequests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].contentType, "application/json");  // a JSON body replaces the default content type
    EXPECT_EQ(seen[0].body, R"({"a":1})");
    EXPECT_EQ(seen[0].apiKey, "s3cr3t-value");
    EXPECT_EQ(seen[1].contentType, "text/plain");
    EXPECT_EQ(seen[1].body, "plain text");
    EXPECT_EQ(seen[2].apiKey, "caller");  // the caller's headers come last
    EXPECT_TRUE(log.Contains("[HttpManager] 请求数据: 二进制数据 (3 bytes)"));
    EXPECT_TRUE(log.Contains("[HttpManager] 用户令牌已设置: ***"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("s3cr3t-value"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("tok-123"), std::string::npos) << line.text;
    }
}

struct Echo {
    int ok = 0;
    std::string name;
    // The listed fields are the ones mapped to and from JSON. The request body checked below has
    // them in this order.
    ENGINE_JSON_RECORD(Echo, ok, name)
};

TEST_F(CpHttpTest, PostJsonMapsTheReply) {
    server_.Json("POST " + kApi + "good", R"({"ok":1,"name":"n"})");
    // The field is an int, so text in its place makes the mapping fail although the transfer
    // succeeds.
    server_.Json("POST " + kApi + "bad", R"({"ok":"one"})");
    server_.Json("POST " + kApi + "empty", "");
    std::vector<std::pair<std::string, bool>> completed;
    HttpManager::Instance()->OnRequestCompleted +=
        [&](std::string id, bool ok) { completed.emplace_back(id, ok); };
    auto good = Await(HttpManager::Instance()->PostJsonAsync<Echo>("good", Echo{2, "x"}));
    ASSERT_TRUE(good.IsSuccess) << good.ErrorMessage;
    EXPECT_EQ(good.Data.name, "n");
    // No core was created, so there is no area query and the first request seen is this one.
    EXPECT_EQ(server_.SeenRequests()[0].body, R"({"ok":2,"name":"x"})");
    EXPECT_EQ(server_.SeenRequests()[0].contentType, "application/json");
    auto bad = Await(HttpManager::Instance()->PostJsonAsync<Echo>("bad", engine::Json::object()));
    EXPECT_FALSE(bad.IsSuccess);
    EXPECT_EQ(bad.ErrorMessage.rfind("JSON解析失败: ", 0), 0u) << bad.ErrorMessage;
    // An empty body is an error of its own even when the wanted type is a string, which could have
    // held it.
    auto empty = Await(HttpManager::Instance()->PostJsonAsync<std::string>("empty", "x"));
    EXPECT_EQ(empty.ErrorMessage, "响应数据为空");
    // Completion follows the mapped result: a 200 reply that does not map is no success.
    using Completion = std::pair<std::string, bool>;
    // Each call completes once, and its id is built from the kind of call and the endpoint.
    EXPECT_EQ(completed,
              (std::vector<Completion>{{HttpManager::GenerateRequestId("POST_JSON", "good"), true},
                                       {HttpManager::GenerateRequestId("POST_JSON", "bad"), false},
                                       {HttpManager::GenerateRequestId("POST_JSON", "empty"), false}}));
}

TEST_F(CpHttpTest, DestructionCancelsWaitsAndLaterRequests) {
    // Five seconds give the test ample time to destroy the client while the retry wait is still
    // running.
    Configure({{"_retryDelaySeconds", 5.0}});
    server_.Json("GET " + kApi + "gameIcon/view", "down", 500);
    HttpManager* manager = HttpManager::Instance();
    auto waiting = manager->GetAsync("gameIcon/view");
    // Three steps make sure the wait has begun: the server was reached, the network layer has
    // nothing open, and a few frames have delivered the reply to the request loop.
    ASSERT_TRUE(RunUntil([&] { return server_.Hits(kApi + "gameIcon/view") == 1; }));
    RunUntil([] { return engine::http::HttpClient::InFlight() == 0; });
    RunFrames(3);  // the first reply is in: the loop now waits 5 s before its retry
    engine::LogCapture log;
    engine::DestroyImmediate(&manager->gameObject());
    // The task is still usable after its manager is gone. It must finish with a cancellation
    // instead of hanging or sending the retry.
    auto result = Await(waiting);
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorMessage, "请求已取消");
    // The cancellation is logged once at each level it passes through: the wait, the request
    // operation and the GET call.
    EXPECT_TRUE(log.Contains("[HttpManager] 重试延迟被取消: gameIcon/view"));
    EXPECT_TRUE(log.Contains("[HttpManager] 请求操作被取消: gameIcon/view"));
    EXPECT_TRUE(log.Contains("[HttpManager] GET请求已取消: gameIcon/view"));
    EXPECT_EQ(server_.Hits(kApi + "gameIcon/view"), 1);
}

TEST_F(CpHttpTest, ARequestInFlightWhenTheClientGoesStillReturnsItsReply) {
    // Shared, not on the test's stack: the server thread reads it.
    auto release = std::make_shared<std::atomic<bool>>(false);
    server_.On("GET " + kApi + "gameIcon/view", [release](const httplib::Request&, httplib::Response& res) {
        // The handler has a time limit of its own, so a test that fails before releasing it does
        // not block the server thread for good.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!release->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        res.set_content(R"({"object":"late"})", "application/json");
    });
    HttpManager* manager = HttpManager::Instance();
    auto inFlight = manager->GetAsync("gameIcon/view");
    ASSERT_TRUE(RunUntil([&] { return server_.Hits(kApi + "gameIcon/view") == 1; }));
    // The server has the request but holds back its answer. Unlike a retry wait, a request already
    // sent is not cut short, and its caller still gets the data.
    engine::DestroyImmediate(&manager->gameObject());
    release->store(true);
    auto result = Await(inFlight);
    EXPECT_TRUE(result.IsSuccess);
    EXPECT_EQ(result.Data, R"({"object":"late"})");
    // A new client starts with an empty cache and a live cancellation source.
    auto again = Await(HttpManager::Instance()->GetAsync("gameIcon/view"));
    EXPECT_TRUE(again.IsSuccess);
    EXPECT_EQ(server_.Hits(kApi + "gameIcon/view"), 2);
}

TEST_F(CpHttpTest, CancelAllRequestsEndsWaitsAndLaterRequestsProceed) {
    Configure({{"_retryDelaySeconds", 5.0}});
    server_.Json("GET " + kApi + "a", "down", 500);
    server_.Json("GET " + kApi + "b", R"({"object":1})");
    HttpManager* manager = HttpManager::Instance();
    auto waiting = manager->GetAsync("a");
    ASSERT_TRUE(RunUntil([&] { return server_.Hits(kApi + "a") == 1; }));
    RunUntil([] { return engine::http::HttpClient::InFlight() == 0; });
    RunFrames(3);
    // Cancelling ends the current wait but leaves the manager in place. The request to the other
    // endpoint must then succeed, so a cancellation may not carry over to later requests.
    manager->CancelAllRequests();
    EXPECT_EQ(Await(waiting).ErrorMessage, "请求已取消");
    EXPECT_TRUE(Await(manager->GetAsync("b")).IsSuccess);
}

TEST_F(CpHttpTest, AReplyForAFrameThatIsGoneIsDropped) {
    server_.On("GET " + kApi + "slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(300ms);
        res.set_content(R"({"object":1})", "application/json");
    });
    bool finished = false;
    // The values are passed as parameters because a coroutine copies those into its frame.
    // Captures would live in the temporary lambda, which is gone at the end of this statement
    // while the coroutine is still suspended.
    auto task = [](HttpManager* m, bool& done) -> engine::Task<void> {
        co_await m->GetAsync("slow");
        done = true;
    }(HttpManager::Instance(), finished);
    // Nobody waits for this task, so the frame is left to the engine, whose reset below can then
    // remove it.
    task.Forget();
    ASSERT_TRUE(RunUntil([&] { return server_.Hits(kApi + "slow") == 1; }));
    // The handler sleeps for 300 ms, so the reset falls between the request and its reply.
    engine::Engine::ResetForTests();  // every object and waiting frame goes
    ASSERT_TRUE(RunUntil([] { return engine::http::HttpClient::InFlight() == 0; }));
    // If the late reply still resumed the old frame, these frames would set the flag.
    RunFrames(3);
    EXPECT_FALSE(finished);
}

}  // namespace

namespace {

// A reply above the client's size cap would be cut off again on every try: it is reported once, as too large.
TEST_F(CpHttpTest, AReplyAboveTheSizeCapIsReportedAsTooLargeAndNotRetried) {
    // The order matters: creating the manager after the cap had been set would overwrite it.
    HttpManager* manager = HttpManager::Instance();  // its start-up sets the client's defaults
    const engine::http::Defaults before = engine::http::HttpClient::GetDefaults();
    engine::http::Defaults capped = before;
    // One mebibyte, the 1048576 bytes named in the expected message. The reply is 2 MiB and 5
    // bytes long.
    capped.maxBodyBytes = size_t{1} << 20;
    engine::http::HttpClient::SetDefaults(capped);
    server_.Json("GET " + kApi + "gameInfo/list", std::string((size_t{2} << 20) + 5, ' '));
    engine::LogCapture log;
    auto result = Await(manager->GetAsync("gameInfo/list?style=FLOAT&uid=u"));
    // The former defaults are put back before the checks, so they are restored whatever the checks
    // find.
    engine::http::HttpClient::SetDefaults(before);
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorMessage, "响应数据过大: 超过 1048576 字节");
    EXPECT_EQ(server_.Hits(kApi + "gameInfo/list"), 1);
    EXPECT_EQ(log.Count("重试请求"), 0);
    EXPECT_EQ(log.Count("未收到响应"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "GET请求异常: gameInfo/list?style=FLOAT&uid=u, 错误: 响应数据过大"),
              1);
}

// The older wrappers hand back no reply whatever happens; their own line says what did.
TEST_F(CpHttpTest, TheOlderWrappersLogTheirFailuresAndCancellations) {
    Configure({{"_retryDelaySeconds", 5.0}, {"_maxRetryCount", 1}});
    HttpManager* manager = HttpManager::Instance();
    server_.Json("GET " + kApi + "gone", "{}", 404);
    server_.Json("POST " + kApi + "gone", "{}", 404);
    server_.Json("GET " + kApi + "busy", "{}", 503);
    server_.Json("GET " + kApi + "fine", "{}");
    server_.Json("GET /res/not-a-picture.png", "text");
    struct Case {
        const char* what;
        std::function<engine::Task<bool>()> call;
        const char* line;  // the wrapper's line, or none
        engine::LogLevel level;
    };
    // Each of these coroutines answers true when the wrapper gave no reply. They use their
    // captures after being suspended, so the function objects must outlive the tasks. The table
    // holds copies for the whole loop.
    std::function<engine::Task<bool>()> getGone = [manager]() -> engine::Task<bool> {
        co_return !(co_await manager->SendGetRequestAsync("gone")).has_value();
    };
    std::function<engine::Task<bool>()> getFine = [manager]() -> engine::Task<bool> {
        co_return !(co_await manager->SendGetRequestAsync("fine")).has_value();
    };
    engine::Json body = engine::Json::object();
    body["a"] = 1;
    std::function<engine::Task<bool>()> postGone = [manager, body]() -> engine::Task<bool> {
        // Building the optional in place puts the JSON value itself inside it and leaves no room
        // for another conversion.
        co_return !(
            co_await manager->SendPostRequestAsync("gone", std::optional<engine::Json>(std::in_place, body)))
            .has_value();
    };
    std::function<engine::Task<bool>()> badImage = [manager]() -> engine::Task<bool> {
        // The image wrapper returns a pointer, so having no picture means null here.
        co_return (co_await manager->DownloadImage("not-a-picture.png")) == nullptr;
    };
    const std::vector<Case> cases = {
        Case{"GET 404", getGone, "[HttpManager] 旧版GET请求异常: 请求失败: 404 Not Found",
             engine::LogLevel::Error},
        Case{"POST 404", postGone, "[HttpManager] 旧版POST请求异常: 请求失败: 404 Not Found",
             engine::LogLevel::Error},
        Case{"image that does not decode", badImage, "[HttpManager] 旧版图片下载异常: 无法加载图片数据",
             engine::LogLevel::Error},
        Case{"GET 200", getFine, nullptr, engine::LogLevel::Info},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        EXPECT_TRUE(Await(c.call()));  // never a reply
        // The two request wrappers log the hint about old methods once per call, and the image
        // wrapper does not, so the expected count depends on the case name.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "使用了向后兼容的方法，建议迁移到新的API"),
                  std::string(c.what).rfind("image", 0) == 0 ? 0 : 1);
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(c.level, c.line), 1);
        }
        // The word shared by all wrapper lines is counted as well, so an extra line fails the
        // case, and the successful GET must log none.
        EXPECT_EQ(log.Count("旧版"), c.line != nullptr ? 1 : 0);
    }

    // A cancellation during the retry wait.
    engine::LogCapture log;
    auto pending = manager->SendGetRequestAsync("busy");
    // The retry line marks the start of the 5-second wait, so the cancellation is certain to fall
    // inside it.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("重试请求 (1/1): busy"); }));
    manager->CancelAllRequests();
    ASSERT_TRUE(RunUntil([&] { return pending.IsDone(); }));
    EXPECT_FALSE(pending.Result().has_value());
    // A cancellation is logged as information and not as an error, which the zero count for the
    // failure line confirms.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[HttpManager] 旧版GET请求已取消"), 1);
    EXPECT_EQ(log.Count("旧版GET请求异常"), 0);
}

}  // namespace
