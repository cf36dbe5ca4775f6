#pragma once
// Starts the native-ad client and drives its mail bus. When it starts it waits 10 s, asks the partner's
// tracking class for the device's region and reports it; only for a served region does it hand the region to
// the exchange core, connect the package's logging and initialise the native banner manager, which readies
// the core for the icon ad and the banner alike. Late in every frame, in every region, it pumps the mail bus
// (it is the bus's only pump). The other public operations are banner and test operations for scene controls.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"
#include "vexaads/Ads/AdsData.h"

namespace VexaAds {

class Test : public engine::Component {
public:
    static void Describe(engine::Fields<Test>& f);

    Test();

    std::vector<std::string> regions;

    void InitAdsPageM();
    // Shows `adsData`, prefetches the next ad into the component's own record when that was the one shown,
    // waits 30 s and goes again; never ends by itself.
    engine::Task<void> RefreashBannerLoop(std::shared_ptr<AdsData> adsData);
    engine::Task<void> LoadAds();
    void Load();
    // One GET of the click-tracking test URL, with the package's logging connected.
    engine::Task<void> GetHttps();
    // 46 GETs of the click-tracking test URL, one after the other.
    engine::Task<void> TestGetClikc();
    void ShowAds() {}

    // The record the banner loop prefetches into.
    const std::shared_ptr<AdsData>& prefetch() const { return data; }
    // The finished start sequence (false while it runs, and when it ended early).
    bool started() const { return *started_; }

    static constexpr int kTestPings = 46;
    // The click-tracking test URL: the exchange's click-tracking host and a signed token are test
    // configuration; the scene may set another.
    static std::string DefaultClickUrl();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Not bound to the component: once begun it runs to its end.
    static engine::Task<void> StartSequence(engine::Ref<Test> self, std::vector<std::string> regions,
                                            std::shared_ptr<bool> started);
    engine::Routine InitAdsPage();
    engine::Routine AwaitAward();
    static void OnMainMoreMoneyState(bool s);

    std::shared_ptr<AdsData> data;
    std::string url;
    std::shared_ptr<bool> started_ = std::make_shared<bool>(false);
};

}  // namespace VexaAds
