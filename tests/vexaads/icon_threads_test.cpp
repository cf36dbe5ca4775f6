// The icon ad in the real game scene, headless, against a loopback exchange: it waits for the region-gated
// start-up, shows each ad on its pedestal, refreshes every minute, fires each ad's trackers once, opens the
// target on a tap, and pays the reward timer's coins into the level.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "VexaTestSupport.h"
#include "basespace/SimpleMail.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/Game/GameManager.h"
#include "game/Game/Line.h"
#include "platform/Trace.h"
#include "support/GameFixture.h"
#include "vexaads/Adapter/IconAds.h"
#include "vexaads/Extra/IconController.h"

namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using VexaAds::IconAds;
using VexaAds::IconController;

class IconGameTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        platform::Platform::ResetForTests();
        platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.device.region = "TH"; });
        VexaAds::VexaNativeAdsCore::Instance().ResetForTests();
        VexaAds::VexaNativeAdsManager::Instance().ResetForTests();
        VexaAds::NetWorkTool::SetEchoBaseUrl("");
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        StartExchange();
        vexatest::UseGameAssetsWithProperties(TempDir() / "assets", server.Url("/in"), server.Url("/sg"),
                                              server.Base());
        SaveLevel(1);
    }
    void TearDown() override {
        vexatest::SettleNetwork(10);
        RunFrames(1);
        server.Stop();  // its handlers use the fixture's members
        vexatest::UnwireLogs();
        SimpleMail<>::Instance().Remove("IniitAdsPage");
        SimpleMail<bool>::Instance().Remove("MainMoreMoneyState");
        platform::Platform::ResetForTests();
        platform::Platform::Shutdown();
        GameSceneTest::TearDown();
    }

    // Ad n (1, 2, ...) for the n-th bid request: title "Ad n", a creative of sizes_[n], landing page
    // "http://landing.test/n" unless deeplinks_ names another target, two click and two impression trackers.
    void StartExchange() {
        server.server().Post(
            "/sg/union/v2/list", [this](const httplib::Request& req, httplib::Response& res) {
                server.Record(req);
                int n = ++posts;
                std::string deeplink;
                {
                    std::lock_guard lock(mutex_);
                    if (auto it = deeplinks_.find(n); it != deeplinks_.end()) deeplink = it->second;
                }
                std::string ad = std::to_string(n);
                Json markup = {
                    {"native",
                     {{"asset",
                       Json::array({Json{{"required", 1}, {"title", {{"text", "Ad " + ad}}}},
                                    Json{{"required", 1}, {"img", {{"url", server.Url("/img/" + ad)}}}}})},
                      {"link",
                       {{"url", "http://landing.test/" + ad},
                        {"clicktrackers",
                         {server.Url("/click/" + ad + "/a"), server.Url("/click/" + ad + "/b")}}}},
                      {"imptrackers", {server.Url("/imp/" + ad + "/a"), server.Url("/imp/" + ad + "/b")}}}}};
                Json bid = {{"price", 1}, {"adm", engine::Dump(markup)}};
                if (!deeplink.empty()) bid["ext"] = {{"deeplink", deeplink}};
                Json reply = {{"seatbid", Json::array({Json{{"bid", Json::array({bid})}}})}};
                res.set_content(engine::Dump(reply), "application/json; charset=utf-8");
            });
        wide_ = vexatest::Png(200, 100, TempDir());
        tall_ = vexatest::Png(100, 200, TempDir());
        server.server().Get(R"(/img/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            // Odd ads are wide, even ones tall.
            res.set_content(std::stoi(req.matches[1]) % 2 == 1 ? wide_ : tall_, "image/png");
        });
        server.server().Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.set_content("203.0.113.7\n", "text/plain");
        });
        server.server().Get(R"(/(imp|click)/.*)",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                server.Record(req);
                                res.set_content("ok" + req.path, "text/plain");
                            });
        server.Start();
    }

    // Frames of 1/90 s, each after the transfers in flight have finished, until `pred` holds or `seconds` of
    // game time pass.
    template <class P>
    bool Until(P pred, double seconds) {
        double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            if (pred()) return true;
            vexatest::SettleNetwork();
            RunFrames(1);
        }
        return pred();
    }
    void Run(double seconds) {
        Until([] { return false; }, seconds);
    }

    void Tap(engine::Component& c) { vexatest::TapUi(c); }

    IconAds& ads() {
        auto* a = engine::FindObjectOfType<IconAds>();
        if (a == nullptr) throw std::runtime_error("no IconAds");
        return *a;
    }
    IconController& timer() {
        auto* t = engine::FindObjectOfType<IconController>();
        if (t == nullptr) throw std::runtime_error("no IconController");
        return *t;
    }
    engine::ui::Image& icon() { return *ads().icon; }
    bool IconShown() {
        return icon().gameObject().activeInHierarchy() && ads().pedestal->activeInHierarchy();
    }
    engine::Vec2 IconSize() { return icon().rectTransform()->size(); }

    void SetDeeplink(int ad, std::string link) {
        std::lock_guard lock(mutex_);
        deeplinks_[ad] = std::move(link);
    }

    vexatest::LoopbackServer server;
    std::atomic<int> posts{0};
    std::vector<std::string> opened;

private:
    std::mutex mutex_;
    std::map<int, std::string> deeplinks_;
    std::string wide_, tall_;
};

std::vector<Json> AdEvents(const platform::TraceCapture& trace) {
    std::vector<Json> out;
    for (const auto& e : trace.Find("gameanalytics", "NewAdEvent"))
        out.push_back(e.args);
    return out;
}

TEST_F(IconGameTest, TheIconWaitsForTheStartUpThenShowsEachAdAndRefreshesEveryMinute) {
    LogCapture log;
    LoadGameScene();
    EXPECT_FALSE(icon().gameObject().activeSelf());
    EXPECT_FALSE(ads().pedestal->activeSelf());

    // Until the bootstrap has started the client (10 s), a request fails at once and is retried 3 s later.
    ASSERT_TRUE(Until([&] { return log.Count(LogLevel::Info, "Load111 Failed") > 0; }, 9.0));
    EXPECT_NEAR(engine::Time::time(), 8.0, 0.05);
    // The first request at 5 s and, in the same frame as the failure line, its retry.
    EXPECT_EQ(log.Count(LogLevel::Info, "LoadNativeAdsData:False"), 2);
    EXPECT_FALSE(IconShown());

    ASSERT_TRUE(Until([&] { return ads().isLoaded(); }, 6.0));
    const double firstAd = engine::Time::time();
    EXPECT_GT(firstAd, 10.0);
    EXPECT_LT(firstAd, 12.0);
    EXPECT_EQ(posts.load(), 1);
    EXPECT_TRUE(IconShown());
    ASSERT_TRUE(icon().sprite);
    EXPECT_EQ(icon().sprite->size(), (engine::Vec2{200, 100}));
    // A wide creative in the square box keeps the icon's width (180) and halves its height.
    EXPECT_EQ(IconSize(), (engine::Vec2{180, 90}));
    EXPECT_EQ(ads().target(), "http://landing.test/1");
    EXPECT_EQ(log.Count(LogLevel::Info, "Load111 Successful"), 1);

    ASSERT_TRUE(Until([&] { return server.Count("/imp/1/b") == 1; }, 2.0));
    auto paths = server.Paths();
    EXPECT_LT(std::find(paths.begin(), paths.end(), "/imp/1/a"),
              std::find(paths.begin(), paths.end(), "/imp/1/b"));
    EXPECT_EQ(
        log.Count(LogLevel::Info, "PyrLog:impTracker result;ok/imp/1/a   Url:  " + server.Url("/imp/1/a")),
        1);

    // The next ad 60 s after the last successful load; a tall one is fitted from the size the last one left.
    ASSERT_TRUE(Until([&] { return posts.load() == 2; }, 61.0));
    EXPECT_NEAR(engine::Time::time() - firstAd, 60.0, 0.05);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Wait out of time(60s): Refresh new vexa ads to display."), 1);
    ASSERT_TRUE(Until([&] { return ads().target() == "http://landing.test/2"; }, 1.0));
    EXPECT_EQ(IconSize(), (engine::Vec2{45, 90}));
    Run(2.0);
    for (const char* tracker : {"/imp/1/a", "/imp/1/b", "/imp/2/a", "/imp/2/b"})
        EXPECT_EQ(server.Count(tracker), 1) << tracker;
    EXPECT_EQ(server.Count("/click/1/a") + server.Count("/click/2/a"), 0);
    EXPECT_EQ(posts.load(), 2);
}

TEST_F(IconGameTest, ATapOpensTheTargetFiresTheClickTrackersOnceAndAsksForAFreshAdUnlessCoolingDown) {
    SetDeeplink(2, "intent://scan/#Intent;scheme=zxing;end");  // the second ad's target is no web link
    LoadGameScene();
    platform::TraceCapture trace;
    // Before any ad a tap only reports the click.
    ads().adsButton->onClick.Invoke();
    EXPECT_EQ(AdEvents(trace), std::vector<Json>{Json::array({"Clicked", "OfferWall", "Vexa", "Icon"})});
    EXPECT_TRUE(opened.empty());

    ASSERT_TRUE(Until([&] { return ads().isLoaded(); }, 13.0));
    Run(2.0);  // past the load's cooldown
    ASSERT_FALSE(ads().coolingDown());
    trace.Clear();
    LogCapture log;
    Tap(icon());
    EXPECT_EQ(opened, std::vector<std::string>{"http://landing.test/1"});
    ASSERT_TRUE(Until([&] { return ads().target() == "intent://scan/#Intent;scheme=zxing;end"; }, 2.0));
    EXPECT_EQ(log.Count(LogLevel::Info, "Link start refresh!"), 1);
    EXPECT_EQ(posts.load(), 2);
    EXPECT_EQ(server.Count("/click/1/a"), 1);
    EXPECT_EQ(server.Count("/click/1/b"), 1);
    EXPECT_EQ(AdEvents(trace)[0], Json::array({"Clicked", "OfferWall", "Vexa", "Icon"}));
    // The tap was the icon's: no stroke began on the level below.
    EXPECT_TRUE(line().canDrawLine);
    EXPECT_FALSE(gm().iscountdown);

    // Straight after that load the refresh cools down: the tap still counts and fires the new ad's trackers,
    // but keeps the ad. Its target is no web link, so nothing is opened.
    ASSERT_TRUE(ads().coolingDown());
    Tap(icon());
    ASSERT_TRUE(Until([&] { return server.Count("/click/2/b") == 1; }, 1.0));
    Run(0.2);
    EXPECT_EQ(log.Count(LogLevel::Info, "Link refresh is cooling down..."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Vexa ad target refused"), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"http://landing.test/1"});
    EXPECT_EQ(server.Count("/click/2/a"), 1);
    EXPECT_EQ(server.Count("/click/1/a"), 1);
    EXPECT_EQ(posts.load(), 2);

    // The tap cancelled the wait of the first ad: the next request is the second ad's, a minute after it.
    ASSERT_TRUE(Until([&] { return posts.load() == 3; }, 61.0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Wait out of time(60s)"), 1);
}

// Writes the events of a committed replay shifted to start now, on the replay clock since start.
std::string ShiftedReplay(const std::filesystem::path& dir, const std::string& fixture, double offset) {
    std::ifstream in(std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/" + fixture);
    std::string path = (dir / ("shifted-" + fixture)).string();
    std::ofstream out(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        Json event = Json::parse(line);
        if (!event.contains("t")) continue;  // a scene header would measure from the scene's start instead
        event["t"] = event["t"].get<double>() + offset;
        out << engine::Dump(event) << "\n";
    }
    return path;
}

TEST_F(IconGameTest, ARewardClaimedThroughTheIconIsPaidWithTheLevelsCoins) {
    LoadGameScene();
    ASSERT_TRUE(Until([&] { return ads().isLoaded(); }, 13.0));
    engine::Object* panel = timer().awardPanelGObj.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());

    ASSERT_TRUE(Until([&] { return timer().canReceiveAward; }, 90.0));
    EXPECT_NEAR(engine::Time::time(), 100.0, 0.05);
    EXPECT_TRUE(timer().fakeCloseButton->gameObject().activeSelf());
    EXPECT_TRUE(timer().showImage->gameObject().activeSelf());

    // A tap on the close-style button is a tap on the ad: the target opens, then the reward panel.
    std::string target = ads().target();
    Tap(*timer().fakeCloseButton);
    EXPECT_EQ(opened, std::vector<std::string>{target});
    ASSERT_TRUE(panel->activeSelf());
    auto* amount = panel->transform()
                       .Find("RewardPanel/CenterContent/RewardNum")
                       ->gameObject()
                       .GetComponent<engine::ui::Text>();
    EXPECT_EQ(amount->text, "100");

    Tap(*panel->GetComponentInChildren<engine::ui::Button>());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(gm().collectCoinNum, 100);
    EXPECT_FALSE(timer().canReceiveAward);
    auto* next = timer()
                     .transform()
                     .Find("VexaIcon/Counter/ChanceValue")
                     ->gameObject()
                     .GetComponent<engine::ui::Text>();
    EXPECT_EQ(next->text, " +200");
    EXPECT_FALSE(gm().iscountdown);  // neither tap drew on the level

    // The level is then won with the bridge stroke: its coin and the reward are paid together.
    LogCapture log;
    ASSERT_TRUE(engine::Input::LoadReplay(
        ShiftedReplay(TempDir(), "map0_bridge.jsonl", engine::Time::unscaledTime())));
    ASSERT_TRUE(Until([&] { return endShows() > 0; }, 15.0));
    EXPECT_EQ(log.Count(LogLevel::Info, "EndPanel.Show: level 1 won, coins 101"), 1);
}

// The icon ad's template on its own, outside the game scene.
class IconOutsideGameTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        server.server().Post("/sg/union/v2/list",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 server.Record(req);
                                 std::lock_guard lock(mutex_);
                                 res.set_content(reply_, "application/json");
                             });
        server.Text("/img.png", vexatest::Png(120, 120, TempDir()), "image/png");
        server.Start();
        vexatest::UseGameAssetsWithProperties(TempDir() / "assets", server.Url("/in"), server.Url("/sg"), "");
        engine::Object::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        server.Stop();
        vexatest::VexaTest::TearDown();
    }
    void SetReply(const Json& markup, bool withBid = true) {
        Json bids =
            withBid ? Json::array({Json{{"price", 1}, {"adm", engine::Dump(markup)}}}) : Json::array();
        std::lock_guard lock(mutex_);
        reply_ = engine::Dump(Json{{"seatbid", Json::array({Json{{"bid", bids}}})}});
    }
    IconAds& ads() { return *engine::FindObjectOfType<IconAds>(); }

    std::mutex mutex_;
    std::string reply_;
    std::vector<std::string> opened;
    vexatest::LoopbackServer server;
};

TEST_F(IconOutsideGameTest, AnAdOutsideTheGameSceneIsTakenButNotShownAndNoTrackersMeansNoneAreSent) {
    SetReply({{"native",
               {{"asset", Json::array({Json{{"required", 1}, {"img", {{"url", server.Url("/img.png")}}}}})},
                {"link", {{"url", "http://landing.test/quiet"}}}}}});
    InitCore("TH");
    LogCapture log;
    ASSERT_NE(engine::Resources::Instantiate("Profabs/IconAds"), nullptr);
    ASSERT_NE(engine::SceneManager::GetActiveScene().name, "GameScene");
    ASSERT_TRUE(RunUntil([&] { return ads().isLoaded(); }));
    EXPECT_FALSE(ads().icon->gameObject().activeSelf());
    EXPECT_FALSE(ads().pedestal->activeSelf());
    ASSERT_TRUE(ads().icon->sprite);
    EXPECT_EQ(ads().target(), "http://landing.test/quiet");

    ads().adsButton->onClick.Invoke();
    RunUntil([] { return engine::http::HttpClient::InFlight() == 0; });
    EXPECT_EQ(opened, std::vector<std::string>{"http://landing.test/quiet"});
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/sg/union/v2/list", "/img.png"}));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

// The ordinary no-fill: a failed load, asked again 3 s later, for as long as it lasts.
TEST_F(IconOutsideGameTest, AReplyWithoutABidIsAFailedLoadRetriedThreeSecondsLater) {
    SetReply(Json::object(), false);
    InitCore("TH");
    LogCapture log;
    ASSERT_NE(engine::Resources::Instantiate("Profabs/IconAds"), nullptr);
    ASSERT_TRUE(RunUntil([&] { return server.Count("/sg/union/v2/list") == 1; }));
    const double first = engine::Time::timeAsDouble();
    ASSERT_TRUE(RunUntil([&] { return server.Count("/sg/union/v2/list") == 3; }, 30));
    // Two more requests, each after a 3 s wait.
    EXPECT_GE(engine::Time::timeAsDouble() - first, 6.0);
    EXPECT_GE(log.Count(LogLevel::Error, "Vexa reply rejected"), 2);
    EXPECT_GE(log.Count("Load111 Failed"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Task "), 0);
    EXPECT_FALSE(ads().isLoaded());
}

}  // namespace
