/*
 * Describes ten on/off flags to the serializer and holds their values; the component has no
 * behaviour of its own.
 */
#pragma once
// Which SDKs a scene says it carries; nothing reads the flags.
#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

class SDKHelper : public engine::Component {
public:
    static void Describe(engine::Fields<SDKHelper>& f) {
        // Each string must stay paired with its own member: it is the name the serializer is given
        // for that flag, so a new flag needs both a field below and an entry here.
        f.Add("maxSdk", &SDKHelper::maxSdk)
            .Add("topOnSdk", &SDKHelper::topOnSdk)
            .Add("admobSdk", &SDKHelper::admobSdk)
            .Add("ironSourceSdk", &SDKHelper::ironSourceSdk)
            .Add("beesSdk", &SDKHelper::beesSdk)
            .Add("overseaSdk", &SDKHelper::overseaSdk)
            .Add("gameAnalyticsSdk", &SDKHelper::gameAnalyticsSdk)
            .Add("adjustSdk", &SDKHelper::adjustSdk)
            .Add("firebaseSdk", &SDKHelper::firebaseSdk)
            .Add("facebookSdk", &SDKHelper::facebookSdk);
    }
    bool maxSdk = false;
    bool topOnSdk = false;
    bool admobSdk = false;
    bool ironSourceSdk = false;
    bool beesSdk = false;
    bool overseaSdk = false;
    bool gameAnalyticsSdk = false;
    bool adjustSdk = false;
    bool firebaseSdk = false;
    bool facebookSdk = false;
};
