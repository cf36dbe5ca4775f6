#include "crosspromotion/Network/HttpHandler.h"

#include <exception>

#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpManager.h"
#include "engine/core/Log.h"

namespace CrossPromotion {

const char* ShowTypeName(CrossPromotionShowType type) {
    switch (type) {
        case CrossPromotionShowType::FLOAT:
            return "FLOAT";
        case CrossPromotionShowType::SIDEBAR:
            return "SIDEBAR";
        case CrossPromotionShowType::BANNER:
            return "BANNER";
    }
    return "FLOAT";
}

}  // namespace CrossPromotion

namespace CrossPromotion::Network {

namespace {

using engine::Json;

// A missing or null member reads as empty / false / 0; any other type than the expected one is an error.
struct Reader {
    std::string error;

    bool Fail(const std::string& where, const char* expected) {
        if (error.empty()) error = where + ": expected " + expected;
        return false;
    }
    const Json* Member(const Json& object, const char* key) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    bool String(const Json& object, const char* key, std::string& out, const std::string& where) {
        out.clear();
        const Json* v = Member(object, key);
        if (v == nullptr) return true;
        if (!v->is_string()) return Fail(where + "." + key, "a text");
        out = v->get<std::string>();
        return true;
    }
    bool Bool(const Json& object, const char* key, bool& out, const std::string& where) {
        out = false;
        const Json* v = Member(object, key);
        if (v == nullptr) return true;
        if (!v->is_boolean()) return Fail(where + "." + key, "a boolean");
        out = v->get<bool>();
        return true;
    }
    bool Int(const Json& object, const char* key, int& out, const std::string& where) {
        out = 0;
        const Json* v = Member(object, key);
        if (v == nullptr) return true;
        auto value = engine::FromJson<int>(*v);
        if (!value) return Fail(where + "." + key, "an integer");
        out = *value;
        return true;
    }
    void Fields(const Json& element, AppInfo& app, const std::string& where) {
        Int(element, "id", app.id, where);
        String(element, "appName", app.appName, where);
        Bool(element, "appStatus", app.appStatus, where);
        String(element, "pkgName", app.pkgName, where);
    }
    void Fields(const Json& element, GameInfo& game, const std::string& where) {
        String(element, "gameName", game.gameName, where);
        String(element, "gameIcon", game.gameIcon, where);
        String(element, "gamePkgName", game.gamePkgName, where);
        String(element, "gameUrl", game.gameUrl, where);
        Bool(element, "recommendStatus", game.recommendStatus, where);
    }
    // The elements of `list` (an array's items or an object's member values) as records; stops at the
    // first element that is not an object.
    template <class Record>
    std::vector<Record> Records(const Json& list, const std::string& path) {
        std::vector<Record> records;
        size_t i = 0;
        for (auto it = list.begin(); it != list.end() && error.empty(); ++it, ++i) {
            std::string where = path + "[" + std::to_string(i) + "]";
            if (!it.value().is_object()) {
                Fail(where, "an object");
                break;
            }
            Fields(it.value(), records.emplace_back(), where);
        }
        return records;
    }
};

// The reply envelope: a JSON object; its payload under "object" (nullptr when missing or null).
std::optional<Json> ParseEnvelope(const std::string& text, std::string* error) {
    std::string reason;
    auto tree = engine::ParseJson(text, &reason);
    if (!tree) {
        if (error) *error = "not JSON (" + reason + ")";
        return std::nullopt;
    }
    if (!tree->is_object()) {
        if (error) *error = "the reply is not a JSON object";
        return std::nullopt;
    }
    return tree;
}

const Json* Payload(const Json& envelope) {
    auto it = envelope.find("object");
    if (it == envelope.end() || it->is_null()) return nullptr;
    return &*it;
}

bool IsPlainHttpBase(const std::string& url) {
    std::string rest;
    if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '?' || c == '#' || c == '\\') return false;
    }
    return true;
}

}  // namespace

std::optional<AppHostAndInfo> HttpHandler::ParseAppHostAndInfo(const std::string& text, std::string* error) {
    auto envelope = ParseEnvelope(text, error);
    if (!envelope) return std::nullopt;
    const Json* object = Payload(*envelope);
    if (object == nullptr || !object->is_object()) {
        if (error) *error = "\"object\" is missing or not an object";
        return std::nullopt;
    }
    Reader r;
    AppHostAndInfo info;
    r.String(*object, "apiHost", info.apiHost, "object");
    r.Int(*object, "areaStatus", info.areaStatus, "object");
    if (const Json* list = r.Member(*object, "appInfoList")) {
        if (!list->is_array()) {
            r.Fail("object.appInfoList", "an array");
        } else {
            info.appInfoList = r.Records<AppInfo>(*list, "object.appInfoList");
        }
    }
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return info;
}

std::optional<std::vector<GameInfo>> HttpHandler::ParseGameList(const std::string& text, std::string* error) {
    auto envelope = ParseEnvelope(text, error);
    if (!envelope) return std::nullopt;
    const Json* object = Payload(*envelope);
    if (object == nullptr || !(object->is_array() || object->is_object())) {
        if (error) *error = "\"object\" is missing or not a list";
        return std::nullopt;
    }
    Reader r;
    // A list, or an object whose member values are the games.
    auto games = r.Records<GameInfo>(*object, "object");
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return games;
}

std::optional<std::string> HttpHandler::ParseIconPath(const std::string& text, std::string* error) {
    auto envelope = ParseEnvelope(text, error);
    if (!envelope) return std::nullopt;
    const Json* object = Payload(*envelope);
    if (object == nullptr || !object->is_string()) {
        if (error) *error = "\"object\" is missing or not a text";
        return std::nullopt;
    }
    return object->get<std::string>();
}

std::optional<std::string> HttpHandler::BuildReportUrl(const std::string& reportDomain,
                                                       const std::string& apiEntryUrl,
                                                       const std::string& reportPath) {
    std::string host = TrimTrailingSlashes(reportDomain);
    if (!IsPlainHttpBase(host)) return std::nullopt;
    return host + "/" + TrimTrailingSlashes(TrimLeadingSlashes(apiEntryUrl)) + "/" + reportPath;
}

engine::Task<std::optional<AppHostAndInfo>> HttpHandler::GetReportDomain() {
    auto result = co_await HttpManager::Instance()->GetAsync("areaInfo/appInfo");
    if (!result.IsSuccess) co_return std::nullopt;
    std::string error;
    auto info = ParseAppHostAndInfo(result.Data, &error);
    if (!info) engine::Log::Error("[HttpHandler] 区域信息解析失败: " + error);
    co_return info;
}

engine::Task<std::vector<GameInfo>> HttpHandler::GetCurrentDisplayAppList(CrossPromotionShowType style) {
    const char* styleName = ShowTypeName(style);
    engine::Log::Info(std::string("[HttpHandler] 开始获取当前显示的app列表, 样式: ") + styleName);
    std::string endpoint = std::string("gameInfo/list?style=") + styleName +
                           "&uid=" + Core::CrossPromotionCore::Instance()->Uid();
    auto result = co_await HttpManager::Instance()->GetAsync(endpoint);
    if (!result.IsSuccess) co_return std::vector<GameInfo>{};
    std::string error;
    auto games = ParseGameList(result.Data, &error);
    if (!games) {
        engine::Log::Error("[HttpHandler] app列表解析失败: " + error);
        co_return std::vector<GameInfo>{};
    }
    co_return std::move(*games);
}

engine::Task<std::shared_ptr<engine::Texture>> HttpHandler::GetGameIcon() {
    HttpManager* manager = HttpManager::Instance();
    auto result = co_await manager->GetAsync("gameIcon/view");
    if (!result.IsSuccess) co_return nullptr;
    std::string error;
    auto path = ParseIconPath(result.Data, &error);
    if (!path) {
        engine::Log::Error("[HttpHandler] 图标信息解析失败: " + error);
        co_return nullptr;
    }
    // Fetched again: the manager may have been replaced while the query ran.
    auto image = co_await HttpManager::Instance()->DownloadImageAsync(*path, true);
    co_return image.IsSuccess ? image.Data : nullptr;
}

namespace {

engine::Task<bool> SendReport(const char* reportPath, engine::Json body, std::string gamePkgName,
                              bool withUid) {
    auto* core = Core::CrossPromotionCore::Instance();
    if (!core->CanReport()) co_return false;
    HttpManager* manager = HttpManager::Instance();
    const NetworkConfig* config = manager->Config();
    if (config == nullptr) {
        engine::Log::Error("[HttpHandler] 没有网络配置，无法上报");
        co_return false;
    }
    auto url = HttpHandler::BuildReportUrl(core->ReportDomain(), config->_apiEntryUrl, reportPath);
    if (!url) {
        engine::Log::Error("[HttpHandler] 上报地址无效，无法上报");
        co_return false;
    }
    if (withUid) {
        engine::Log::Info("[CrossPromotion] 游戏点击上报url: " + *url + ", 上报包名: " + gamePkgName +
                          ", 上报uid: " + core->Uid());
    } else {
        engine::Log::Info("[CrossPromotion] 领取礼包上报url: " + *url + ", 上报包名: " + gamePkgName);
    }
    auto result = co_await manager->PostAsync(true, *url, RequestData(std::move(body)));
    co_return result.IsSuccess;
}

}  // namespace

engine::Task<bool> HttpHandler::ClickGame(std::string gamePkgName) {
    engine::Json body = engine::Json::object();
    body["gamePkgName"] = gamePkgName;
    body["uid"] = Core::CrossPromotionCore::Instance()->Uid();
    return SendReport("report/gameClick", std::move(body), std::move(gamePkgName), true);
}

engine::Task<bool> HttpHandler::ClickGiftGet(std::string gamePkgName) {
    engine::Json body = engine::Json::object();
    body["gamePkgName"] = gamePkgName;
    return SendReport("report/giftGet", std::move(body), std::move(gamePkgName), false);
}

}  // namespace CrossPromotion::Network
