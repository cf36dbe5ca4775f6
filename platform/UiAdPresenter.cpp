/*
 * Keeps the state of a full-screen ad and a banner, and mirrors it into a UI tree that is built on
 * first use. The show methods record the state first, then build or update the objects. Update,
 * fed with the same clock that stamped the opening, grants the reward and may close the ad; the
 * buttons lead to Close, ClickAd and the platform's banner click.
 */
#include "platform/UiAdPresenter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"

namespace platform {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;
namespace ui = engine::ui;

const Color kInk = Color::FromHex("#2B2838");

// On an axis where the two anchors differ, the size is added to the stretch between them, so a
// negative value insets the rectangle.
ui::RectTransform* Rect(Object* o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos) {
    auto* r = o->GetComponent<ui::RectTransform>();
    if (r == nullptr) r = o->AddComponent<ui::RectTransform>();
    r->SetPivot(pivot);
    r->SetPlacement(anchorMin, anchorMax, size, pos);
    return r;
}

// A child placed around the centre of the 1080x1920 full-screen picture.
Object* Centered(const char* name, Object* parent, Vec2 size, Vec2 pos) {
    Object* o = Object::Create(name, &parent->transform());
    Rect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, pos);
    return o;
}

ui::Image* AddImage(Object* o, const std::string& sprite) {
    auto* image = o->AddComponent<ui::Image>();
    if (!sprite.empty()) image->SetSprite(sprite);
    return image;
}

ui::Text* AddText(Object* o, int fontSize, Color color) {
    auto* text = o->AddComponent<ui::Text>();
    text->fontSize = fontSize;
    text->alignment = ui::TextAnchor::MiddleCenter;
    text->color = color;
    // Labels lie over the card, so they must not catch the taps meant for its button.
    text->raycastTarget = false;
    return text;
}

std::string Title(AdKind kind) {
    switch (kind) {
        case AdKind::Rewarded:
            return "Test rewarded ad";
        case AdKind::AppOpen:
            return "Test app-open ad";
        case AdKind::Interstitial:
            break;
    }
    return "Test interstitial ad";
}

}  // namespace

UiAdPresenter::~UiAdPresenter() {
    // The buttons may outlive the presenter (a test or the app puts another one in): they go quiet.
    self_.reset();
}

engine::Object* UiAdPresenter::Root() {
    if (!root_) Build();
    return root_.get();
}

// The path is relative to the canvas object. Builds the tree if needed and returns null when
// nothing matches.
engine::Object* UiAdPresenter::Part(const std::string& path) {
    engine::Transform* t = Root()->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Takes the active flags from bannerVisible_ and open_, so a tree built in the middle of a show
// call starts in the right state.
void UiAdPresenter::Build() {
    Object* root = Object::Create("AdPresenter");
    root->AddComponent<ui::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<ui::CanvasScaler>();
    // Ads may open in a scene without an event system; their buttons still need one.
    if (ui::EventSystem::current() == nullptr) root->AddComponent<ui::EventSystem>();
    engine::DontDestroyOnLoad(root);
    root_ = root;

    Object* banner = Object::Create("Banner", &root->transform());
    // Stretched along the bottom edge; at width 1080 the height is 1080 / 6.4 = 168.75.
    Rect(banner, {0, 0}, {1, 0}, {0.5f, 0}, {0, 1080.0f / kBannerAspect}, {0, 0});
    AddImage(banner, "sprites/ads/TestBanner");
    banner->AddComponent<ui::Button>()->onClick.Add([] { Platform::ClickBanner(); });
    Object* caption = Object::Create("Caption", &banner->transform());
    Rect(caption, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-300, 0}, {0, 0});
    AddText(caption, 44, kInk)->SetText("Test banner ad");
    banner->SetActive(bannerVisible_);
    banner_ = banner;

    Object* full = Object::Create("FullScreen", &root->transform());
    Rect(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddImage(full, "sprites/ads/TestFullScreen");  // takes every tap off the game below
    // The card of the picture spans 90..990 x 460..1460 (top-left origin): 900x1000 about the centre.
    Object* card = Centered("Card", full, {900, 1000}, {0, 0});
    // Zero alpha leaves the picture visible while the card still has an image for its button.
    AddImage(card, "")->color = Color{1, 1, 1, 0};
    // The handlers hold only a weak pointer. Once the destructor resets self_, lock() fails and a
    // tap does nothing.
    std::weak_ptr<UiAdPresenter*> self = self_;
    card->AddComponent<ui::Button>()->onClick.Add([self] {
        if (auto p = self.lock()) (*p)->ClickAd();
    });
    Object* title = Centered("Title", full, {800, 110}, {0, 150});
    title_ = AddText(title, 64, kInk);
    Object* info = Centered("Info", full, {800, 120}, {0, 30});
    info_ = AddText(info, 36, kInk);
    Object* countdown = Centered("Countdown", full, {800, 100}, {0, -200});
    countdown_ = AddText(countdown, 56, kInk);
    // In the picture's top-left coordinates the centre is (540 + 375, 960 - 425) = (915, 535), the
    // upper right corner of the card.
    Object* close = Centered("Close", full, {140, 140}, {375, 425});
    AddImage(close, "sprites/ui/BtnClose");
    close->AddComponent<ui::Button>()->onClick.Add([self] {
        if (auto p = self.lock()) (*p)->Close();
    });
    full->SetActive(open_);
    fullScreen_ = full;
}

void UiAdPresenter::ShowFullScreen(const FullScreenAd& ad, FullScreenCallbacks callbacks) {
    ad_ = ad;
    callbacks_ = std::move(callbacks);
    open_ = true;
    granted_ = false;
    openedAt_ = Scheduler::Now();
    // Read once at opening, so a later config change does not move the closing time of this ad.
    closeAfter_ = Platform::ReadConfig([](const PlatformConfig& c) { return c.headlessAdSeconds; });
    Root();
    if (title_) title_->SetText(Title(ad.kind));
    if (info_) info_->SetText(ad.sdk + "\n" + ad.adUnitId);
    RefreshCountdown(openedAt_);
    if (fullScreen_) fullScreen_->SetActive(true);
}

void UiAdPresenter::ShowBanner(bool visible) {
    bannerVisible_ = visible;
    Root();
    if (banner_) banner_->SetActive(visible);
}

void UiAdPresenter::Update(double now) {
    if (!open_) return;
    double shown = now - openedAt_;
    // The clock is a sum of frame times, so a 5 second countdown may be reached as 4.9999999999;
    // the small tolerance still counts that as done.
    if (ad_.kind == AdKind::Rewarded && !granted_ && shown + 1e-9 >= ad_.rewardCountdownSeconds) {
        // Set before the callback, so the reward is granted once per opening even if the callback
        // leads back here.
        granted_ = true;
        if (callbacks_.onRewardGranted) callbacks_.onRewardGranted();
    }
    RefreshCountdown(now);
    // Comes after the grant: when both times fall in one Update, the reward is given before the ad
    // closes.
    if (autoClose_ && shown + 1e-9 >= closeAfter_) Close();
}

void UiAdPresenter::RefreshCountdown(double now) {
    if (!countdown_) return;
    if (ad_.kind != AdKind::Rewarded) {
        countdown_->SetText("");
        return;
    }
    if (granted_) {
        countdown_->SetText("Reward granted");
        return;
    }
    // Rounded up: with a 5 second countdown and 1.2 seconds shown, 3.8 are left and the text says
    // 4. Late frames are held at 0.
    double left = ad_.rewardCountdownSeconds - (now - openedAt_);
    int seconds = engine::SafeToInt(std::ceil(left > 0 ? left : 0));
    countdown_->SetText("Reward in " + std::to_string(seconds) + " s");
}

void UiAdPresenter::Close() {
    if (!open_) return;
    open_ = false;
    if (fullScreen_) fullScreen_->SetActive(false);
    // Moved out before the call, so onClosed may open the next ad and its new callbacks are not
    // overwritten. open_ is already false, which makes a repeated Close do nothing.
    auto callbacks = std::move(callbacks_);
    callbacks_ = {};
    if (callbacks.onClosed) callbacks.onClosed();
}

void UiAdPresenter::ClickAd() {
    if (open_ && callbacks_.onClicked) callbacks_.onClicked();
}

}  // namespace platform
