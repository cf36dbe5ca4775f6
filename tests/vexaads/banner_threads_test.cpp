// The native banner end to end: the manager prefetches an ad from a loopback exchange, hands it to the real
// banner view by mail and shows it; the view shows the title and creative, and a tap on it reports the click,
// opens the target and fires the click trackers.
#include <gtest/gtest.h>

#include "VexaTestSupport.h"
#include "basespace/SimpleMail.h"
#include "engine/json/Json.h"
#include "engine/ui/Ui.h"
#include "platform/Trace.h"
#include "vexaads/Ads/VexaNativeAds.h"

namespace {

using engine::Json;
using engine::LogCapture;
using VexaAds::AdsData;
using VexaAds::MailAction;
using VexaAds::VexaAdsInfoPtr;
using VexaAds::VexaNativeAds;
using VexaAds::VexaNativeAdsManager;

class BannerTest : public vexatest::VexaTest {
protected:
    void SetUp() override {
        vexatest::VexaTest::SetUp();
        Forget();
        engine::Input::ResetForTests();
        engine::Input::SetSdlPumping(false);
        engine::Input::Install();
        engine::Object::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        VexaNativeAdsManager::Instance().AddOnNativeAdsDisplayed(
            [this](const std::string& s, VexaAdsInfoPtr) { events.push_back("displayed:" + s); });
        VexaNativeAdsManager::Instance().AddOnNativeAdsClicked(
            [this](const std::string& s, VexaAdsInfoPtr) { events.push_back("clicked:" + s); });
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        Forget();
        vexatest::VexaTest::TearDown();
    }
    static void Forget() {
        SimpleMail<std::string, engine::ui::SpritePtr, MailAction>::Instance().Remove("NativeAdsLoad");
        SimpleMail<MailAction>::Instance().Remove("onNativeAdsClicked");
        SimpleMail<MailAction>::Instance().Remove("impTrackers");
        SimpleMail<>::Instance().Remove("HideBanner");
        SimpleMail<>::Instance().Remove("ResumeBanner");
    }

    void StartExchange() {
        vexatest::ServeOneAdExchange(server, "Pen Racer 2", "/img.png", "https://store.test/pen-racer-2",
                                     vexatest::Png(300, 100, TempDir()));
        server.Start();
        // The game's store, for the banner template, with the settings asset pointing here.
        vexatest::UseGameAssetsWithProperties(TempDir() / "assets", server.Url("/in"), server.Url("/sg"), "");
    }

    // Frames with the mail pump late in each, as the bootstrap runs it.
    static bool Pumped(const std::function<bool()>& done, double realSeconds = 10) {
        return RunUntil(
            [&] {
                SimpleMailManager::Instance().Update();
                return done();
            },
            realSeconds);
    }

    vexatest::LoopbackServer server;
    std::vector<std::string> opened;
    std::vector<std::string> events;
};

TEST_F(BannerTest, APrefetchedAdIsShownOnTheBannerAndATapOnItReportsOpensAndTracks) {
    StartExchange();
    auto& m = VexaNativeAdsManager::Instance();
    VexaAds::VexaNativeAdsCore::Instance().region = "TH";
    auto init = m.Init();
    ASSERT_TRUE(RunTask(init));
    init.Result();
    auto create = m.CreatNaticeAds(nullptr);
    ASSERT_TRUE(RunTask(create));
    engine::Object* banner = create.Result();
    ASSERT_NE(banner, nullptr);
    auto* view = banner->GetComponent<VexaNativeAds>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(banner->activeSelf());

    auto data = std::make_shared<AdsData>();
    auto prefetch = m.ProLoadNativeAds(data, 0);
    ASSERT_TRUE(Pumped([&] { return prefetch.IsDone(); }));
    EXPECT_EQ(data->flag, 1);
    EXPECT_EQ(view->title->text, "");  // a prefetch hands nothing to the banner

    platform::TraceCapture trace;
    auto show = m.ShowNativeAds(data);
    ASSERT_TRUE(Pumped([&] { return view->title->text == "Pen Racer 2"; }));
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(view->content->sprite, data->sprite);
    EXPECT_EQ(view->content->rectTransform()->size().x, view->content->rectTransform()->size().y * 3);
    EXPECT_EQ(events, std::vector<std::string>{"displayed:Ads Displayed"});
    EXPECT_EQ(server.Count("/imp1"), 0);  // after the banner has been up for 2 s

    ASSERT_TRUE(Pumped([&] { return show.IsDone() && server.Count("/imp2") == 1; }));
    EXPECT_TRUE(show.Result());
    EXPECT_EQ(server.Count("/imp1"), 1);
    ASSERT_TRUE(Pumped([&] { return trace.Count("gameanalytics", "NewAdEvent") == 1; }));
    EXPECT_EQ(trace.Find("gameanalytics", "NewAdEvent")[0].args,
              Json::array({"Show", "Banner", "VexaDirect", "VexaNativeBanner"}));

    trace.Clear();
    events.clear();
    vexatest::TapUi(*view);
    EXPECT_EQ(events, std::vector<std::string>{"clicked:1"});
    EXPECT_EQ(trace.Find("gameanalytics", "NewAdEvent").at(0).args,
              Json::array({"Clicked", "Banner", "VexaDirect", "VexaNativeBanner"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/pen-racer-2"});
    ASSERT_TRUE(Pumped([&] { return server.Count("/click2") == 1; }));
    EXPECT_EQ(server.Count("/click1"), 1);

    // Hidden on request, the next ad still counts as shown and sends its trackers, but the banner stays off.
    SimpleSendBox<>::Instance().Push(MakeLetter<>("HideBanner"));
    auto next = m.ProLoadNativeAds(data, 0);
    ASSERT_TRUE(Pumped([&] { return next.IsDone(); }));
    EXPECT_FALSE(banner->activeSelf());
    events.clear();
    auto again = m.ShowNativeAds(data);
    ASSERT_TRUE(Pumped([&] { return again.IsDone() && server.Count("/imp2") == 2; }));
    EXPECT_TRUE(again.Result());
    EXPECT_EQ(events, std::vector<std::string>{"displayed:Ads Displayed"});
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(server.Count("/click1"), 1);
}

}  // namespace
