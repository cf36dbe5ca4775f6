/*
 * Keeps one ad on screen through a chain of fire-and-forget coroutines that schedule each other.
 * Start leads through StartSequence to WaitForSecondsToShowVexaAds, which loads an ad, and the
 * load's result decides when that same method runs again. A tap joins the chain at the same
 * method, so timed and tapped refreshes share one path. _cts holds the newest wait and lets a
 * later call end an earlier one, while _cooldown only holds back taps. The object can be destroyed
 * during a wait, so the coroutines keep a Ref to it and test that before they touch members again.
 */
#include "vexaads/Adapter/IconAds.h"

#include <algorithm>
#include <cmath>

#include "basespace/PyrLog.h"
#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "platform/GameAnalytics.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/TargetOpener.h"
#include "vexaads/Common/Trackers.h"
#include "vexaads/Core/VexaNativeAdsCore.h"
#include "vexaads/Extra/IconController.h"

namespace VexaAds {

namespace {

// Compared with the scene's name both when an ad arrives and when the scene changes; the icon
// shows in this scene only.
constexpr const char* kGameScene = "GameScene";

}  // namespace

void IconAds::Describe(engine::Fields<IconAds>& f) {
    f.Add("pedestal", &IconAds::pedestal)
        .Add("icon", &IconAds::icon)
        .Add("adsButton", &IconAds::adsButton)
        .Add("fakeCloseButton", &IconAds::fakeCloseButton)
        .Add("iconController", &IconAds::iconController)
        .Add("cooldownTime", &IconAds::cooldownTime);
}

engine::Task<void> IconAds::ButtonCooldown::StartCooldownAsync() {
    // A second call during a cooldown returns at once and does not lengthen the one that is
    // running.
    if (isCoolingDown) co_return;
    auto keep = shared_from_this();  // the icon may go away during the wait
    isCoolingDown = true;
    // Whole milliseconds; a duration that is not a positive number cools down for no time at all.
    double ms = cooldownDuration > 0 && std::isfinite(cooldownDuration)
                    ? std::floor(std::min(static_cast<double>(cooldownDuration), 1.0e6) * 1000.0)
                    : 0.0;
    // For example, 1.2345 s becomes 1234 ms and then 1.234 s. Infinity fails the finite test above
    // and gives 0, not the cap of 1.0e6 s.
    float seconds = static_cast<float>(ms / 1000.0);
    co_await engine::Delay(seconds);
    isCoolingDown = false;
}

// Switches the icon, its stand and the reward counter together; a reference that is not set is
// skipped.
void IconAds::ShowIcon(bool shown) {
    if (engine::ui::Image* image = icon.get()) image->gameObject().SetActive(shown);
    if (engine::Object* stand = pedestal.get()) stand->SetActive(shown);
    // The reward counter promises coins for tapping the icon: without an icon it promises nothing.
    if (IconController* controller = iconController.get())
        if (engine::Object* bar = controller->counter.get()) bar->SetActive(shown);
}

void IconAds::Start() {
    engine::Log::Info("IconAds Start");
    _cts = std::make_shared<engine::CancellationTokenSource>();
    // The duration is copied here and is const in ButtonCooldown, so a later change of
    // cooldownTime does not affect it.
    _cooldown = std::make_shared<ButtonCooldown>(cooldownTime);
    ShowIcon(false);
    engine::Ref<IconAds> self(this);
    auto click = [self] {
        if (IconAds* me = self.get()) me->ClickRoutine().Forget("IconAds click");
    };
    if (engine::ui::Button* b = adsButton.get()) b->onClick.Add(click);
    // Both buttons run the same routine, so a tap on fakeCloseButton opens the ad's target too.
    if (engine::ui::Button* b = fakeCloseButton.get()) b->onClick.Add(click);
    // This shape is read once and gives Fit the ratio it compares creatives with; without a
    // RectTransform both numbers stay 0.
    if (auto* box = GetComponent<engine::ui::RectTransform>()) {
        engine::Vec2 size = box->size();
        width = size.x;
        height = size.y;
    }
    StartSequence().Forget("IconAds start");
}

engine::Task<void> IconAds::StartSequence() {
    engine::Ref<IconAds> self(this);
    co_await engine::Delay(5.0f);
    if (!self) co_return;
    WaitForSecondsToShowVexaAds(0).Forget("WaitForSecondsToShowVexaAds");
}

engine::Task<void> IconAds::WaitForSecondsToShowVexaAds(int duration) {
    engine::Ref<IconAds> self(this);
    engine::Log::Info("Prepare to refresh vexa ads.");
    // Cancelling before the source is replaced ends the older delay, so two timed refreshes do not
    // wait side by side. The token covers the delay only: a load that has already begun runs on.
    if (_cts) _cts->Cancel();
    auto source = std::make_shared<engine::CancellationTokenSource>();
    _cts = source;
    // With 0 the delay is skipped and the load starts straight away.
    if (duration >= 1) {
        try {
            co_await engine::Delay(static_cast<float>(duration), source->Token());
        } catch (const engine::OperationCanceled&) {
            co_return;  // a newer call took over
        }
        if (!self) co_return;
        engine::Log::Warning("Wait out of time(60s): Refresh new vexa ads to display.");
    }
    engine::Log::Info("Ready to refresh vexa ads.");
    std::shared_ptr<ButtonCooldown> cooldown = _cooldown;
    // The cooldown starts after the load has returned, which on failure includes its 3 s pause.
    co_await LoadInterActAds();
    if (!self || !cooldown) co_return;
    co_await cooldown->StartCooldownAsync();
}

engine::Task<void> IconAds::LoadInterActAds() {
    engine::Ref<IconAds> self(this);
    // The callback holds a Ref, not a bare pointer, because the answer may come after the icon is
    // gone.
    bool loaded = co_await VexaNativeAdsCore::Instance().LoadNativeAdsData(
        [self](const std::string& title, engine::ui::SpritePtr sprite, const std::string& url,
               std::shared_ptr<engine::Json> markup) {
            if (IconAds* me = self.get()) me->OnAdsLoaded(title, std::move(sprite), url, std::move(markup));
        },
        0);
    if (!self) co_return;
    if (loaded) {
        engine::Log::Info("Load111 Successful");
        // Not awaited: awaiting would hold up the caller's cooldown for the whole minute and nest
        // each round inside the one before.
        WaitForSecondsToShowVexaAds(60).Forget("WaitForSecondsToShowVexaAds");
        co_return;
    }
    // Without this pause, loads that fail quickly would follow each other in a tight loop.
    co_await engine::Delay(3.0f);
    if (!self) co_return;
    engine::Log::Info("Load111 Failed");
    WaitForSecondsToShowVexaAds(0).Forget("WaitForSecondsToShowVexaAds");
}

void IconAds::OnAdsLoaded(const std::string& title, engine::ui::SpritePtr image, const std::string& url,
                          std::shared_ptr<engine::Json> jsonnode) {
    (void)title;
    isLoaded_ = true;
    // An ad that arrives in another scene stays hidden; isLoaded_ lets OnSceneChanged show it
    // later.
    if (engine::SceneManager::GetActiveScene().name == kGameScene) ShowIcon(true);
    if (engine::ui::Image* picture = icon.get()) {
        picture->sprite = image;
        // A creative that did not download leaves the icon's size as it was.
        if (image) Fit(*image);
    }
    targetUrl = url;
    adm = jsonnode;
    SendImpressions(jsonnode).Forget("impTrackers");
}

// Resizes the icon to the creative's proportions, keeping one side of its current size. With a
// start box and icon of 200x100, a 300x100 creative is wider (3 against 2), so it keeps width 200
// and gets height 66.7; a 100x100 one keeps height 100 and gets width 100.
void IconAds::Fit(const engine::ui::Sprite& creative) {
    engine::ui::RectTransform* rt = icon ? icon->rectTransform() : nullptr;
    engine::Vec2 px = creative.size();
    // Written as !(x > 0) so that NaN is turned away along with zero and negative sizes, before
    // the divisions below.
    if (rt == nullptr || !(px.x > 0) || !(px.y > 0)) return;
    engine::Vec2 current = rt->size();
    bool wider = height > 0 ? px.x / px.y > width / height : true;
    engine::Vec2 size = wider ? engine::Vec2{current.x, current.x * px.y / px.x}
                              : engine::Vec2{current.y * px.x / px.y, current.y};
    rt->SetSizeDelta(size);
    rt->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, size.y);
}

// Calls the trackers one after another, each waiting for the last answer; no answer is logged as
// empty text. Being static and holding the markup itself, it does not need the icon to stay alive.
engine::Task<void> IconAds::SendImpressions(std::shared_ptr<engine::Json> markup) {
    for (const std::string& tracker : TrackerUrls(markup.get(), {"imptrackers"})) {
        engine::Log::Info("Url:   " + tracker);
        std::optional<std::string> answer = co_await HttpHelper::Instance().GetString(tracker);
        PyrLog::Log("impTracker result;" + engine::BodyExcerpt::Of(answer.value_or("")) +
                    "   Url:  " + tracker);
    }
}

engine::Task<void> IconAds::ClickRoutine() {
    engine::Ref<IconAds> self(this);
    engine::Log::Info("targetUrl:" + targetUrl);
    platform::GameAnalytics::NewAdEvent(platform::GAAdAction::Clicked, platform::GAAdType::OfferWall,
                                        VexaAdsName, "Icon");
    engine::Log::Info("Send Message To GameAnalytics For NewAdEvent Clicked");
    // Without a target only the analytics event above has been sent: no reward panel, trackers or
    // refresh follow.
    if (targetUrl.empty()) co_return;
    engine::Log::Info("targetUrl  1:" + targetUrl);
    TargetOpener::Open(targetUrl);
    if (IconController* timer = iconController.get(); timer != nullptr && timer->canReceiveAward)
        timer->OpenRewardPanel();
    // The target is already open by now, so slow trackers delay only the refresh.
    if (adm && !adm->is_null()) co_await SendClickTrackers(adm);
    if (!self) co_return;
    // Read after the trackers finish, so what counts is the cooldown at that moment, not at the
    // tap.
    if (_cooldown && _cooldown->IsCoolingDown()) {
        engine::Log::Info("Link refresh is cooling down...");
        co_return;
    }
    engine::Log::Info("Link start refresh!");
    WaitForSecondsToShowVexaAds(0).Forget("WaitForSecondsToShowVexaAds");
}

void IconAds::OnSceneChanged(engine::Scene& scene) {
    engine::Log::Info("Icon Scene Name :" + scene.name);
    if (scene.name == kGameScene) {
        engine::Log::Info("Icon Scene Load Level");
        if (isLoaded_) ShowIcon(true);
    } else {
        ShowIcon(false);
    }
}

}  // namespace VexaAds
