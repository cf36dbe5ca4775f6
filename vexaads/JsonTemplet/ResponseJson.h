#pragma once
// A typed model of the exchange's reply. The client reads replies as a JSON tree (see VexaNativeAdsCore);
// this model documents the shape.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace JsonTemplet {

struct ResponseJson {
    struct NativeTitle {
        std::optional<std::string> text;
        ENGINE_JSON_RECORD(NativeTitle, text)
    };
    struct NativeImage {
        std::optional<std::string> url;
        ENGINE_JSON_RECORD(NativeImage, url)
    };
    struct NativeVideo {
        std::optional<std::string> vasting;
        ENGINE_JSON_RECORD(NativeVideo, vasting)
    };
    struct NativeData {
        std::optional<std::string> value;
        ENGINE_JSON_RECORD(NativeData, value)
    };
    struct Link {
        std::optional<std::string> url;
        std::optional<std::vector<std::string>> clicktrackers;
        ENGINE_JSON_RECORD(Link, url, clicktrackers)
    };
    struct AssetResponse {
        int id = 0;
        int required = 0;
        std::optional<NativeTitle> title;
        std::optional<NativeImage> image;
        std::optional<NativeVideo> video;
        std::optional<NativeData> data;
        std::optional<Link> link;
        ENGINE_JSON_RECORD(AssetResponse, id, required, title, image, video, data, link)
    };
    struct NativeResponseBody {
        std::optional<std::string> ver;
        std::optional<std::vector<AssetResponse>> assets;
        std::optional<Link> link;
        std::optional<std::vector<std::string>> imptrackers;
        ENGINE_JSON_RECORD(NativeResponseBody, ver, assets, link, imptrackers)
    };
    struct NativeResponse {
        std::optional<NativeResponseBody> nativeResponseBody;
        ENGINE_JSON_RECORD(NativeResponse, nativeResponseBody)
    };
    struct Bid {
        std::optional<std::string> id;
        std::optional<std::string> impid;
        double price = 0;
        std::optional<std::string> adid;
        std::optional<std::string> adm;
        std::optional<std::string> bundle;
        std::optional<std::vector<std::string>> cat;
        std::optional<std::vector<std::string>> adomain;
        std::optional<std::string> crid;
        int h = 0;
        int w = 0;
        std::optional<std::string> dealid;
        int exp = 0;
        std::optional<std::string> language;
        ENGINE_JSON_RECORD(Bid, id, impid, price, adid, adm, bundle, cat, adomain, crid, h, w, dealid, exp,
                           language)
    };
    struct SeatBid {
        std::optional<std::vector<Bid>> bid;
        std::optional<std::string> seat;
        int group = 0;
        ENGINE_JSON_RECORD(SeatBid, bid, seat, group)
    };
    struct BidResponse2_X {
        std::optional<std::string> id;
        std::optional<std::vector<SeatBid>> seatbid;
        std::optional<std::string> bidid;
        std::optional<std::string> cur;
        int nbr = 0;
        ENGINE_JSON_RECORD(BidResponse2_X, id, seatbid, bidid, cur, nbr)
    };
};

}  // namespace JsonTemplet
