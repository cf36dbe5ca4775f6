#pragma once
// The platform switch of the first scene: once the analytics SDK has delivered its remote config, it picks
// the ad platform from the A/B test and attaches the ad facade to its own object. One decision per run.
#include <string>

#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "sdk/Ads/AdsPlatform.h"

class SDKSwitcher : public engine::Component {
public:
    static void Describe(engine::Fields<SDKSwitcher>&) {}

    // The last A/B id and variant read from the analytics SDK.
    std::string _abTestingId;
    std::string _abTestingVariantId;

    // True once a decision ran in this process (with or without a facade).
    static bool Decided() { return decided_; }
    static void ResetForTests() { decided_ = false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine SwitchStart();
    void CheckAdsManagerAndCleanAll();
    void OnRemoteConfigsUpdated();
    void AttachFacade(AdsPlatform platform);

    int remoteConfigsSubscription_ = 0;
    static inline bool decided_ = false;
};
