// The HTTP client against real servers on 127.0.0.1: a cpp-httplib server and, where a status line must be
// exactly as written, a raw socket that sends canned bytes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using engine::MainThread;
using engine::http::Defaults;
using engine::http::HttpClient;
using engine::http::Request;
using engine::http::Response;
using Clock = std::chrono::steady_clock;

// A copy of what a handler received, since cpp-httplib's own request object does not outlive the
// handler. The header map is a multimap that ignores case, so count("X-Token") gives 2 if the
// client sent both "X-Token" and "x-token".
struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    httplib::Headers headers;
};

// A cpp-httplib server on a free port, listening on its own thread while the object lives.
class TestServer {
public:
    // The order matters. Routes are in place before any request can arrive, and the port is bound
    // before the thread starts, so port_ never changes once the thread runs. Waiting for
    // is_running() matters for short tests too: stop() acts only on a running server, so a
    // destructor that came too early would hang in join().
    TestServer() {
        server_.set_keep_alive_max_count(1);  // no idle keep-alive connection holds up stop()
        AddRoutes();
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = Clock::now() + 5s;
        while (!server_.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ~TestServer() {
        // A handler still waiting in /gate would hold its server thread for up to 5 s, and the
        // listening thread returns only after such handlers finish. Opening the gate first keeps
        // join() short.
        OpenGate();
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Hits() const { return hits_.load(); }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    SeenRequest Last() const {
        std::lock_guard lock(mutex_);
        // With nothing recorded yet the caller gets empty fields, so a test fails on its own check
        // instead of calling back() on an empty vector.
        return seen_.empty() ? SeenRequest{} : seen_.back();
    }
    // Requests to /gate wait until this many have arrived (or 5 s pass).
    void SetGateSize(int size) {
        // Wakes nobody, so set the size before sending the requests that are to wait for it.
        std::lock_guard lock(mutex_);
        gateSize_ = size;
    }
    int GateArrivals() const {
        std::lock_guard lock(mutex_);
        return gateArrivals_;
    }
    void OpenGate() {
        std::lock_guard lock(mutex_);
        // With size 0 the wait condition, arrivals >= size, holds for every waiter, and also for
        // requests that reach /gate later.
        gateSize_ = 0;
        gateChanged_.notify_all();
    }

private:
    // Handlers call this first, so once a client holds a reply its request is already in seen_. It
    // takes mutex_, which is not recursive, so a handler that needs the lock itself must take it
    // afterwards, as /gate does.
    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.body, req.headers});
        // Counted after the push, so a test that polls Hits() and sees the new number also finds
        // the request in seen_.
        hits_.fetch_add(1);
    }

    void AddRoutes() {
        auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // Sends the method back as well, so a test can tell from the reply alone which verb
            // arrived.
            res.set_header("X-Method", req.method);
            res.set_content(req.body, "application/octet-stream");
        };
        server_.Post("/echo", echo).Put("/echo", echo).Patch("/echo", echo).Delete("/echo", echo);
        server_.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/reply-headers", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_header("X-First", "1");
            res.set_header("Set-Cookie", "a=1");
            res.set_header("Set-Cookie", "b=2");
            res.set_content("{}", "application/json");
        });
        server_.Get("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // The 400 ms is tied to the tests' limits: well above the 0.1 s time-outs, above the
            // 350 ms and 300 ms bounds on elapsed time, and far below the 3 s time-out that must
            // succeed. Change them together.
            std::this_thread::sleep_for(400ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/gate", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // A unique_lock, because wait_for has to release the mutex while it sleeps; otherwise
            // the next arrival could neither be recorded nor counted.
            std::unique_lock lock(mutex_);
            ++gateArrivals_;
            gateChanged_.notify_all();
            // With size 6, the first five arrivals sleep and the sixth raises the count to 6,
            // having already notified, so all six answer "together". If 5 s pass first, the reply
            // is "alone". The count is never reset, so it covers the whole life of the server.
            bool together = gateChanged_.wait_for(lock, 5s, [this] { return gateArrivals_ >= gateSize_; });
            res.set_content(together ? "together" : "alone", "text/plain");
        });
        auto redirect = [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_redirect("/ok", 302);
        };
        server_.Get("/redirect", redirect).Post("/redirect", redirect);
        server_.Get("/loop", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_redirect("/loop", 302);
        });
        server_.Get("/to", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // The target comes from the query string, so a test can send the client to any URL,
            // including another scheme or another server.
            res.set_redirect(req.get_param_value("target"), 302);
        });
        server_.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content(std::string(5000, 'b'), "text/plain");
        });
        server_.Get("/big-chunked", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            // The same 5000 bytes as /big, but in five chunks and without a Content-Length, so the
            // client can learn the size only by counting what arrives.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string piece(1000, 'c');
                for (int i = 0; i < 5; ++i)
                    sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        server_.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_content("seen", "text/plain");
        });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    // Atomic so that tests can poll it from their own thread without taking the lock.
    std::atomic<int> hits_{0};
    // Guards seen_, gateSize_ and gateArrivals_, and is the mutex gateChanged_ waits with. Mutable
    // so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::condition_variable gateChanged_;
    std::vector<SeenRequest> seen_;
    int gateSize_ = 0;
    int gateArrivals_ = 0;
};

// Returns a bound socket that does not listen yet, or -1 with *port left as it was. The caller
// owns the descriptor. RawServer goes on to listen on it, while the refused-connection test
// deliberately does not.
int BindLoopbackSocket(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below then reads back which one it was.
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Answers every connection with the same bytes, whatever was asked.
class RawServer {
public:
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = BindLoopbackSocket(&port_);
        listen(fd_, 8);
        // The socket already listens here, so a client may connect as soon as the constructor
        // returns: the kernel queues the connection until Serve accepts it.
        thread_ = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        // Serve notices the flag at its next pass, normally within its 20 ms poll. The descriptor
        // is closed only after the join, so the thread never polls a closed or reused number.
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Connections() const { return connections_.load(); }
    // The request head of the last connection, as it came over the wire.
    std::string LastHead() const {
        std::lock_guard lock(mutex_);
        return lastHead_;
    }

private:
    // Handles one connection at a time: read the request head, store it, send the canned reply,
    // close. A connection that arrives meanwhile waits in the listen queue.
    void Serve() {
        while (!stop_) {
            pollfd listening{fd_, POLLIN, 0};
            // The short time-out is what lets the loop look at stop_ while nobody connects; a
            // plain accept would block the destructor's join.
            if (poll(&listening, 1, 20) <= 0) continue;
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            connections_.fetch_add(1);
            std::string head;
            char buffer[4096];
            // Searches everything read so far, so a blank line split over two reads is still
            // found. A client that goes quiet for 2 s or closes ends the loop, and the reply is
            // sent all the same.
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{client, POLLIN, 0};
                if (poll(&readable, 1, 2000) <= 0) break;
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            {
                std::lock_guard lock(mutex_);
                // Stored before the first reply byte goes out, so a test that has its response can
                // read LastHead() without waiting.
                lastHead_ = head;
            }
            size_t sent = 0;
            while (sent < reply_.size()) {
                // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
                // client that has hung up into an error return instead of a SIGPIPE.
                ssize_t n = send(client, reply_.data() + sent, reply_.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            // Ends the stream after the last byte. For a reply without Content-Length, such as the
            // HTTP/1.0 case, this end is the only thing that marks where the body stops.
            shutdown(client, SHUT_WR);
            close(client);
        }
    }

    std::string reply_;
    mutable std::mutex mutex_;
    std::string lastHead_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Drains the main-thread queue until `done` holds or the time is up.
bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    auto deadline = Clock::now() + limit;
    // The condition is tested before each drain, so nothing is drained when it already holds, and
    // completions still queued at that moment stay queued. Callers that care drain once more.
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // Completions run inside this call, on the test's own thread, so `done` can read plain
        // fields that completions write without a lock.
        MainThread::Drain();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// What one completion saw; shared so a late call after a failed wait touches no dead stack.
struct Outcome {
    // A count rather than a flag, so that a completion that runs twice shows up.
    int calls = 0;
    Response response;
    std::thread::id thread;
};

// Starts a request and returns without waiting. The completion holds its own reference to the
// outcome, and calls stays 0 until the test drains the queue.
std::shared_ptr<Outcome> SendCounted(Request request) {
    auto outcome = std::make_shared<Outcome>();
    HttpClient::Send(std::move(request), [outcome](const Response& response) {
        ++outcome->calls;
        outcome->response = response;
        outcome->thread = std::this_thread::get_id();
    });
    return outcome;
}

// Sends and drains until the completion has run. It uses EXPECT because ASSERT cannot be used in a
// function that returns a value; after a time-out the caller therefore gets a default Response and
// its own checks fail too.
Response SendAndWait(Request request) {
    auto outcome = SendCounted(std::move(request));
    EXPECT_TRUE(DrainUntil([&] { return outcome->calls > 0; })) << "no completion arrived";
    // One more drain, so that a duplicate completion already in the queue is counted by the check
    // below.
    MainThread::Drain();
    EXPECT_EQ(outcome->calls, 1);
    return outcome->response;
}

// Sets only the URL. The method is the one a new Request starts with, which
// EmptyHeaderValueIsSentNotDropped sees on the wire as GET.
Request Get(const std::string& url) {
    Request request;
    request.url = url;
    return request;
}

// The client, its defaults and the main-thread queue are static state that outlives a single test,
// so the fixture puts them back both before and after each one.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // By default a write to a connection the other side has closed raises SIGPIPE, which would
        // end the whole test program instead of failing one test.
        std::signal(SIGPIPE, SIG_IGN);
        // The test thread plays the main thread: it is the one that calls Drain, so completions
        // run on it.
        MainThread::BindToCurrentThread();
        MainThread::Clear();
        HttpClient::SetDefaults(Defaults{});
    }
    void TearDown() override {
        // Shutdown comes before Clear because it posts a failed completion for each request still
        // pending; the other way round those would be left for the next test.
        HttpClient::Shutdown();
        MainThread::Clear();
        HttpClient::SetDefaults(Defaults{});
        EXPECT_EQ(HttpClient::InFlight(), 0u);
    }

    // gtest builds a new fixture for each test, so hits, recorded requests and gate arrivals start
    // at zero. The member is destroyed after TearDown, when the client has already shut down.
    TestServer server_;
};

TEST_F(HttpClientTest, StatusReasonAndBodyFromTheServer) {
    struct Case {
        const char* path;
        int status;
        const char* reason;
        const char* body;
    };
    for (const Case& c : {Case{"/ok", 200, "OK", "hello"}, Case{"/missing", 404, "Not Found", "nope"}}) {
        SCOPED_TRACE(c.path);
        Response response = SendAndWait(Get(server_.Url(c.path)));
        // Holds for the 404 as well: transportOk says that an HTTP reply arrived, not that its
        // status was a good one.
        EXPECT_TRUE(response.transportOk);
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.reason, c.reason);
        EXPECT_EQ(response.body, c.body);
        EXPECT_TRUE(response.error.empty());
        EXPECT_FALSE(response.timedOut);
    }
}

TEST_F(HttpClientTest, StatusLineIsReadAsSent) {
    struct Case {
        const char* name;
        std::string reply;
        int status;
        const char* reason;
        const char* body;
    };
    // The cases cover a reason that is not the standard text, a status line that ends after the
    // number, a body that runs until the connection closes, and an interim 100 that must be
    // skipped in favour of the 201 behind it.
    const Case cases[] = {
        {"custom reason", "HTTP/1.1 299 Totally Fine\r\nContent-Length: 2\r\n\r\nok", 299, "Totally Fine",
         "ok"},
        {"no reason", "HTTP/1.1 200\r\nContent-Length: 0\r\n\r\n", 200, "", ""},
        {"HTTP/1.0, body to close", "HTTP/1.0 503 Service Unavailable Right Now\r\nX-A: 1\r\n\r\nbody", 503,
         "Service Unavailable Right Now", "body"},
        {"interim 100 first",
         "HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\nHTTP/1.1 201 Created\r\nX-Final: yes\r\n"
         "Content-Length: 0\r\n\r\n",
         201, "Created", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer raw(c.reply);
        Response response = SendAndWait(Get(raw.Url()));
        ASSERT_TRUE(response.transportOk) << response.error;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.reason, c.reason);
        EXPECT_EQ(response.body, c.body);
        // Headers of an interim response never mix into the final one.
        EXPECT_EQ(response.Header("X-Interim"), nullptr);
    }
}

TEST_F(HttpClientTest, FoldedHeaderLinesJoinTheirHeader) {
    // The line that begins with two spaces continues X-Fold. The line break and both spaces become
    // one space, giving "first second", and X-Next shows that the parser leaves the folded header
    // correctly.
    RawServer raw("HTTP/1.1 200 OK\r\nX-Fold: first\r\n  second\r\nX-Next: n\r\nContent-Length: 0\r\n\r\n");
    Response response = SendAndWait(Get(raw.Url()));
    ASSERT_TRUE(response.transportOk) << response.error;
    ASSERT_NE(response.Header("X-Fold"), nullptr);
    EXPECT_EQ(*response.Header("X-Fold"), "first second");
    ASSERT_NE(response.Header("X-Next"), nullptr);
    EXPECT_EQ(*response.Header("X-Next"), "n");
}

TEST_F(HttpClientTest, MalformedReplyIsATransportError) {
    RawServer raw("this is not HTTP at all\r\n\r\n");
    Response response = SendAndWait(Get(raw.Url()));
    EXPECT_FALSE(response.transportOk);
    // Status 0 goes with a transport error, where no usable status line was read.
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpClientTest, SetHeaderReplacesByNameWhateverTheCase) {
    Request request;
    request.headers = {{"Accept", "text/html"}, {"X-Token", "old"}, {"x-token", "older"}};
    // Both older spellings match. The first is overwritten in place, name included, and the second
    // is removed, so three entries become two; X-Added then goes to the end and makes three again.
    request.SetHeader("X-TOKEN", "new");
    request.SetHeader("X-Added", "1");
    ASSERT_EQ(request.headers.size(), 3u);
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>{"Accept", "text/html"}));
    EXPECT_EQ(request.headers[1], (std::pair<std::string, std::string>{"X-TOKEN", "new"}));
    EXPECT_EQ(request.headers[2], (std::pair<std::string, std::string>{"X-Added", "1"}));
}

TEST_F(HttpClientTest, RequestHeadersReachTheServerOnce) {
    Request request = Get(server_.Url("/headers"));
    request.SetHeader("X-Token", "first");
    request.SetHeader("x-token", "second");
    request.SetHeader("Accept", "application/json");
    Response response = SendAndWait(request);
    ASSERT_EQ(response.status, 200) << response.error;

    SeenRequest seen = server_.Last();
    EXPECT_EQ(seen.headers.count("X-Token"), 1u);
    ASSERT_EQ(seen.headers.count("X-Token"), 1u);
    EXPECT_EQ(seen.headers.find("X-Token")->second, "second");
    ASSERT_EQ(seen.headers.count("Accept"), 1u);
    EXPECT_EQ(seen.headers.find("Accept")->second, "application/json");
    // No "Expect: 100-continue" either: a server that does not answer it would hold up the
    // request.
    EXPECT_EQ(seen.headers.count("Expect"), 0u);
}

TEST_F(HttpClientTest, EmptyHeaderValueIsSentNotDropped) {
    // cpp-httplib drops empty header values when it parses, so look at the raw request head.
    RawServer raw("HTTP/1.1 204 No Content\r\n\r\n");
    Request request = Get(raw.Url());
    request.SetHeader("X-Empty", "");
    Response response = SendAndWait(request);
    ASSERT_EQ(response.status, 204) << response.error;
    // Searching with the line break on both sides matches the whole header line, so a value or
    // even a space after the colon would fail.
    EXPECT_NE(raw.LastHead().find("\r\nX-Empty:\r\n"), std::string::npos) << raw.LastHead();
    EXPECT_TRUE(raw.LastHead().starts_with("GET / HTTP/1.1\r\n")) << raw.LastHead();
}

TEST_F(HttpClientTest, ContentLengthIsAlwaysTheBodysOwn) {
    Request post;
    post.method = "POST";
    post.url = server_.Url("/echo");
    post.body = "abcdef";
    post.SetHeader("Content-Length", "3");  // would leave "def" on the wire as the start of a second request
    Response echoed = SendAndWait(post);
    ASSERT_EQ(echoed.status, 200) << echoed.error;
    EXPECT_EQ(echoed.body, "abcdef");
    SeenRequest seen = server_.Last();
    EXPECT_EQ(seen.body, "abcdef");
    ASSERT_EQ(seen.headers.count("Content-Length"), 1u);
    EXPECT_EQ(seen.headers.find("Content-Length")->second, "6");
    // Had only 3 bytes been declared, "def" would be left over on the connection. A single hit
    // shows that no second request was made of it.
    EXPECT_EQ(server_.Hits(), 1);

    Request get = Get(server_.Url("/headers"));
    get.SetHeader("Content-Length", "10");  // a body that never comes would stall the server
    // Keeps a failure short: if the false length did go out, the server would wait for 10 bytes
    // and the request would end here after 2 s.
    get.timeoutSeconds = 2;
    Response got = SendAndWait(get);
    EXPECT_EQ(got.status, 200) << got.error;
    EXPECT_EQ(server_.Last().headers.count("Content-Length"), 0u);
}

TEST_F(HttpClientTest, UserAgentFromDefaultsUnlessTheRequestSetsOne) {
    struct Case {
        const char* name;
        const char* defaultAgent;
        const char* requestAgent;
        const char* expected;
    };
    // A null pointer means that the field is left alone, which is not the same as setting it to an
    // empty text.
    for (const Case& c : {Case{"built-in", nullptr, nullptr, "PenRoad/0.1"},
                          Case{"process default", "Custom/2.0", nullptr, "Custom/2.0"},
                          Case{"request header wins", "Custom/2.0", "Mine/3", "Mine/3"}}) {
        SCOPED_TRACE(c.name);
        Defaults defaults;
        if (c.defaultAgent != nullptr) defaults.userAgent = c.defaultAgent;
        HttpClient::SetDefaults(defaults);
        Request request = Get(server_.Url("/headers"));
        // Written in lower case on purpose: the request's header has to replace the default
        // whatever its spelling, and the count of 1 below shows that the two are not both sent.
        if (c.requestAgent != nullptr) request.SetHeader("user-agent", c.requestAgent);
        ASSERT_EQ(SendAndWait(request).status, 200);
        SeenRequest seen = server_.Last();
        ASSERT_EQ(seen.headers.count("User-Agent"), 1u);
        EXPECT_EQ(seen.headers.find("User-Agent")->second, c.expected);
    }
}

TEST_F(HttpClientTest, BodiesRoundTripForEveryMethod) {
    // NULs included, and big enough (over 1 MiB) that curl would ask for a 100-continue.
    std::string binary;
    // 1536 * 1024 is 1572864 bytes. Since 7 and 256 share no factor, each run of 256 bytes holds
    // every byte value once: i = 0 gives 0, i = 1 gives 7, i = 37 gives 259 & 0xff = 3.
    for (int i = 0; i < 1536 * 1024; ++i)
        binary.push_back(static_cast<char>((i * 7) & 0xff));
    struct Case {
        const char* method;
        std::string body;
        const char* contentType;
    };
    // The two empty bodies are there for the Content-Length check: a POST or PUT with nothing in
    // it must still say 0.
    const Case cases[] = {
        {"POST", binary, nullptr},
        {"POST", "", nullptr},
        {"PUT", "{\"a\":1}", "application/json"},
        {"PATCH", "x=1", "application/x-www-form-urlencoded"},
        {"DELETE", "bye", nullptr},
        {"PUT", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " of " + std::to_string(c.body.size()) + " bytes");
        Request request;
        request.method = c.method;
        request.url = server_.Url("/echo");
        request.body = c.body;
        if (c.contentType != nullptr) request.SetHeader("Content-Type", c.contentType);
        auto started = Clock::now();
        Response response = SendAndWait(request);
        ASSERT_EQ(response.status, 200) << response.error;
        // curl waits about a second for a 100-continue before it sends the body anyway, so a bound
        // just under that tells the two apart.
        EXPECT_LT(Clock::now() - started, 900ms) << "waited for a 100-continue";
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both bodies on failure, here
        // some 1.5 MB of binary data each.
        EXPECT_TRUE(response.body == c.body) << "echo differs, " << response.body.size() << " bytes back";
        ASSERT_NE(response.Header("X-Method"), nullptr);
        EXPECT_EQ(*response.Header("X-Method"), c.method);

        SeenRequest seen = server_.Last();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_TRUE(seen.body == c.body);
        ASSERT_EQ(seen.headers.count("Content-Length"), 1u);
        EXPECT_EQ(seen.headers.find("Content-Length")->second, std::to_string(c.body.size()));
        if (c.contentType != nullptr) {
            ASSERT_EQ(seen.headers.count("Content-Type"), 1u);
            EXPECT_EQ(seen.headers.find("Content-Type")->second, c.contentType);
        } else {
            // curl labels POST data as a form by itself unless told otherwise, so the cases
            // without a content type check that this label is held back.
            EXPECT_EQ(seen.headers.count("Content-Type"), 0u) << "a body got a Content-Type nobody asked for";
        }
        EXPECT_EQ(seen.headers.count("Expect"), 0u);
    }
}

TEST_F(HttpClientTest, ResponseHeadersKeepArrivalOrderAndLookUpAnyCase) {
    Response response = SendAndWait(Get(server_.Url("/reply-headers")));
    ASSERT_EQ(response.status, 200) << response.error;
    ASSERT_NE(response.Header("x-first"), nullptr);
    EXPECT_EQ(*response.Header("x-first"), "1");
    ASSERT_NE(response.Header("CONTENT-TYPE"), nullptr);
    EXPECT_EQ(*response.Header("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(response.Header("X-Absent"), nullptr);
    std::vector<std::string> cookies;
    // Header() gives back a single value, so reading a repeated header means walking the list,
    // which also shows that the order of arrival was kept.
    for (const auto& [name, value] : response.headers) {
        if (name == "Set-Cookie") cookies.push_back(value);
    }
    EXPECT_EQ(cookies, (std::vector<std::string>{"a=1", "b=2"}));
    ASSERT_NE(response.Header("set-cookie"), nullptr);
    // Of several headers with the same name, the lookup returns the first to arrive.
    EXPECT_EQ(*response.Header("set-cookie"), "a=1");
}

TEST_F(HttpClientTest, TimeOutsFromTheRequestOrTheDefaults) {
    struct Case {
        const char* name;
        float defaultTimeout;
        float requestTimeout;
        bool timesOut;
    };
    // A request value of 0 leaves the choice to the defaults, and so do NaN and a negative number.
    // With a default of 0.1 s all three give up long before the 400 ms reply, while a request
    // value of 3 s outlasts it.
    const Case cases[] = {
        {"request time-out", 30, 0.1f, true},
        {"process default", 0.1f, 0, true},
        {"request beats short default", 0.1f, 3, false},
        {"NaN request value keeps the default", 0.1f, std::nanf(""), true},
        {"negative request value keeps the default", 0.1f, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Defaults defaults;
        defaults.timeoutSeconds = c.defaultTimeout;
        HttpClient::SetDefaults(defaults);
        Request request = Get(server_.Url("/slow"));
        request.timeoutSeconds = c.requestTimeout;
        auto started = Clock::now();
        Response response = SendAndWait(request);
        auto took = Clock::now() - started;
        if (c.timesOut) {
            EXPECT_FALSE(response.transportOk);
            EXPECT_TRUE(response.timedOut);
            EXPECT_EQ(response.status, 0);
            EXPECT_TRUE(response.body.empty());
            EXPECT_FALSE(response.error.empty());
            // The server answers after 400 ms, so finishing within 350 ms shows that the client
            // gave up by itself and did not merely discard a late reply.
            EXPECT_LT(took, 350ms) << "the reply was awaited past the time-out";
        } else {
            EXPECT_TRUE(response.transportOk) << response.error;
            EXPECT_FALSE(response.timedOut);
            EXPECT_EQ(response.body, "late");
        }
    }
}

TEST_F(HttpClientTest, BlockingFormTimesOutToo) {
    Request request = Get(server_.Url("/slow"));
    request.timeoutSeconds = 0.1f;
    Response response;
    // The join below comes before the test reads the response, so the two threads need no lock.
    std::thread worker([&] { response = HttpClient::SendBlocking(request); });
    worker.join();
    EXPECT_FALSE(response.transportOk);
    EXPECT_TRUE(response.timedOut);
}

TEST_F(HttpClientTest, RefusedConnectionIsATransportError) {
    int port = 0;
    int fd = BindLoopbackSocket(&port);  // bound, never listening: connections are refused
    ASSERT_GE(fd, 0);
    Response response = SendAndWait(Get("http://127.0.0.1:" + std::to_string(port) + "/ok"));
    // Closed only after the request has ended. Until then the open socket keeps the port, so no
    // other process can start listening there and accept the connection.
    close(fd);
    EXPECT_FALSE(response.transportOk);
    EXPECT_FALSE(response.timedOut);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
}

TEST_F(HttpClientTest, BadRequestsFailWithoutAnyIo) {
    const std::string hostPort = "127.0.0.1:" + std::to_string(server_.port());
    // The defaults let a row that tests only the URL give nothing else. errorPart is a piece of
    // text the error must contain, so each request has to fail for the intended reason.
    struct Case {
        std::string url;
        std::string method = "GET";
        engine::http::Headers headers = {};
        std::string errorPart = "URL";
    };
    // The URL rows cover other schemes, missing schemes or hosts, the wrong number of slashes, and
    // characters that do not belong in a URL. The NUL is added as a separate string because a
    // literal would end at it.
    const Case cases[] = {
        {"ftp://" + hostPort + "/ok"},
        {"file:///etc/hostname"},
        {"gopher://" + hostPort + "/ok"},
        {"httpx://" + hostPort + "/ok"},
        {hostPort + "/ok"},
        {"//" + hostPort + "/ok"},
        {"/ok"},
        {""},
        {"http://"},
        {"http:///ok"},
        {"https:////" + hostPort + "/ok"},
        {"http:/" + hostPort + "/ok"},
        {"http://" + hostPort + "/o k"},
        {"http://" + hostPort + "/ok\r\nX-Injected: 1"},
        {std::string("http://") + hostPort + "/ok" + std::string(1, '\0') + "x"},
        {"http://" + hostPort + "/ok", "GE T", {}, "method"},
        {"http://" + hostPort + "/ok", "", {}, "method"},
        {"http://" + hostPort + "/ok", "HEAD", {}, "body"},
        {"http://" + hostPort + "/ok", "GET", {{"Bad Name", "v"}}, "header"},
        {"http://" + hostPort + "/ok", "GET", {{"X-Ok", "v\r\nX-Injected: 1"}}, "X-Ok"},
        // Names under .invalid never resolve: no resolver is asked (it may take seconds to say so).
        {"https://api.crosspromotion.invalid/x", "GET", {}, ".invalid"},
        {"http://INVALID./x", "GET", {}, ".invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("url '" + c.url + "' method '" + c.method + "'");
        Request request;
        request.url = c.url;
        request.method = c.method;
        request.headers = c.headers;
        // Gives the HEAD request a body, which is what makes that row invalid; the URL and the
        // method are fine.
        if (c.method == "HEAD") request.body = "not allowed";

        auto outcome = SendCounted(request);
        // Even a request that fails at once completes later, in Drain, so code that calls Send
        // never has its completion run before Send returns.
        EXPECT_EQ(outcome->calls, 0) << "completion ran inside Send";
        EXPECT_EQ(MainThread::Pending(), 1u) << "the failure is posted at once";
        MainThread::Drain();
        ASSERT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->response.transportOk);
        EXPECT_EQ(outcome->response.status, 0);
        EXPECT_NE(outcome->response.error.find(c.errorPart), std::string::npos) << outcome->response.error;
        // Header values may be secrets: they never appear in the error text.
        EXPECT_EQ(outcome->response.error.find("X-Injected"), std::string::npos);

        // The blocking form has to refuse the same requests for the same reasons. The request is
        // still whole, because SendCounted was given a copy.
        Response blocking = HttpClient::SendBlocking(request);
        EXPECT_FALSE(blocking.transportOk);
        EXPECT_NE(blocking.error.find(c.errorPart), std::string::npos) << blocking.error;
    }
    // Checked after all rows: several of the bad URLs name this very server, so any request that
    // slipped through would be counted here.
    EXPECT_EQ(server_.Hits(), 0);
    EXPECT_EQ(HttpClient::InFlight(), 0u);

    // The same server answers a good URL, scheme in capitals included.
    Response good = SendAndWait(Get("HTTP://" + hostPort + "/ok"));
    EXPECT_EQ(good.status, 200) << good.error;
    // Shows that the zero above means something: the address was right and the counter works.
    EXPECT_EQ(server_.Hits(), 1);
}

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadOnlyInDrain) {
    auto outcome = SendCounted(Get(server_.Url("/ok")));
    EXPECT_EQ(HttpClient::InFlight(), 1u);
    // Wait for the reply to be posted without draining: nothing may run the completion meanwhile.
    auto deadline = Clock::now() + 5s;
    while (MainThread::Pending() == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    // Exactly one entry is queued and nothing has run it yet. The pause below gives a completion
    // started from another thread time to show itself.
    ASSERT_EQ(MainThread::Pending(), 1u);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(outcome->calls, 0);
    // The request stops counting as in flight once its completion is posted, not when that
    // completion runs.
    EXPECT_EQ(HttpClient::InFlight(), 0u);

    MainThread::Drain();
    ASSERT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    EXPECT_EQ(outcome->response.status, 200);
    MainThread::Drain();
    EXPECT_EQ(outcome->calls, 1);
}

TEST_F(HttpClientTest, SeveralRequestsAreInFlightTogether) {
    // Each waiting /gate handler holds a server thread, so this must not exceed the number of
    // connections the server can serve at once.
    constexpr int kCount = 6;
    server_.SetGateSize(kCount);  // each reply waits until all have reached the server
    std::vector<std::shared_ptr<Outcome>> outcomes;
    for (int i = 0; i < kCount; ++i)
        outcomes.push_back(SendCounted(Get(server_.Url("/gate"))));
    EXPECT_EQ(HttpClient::InFlight(), static_cast<size_t>(kCount));

    // The limit of 8 s is longer than the gate's own 5 s, so requests that reached the server
    // together but too few in number come back as "alone" and fail at the body check, which says
    // more than a time-out.
    ASSERT_TRUE(DrainUntil(
        [&] {
            for (auto& o : outcomes) {
                if (o->calls == 0) return false;
            }
            return true;
        },
        8000ms));
    MainThread::Drain();
    for (auto& o : outcomes) {
        EXPECT_EQ(o->calls, 1);
        EXPECT_EQ(o->response.status, 200) << o->response.error;
        EXPECT_EQ(o->response.body, "together");
    }
    EXPECT_EQ(server_.GateArrivals(), kCount);
    EXPECT_EQ(HttpClient::InFlight(), 0u);
}

TEST_F(HttpClientTest, SendBlockingFromWorkerThreads) {
    constexpr int kThreads = 4;
    constexpr int kEach = 5;
    std::atomic<int> good{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it while the thread runs. The rest is
        // captured by reference, which holds because every worker is joined before those variables
        // go away.
        workers.emplace_back([&, t] {
            for (int r = 0; r < kEach; ++r) {
                Request request;
                request.method = "POST";
                request.url = server_.Url("/echo");
                request.body = "thread " + std::to_string(t) + " request " + std::to_string(r);
                Response response = HttpClient::SendBlocking(request);
                // Each body names its thread and round, so a reply handed to the wrong caller does
                // not match.
                if (response.status == 200 && response.body == request.body) {
                    good.fetch_add(1);
                } else {
                    std::lock_guard lock(failuresMutex);
                    failures.push_back(request.body + ": " + std::to_string(response.status) + " " +
                                       response.error);
                }
            }
        });
    }
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(good.load(), kThreads * kEach);
    // front() is evaluated only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(server_.Hits(), kThreads * kEach);
    EXPECT_EQ(MainThread::Pending(), 0u) << "the blocking form posts nothing";
    EXPECT_EQ(HttpClient::InFlight(), 0u);
}

TEST_F(HttpClientTest, ShutdownFailsPendingRequestsAndTheClientRestarts) {
    auto first = SendCounted(Get(server_.Url("/slow")));
    auto second = SendCounted(Get(server_.Url("/slow")));
    auto deadline = Clock::now() + 5s;
    // Waits until both requests are at the server, so that Shutdown meets exchanges that are
    // waiting for a reply and not ones that have yet to connect.
    while (server_.Hits() < 2 && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server_.Hits(), 2);

    auto started = Clock::now();
    HttpClient::Shutdown();
    // Below the 400 ms that /slow sleeps, so a Shutdown that let the replies arrive would go over
    // it.
    EXPECT_LT(Clock::now() - started, 300ms) << "Shutdown waited for the replies";
    HttpClient::Shutdown();  // a second call is harmless
    EXPECT_EQ(HttpClient::InFlight(), 0u);

    // Shutdown only posts the failures; the completions still run here, on the main thread, and
    // once each.
    MainThread::Drain();
    for (auto& o : {first, second}) {
        EXPECT_EQ(o->calls, 1);
        EXPECT_FALSE(o->response.transportOk);
        EXPECT_EQ(o->response.status, 0);
        EXPECT_NE(o->response.error.find("shut down"), std::string::npos) << o->response.error;
    }

    // The next request starts the network thread again.
    Response again = SendAndWait(Get(server_.Url("/ok")));
    EXPECT_EQ(again.status, 200) << again.error;
    EXPECT_EQ(again.body, "hello");
    HttpClient::Shutdown();
    // Drains again after the restart and the second Shutdown, so a late second completion for the
    // two old requests would be counted below.
    MainThread::Drain();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
}

// Quitting never waits on the network, also not for an exchange a worker thread blocks on.
TEST_F(HttpClientTest, ShutdownEndsABlockingExchangeOnAWorker) {
    server_.SetGateSize(2);  // the one request waits for a second that never comes (5 s)
    // Optional, so that a worker that stored no response can be told from one that stored a failed
    // response.
    std::optional<Response> got;
    std::thread worker([&] { got = HttpClient::SendBlocking(Get(server_.Url("/gate"))); });
    auto deadline = Clock::now() + 5s;
    // Shutdown must find the exchange under way, so the test first waits until the request is held
    // in the gate.
    while (server_.GateArrivals() < 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(server_.GateArrivals(), 1);
    HttpClient::Shutdown();
    worker.join();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->transportOk) << "the worker waited for the reply: " << got->body;
    EXPECT_NE(got->error.find("shut down"), std::string::npos) << got->error;
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    // A blocking exchange begun after the Shutdown is not affected.
    Response later = HttpClient::SendBlocking(Get(server_.Url("/ok")));
    EXPECT_EQ(later.status, 200) << later.error;
}

TEST_F(HttpClientTest, ShutdownWithNothingStartedIsHarmless) {
    HttpClient::Shutdown();
    HttpClient::Shutdown();
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(HttpClientTest, RedirectsAreFollowedForGetOnly) {
    Response get = SendAndWait(Get(server_.Url("/redirect")));
    ASSERT_TRUE(get.transportOk) << get.error;
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.reason, "OK");
    EXPECT_EQ(get.body, "hello");
    EXPECT_EQ(get.Header("Location"), nullptr) << "headers of the redirect reply leaked into the final one";

    Request post = Get(server_.Url("/redirect"));
    post.method = "POST";
    post.body = "data";
    Response posted = SendAndWait(post);
    ASSERT_TRUE(posted.transportOk) << posted.error;
    // For a POST the 302 is itself the final reply: transport succeeds and the caller gets the
    // status and the Location to act on.
    EXPECT_EQ(posted.status, 302);
    ASSERT_NE(posted.Header("Location"), nullptr);
    EXPECT_EQ(*posted.Header("Location"), "/ok");

    // Only the difference counts, as the redirects above have already added to the hits.
    int before = server_.Hits();
    Response loop = SendAndWait(Get(server_.Url("/loop")));
    EXPECT_FALSE(loop.transportOk);
    EXPECT_FALSE(loop.error.empty());
    // Six hits are the first request and five redirects followed.
    EXPECT_LE(server_.Hits() - before, 6) << "the redirect limit did not hold";

    // A redirect to another scheme is not taken: the listener behind it never sees a connection.
    RawServer other("220 ready\r\n");
    std::string target = "ftp://127.0.0.1:" + other.Url().substr(std::string("http://127.0.0.1:").size());
    Response ftp = SendAndWait(Get(server_.Url("/to?target=" + target)));
    EXPECT_FALSE(ftp.transportOk) << "followed a redirect to a non-http scheme";
    EXPECT_EQ(other.Connections(), 0);

    // The same route to an http target is followed, which shows the check above is the scheme's.
    RawServer plain("HTTP/1.1 200 Fine\r\nContent-Length: 0\r\n\r\n");
    Response followed = SendAndWait(Get(server_.Url("/to?target=" + plain.Url())));
    EXPECT_EQ(followed.status, 200) << followed.error;
    EXPECT_EQ(followed.reason, "Fine");
    EXPECT_EQ(plain.Connections(), 1);
}

TEST_F(HttpClientTest, ReplyBodyLimitFailsTheRequest) {
    Defaults defaults;
    defaults.maxBodyBytes = 1000;
    HttpClient::SetDefaults(defaults);
    // /big announces its 5000 bytes in Content-Length, /big-chunked does not, so the limit has to
    // hold both for a declared size and for one found only while reading.
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        Response response = SendAndWait(Get(server_.Url(path)));
        EXPECT_FALSE(response.transportOk);
        // The part that arrived before the limit was reached is not handed out.
        EXPECT_TRUE(response.body.empty());
        EXPECT_NE(response.error.find("larger than 1000 bytes"), std::string::npos) << response.error;
    }
    // The limit is counted for each reply: "hello" is well below 1000 bytes and passes under the
    // same defaults, so the failures above leave the client usable.
    EXPECT_EQ(SendAndWait(Get(server_.Url("/ok"))).body, "hello");
}

TEST_F(HttpClientTest, BadDefaultsKeepTheBuiltInValues) {
    // Has to exist before SetDefaults is called, since it counts the warnings logged from there.
    engine::LogCapture capture;
    Defaults bad;
    bad.timeoutSeconds = std::numeric_limits<float>::quiet_NaN();
    bad.connectTimeoutSeconds = -1;
    bad.userAgent = "Agent\r\nX-Injected: 1";
    bad.maxBodyBytes = 0;
    HttpClient::SetDefaults(bad);
    Defaults got = HttpClient::GetDefaults();
    Defaults builtIn;
    EXPECT_EQ(got.timeoutSeconds, builtIn.timeoutSeconds);
    EXPECT_EQ(got.connectTimeoutSeconds, builtIn.connectTimeoutSeconds);
    EXPECT_EQ(got.userAgent, builtIn.userAgent);
    EXPECT_EQ(got.maxBodyBytes, builtIn.maxBodyBytes);
    // One warning for each of the four bad fields. They are judged separately, and each falls back
    // to its built-in value.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "HttpClient: "), 4);

    Defaults good;
    good.timeoutSeconds = 5;
    good.connectTimeoutSeconds = 2;
    // Empty is a valid choice, unlike a text with a line break in it: it means that no User-Agent
    // header is sent.
    good.userAgent = "";
    HttpClient::SetDefaults(good);
    got = HttpClient::GetDefaults();
    EXPECT_EQ(got.timeoutSeconds, 5);
    EXPECT_EQ(got.connectTimeoutSeconds, 2);
    EXPECT_EQ(got.userAgent, "");
    ASSERT_EQ(SendAndWait(Get(server_.Url("/headers"))).status, 200);
    EXPECT_EQ(server_.Last().headers.count("User-Agent"), 0u) << "an empty user agent sends none";
}

// A fresh self-signed certificate for 127.0.0.1 with its key, as PEM files.
bool WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key != nullptr && cert != nullptr;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Version numbers are stored from zero, so 2 stands for X.509 version 3.
        X509_set_version(cert, 2);
        // Valid from a minute ago until an hour from now. The dates are in order, so a refusal has
        // to come from the missing trust and not from an expired certificate.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, and the key that signs is the one inside the
        // certificate: that makes it self-signed.
        X509_set_issuer_name(cert, name);
        // Signing comes last because the signature covers all the fields set above. X509_sign
        // returns the signature's length, or 0 on failure.
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    if (ok) {
        FILE* certFile = std::fopen(certPath.c_str(), "w");
        FILE* keyFile = std::fopen(keyPath.c_str(), "w");
        // The key is written without a cipher, so the test server can load it without a
        // passphrase. Whatever the outcome, the files that did open are closed below.
        ok = certFile != nullptr && keyFile != nullptr && PEM_write_X509(certFile, cert) == 1 &&
             PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certFile != nullptr) std::fclose(certFile);
        if (keyFile != nullptr) std::fclose(keyFile);
    }
    // Both free functions accept null, so this also serves the case where one of the two was never
    // created.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("penroad-http-tls-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string certPath = (dir / "cert.pem").string();
    std::string keyPath = (dir / "key.pem").string();
    ASSERT_TRUE(WriteSelfSignedCertificate(certPath, keyPath));

    // Declared outside the block so that it outlives the server whose handler counts into it.
    std::atomic<int> hits{0};
    {
        httplib::SSLServer tls(certPath.c_str(), keyPath.c_str());
        ASSERT_TRUE(tls.is_valid());
        tls.set_keep_alive_max_count(1);
        tls.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
            hits.fetch_add(1);
            res.set_content("secret", "text/plain");
        });
        int port = tls.bind_to_any_port("127.0.0.1");
        std::thread listener([&] { tls.listen_after_bind(); });
        auto deadline = Clock::now() + 5s;
        while (!tls.is_running() && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);

        Request request = Get("https://127.0.0.1:" + std::to_string(port) + "/ok");
        request.timeoutSeconds = 5;
        Response response = SendAndWait(request);
        EXPECT_FALSE(response.transportOk) << "a self-signed certificate was trusted";
        EXPECT_EQ(response.status, 0);
        EXPECT_TRUE(response.body.empty());
        // The error must name the certificate, so a time-out or a refused connection cannot pass
        // for the refusal tested here.
        EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;

        Response blocking;
        std::thread worker([&] { blocking = HttpClient::SendBlocking(request); });
        worker.join();
        EXPECT_FALSE(blocking.transportOk) << "a self-signed certificate was trusted";

        // Stopped before the join, since the listener thread returns only once the server has
        // stopped.
        tls.stop();
        listener.join();
    }
    // Zero hits show that the client broke off during the TLS handshake, before it sent the
    // request, and did not just throw the reply away.
    EXPECT_EQ(hits.load(), 0);
    fs::remove_all(dir);
}

}  // namespace
