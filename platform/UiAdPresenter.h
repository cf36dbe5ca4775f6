#pragma once
// The stand-ins' ads drawn with the engine UI: a full-screen test ad with a close button (a rewarded one
// grants its reward once its countdown has run) and a banner strip at the bottom, on a canvas of its own
// above every other canvas, kept across scene loads. Main thread only.
//
// With autoClose (headless runs that take a screenshot) a full-screen ad also closes itself after the
// configured headlessAdSeconds, so a replay goes on.
#include <memory>
#include <string>

#include "engine/object/Object.h"
#include "platform/AdPresenter.h"

namespace engine::ui {
class Text;
}

namespace platform {

class UiAdPresenter : public AdPresenter {
public:
    static constexpr int kSortingOrder = 30000;
    // The strip is 1/6.4 of the canvas width high, as a phone banner of 320x50.
    static constexpr float kBannerAspect = 6.4f;

    explicit UiAdPresenter(bool autoClose = false)
        : autoClose_(autoClose), self_(std::make_shared<UiAdPresenter*>(this)) {}
    ~UiAdPresenter() override;
    UiAdPresenter(const UiAdPresenter&) = delete;
    UiAdPresenter& operator=(const UiAdPresenter&) = delete;

    void ShowFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks) override;
    void ShowBanner(bool visible) override;
    void Update(double now) override;

    // The close button: ends the ad (a rewarded ad closed before its countdown grants nothing).
    void Close();
    // A tap on the ad's card.
    void ClickAd();

    bool FullScreenOpen() const { return open_; }
    bool BannerVisible() const { return bannerVisible_; }
    bool RewardGranted() const { return granted_; }
    // The presenter's canvas object (built on first use), and its parts by name: "FullScreen",
    // "FullScreen/Close", "FullScreen/Card", "FullScreen/Countdown", "FullScreen/Title", "Banner".
    engine::Object* Root();
    engine::Object* Part(const std::string& path);

private:
    void Build();
    void RefreshCountdown(double now);

    bool autoClose_ = false;
    std::shared_ptr<UiAdPresenter*> self_;
    engine::Ref<engine::Object> root_;
    engine::Ref<engine::Object> fullScreen_;
    engine::Ref<engine::Object> banner_;
    engine::Ref<engine::ui::Text> title_, info_, countdown_;
    bool open_ = false;
    bool granted_ = false;
    bool bannerVisible_ = false;
    double openedAt_ = 0;
    double closeAfter_ = 0;
    FullScreenAd ad_;
    FullScreenCallbacks callbacks_;
};

}  // namespace platform
