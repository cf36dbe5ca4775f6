/*
 * Runs the developer overlay and the placeholder ads of the test backend. The first DebugManager
 * to wake becomes the owner and registers itself as the current TestAdsView; Start then finds
 * labels and buttons by name, and Update refreshes the two timers. Button handlers call the ad
 * facade, AdsLogic or the shared countdown, whereas the ShowTest calls arrive through the view
 * interface and instantiate templates under the overlay. TestFullScreen and TestBanner are the
 * components that set up those templates.
 */
#include "sdk/Scripts/DebugManager.h"

#include <cstdio>
#include <functional>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "platform/MobileAds.h"
#include "sdk/Ads/AdsInfoSetting.h"
#include "sdk/Ads/AdsLogic.h"
#include "sdk/Ads/AdsManager.h"
#include "sdk/Scripts/ForceInterstitialHelper.h"

namespace SDPackage {
namespace {

// Depth-first search below t; t itself is not tested. A child's whole subtree is searched before
// its next sibling, so with duplicate names a match deep under the first child wins over a direct
// second child.
engine::Transform* FindDeep(engine::Transform* t, const std::string& name) {
    if (t == nullptr) return nullptr;
    for (engine::Transform* c : t->children()) {
        if (c->gameObject().name() == name) return c;
        if (engine::Transform* found = FindDeep(c, name)) return found;
    }
    return nullptr;
}

// Returns null, after a warning, both when the object is missing and when it has no Text, so users
// of the result must check it.
engine::ui::Text* LabelIn(engine::Transform* t, const std::string& name) {
    engine::Transform* found = FindDeep(t, name);
    auto* label = found ? found->gameObject().GetComponent<engine::ui::Text>() : nullptr;
    if (label == nullptr) engine::Log::Warning("DebugManager: no text label named '" + name + "'");
    return label;
}

void OpenAdInspector(std::function<void(const std::optional<platform::admob::AdInspectorError>&)> onClosed) {
    // Catching here lets the caller carry on: OnClickFps still toggles its object when the
    // inspector fails to open.
    try {
        platform::admob::MobileAds::OpenAdInspector(std::move(onClosed));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("DebugManager: OpenAdInspector failed: ") + e.what());
    }
}

}  // namespace

std::string DebugManager::F1(float value) {
    // Even the largest float, with 39 digits before the point, fits in 64 bytes. 12.34 becomes
    // "12.3".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return buf;
}

std::string DebugManager::ProviderName(AdsPlatform platform) {
    switch (platform) {
        case AdsPlatform::Max:
            return "MAX";
        case AdsPlatform::TopOn:
            return "TopOn";
        case AdsPlatform::Admob:
            return "Admob";
        case AdsPlatform::IronSource:
            return "IronSource";
        // The empty name, which Overseas gets for example, makes OnClickDebugPanel leave the
        // provider label as it was.
        default:
            return "";
    }
}

void DebugManager::Awake() {
    // A second overlay destroys its own object and returns with owner_ still false. That flag
    // makes its Start, Update and OnDestroy do nothing, so the duplicate cannot clear the
    // registration of the live one.
    if (_instance && _instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = engine::Ref<DebugManager>(this);
    owner_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    TestAdsView::SetCurrent(this);
}

void DebugManager::OnDestroy() {
    if (!owner_) return;
    TestAdsView::ClearCurrent(this);
    _instance = nullptr;
}

void DebugManager::Start() {
    if (!owner_) return;
    if (engine::Application::isDebugBuild() && button) button->SetActive(true);
    engine::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    // The labels are looked up only under the fourth child of the first child, so reordering the
    // panel's hierarchy breaks this. Both child counts are checked before indexing; if the group
    // is missing, the label fields are not assigned here and later writes test them first.
    engine::Transform* timers = first && first->childCount() > 3 ? first->GetChild(3) : nullptr;
    if (timers == nullptr) {
        engine::Log::Warning("DebugManager: the panel's timer group is missing");
    } else {
        forceTimeText = LabelIn(timers, "ForceTime");
        forceCdText = LabelIn(timers, "ForceCd");
        interTimeText = LabelIn(timers, "InterTime");
        interCdText = LabelIn(timers, "InterCd");
    }
    Bind("DebugButton", &DebugManager::OnClickDebugPanel);
    // Opening and closing share one handler because it toggles on the panel's current state.
    Bind("CloseDebugPanel", &DebugManager::OnClickDebugPanel);
    Bind("RewardTest", &DebugManager::ShowReward);
    Bind("ForceTest", &DebugManager::Test);
    Bind("InterTest", &DebugManager::TestInterstitial);
    Bind("FpsSwitch", &DebugManager::OnClickFps);
    Bind("InspectorTest", &DebugManager::AddLevel);
}

void DebugManager::Bind(const char* buttonName, void (DebugManager::*handler)()) {
    engine::Transform* t = FindDeep(&transform(), buttonName);
    auto* b = t ? t->gameObject().GetComponent<engine::ui::Button>() : nullptr;
    // An absent button is ignored without a log line, unlike an absent label.
    if (b != nullptr) b->onClick.Add(engine::Bind(this, handler));
}

void DebugManager::Update() {
    if (!owner_) return;
    if (interTimeText) interTimeText->SetText(F1(AdsLogic::GetCurrentInterTimer()));
    // The shared countdown can run below zero while its interstitial request keeps being repeated,
    // so a negative value may show here.
    forceTime = ForceInterstitialHelper::GetTimer();
    if (forceTimeText) forceTimeText->SetText(F1(forceTime));
}

void DebugManager::OnClickDebugPanel() {
    if (!debugPanel) return;
    if (debugPanel->activeSelf()) {
        debugPanel->SetActive(false);
        return;
    }
    // Cool-downs and provider are read only at opening, before the panel appears; while it stays
    // open just the timers keep changing. Close and reopen it to see new values.
    forceCd = AdsInfoBase::Setting()->forceAdsCd;
    if (forceCdText) forceCdText->SetText(std::to_string(forceCd));
    interCd = AdsLogic::InterstitialCd();
    if (interCdText) interCdText->SetText(std::to_string(interCd));
    if (AdsManager* ads = AdsManager::Instance()) {
        std::string name = ProviderName(ads->platform);
        if (!name.empty() && AdsProvider) AdsProvider->SetText(name);
    }
    debugPanel->SetActive(true);
}

void DebugManager::OnClickFps() {
    // The inspector closes on the SDK's thread: only the log line is made there.
    OpenAdInspector([](const std::optional<platform::admob::AdInspectorError>& error) {
        engine::Log::Info("OpenAdInspector " + (error ? error->ToString() : std::string()));
    });
    if (fps) fps->SetActive(!fps->activeSelf());
}

void DebugManager::ShowReward() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) {
        engine::Log::Warning("DebugManager: no ad facade for a test reward");
        return;
    }
    // The reward may arrive after the overlay is gone, so the callback holds a Ref and tests it
    // instead of capturing a bare this.
    engine::Ref<DebugManager> self(this);
    ads->ShowReward(
        AdsRewardType::Test,
        [self] {
            if (self) self->RewardArrived();
        },
        false);
}

void DebugManager::RewardArrived() {
    if (!reward) return;
    // The label turns yellow for four seconds as the sign that the reward callback ran. The
    // delayed reset checks its own Ref, since the text may have been destroyed meanwhile.
    reward->color = engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    engine::Ref<engine::ui::Text> label = reward;
    Invoke(
        [label] {
            if (label) label->color = engine::Color::White();
        },
        4.0f);
}

void DebugManager::Test() {
    // Starts again from the full forceAdsCd, even if a countdown is already running.
    ForceInterstitialHelper::StartCountDown();
}

void DebugManager::TestInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
    // Stops the forced countdown, with or without a facade, so it does not request a second
    // interstitial after this one.
    ForceInterstitialHelper::StopCountDown();
}

void DebugManager::AddLevel() {
    engine::Log::Info("11111");
    AdsManager* ads = AdsManager::Instance();
    // Nothing opens without a facade or on Max; the other platforms all get the AdMob inspector.
    if (ads != nullptr && ads->platform != AdsPlatform::Max)
        OpenAdInspector([](const std::optional<platform::admob::AdInspectorError>&) {});
}

void DebugManager::ShowTestBanner(bool show) {
    if (!show) {
        if (_banner) engine::Destroy(_banner);
        // Clearing the reference lets the next show request create a new strip; hiding when none
        // exists does no harm.
        _banner = nullptr;
        return;
    }
    // One strip at a time: a second request keeps the one on screen.
    if (_banner) return;
    _banner = engine::Resources::Instantiate(kBannerTemplate, &transform());
    if (!_banner) engine::Log::Error("DebugManager: cannot make the test banner");
}

void DebugManager::OpenFullScreen(int type) {
    // A closed panel can still be referenced while its destruction is pending. It counts as gone,
    // so a new ad can open right away; a request made while a panel is really open is dropped.
    if (_fullScreen && !_fullScreen->isPendingDestroy()) return;
    engine::Object* panel = engine::Resources::Instantiate(kFullScreenTemplate, &transform());
    if (panel == nullptr) {
        engine::Log::Error("DebugManager: cannot make the test full-screen ad");
        return;
    }
    _fullScreen = panel;
    auto* content = panel->GetComponent<TestFullScreen>();
    // The component may sit on the template's root or deeper; the root is tried first.
    if (content == nullptr) content = panel->GetComponentInChildren<TestFullScreen>(true);
    if (content == nullptr) return;
    content->SetText(type);
    // Only type 2, the reward ad, gets the grant button; types 1 and 3 can just be closed.
    if (type == 2) content->OpenReward();
}

void TestFullScreen::OnEnable() {
    if (!close) return;
    // This runs at each enabling, so old handlers are cleared first; otherwise one click would
    // call CloseBtn several times.
    close->onClick.Clear();
    close->onClick.Add(engine::Bind(this, &TestFullScreen::CloseBtn));
}

void TestFullScreen::CloseBtn() {
    // Closing grants nothing: the reward is sent only by the reward button's own click.
    engine::Destroy(&gameObject());
}

void TestFullScreen::SetText(int type) {
    std::string text = TestAdPlaceholders::HintText(type);
    if (!text.empty() && hint) hint->SetText(text);
}

void TestFullScreen::OpenReward() {
    if (!reward) return;
    reward->gameObject().SetActive(true);
    reward->onClick.Clear();
    reward->onClick.Add([] { AdsLogic::SendReward(); });
}

void TestBanner::Start() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr) return;
    // The canvas's own width, so the strip keeps its shape on a scaled canvas.
    engine::Vec2 size = rect->parentSize();
    // Falls back to the screen width when the parent has no positive width. A width of 1080 gives
    // a strip 168.75 high.
    float width = size.x > 0 ? size.x : static_cast<float>(engine::Application::screenWidth());
    rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Vertical, width / 6.4f);
}

}  // namespace SDPackage
