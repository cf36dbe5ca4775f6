#pragma once
// The client of the partner's ad exchange: start-up (settings asset, device facts), the bid request, and the
// load operations (post, bid choice, native markup, image, hand-over). Main thread; only transfers run
// elsewhere.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/json/Json.h"
#include "engine/routine/Task.h"
#include "engine/ui/Graphic.h"
#include "vexaads/Ads/AdsData.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/Singleton.h"
#include "vexaads/JsonTemplet/RequestJson.h"
#include "vexaads/StaticRecourse/VexaAdsPropertys.h"

namespace VexaAds {

// title, creative (or none), target url, parsed native markup.
using AdsCallback = std::function<void(const std::string& title, engine::ui::SpritePtr sprite,
                                       const std::string& url, std::shared_ptr<engine::Json> adm)>;

// A reply the client cannot read as an ad (no bid, no markup, no asset array) or a request it cannot build.
class VexaAdsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VexaNativeAdsCore : public Singleton<VexaNativeAdsCore> {
public:
    static constexpr const char* VexaAdsName = "Vexa";
    static constexpr const char* kListPath = "/union/v2/list";

    std::shared_ptr<VexaAdsPropertys> property;
    std::string region;
    bool isInit = false;
    std::optional<std::string> gaid;
    std::optional<std::string> GetUserAgent;
    std::optional<std::string> getSystemVersion;
    std::optional<std::string> getSystemModel;
    std::optional<std::string> getDeviceBrand;
    std::optional<std::string> getManufacturer;
    int currentAdIndex = 0;

    engine::Task<void> Init();
    engine::Task<void> LoadConfig();
    // Over the Java bridge, on the calling (main) thread; a bridge failure throws.
    void GetSystemInfo();
    // The bid request as JSON text. Fails for a missing asset, a slot index out of range or a bad region.
    engine::Task<std::string> GenerateJson(int targetIndex);

    // True when an ad was read and handed to `act`.
    engine::Task<bool> LoadNativeAdsData(AdsCallback act, int targetIndex);
    // True when `act` was filled (title, sprite, url, adm; flag + 1).
    engine::Task<bool> ProLoadNativeAdsData(std::shared_ptr<AdsData> act, int targetIndex);
    // Reads a whole reply given as text; no request.
    engine::Task<bool> TestVexaResponse(std::string response, AdsCallback act);

    // The region as an upper-case two-letter code; throws VexaAdsError for anything else.
    static std::string TwoLetterRegion(const std::string& region);
    // Full URL of the exchange for the core's region.
    std::string Endpoint() const;
    // Index of the chosen bid: highest price, the earliest on ties. -1 for no bids.
    static int ChooseBid(const engine::Json& bids);
    // 32 lower-case hex digits.
    static std::string NewId();
    // Test hook: forget the start-up (the singleton lives for the whole process).
    void ResetForTests();

private:
    enum class ReadMode { Load, Prefetch, Test };
    struct ReadAd {
        std::string title;
        engine::ui::SpritePtr sprite;
        std::string url;
        std::shared_ptr<engine::Json> adm;
    };
    // nullopt: the reply carries no ad (answer false). Throws VexaAdsError for an unreadable reply.
    engine::Task<std::optional<ReadAd>> ReadReply(std::string reply, ReadMode mode);
    void OnHttpError(const HttpError& error);
};

}  // namespace VexaAds
