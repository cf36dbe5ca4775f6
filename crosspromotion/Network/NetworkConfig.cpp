/*
 * Resolves, checks, resets and prints the settings. URL reads start from the section picked by the
 * current environment and fall back to the general value; GetApiBasePath then joins the resolved
 * base with the entry path, trimming both so that one slash separates them. No result is kept
 * between calls, so a setter's change shows in the next read. ValidateConfig reports a problem but
 * corrects nothing.
 */
#include "crosspromotion/Network/NetworkConfig.h"

#include <cctype>

#include "engine/core/Log.h"

namespace CrossPromotion::Network {

namespace {
const char* Bool(bool v) {
    return v ? "True" : "False";
}

bool IsAbsoluteUri(const std::string& text) {
    auto colon = text.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        // The cast keeps bytes above 127 from reaching isalnum as negative ints, which would be
        // undefined behaviour.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    size_t hostStart = colon + 3;
    return hostStart < text.size() && text[hostStart] != '/';
}
}  // namespace

std::string TrimTrailingSlashes(std::string text) {
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

std::string TrimLeadingSlashes(std::string text) {
    size_t i = 0;
    while (i < text.size() && text[i] == '/')
        ++i;
    return text.substr(i);
}

const char* EnvironmentName(NetworkEnvironment environment) {
    switch (environment) {
        case NetworkEnvironment::Development:
            return "Development";
        case NetworkEnvironment::Testing:
            return "Testing";
        case NetworkEnvironment::Production:
            return "Production";
    }
    // Reached when the enum holds an int outside 0 to 2; GetCurrentEnvironmentConfig falls back to
    // production in the same way, so name and section agree.
    return "Production";
}

const EnvironmentConfig& NetworkConfig::GetCurrentEnvironmentConfig() const {
    switch (_environment) {
        case NetworkEnvironment::Development:
            return _developmentConfig;
        case NetworkEnvironment::Testing:
            return _testingConfig;
        default:
            return _productionConfig;
    }
}

std::string NetworkConfig::BaseUrl() const {
    const auto& section = GetCurrentEnvironmentConfig();
    // Tests presence, not content: an empty string in the section still wins over _baseUrl.
    return section.baseUrl ? *section.baseUrl : _baseUrl;
}

std::string NetworkConfig::ResourceBaseUrl() const {
    const auto& section = GetCurrentEnvironmentConfig();
    return section.resourceBaseUrl ? *section.resourceBaseUrl : _resourceBaseUrl;
}

std::string NetworkConfig::GetApiBasePath() const {
    std::string base = TrimTrailingSlashes(BaseUrl());
    std::string entry = TrimTrailingSlashes(TrimLeadingSlashes(_apiEntryUrl));
    // With one side empty the other is returned alone, so no stray slash appears. Otherwise
    // "host/" and "/api/v/" give "host/api/v".
    if (base.empty()) return entry;
    if (entry.empty()) return base;
    return base + "/" + entry;
}

// Stops at the first failing rule, so errorMessage names one problem; on success it is left empty.
// The URL rules read the general _baseUrl, not a section's override.
bool NetworkConfig::ValidateConfig(std::string& errorMessage) const {
    errorMessage.clear();
    if (_baseUrl.empty()) {
        errorMessage = "基础URL不能为空";
        return false;
    }
    if (!IsAbsoluteUri(_baseUrl)) {
        errorMessage = "基础URL格式无效";
        return false;
    }
    if (_requestTimeoutSeconds <= 0) {
        errorMessage = "请求超时时间必须大于0";
        return false;
    }
    if (_maxRetryCount < 0) {
        errorMessage = "重试次数不能为负数";
        return false;
    }
    return true;
}

// Fields not assigned here, such as _apiEntryUrl, _environment and the three sections, keep their
// current values.
void NetworkConfig::ResetToDefaults() {
    _baseUrl = kDefaultBaseUrl;
    _resourceBaseUrl = kDefaultResourceBaseUrl;
    _userAgent = "CrossPromotion/1.0";
    _requestTimeoutSeconds = 30;
    _connectTimeoutSeconds = 15;
    _downloadTimeoutSeconds = 60;
    _maxRetryCount = 3;
    _enableCache = true;
    _enableApiResponseCache = true;
    _enableImageResourceCache = true;
    _retryDelaySeconds = 1.0f;
    _retryDelayMultiplier = 2.0f;
    _cacheMaxSizeMB = 10;
    _cacheExpireHours = 24;
    _enableDebugLog = true;
    _validateSSL = true;
    _defaultHeaders.clear();
}

void NetworkConfig::PrintConfigInfo() const {
    std::string text = "=== NetworkConfig 配置信息 ===\n";
    text += std::string("环境: ") + EnvironmentName(_environment) + "\n";
    text += "基础URL: " + BaseUrl() + "\n";
    text += "API入口: " + _apiEntryUrl + "\n";
    text += "完整API路径: " + GetApiBasePath() + "\n";
    text += "资源BaseUrl: " + ResourceBaseUrl() + "\n";
    text += "请求超时: " + std::to_string(_requestTimeoutSeconds) + "s\n";
    text += "重试次数: " + std::to_string(_maxRetryCount) + "\n";
    text += std::string("缓存总开关: ") + Bool(_enableCache) + "\n";
    // Printed through the getter, so this shows False whenever the master switch is off, whatever
    // the field itself holds.
    text += std::string("API响应缓存: ") + Bool(EnableApiResponseCache()) + "\n";
    text += std::string("图片资源缓存: ") + Bool(EnableImageResourceCache()) + "\n";
    text += std::string("调试日志: ") + Bool(_enableDebugLog);
    engine::Log::Info(text);
}

}  // namespace CrossPromotion::Network
