/*
 * Carries an ad from the exchange core to the banner view and reports what became of it. In a
 * plain load the core calls back into SendNativeBanner, which mails title, sprite and click action
 * to the view and registers the ad's impression handler as "impTrackers". A show activates the
 * banner and, 2 s later, mails that handler, which calls the trackers and then reports the show.
 * Load outcomes also go by mail, to handlers that Init registers, so the load events depend on
 * Init having run. isLoaded links the halves: a successful load sets it and a show uses it up.
 */
#include "vexaads/Ads/VexaNativeAdsManager.h"

#include "basespace/PyrLog.h"
#include "basespace/SimpleMail.h"
#include "basespace/TypeName.h"
#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "engine/object/Transform.h"
#include "engine/resources/Resources.h"
#include "platform/GameAnalytics.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/TargetOpener.h"
#include "vexaads/Common/Trackers.h"
#include "vexaads/Core/VexaNativeAdsCore.h"

namespace VexaAds {

namespace {

using LoadMail = SimpleMail<std::string, engine::ui::SpritePtr, MailAction>;
using ActionMail = SimpleMail<MailAction>;
using InfoMail = SimpleMail<std::string, VexaAdsInfoPtr>;
using ErrorMail = SimpleMail<std::string, VexaAdsErrorInfoPtr, VexaAdsInfoPtr>;

}  // namespace

// Clears this object's own fields only; handlers already registered with the mailboxes stay, among
// them those from Init and the last ad's "impTrackers".
void VexaNativeAdsManager::ResetForTests() {
    nativeAds.Reset();
    nativeAdsTemplet.clear();
    onNativeAdsLoaded.Clear();
    onNativeAdsLoadFailed.Clear();
    onNativeAdsDisplayed.Clear();
    onNativeAdsDisplayFailed.Clear();
    onNativeAdsClicked.Clear();
    ss.reset();
    isLoaded = false;
    oldAdFlag = 0;
}

// An empty handler is not added. The log line names the event's type once it has a handler and
// ends after the colon otherwise.
void VexaNativeAdsManager::AddOnNativeAdsLoadFailed(ErrorHandler h) {
    if (h) onNativeAdsLoadFailed.Add(std::move(h));
    engine::Log::Info("onNativeAdsLoadFailed Event:" +
                      (onNativeAdsLoadFailed.Empty()
                           ? std::string()
                           : BaseSpace::TypeName<decltype(onNativeAdsLoadFailed)>()));
}

// The handlers are registered only after the core's own Init has finished. They capture this,
// which is sound because the singleton lives as long as the process. Loaded, displayed and clicked
// letters raise their event at once; the two failure letters go through RaiseLater.
engine::Task<void> VexaNativeAdsManager::Init() {
    co_await VexaNativeAdsCore::Instance().Init();
    InfoMail::Instance().Register("OnNativeAdsLoaded", [this](std::string text, VexaAdsInfoPtr info) {
        onNativeAdsLoaded.Invoke(text, std::move(info));
    });
    ErrorMail::Instance().Register(
        "OnNativeAdsLoadFailed", [this](std::string text, VexaAdsErrorInfoPtr error, VexaAdsInfoPtr info) {
            RaiseLater(onNativeAdsLoadFailed, std::move(text), std::move(error), std::move(info))
                .Forget("OnNativeAdsLoadFailed");
        });
    InfoMail::Instance().Register("OnNativeAdsDisplayed", [this](std::string text, VexaAdsInfoPtr info) {
        onNativeAdsDisplayed.Invoke(text, std::move(info));
    });
    ErrorMail::Instance().Register(
        "OnNativeAdsDisplayFailed", [this](std::string text, VexaAdsErrorInfoPtr error, VexaAdsInfoPtr info) {
            RaiseLater(onNativeAdsDisplayFailed, std::move(text), std::move(error), std::move(info))
                .Forget("OnNativeAdsDisplayFailed");
        });
    InfoMail::Instance().Register("OnNativeAdsClicked", [this](std::string text, VexaAdsInfoPtr info) {
        onNativeAdsClicked.Invoke(text, std::move(info));
    });
}

// The text, error and info are taken by value so that they live in the coroutine's frame across
// the delay; the mail handler that started it has returned by then. A listener that loads again on
// failure is thereby held back 2 s per attempt.
engine::Task<void> VexaNativeAdsManager::RaiseLater(ErrorEvent& event, std::string text,
                                                    VexaAdsErrorInfoPtr error, VexaAdsInfoPtr info) {
    co_await engine::Delay(2.0f);
    event.Invoke(text, std::move(error), std::move(info));
}

// The result goes out as a letter and the handlers from Init raise the event. The info and error
// arguments are null, so listeners must test them before use.
void VexaNativeAdsManager::PostLoadOutcome(bool loaded) {
    if (loaded) {
        SimpleSendBox<std::string, VexaAdsInfoPtr>::Instance().Push(
            MakeLetter<std::string, VexaAdsInfoPtr>("OnNativeAdsLoaded", "Ads Loaded", nullptr));
    } else {
        SimpleSendBox<std::string, VexaAdsErrorInfoPtr, VexaAdsInfoPtr>::Instance().Push(
            MakeLetter<std::string, VexaAdsErrorInfoPtr, VexaAdsInfoPtr>(
                "OnNativeAdsLoadFailed", "Ads Loaded Failed", nullptr, nullptr));
    }
}

// True once the core reports a loaded ad. isLoaded is cleared before anything can fail, so a
// failed load leaves nothing for ShowLoaded to show.
engine::Task<bool> VexaNativeAdsManager::LoadNativeAds_() {
    isLoaded = false;
    if (!nativeAds) {
        engine::Log::Error("Vexa native Ads not generated");
        co_return false;
    }
    // Registrations are first-wins, so the previous ad's handler must go before SendNativeBanner
    // registers the new one; otherwise the next show would report to the old ad's trackers.
    ActionMail::Instance().Remove("impTrackers");
    bool loaded = co_await VexaNativeAdsCore::Instance().LoadNativeAdsData(
        [this](const std::string& title, engine::ui::SpritePtr sprite, const std::string& url,
               std::shared_ptr<engine::Json> adm) {
            SendNativeBanner(title, std::move(sprite), url, std::move(adm));
        },
        0);
    if (!loaded) co_return false;
    isLoaded = true;
    // Tested again because the banner can change while the load is awaited. When it is already
    // active, the result, and with it the loaded letter, comes 2 s later.
    if (nativeAds && nativeAds->activeSelf()) co_await engine::Delay(2.0f);
    co_return true;
}

// The core gets the caller's data and no callback, so this method mails no ad to the view;
// ShowNativeAds(data) does that. isLoaded is not cleared first and keeps its earlier value when
// this call fails.
engine::Task<bool> VexaNativeAdsManager::ProLoadNativeAds_(std::shared_ptr<AdsData> data) {
    if (!nativeAds) {
        engine::Log::Error("Vexa native Ads not generated");
        co_return false;
    }
    ActionMail::Instance().Remove("impTrackers");
    bool loaded = co_await VexaNativeAdsCore::Instance().ProLoadNativeAdsData(std::move(data), 0);
    if (!loaded) co_return false;
    isLoaded = true;
    if (nativeAds && nativeAds->activeSelf()) co_await engine::Delay(2.0f);
    co_return true;
}

engine::Task<void> VexaNativeAdsManager::LoadNativeAds() {
    PostLoadOutcome(co_await LoadNativeAds_());
}

engine::Task<void> VexaNativeAdsManager::ProLoadNativeAds(std::shared_ptr<AdsData> data, int delay) {
    (void)delay;
    PostLoadOutcome(co_await ProLoadNativeAds_(std::move(data)));
}

// Built when a show is due but run by RunImpressions, after the last tracker has been tried.
MailAction VexaNativeAdsManager::ShowEventAction() const {
    return [] {
        platform::GameAnalytics::NewAdEvent(platform::GAAdAction::Show, platform::GAAdType::Banner,
                                            VexaCommonProperty::sdkName, VexaCommonProperty::adsBanner);
    };
}

// CreatNaticeAds mails this to the view as a click action. The event it raises carries the text
// "1" and a null info.
MailAction VexaNativeAdsManager::ClickReportAction() {
    return [this] {
        platform::GameAnalytics::NewAdEvent(platform::GAAdAction::Clicked, platform::GAAdType::Banner,
                                            VexaCommonProperty::sdkName, VexaCommonProperty::adsBanner);
        onNativeAdsClicked.Invoke("1", nullptr);
    };
}

// The target opens before the trackers are awaited, so a slow tracker does not hold the user up.
// Both parameters are by value because the frame outlives the call that started it.
engine::Task<void> VexaNativeAdsManager::RunClick(std::string url, std::shared_ptr<engine::Json> adm) {
    TargetOpener::Open(url);
    co_await SendClickTrackers(std::move(adm));
}

// Requests the trackers one at a time and runs `then` last. With three URLs of which the second
// gives no answer, the second is logged with an empty result, the third is still requested and
// `then` runs once. With no URLs `then` runs straight away.
engine::Task<void> VexaNativeAdsManager::RunImpressions(std::shared_ptr<engine::Json> adm, MailAction then) {
    // Points into the JSON that adm keeps alive, and serves only the log line.
    const engine::Json* native = Member(adm.get(), "native");
    PyrLog::Log("getImpReackers:  " +
                (native ? engine::BodyExcerpt::Of(engine::Dump(*native)) : std::string()));
    for (const auto& tracker : TrackerUrls(adm.get(), {"imptrackers"})) {
        PyrLog::Log(" impTracker Url:   " + tracker);
        std::optional<std::string> answer = co_await HttpHelper::Instance().GetString(tracker);
        PyrLog::Log("impTracker result;" + engine::BodyExcerpt::Of(answer.value_or("")) +
                    "   Url:  " + tracker);
    }
    if (then) then();
}

void VexaNativeAdsManager::SendNativeBanner(const std::string& title, engine::ui::SpritePtr sprite,
                                            const std::string& url, std::shared_ptr<engine::Json> adm) {
    // Compares pointers, not content, and only logs: the ad is sent either way. ss starts out
    // null, so a null adm on the first call also counts as a repetition.
    if (ss == adm) engine::Log::Info("Get repetition JsonNode");
    ss = adm;
    // The action holds its own copy of the URL and a share of the JSON, so a click works however
    // long after the load it comes.
    MailAction click = [url, adm] { RunClick(url, adm).Forget("clickTrackers"); };
    SimpleSendBox<std::string, engine::ui::SpritePtr, MailAction>::Instance().Push(
        MakeLetter<std::string, engine::ui::SpritePtr, MailAction>("NativeAdsLoad", title, std::move(sprite),
                                                                   std::move(click)));
    // Nothing is requested yet: the handler waits for a show to mail "impTrackers", and `then` is
    // the action that letter carries.
    ActionMail::Instance().Register("impTrackers", [adm](MailAction then) {
        RunImpressions(adm, std::move(then)).Forget("impTrackers");
    });
}

// The cast looks for the interface, so any component that implements it will do, and the first
// match is taken.
INativeAdsView* VexaNativeAdsManager::ViewOf(engine::Object* banner) {
    if (banner == nullptr) return nullptr;
    for (auto* component : banner->GetComponents<engine::Component>())
        if (auto* view = dynamic_cast<INativeAdsView*>(component)) return view;
    return nullptr;
}

// With no banner, or no view on it, the answer is false, so only a view that says so keeps the
// banner from being switched on.
bool VexaNativeAdsManager::BannerUnableShow() const {
    INativeAdsView* view = ViewOf(nativeAds.get());
    return view != nullptr && view->UnableShow();
}

// True only when a load was waiting to be shown. Without one, an inactive banner raises the
// failure event, while a banner that is already active gives false and no event.
engine::Task<bool> VexaNativeAdsManager::ShowLoaded() {
    if (!nativeAds) {
        PyrLog::LogError("Vexa native ads not generated");
        onNativeAdsDisplayFailed.Invoke("Ads Display Failed",
                                        std::make_shared<VexaAdsErrorInfo>("Vexa native ads not generated"),
                                        nullptr);
        co_return false;
    }
    engine::Log::Info("Show Native Ads1");
    if (isLoaded) {
        engine::Log::Info("Show Native Ads2");
        if (!BannerUnableShow()) nativeAds->SetActive(true);
        onNativeAdsDisplayed.Invoke("Ads Displayed", nullptr);
        // One load allows one show. Clearing this before the delay keeps a second call within
        // those 2 s from showing and counting the same ad again.
        isLoaded = false;
        co_await engine::Delay(2.0f);
        SimpleSendBox<MailAction>::Instance().Push(MakeLetter<MailAction>("impTrackers", ShowEventAction()));
        co_return true;
    }
    if (!nativeAds->activeSelf()) {
        PyrLog::LogError("Vexa native ads is not Loaded");
        onNativeAdsDisplayFailed.Invoke("Ads Display Failed",
                                        std::make_shared<VexaAdsErrorInfo>("Vexa native ads is not Loaded"),
                                        nullptr);
    }
    co_return false;
}

// The flag tells ads apart: after a reset, flags 5, 5, 6 in turn let the first and third through
// and refuse the second. oldAdFlag starts at 0, so a first record with flag 0 is refused as well.
engine::Task<bool> VexaNativeAdsManager::ShowNativeAds(std::shared_ptr<AdsData> data) {
    if (!data || data->flag == oldAdFlag) co_return false;
    oldAdFlag = data->flag;
    SendNativeBanner(data->title, data->sprite, data->url, data->adm);
    engine::Log::Info("Show Native Ads");
    bool shown = co_await ShowLoaded();
    co_return shown;
}

// Returns without waiting for the show, so the outcome reaches the caller only through the display
// events.
void VexaNativeAdsManager::ShowNativeAds() {
    engine::Log::Info("Show Native Ads");
    ShowLoaded().Forget("ShowNativeAds");
}

engine::Task<engine::Object*> VexaNativeAdsManager::CreatNaticeAds(engine::Transform* parent) {
    engine::Ref<engine::Transform> parentRef(parent);
    if (nativeAdsTemplet.empty()) nativeAdsTemplet = kBannerTemplate;
    if (!nativeAds) {
        engine::Object* holder =
            co_await engine::Resources::InstantiateAsync(nativeAdsTemplet, parentRef.get());
        // The banner is the holder's first child, so shows switch that child on and ViewOf
        // searches its components, not the holder's. A template without children is logged and
        // leaves nativeAds empty, and the task then returns null.
        engine::Transform* first = holder != nullptr && holder->transform().childCount() > 0
                                       ? holder->transform().GetChild(0)
                                       : nullptr;
        if (first != nullptr) {
            nativeAds = &first->gameObject();
        } else if (holder != nullptr) {
            engine::Log::Error("Vexa native ads template \"" + nativeAdsTemplet + "\" has no banner child");
        }
    }
    SimpleSendBox<MailAction>::Instance().Push(
        MakeLetter<MailAction>("onNativeAdsClicked", ClickReportAction()));
    co_return nativeAds.get();
}

// ViewOf gives nullptr for a null banner too, so null is refused like an object without a view,
// and the earlier banner stays in place.
void VexaNativeAdsManager::SetCustomNativeAds(engine::Object* banner) {
    if (ViewOf(banner) == nullptr) {
        engine::Log::Error(
            "Set a invalid CustomNativeAds,Please check if this nativeAds have 'VexaNativeAds' component");
        return;
    }
    nativeAds = banner;
}

// Runs the reply text stored at kTestReply through the core. A missing asset becomes an empty
// text, which is still passed on when a banner exists.
engine::Task<bool> VexaNativeAdsManager::TestLoadLoaclData() {
    auto asset = engine::Resources::LoadText(kTestReply);
    std::string text = asset ? asset->text : std::string();
    engine::Log::Error(text);
    if (!nativeAds) {
        engine::Log::Error("Vexa native Ads not generated");
        co_return false;
    }
    ActionMail::Instance().Remove("impTrackers");
    bool loaded = co_await VexaNativeAdsCore::Instance().TestVexaResponse(
        text, [this](const std::string& title, engine::ui::SpritePtr sprite, const std::string& url,
                     std::shared_ptr<engine::Json> adm) {
            SendNativeBanner(title, std::move(sprite), url, std::move(adm));
        });
    if (!loaded) co_return false;
    isLoaded = true;
    // An active banner counts as shown at once: the load is used up here and the trackers are
    // mailed after 2 s, without going through ShowLoaded.
    if (nativeAds && nativeAds->activeSelf()) {
        isLoaded = false;
        co_await engine::Delay(2.0f);
        SimpleSendBox<MailAction>::Instance().Push(MakeLetter<MailAction>("impTrackers", ShowEventAction()));
    }
    co_return true;
}

engine::Task<void> VexaNativeAdsManager::TestLoadLoacldata2() {
    PostLoadOutcome(co_await TestLoadLoaclData());
}

}  // namespace VexaAds
