#pragma once
// The bid request as the exchange reads it (OpenRTB 2.x with one native impression). Every field is written,
// in this order, unset ones as null or 0: the exchange expects the full shape.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace JsonTemplet {

using OptText = std::optional<std::string>;
using OptTexts = std::optional<std::vector<std::string>>;
using OptInts = std::optional<std::vector<int>>;

struct RequestJson {
    struct NativeTitle {
        int len = 0;
        ENGINE_JSON_RECORD(NativeTitle, len)
    };
    struct NativeImage {
        int type = 0;
        int w = 0;
        int h = 0;
        int wmin = 0;
        int hmin = 0;
        OptTexts mimes;
        ENGINE_JSON_RECORD(NativeImage, type, w, h, wmin, hmin, mimes)
    };
    struct NativeVideo {
        OptTexts mimes;
        int minduration = 0;
        int maxduration = 0;
        OptInts protocols;
        ENGINE_JSON_RECORD(NativeVideo, mimes, minduration, maxduration, protocols)
    };
    struct NativeData {
        OptText value;
        ENGINE_JSON_RECORD(NativeData, value)
    };
    struct Asset {
        int id = 0;
        int required = 0;
        std::optional<NativeTitle> title;
        std::optional<NativeImage> img;
        std::optional<NativeVideo> video;
        std::optional<NativeData> data;
        ENGINE_JSON_RECORD(Asset, id, required, title, img, video, data)
    };
    struct NativeRequestBody {
        std::optional<std::vector<Asset>> assets;
        OptText ver;
        ENGINE_JSON_RECORD(NativeRequestBody, assets, ver)
    };
    struct NativeRequest {
        std::optional<NativeRequestBody> native;
        ENGINE_JSON_RECORD(NativeRequest, native)
    };
    struct Native {
        OptText request;  // the NativeRequest as JSON text
        OptText ver;
        OptInts api;
        OptInts batter;
        ENGINE_JSON_RECORD(Native, request, ver, api, batter)
    };
    struct Imp {
        OptText id;
        OptText tagid;
        std::optional<Native> native;
        float bidfloor = 0;
        int instl = 0;
        OptText bidfloorcur;
        ENGINE_JSON_RECORD(Imp, id, tagid, native, bidfloor, instl, bidfloorcur)
    };
    struct Geo {
        OptText region;
        OptText country;
        float lat = 0;
        float lon = 0;
        ENGINE_JSON_RECORD(Geo, region, country, lat, lon)
    };
    struct Device {
        struct Ext {
            OptText sdkVersion;
            OptText androidVersion;
            ENGINE_JSON_RECORD(Ext, sdkVersion, androidVersion)
        };
        OptText ifa;
        std::optional<Geo> geo;
        OptText make;
        OptText ip;
        OptText model;
        OptText ua;
        OptText ipv6;
        int h = 0;
        int w = 0;
        OptText os;
        OptText osv;
        int devicetype = 0;
        OptText language;
        int connectiontype = 0;
        int lmt = 0;
        int dnt = 0;
        OptText hwv;
        int ppi = 0;
        float pxratio = 0;
        int ppa = 0;
        int js = 0;
        int geofetch = 0;
        OptText carrier;
        OptText didmd5;
        OptText dpidmd5;
        std::optional<Ext> ext;
        ENGINE_JSON_RECORD(Device, ifa, geo, make, ip, model, ua, ipv6, h, w, os, osv, devicetype, language,
                           connectiontype, lmt, dnt, hwv, ppi, pxratio, ppa, js, geofetch, carrier, didmd5,
                           dpidmd5, ext)
    };
    struct App {
        OptText id;
        OptText bundle;
        OptText ver;
        int versionCode = 0;
        OptText name;
        OptText storeurl;
        OptTexts cat;
        int paid = 0;
        int privacypolicy = 0;
        OptText keyWords;
        ENGINE_JSON_RECORD(App, id, bundle, ver, versionCode, name, storeurl, cat, paid, privacypolicy,
                           keyWords)
    };
    struct User {
        struct Data {
            OptText id;
            OptText name;
            ENGINE_JSON_RECORD(Data, id, name)
        };
        OptText id;
        OptText buyruid;
        int yob = 0;
        OptText gender;
        std::optional<Geo> geo;
        OptText keywords;
        OptText customdata;
        OptTexts data;
        ENGINE_JSON_RECORD(User, id, buyruid, yob, gender, geo, keywords, customdata, data)
    };
    struct Site {
        OptText id;
        OptText name;
        OptText domain;
        OptTexts cat;
        OptTexts sectioncat;
        OptTexts pagecat;
        OptText page;
        ENGINE_JSON_RECORD(Site, id, name, domain, cat, sectioncat, pagecat, page)
    };
    struct BidRequest2_X {
        OptText id;
        std::optional<std::vector<Imp>> imp;
        std::optional<Device> device;
        std::optional<App> app;
        std::optional<User> user;
        OptTexts badv;
        OptTexts bcat;
        int at = 0;
        int tmax = 0;
        OptTexts cur;
        OptTexts bapp;
        int test = 0;
        ENGINE_JSON_RECORD(BidRequest2_X, id, imp, device, app, user, badv, bcat, at, tmax, cur, bapp, test)
    };
};

}  // namespace JsonTemplet
