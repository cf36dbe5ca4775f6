/*
 * Holds HTTP settings as general values plus one section for each of three environments.
 * _environment picks the section, whose URLs, when present, take the place of the general ones;
 * the other settings are read straight from the general fields. Caching has a master switch that
 * gates two narrower ones. Setters store what they are given unchecked, and ranges are tested only
 * when ValidateConfig is called.
 */
#pragma once
// Settings asset of the cross-promotion HTTP client: assets/Config/NetworkConfig.json.
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace CrossPromotion::Network {

// The fixed int type lets a cast produce values outside 0 to 2; the lookups by environment treat
// those as Production.
enum class NetworkEnvironment : int { Development = 0, Testing = 1, Production = 2 };

struct HeaderPair {
    std::string key;
    std::string value;
    // Has to be declared, because the two-argument constructor suppresses the implicit default
    // one.
    HeaderPair() = default;
    HeaderPair(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    std::string ToString() const { return key + ": " + value; }
    ENGINE_JSON_RECORD(HeaderPair, key, value)
};

struct EnvironmentConfig {
    // Present (even empty) replaces the general value; null in the asset leaves it absent.
    std::optional<std::string> baseUrl = std::string();
    // Resolved independently of baseUrl, so a section can replace one host and inherit the other.
    std::optional<std::string> resourceBaseUrl = std::string();
    bool enableVerboseLogging = false;
    std::string apiVersion = "v1";
    std::vector<HeaderPair> environmentHeaders;
    ENGINE_JSON_RECORD(EnvironmentConfig, baseUrl, resourceBaseUrl, enableVerboseLogging, apiVersion,
                       environmentHeaders)
};

// Returns a string literal, so the caller frees nothing and the pointer outlives any config.
const char* EnvironmentName(NetworkEnvironment environment);

class NetworkConfig {
public:
    // Placeholder hosts under the reserved .invalid domain: they never resolve.
    static constexpr const char* kDefaultBaseUrl = "https://api.crosspromotion.invalid";
    static constexpr const char* kDefaultResourceBaseUrl = "https://res.crosspromotion.invalid";
    static constexpr const char* kResourcePath = "Config/NetworkConfig";

    // The entry path as stored, slashes included; GetApiBasePath trims them when joining.
    const std::string& ApiEntryUrl() const { return _apiEntryUrl; }
    int RequestTimeoutSeconds() const { return _requestTimeoutSeconds; }
    int ConnectTimeoutSeconds() const { return _connectTimeoutSeconds; }
    int DownloadTimeoutSeconds() const { return _downloadTimeoutSeconds; }
    int MaxRetryCount() const { return _maxRetryCount; }
    float RetryDelaySeconds() const { return _retryDelaySeconds; }
    float RetryDelayMultiplier() const { return _retryDelayMultiplier; }
    bool EnableCache() const { return _enableCache; }
    int CacheMaxSizeMB() const { return _cacheMaxSizeMB; }
    int CacheExpireHours() const { return _cacheExpireHours; }
    int MaxCacheEntries() const { return _maxCacheEntries; }
    bool EnableDebugLog() const { return _enableDebugLog; }
    bool LogRequestDetails() const { return _logRequestDetails; }
    bool LogResponseDetails() const { return _logResponseDetails; }
    bool LogPerformanceStats() const { return _logPerformanceStats; }
    bool ValidateSSL() const { return _validateSSL; }
    const std::string& UserAgent() const { return _userAgent; }
    int MaxRedirects() const { return _maxRedirects; }
    int MaxConcurrentRequests() const { return _maxConcurrentRequests; }
    bool EnableHttp2() const { return _enableHttp2; }
    bool EnableCompression() const { return _enableCompression; }
    const std::vector<HeaderPair>& DefaultHeaders() const { return _defaultHeaders; }
    NetworkEnvironment Environment() const { return _environment; }

    // The effective URL for the current environment, which can differ from the _baseUrl field. It
    // is returned by value, so later setter calls do not alter a string already obtained.
    std::string BaseUrl() const;
    std::string ResourceBaseUrl() const;
    // Both switches must be on: with _enableCache false this is false even after
    // SetApiResponseCacheEnabled(true), and the stored choice counts again once the master switch
    // is back on.
    bool EnableApiResponseCache() const { return _enableCache && _enableApiResponseCache; }
    bool EnableImageResourceCache() const { return _enableCache && _enableImageResourceCache; }

    // The reference points into this object: it must not outlive it, and it stays on the same
    // section after a later SetEnvironment.
    const EnvironmentConfig& GetCurrentEnvironmentConfig() const;
    // Joins the effective base URL and the entry path, without a trailing slash.
    std::string GetApiBasePath() const;

    // Changes only which section is consulted; the general values and the sections stay as they
    // are.
    void SetEnvironment(NetworkEnvironment environment) { _environment = environment; }
    // Sets the general value only. While the current section has its own baseUrl, BaseUrl() keeps
    // returning that one.
    void SetBaseUrl(std::string url) { _baseUrl = std::move(url); }
    void SetApiEntryUrl(std::string url) { _apiEntryUrl = std::move(url); }
    void SetResourceBaseUrl(std::string url) { _resourceBaseUrl = std::move(url); }
    void SetApiResponseCacheEnabled(bool enabled) { _enableApiResponseCache = enabled; }
    void SetImageResourceCacheEnabled(bool enabled) { _enableImageResourceCache = enabled; }
    void SetCacheEnabled(bool enabled) { _enableCache = enabled; }
    // Replaces the whole list rather than merging by key, so callers that want to add a header
    // must pass the existing ones too.
    void SetDefaultHeaders(std::vector<HeaderPair> headers) { _defaultHeaders = std::move(headers); }
    // A negative count is stored as given and is reported only by ValidateConfig; zero passes that
    // check.
    void SetMaxRetryCount(int count) { _maxRetryCount = count; }
    void SetRetryDelaySeconds(float seconds) { _retryDelaySeconds = seconds; }

    // Overwrites errorMessage in every case, so text the caller had in it is lost.
    bool ValidateConfig(std::string& errorMessage) const;
    void ResetToDefaults();
    void PrintConfigInfo() const;

    // Fields keep the asset's names; they are read and written only through ENGINE_JSON_RECORD.
    std::string _baseUrl = kDefaultBaseUrl;
    // Leading and trailing slashes are optional here, since GetApiBasePath removes them before
    // joining.
    std::string _apiEntryUrl = "/api/zt/data/analysis/";
    std::string _resourceBaseUrl = kDefaultResourceBaseUrl;
    int _requestTimeoutSeconds = 30;
    int _connectTimeoutSeconds = 15;
    int _downloadTimeoutSeconds = 60;
    int _maxRetryCount = 3;
    float _retryDelaySeconds = 1.0f;
    float _retryDelayMultiplier = 2.0f;
    // Master switch for both caches; the two flags below count only while it is true.
    bool _enableCache = true;
    bool _enableApiResponseCache = true;
    bool _enableImageResourceCache = true;
    int _cacheMaxSizeMB = 10;
    int _cacheExpireHours = 24;
    int _maxCacheEntries = 100;
    bool _enableDebugLog = true;
    bool _logRequestDetails = false;
    bool _logResponseDetails = false;
    bool _logPerformanceStats = false;
    bool _validateSSL = true;
    std::string _userAgent = "CrossPromotion/1.0";
    int _maxRedirects = 5;
    int _maxConcurrentRequests = 6;
    bool _enableHttp2 = true;
    bool _enableCompression = true;
    std::vector<HeaderPair> _defaultHeaders;
    // Selects which of the three sections below can override the general URLs.
    NetworkEnvironment _environment = NetworkEnvironment::Production;
    EnvironmentConfig _developmentConfig;
    EnvironmentConfig _testingConfig;
    EnvironmentConfig _productionConfig;

    // Fields are listed by name, so one that is added, renamed or removed above needs the same
    // change here.
    ENGINE_JSON_RECORD(NetworkConfig, _baseUrl, _apiEntryUrl, _resourceBaseUrl, _requestTimeoutSeconds,
                       _connectTimeoutSeconds, _downloadTimeoutSeconds, _maxRetryCount, _retryDelaySeconds,
                       _retryDelayMultiplier, _enableCache, _enableApiResponseCache,
                       _enableImageResourceCache, _cacheMaxSizeMB, _cacheExpireHours, _maxCacheEntries,
                       _enableDebugLog, _logRequestDetails, _logResponseDetails, _logPerformanceStats,
                       _validateSSL, _userAgent, _maxRedirects, _maxConcurrentRequests, _enableHttp2,
                       _enableCompression, _defaultHeaders, _environment, _developmentConfig, _testingConfig,
                       _productionConfig)
};

// Trailing / leading slash trimming shared by the URL builders.
std::string TrimTrailingSlashes(std::string text);
std::string TrimLeadingSlashes(std::string text);

}  // namespace CrossPromotion::Network
