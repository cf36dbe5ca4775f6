#pragma once
// A test screen whose buttons drive the ad facade directly. Buttons are bound by name when it starts:
// "ShoMediation", "ShowInterstitial", "ShowBanner", "ShowOpenApp".
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"

class AdsTest : public engine::Component {
public:
    static void Describe(engine::Fields<AdsTest>&) {}

    static constexpr const char* kBridgeClass = "com.corvanta.admob.overseasadsbridge.OverSeasAdsManager";

    void ShoMediation();
    void ShowInterstitial();
    void ShowBanner();
    void ShowOpenApp();

    // The facade as the log lines name it.
    static std::string FacadeText();

protected:
    void Start() override;

private:
    std::string unityPlayerClass_ = "com.unity3d.player.UnityPlayer";
};
