#pragma once
// The client's settings asset, resource "Vexa Ads Propertys": the exchange's slot ids, the app's id and
// package, and where the exchange and the IP echo service live (base URLs, scheme included).
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace VexaAds {

struct VexaAdsPropertys {
    static constexpr const char* kResourcePath = "Vexa Ads Propertys";

    std::vector<std::string> targetId;
    std::string appId;
    std::string appName;
    std::string bundle;
    std::string indiaEndpoint;      // base URL of the exchange for region "IN"
    std::string singaporeEndpoint;  // base URL of the exchange for every other region
    std::string ipEchoUrl;          // base URL of the plain-text IP echo service

    ENGINE_JSON_RECORD(VexaAdsPropertys, targetId, appId, appName, bundle, indiaEndpoint, singaporeEndpoint,
                       ipEchoUrl)
};

// The same fields with a single slot id; nothing loads it.
struct VexaAdsProperty {
    std::string targetId;
    std::string appId;
    std::string appName;
    std::string bundle;
    ENGINE_JSON_RECORD(VexaAdsProperty, targetId, appId, appName, bundle)
};

}  // namespace VexaAds
