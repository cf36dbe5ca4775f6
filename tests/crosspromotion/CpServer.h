/*
 * Runs an HTTP server on its own thread and answers from a route table that can change while it
 * runs. One dispatch function takes GET and POST alike: it records the request, looks up method
 * plus path, then calls the handler found. Requests arrive on the server's threads while the test
 * thread adds routes and reads records, so one mutex guards both the table and the record list.
 */
#pragma once
// A cpp-httplib server on 127.0.0.1 standing in for the cross-promotion server: routes the test sets,
// 404 for anything else, and a record of every request.
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cp_test {

using namespace std::chrono_literals;

struct Seen {
    std::string method;
    std::string path;
    std::map<std::string, std::string> params;
    std::string body;
    std::string contentType;
    std::string userAgent;
    std::string apiKey;
};

// A server whose routes the test sets ("GET /path"); anything else is 404. Records every request.
class CpServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    CpServer() {
        server_.set_keep_alive_max_count(1);  // no idle keep-alive connection holds up stop()
        auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
            // The handler is copied out under the lock and called after release, so a slow handler
            // blocks no other request and a handler may itself call On or Hits.
            Handler handler;
            {
                std::lock_guard lock(mutex_);
                Seen s{req.method,
                       req.path,
                       {},
                       req.body,
                       req.get_header_value("Content-Type"),
                       req.get_header_value("User-Agent"),
                       req.get_header_value("X-Api-Key")};
                // A parameter name that occurs twice keeps only its last value, as Seen stores a
                // plain map.
                for (const auto& [k, v] : req.params)
                    s.params[k] = v;
                seen_.push_back(std::move(s));
                auto it = routes_.find(req.method + " " + req.path);
                if (it != routes_.end()) handler = it->second;
            }
            if (handler) {
                handler(req, res);
            } else {
                res.status = 404;
                res.set_content("no route", "text/plain");
            }
        };
        server_.Get(".*", dispatch);
        server_.Post(".*", dispatch);
        // The system picks a free port, so parallel test runs do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // Gives the listening loop up to five seconds to start, so that requests and stop() meet a
        // running server.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ~CpServer() {
        // stop() makes listen_after_bind return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }

    void On(const std::string& route, Handler handler) {
        std::lock_guard lock(mutex_);
        routes_[route] = std::move(handler);
    }
    void Json(const std::string& route, std::string body, int status = 200) {
        On(route, [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    std::vector<Seen> SeenRequests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Matches the path alone, so GET and POST to the same path add up.
    int Hits(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& s : seen_)
            n += s.path == path ? 1 : 0;
        return n;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    std::vector<Seen> seen_;
};

}  // namespace cp_test
