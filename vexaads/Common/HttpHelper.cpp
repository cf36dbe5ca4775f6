#include "vexaads/Common/HttpHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/BodyExcerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Utf.h"
#include "engine/render/Texture.h"
#include "vexaads/Common/ConstCode.h"
#include "vexaads/Common/FileTool.h"
#include "vexaads/Common/HttpAwait.h"

namespace VexaAds {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n\"'");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n\"'");
    return s.substr(b, e - b + 1);
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool ParseCount(std::string_view text, std::uintmax_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "bytes <first>-<last>/<complete>" (either side may be "*"): the first byte, when it is a number.
std::optional<std::uintmax_t> RangeStart(const engine::http::Response& response) {
    const std::string* header = response.Header("Content-Range");
    if (!header) return std::nullopt;
    std::string value = TrimBlanks(*header);
    if (Lower(value.substr(0, 6)) != "bytes ") return std::nullopt;
    size_t dash = value.find('-', 6);
    if (dash == std::string::npos) return std::nullopt;
    std::uintmax_t first = 0;
    if (!ParseCount(TrimBlanks(value.substr(6, dash - 6)), first)) return std::nullopt;
    return first;
}

// The complete length after the "/" of a Content-Range header.
std::optional<std::uintmax_t> RangeCompleteLength(const engine::http::Response& response) {
    const std::string* header = response.Header("Content-Range");
    if (!header) return std::nullopt;
    size_t slash = header->rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    std::uintmax_t length = 0;
    if (!ParseCount(TrimBlanks(header->substr(slash + 1)), length)) return std::nullopt;
    return length;
}

constexpr size_t kDownloadChunk = 2048;

// Writes `body` into `path` from `writeAt` in chunks of kDownloadChunk bytes: from 0 the file is made anew
// (created or truncated), else it must still be `writeAt` bytes long and the body is appended. Answers the
// number of chunks written; throws on any failure.
size_t WriteDownload(const std::string& path, const std::string& body, std::uintmax_t writeAt) {
    std::fstream out;
    if (writeAt == 0) {
        out.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
    } else {
        std::error_code ec;
        std::uintmax_t length = std::filesystem::file_size(path, ec);
        if (ec || length != writeAt)
            throw std::runtime_error("The file '" + path + "' changed while it was downloaded.");
        out.open(path, std::ios::binary | std::ios::in | std::ios::out);
        if (out) out.seekp(static_cast<std::streamoff>(writeAt));
    }
    if (!out) throw std::runtime_error("Could not open file '" + path + "' for writing.");
    size_t chunks = 0;
    for (size_t at = 0; at < body.size(); at += kDownloadChunk) {
        size_t n = std::min(kDownloadChunk, body.size() - at);
        out.write(body.data() + at, static_cast<std::streamsize>(n));
        out.flush();
        if (!out) throw std::runtime_error("Could not write file '" + path + "'.");
        ++chunks;
    }
    out.close();
    if (out.fail()) throw std::runtime_error("Could not write file '" + path + "'.");
    return chunks;
}

// A GET with the https settings and the helper's 100 s time-out.
engine::http::Request HttpsGet(const std::string& url) {
    engine::http::Request request;
    request.url = url;
    HttpHelper::TurnToHttpsProtoal(url, request);
    request.method = "GET";
    request.timeoutSeconds = 100;
    return request;
}

}  // namespace

std::vector<std::string> HttpHelper::SplitContentType(const std::string& contentType) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= contentType.size()) {
        size_t best = std::string::npos;
        size_t bestLen = 0;
        for (const auto& sep : ConstCode::semicolonSeparator) {
            size_t at = contentType.find(sep, start);
            if (at < best) {
                best = at;
                bestLen = sep.size();
            }
        }
        std::string part =
            contentType.substr(start, best == std::string::npos ? std::string::npos : best - start);
        if (!part.empty()) parts.push_back(part);
        if (best == std::string::npos) break;
        start = best + bestLen;
    }
    return parts;
}

std::string HttpHelper::GetResposeEncoding(const engine::http::Response& response) {
    if (const std::string* encoding = response.Header("Content-Encoding"); encoding && !encoding->empty())
        return *encoding;
    const std::string* typeHeader = response.Header("Content-Type");
    std::string contentType = typeHeader ? *typeHeader : "";
    std::string charset = "ISO-8859-1";
    std::string lower = Lower(contentType);
    if (size_t at = lower.find("charset="); at != std::string::npos) {
        size_t from = at + 8;
        size_t to = contentType.find(';', from);
        charset = Trim(contentType.substr(from, to == std::string::npos ? std::string::npos : to - from));
    }
    if (!charset.empty()) return charset;
    std::string name;
    for (const auto& part : SplitContentType(contentType)) {
        if (part.find("charset") == std::string::npos) continue;
        std::vector<std::string> pieces;
        size_t s = 0;
        while (s <= part.size()) {
            size_t eq = part.find('=', s);
            std::string piece = part.substr(s, eq == std::string::npos ? std::string::npos : eq - s);
            if (!piece.empty()) pieces.push_back(piece);
            if (eq == std::string::npos) break;
            s = eq + 1;
        }
        if (pieces.size() >= 2) name = Trim(pieces[1]);
    }
    return name.empty() ? "UTF-8" : name;
}

bool HttpHelper::DecodeText(const std::string& bytes, const std::string& encoding, std::string& out,
                            std::string& error) {
    std::string name = Lower(Trim(encoding));
    if (name == "utf-8" || name == "utf8") {
        out = bytes;
        if (out.size() >= 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.erase(0, 3);
    } else if (name == "iso-8859-1" || name == "latin1" || name == "iso_8859-1" || name == "l1" ||
               name == "us-ascii" || name == "ascii") {
        bool ascii = name == "us-ascii" || name == "ascii";
        out.clear();
        for (char c : bytes) {
            auto b = static_cast<unsigned char>(c);
            engine::AppendUtf8(out, ascii && b > 0x7F ? '?' : b);
        }
    } else if (name == "utf-16" || name == "utf-16le" || name == "unicode") {
        out = engine::DecodeUtf16(bytes, false);
    } else if (name == "utf-16be" || name == "unicodefffe") {
        out = engine::DecodeUtf16(bytes, true);
    } else {
        error = "'" + encoding + "' is not a supported encoding name.";
        return false;
    }
    return true;
}

std::string HttpHelper::StatusName(int status) {
    static const std::map<int, const char*> names = {
        {100, "Continue"},
        {101, "SwitchingProtocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "NonAuthoritativeInformation"},
        {204, "NoContent"},
        {205, "ResetContent"},
        {206, "PartialContent"},
        {300, "MultipleChoices"},
        {301, "MovedPermanently"},
        {302, "Found"},
        {303, "SeeOther"},
        {304, "NotModified"},
        {305, "UseProxy"},
        {307, "TemporaryRedirect"},
        {308, "PermanentRedirect"},
        {400, "BadRequest"},
        {401, "Unauthorized"},
        {402, "PaymentRequired"},
        {403, "Forbidden"},
        {404, "NotFound"},
        {405, "MethodNotAllowed"},
        {406, "NotAcceptable"},
        {407, "ProxyAuthenticationRequired"},
        {408, "RequestTimeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "LengthRequired"},
        {412, "PreconditionFailed"},
        {413, "RequestEntityTooLarge"},
        {414, "RequestUriTooLong"},
        {415, "UnsupportedMediaType"},
        {416, "RequestedRangeNotSatisfiable"},
        {417, "ExpectationFailed"},
        {421, "MisdirectedRequest"},
        {422, "UnprocessableEntity"},
        {423, "Locked"},
        {424, "FailedDependency"},
        {426, "UpgradeRequired"},
        {428, "PreconditionRequired"},
        {429, "TooManyRequests"},
        {431, "RequestHeaderFieldsTooLarge"},
        {451, "UnavailableForLegalReasons"},
        {500, "InternalServerError"},
        {501, "NotImplemented"},
        {502, "BadGateway"},
        {503, "ServiceUnavailable"},
        {504, "GatewayTimeout"},
        {505, "HttpVersionNotSupported"},
    };
    auto it = names.find(status);
    return it != names.end() ? it->second : std::to_string(status);
}

void HttpHelper::TurnToHttpsProtoal(const std::string& url, engine::http::Request& request) {
    if (!StartsWithNoCase(url, "https")) return;
    // Every exchange of the engine client is HTTP/1.1 with certificate checks on; what is left to choose is
    // the connection and the agent.
    request.SetHeader("Connection", "close");
    request.SetHeader("User-Agent", HttpsUserAgent);
}

std::optional<HttpError> HttpHelper::ErrorOf(const engine::http::Response& response) {
    if (!response.transportOk) {
        return HttpError{response.error.empty() ? "Unable to connect to the remote server" : response.error,
                         0, response.timedOut};
    }
    if (response.status >= 400) {
        std::string reason = response.reason.empty() ? StatusName(response.status) : response.reason;
        return HttpError{
            "The remote server returned an error: (" + std::to_string(response.status) + ") " + reason + ".",
            response.status, false};
    }
    return std::nullopt;
}

engine::http::Request HttpHelper::GenerateRequest(const std::string& url, std::string jsonData, int timeout,
                                                  int readWriteTimeOut) {
    engine::http::Request request;
    request.url = url;
    TurnToHttpsProtoal(url, request);
    request.method = "POST";
    request.timeoutSeconds = static_cast<float>(std::max(timeout, 1)) / 1000.0f;
    request.connectTimeoutSeconds =
        static_cast<float>(std::clamp(readWriteTimeOut, 1, std::max(timeout, 1))) / 1000.0f;
    request.SetHeader("Content-Type", ContentType::Application_Json);
    request.body = std::move(jsonData);  // Content-Length is the body's own size
    return request;
}

// The request of GenerateRequest with its usual 100 s / 10 s, then bounded by the caller's wait for the
// response: `timeout` ms for the whole exchange.
engine::http::Request HttpHelper::JsonPost(const std::string& url, std::string jsonData, int timeout) {
    engine::http::Request request = GenerateRequest(url, std::move(jsonData), 100000, 10000);
    request.timeoutSeconds = static_cast<float>(std::max(timeout, 1)) / 1000.0f;
    request.connectTimeoutSeconds = std::min(request.connectTimeoutSeconds, request.timeoutSeconds);
    return request;
}

engine::Task<std::optional<engine::http::Response>> HttpHelper::GetResponse(engine::http::Request request,
                                                                            ErrorCallBack errorCallBack) {
    HttpAwaiter transfer = SendAsync(std::move(request));  // a named awaiter: see HttpAwait.h
    engine::http::Response response = co_await transfer;
    if (auto error = ErrorOf(response)) {
        if (errorCallBack) errorCallBack(*error);
        httpLogError(error->message);
        co_return std::nullopt;
    }
    co_return response;
}

engine::Task<std::optional<std::string>> HttpHelper::PostAsync(engine::http::Request request,
                                                               ErrorCallBack errorCallBack) {
    std::optional<engine::http::Response> response =
        co_await GetResponse(std::move(request), std::move(errorCallBack));
    if (!response) co_return std::string();
    std::string text;
    std::string error;
    if (!DecodeText(response->body, GetResposeEncoding(*response), text, error)) {
        httpLogError(error);
        co_return std::nullopt;
    }
    if (response->status < 200 || response->status > 299)
        httpLogWarning("StautCode:" + StatusName(response->status) +
                       "   Context:" + engine::BodyExcerpt::Of(text));
    co_return text;
}

engine::Task<std::optional<std::string>> HttpHelper::PostJsonAsync(std::string url, std::string jsonData,
                                                                   int timeout, ErrorCallBack errorCallBack) {
    engine::http::Request request = JsonPost(url, std::move(jsonData), timeout);
    std::optional<std::string> text = co_await PostAsync(std::move(request), std::move(errorCallBack));
    co_return text;
}

engine::Task<std::optional<std::string>> HttpHelper::GetString(std::string url) {
    if (url.empty()) {
        httpLogWarning("url is null or empty");
        co_return std::nullopt;
    }
    engine::http::Request request = HttpsGet(url);
    HttpAwaiter transfer = SendAsync(std::move(request));  // a named awaiter: see HttpAwait.h
    engine::http::Response response = co_await transfer;
    std::string failure;
    std::string text;
    if (auto error = ErrorOf(response)) {
        failure = error->message;
    } else if (!DecodeText(response.body, GetResposeEncoding(response), text, failure)) {
        // failure holds the reason
    } else {
        co_return text;
    }
    engine::Log::Error(failure);
    httpLogError(failure);
    co_return std::nullopt;
}

engine::Task<std::shared_ptr<std::istream>> HttpHelper::PostAsyncS(engine::http::Request request) {
    std::optional<engine::http::Response> response = co_await GetResponse(std::move(request), nullptr);
    if (!response) co_return nullptr;
    if (response->status < 200 || response->status > 299)
        httpLogWarning("StautCode:" + StatusName(response->status));
    std::shared_ptr<std::istream> stream;
    try {
        // The client delivers the reply whole: the stream reads the received body, not the connection.
        stream =
            std::make_shared<std::istringstream>(std::move(response->body), std::ios::in | std::ios::binary);
    } catch (const std::exception& e) {
        httpLogError(e.what());
    }
    co_return stream;
}

engine::Task<std::shared_ptr<std::istream>> HttpHelper::PostJsonAsyncS(std::string url, std::string jsonData,
                                                                       int timeout) {
    engine::http::Request request = JsonPost(url, std::move(jsonData), timeout);
    std::shared_ptr<std::istream> stream = co_await PostAsyncS(std::move(request));
    co_return stream;
}

engine::Task<std::optional<std::string>> HttpHelper::PostJsonAsyncs(std::string url, std::string jsonData,
                                                                    int timeout) {
    engine::http::Request request;
    request.url = url;
    request.method = "POST";
    TurnToHttpsProtoal(url, request);
    request.timeoutSeconds = static_cast<float>(std::max(timeout, 1)) / 1000.0f;  // the whole exchange
    request.connectTimeoutSeconds =
        std::min(engine::http::HttpClient::GetDefaults().connectTimeoutSeconds, request.timeoutSeconds);
    request.SetHeader("Content-Type", ContentType::Application_Json);
    request.body = std::move(jsonData);  // Content-Length is the body's own size
    std::optional<std::string> text = co_await PostAsync(std::move(request), nullptr);
    co_return text;
}

engine::Task<void> HttpHelper::ResumeDownload(std::string url, std::string localPath, bool isOverWrite,
                                              std::function<void()> callback) {
    engine::http::Request request = HttpsGet(url);
    httpLog("Start");
    std::uintmax_t startPosition = 0;
    bool ranged = false;
    std::error_code ec;
    if (std::filesystem::exists(localPath, ec)) {
        httpLog("Exists");
        if (!isOverWrite) {
            startPosition = std::filesystem::file_size(localPath, ec);
            if (ec)
                throw std::runtime_error("Could not read the length of '" + localPath + "': " + ec.message());
            httpLog("startPosition:" + std::to_string(startPosition));
            request.SetHeader("Range", "bytes=" + std::to_string(startPosition) + "-");
            ranged = true;
        }
    }
    HttpAwaiter transfer = SendAsync(std::move(request));  // a named awaiter: see HttpAwait.h
    engine::http::Response response = co_await transfer;

    // Nothing is written before the reply is known to fit the file: a failed download leaves it as it was.
    if (ranged && response.transportOk && response.status == 416 &&
        RangeCompleteLength(response) == startPosition) {
        if (callback) callback();  // nothing past the file's end: it is already whole
        co_return;
    }
    if (auto error = ErrorOf(response)) throw std::runtime_error(error->message);
    std::uintmax_t writeAt = 0;
    if (response.status == 206) {
        std::optional<std::uintmax_t> first = RangeStart(response);
        if (!ranged || first != startPosition) {
            throw std::runtime_error("The partial reply does not start at byte " +
                                     std::to_string(startPosition) + " of '" + localPath + "'.");
        }
        writeAt = startPosition;
    } else if (response.status == 200) {
        // The whole body: the file starts again, rather than the body landing after the bytes it holds.
        if (startPosition > 0)
            httpLogWarning("The server sent the whole file instead of the range: '" + localPath +
                           "' is written again from the first byte.");
        writeAt = 0;
    } else {
        throw std::runtime_error("StautCode:" + StatusName(response.status));
    }

    auto job = [localPath, body = std::move(response.body), writeAt]() {
        return WriteDownload(localPath, body, writeAt);
    };
    auto work = engine::RunOnWorker(std::move(job));  // a named awaiter: see FileTool.cpp
    size_t chunks = co_await work;
    // The sinks belong to the main thread: the chunk lines follow once the worker has written them all.
    httpLog("Start");
    for (size_t i = 0; i < chunks; ++i)
        httpLog("write");
    if (callback) callback();
}

engine::Task<bool> HttpHelper::ResumeDownload(std::string url, std::shared_ptr<std::string> ms,
                                              std::function<void()> callback) {
    engine::http::Request request = HttpsGet(url);
    httpLog("Start");
    HttpAwaiter transfer = SendAsync(std::move(request));  // a named awaiter: see HttpAwait.h
    engine::http::Response response = co_await transfer;
    if (auto error = ErrorOf(response)) {
        httpLogError(error->message);
        co_return false;
    }
    *ms = std::move(response.body);
    if (callback) callback();
    co_return true;
}

engine::Task<engine::ui::SpritePtr> HttpHelper::LoadImage(std::string url, std::pair<int, int> size) {
    (void)size;  // a decoded picture takes its own size
    if (url.empty()) {
        httpLogWarning("url is null or empty");
        co_return nullptr;
    }
    auto bytes = std::make_shared<std::string>();
    co_await Instance().ResumeDownload(url, bytes, nullptr);
    engine::Log::Info(std::to_string(bytes->size()));
    if (bytes->empty()) co_return nullptr;
    engine::TexturePtr texture = engine::Texture::Decode(std::string_view(*bytes), "ad image");
    if (!texture) co_return nullptr;  // Decode wrote the reason
    engine::Log::Info("width:" + std::to_string(texture->Width()) +
                      "   height:" + std::to_string(texture->Height()));
    co_return engine::ui::Sprite::Create(
        texture,
        engine::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        engine::Vec2{0, 0});
}

engine::Task<bool> HttpHelper::CheckFile(std::string hash, std::string localPath) {
    std::string sidecar = localPath + ".mate";
    std::string stored = co_await MarlowenInternelSDK::FileTool::Instance().ProcessReadAsync(sidecar);
    co_return Lower(TrimBlanks(stored)) == Lower(TrimBlanks(hash));
}

}  // namespace VexaAds
