#include "vexaads/Common/NetWorkTool.h"

#include <algorithm>

#include "vexaads/Common/HttpAwait.h"

namespace VexaAds {

void NetWorkTool::SetEchoBaseUrl(std::string baseUrl) {
    while (!baseUrl.empty() && baseUrl.back() == '/')
        baseUrl.pop_back();
    std::lock_guard lock(mutex_);
    echoBaseUrl_ = std::move(baseUrl);
}

std::string NetWorkTool::EchoBaseUrl() {
    std::lock_guard lock(mutex_);
    return echoBaseUrl_;
}

engine::Task<std::string> NetWorkTool::GetExtranetIp() {
    std::string result;
    std::string base = EchoBaseUrl();
    if (base.empty()) co_return result;
    engine::http::Request request;
    request.url = base + "/";
    request.timeoutSeconds = 100;
    HttpAwaiter transfer = SendAsync(std::move(request));  // a named awaiter: see HttpAwait.h
    engine::http::Response response = co_await transfer;
    if (!response.transportOk || response.status >= 400) co_return result;
    result = std::move(response.body);
    result.erase(std::remove_if(result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n'; }),
                 result.end());
    co_return result;
}

}  // namespace VexaAds
