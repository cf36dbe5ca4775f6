#pragma once
// Shared pieces of the native-ad client's tests: a loopback HTTP server, a fresh engine and platform per test
// with the client's settings asset pointing at that server, and frame loops that wait for HTTP completions.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "basespace/PyrLog.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Ui.h"
#include "platform/Platform.h"
#include "support/EngineFixture.h"
#include "vexaads/Ads/VexaNativeAdsManager.h"
#include "vexaads/Common/HttpHelper.h"
#include "vexaads/Common/NetWorkTool.h"
#include "vexaads/Core/VexaNativeAdsCore.h"
#include "vexaads/VexaAdsComponents.h"

namespace vexatest {

using namespace std::chrono_literals;

struct Seen {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
    std::string userAgent;
};

// A cpp-httplib server on 127.0.0.1; routes are added by the test before Start.
class LoopbackServer {
public:
    LoopbackServer() { server_.set_keep_alive_max_count(1); }
    ~LoopbackServer() { Stop(); }
    // Stops serving and joins the server's thread. A fixture whose handlers reach its other members calls it
    // in its tear-down, before those members go.
    void Stop() {
        if (thread_.joinable()) {
            server_.stop();
            thread_.join();
        }
    }
    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Record(const httplib::Request& req) {
        std::lock_guard lock(mutex_);
        seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type"),
                         req.get_header_value("User-Agent")});
    }
    std::vector<Seen> Seen_() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::string> Paths() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& s : seen_)
            out.push_back(s.path);
        return out;
    }
    int Count(const std::string& path) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& s : seen_)
            n += s.path == path ? 1 : 0;
        return n;
    }

    // A GET route answering `body` with `contentType`, recording each request.
    void Text(const std::string& path, std::string body, std::string contentType = "text/plain",
              int status = 200) {
        server_.Get(path,
                    [this, body, contentType, status](const httplib::Request& req, httplib::Response& res) {
                        Record(req);
                        res.status = status;
                        res.set_content(body, contentType);
                    });
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};

// A port where nothing listens (bound, then closed).
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// A closed loopback port whose number holds the digits 429 (such as 54291), or 0 when none is free.
inline int ClosedPortWith429() {
    for (int base : {54290, 44290, 34290, 24290, 14290}) {
        for (int port = base; port < base + 10; ++port) {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port));
            bool free = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
            ::close(fd);
            if (free) return port;
        }
    }
    return 0;
}

inline std::string Png(int w, int h, const std::filesystem::path& dir) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 180);
    auto t = engine::Texture::FromRgba(w, h, px, "fixture");
    std::string path = (dir / ("img-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
    EXPECT_TRUE(t->SavePng(path));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The client's settings asset: the two exchange endpoints, the IP echo host and the slot ids (a JSON list).
inline std::string PropertiesJson(const std::string& india, const std::string& other, const std::string& echo,
                                  const std::string& slots = "[\"slot-1\"]") {
    return "{\"targetId\": " + slots +
           ", \"appId\": \"app-7\", \"appName\": \"Pen Road\", \"bundle\": \"com.penroad.game\", "
           "\"indiaEndpoint\": \"" +
           india + "\", \"singaporeEndpoint\": \"" + other + "\", \"ipEchoUrl\": \"" + echo + "\"}";
}

// An exchange at "/sg" on `server` whose every bid request is answered with one ad: the title, the creative
// at `imgPath`, the landing page, click trackers "/click1" and "/click2" and impression trackers "/imp1" and
// "/imp2" (each answering "ok" + its path); "/img.png" serves `png`. Every request is recorded.
inline void ServeOneAdExchange(LoopbackServer& server, const std::string& title, const std::string& imgPath,
                               const std::string& landing, const std::string& png) {
    using engine::Json;
    server.server().Post("/sg/union/v2/list", [&server, title, imgPath, landing](const httplib::Request& req,
                                                                                 httplib::Response& res) {
        server.Record(req);
        Json markup = {
            {"native",
             {{"asset", Json::array({Json{{"required", 1}, {"title", {{"text", title}}}},
                                     Json{{"required", 1}, {"img", {{"url", server.Url(imgPath)}}}}})},
              {"link", {{"url", landing}, {"clicktrackers", {server.Url("/click1"), server.Url("/click2")}}}},
              {"imptrackers", {server.Url("/imp1"), server.Url("/imp2")}}}}};
        Json reply = {
            {"seatbid",
             Json::array({Json{{"bid", Json::array({Json{{"price", 1}, {"adm", engine::Dump(markup)}}})}}})}};
        res.set_content(engine::Dump(reply), "application/json; charset=utf-8");
    });
    for (const char* path : {"/imp1", "/imp2", "/click1", "/click2"})
        server.Text(path, std::string("ok") + path);
    server.Text("/img.png", png, "image/png");
}

// The package's sinks emptied again (the log wiring's counterpart).
inline void UnwireLogs() {
    PyrLog::pyrLog = nullptr;
    PyrLog::pyrLogWaring = nullptr;
    PyrLog::pyrLogError = nullptr;
    auto& h = VexaAds::HttpHelper::Instance();
    h.httpLog = nullptr;
    h.httpLogWarning = nullptr;
    h.httpLogError = nullptr;
}

// The game's resource store with the client's settings asset replaced: every other entry of assets/ is linked
// into `dir`, which becomes the new root.
inline void UseGameAssetsWithProperties(const std::filesystem::path& dir, const std::string& india,
                                        const std::string& other, const std::string& echo) {
    namespace fs = std::filesystem;
    const std::string properties = "Vexa Ads Propertys.json";
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(PENROAD_ASSETS_DIR)) {
        if (entry.path().filename() == properties) continue;
        fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    testsupport::WriteFile(dir / properties, PropertiesJson(india, other, echo));
    engine::Resources::SetRoot(dir.string());
    engine::Resources::ClearCache();
}

// Between frames: lets every transfer in flight finish (up to `realSeconds`), so the game's clock does not
// race ahead of the loopback network.
inline void SettleNetwork(double realSeconds = 5) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (engine::http::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// A quick finger tap on the middle of a UI element, then the two frames that press and release it.
inline void TapUi(engine::Component& c) {
    engine::Rect r = c.GetComponent<engine::ui::RectTransform>()->screenRect();
    engine::Input::InjectPointer(engine::PointerEventType::Down, r.x + r.width / 2, r.y + r.height / 2);
    engine::Input::InjectPointer(engine::PointerEventType::Up, r.x + r.width / 2, r.y + r.height / 2);
    engine::Engine::Frame(1.0f / 90.0f);
    engine::Engine::Frame(1.0f / 90.0f);
}

class VexaTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        static bool registered = false;
        if (!registered) {
            engine::RegisterUiComponents(engine::Registry::Get());
            VexaAds::RegisterComponents(engine::Registry::Get());
            registered = true;
        }
        platform::Platform::ResetForTests();
        VexaAds::VexaNativeAdsCore::Instance().ResetForTests();
        VexaAds::VexaNativeAdsManager::Instance().ResetForTests();
        VexaAds::NetWorkTool::SetEchoBaseUrl("");
        Wire();
    }
    void TearDown() override {
        // Let transfers still in flight finish before the next test's engine starts.
        RunUntil([] { return engine::http::HttpClient::InFlight() == 0; }, 10);
        Unwire();
        platform::Platform::ResetForTests();
        platform::Platform::Shutdown();
        testsupport::EngineTest::TearDown();
    }

    // The package's sinks to the engine log, as the log wiring does.
    static void Wire() {
        auto info = [](const std::string& s) { engine::Log::Info(s); };
        auto warning = [](const std::string& s) { engine::Log::Warning(s); };
        auto error = [](const std::string& s) { engine::Log::Error(s); };
        PyrLog::pyrLog = info;
        PyrLog::pyrLogWaring = warning;
        PyrLog::pyrLogError = error;
        auto& h = VexaAds::HttpHelper::Instance();
        h.httpLog = info;
        h.httpLogWarning = warning;
        h.httpLogError = error;
    }
    static void Unwire() { UnwireLogs(); }

    // Frames (1/90 s of game time each) until `done` holds or `realSeconds` pass.
    static bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Engine::Frame(1.0f / 90.0f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    template <class T>
    static bool RunTask(const engine::Task<T>& task, double realSeconds = 10) {
        return RunUntil([&] { return task.IsDone(); }, realSeconds);
    }

    // The client's settings asset in a fresh resource root.
    void WriteProperties(const std::string& india, const std::string& other, const std::string& echo,
                         const std::string& slots = "[\"slot-1\"]") {
        engine::Resources::SetRoot(TempDir().string());
        testsupport::WriteFile(TempDir() / "Vexa Ads Propertys.json",
                               PropertiesJson(india, other, echo, slots));
        engine::Resources::ClearCache();
    }

    // Runs the core's start-up over the platform's bridge.
    void InitCore(const std::string& region) {
        auto& core = VexaAds::VexaNativeAdsCore::Instance();
        core.region = region;
        auto init = core.Init();
        ASSERT_TRUE(RunTask(init));
        init.Result();
        ASSERT_TRUE(core.isInit);
    }
};

}  // namespace vexatest
