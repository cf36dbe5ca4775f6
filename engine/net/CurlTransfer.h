#pragma once
// One HTTP exchange on a curl easy handle, shared by the network thread and the blocking form.
// Internal to engine/net; game code uses HttpClient.h.
#include <curl/curl.h>

#include <string>

#include "engine/net/HttpClient.h"

namespace engine::http::detail {

// curl_global_init, once per process, from any thread.
void EnsureCurlGlobal();

// Empty when the request may go out; else the reason, without header values or the URL (they may hold
// secrets).
std::string CheckRequest(const Request& request);

Response FailedResponse(std::string error, bool timedOut = false);

// Case-insensitive ASCII comparison, as HTTP header names are compared.
bool EqualsNoCase(std::string_view a, std::string_view b);

class CurlTransfer {
public:
    CurlTransfer(Request request, Defaults defaults);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Makes and sets up the easy handle; empty on success, else why it failed. The request must have passed
    // CheckRequest. The handle points into this object: it must not move (hold it by pointer).
    std::string Prepare();
    CURL* easy() const { return easy_; }
    // The outcome once curl has finished with `result`.
    Response Finish(CURLcode result);
    // After a timed-out Finish: the length in seconds of the time-out that fired (the connect time-out when
    // no connection was made); else 0.
    double TimeoutThatFired() const { return timeoutFired_; }

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    void HeaderLine(std::string_view line);

    Request request_;
    Defaults defaults_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    Response response_;
    bool bodyTooLarge_ = false;
    double timeoutFired_ = 0;
};

}  // namespace engine::http::detail
