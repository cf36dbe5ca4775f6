/*
 * Drives the presenter that draws simulated ads as engine UI, using injected taps and simulated
 * time. Use() installs a presenter, Open() shows a full-screen ad whose callbacks append to
 * events, and the tests compare that list to check both which callbacks ran and in what order.
 * They cover the reward countdown, taps kept away from the game below, the banner strip across a
 * scene load, closing without a tap and the removal of a presenter. The last test renders real
 * frames and inspects their pixels.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "platform/UiAdPresenter.h"
#include "support/SceneFixtures.h"

namespace {

using platform::AdKind;
using platform::UiAdPresenter;

class UiPresenter : public sdktest::SdkTest {
protected:
    // The platform gets the presenter that ads go through, while the test keeps its own reference
    // to look at the parts.
    void Use(bool autoClose = false) {
        presenter = std::make_shared<UiAdPresenter>(autoClose);
        platform::Platform::SetPresenter(presenter);
    }
    // The callbacks hold this fixture and write to events, so everything an ad reports ends up in
    // one ordered list.
    void Open(AdKind kind, double countdown) {
        platform::FullScreenAd ad;
        ad.kind = kind;
        ad.sdk = "admob";
        ad.adUnitId = "unit-1";
        ad.rewardCountdownSeconds = countdown;
        platform::FullScreenCallbacks cb;
        cb.onClicked = [this] { events.push_back("clicked"); };
        cb.onRewardGranted = [this] { events.push_back("reward"); };
        cb.onClosed = [this] { events.push_back("closed"); };
        presenter->ShowFullScreen(ad, std::move(cb));
    }
    engine::Rect RectOf(const std::string& part) {
        engine::Object* o = presenter->Part(part);
        EXPECT_NE(o, nullptr) << part;
        // A missing part is reported as a failure and gives an empty rectangle, so the test
        // carries on instead of crashing on a null object.
        return o ? o->GetComponent<engine::ui::RectTransform>()->screenRect() : engine::Rect{};
    }
    // Down and up at the same point make one click. The frames afterwards give the UI time to
    // handle it before the caller checks the result.
    void Tap(engine::Vec2 p) {
        engine::Input::InjectPointer(engine::PointerEventType::Down, p.x, p.y);
        engine::Input::InjectPointer(engine::PointerEventType::Up, p.x, p.y);
        RunFrames(2);
    }
    // Taps the middle of the part's rectangle on screen, so the tests do not depend on where the
    // layout puts it.
    void TapOn(const std::string& part) {
        engine::Rect r = RectOf(part);
        Tap({r.x + r.width / 2, r.y + r.height / 2});
    }
    std::string Countdown() {
        return presenter->Part("FullScreen/Countdown")->GetComponent<engine::ui::Text>()->text;
    }

    std::shared_ptr<UiAdPresenter> presenter;
    std::vector<std::string> events;
};

TEST_F(UiPresenter, RewardedAdClosedBeforeItsCountdownGrantsNothingAndAfterItGrantsOnce) {
    Use();
    Open(AdKind::Rewarded, 3.0);
    ASSERT_TRUE(presenter->Part("FullScreen")->activeInHierarchy());
    RunFrames(1);
    // The remaining time is rounded up. After one frame slightly less than 3 seconds are left and
    // the text still says 3; one second later slightly less than 2 are left and it says 2.
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    RunSeconds(1.0);
    EXPECT_EQ(Countdown(), "Reward in 2 s");
    TapOn("FullScreen/Close");
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(presenter->FullScreenOpen());
    EXPECT_FALSE(presenter->Part("FullScreen")->activeInHierarchy());
    RunSeconds(3.0);  // a closed ad grants nothing later
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));

    events.clear();
    Open(AdKind::Rewarded, 3.0);
    // 3.05 seconds is just past the countdown, so the reward has arrived without any tap.
    RunSeconds(3.05);
    EXPECT_EQ(events, (std::vector<std::string>{"reward"}));
    EXPECT_EQ(Countdown(), "Reward granted");
    EXPECT_TRUE(presenter->FullScreenOpen());  // stays until closed
    TapOn("FullScreen/Card");
    TapOn("FullScreen/Close");
    RunSeconds(0.5);
    // The tap on the card counts as a click and leaves the ad open. The reward stays a single
    // entry although the ad remained on screen after granting it.
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "clicked", "closed"}));
}

TEST_F(UiPresenter, InterstitialAndAppOpenNeverGrantARewardAndTakeTapsOffTheGameBelow) {
    Use();
    // A game canvas under the ad with a button over the whole screen.
    engine::Object* game = engine::Object::Create("GameCanvas");
    game->AddComponent<engine::ui::Canvas>();
    game->AddComponent<engine::ui::EventSystem>();
    engine::Object* cover = engine::Object::Create("Cover", &game->transform());
    auto* rect = cover->AddComponent<engine::ui::RectTransform>();
    rect->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    cover->AddComponent<engine::ui::Image>();
    int gameTaps = 0;
    cover->AddComponent<engine::ui::Button>()->onClick.Add([&gameTaps] { ++gameTaps; });
    // Shows first that the game's button does react at this spot. Without this, an unchanged count
    // under the ad would prove nothing.
    Tap({540, 960});
    ASSERT_EQ(gameTaps, 1);

    for (AdKind kind : {AdKind::Interstitial, AdKind::AppOpen}) {
        SCOPED_TRACE(platform::AdKindName(kind));
        events.clear();
        // The countdown of 0.5 seconds is far shorter than the 2 seconds that follow, so a reward
        // would have been granted if these kinds had one.
        Open(kind, 0.5);
        RunSeconds(2.0);
        EXPECT_EQ(Countdown(), "");
        // This tap hits neither the card nor the close button. It must not count as a click on the
        // ad, and it must not reach the game's button either.
        Tap({540, 200});  // the dark cover above the card
        TapOn("FullScreen/Card");
        TapOn("FullScreen/Close");
        EXPECT_EQ(events, (std::vector<std::string>{"clicked", "closed"}));
        EXPECT_EQ(gameTaps, 1);
    }
    // With the ad closed the same spot belongs to the game again, so the cover did not go on
    // swallowing taps.
    Tap({540, 960});
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(UiPresenter, BannerStripSitsAtTheBottomShowsAndHidesAndStaysAcrossSceneLoads) {
    Use();
    presenter->ShowBanner(true);
    RunFrames(1);
    ASSERT_TRUE(presenter->Part("Banner")->activeInHierarchy());
    engine::Rect r = RectOf("Banner");
    // y grows downward, so y + height is the lower edge and has to meet the bottom of the 1080 x
    // 1920 screen. The strip therefore starts at 1920 - 168.75 = 1751.25.
    EXPECT_NEAR(r.y + r.height, 1920.0f, 0.5f);
    EXPECT_NEAR(r.height, 168.75f, 0.5f);
    EXPECT_NEAR(r.width, 1080.0f, 0.5f);

    // The new scene holds nothing but "Thing", so a banner still present after the load was kept
    // by the presenter and not created by the scene.
    testsupport::WriteFile(TempDir() / "scenes/Next.json",
                           R"({"name": "Next", "objects": [{"name": "Thing"}]})");
    engine::Resources::SetRoot(TempDir().string());
    engine::SceneManager::SetBuildList({"scenes/Next"});
    engine::SceneManager::LoadScene(0);
    RunFrames(2);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Next");
    ASSERT_NE(presenter->Root(), nullptr);
    EXPECT_TRUE(presenter->Part("Banner")->activeInHierarchy());
    EXPECT_EQ(presenter->Root()->GetComponent<engine::ui::Canvas>()->sortingOrder,
              UiAdPresenter::kSortingOrder);

    presenter->ShowBanner(false);
    EXPECT_FALSE(presenter->BannerVisible());
    EXPECT_FALSE(presenter->Part("Banner")->activeInHierarchy());
}

TEST_F(UiPresenter, AutoCloseModeClosesAfterTheHeadlessTimeWithTheRewardBeforeTheClose) {
    // An ad stays up for 1.5 seconds in this mode and its reward is due after 0.5, so the reward
    // has to come first.
    ASSERT_TRUE(platform::Platform::Configure({{"headlessAdSeconds", 1.5}, {"rewardCountdownSeconds", 0.5}}));
    Use(/*autoClose=*/true);
    Open(AdKind::Rewarded, 0.5);
    // At 1.4 seconds the reward time has passed and the closing time has not. The further 0.2
    // brings the total to 1.6, just past the close.
    RunSeconds(1.4);
    EXPECT_EQ(events, (std::vector<std::string>{"reward"}));
    EXPECT_TRUE(presenter->FullScreenOpen());
    RunSeconds(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(presenter->Part("FullScreen")->activeInHierarchy());

    events.clear();
    Open(AdKind::Interstitial, 0.5);
    RunSeconds(1.6);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
}

TEST_F(UiPresenter, ButtonsOfAReplacedPresenterGoQuiet) {
    Use();
    Open(AdKind::Interstitial, 0);
    // The position is remembered now, because the presenter can no longer be asked for its parts
    // once it is gone.
    engine::Rect close = RectOf("FullScreen/Close");
    // The platform's reference and the test's own are both dropped before the tap, so a button
    // that still called back into the presenter would show up as an event.
    platform::Platform::SetPresenter(nullptr);
    presenter.reset();
    Tap({close.x + close.width / 2, close.y + close.height / 2});
    EXPECT_TRUE(events.empty());
}

// What a window shows: the ad covers the screen, the banner strip lies at the bottom.
TEST_F(UiPresenter, AdsAreDrawnOverTheGame) {
    // 540 x 960 is half of 1080 x 1920 in each direction, so the layout keeps its shape with a
    // quarter of the pixels.
    ASSERT_TRUE(engine::RenderDevice::Init(engine::RenderMode::Offscreen, 540, 960, "test"));
    engine::Application::SetScreenSize(540, 960);
    engine::RenderSystem::Install();
    // The canvases are drawn through this overlay; without it the pictures would show only the
    // cleared background.
    engine::RenderSystem::AddOverlay(100, [] { engine::ui::DrawCanvases(); });
    Use();
    presenter->ShowBanner(true);
    RunFrames(1);
    std::string bannerPng = std::string(PENROAD_BINARY_DIR) + "/ui-presenter-banner.png";
    // Running frames advances the game but the picture is rendered here on request, so the frame
    // has to be drawn before it is saved.
    engine::RenderSystem::RenderFrame();
    ASSERT_TRUE(engine::RenderDevice::SavePng(bannerPng));
    Open(AdKind::Rewarded, 3.0);
    RunFrames(1);
    std::string png = std::string(PENROAD_BINARY_DIR) + "/ui-presenter-rewarded.png";
    engine::RenderSystem::RenderFrame();
    ASSERT_TRUE(engine::RenderDevice::SavePng(png));
    // The checks below work on the saved PNG files, so the device can be closed first.
    engine::RenderDevice::Shutdown();

    auto banner = engine::Texture::LoadFile(bannerPng);
    auto shot = engine::Texture::LoadFile(png);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(shot, nullptr);
    // The strip's light grey (#E4E9F2) at the bottom; the camera's clear colour above it.
    EXPECT_TRUE(testsupport::Near(banner->PixelAt(270, 955), engine::Color::FromHex("#E4E9F2"), 0.1f));
    // The same grey must be absent well above the strip. Otherwise a picture filled with that one
    // colour would pass the check before.
    EXPECT_FALSE(testsupport::Near(banner->PixelAt(270, 400), engine::Color::FromHex("#E4E9F2"), 0.1f));
    // The dark cover of the full-screen ad above its card, and a light card in the middle.
    engine::Color cover = shot->PixelAt(270, 60);
    // The three channels run from 0 to 1 each, so pure white sums to 3. Below 1.2 counts as dark,
    // and the card's 2.2 or more as light.
    EXPECT_LT(cover.r + cover.g + cover.b, 1.2f);
    engine::Color card = shot->PixelAt(100, 480);
    EXPECT_GT(card.r + card.g + card.b, 2.2f);
}

}  // namespace
