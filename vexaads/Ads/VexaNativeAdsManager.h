#pragma once
// The native banner's presenter and the owner of the client's start-up: Init readies the exchange core;
// the loads and shows hand ads to the banner view by mail, fire the impression trackers 2 s after a show and
// report through five events. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Callback.h"
#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/routine/Task.h"
#include "engine/ui/Graphic.h"
#include "vexaads/Ads/AdsData.h"
#include "vexaads/Common/Singleton.h"

namespace VexaAds {

// What the manager needs of the banner's view component: whether the banner was hidden on request. The
// banner view implements it; a banner object is valid only with such a component.
class INativeAdsView {
public:
    virtual ~INativeAdsView() = default;
    virtual bool UnableShow() const = 0;
};

// Payloads of the banner's letters.
using MailAction = std::function<void()>;

class VexaNativeAdsManager : public Singleton<VexaNativeAdsManager> {
public:
    using InfoHandler = engine::Action<const std::string&, VexaAdsInfoPtr>;
    using ErrorHandler = engine::Action<const std::string&, VexaAdsErrorInfoPtr, VexaAdsInfoPtr>;

    static constexpr const char* kBannerTemplate = "Profabs/NativeAds";
    static constexpr const char* kTestReply = "TestJson/json";

    engine::Task<void> Init();
    engine::Task<void> LoadNativeAds();
    engine::Task<void> ProLoadNativeAds(std::shared_ptr<AdsData> data, int delay);
    engine::Task<bool> ShowNativeAds(std::shared_ptr<AdsData> data);
    void ShowNativeAds();
    engine::Task<engine::Object*> CreatNaticeAds(engine::Transform* parent);
    void SetCustomNativeAds(engine::Object* nativeAds);
    void SendNativeBanner(const std::string& title, engine::ui::SpritePtr sprite, const std::string& url,
                          std::shared_ptr<engine::Json> adm);
    engine::Task<bool> TestLoadLoaclData();
    engine::Task<void> TestLoadLoacldata2();

    void AddOnNativeAdsLoaded(InfoHandler h) { onNativeAdsLoaded.Add(std::move(h)); }
    void RemoveOnNativeAdsLoaded(const InfoHandler& h) { onNativeAdsLoaded.Remove(h); }
    void AddOnNativeAdsLoadFailed(ErrorHandler h);
    void RemoveOnNativeAdsLoadFailed(const ErrorHandler& h) { onNativeAdsLoadFailed.Remove(h); }
    void AddOnNativeAdsDisplayed(InfoHandler h) { onNativeAdsDisplayed.Add(std::move(h)); }
    void RemoveOnNativeAdsDisplayed(const InfoHandler& h) { onNativeAdsDisplayed.Remove(h); }
    void AddOnNativeAdsDisplayFailed(ErrorHandler h) { onNativeAdsDisplayFailed.Add(std::move(h)); }
    void RemoveOnNativeAdsDisplayFailed(const ErrorHandler& h) { onNativeAdsDisplayFailed.Remove(h); }
    void AddOnNativeAdsClicked(InfoHandler h) { onNativeAdsClicked.Add(std::move(h)); }
    void RemoveOnNativeAdsClicked(const InfoHandler& h) { onNativeAdsClicked.Remove(h); }

    engine::Object* BannerObject() const { return nativeAds.get(); }
    bool IsLoaded() const { return isLoaded; }
    // Test hook: forget the banner and the show state (the singleton lives for the whole process).
    void ResetForTests();

private:
    engine::Task<bool> LoadNativeAds_();
    engine::Task<bool> ProLoadNativeAds_(std::shared_ptr<AdsData> data);
    engine::Task<bool> ShowLoaded();
    void PostLoadOutcome(bool loaded);
    MailAction ShowEventAction() const;
    MailAction ClickReportAction();
    static engine::Task<void> RunClick(std::string url, std::shared_ptr<engine::Json> adm);
    static engine::Task<void> RunImpressions(std::shared_ptr<engine::Json> adm, MailAction then);
    using ErrorEvent = engine::Event<const std::string&, VexaAdsErrorInfoPtr, VexaAdsInfoPtr>;
    // Raises `event` (one of the manager's, which live as long as the process) 2 s later.
    static engine::Task<void> RaiseLater(ErrorEvent& event, std::string text, VexaAdsErrorInfoPtr error,
                                         VexaAdsInfoPtr info);
    // The banner view component on `banner`, or nullptr.
    static INativeAdsView* ViewOf(engine::Object* banner);
    bool BannerUnableShow() const;

    engine::Ref<engine::Object> nativeAds;
    std::string nativeAdsTemplet;  // the template's path, once it has been asked for
    engine::Event<const std::string&, VexaAdsInfoPtr> onNativeAdsLoaded;
    ErrorEvent onNativeAdsLoadFailed;
    engine::Event<const std::string&, VexaAdsInfoPtr> onNativeAdsDisplayed;
    ErrorEvent onNativeAdsDisplayFailed;
    engine::Event<const std::string&, VexaAdsInfoPtr> onNativeAdsClicked;
    std::shared_ptr<engine::Json> ss;
    bool isLoaded = false;
    int oldAdFlag = 0;
};

}  // namespace VexaAds
