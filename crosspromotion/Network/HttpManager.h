#pragma once
// The cross-promotion package's HTTP client: URLs from the network settings asset, time-outs and headers,
// retries with growing real-time waits, an in-memory cache of reply texts and image bytes. Every request
// operation is a main-thread task whose result is a NetworkResult; nothing is thrown to callers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crosspromotion/Core/CP_MonoSingleton.h"
#include "crosspromotion/Network/NetworkConfig.h"
#include "crosspromotion/Network/NetworkResult.h"
#include "crosspromotion/Network/ResponseCache.h"
#include "engine/core/Callback.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/routine/Task.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::Network {

// A request body: text or bytes as they are, or JSON (a tree or a record) sent as compact UTF-8 text.
class RequestData {
public:
    enum class Kind { None, Text, Bytes, Json };
    RequestData() = default;
    RequestData(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}  // NOLINT
    RequestData(const char* text) : kind_(Kind::Text), text_(text) {}             // NOLINT
    RequestData(std::vector<uint8_t> bytes)                                       // NOLINT
        : kind_(Kind::Bytes), text_(bytes.begin(), bytes.end()) {}
    RequestData(engine::Json tree) : kind_(Kind::Json), text_(engine::Dump(tree)) {}  // NOLINT
    template <class T>
    requires engine::json_detail::Record<T> RequestData(const T& record)  // NOLINT
        : kind_(Kind::Json), text_(engine::Serialize(record)) {}

    Kind kind() const { return kind_; }
    bool IsJson() const { return kind_ == Kind::Json; }
    bool HasData() const { return kind_ != Kind::None; }
    // The bytes that go out.
    const std::string& Body() const { return text_; }
    // For the request log.
    std::string LogText() const;

private:
    Kind kind_ = Kind::None;
    std::string text_;
};

using HeaderMap = std::map<std::string, std::string>;

class HttpManager : public Core::CP_MonoSingleton<HttpManager> {
public:
    // Shared with requests in flight, so that a reply arriving after the component is gone finds live state.
    struct State;

private:
    std::shared_ptr<State> state_;  // first: the event references below point into it

public:
    static const char* FullTypeName() { return "CrossPromotion.Network.HttpManager"; }
    static void Describe(engine::Fields<HttpManager>& f) {
        f.Add("networkConfig", &HttpManager::networkConfig);
    }

    // Resource path of the settings asset for a scene-placed client; empty: "Config/NetworkConfig".
    std::string networkConfig;

    HttpManager();
    ~HttpManager() override;

    engine::Event<std::string>& OnRequestStarted;
    engine::Event<std::string, bool>& OnRequestCompleted;
    engine::Event<std::string>& OnNetworkError;

    engine::Task<NetworkResult<std::string>> GetAsync(std::string endpoint,
                                                      std::optional<HeaderMap> headers = {});
    engine::Task<NetworkResult<std::string>> PostAsync(std::string endpoint, RequestData data,
                                                       std::optional<HeaderMap> headers = {});
    // Posts to a full URL (the report host); `isReport` is not used.
    engine::Task<NetworkResult<std::string>> PostAsync(bool isReport, std::string url, RequestData data);
    template <class T>
    engine::Task<NetworkResult<T>> PostJsonAsync(std::string endpoint, RequestData data,
                                                 std::optional<HeaderMap> headers = {});
    engine::Task<NetworkResult<std::shared_ptr<engine::Texture>>> DownloadImageAsync(std::string endpoint,
                                                                                     bool useCache);

    // Older wrappers; they answer none (an empty texture) on failure.
    engine::Task<std::optional<engine::http::Response>> SendGetRequestAsync(std::string endpoint);
    engine::Task<std::optional<engine::http::Response>> SendPostRequestAsync(
        std::string endpoint, std::optional<engine::Json> postData);
    engine::Task<std::shared_ptr<engine::Texture>> DownloadImage(std::string filePath);
    std::optional<engine::http::Response> CreateMockResponse(const std::string& data, int statusCode,
                                                             bool isSuccess, const std::string& message);

    void SetUserToken(const std::string& token);
    void ClearCache();
    void CancelAllRequests();
    bool HasOngoingRequests() const;
    bool IsApiResponseCacheEnabled() const;
    bool IsImageResourceCacheEnabled() const;
    std::string GetCacheStats() const;
    // The asset loaded at creation (nullptr when there was none).
    const NetworkConfig* Config() const;
    // Tests and scene set-up: replace the asset before requests are made.
    void SetConfig(std::shared_ptr<NetworkConfig> config);

    std::string EffectiveBaseUrl() const;
    std::string EffectiveApiBasePath() const;
    std::string EffectiveResourceBaseUrl() const;

    // "GET_-12345": the tag and a 32-bit hash of the endpoint as given.
    static std::string GenerateRequestId(const std::string& tag, const std::string& endpoint);
    static std::string CombineUrl(const std::string& baseUrl, const std::string& endpoint);
    static bool ShouldRetry(int statusCode);
    std::string BuildUserAgent() const;

    class Encryptor {
    public:
        // RSA (PKCS#1 v1.5) with the public key of the settings asset "Security/PwdKey" (XML key form), in
        // Base64. Nullopt when there is no key or encryption fails: never the input in the clear.
        static std::optional<std::string> RsaEncrypt(const std::string& data);
        // DES in CBC mode with PKCS#7 padding, 8-byte key and IV. Nullopt (with an error line) for a key or
        // IV of another length, or a cipher text that does not decrypt. DES is weak; it is here for peers
        // that speak it, not to keep secrets.
        static std::optional<std::vector<unsigned char>> DesEncrypt(const std::vector<unsigned char>& bytes,
                                                                    const std::vector<unsigned char>& key,
                                                                    const std::vector<unsigned char>& iv);
        static std::optional<std::vector<unsigned char>> DesDecrypt(const std::vector<unsigned char>& bytes,
                                                                    const std::vector<unsigned char>& key,
                                                                    const std::vector<unsigned char>& iv);
    };

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void LogError(const std::string& message);
    void EnsureConfigLoaded();
    void InitializeHTTPManager();
    void ApplyDefaultHeaders();

    // The reply text of a JSON post. `replied`: a reply came in and the request's completion is still
    // to be raised, after mapping, with the mapped result's success.
    struct JsonText {
        NetworkResult<std::string> text;
        std::string id;
        bool replied = false;
    };
    static engine::Task<JsonText> PostJsonText(std::shared_ptr<State> s, std::string endpoint,
                                               RequestData data, std::optional<HeaderMap> headers);
    static void RaiseCompleted(State& s, const std::string& id, bool success);
};

namespace detail {
template <class T>
NetworkResult<T> MapJsonResult(const NetworkResult<std::string>& text, engine::Event<std::string>& onError) {
    if (!text.IsSuccess) return NetworkResult<T>::Failure(text.ErrorMessage);
    if (text.Data.empty()) return NetworkResult<T>::Failure("响应数据为空");
    if constexpr (std::is_same_v<T, std::string>) {
        return NetworkResult<T>::Success(text.Data);
    } else {
        std::string error;
        auto value = engine::Map<T>(text.Data, &error);
        if (!value) {
            std::string message = "JSON解析失败: " + error;
            engine::Log::Error("[HttpManager] " + message);
            onError.Invoke(message);
            return NetworkResult<T>::Failure(message);
        }
        return NetworkResult<T>::Success(std::move(*value));
    }
}
}  // namespace detail

template <class T>
engine::Task<NetworkResult<T>> HttpManager::PostJsonAsync(std::string endpoint, RequestData data,
                                                          std::optional<HeaderMap> headers) {
    auto s = state_;
    auto& onError = OnNetworkError;
    JsonText reply = co_await PostJsonText(s, std::move(endpoint), std::move(data), std::move(headers));
    NetworkResult<T> result = detail::MapJsonResult<T>(reply.text, onError);
    if (reply.replied) RaiseCompleted(*s, reply.id, result.IsSuccess);
    co_return result;
}

}  // namespace CrossPromotion::Network
