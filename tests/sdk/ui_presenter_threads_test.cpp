/*
 * Drives ads from load to close through the engine's UI and checks what their callbacks and the
 * trace report. The fixture gives the platform a new presenter for each test. A test loads an ad,
 * runs frames, taps a named part of the presenter and reads atomics set by the callbacks. The
 * helpers that run frames end with WaitIdle, so that worker-side effects are waited for before the
 * assertions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "SdkFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "platform/MobileAds.h"
#include "platform/UiAdPresenter.h"

namespace {

namespace admob = platform::admob;

class UiPresenterThreads : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        presenter = std::make_shared<platform::UiAdPresenter>();
        platform::Platform::SetPresenter(presenter);
    }
    // Frames run first and the wait follows, so work that those frames start is waited for too.
    void Frames(double seconds) {
        RunSeconds(seconds);
        platform::Platform::WaitIdle();
    }
    // Press and release both go in before a frame runs, at the centre of the part's rectangle: x
    // 100 with width 40 gives 120.
    void TapOn(const std::string& part) {
        engine::Rect r = presenter->Part(part)->GetComponent<engine::ui::RectTransform>()->screenRect();
        engine::Input::InjectPointer(engine::PointerEventType::Down, r.x + r.width / 2, r.y + r.height / 2);
        engine::Input::InjectPointer(engine::PointerEventType::Up, r.x + r.width / 2, r.y + r.height / 2);
        RunFrames(2);
        platform::Platform::WaitIdle();
    }
    std::shared_ptr<admob::RewardedAd> LoadRewarded() {
        // The callback holds these locals by reference, so it has to run before this method
        // returns. The result stays null when no ad arrives, which callers must check.
        std::mutex m;
        std::shared_ptr<admob::RewardedAd> loaded;
        admob::RewardedAd::Load(
            "reward-unit", admob::AdRequest{},
            [&](std::shared_ptr<admob::RewardedAd> ad, std::optional<admob::LoadAdError>) {
                std::lock_guard lock(m);
                loaded = std::move(ad);
            });
        Frames(1.0);
        std::lock_guard lock(m);
        return loaded;
    }
    std::shared_ptr<platform::UiAdPresenter> presenter;
};

TEST_F(UiPresenterThreads, RewardedStandInAdEarnsItsRewardOnlyWhenClosedAfterTheCountdown) {
    ASSERT_TRUE(platform::Platform::Configure({{"rewardCountdownSeconds", 2.0}}));
    struct Case {
        double shownSeconds;
        int rewards;
    };
    // With a countdown of 2.0 s, closing after 0.5 s pays nothing, and closing after 2.3 s pays
    // once.
    for (const Case& c : {Case{0.5, 0}, Case{2.3, 1}}) {
        SCOPED_TRACE(c.shownSeconds);
        // Counts are per case: without this, the second pass would find the first pass's "Closed"
        // as well.
        trace.Clear();
        auto ad = LoadRewarded();
        ASSERT_NE(ad, nullptr);
        // Atomic, because callbacks may run off the test's thread; the reward is expected on
        // "worker".
        std::atomic<int> earned{0};
        std::atomic<bool> closed{false};
        ad->OnAdFullScreenContentClosed.Add([&closed] { closed = true; });
        ad->Show([&earned](const admob::Reward&) { ++earned; });
        ASSERT_TRUE(presenter->FullScreenOpen());
        Frames(c.shownSeconds);
        TapOn("FullScreen/Close");
        Frames(0.1);
        EXPECT_TRUE(closed.load());
        EXPECT_EQ(earned.load(), c.rewards);
        EXPECT_EQ(trace.Count("presenter", "RewardGranted"), c.rewards);
        EXPECT_EQ(trace.Count("presenter", "Closed"), 1);
        EXPECT_EQ(trace.Count("admob", "RewardedAd.OnUserEarnedReward"), c.rewards);
        for (const auto& e : trace.Find("admob", "RewardedAd.OnUserEarnedReward"))
            EXPECT_EQ(e.thread, "worker");
    }
}

TEST_F(UiPresenterThreads, BannerViewShowsTheStripAndATapOnItIsTheBannersClick) {
    auto view =
        admob::BannerView::Create("banner-unit", admob::AdSize::IABBanner(), admob::AdPosition::Bottom);
    std::atomic<int> clicks{0};
    view->OnAdClicked.Add([&clicks] { ++clicks; });
    view->LoadAd(admob::AdRequest{});
    Frames(1.0);
    ASSERT_TRUE(presenter->BannerVisible());
    EXPECT_TRUE(presenter->Part("Banner")->activeInHierarchy());
    TapOn("Banner");
    Frames(0.1);
    EXPECT_EQ(clicks.load(), 1);
    EXPECT_EQ(trace.Count("presenter", "BannerClicked"), 1);
    view->Hide();
    Frames(0.1);
    EXPECT_FALSE(presenter->BannerVisible());
    EXPECT_FALSE(presenter->Part("Banner")->activeInHierarchy());
    view->Destroy();
}

}  // namespace
