#pragma once
// The one screen the stand-ins' ads share: at most one full-screen ad at a time and one banner strip, handed
// to the presenter on the main thread. Used by the ad stand-ins only.
#include <cstdint>
#include <functional>

#include "platform/AdPresenter.h"
#include "platform/PlatformConfig.h"

namespace platform::detail {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// The configured fill of one format, read now.
AdFormatConfig FormatConfig(AdFormat format);

class AdStage {
public:
    // Any thread. False (and nothing shown) when a full-screen ad is already open. The presenter gets the ad
    // on the main thread (at once when called there, else at the next Update); the callbacks run on the main
    // thread, each at most once, reward only before close, and not at all after a reset. `onShown` runs on
    // the main thread just before the presenter gets the ad, so "opened" always goes out before "closed".
    static bool BeginFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks,
                                std::function<void()> onShown = {});
    static bool FullScreenOpen();

    // Any thread. Each banner (a view or a bridge's banner) is a source; the strip shows while any is
    // visible.
    static uint64_t NewBannerSource();
    static void SetBannerVisible(uint64_t source, bool visible, std::function<void()> onClicked = {});
    static void RemoveBannerSource(uint64_t source);
    static bool BannerVisible();
    // A tap on the strip goes to the source shown most recently.
    static void ClickBanner();

    static void Reset();
};

}  // namespace platform::detail
