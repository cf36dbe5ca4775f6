/*
 * Turns a bid request into an ad ready to show. Init loads the settings and the device facts; a
 * load then builds the endpoint and the JSON body, posts them and gives the reply to ReadReply,
 * which picks a bid, parses the markup held as text inside it, finds the target link and awaits
 * the image. LoadNativeAdsData hands the ad to a callback, ProLoadNativeAdsData writes it into a
 * shared record, and TestVexaResponse reads a given text without a request. The region must be set
 * before a load, because both the endpoint and the body depend on it.
 */
#include "vexaads/Core/VexaNativeAdsCore.h"

#include <cctype>
#include <climits>
#include <random>

#include "engine/app/Application.h"
#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/AdvertisingId.h"
#include "platform/GameAnalytics.h"
#include "platform/java/AndroidJava.h"
#include "vexaads/Common/NetWorkTool.h"

namespace VexaAds {

namespace {

using platform::GAAdAction;
using platform::GAAdError;
using platform::GAAdType;
using platform::GameAnalytics;

constexpr const char* kIconPlacement = "Icon";

// A member that exists and is not null.
const engine::Json* Present(const engine::Json& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return nullptr;
    return &*it;
}

// The text of a value as the reader sees it: a string as itself, a number or bool as its JSON text, anything
// missing or structured as "".
std::string TextOf(const engine::Json* node) {
    if (node == nullptr) return "";
    if (node->is_string()) return node->get<std::string>();
    if (node->is_number() || node->is_boolean()) return engine::Dump(*node);
    return "";
}

// A price may come as a number or as text. Text counts if the whole of it is a finite number:
// "1.5" gives 1.5, while "1.5 USD", "inf" and "" give 0, so such a bid loses to any positive
// price. std::stod throws on text it cannot read, hence the empty catch.
double PriceOf(const engine::Json& bid) {
    const engine::Json* price = Present(bid, "price");
    if (price == nullptr) return 0;
    if (price->is_number()) return price->get<double>();
    if (price->is_string()) {
        const std::string& text = price->get_ref<const std::string&>();
        try {
            size_t used = 0;
            double v = std::stod(text, &used);
            if (used == text.size() && std::isfinite(v)) return v;
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// Accepts 1 and 1.0, but neither true nor the text "1".
bool IsNumberOne(const engine::Json* node) {
    return node != nullptr && node->is_number() && node->get<double>() == 1.0;
}

std::string Optional(const std::optional<std::string>& v) {
    return v.value_or("");
}

// Logs before throwing, so the reason is on record even where a caller turns the exception into
// false. Because it never returns, code after a check may use the checked pointer.
[[noreturn]] void Reject(const std::string& why) {
    engine::Log::Error("Vexa reply rejected: " + why);
    throw VexaAdsError(why);
}

}  // namespace

void VexaNativeAdsCore::ResetForTests() {
    property.reset();
    region.clear();
    isInit = false;
    gaid = GetUserAgent = getSystemVersion = getSystemModel = getDeviceBrand = getManufacturer = std::nullopt;
}

engine::Task<void> VexaNativeAdsCore::Init() {
    co_await LoadConfig();
}

engine::Task<void> VexaNativeAdsCore::LoadConfig() {
    co_await engine::NextFrame{};
    // A missing asset does not stop the start-up: isInit still becomes true, and Endpoint and
    // GenerateJson throw later when they need the settings.
    property = engine::Resources::LoadSettings<VexaAdsPropertys>(VexaAdsPropertys::kResourcePath);
    if (property) NetWorkTool::SetEchoBaseUrl(property->ipEchoUrl);
    GetSystemInfo();
    engine::Log::Info("gaid:" + platform::AdvertisingId::Mask(Optional(gaid)));
    engine::Log::Info("GetUserAgent:" + Optional(GetUserAgent));
    engine::Log::Info("getSystemVersion:" + Optional(getSystemVersion));
    engine::Log::Info("getSystemModel:" + Optional(getSystemModel));
    engine::Log::Info("getDeviceBrand:" + Optional(getDeviceBrand));
    engine::Log::Info("getManufacturer:" + Optional(getManufacturer));
    // Set last, so an exception from the Java bridge leaves it false and both load operations
    // answer false without sending a request.
    isInit = true;
}

void VexaNativeAdsCore::GetSystemInfo() {
    platform::AndroidJavaClass player(platform::kPlayerClass);
    auto activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
    platform::AndroidJavaClass tool("com.corvanti.commontool.CommonTool");
    gaid = tool.CallStatic<std::optional<std::string>>("getGAID", activity);
    GetUserAgent = tool.CallStatic<std::optional<std::string>>("GetUserAgent");
    // Holds what getSDKVersion returns, whatever the field's name suggests; GenerateJson sends it
    // as the device's osv.
    getSystemVersion = tool.CallStatic<std::optional<std::string>>("getSDKVersion");
    getSystemModel = tool.CallStatic<std::optional<std::string>>("getSystemModel");
    getDeviceBrand = tool.CallStatic<std::optional<std::string>>("getDeviceBrand");
    getManufacturer = tool.CallStatic<std::optional<std::string>>("getManufacturer");
}

std::string VexaNativeAdsCore::TwoLetterRegion(const std::string& region) {
    // The casts matter: std::isalpha is undefined for a negative char, which a non-ASCII byte can
    // be. Nothing is trimmed, so "in" gives "IN" while "IND", "I1" and "" throw.
    if (region.size() != 2 || !std::isalpha(static_cast<unsigned char>(region[0])) ||
        !std::isalpha(static_cast<unsigned char>(region[1])))
        throw VexaAdsError("region '" + region + "' is not a valid two-letter region code");
    std::string code = region;
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

std::string VexaNativeAdsCore::Endpoint() const {
    std::string code = TwoLetterRegion(region);
    if (!property) throw VexaAdsError("the settings asset \"Vexa Ads Propertys\" is missing");
    // Only "IN" selects the Indian endpoint; every other valid code, even one that names no
    // country, goes to the Singapore one.
    std::string base = code == "IN" ? property->indiaEndpoint : property->singaporeEndpoint;
    // kListPath starts with a slash, so trailing ones are dropped first: "host//" becomes
    // "host/union/v2/list".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kListPath;
}

std::string VexaNativeAdsCore::NewId() {
    // Seeded once per thread from two random_device draws; later ids on that thread just advance
    // the generator, so no lock is needed.
    thread_local std::mt19937_64 rng{[] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }()};
    uint64_t hi = rng();
    uint64_t lo = rng();
    hi = (hi & ~0xF000ull) | 0x4000ull;                  // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // variant 10
    static const char* digits = "0123456789abcdef";
    std::string id(32, '0');
    // Each step writes one hex digit per half, lowest first and from the right, so the text reads
    // highest digit first. The version bits of hi come out at i = 3, making id[12] '4'; the
    // variant bits of lo come out at i = 15, making id[16] one of 8, 9, a or b.
    for (int i = 0; i < 16; ++i) {
        id[static_cast<size_t>(15 - i)] = digits[(hi >> (4 * i)) & 0xF];
        id[static_cast<size_t>(31 - i)] = digits[(lo >> (4 * i)) & 0xF];
    }
    return id;
}

engine::Task<std::string> VexaNativeAdsCore::GenerateJson(int targetIndex) {
    using R = JsonTemplet::RequestJson;
    if (!property) throw VexaAdsError("the settings asset \"Vexa Ads Propertys\" is missing");
    if (targetIndex < 0 || static_cast<size_t>(targetIndex) >= property->targetId.size())
        throw VexaAdsError("no slot id at index " + std::to_string(targetIndex));
    // Checked before the await below, so a bad region fails without a call to the IP service.
    std::string code = TwoLetterRegion(region);

    R::Asset title;
    title.id = 1;
    title.required = 1;
    title.title = R::NativeTitle{30};
    R::Asset image = title;
    R::NativeImage img;
    img.type = 1;
    img.wmin = 64;
    img.hmin = 64;
    image.img = img;
    R::NativeRequest nativeRequest;
    nativeRequest.native = R::NativeRequestBody{std::vector<R::Asset>{title, image}, "1.1"};

    R::Native native;
    // The native request travels as a string inside the outer JSON, so it is serialised on its own
    // here and escaped when the whole request is serialised.
    native.request = engine::SerializeAscii(nativeRequest);
    native.ver = "1.1";

    R::Imp imp;
    imp.id = NewId();
    imp.tagid = property->targetId[static_cast<size_t>(targetIndex)];
    imp.native = native;
    imp.bidfloor = 0.01f;

    R::Device device;
    device.ifa = gaid;
    device.geo = R::Geo{code, code, 0, 0};
    device.make = "VEXA";
    // Suspends until the echo service answers. A failure gives "", and the request is still built
    // with that empty address.
    device.ip = co_await NetWorkTool::GetExtranetIp();
    device.model = getSystemModel;
    device.ua = GetUserAgent;
    device.h = engine::Application::screenHeight();
    device.w = engine::Application::screenWidth();
    device.os = engine::Application::operatingSystem();
    device.osv = getSystemVersion;
    device.language = engine::Application::cultureName();
    device.carrier = "Tsel-PakaiMasker";
    device.ext = R::Device::Ext{std::nullopt, "26"};

    R::App app;
    app.id = property->appId;
    app.bundle = property->bundle;
    app.ver = engine::Application::version();
    app.name = VexaAdsPropertys::kResourcePath;

    R::BidRequest2_X request;
    request.id = NewId();
    request.imp = std::vector<R::Imp>{imp};
    request.device = device;
    request.app = app;
    request.bcat = std::vector<std::string>{"IAB-23", "IAB-24", "IAB-25", "IAB-26"};

    // Must come before the masking below: json keeps the real id, and the later change to request
    // reaches just the log.
    std::string json = engine::SerializeAscii(request);
    // The exchange needs the id; the log only needs to tell requests apart.
    if (gaid && !gaid->empty()) {
        request.device->ifa = platform::AdvertisingId::Mask(*gaid);
        engine::Log::Info(engine::SerializeAscii(request));
    } else {
        engine::Log::Info(json);
    }
    co_return json;
}

// The strict comparison keeps the first of equal prices: 0.5, 1.2, 1.2 gives index 1. A missing or
// unreadable price counts as 0, so a list with no readable price gives index 0.
int VexaNativeAdsCore::ChooseBid(const engine::Json& bids) {
    if (!bids.is_array() || bids.empty()) return -1;
    int chosen = 0;
    double best = PriceOf(bids[0]);
    for (size_t i = 1; i < bids.size(); ++i) {
        double price = PriceOf(bids[i]);
        if (price > best) {
            best = price;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

// The error handler of LoadNativeAdsData; prefetches pass none. Every status other than 429 is
// reported to analytics as offline.
void VexaNativeAdsCore::OnHttpError(const HttpError& error) {
    engine::Log::Error("VexaHttpError: " + error.message);
    // By the status, not the text: a transport failure's text can hold "429" too (a port such as 54291).
    bool tooMany = error.status == 429;
    engine::Log::Info(tooMany ? "VexaHttpError: Too Mant Request" : "VexaHttpError: no Internet Contact");
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::OfferWall, VexaAdsName, kIconPlacement,
                              tooMany ? GAAdError::InvalidRequest : GAAdError::Offline);
}

// The reply is taken by value so that the coroutine owns it across its awaits. Load sends
// analytics and insists on a picture; Prefetch logs but does neither; Test also skips most
// logging, takes the first bid and reads the "asset" key alone.
engine::Task<std::optional<VexaNativeAdsCore::ReadAd>> VexaNativeAdsCore::ReadReply(std::string reply,
                                                                                    ReadMode mode) {
    const bool test = mode == ReadMode::Test;
    std::string parseError;
    std::optional<engine::Json> root = engine::ParseJson(reply, &parseError);
    if (!root) Reject("the reply is not JSON (" + parseError + ")");
    // A non-null "ext" at the top level marks a reply without an ad. That is an ordinary outcome,
    // so it gives nullopt instead of an exception.
    if (Present(*root, "ext") != nullptr) {
        if (mode == ReadMode::Load)
            GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::OfferWall, VexaAdsName,
                                      kIconPlacement, GAAdError::InternalError);
        co_return std::nullopt;
    }
    if (!test) engine::Log::Info("adm:not  Null");

    const engine::Json* seatbid = Present(*root, "seatbid");
    if (seatbid == nullptr || !seatbid->is_array() || seatbid->empty()) Reject("the reply has no seatbid");
    // Bids are taken from the first seat; later seats are not looked at.
    const engine::Json* bids = Present((*seatbid)[0], "bid");
    if (bids == nullptr || !bids->is_array() || bids->empty()) Reject("the reply has no bid");
    // ChooseBid cannot answer -1 here, as an empty list was rejected above.
    int chosen = test ? 0 : ChooseBid(*bids);
    const engine::Json& bid = (*bids)[static_cast<size_t>(chosen)];

    const engine::Json* admText = Present(bid, "adm");
    if (admText == nullptr || !admText->is_string()) Reject("the chosen bid has no adm text");
    // The markup is JSON text inside a JSON string, so it needs a second parse.
    std::optional<engine::Json> markupTree =
        engine::ParseJson(admText->get_ref<const std::string&>(), &parseError);
    if (!markupTree) Reject("the bid's adm is not JSON (" + parseError + ")");
    // Shared because the tree outlives this call: it goes out as ad.adm, and SendClickTrackers
    // takes the same kind of pointer.
    auto markup = std::make_shared<engine::Json>(std::move(*markupTree));

    const engine::Json* native = Present(*markup, "native");
    const engine::Json* assets = native ? Present(*native, "asset") : nullptr;
    if (assets != nullptr) {
        if (!test) engine::Log::Info("asset:not  Null");
    } else if (!test && native != nullptr) {
        assets = Present(*native, "assets");
        if (assets != nullptr) engine::Log::Info("assets:not  Null");
    }
    // Past this check native is not null either, since assets was found inside it; the link lookup
    // below relies on that.
    if (assets == nullptr || !assets->is_array()) Reject("the markup has no asset array");

    ReadAd ad;
    ad.adm = markup;
    const engine::Json* ext = Present(bid, "ext");
    const engine::Json* deeplinkNode = ext ? Present(*ext, "deeplink") : nullptr;
    std::string deeplink = TextOf(deeplinkNode);
    const engine::Json* link = Present(*native, "link");
    // Test lets any non-null deeplink win, even an empty one, whereas the other modes fall back to
    // the link's url when the deeplink is empty or not plain text.
    if (test) {
        if (deeplinkNode != nullptr)
            ad.url = deeplink;
        else if (link != nullptr)
            ad.url = TextOf(Present(*link, "url"));
    } else {
        engine::Log::Info("DeepLinek:   " + deeplink);
        if (!deeplink.empty()) {
            ad.url = deeplink;
            engine::Log::Info("deeplink:   " + ad.url);
        } else if (link != nullptr) {
            ad.url = TextOf(Present(*link, "url"));
            engine::Log::Info("link:   " + ad.url);
        }
    }

    // Copy the assets out: the walk awaits downloads.
    const engine::Json assetList = *assets;
    bool wantsImage = false;
    for (const auto& asset : assetList) {
        // Assets not marked as required are skipped, so their titles and images never reach the
        // ad.
        if (!IsNumberOne(Present(asset, "required"))) continue;
        if (const engine::Json* title = Present(asset, "title")) {
            std::string text = TextOf(Present(*title, "text"));
            // A later non-empty title replaces an earlier one; an empty title changes nothing.
            if (!text.empty()) ad.title = text;
        }
        if (const engine::Json* img = Present(asset, "img")) {
            std::string url;
            if (const engine::Json* urlNode = Present(*img, "url")) {
                // Dump gives a string with its JSON quotes, "a.png" and not a.png, so the quotes
                // are erased. A missing url stays "".
                url = engine::Dump(*urlNode);
                std::erase(url, '"');
            }
            if (!test) engine::Log::Info("Need to download img url is: " + url);
            if (mode == ReadMode::Load) {
                GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::OfferWall, VexaAdsName, kIconPlacement);
                engine::Log::Info("Send Message To GameAnalytics For NewAdEvent Show");
            }
            wantsImage = true;
            // With several required images the last one decides: its result replaces the earlier
            // sprite even when it is empty.
            ad.sprite = co_await HttpHelper::Instance().LoadImage(url, {0, 0});
        }
    }
    // An ad whose picture did not arrive would be a blank tile and its impression a lie: no ad this time.
    if (mode == ReadMode::Load && wantsImage && !ad.sprite) {
        engine::Log::Warning("Vexa ad dropped: its image could not be loaded");
        co_return std::nullopt;
    }
    if (!test) engine::Log::Info("Set Adm:" + engine::BodyExcerpt::Of(engine::Dump(*markup)));
    co_return ad;
}

engine::Task<bool> VexaNativeAdsCore::LoadNativeAdsData(AdsCallback act, int targetIndex) {
    (void)targetIndex;  // every request names the first slot
    engine::Log::Info(std::string("LoadNativeAdsData:") + (isInit ? "True" : "False"));
    if (!isInit) co_return false;
    engine::Log::Info("LoadNativeAdsData");
    GameAnalytics::NewAdEvent(GAAdAction::Request, GAAdType::OfferWall, VexaAdsName, kIconPlacement);
    engine::Log::Info("Send Message To GameAnalytics For NewAdEvent Request");
    // This and GenerateJson run outside the try below, so a bad region or missing settings reach
    // the caller as VexaAdsError and not as false.
    std::string endpoint = Endpoint();
    std::string body = co_await GenerateJson(0);
    // The lambda may hold a bare this because the singleton is never freed.
    std::optional<std::string> reply = co_await HttpHelper::Instance().PostJsonAsync(
        endpoint, std::move(body), 5000, [this](const HttpError& error) { OnHttpError(error); });
    engine::Log::Info("Response   " + engine::BodyExcerpt::Of(reply.value_or("")));
    if (!reply || reply->empty()) co_return false;
    std::optional<ReadAd> ad;
    try {
        ad = co_await ReadReply(std::move(*reply), ReadMode::Load);
    } catch (const VexaAdsError&) {
        // No fill or a reply we cannot read (logged by Reject): a failed load, retried by the caller.
        co_return false;
    }
    if (!ad) co_return false;
    // The callback may be empty; the load still counts as successful.
    if (act) act(ad->title, ad->sprite, ad->url, ad->adm);
    co_return true;
}

engine::Task<bool> VexaNativeAdsCore::ProLoadNativeAdsData(std::shared_ptr<AdsData> act, int targetIndex) {
    (void)targetIndex;
    if (!isInit) co_return false;
    if (!act) throw VexaAdsError("no record to fill");
    std::string endpoint = Endpoint();
    std::string body = co_await GenerateJson(0);
    std::optional<std::string> reply =
        co_await HttpHelper::Instance().PostJsonAsync(endpoint, std::move(body), 100000, nullptr);
    engine::Log::Info("Response   " + engine::BodyExcerpt::Of(reply.value_or("")));
    if (!reply || reply->empty()) co_return false;
    // Unlike in LoadNativeAdsData, an unreadable reply throws on to the caller.
    std::optional<ReadAd> ad = co_await ReadReply(std::move(*reply), ReadMode::Prefetch);
    if (!ad) co_return false;
    // The record is written only after everything has succeeded, with no await in between, so a
    // failed prefetch leaves the previous ad whole and no other main-thread code sees a
    // half-filled one.
    act->title = ad->title;
    act->sprite = ad->sprite;
    act->url = ad->url;
    act->adm = ad->adm;
    // The counter tells a reader that the record was refilled: 0 becomes 1, 1 becomes 2, and
    // INT_MAX wraps to 1, which avoids signed overflow.
    act->flag = act->flag == INT_MAX ? 1 : act->flag + 1;  // 0 stays "never filled"
    co_return true;
}

// Works without Init, since neither isInit nor the settings are consulted, but a required image is
// still fetched. An unreadable reply throws.
engine::Task<bool> VexaNativeAdsCore::TestVexaResponse(std::string response, AdsCallback act) {
    engine::Log::Info(engine::BodyExcerpt::Of(response));
    if (response.empty()) co_return false;
    std::optional<ReadAd> ad = co_await ReadReply(std::move(response), ReadMode::Test);
    if (!ad) co_return false;
    if (act) act(ad->title, ad->sprite, ad->url, ad->adm);
    co_return true;
}

}  // namespace VexaAds
