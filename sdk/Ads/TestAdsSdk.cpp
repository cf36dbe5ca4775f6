/*
 * Shows placeholder ads in place of real ones: TestAdsSdk decides whether a request goes ahead and
 * forwards it to the current TestAdsView, while TestAdPlaceholders keeps the state to be drawn and
 * raises `changed` after altering it.
 */
#include "sdk/Ads/TestAdsSdk.h"

#include "engine/core/Log.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Scripts/UIAds.h"

namespace SDPackage {
namespace {

TestAdsView* View(const char* what) {
    TestAdsView* view = TestAdsView::Current();
    if (view == nullptr)
        engine::Log::Warning(std::string("TestAdsSdk: no debug overlay to show the test ") + what);
    return view;
}

}  // namespace

void TestAdPlaceholders::ShowTestBanner(bool show) {
    banner_ = show;
    changed.Invoke();
}

void TestAdPlaceholders::Open(FullScreen type) {
    // The open panel wins: a request made while another panel is up is dropped, not queued, and
    // `changed` is not raised.
    if (fullScreen_ != FullScreen::None) return;
    fullScreen_ = type;
    // The cast ties the enum's values to the cases of HintText: Reward is 2 and gives "This is a
    // test Reward".
    hint_ = HintText(static_cast<int>(type));
    changed.Invoke();
}

void TestAdPlaceholders::PressReward() {
    if (!rewardButtonVisible()) return;
    // The panel stays open after the grant; closing it is a separate step.
    AdsLogic::SendReward();
}

void TestAdPlaceholders::Close() {
    if (fullScreen_ == FullScreen::None) return;
    fullScreen_ = FullScreen::None;
    changed.Invoke();
}

std::string TestAdPlaceholders::HintText(int type) {
    switch (type) {
        case 1:
            return "This is a test Interstitial";
        case 2:
            return "This is a test Reward";
        case 3:
            return "This is a test AppOpen";
        default:
            return "";
    }
}

void TestAdsSdk::ShowAppOpen(bool forceShow) {
    // Asked before forceShow is looked at, so the check runs even for a call that will show
    // nothing.
    bool allowed = AdsLogic::AppOpenCheck();
    if (!allowed || !forceShow) return;
    if (auto* view = View("app-open ad")) view->ShowTestAppOpen();
}

void TestAdsSdk::ShowBanner() {
    if (AdsLogic::BannerCheck()) {
        UIAds::ActiveBtn.Invoke();
        if (auto* view = View("banner")) view->ShowTestBanner(true);
    } else {
        UIAds::NonActiveBtn.Invoke();
        // Reads Current directly because having no overlay is no problem when hiding, so no
        // warning is logged.
        if (auto* view = TestAdsView::Current()) view->ShowTestBanner(false);
    }
}

void TestAdsSdk::ShowReward() {
    if (auto* view = View("rewarded ad")) view->ShowTestReward();
}

void TestAdsSdk::ShowInterstitial() {
    if (!AdsLogic::InterstitialCheck()) return;
    if (auto* view = View("interstitial")) view->ShowTestInterstitial();
}

}  // namespace SDPackage
