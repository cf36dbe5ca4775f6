#pragma once
// Client of the cross-promotion server: the area query, the game list, the entry icon and two reports.
// Replies are untrusted: a reply that is not the expected shape is logged and gives an empty result.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromotion/Core/CP_MonoSingleton.h"
#include "crosspromotion/Network/Records.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::Network {

class HttpHandler : public Core::CP_MonoSingleton<HttpHandler> {
public:
    static const char* FullTypeName() { return "CrossPromotion.Network.HttpHandler"; }
    static void Describe(engine::Fields<HttpHandler>&) {}

    // None when the request fails or the reply cannot be read.
    engine::Task<std::optional<AppHostAndInfo>> GetReportDomain();
    // Empty when the request fails or the reply cannot be read.
    engine::Task<std::vector<GameInfo>> GetCurrentDisplayAppList(CrossPromotionShowType style);
    // None when the icon cannot be fetched.
    engine::Task<std::shared_ptr<engine::Texture>> GetGameIcon();
    // Whether the report was accepted; false without a request while reports are off.
    engine::Task<bool> ClickGame(std::string gamePkgName);
    engine::Task<bool> ClickGiftGet(std::string gamePkgName);

    // Reply readers (the payload under "object"); nullopt with the reason when the shape is wrong.
    static std::optional<AppHostAndInfo> ParseAppHostAndInfo(const std::string& text, std::string* error);
    static std::optional<std::vector<GameInfo>> ParseGameList(const std::string& text, std::string* error);
    static std::optional<std::string> ParseIconPath(const std::string& text, std::string* error);
    // "<host>/<entry path>/<report path>", or nullopt when the host is not a plain http(s) base URL.
    static std::optional<std::string> BuildReportUrl(const std::string& reportDomain,
                                                     const std::string& apiEntryUrl,
                                                     const std::string& reportPath);
};

}  // namespace CrossPromotion::Network
