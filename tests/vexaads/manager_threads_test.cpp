// The native banner manager with a stand-in banner view: mail to the view, shows, impression and click
// trackers over a loopback server, and the delayed failure events.
#include <gtest/gtest.h>

#include "VexaTestSupport.h"
#include "basespace/SimpleMail.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "platform/Trace.h"

namespace {

using engine::Json;
using engine::LogCapture;
using engine::LogLevel;
using VexaAds::AdsData;
using VexaAds::MailAction;
using VexaAds::VexaAdsErrorInfoPtr;
using VexaAds::VexaAdsInfoPtr;
using VexaAds::VexaNativeAdsManager;

// What the banner view needs to be for the manager.
class TestBannerView : public engine::Component, public VexaAds::INativeAdsView {
public:
    // Set by a test to make the view report that it cannot be shown.
    bool unableShow = false;
    bool UnableShow() const override { return unableShow; }
};

// What the fixture's mail handlers received last. The click action is stored and not run, so a
// test decides when the click happens, and loads counts deliveries so that a repeated one would
// show.
struct ViewMail {
    int loads = 0;
    std::string title;
    engine::ui::SpritePtr sprite;
    MailAction click;
    std::vector<MailAction> clickActions;
};

// Each manager event becomes one string in events, so a test can compare kind, text and order at
// once. The handlers capture the fixture itself, which is why the mail registrations are taken out
// again in TearDown.
class ManagerTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        // The view's registrations, fresh for each test (registries are process-wide).
        auto& load = SimpleMail<std::string, engine::ui::SpritePtr, MailAction>::Instance();
        // Registration keeps the first handler of a name, so a leftover one would block the new
        // handler and still point at an earlier test's fixture.
        load.Remove("NativeAdsLoad");
        load.Register("NativeAdsLoad",
                      [this](std::string title, engine::ui::SpritePtr sprite, MailAction click) {
                          ++view.loads;
                          view.title = std::move(title);
                          view.sprite = std::move(sprite);
                          view.click = std::move(click);
                      });
        SimpleMail<MailAction>::Instance().Remove("onNativeAdsClicked");
        SimpleMail<MailAction>::Instance().Register(
            "onNativeAdsClicked", [this](MailAction a) { view.clickActions.push_back(std::move(a)); });
        // Stands in for the platform's opener: the URL is only recorded, and true reports it as
        // opened.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto& m = VexaNativeAdsManager::Instance();
        m.AddOnNativeAdsLoaded(
            [this](const std::string& s, VexaAdsInfoPtr) { events.push_back("loaded:" + s); });
        m.AddOnNativeAdsLoadFailed([this](const std::string& s, VexaAdsErrorInfoPtr e, VexaAdsInfoPtr) {
            // The error part is added only when an error object came along, so a missing one gives
            // a shorter string and no null access.
            events.push_back("loadFailed:" + s + (e ? ":" + e->errorInof : ""));
        });
        m.AddOnNativeAdsDisplayed(
            [this](const std::string& s, VexaAdsInfoPtr) { events.push_back("displayed:" + s); });
        m.AddOnNativeAdsDisplayFailed([this](const std::string& s, VexaAdsErrorInfoPtr e, VexaAdsInfoPtr) {
            events.push_back("displayFailed:" + s + (e ? ":" + std::string(*e) : ""));
        });
        m.AddOnNativeAdsClicked(
            [this](const std::string& s, VexaAdsInfoPtr) { events.push_back("clicked:" + s); });
    }
    void TearDown() override {
        SimpleMail<std::string, engine::ui::SpritePtr, MailAction>::Instance().Remove("NativeAdsLoad");
        SimpleMail<MailAction>::Instance().Remove("onNativeAdsClicked");
        // This routine is registered by the manager while a test runs, not by SetUp. Left in
        // place, it would win over the one the next test's ad brings.
        SimpleMail<MailAction>::Instance().Remove("impTrackers");
        vexatest::VexaTest::TearDown();
    }

    // The 120 by 60 picture is what the sprite size is later compared with. The two endpoints
    // differ only in their path prefix, so the server's counts can tell which one was asked.
    void StartExchange(std::string img = "/img.png") {
        vexatest::ServeOneAdExchange(server, "Banner ad", img, "http://landing.test/x",
                                     vexatest::Png(120, 60, TempDir()));
        server.Start();
        WriteProperties(server.Url("/in"), server.Url("/sg"), "");
    }

    // The region is set before Init runs, so it is already in place when Init looks at the
    // settings.
    void InitManager() {
        VexaAds::VexaNativeAdsCore::Instance().region = "TH";
        auto init = VexaNativeAdsManager::Instance().Init();
        ASSERT_TRUE(RunTask(init));
        init.Result();
    }

    // The view component goes on before the object is handed over, because the manager refuses an
    // object without it. The activity is also settled first, so a later change of it comes from
    // the manager.
    engine::Object* Banner(bool active) {
        auto* object = engine::Object::Create("Banner");
        bannerView = object->AddComponent<TestBannerView>();
        object->SetActive(active);
        VexaNativeAdsManager::Instance().SetCustomNativeAds(object);
        return object;
    }

    // Frames with the mail pump late in each, as the bootstrap runs it.
    static bool Pumped(const std::function<bool()>& done, double realSeconds = 10) {
        // The pump runs inside the condition and ahead of done, so a letter delivered in this
        // frame can already satisfy the same check.
        return RunUntil(
            [&] {
                SimpleMailManager::Instance().Update();
                return done();
            },
            realSeconds);
    }
    // Runs a fixed stretch of game time: 200 frames of 1/90 s are about 2.2 s and 300 about 3.3 s,
    // both longer than the manager's 2 s delays.
    static void PumpFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Engine::Frame(1.0f / 90.0f);
            SimpleMailManager::Instance().Update();
        }
    }
    // Looking for the prefix at position 0 only makes this a starts-with test: "loaded:" does not
    // count a "loadFailed:" event.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events)
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    vexatest::LoopbackServer server;
    ViewMail view;
    // Points into the object made by Banner and owns nothing; null until Banner has been called.
    TestBannerView* bannerView = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> opened;
};

// No banner is set here, so the load fails inside the manager, with an error in the log at once
// and the event only later.
TEST_F(ManagerTest, ALoadWithoutABannerFailsAndTheFailureEventFollowsTwoSecondsAfterDelivery) {
    StartExchange();
    InitManager();
    InitManager();  // a second Init adds no second relay
    LogCapture log;
    auto load = VexaNativeAdsManager::Instance().LoadNativeAds();
    ASSERT_TRUE(RunTask(load));
    EXPECT_EQ(log.Count(LogLevel::Error, "Vexa native Ads not generated"), 1);
    PumpFrames(1);  // the letter is delivered; the relay waits 2 s of game time
    // Taken right after the frame that delivers the letter, so the measured span is the relay's
    // wait alone. The window of 1.95 to 2.1 s leaves room for whole frames of about 0.011 s.
    double delivered = engine::Time::time();
    ASSERT_TRUE(Pumped([&] { return Count("loadFailed:") > 0; }));
    EXPECT_GE(engine::Time::time() - delivered, 1.95);
    EXPECT_LE(engine::Time::time() - delivered, 2.1);
    EXPECT_EQ(events, std::vector<std::string>{"loadFailed:Ads Loaded Failed"});
    // Long enough for the delayed event of a second relay to arrive, had the second Init added
    // one.
    PumpFrames(200);
    EXPECT_EQ(Count("loadFailed:"), 1);
    // The missing banner is found before the exchange is asked for an ad.
    EXPECT_EQ(server.Count("/sg/union/v2/list"), 0);
}

TEST_F(ManagerTest, OnlyAFilledRecordIsShownAndTheSameFillOnlyOnce) {
    StartExchange();
    InitManager();
    auto& m = VexaNativeAdsManager::Instance();
    // A new record has flag 0, so the call is already finished with false when it returns; no
    // frame has to run.
    auto fresh = m.ShowNativeAds(std::make_shared<AdsData>());
    ASSERT_TRUE(fresh.IsDone());
    EXPECT_FALSE(fresh.Result());

    // Starts switched off, so that the preload can be seen to leave it off and the show to switch
    // it on.
    engine::Object* banner = Banner(false);
    auto data = std::make_shared<AdsData>();
    // Preloading fills the caller's record, sets its flag to 1 and raises the loaded event, but
    // does not touch the banner's activity.
    auto pre = m.ProLoadNativeAds(data, 0);
    ASSERT_TRUE(Pumped([&] { return pre.IsDone() && Count("loaded:") > 0; }));
    EXPECT_EQ(data->flag, 1);
    EXPECT_EQ(data->title, "Banner ad");
    EXPECT_FALSE(banner->activeSelf());

    platform::TraceCapture trace;
    // One frame is enough for the mail, the activation and the displayed event; the task itself
    // stays open until the trackers' wait is over.
    auto show = m.ShowNativeAds(data);
    PumpFrames(1);
    EXPECT_EQ(view.loads, 1);  // the view got the ad by mail
    EXPECT_EQ(view.title, "Banner ad");
    ASSERT_TRUE(view.sprite);
    EXPECT_EQ(view.sprite->size().x, 120);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(Count("displayed:Ads Displayed"), 1);
    EXPECT_EQ(server.Count("/imp1"), 0);  // trackers wait 2 s

    ASSERT_TRUE(Pumped([&] { return show.IsDone(); }));
    EXPECT_TRUE(show.Result());
    ASSERT_TRUE(Pumped([&] { return trace.Count("gameanalytics", "NewAdEvent") > 0; }));
    EXPECT_EQ(server.Count("/imp1"), 1);
    EXPECT_EQ(server.Count("/imp2"), 1);
    auto paths = server.Paths();
    // The positions of the first matches are compared. Both counts were found to be 1 just above,
    // so neither search ends at end().
    EXPECT_LT(std::find(paths.begin(), paths.end(), "/imp1"), std::find(paths.begin(), paths.end(), "/imp2"));
    EXPECT_EQ(trace.Find("gameanalytics", "NewAdEvent")[0].args,
              Json::array({"Show", "Banner", "VexaDirect", "VexaNativeBanner"}));

    // The record has been used up by the first show, so this one finishes at once with false. The
    // 300 frames that follow outlast the 2 s tracker delay, so an unchanged count means nothing
    // was scheduled.
    auto again = m.ShowNativeAds(data);
    ASSERT_TRUE(again.IsDone());
    EXPECT_FALSE(again.Result());
    PumpFrames(300);
    EXPECT_EQ(server.Count("/imp1"), 1);
    EXPECT_EQ(view.loads, 1);
}

TEST_F(ManagerTest, AHiddenBannerStillCountsAsDisplayedButStaysOff) {
    StartExchange();
    InitManager();
    engine::Object* banner = Banner(false);
    // The view's refusal affects only the activation: the show still returns true, raises the
    // displayed event and sends both trackers.
    bannerView->unableShow = true;
    auto data = std::make_shared<AdsData>();
    auto pre = VexaNativeAdsManager::Instance().ProLoadNativeAds(data, 0);
    ASSERT_TRUE(Pumped([&] { return pre.IsDone(); }));
    auto show = VexaNativeAdsManager::Instance().ShowNativeAds(data);
    ASSERT_TRUE(Pumped([&] { return show.IsDone() && server.Count("/imp2") == 1; }));
    EXPECT_TRUE(show.Result());
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(Count("displayed:Ads Displayed"), 1);
}

TEST_F(ManagerTest, ShowingWithoutALoadedAdReportsItOnlyWhileTheBannerIsOff) {
    InitManager();
    auto& m = VexaNativeAdsManager::Instance();
    LogCapture log;
    // With no banner object the message is "not generated"; with one that is off and has no ad,
    // below, it is "is not Loaded".
    m.ShowNativeAds();
    RunUntil([] { return true; });
    EXPECT_EQ(events,
              std::vector<std::string>{"displayFailed:Ads Display Failed:Vexa native ads not generated"});

    events.clear();
    engine::Object* banner = Banner(false);
    m.ShowNativeAds();
    // Compared without running a frame first, so this failure event has to be raised inside the
    // call.
    EXPECT_EQ(events,
              std::vector<std::string>{"displayFailed:Ads Display Failed:Vexa native ads is not Loaded"});
    // An active banner keeps the call silent, even though no ad has been loaded in this test.
    banner->SetActive(true);
    events.clear();
    m.ShowNativeAds();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Count(LogLevel::Info, "Show Native Ads1"), 2);
}

TEST_F(ManagerTest, TheAdsClickActionOpensTheTargetThenSendsTheClickTrackersInOrder) {
    StartExchange();
    InitManager();
    Banner(true);
    LogCapture log;
    auto load = VexaNativeAdsManager::Instance().LoadNativeAds();
    ASSERT_TRUE(Pumped([&] { return load.IsDone() && Count("loaded:") > 0; }));
    ASSERT_EQ(view.loads, 1);
    ASSERT_TRUE(view.click);
    EXPECT_TRUE(VexaNativeAdsManager::Instance().IsLoaded());

    // The target is opened inside the click action itself, as the check without a frame in between
    // shows, while the trackers need frames to go out.
    view.click();
    EXPECT_EQ(opened, std::vector<std::string>{"http://landing.test/x"});
    ASSERT_TRUE(Pumped([&] { return server.Count("/click2") == 1; }));
    // The server counts a request when it arrives, and the client logs the result after the reply.
    // A second wait is therefore needed before the log lines can be compared.
    RunUntil([&] { return log.Count("clickTracker Result: ") == 2; });
    EXPECT_EQ(
        log.Count(LogLevel::Info, "PyrLog:clickTracker Result: ok/click1    Url:   " + server.Url("/click1")),
        1);
    auto paths = server.Paths();
    EXPECT_LT(std::find(paths.begin(), paths.end(), "/click1"),
              std::find(paths.begin(), paths.end(), "/click2"));
}

TEST_F(ManagerTest, TheLatestAdsImpressionRoutineIsRegisteredAndAHandOverOfTheSameMarkupIsNoticed) {
    StartExchange();
    InitManager();
    auto& m = VexaNativeAdsManager::Instance();
    // The markup names a single tracker, so the number of requests equals the number of times a
    // registered routine ran.
    auto adm = std::make_shared<Json>(Json{{"native", {{"imptrackers", {server.Url("/imp1")}}}}});
    LogCapture log;
    m.SendNativeBanner("a", nullptr, "u", adm);
    EXPECT_EQ(log.Count("Get repetition JsonNode"), 0);
    m.SendNativeBanner("b", nullptr, "u", adm);
    EXPECT_EQ(log.Count("Get repetition JsonNode"), 1);
    // First-wins: the second ad's routine was refused, so firing runs the first one's trackers once.
    bool carried = false;
    // A letter addressed to "impTrackers" runs whichever routine holds that name. The letter's own
    // action sets carried, and by then the tracker request must have reached the server, since it
    // is counted right after the wait.
    SimpleSendBox<MailAction>::Instance().Push(
        MakeLetter<MailAction>("impTrackers", [&] { carried = true; }));
    ASSERT_TRUE(Pumped([&] { return carried; }));
    EXPECT_EQ(server.Count("/imp1"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "PyrLog: impTracker Url:   " + server.Url("/imp1")), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "PyrLog:impTracker result;ok/imp1   Url:  " + server.Url("/imp1")),
              1);
}

TEST_F(ManagerTest, ACustomBannerNeedsTheViewComponent) {
    LogCapture log;
    auto* plain = engine::Object::Create("Plain");
    VexaNativeAdsManager::Instance().SetCustomNativeAds(plain);
    // A refused object leaves the manager without a banner, and a valid one can still be set
    // afterwards.
    EXPECT_EQ(VexaNativeAdsManager::Instance().BannerObject(), nullptr);
    EXPECT_EQ(
        log.Count(
            LogLevel::Error,
            "Set a invalid CustomNativeAds,Please check if this nativeAds have 'VexaNativeAds' component"),
        1);
    engine::Object* banner = Banner(true);
    EXPECT_EQ(VexaNativeAdsManager::Instance().BannerObject(), banner);
}

TEST_F(ManagerTest, CreatingTheBannerFromItsTemplateHandsTheViewAClickReport) {
    // The banner template is read from the shipped assets, not from the test's own directory.
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    platform::TraceCapture trace;
    auto& m = VexaNativeAdsManager::Instance();
    auto create = m.CreatNaticeAds(nullptr);
    ASSERT_TRUE(RunTask(create));
    engine::Object* banner = create.Result();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->name(), "VexaNativeAds");
    // The second call finds the existing banner and returns it, yet still mails a click report to
    // the view.
    auto second = m.CreatNaticeAds(nullptr);
    ASSERT_TRUE(RunTask(second));
    EXPECT_EQ(second.Result(), banner);  // made once
    PumpFrames(1);
    ASSERT_EQ(view.clickActions.size(), 2u);  // one report per call
    // The view is expected to run this action when it is clicked; running it raises the clicked
    // event and the analytics event.
    view.clickActions[0]();
    EXPECT_EQ(events, std::vector<std::string>{"clicked:1"});
    EXPECT_EQ(trace.Find("gameanalytics", "NewAdEvent")[0].args,
              Json::array({"Clicked", "Banner", "VexaDirect", "VexaNativeBanner"}));
}

TEST_F(ManagerTest, TheCannedReplyLoaderHandsItsAdToTheView) {
    StartExchange();
    InitManager();  // the relays of the load outcome
    std::string img = server.Url("/img.png");
    // The reply is written at run time because the picture's URL contains the loopback server's
    // address. "adm" is JSON dumped into a string inside the outer JSON, so it has to be parsed a
    // second time.
    testsupport::WriteFile(
        TempDir() / "TestJson" / "json.json",
        engine::Dump(Json{
            {"seatbid",
             Json::array({Json{
                 {"bid",
                  Json::array({Json{
                      {"adm", engine::Dump(Json{
                                  {"native",
                                   {{"asset", Json::array({Json{{"required", 1},
                                                                {"title", {{"text", "Canned"}}},
                                                                {"img", {{"url", img}}}}})}}}})}}})}}})}}));
    // Without this a text loaded earlier under the same name could be returned in place of the
    // file just written.
    engine::Resources::ClearCache();
    Banner(false);
    LogCapture log;
    auto test = VexaNativeAdsManager::Instance().TestLoadLoacldata2();
    ASSERT_TRUE(Pumped([&] { return test.IsDone() && Count("loaded:") > 0; }));
    EXPECT_EQ(view.title, "Canned");
    ASSERT_TRUE(view.sprite);
    EXPECT_EQ(log.Count(LogLevel::Error, "Canned"), 1);  // the canned text itself, at error level
    // The canned reply takes the place of the exchange's answer, so only the picture is fetched
    // from the server.
    EXPECT_EQ(server.Count("/sg/union/v2/list"), 0);
}

}  // namespace
