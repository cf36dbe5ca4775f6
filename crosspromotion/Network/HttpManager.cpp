#include "crosspromotion/Network/HttpManager.h"

#include <coroutine>
#include <exception>
#include <stdexcept>

#include "crosspromotion/Network/HttpHandler.h"
#include "engine/app/Application.h"
#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Scheduler.h"

namespace CrossPromotion::Network {

namespace http = engine::http;

namespace {

constexpr const char* kEngineName = "PenRoadEngine";
constexpr const char* kEngineVersion = "0.1.0";
constexpr int kNoAssetRequestTimeout = 30;
constexpr int kNoAssetConnectTimeout = 15;
constexpr int kNoAssetDownloadTimeout = 60;
constexpr int kNoAssetMaxRetries = 3;
constexpr float kNoAssetRetryDelay = 1.0f;
constexpr float kNoAssetRetryMultiplier = 2.0f;
constexpr int kNoAssetExpireHours = 24;
constexpr int kNoAssetMaxEntries = 100;

// engine::Delay counted in real (unscaled) seconds: a cancellation ends it early with
// engine::OperationCanceled.
struct RealDelay : engine::Delay {
    using engine::Delay::Delay;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        engine::detail::Waiter w = engine::detail::WaiterFor(h, engine::detail::WaitKind::RealTime,
                                                             engine::detail::RealNow() + seconds);
        w.cancel = token.state();
        w.cancelledOut = &cancelled;
        engine::Scheduler::Add(std::move(w));
    }
};

// Sends one request and resumes on the main thread with the reply (the engine posts its completions
// there). The frame may be gone by then (engine reset): the reply is then dropped.
struct SendAwaiter {
    explicit SendAwaiter(http::Request r) : request(std::move(r)) {}
    http::Request request;
    std::shared_ptr<http::Response> response = std::make_shared<http::Response>();
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        auto life = h.promise().life;
        auto out = response;
        http::HttpClient::Send(std::move(request), [h, life, out](const http::Response& reply) {
            *out = reply;
            if (life->alive) h.resume();
        });
    }
    http::Response await_resume() { return std::move(*response); }
};

bool IsSuccessStatus(int status) {
    return (status >= 200 && status <= 299) || status == 304;
}

bool IsHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    std::string rest;
    if (startsWith("http://"))
        rest = url.substr(7);
    else if (startsWith("https://"))
        rest = url.substr(8);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ' ') return false;
    return true;
}

}  // namespace

struct HttpManager::State {
    std::shared_ptr<NetworkConfig> config;
    std::string userToken;
    ResponseCache cache;
    std::map<std::string, int> ongoingRequests;  // nothing fills it; kept for HasOngoingRequests
    std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource;
    bool isDestroying = false;
    std::string userAgent;
    engine::Event<std::string> onRequestStarted;
    engine::Event<std::string, bool> onRequestCompleted;
    engine::Event<std::string> onNetworkError;

    int RequestTimeout() const { return config ? config->_requestTimeoutSeconds : kNoAssetRequestTimeout; }
    int ConnectTimeout() const { return config ? config->_connectTimeoutSeconds : kNoAssetConnectTimeout; }
    int DownloadTimeout() const { return config ? config->_downloadTimeoutSeconds : kNoAssetDownloadTimeout; }
    int MaxRetries() const { return config ? config->_maxRetryCount : kNoAssetMaxRetries; }
    float RetryDelay() const { return config ? config->_retryDelaySeconds : kNoAssetRetryDelay; }
    float RetryMultiplier() const { return config ? config->_retryDelayMultiplier : kNoAssetRetryMultiplier; }
    int ExpireHours() const { return config ? config->_cacheExpireHours : kNoAssetExpireHours; }
    int MaxEntries() const { return config ? config->_maxCacheEntries : kNoAssetMaxEntries; }
    bool ApiCacheOn() const { return config && config->EnableApiResponseCache(); }
    bool ImageCacheOn() const { return config && config->EnableImageResourceCache(); }
    bool Cancelled() const {
        return isDestroying ||
               (cancellationTokenSource && cancellationTokenSource->IsCancellationRequested());
    }
    engine::CancellationToken Token() const {
        return cancellationTokenSource ? cancellationTokenSource->Token() : engine::CancellationToken::None();
    }
    std::string ApiBasePath() const {
        if (!config) return {};
        return config->GetApiBasePath();
    }
    std::string ResourceBase() const { return config ? config->ResourceBaseUrl() : std::string(); }
    // Info and warning lines follow the asset's debug switch (on without an asset); errors always go out.
    bool DebugLogOn() const { return !config || config->_enableDebugLog; }
    void LogInfo(const std::string& message) const {
        if (DebugLogOn()) engine::Log::Info("[HttpManager] " + message);
    }
    void LogWarning(const std::string& message) const {
        if (DebugLogOn()) engine::Log::Warning("[HttpManager] " + message);
    }
};

namespace {

using StatePtr = std::shared_ptr<HttpManager::State>;

}  // namespace

// ---- small helpers ----

std::string RequestData::LogText() const {
    if (kind_ == Kind::Bytes) return "二进制数据 (" + std::to_string(text_.size()) + " bytes)";
    return text_;
}

void HttpManager::LogError(const std::string& message) {
    engine::Log::Error("[HttpManager] " + message);
}

std::string HttpManager::GenerateRequestId(const std::string& tag, const std::string& endpoint) {
    // FNV-1a: stable for the life of the process (and across runs).
    uint32_t hash = 2166136261u;
    for (unsigned char c : endpoint) {
        hash ^= c;
        hash *= 16777619u;
    }
    return tag + "_" + std::to_string(static_cast<int32_t>(hash));
}

std::string HttpManager::CombineUrl(const std::string& baseUrl, const std::string& endpoint) {
    if (baseUrl.empty()) return endpoint;
    if (endpoint.empty()) return baseUrl;
    return TrimTrailingSlashes(baseUrl) + "/" + TrimLeadingSlashes(endpoint);
}

bool HttpManager::ShouldRetry(int statusCode) {
    return !(statusCode == 400 || statusCode == 401 || statusCode == 403 || statusCode == 404);
}

std::string HttpManager::BuildUserAgent() const {
    return "CrossPromotion/" + engine::Application::version() + " (" + kEngineName + " " + kEngineVersion +
           "; " + engine::Application::identifier() + "; " + engine::Application::productName() + ")";
}

// ---- life ----

HttpManager::HttpManager()
    : state_(std::make_shared<State>()),
      OnRequestStarted(state_->onRequestStarted),
      OnRequestCompleted(state_->onRequestCompleted),
      OnNetworkError(state_->onNetworkError) {}

HttpManager::~HttpManager() = default;

void HttpManager::Awake() {
    if (GetComponent<HttpHandler>() == nullptr) gameObject().AddComponent<HttpHandler>();
    state_->cancellationTokenSource = std::make_unique<engine::CancellationTokenSource>();
    EnsureConfigLoaded();
    InitializeHTTPManager();
}

void HttpManager::EnsureConfigLoaded() {
    if (state_->config) return;
    if (!networkConfig.empty()) {
        state_->config = engine::Resources::LoadSettings<NetworkConfig>(networkConfig);
        if (state_->config) return;
    }
    LogError("NetworkConfig未设置！请在Inspector中分配NetworkConfig资源。");
    state_->config = engine::Resources::LoadSettings<NetworkConfig>(NetworkConfig::kResourcePath);
    if (!state_->config)
        LogError("无法加载默认NetworkConfig，请确保Resources文件夹中存在NetworkConfig.asset");
}

void HttpManager::InitializeHTTPManager() {
    state_->userAgent = BuildUserAgent();
    if (!state_->config) {
        LogError("配置加载失败，使用默认设置");
        return;
    }
    // Time-outs and the user agent go on each request rather than into the engine client's process
    // defaults: that client also carries other packages' traffic. The engine client keeps no cache.
    ApplyDefaultHeaders();
    state_->LogInfo(std::string("HTTP管理器已初始化 - 环境: ") +
                    EnvironmentName(state_->config->_environment) + ", URL: " + state_->config->BaseUrl());
}

void HttpManager::ApplyDefaultHeaders() {
    for (const auto& header : state_->config->_defaultHeaders) {
        // Header values may carry keys or tokens: the log names the header only.
        if (!header.key.empty() && !header.value.empty())
            state_->LogInfo("默认请求头: " + header.key + ": ***");
    }
}

void HttpManager::SetConfig(std::shared_ptr<NetworkConfig> config) {
    state_->config = std::move(config);
}

const NetworkConfig* HttpManager::Config() const {
    return state_->config.get();
}

void HttpManager::OnDestroy() {
    // Deliberately not the singleton base's step: this type's quitting flag stays false.
    state_->LogInfo("HttpManager 正在销毁，取消所有正在进行的请求和重试...");
    state_->isDestroying = true;
    if (state_->cancellationTokenSource) {
        state_->cancellationTokenSource->Cancel();
        state_->cancellationTokenSource.reset();
    }
    state_->cache.Clear();
    state_->ongoingRequests.clear();
    state_->LogInfo("所有请求已取消，HttpManager 销毁完成");
}

std::string HttpManager::EffectiveBaseUrl() const {
    return state_->config ? state_->config->BaseUrl() : std::string();
}

std::string HttpManager::EffectiveApiBasePath() const {
    return state_->config ? state_->config->GetApiBasePath() : EffectiveBaseUrl();
}

std::string HttpManager::EffectiveResourceBaseUrl() const {
    return state_->ResourceBase();
}

// ---- requests ----

namespace {

void SetupRequest(const HttpManager::State& s, http::Request& request,
                  const std::optional<HeaderMap>& headers, const std::string& contentType) {
    request.timeoutSeconds = static_cast<float>(s.RequestTimeout());
    request.connectTimeoutSeconds = static_cast<float>(s.ConnectTimeout());
    if (!s.userAgent.empty()) request.SetHeader("User-Agent", s.userAgent);
    if (!s.userToken.empty()) request.SetHeader("Authorization", s.userToken);
    if (!contentType.empty()) request.SetHeader("Content-Type", contentType);
    if (s.config)
        for (const auto& header : s.config->_defaultHeaders)
            if (!header.key.empty() && !header.value.empty()) request.SetHeader(header.key, header.value);
    if (headers)
        for (const auto& [name, value] : *headers)
            request.SetHeader(name, value);
}

http::Request CreateRequestWithFullUrl(const HttpManager::State& s, const std::string& url,
                                       const std::string& method, const RequestData& data,
                                       const std::optional<HeaderMap>& headers,
                                       const std::string& contentType) {
    if (!IsHttpUrl(url)) throw std::runtime_error("无效的URI: 不是绝对的 http/https 地址");
    http::Request request;
    request.method = method;
    request.url = url;
    SetupRequest(s, request, headers, contentType);
    bool bodyMethod = method == "POST" || method == "PUT" || method == "PATCH";
    if (data.HasData() && bodyMethod) {
        request.body = data.Body();
        if (data.IsJson() && contentType.empty()) request.SetHeader("Content-Type", "application/json");
        if (s.config && s.config->_logRequestDetails) s.LogInfo("请求数据: " + data.LogText());
    }
    return request;
}

// A reply above the HTTP client's size cap: the same request would be cut off again, so it is not retried.
class ReplyTooLarge : public std::runtime_error {
public:
    ReplyTooLarge()
        : std::runtime_error("响应数据过大: 超过 " +
                             std::to_string(http::HttpClient::GetDefaults().maxBodyBytes) + " 字节") {}
};

engine::Task<http::Response> SendHTTPRequestAsync(StatePtr s, http::Request request) {
    http::Response reply = co_await SendAwaiter(std::move(request));
    if (!reply.transportOk && reply.tooLarge) throw ReplyTooLarge();
    if (!reply.transportOk) throw std::runtime_error("未收到响应");
    if (s->config && s->config->_logResponseDetails) {
        s->LogInfo("响应状态: " + std::to_string(reply.status) +
                   ", 数据长度: " + std::to_string(reply.body.size()));
        s->LogInfo("响应数据: " + engine::BodyExcerpt::Of(reply.body));
    }
    co_return reply;
}

// The retry loop. `target` is an API endpoint (composed below the API path) or, with `fullUrl`, the URL.
engine::Task<http::Response> SendRequestWithRetry(StatePtr s, std::string target, bool fullUrl,
                                                  std::string method, RequestData data,
                                                  std::optional<HeaderMap> headers, std::string contentType) {
    const std::string& ep = target;
    if (s->Cancelled()) throw engine::OperationCanceled();  // destroying or cancelled: no attempt

    const int64_t maxRetries = s->MaxRetries();  // 64-bit: a count of INT_MAX must not overflow the index
    float wait = s->RetryDelay();
    std::optional<std::string> lastError;
    for (int64_t i = 0; i <= maxRetries; ++i) {
        if (s->Cancelled()) {
            s->LogInfo("请求已取消: " + ep);
            throw engine::OperationCanceled();
        }
        bool cancelled = false;
        std::optional<http::Response> reply;
        try {
            if (i > 0) {
                s->LogInfo("重试请求 (" + std::to_string(i) + "/" + std::to_string(maxRetries) + "): " + ep);
                bool waitCancelled = false;
                try {
                    co_await RealDelay(wait, s->Token());
                } catch (const engine::OperationCanceled&) {
                    waitCancelled = true;
                }
                if (waitCancelled) {
                    s->LogInfo("重试延迟被取消: " + ep);
                    throw engine::OperationCanceled();
                }
                wait *= s->RetryMultiplier();
            }
            std::string url = fullUrl ? target : HttpManager::CombineUrl(s->ApiBasePath(), target);
            http::Request request = CreateRequestWithFullUrl(*s, url, method, data, headers, contentType);
            reply = co_await SendHTTPRequestAsync(s, std::move(request));
        } catch (const engine::OperationCanceled&) {
            cancelled = true;
        } catch (const ReplyTooLarge& e) {
            s->LogWarning("请求失败，不再重试: " + ep + ", 错误: " + e.what());
            throw;
        } catch (const std::exception& e) {
            lastError = e.what();
            s->LogWarning("请求失败，准备重试: " + ep + ", 错误: " + e.what());
        }
        if (cancelled) {
            s->LogInfo("请求操作被取消: " + ep);
            throw engine::OperationCanceled();
        }
        if (!reply) continue;
        if (IsSuccessStatus(reply->status)) co_return std::move(*reply);
        if (!HttpManager::ShouldRetry(reply->status)) co_return std::move(*reply);
    }
    throw std::runtime_error(lastError ? *lastError : std::string("请求失败，已达到最大重试次数"));
}

NetworkResult<std::string> ProcessResponse(HttpManager::State& s, const http::Response& reply) {
    if (IsSuccessStatus(reply.status)) return NetworkResult<std::string>::Success(reply.body);
    std::string message = "请求失败: " + std::to_string(reply.status) + " " + reply.reason;
    s.onNetworkError.Invoke(message);
    return NetworkResult<std::string>::Failure(message);
}

struct Outcome {
    std::optional<http::Response> reply;
    bool cancelled = false;
    std::string error;
};

engine::Task<Outcome> RunLoop(StatePtr s, std::string target, bool fullUrl, std::string method,
                              RequestData data, std::optional<HeaderMap> headers, std::string contentType) {
    Outcome out;
    try {
        out.reply =
            co_await SendRequestWithRetry(s, std::move(target), fullUrl, std::move(method), std::move(data),
                                          std::move(headers), std::move(contentType));
    } catch (const engine::OperationCanceled&) {
        out.cancelled = true;
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    co_return out;
}

// The shared tail of the text requests: map the outcome, raise the events, write the lines.
NetworkResult<std::string> Finish(HttpManager::State& s, const std::string& id, const std::string& label,
                                  const std::string& ep, Outcome& outcome, bool completeOnReply = true) {
    if (outcome.cancelled) {
        s.LogInfo(label + "请求已取消: " + ep);
        s.onRequestCompleted.Invoke(id, false);
        return NetworkResult<std::string>::Failure("请求已取消");
    }
    if (!outcome.reply) {
        engine::Log::Error("[HttpManager] " + label + "请求异常: " + ep + ", 错误: " + outcome.error);
        s.onRequestCompleted.Invoke(id, false);
        s.onNetworkError.Invoke(outcome.error);
        return NetworkResult<std::string>::Failure(outcome.error);
    }
    auto result = ProcessResponse(s, *outcome.reply);
    if (completeOnReply) s.onRequestCompleted.Invoke(id, result.IsSuccess);
    return result;
}

engine::Task<NetworkResult<std::string>> GetImpl(StatePtr s, std::string endpoint,
                                                 std::optional<HeaderMap> headers) {
    std::string id = HttpManager::GenerateRequestId("GET", endpoint);
    s->onRequestStarted.Invoke(id);
    if (s->ApiCacheOn()) {
        if (const CachedResponse* hit = s->cache.TryGet(id, s->ExpireHours()); hit != nullptr && hit->Data) {
            s->LogInfo("从缓存返回API响应: " + endpoint);
            co_return NetworkResult<std::string>::Success(*hit->Data);
        }
    }
    Outcome outcome = co_await RunLoop(s, endpoint, false, "GET", RequestData(), std::move(headers), "");
    if (outcome.reply && IsSuccessStatus(outcome.reply->status) && s->ApiCacheOn())
        s->cache.StoreText(id, outcome.reply->body, s->MaxEntries(), s->ExpireHours());
    co_return Finish(*s, id, "GET", endpoint, outcome);
}

engine::Task<NetworkResult<std::string>> PostImpl(StatePtr s, std::string tag, std::string label,
                                                  std::string target, bool fullUrl, RequestData data,
                                                  std::optional<HeaderMap> headers, std::string contentType) {
    std::string id = HttpManager::GenerateRequestId(tag, target);
    s->onRequestStarted.Invoke(id);
    Outcome outcome = co_await RunLoop(s, target, fullUrl, "POST", std::move(data), std::move(headers),
                                       std::move(contentType));
    co_return Finish(*s, id, label, target, outcome);
}

}  // namespace

engine::Task<NetworkResult<std::string>> HttpManager::GetAsync(std::string endpoint,
                                                               std::optional<HeaderMap> headers) {
    return GetImpl(state_, std::move(endpoint), std::move(headers));
}

engine::Task<NetworkResult<std::string>> HttpManager::PostAsync(std::string endpoint, RequestData data,
                                                                std::optional<HeaderMap> headers) {
    return PostImpl(state_, "POST", "POST", std::move(endpoint), false, std::move(data), std::move(headers),
                    "");
}

engine::Task<NetworkResult<std::string>> HttpManager::PostAsync(bool /*isReport*/, std::string url,
                                                                RequestData data) {
    return PostImpl(state_, "POST", "POST", std::move(url), true, std::move(data), std::nullopt, "");
}

engine::Task<HttpManager::JsonText> HttpManager::PostJsonText(std::shared_ptr<State> s, std::string endpoint,
                                                              RequestData data,
                                                              std::optional<HeaderMap> headers) {
    JsonText out;
    out.id = GenerateRequestId("POST_JSON", endpoint);
    s->onRequestStarted.Invoke(out.id);
    Outcome outcome =
        co_await RunLoop(s, endpoint, false, "POST", std::move(data), std::move(headers), "application/json");
    out.replied = !outcome.cancelled && outcome.reply.has_value();
    // The completion of a reply waits for the mapping: a reply that does not map is no success.
    out.text = Finish(*s, out.id, "POST JSON", endpoint, outcome, false);
    co_return out;
}

void HttpManager::RaiseCompleted(State& s, const std::string& id, bool success) {
    s.onRequestCompleted.Invoke(id, success);
}

engine::Task<NetworkResult<std::shared_ptr<engine::Texture>>> HttpManager::DownloadImageAsync(
    std::string endpoint, bool useCache) {
    using Result = NetworkResult<std::shared_ptr<engine::Texture>>;
    StatePtr s = state_;
    std::string id = GenerateRequestId("DOWNLOAD_IMAGE", endpoint);
    std::string url = CombineUrl(s->ResourceBase(), endpoint);
    s->onRequestStarted.Invoke(id);
    const bool cacheOn = useCache && s->ImageCacheOn();
    if (cacheOn) {
        if (const CachedResponse* hit = s->cache.TryGet(id, s->ExpireHours());
            hit != nullptr && hit->TextureData) {
            auto texture = engine::Texture::Decode(std::string_view(*hit->TextureData), endpoint);
            if (texture) {
                s->LogInfo("从缓存返回图片资源: " + url);
                co_return Result::Success(std::move(texture));
            }
        }
    }

    bool cancelled = s->Cancelled();
    std::string error;
    std::optional<http::Response> reply;
    if (!cancelled) {
        try {
            http::Request request = CreateRequestWithFullUrl(*s, url, "GET", RequestData(), std::nullopt, "");
            request.timeoutSeconds = static_cast<float>(s->DownloadTimeout());
            reply = co_await SendHTTPRequestAsync(s, std::move(request));
        } catch (const engine::OperationCanceled&) {
            cancelled = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (cancelled) {
        s->LogInfo("图片下载已取消: " + url);
        s->onRequestCompleted.Invoke(id, false);
        co_return Result::Failure("下载已取消");
    }
    if (!reply) {
        LogError("图片下载异常: " + url + ", 错误: " + error);
        s->onRequestCompleted.Invoke(id, false);
        s->onNetworkError.Invoke(error);
        co_return Result::Failure(error);
    }
    if (IsSuccessStatus(reply->status) && !reply->body.empty()) {
        auto texture = engine::Texture::Decode(std::string_view(reply->body), endpoint);
        if (!texture) {
            LogError("图片加载失败: " + url + ", 错误: 无法加载图片数据");
            s->onRequestCompleted.Invoke(id, false);
            co_return Result::Failure("无法加载图片数据");
        }
        if (cacheOn) s->cache.StoreBytes(id, std::move(reply->body), s->MaxEntries(), s->ExpireHours());
        s->onRequestCompleted.Invoke(id, true);
        co_return Result::Success(std::move(texture));
    }
    std::string reason = reply->reason.empty() ? std::string("下载失败") : reply->reason;
    LogError("图片下载失败: " + url + ", 错误: " + reason);
    s->onRequestCompleted.Invoke(id, false);
    co_return Result::Failure(reason);
}

// ---- older wrappers and housekeeping ----

// The older wrappers hand back no reply whatever happens, so a failure shows only in their own line.
static void LogLegacyOutcome(const HttpManager::State& s, const NetworkResult<std::string>& result,
                             const std::string& cancelledLine, const std::string& failedLine,
                             const char* cancelled) {
    if (result.IsSuccess) return;
    if (result.ErrorMessage == cancelled)
        s.LogInfo(cancelledLine);
    else
        engine::Log::Error("[HttpManager] " + failedLine + result.ErrorMessage);
}

engine::Task<std::optional<http::Response>> HttpManager::SendGetRequestAsync(std::string endpoint) {
    StatePtr s = state_;
    auto result = co_await GetImpl(s, std::move(endpoint), std::nullopt);
    s->LogWarning("使用了向后兼容的方法，建议迁移到新的API");
    LogLegacyOutcome(*s, result, "旧版GET请求已取消", "旧版GET请求异常: ", "请求已取消");
    co_return std::nullopt;
}

engine::Task<std::optional<http::Response>> HttpManager::SendPostRequestAsync(
    std::string endpoint, std::optional<engine::Json> postData) {
    StatePtr s = state_;
    RequestData data = postData ? RequestData(engine::Dump(*postData)) : RequestData();
    auto result =
        co_await PostImpl(s, "POST", "POST", std::move(endpoint), false, std::move(data), std::nullopt, "");
    s->LogWarning("使用了向后兼容的方法，建议迁移到新的API");
    LogLegacyOutcome(*s, result, "旧版POST请求已取消", "旧版POST请求异常: ", "请求已取消");
    co_return std::nullopt;
}

engine::Task<std::shared_ptr<engine::Texture>> HttpManager::DownloadImage(std::string filePath) {
    auto result = co_await DownloadImageAsync(std::move(filePath), true);
    if (!result.IsSuccess) {
        if (result.ErrorMessage == "下载已取消")
            state_->LogInfo("旧版图片下载已取消");
        else
            engine::Log::Error("[HttpManager] 旧版图片下载异常: " + result.ErrorMessage);
    }
    // The engine has no 0 by 0 texture: a failure gives none.
    co_return result.IsSuccess ? result.Data : nullptr;
}

std::optional<http::Response> HttpManager::CreateMockResponse(const std::string&, int, bool,
                                                              const std::string&) {
    state_->LogWarning("使用了向后兼容的方法，建议迁移到新的API");
    return std::nullopt;
}

void HttpManager::SetUserToken(const std::string& token) {
    state_->userToken = token;
    state_->LogInfo(std::string("用户令牌已设置: ") + (token.empty() ? "空" : "***"));
}

void HttpManager::ClearCache() {
    state_->cache.Clear();
    state_->LogInfo("缓存已清空");
}

void HttpManager::CancelAllRequests() {
    auto& source = state_->cancellationTokenSource;
    if (!source || source->IsCancellationRequested()) return;
    state_->LogInfo("手动取消所有正在进行的请求...");
    source->Cancel();
    source = std::make_unique<engine::CancellationTokenSource>();
    state_->ongoingRequests.clear();
    state_->LogInfo("所有请求已取消");
}

bool HttpManager::HasOngoingRequests() const {
    return !state_->ongoingRequests.empty();
}

bool HttpManager::IsApiResponseCacheEnabled() const {
    return state_->ApiCacheOn();
}

bool HttpManager::IsImageResourceCacheEnabled() const {
    return state_->ImageCacheOn();
}

std::string HttpManager::GetCacheStats() const {
    const auto& cache = state_->cache;
    return "缓存统计 - API响应: " + std::to_string(cache.TextCount()) +
           ", 图片资源: " + std::to_string(cache.BytesCount()) + ", 总计: " + std::to_string(cache.Count());
}

}  // namespace CrossPromotion::Network
