// The region-gated bootstrap over the platform's Java bridge: served and unserved regions, the mail pump in
// every frame, the page routines and handlers, and its test pings over a loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>

#include "VexaTestSupport.h"
#include "basespace/SimpleMail.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/resources/TemplateLoader.h"
#include "platform/Trace.h"
#include "vexaads/Test.h"

namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using VexaAds::VexaNativeAdsCore;

// Posts a letter in its own frame update and notes whether it had already arrived when the update ended.
class Poster : public engine::Component {
public:
    static void Describe(engine::Fields<Poster>&) {}
    int64_t postedIn = -1;
    bool arrivedDuringUpdate = false;
    bool* arrived = nullptr;

protected:
    void Update() override {
        if (postedIn >= 0) return;
        postedIn = engine::Time::frameCount();
        SimpleSendBox<int>::Instance().Push(MakeLetter<int>("bootstrap-probe", 7));
        arrivedDuringUpdate = *arrived;
    }
};

class BootstrapTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        Unwire();  // the bootstrap connects the package's logging itself
        // The bootstrap's handlers are first-wins in process-wide registries.
        SimpleMail<>::Instance().Remove("IniitAdsPage");
        SimpleMail<bool>::Instance().Remove("MainMoreMoneyState");
        WriteProperties("http://127.0.0.1:9", "http://127.0.0.1:9", "");
    }
    void TearDown() override {
        SimpleMail<>::Instance().Remove("IniitAdsPage");
        SimpleMail<bool>::Instance().Remove("MainMoreMoneyState");
        SimpleMail<int>::Instance().Remove("bootstrap-probe");
        vexatest::VexaTest::TearDown();
    }

    static void SetRegion(std::optional<std::string> region) {
        platform::Platform::EditConfig([&](platform::PlatformConfig& c) { c.device.region = region; });
    }

    // The component as a scene file holds it.
    static VexaAds::Test* MakeBootstrap(Json fields = Json::object()) {
        fields["type"] = "Test";
        Json doc = {{"name", "VexaAds"}, {"components", Json::array({fields})}};
        engine::Object* object = engine::TemplateLoader::Build(doc, "bootstrap.json", nullptr);
        return object->GetComponent<VexaAds::Test>();
    }

    // Frames of `dt` until `seconds` of game time have passed.
    static void Advance(double seconds, float dt = 1.0f / 30.0f) {
        double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) {
            vexatest::SettleNetwork();
            engine::Engine::Frame(dt);
        }
    }

    static std::vector<Json> AdEvents(const platform::TraceCapture& trace) {
        std::vector<Json> out;
        for (const auto& e : trace.Find("gameanalytics", "NewAdEvent"))
            out.push_back(e.args);
        return out;
    }
};

TEST_F(BootstrapTest, OnlyTheEightServedRegionsStartTheClientAndEveryRegionIsReported) {
    struct Case {
        std::optional<std::string> region;
        bool served;
    };
    const std::vector<Case> cases{
        {"IN", true}, {"TH", true}, {"US", false}, {"in", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        std::string region = c.region.value_or("");
        SCOPED_TRACE("region '" + region + "'");
        engine::Engine::ResetForTests();
        VexaNativeAdsCore::Instance().ResetForTests();
        VexaAds::VexaNativeAdsManager::Instance().ResetForTests();
        SimpleMail<>::Instance().Remove("IniitAdsPage");
        SimpleMail<bool>::Instance().Remove("MainMoreMoneyState");
        Unwire();
        SetRegion(c.region);
        platform::TraceCapture trace;
        LogCapture log;
        VexaAds::Test* bootstrap = MakeBootstrap();

        Advance(9.9);
        EXPECT_EQ(log.Count("Track Region:"), 0);
        EXPECT_TRUE(AdEvents(trace).empty());
        Advance(0.2);
        EXPECT_EQ(log.Count(LogLevel::Info, "Track Region:" + region), 1);
        EXPECT_EQ(AdEvents(trace),
                  std::vector<Json>{
                      Json::array({"FailedShow", "OfferWall", "VexaDirect_" + region, "VexaNativeBanner"})});
        Advance(0.5);
        auto& core = VexaNativeAdsCore::Instance();
        if (c.served) {
            EXPECT_EQ(core.region, region);
            EXPECT_TRUE(core.isInit);
            EXPECT_TRUE(bootstrap->started());
            EXPECT_TRUE(PyrLog::pyrLog);
            EXPECT_TRUE(VexaAds::HttpHelper::Instance().httpLogError);
            auto lines = log.Lines();
            auto at = [&](const std::string& text) {
                return std::find_if(lines.begin(), lines.end(),
                                    [&](const auto& l) { return l.text == text; });
            };
            ASSERT_NE(at("Inited"), lines.end());
            EXPECT_EQ(std::next(at("Inited"))->text, "Loaded");
        } else {
            EXPECT_EQ(core.region, "");
            EXPECT_FALSE(core.isInit);
            EXPECT_FALSE(bootstrap->started());
            EXPECT_FALSE(PyrLog::pyrLog);
            EXPECT_EQ(log.Count("Inited"), 0);
            Advance(20);  // nothing more, ever
            EXPECT_FALSE(core.isInit);
            EXPECT_EQ(AdEvents(trace).size(), 1u);
        }
    }
}

TEST_F(BootstrapTest, AScenesListOfRegionsReplacesTheDefault) {
    SetRegion("US");
    LogCapture log;
    VexaAds::Test* bootstrap = MakeBootstrap({{"regions", {"US"}}});
    Advance(10.5);
    EXPECT_TRUE(bootstrap->started());
    EXPECT_EQ(VexaNativeAdsCore::Instance().region, "US");
}

TEST_F(BootstrapTest, TheMailBusIsPumpedLateInEveryFrameInAnUnservedRegion) {
    SetRegion("US");
    bool arrived = false;
    int64_t arrivedIn = -1;
    SimpleMail<int>::Instance().Register("bootstrap-probe", [&](int v) {
        arrived = v == 7;
        arrivedIn = engine::Time::frameCount();
    });
    engine::Object* host = engine::Object::Create("Poster");
    auto* poster = host->AddComponent<Poster>();
    poster->arrived = &arrived;
    MakeBootstrap();
    engine::Engine::Frame(1.0f / 90.0f);
    ASSERT_GE(poster->postedIn, 0);
    EXPECT_FALSE(poster->arrivedDuringUpdate);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(arrivedIn, poster->postedIn);  // the first frame already pumps

    // Long after the region was found unserved, a letter from another thread still arrives.
    Advance(12);
    arrived = false;
    std::thread([] { SimpleSendBox<int>::Instance().Push(MakeLetter<int>("bootstrap-probe", 7)); }).join();
    engine::Engine::Frame(1.0f / 90.0f);
    EXPECT_TRUE(arrived);
}

TEST_F(BootstrapTest, StandingTimeHoldsTheStart) {
    SetRegion("IN");
    LogCapture log;
    MakeBootstrap();
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 900; ++i)
        engine::Engine::Frame(1.0f / 30.0f);
    EXPECT_EQ(log.Count("Track Region:"), 0);
    EXPECT_FALSE(VexaNativeAdsCore::Instance().isInit);
    engine::Time::SetTimeScale(1);
}

TEST_F(BootstrapTest, BridgeFailuresEndTheStartWithAnErrorLine) {
    // The region helper missing: nothing is reported, nothing started.
    {
        SetRegion("IN");
        platform::Platform::EditConfig([](platform::PlatformConfig& c) {
            c.javaFaults = {{"com.tarnix.velko.track.TrackApiHelper", "", "no partner SDK"}};
        });
        platform::TraceCapture trace;
        LogCapture log;
        VexaAds::Test* bootstrap = MakeBootstrap();
        Advance(11);
        EXPECT_EQ(log.Count(LogLevel::Error, "no partner SDK"), 1);
        EXPECT_EQ(log.Count("Track Region:"), 0);
        EXPECT_TRUE(AdEvents(trace).empty());
        EXPECT_FALSE(bootstrap->started());
        EXPECT_EQ(VexaNativeAdsCore::Instance().region, "");
    }
    // The device facts failing inside the manager's start-up: the region is set and the logging connected,
    // but the client stays unready and the handlers unregistered.
    engine::Engine::ResetForTests();
    platform::Platform::EditConfig([](platform::PlatformConfig& c) {
        c.javaFaults = {{"com.corvanti.commontool.CommonTool", "", "no device facts"}};
    });
    LogCapture log;
    VexaAds::Test* bootstrap = MakeBootstrap();
    Advance(11);
    EXPECT_EQ(log.Count(LogLevel::Info, "Track Region:IN"), 1);
    EXPECT_GE(log.Count(LogLevel::Error, "no device facts"), 1);
    EXPECT_EQ(VexaNativeAdsCore::Instance().region, "IN");
    EXPECT_FALSE(VexaNativeAdsCore::Instance().isInit);
    EXPECT_TRUE(PyrLog::pyrLog);
    EXPECT_EQ(log.Count("Inited"), 0);
    EXPECT_FALSE(bootstrap->started());
    EXPECT_FALSE(SimpleMail<>::Instance().Has("IniitAdsPage"));
    EXPECT_FALSE(SimpleMail<bool>::Instance().Has("MainMoreMoneyState"));
}

TEST_F(BootstrapTest, AStartedClientRunsThePageRoutinesAndAnswersItsTwoLetters) {
    SetRegion("VN");
    LogCapture log;
    VexaAds::Test* bootstrap = MakeBootstrap();
    // Game time at which the error line `text` appears for the `n`-th time (frames of 1/90 s).
    auto timeOf = [&](const std::string& text, int n) {
        double end = engine::Time::timeAsDouble() + 20;
        while (log.Count(LogLevel::Error, text) < n && engine::Time::timeAsDouble() < end)
            engine::Engine::Frame(1.0f / 90.0f);
        return engine::Time::timeAsDouble();
    };
    double end = 12;
    while (!bootstrap->started() && engine::Time::timeAsDouble() < end)
        engine::Engine::Frame(1.0f / 90.0f);
    ASSERT_TRUE(bootstrap->started());
    const double started = engine::Time::timeAsDouble();
    const double award = timeOf("AwaitAward", 1);
    EXPECT_NEAR(award - started, 5.0, 0.03);
    const double more = timeOf("getMainShowMoreMoney", 1);
    EXPECT_NEAR(more - award, 10.0, 0.03);
    EXPECT_EQ(log.Count(LogLevel::Error, "AwaitAward"), 1);

    SimpleSendBox<bool>::Instance().Push(MakeLetter<bool>("MainMoreMoneyState", true));
    SimpleSendBox<>::Instance().Push(MakeLetter<>("IniitAdsPage"));
    engine::Engine::Frame(1.0f / 30.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "getMainState\xEF\xBC\x9ATrue"), 1);
    Advance(5.1);
    EXPECT_EQ(log.Count(LogLevel::Error, "AwaitAward"), 2);

    // The routines belong to the component: once it is gone a page letter starts nothing.
    engine::Destroy(&bootstrap->gameObject());
    engine::Engine::Frame(1.0f / 30.0f);
    SimpleSendBox<>::Instance().Push(MakeLetter<>("IniitAdsPage"));
    SimpleMailManager::Instance().Update();  // the bus's pump went with the component
    Advance(16);
    EXPECT_EQ(log.Count("AwaitAward"), 2);
    EXPECT_EQ(log.Count("getMainShowMoreMoney"), 1);
}

TEST_F(BootstrapTest, TestPingsGoOneAfterTheOtherAndTheSinglePingConnectsTheLogging) {
    std::atomic<int> inFlight{0}, most{0}, pings{0};
    std::string lastPage;
    std::mutex pageMutex;
    vexatest::LoopbackServer server;  // after what its handler uses: it stops first
    server.server().Get("/cpd/track/click/", [&](const httplib::Request& req, httplib::Response& res) {
        int now = ++inFlight;
        most = std::max(most.load(), now);
        ++pings;
        {
            std::lock_guard lock(pageMutex);
            lastPage = req.get_param_value("page");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --inFlight;
        res.set_content("clicked", "text/plain");
    });
    server.Start();
    SetRegion("US");
    VexaAds::Test* bootstrap = MakeBootstrap(
        {{"url", server.Url("/cpd/track/click/?sign=QUJD&networkId=$nt$&clientTime=$t$&page=$page$")}});
    LogCapture log;
    auto many = bootstrap->TestGetClikc();
    ASSERT_TRUE(RunTask(many, 30));
    many.Result();
    EXPECT_EQ(pings.load(), VexaAds::Test::kTestPings);
    EXPECT_EQ(most.load(), 1);
    {
        std::lock_guard lock(pageMutex);
        EXPECT_EQ(lastPage, "$page$\\\\");  // placeholders as they stand, and the two backslashes
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "clicked"), VexaAds::Test::kTestPings);
    EXPECT_FALSE(PyrLog::pyrLog);  // the many pings leave the logging as it was

    auto one = bootstrap->GetHttps();
    ASSERT_TRUE(RunTask(one));
    one.Result();
    EXPECT_EQ(pings.load(), VexaAds::Test::kTestPings + 1);
    EXPECT_TRUE(PyrLog::pyrLog);
    EXPECT_TRUE(VexaAds::HttpHelper::Instance().httpLog);
}

}  // namespace
