#include "vexaads/Test.h"

#include <algorithm>
#include <exception>

#include "basespace/SimpleMail.h"
#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "platform/GameAnalytics.h"
#include "platform/java/AndroidJava.h"
#include "vexaads/Ads/VexaNativeAdsManager.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/LogManager.h"
#include "vexaads/Core/VexaNativeAdsCore.h"

namespace VexaAds {

namespace {

constexpr const char* kRegionClass = "com.tarnix.velko.track.TrackApiHelper";

// A stand-in for the exchange's signed click-tracking token: 1144 characters of the Base64 alphabet.
std::string TestToken() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string token;
    token.reserve(1144);
    for (size_t i = 0; i < 1144; ++i)
        token.push_back(alphabet[(i * 37 + 11) % 64]);
    return token;
}

}  // namespace

std::string Test::DefaultClickUrl() {
    return "https://click.exchange.vexa.invalid/cpd/track/click/?sign=" + TestToken() +
           "&networkId=$nt$&clientTime=$t$&click_area=$area$&event_type=$eveType$&page=$page$";
}

Test::Test()
    : regions{"IN", "ID", "MY", "PH", "TW", "RU", "TH", "VN"},
      data(std::make_shared<AdsData>()),
      url(DefaultClickUrl()) {}

void Test::Describe(engine::Fields<Test>& f) {
    f.Add("regions", &Test::regions).Add("url", &Test::url);
}

void Test::Start() {
    StartSequence(engine::Ref<Test>(this), regions, started_).Forget("VexaAds start");
}

void Test::LateUpdate() {
    SimpleMailManager::Instance().Update();
}

engine::Task<void> Test::StartSequence(engine::Ref<Test> self, std::vector<std::string> regions,
                                       std::shared_ptr<bool> started) {
    co_await engine::Delay(10.0f);
    std::string region;
    try {
        platform::AndroidJavaClass helper(kRegionClass);
        auto instance = helper.GetStatic<platform::AndroidJavaObject>("INSTANCE");
        region = instance.Call<std::optional<std::string>>("getRegion").value_or("");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Track Region failed: ") + e.what());
        co_return;
    }
    engine::Log::Info("Track Region:" + region);
    platform::GameAnalytics::NewAdEvent(platform::GAAdAction::FailedShow, platform::GAAdType::OfferWall,
                                        VexaCommonProperty::sdkName + "_" + region,
                                        VexaCommonProperty::adsBanner);
    if (std::find(regions.begin(), regions.end(), region) == regions.end()) co_return;
    VexaNativeAdsCore::Instance().region = region;
    LogManager::Instance().Init();
    try {
        co_await VexaNativeAdsManager::Instance().Init();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Vexa native ads start-up failed: ") + e.what());
        co_return;
    }
    engine::Log::Info("Inited");
    engine::Log::Info("Loaded");
    *started = true;
    // The page routines belong to the component; the handlers do nothing once it is gone.
    if (Test* me = self.get()) me->StartCoroutine(me->InitAdsPage());
    SimpleMail<>::Instance().Register("IniitAdsPage", [self] {
        if (Test* me = self.get()) me->InitAdsPageM();
    });
    SimpleMail<bool>::Instance().Register("MainMoreMoneyState", [](bool s) { OnMainMoreMoneyState(s); });
}

void Test::InitAdsPageM() {
    StartCoroutine(InitAdsPage());
}

engine::Routine Test::InitAdsPage() {
    co_await engine::WaitSeconds(5.0f);
    engine::Log::Error("AwaitAward");
    StartCoroutine(AwaitAward());
}

engine::Routine Test::AwaitAward() {
    co_await engine::WaitSeconds(10.0f);
    engine::Log::Error("getMainShowMoreMoney");
}

void Test::OnMainMoreMoneyState(bool s) {
    engine::Log::Error(std::string("getMainState\xEF\xBC\x9A") + (s ? "True" : "False"));
}

engine::Task<void> Test::RefreashBannerLoop(std::shared_ptr<AdsData> adsData) {
    std::shared_ptr<AdsData> prefetch = data;  // the loop outlives the component
    while (true) {
        bool shown = co_await VexaNativeAdsManager::Instance().ShowNativeAds(adsData);
        if (shown && adsData && adsData->flag == prefetch->flag)
            VexaNativeAdsManager::Instance().ProLoadNativeAds(prefetch, 0).Forget("ProLoadNativeAds");
        co_await engine::Delay(30.0f);
        engine::Log::Info("ShowBanner");
    }
}

engine::Task<void> Test::LoadAds() {
    co_await VexaNativeAdsManager::Instance().LoadNativeAds();
}

void Test::Load() {
    LoadAds().Forget("LoadAds");
}

engine::Task<void> Test::GetHttps() {
    LogManager::Instance().Init();
    std::optional<std::string> answer = co_await HttpHelper::Instance().GetString(url);
    engine::Log::Info(engine::BodyExcerpt::Of(answer.value_or("")));
}

engine::Task<void> Test::TestGetClikc() {
    std::string target = url + "\\\\";
    for (int i = 0; i < kTestPings; ++i) {
        std::optional<std::string> answer = co_await HttpHelper::Instance().GetString(target);
        engine::Log::Info(engine::BodyExcerpt::Of(answer.value_or("")));
    }
}

}  // namespace VexaAds
