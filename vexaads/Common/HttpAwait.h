#pragma once
// co_await an engine HTTP request: the transfer runs on the client's network thread and the awaiting task
// resumes on the main thread with the response.
//
//   HttpAwaiter transfer = SendAsync(std::move(request));
//   engine::http::Response response = co_await transfer;
//
// Await a named awaiter, not a temporary built in the co_await expression: GCC 12 may destroy such a
// temporary twice when it owns non-trivial members.
#include <coroutine>
#include <memory>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/routine/Scheduler.h"

namespace VexaAds {

struct HttpAwaiter {
    engine::http::Request request;
    std::shared_ptr<engine::http::Response> response = std::make_shared<engine::http::Response>();

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        std::shared_ptr<engine::detail::Life> life = h.promise().life;
        engine::http::HttpClient::Send(std::move(request),
                                       [h, life, response = response](const engine::http::Response& r) {
                                           *response = r;
                                           if (life->alive) h.resume();
                                       });
    }
    engine::http::Response await_resume() { return std::move(*response); }
};

inline HttpAwaiter SendAsync(engine::http::Request request) {
    return HttpAwaiter{std::move(request)};
}

}  // namespace VexaAds
