#include "engine/net/CurlTransfer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::http::detail {
namespace {

constexpr long kMaxRedirects = 5;
constexpr size_t kMaxMethodLength = 32;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAsciiCopy(const char* text) {
    std::string out = text != nullptr ? text : "";
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// RFC 9110 token: what a method or a header name may be made of.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
        if (!ok) return false;
    }
    return true;
}

bool IsValidHeaderValue(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string CheckUrl(const std::string& url) {
    const std::string bad = "bad URL: only absolute http:// and https:// URLs are sent";
    size_t afterScheme = StartsWithNoCase(url, "http://") ? 7 : StartsWithNoCase(url, "https://") ? 8 : 0;
    // curl would take "http:///name" as host "name"; an authority must follow the two slashes.
    if (afterScheme == 0 || url.size() == afterScheme || url[afterScheme] == '/') return bad;
    // Blanks and control bytes would be cut or smuggled by the layers below.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return bad + " (it contains a blank or a control character)";
    }
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return "out of memory while reading the URL";
    std::string result;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr || host[0] == '\0') {
        result = bad;
    }
    // Names under .invalid never resolve (RFC 6761): fail at once instead of asking a resolver that may
    // take seconds to say so.
    if (result.empty()) {
        std::string name = LowerAsciiCopy(host);
        while (!name.empty() && name.back() == '.')
            name.pop_back();
        if (name == "invalid" || (name.size() > 8 && name.ends_with(".invalid")))
            result = "could not resolve the host: names under .invalid never resolve";
    }
    curl_free(host);
    curl_url_cleanup(parsed);
    return result;
}

long ToMillis(float seconds, float fallback) {
    double s = (std::isfinite(seconds) && seconds > 0) ? seconds : fallback;
    return std::max(1, SafeRoundToInt(s * 1000.0));
}

double ToSeconds(float seconds, float fallback) {
    return static_cast<double>(ToMillis(seconds, fallback)) / 1000.0;
}

bool HasHeader(const Headers& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

}  // namespace

void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (rc != CURLE_OK) {
            Log::Error(std::string("HttpClient: curl_global_init failed: ") + curl_easy_strerror(rc));
        }
    });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string CheckRequest(const Request& request) {
    if (request.method.size() > kMaxMethodLength || !IsToken(request.method)) return "bad HTTP method";
    if (std::string problem = CheckUrl(request.url); !problem.empty()) return problem;
    if (request.method == "HEAD" && !request.body.empty()) return "a HEAD request cannot carry a body";
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) return "bad header name";
        if (!IsValidHeaderValue(value)) return "bad value for header " + name + " (line break or NUL)";
    }
    return {};
}

Response FailedResponse(std::string error, bool timedOut) {
    Response response;
    response.transportOk = false;
    response.error = std::move(error);
    response.timedOut = timedOut;
    return response;
}

CurlTransfer::CurlTransfer(Request request, Defaults defaults)
    : request_(std::move(request)), defaults_(std::move(defaults)) {}

CurlTransfer::~CurlTransfer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

std::string CurlTransfer::Prepare() {
    easy_ = curl_easy_init();
    if (easy_ == nullptr) return "could not create a curl transfer";

    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(easy_, option, value) == CURLE_OK;
    };

    set(CURLOPT_URL, request_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // Removing an unfinished transfer (shutdown) must not wait for a name look-up stuck in the resolver.
    set(CURLOPT_QUICK_EXIT, 1L);
#endif
    // HTTP/2 has no reason phrase; callers show it, so every exchange is HTTP/1.1.
    set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    set(CURLOPT_PROXY, "");  // an empty proxy also turns off the *_proxy environment variables
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    set(CURLOPT_TIMEOUT_MS, ToMillis(request_.timeoutSeconds, defaults_.timeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT_MS, ToMillis(request_.connectTimeoutSeconds, defaults_.connectTimeoutSeconds));
    constexpr auto kOffMax = static_cast<size_t>(std::numeric_limits<curl_off_t>::max());
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min(defaults_.maxBodyBytes, kOffMax)));
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    if (!defaults_.userAgent.empty()) set(CURLOPT_USERAGENT, defaults_.userAgent.c_str());

    const std::string& method = request_.method;
    bool sendsBody = false;
    if (method == "GET" && request_.body.empty()) {
        set(CURLOPT_HTTPGET, 1L);
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, kMaxRedirects);
    } else if (method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else {
        // Every other method sends its body even when empty, so the server always sees a Content-Length.
        if (method == "POST") {
            set(CURLOPT_POST, 1L);
        } else {
            set(CURLOPT_CUSTOMREQUEST, method.c_str());
        }
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        set(CURLOPT_POSTFIELDS, request_.body.data());
        sendsBody = true;
    }

    auto append = [&](const std::string& line) {
        curl_slist* grown = curl_slist_append(headerList_, line.c_str());
        if (grown == nullptr) {
            ok = false;
            return;
        }
        headerList_ = grown;
    };
    for (const auto& [name, value] : request_.headers) {
        // curl frames the body itself; a different length from the caller would split the request in two.
        if (EqualsNoCase(name, "Content-Length")) continue;
        // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
        append(value.empty() ? name + ";" : name + ": " + value);
    }
    // curl would otherwise add a form Content-Type to every body and wait for 100-continue on large ones.
    if (sendsBody && !HasHeader(request_.headers, "Content-Type")) append("Content-Type:");
    if (!HasHeader(request_.headers, "Expect")) append("Expect:");
    set(CURLOPT_HTTPHEADER, headerList_);

    if (!ok) return "could not set up the curl transfer";
    return {};
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
    size_t length = size * count;
    static_cast<CurlTransfer*>(self)->HeaderLine(std::string_view(data, length));
    return length;
}

void CurlTransfer::HeaderLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty()) return;
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 1xx or a followed redirect): only the last response counts.
        response_.headers.clear();
        response_.reason.clear();
        size_t codeStart = line.find(' ');
        if (codeStart == std::string_view::npos) return;
        std::string_view rest = line.substr(codeStart + 1);
        size_t reasonStart = rest.find(' ');
        if (reasonStart != std::string_view::npos)
            response_.reason = TrimBlanks(rest.substr(reasonStart + 1));
        return;
    }
    if ((line.front() == ' ' || line.front() == '\t')) {
        // Obsolete line folding continues the previous header's value.
        if (!response_.headers.empty()) {
            std::string& value = response_.headers.back().second;
            std::string_view more = TrimBlanks(line);
            if (!more.empty()) {
                if (!value.empty()) value += ' ';
                value += more;
            }
        }
        return;
    }
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;  // not a header line; nothing to keep
    response_.headers.emplace_back(std::string(TrimBlanks(line.substr(0, colon))),
                                   std::string(TrimBlanks(line.substr(colon + 1))));
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<CurlTransfer*>(self);
    size_t length = size * count;
    std::string& body = transfer->response_.body;
    if (length > transfer->defaults_.maxBodyBytes - body.size()) {
        transfer->bodyTooLarge_ = true;
        return 0;  // any short count makes curl stop the transfer
    }
    body.append(data, length);
    return length;
}

Response CurlTransfer::Finish(CURLcode result) {
    if (result != CURLE_OK) {
        std::string text;
        if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
            text = "reply body larger than " + std::to_string(defaults_.maxBodyBytes) + " bytes";
        } else {
            text = curl_easy_strerror(result);
            if (errorBuffer_[0] != '\0') text += std::string(": ") + errorBuffer_;
        }
        bool timedOut = result == CURLE_OPERATION_TIMEDOUT;
        if (timedOut) {
            double whole = ToSeconds(request_.timeoutSeconds, defaults_.timeoutSeconds);
            double connect = ToSeconds(request_.connectTimeoutSeconds, defaults_.connectTimeoutSeconds);
            curl_off_t connectedAfter = 0;
            curl_easy_getinfo(easy_, CURLINFO_CONNECT_TIME_T, &connectedAfter);
            timeoutFired_ = connectedAfter > 0 ? whole : std::min(whole, connect);
        }
        Response failed = FailedResponse(std::move(text), timedOut);
        failed.tooLarge = bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED;
        return failed;
    }
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    Response response = std::move(response_);
    response_ = Response{};
    response.transportOk = true;
    response.status = static_cast<int>(std::clamp<long>(code, 0, 999));
    return response;
}

}  // namespace engine::http::detail
