#pragma once
// The engine's HTTP client over libcurl: one lazily started network thread, completions on the main thread.
//
// Only absolute http:// and https:// URLs are sent; certificate checks are always on. Redirects are followed
// for GET requests without a body only (at most 5 hops, http and https targets only); every other method gets
// the 3xx reply itself. Every exchange is HTTP/1.1, so a reply always has its status line's reason phrase.
// No proxy, cookie store, cache or environment variable takes part in a request.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string method = "GET";
    std::string url;  // absolute http:// or https:// only; anything else fails with an error, no I/O
    // SetHeader replaces a header of the same name (case-insensitive). Content-Length is always the body's
    // own size: one given here is not sent.
    Headers headers;
    std::string body;                 // raw bytes; no Content-Type is added for it
    float timeoutSeconds = 0;         // whole request; 0 = the process default
    float connectTimeoutSeconds = 0;  // 0 = the process default
    void SetHeader(std::string name, std::string value);
};

struct Response {
    bool transportOk = false;  // false: no reply at all (refused, DNS, time-out, bad URL); see error
    int status = 0;            // HTTP status, 0 without a reply
    std::string reason;  // reason phrase from the status line ("Not Found"); empty when the server sent none
    Headers headers;     // response headers in arrival order (last response of redirects)
    std::string body;
    std::string error;  // human text when transportOk is false
    bool timedOut = false;
    bool tooLarge = false;  // the body passed Defaults::maxBodyBytes and the transfer was stopped there
    // Case-insensitive lookup of the first header of that name; nullptr if absent.
    const std::string* Header(std::string_view name) const;
};

struct Defaults {
    float timeoutSeconds = 30;
    float connectTimeoutSeconds = 10;
    std::string userAgent = "PenRoad/0.1";  // empty: no User-Agent header
    // A reply body above this size fails the request (transport error) instead of filling memory.
    size_t maxBodyBytes = size_t{64} << 20;
};

class HttpClient {
public:
    // Values that are not positive and finite (or a user agent with line breaks) keep the built-in default,
    // with a warning. A request takes the defaults in force when it is sent.
    static void SetDefaults(const Defaults& defaults);
    static Defaults GetDefaults();

    // Any thread. The completion runs on the main thread (posted with engine::MainThread::Post) exactly once,
    // never inside Send, also when the request is rejected before any I/O. A null completion sends and
    // forgets. With fixed delivery (headless runs) a request sent from the main thread is answered
    // kFixedReplySeconds of game time after it was sent, the frame waiting for a late transfer; a time-out
    // is answered no sooner than the time-out's own length of game time after the request.
    static void Send(Request request, std::function<void(const Response&)> completion);
    static constexpr double kFixedReplySeconds = 0.2;
    // Blocking form for worker threads (never call it on the main thread in game code).
    static Response SendBlocking(const Request& request);
    // Stops the network thread; pending requests complete with a transport error at once (an unfinished
    // name look-up is abandoned, not waited for), and blocking exchanges under way give up with one soon
    // after. Safe to call twice and at process exit; the next Send starts the thread again.
    static void Shutdown();
    // Requests sent and not yet answered (both forms); a completion is posted after its request leaves the
    // count.
    static size_t InFlight();
};

}  // namespace engine::http
