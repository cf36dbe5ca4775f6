#pragma once
// Records of the cross-promotion server's replies.
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace CrossPromotion {

struct GameInfo {
    std::string gameName;
    std::string gameIcon;     // icon path below the resource base URL
    std::string gamePkgName;  // Android package id
    std::string gameUrl;      // opened instead of the store link when not empty
    bool recommendStatus = false;
    ENGINE_JSON_RECORD(GameInfo, gameName, gameIcon, gamePkgName, gameUrl, recommendStatus)
};

struct AppInfo {
    int id = 0;
    std::string appName;
    bool appStatus = false;  // true switches cross-promotion off in that app
    std::string pkgName;
    ENGINE_JSON_RECORD(AppInfo, id, appName, appStatus, pkgName)
};

struct AppHostAndInfo {
    std::string apiHost;  // report host
    int areaStatus = 0;   // an AreaStatus value
    std::vector<AppInfo> appInfoList;
    ENGINE_JSON_RECORD(AppHostAndInfo, apiHost, areaStatus, appInfoList)
};

enum class CrossPromotionShowType : int { FLOAT = 0, SIDEBAR = 1, BANNER = 2 };
const char* ShowTypeName(CrossPromotionShowType type);

enum class AreaStatus : int { Close = 2, OpenButNotReport = 1, OpenAndReport = 0 };

enum class CountryCode : int {
    US = 0,
    CN = 1,
    JP = 2,
    KR = 3,
    TW = 4,
    HK = 5,
    SG = 6,
    MY = 7,
    PH = 8,
    ID = 9,
    TH = 10,
    VN = 11,
    RU = 12,
    DE = 13,
    FR = 14,
    ES = 15,
    IT = 16,
    NL = 17,
    PL = 18,
    PT = 19,
    RO = 20
};

}  // namespace CrossPromotion
