#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/CurlTransfer.h"

namespace engine::http {
namespace {

using Completion = std::function<void(const Response&)>;

// The network thread sleeps this long at most when nothing is due; a queued request wakes it at once.
constexpr int kIdlePollMs = 1000;

struct Job {
    std::unique_ptr<detail::CurlTransfer> transfer;
    Completion completion;
    Handover handover;
};

struct ClientState {
    std::mutex defaultsMutex;
    Defaults defaults;

    std::mutex shutdownMutex;  // one Shutdown at a time
    std::mutex mutex;          // guards the fields below
    CURLM* multi = nullptr;    // lives while the thread runs; Shutdown frees it after the join
    std::thread thread;
    bool stopping = false;
    bool exitHookSet = false;
    std::vector<Job> queue;

    std::atomic<size_t> inFlight{0};
    std::atomic<uint64_t> shutdowns{0};  // a blocking transfer started before a Shutdown gives up
};

ClientState& State() {
    static ClientState* state = new ClientState();  // never freed: the exit hook still needs it
    return *state;
}

// Leaves the in-flight count, then hands the response to the main thread. A time-out that fired after
// `timedOutAfter` seconds is handed over no sooner than that long after the request (fixed delivery).
void Complete(Completion completion, Response response, const Handover& handover = {},
              double timedOutAfter = 0) {
    State().inFlight.fetch_sub(1);
    if (!completion) return;
    double notBefore = response.timedOut ? timedOutAfter : 0;
    handover.Post(
        [completion = std::move(completion), response = std::move(response)] { completion(response); },
        notBefore);
}

void NetworkLoop(CURLM* multi) {
    auto& s = State();
    std::unordered_map<CURL*, Job> active;
    for (;;) {
        std::vector<Job> incoming;
        bool stop = false;
        {
            std::lock_guard lock(s.mutex);
            incoming.swap(s.queue);
            stop = s.stopping;
        }
        if (stop) {
            for (auto& job : incoming) {
                Complete(std::move(job.completion),
                         detail::FailedResponse("HTTP client shut down before sending"), job.handover);
            }
            for (auto& [easy, job] : active) {
                curl_multi_remove_handle(multi, easy);
                job.transfer.reset();
                Complete(std::move(job.completion),
                         detail::FailedResponse("HTTP client shut down before the reply"), job.handover);
            }
            return;
        }
        for (auto& job : incoming) {
            std::string problem = job.transfer->Prepare();
            CURL* easy = job.transfer->easy();
            if (problem.empty() && curl_multi_add_handle(multi, easy) != CURLM_OK) {
                problem = "could not start the curl transfer";
            }
            if (!problem.empty()) {
                job.transfer.reset();
                Complete(std::move(job.completion), detail::FailedResponse(std::move(problem)), job.handover);
                continue;
            }
            active.emplace(easy, std::move(job));
        }

        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK)
            Log::Error(std::string("HttpClient: curl_multi_perform: ") + curl_multi_strerror(mc));

        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;  // read before the removal frees the message
            auto it = active.find(easy);
            if (it == active.end()) continue;
            curl_multi_remove_handle(multi, easy);
            Job job = std::move(it->second);
            active.erase(it);
            Response response = job.transfer->Finish(result);
            double timedOutAfter = job.transfer->TimeoutThatFired();
            job.transfer.reset();
            Complete(std::move(job.completion), std::move(response), job.handover, timedOutAfter);
        }

        mc = curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
        if (mc != CURLM_OK) {
            Log::Error(std::string("HttpClient: curl_multi_poll: ") + curl_multi_strerror(mc));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no busy loop on a broken poll
        }
    }
}

bool IsUsableSeconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

}  // namespace

void Request::SetHeader(std::string name, std::string value) {
    auto it = headers.begin();
    while (it != headers.end() && !detail::EqualsNoCase(it->first, name))
        ++it;
    if (it == headers.end()) {
        headers.emplace_back(std::move(name), std::move(value));
        return;
    }
    *it = {std::move(name), std::move(value)};
    // Drop later copies of the same name so exactly one goes out.
    for (auto next = it + 1; next != headers.end();) {
        next = detail::EqualsNoCase(next->first, it->first) ? headers.erase(next) : next + 1;
    }
}

const std::string* Response::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (detail::EqualsNoCase(key, name)) return &value;
    }
    return nullptr;
}

void HttpClient::SetDefaults(const Defaults& defaults) {
    const Defaults builtIn;
    Defaults clean = defaults;
    if (!IsUsableSeconds(clean.timeoutSeconds)) {
        Log::Warning("HttpClient: request time-out must be a positive number of seconds; keeping " +
                     std::to_string(builtIn.timeoutSeconds));
        clean.timeoutSeconds = builtIn.timeoutSeconds;
    }
    if (!IsUsableSeconds(clean.connectTimeoutSeconds)) {
        Log::Warning("HttpClient: connect time-out must be a positive number of seconds; keeping " +
                     std::to_string(builtIn.connectTimeoutSeconds));
        clean.connectTimeoutSeconds = builtIn.connectTimeoutSeconds;
    }
    if (clean.userAgent.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        Log::Warning("HttpClient: user agent with a line break or NUL ignored");
        clean.userAgent = builtIn.userAgent;
    }
    if (clean.maxBodyBytes == 0) {
        Log::Warning("HttpClient: a body limit of 0 bytes ignored");
        clean.maxBodyBytes = builtIn.maxBodyBytes;
    }
    auto& s = State();
    std::lock_guard lock(s.defaultsMutex);
    s.defaults = std::move(clean);
}

Defaults HttpClient::GetDefaults() {
    auto& s = State();
    std::lock_guard lock(s.defaultsMutex);
    return s.defaults;
}

void HttpClient::Send(Request request, std::function<void(const Response&)> completion) {
    auto& s = State();
    s.inFlight.fetch_add(1);
    Handover handover;
    if (completion) handover = Handover::Reserve(kFixedReplySeconds);
    if (std::string problem = detail::CheckRequest(request); !problem.empty()) {
        Complete(std::move(completion), detail::FailedResponse(std::move(problem)), handover);
        return;
    }
    detail::EnsureCurlGlobal();
    Job job{std::make_unique<detail::CurlTransfer>(std::move(request), GetDefaults()), std::move(completion),
            std::move(handover)};

    std::unique_lock lock(s.mutex);
    if (s.stopping) {
        lock.unlock();
        Complete(std::move(job.completion), detail::FailedResponse("HTTP client is shutting down"),
                 job.handover);
        return;
    }
    if (!s.thread.joinable()) {
        s.multi = curl_multi_init();
        if (s.multi != nullptr) {
            try {
                s.thread = std::thread(NetworkLoop, s.multi);
            } catch (const std::system_error& e) {
                Log::Error(std::string("HttpClient: could not start the network thread: ") + e.what());
                curl_multi_cleanup(s.multi);
                s.multi = nullptr;
            }
        }
        if (s.multi == nullptr) {
            lock.unlock();
            Complete(std::move(job.completion),
                     detail::FailedResponse("could not start the HTTP network thread"), job.handover);
            return;
        }
        if (!s.exitHookSet) {
            s.exitHookSet = true;
            std::atexit([] { HttpClient::Shutdown(); });
        }
    }
    s.queue.push_back(std::move(job));
    curl_multi_wakeup(s.multi);  // under the lock: Shutdown frees the multi handle only after taking it
}

Response HttpClient::SendBlocking(const Request& request) {
    auto& s = State();
    s.inFlight.fetch_add(1);
    struct Leave {
        ~Leave() { State().inFlight.fetch_sub(1); }
    } leave;
    if (std::string problem = detail::CheckRequest(request); !problem.empty()) {
        return detail::FailedResponse(std::move(problem));
    }
    if (MainThread::IsMainThread()) {
        Log::Warning("HttpClient: SendBlocking called on the main thread; the frame waits for the reply");
    }
    detail::EnsureCurlGlobal();
    detail::CurlTransfer transfer(request, GetDefaults());
    if (std::string problem = transfer.Prepare(); !problem.empty())
        return detail::FailedResponse(std::move(problem));
    // Quitting never waits on the network: a Shutdown ends the exchange at curl's next progress check.
    const uint64_t startedIn = s.shutdowns.load();
    auto progress = +[](void* startedAt, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return State().shutdowns.load() != *static_cast<const uint64_t*>(startedAt) ? 1 : 0;
    };
    bool watched = curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFOFUNCTION, progress) == CURLE_OK &&
                   curl_easy_setopt(transfer.easy(), CURLOPT_XFERINFODATA, &startedIn) == CURLE_OK &&
                   curl_easy_setopt(transfer.easy(), CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    if (!watched) return detail::FailedResponse("could not set up the curl transfer");
    CURLcode result = curl_easy_perform(transfer.easy());
    if (result == CURLE_ABORTED_BY_CALLBACK)
        return detail::FailedResponse("HTTP client shut down before the reply");
    return transfer.Finish(result);
}

void HttpClient::Shutdown() {
    auto& s = State();
    std::lock_guard serial(s.shutdownMutex);
    s.shutdowns.fetch_add(1);
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        if (!s.thread.joinable()) return;
        s.stopping = true;
        curl_multi_wakeup(s.multi);
        worker = std::move(s.thread);
    }
    worker.join();
    std::lock_guard lock(s.mutex);
    curl_multi_cleanup(s.multi);
    s.multi = nullptr;
    s.stopping = false;
}

size_t HttpClient::InFlight() {
    return State().inFlight.load();
}

}  // namespace engine::http
