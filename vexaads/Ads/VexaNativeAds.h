#pragma once
// The native banner: a button-shaped panel with the ad's title and creative. Its content and click actions
// arrive by mail from the native banner manager; the manager switches it on when an ad is shown. Created
// hidden; kept across scene loads. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "vexaads/Ads/VexaNativeAdsManager.h"

namespace VexaAds {

class VexaNativeAds : public engine::Component, public INativeAdsView {
public:
    static void Describe(engine::Fields<VexaNativeAds>& f);

    bool autoInit = false;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Button> download;
    engine::Ref<engine::ui::Image> content;
    std::vector<MailAction> downloadCallback;
    MailAction downloadSingleCallback;
    bool unableShow = false;

    // Finds the parts (with autoInit) and registers the mail handlers.
    void Init();
    void LoadData(const std::string& title, engine::ui::SpritePtr image, MailAction downladCallback);
    void AddDownloadCallback(MailAction downladCallback);
    void HideBanner();
    void ResumeBanner();

    bool UnableShow() const override { return unableShow; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The banner's button: every collected click action in order, then the current ad's.
    void OnDownload();

    // Registries are first-wins: only what this view registered is removed when it goes.
    bool ownsLoad_ = false;
    bool ownsClicked_ = false;
};

}  // namespace VexaAds
