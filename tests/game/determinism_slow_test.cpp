// A headless run is a repeatable experiment: three runs of one long replay, with stand-in ads that load, fail
// and show and loopback servers that answer, fail and stall, on a machine kept busy beside them, end with the
// same record, settings store, log, trace and picture.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "crosspromotion/CpServer.h"
#include "engine/core/Files.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSeconds = "75";

std::string ReadAll(const fs::path& path) {
    auto text = engine::ReadFile(path.string());
    return text ? *text : std::string("<missing " + path.filename().string() + ">");
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the value of one top-level `"key": value` member of a JSON text (value up to the next comma).
std::string WithMember(std::string text, const std::string& key, const std::string& value) {
    std::string opening = "\"" + key + "\":";
    size_t at = text.find(opening);
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos) return text;
    size_t start = at + opening.size();
    size_t end = text.find_first_of(",\n}", start);
    return text.replace(start, end - start, " " + value);
}

// The shipped assets, linked into `dir`, with the two network settings assets pointed at the loopback
// servers.
void AssetsFor(const fs::path& dir, const std::string& cpBase, const std::string& exchangeBase) {
    fs::create_directories(dir / "Config");
    const fs::path shipped = PENROAD_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(shipped)) {
        auto name = entry.path().filename();
        if (name == "Config" || name == "Vexa Ads Propertys.json") continue;
        fs::create_symlink(entry.path(), dir / name);
    }
    for (const auto& entry : fs::directory_iterator(shipped / "Config")) {
        if (entry.path().filename() != "NetworkConfig.json")
            fs::create_symlink(entry.path(), dir / "Config" / entry.path().filename());
    }
    std::string network = ReadAll(shipped / "Config/NetworkConfig.json");
    network = WithMember(network, "_baseUrl", "\"" + cpBase + "\"");
    network = WithMember(network, "_resourceBaseUrl", "\"" + cpBase + "/res\"");
    // Short time-outs: a stalled reply times out well inside the test, and always does.
    network = WithMember(network, "_requestTimeoutSeconds", "1");
    network = WithMember(network, "_connectTimeoutSeconds", "1");
    network = WithMember(network, "_downloadTimeoutSeconds", "1");
    Write(dir / "Config/NetworkConfig.json", network);
    Write(dir / "Vexa Ads Propertys.json",
          "{\"targetId\": [\"penroad-icon-01\"], \"appId\": \"penroad-android\", \"appName\": \"Pen Road\", "
          "\"bundle\": \"com.penroad.game\", \"indiaEndpoint\": \"" +
              exchangeBase + "/in\", \"singaporeEndpoint\": \"" + exchangeBase + "/sg\", \"ipEchoUrl\": \"" +
              exchangeBase + "/ip\"}");
}

// A 1x1 PNG, enough for an icon or a creative.
std::string TinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
        0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
        0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Answers after `wait` of wall time: a reply that comes late but inside the client's time-out, or (long
// waits) a stall the client gives up on.
cp_test::CpServer::Handler Late(std::chrono::milliseconds wait, std::string body, int status = 200,
                                std::string type = "application/json") {
    return [wait, body, status, type](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(wait);
        res.status = status;
        res.set_content(body, type);
    };
}

// The cross-promotion server: the area query fails, then stalls past the time-out, then answers late (the
// client retries in between); the list answers for one style, fails for another and stalls for the rest;
// one icon is there, another missing, a third stalls.
void ServeCrossPromotion(cp_test::CpServer& cp, std::atomic<int>& areaQueries) {
    const std::string api = "/api/zt/data/analysis/";
    std::string area = R"({"code":0,"object":{"apiHost":")" + cp.Base() +
                       R"(","areaStatus":1,"appInfoList":[{"id":3,"appName":"Pen Road","appStatus":true,)"
                       R"("pkgName":"com.penroad.game"}]}})";
    cp.On("GET " + api + "areaInfo/appInfo",
          [area, &areaQueries](const httplib::Request&, httplib::Response& res) {
              int n = areaQueries.fetch_add(1);
              if (n == 0) {
                  res.status = 500;
                  res.set_content(R"({"code":1})", "application/json");
                  return;
              }
              std::this_thread::sleep_for(n == 1 ? 2500ms : 80ms);
              res.set_content(area, "application/json");
          });
    std::string games =
        R"({"code":0,"object":[)"
        R"({"gameName":"Alpha","gameIcon":"i/a.png","gamePkgName":"com.alpha","gameUrl":"https://alpha.test","recommendStatus":true},)"
        R"({"gameName":"Beta","gameIcon":"i/b.png","gamePkgName":"com.beta","gameUrl":"https://beta.test","recommendStatus":false},)"
        R"({"gameName":"Gamma","gameIcon":"i/c.png","gamePkgName":"com.gamma","gameUrl":"https://gamma.test","recommendStatus":true}]})";
    cp.On("GET " + api + "gameInfo/list", [games](const httplib::Request& req, httplib::Response& res) {
        std::string style = req.get_param_value("style");
        size_t hash = std::hash<std::string>{}(style) % 3;
        if (hash == 2) std::this_thread::sleep_for(2500ms);  // stalls past the time-out
        res.status = hash == 1 ? 500 : 200;
        res.set_content(hash == 1 ? R"({"code":1})" : games, "application/json");
    });
    cp.On("GET " + api + "gameIcon/view", Late(30ms, R"({"code":0,"object":"i/a.png"})"));
    cp.On("GET /res/i/a.png", Late(20ms, TinyPng(), 200, "image/png"));
    cp.On("GET /res/i/b.png", Late(0ms, "missing", 404, "text/plain"));
    cp.On("GET /res/i/c.png", Late(2500ms, TinyPng(), 200, "image/png"));
    for (const char* report : {"report/gameClick", "report/giftGet"})
        cp.On("POST " + api + report, Late(10ms, R"({"code":0})"));
}

// The exchange: Singapore answers one ad late, India fails; the IP echo stalls.
void ServeExchange(cp_test::CpServer& exchange) {
    const std::string markup =
        R"({"native":{"asset":[{"required":1,"title":{"text":"Icon ad"}},{"required":1,"img":{"url":")" +
        exchange.Base() + R"(/img.png"}}],"link":{"url":"https://landing.test","clicktrackers":[")" +
        exchange.Base() + R"(/click"]},"imptrackers":[")" + exchange.Base() + R"(/imp"]}})";
    std::string escaped;
    for (char c : markup)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    exchange.On("POST /sg/union/v2/list",
                Late(60ms, R"({"seatbid":[{"bid":[{"price":1,"adm":")" + escaped + R"("}]}]})"));
    exchange.On("POST /in/union/v2/list", Late(0ms, R"({"error":"busy"})", 503));
    exchange.On("GET /ip", Late(2500ms, R"({"country":"SG"})"));
    exchange.On("GET /img.png", Late(10ms, TinyPng(), 200, "image/png"));
    exchange.On("GET /imp", Late(0ms, "ok", 200, "text/plain"));
    exchange.On("GET /click", Late(0ms, "ok", 200, "text/plain"));
}

// The bridge stroke that wins level 1 and claims the reward, then a long stretch of taps, drags and strokes
// over the whole screen from a fixed sequence: levels lost and won, panels and buttons met by chance.
std::string Replay() {
    std::string text = ReadAll(fs::path(PENROAD_SOURCE_DIR) / "tests/fixtures/app_map0_bridge_claim.jsonl");
    uint64_t state = 0x5eed;
    auto next = [&state](double low, double high) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
    };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(3);
    auto line = [&out](double t, const char* type, double x, double y) {
        out << "{\"t\": " << t << ", \"type\": \"" << type << "\", \"x\": " << x << ", \"y\": " << y << "}\n";
    };
    // The shop (and its add-on tab) and the settings panel, opened by their buttons; random taps close them.
    const double buttons[][3] = {{16.0, 245, 110}, {17.0, 710, 700}, {19.0, 95, 110}};
    for (const auto& b : buttons) {
        line(b[0], "down", b[1], b[2]);
        line(b[0] + 0.05, "up", b[1], b[2]);
    }
    for (double t = 20; t < 68;) {
        double x = next(40, 1040), y = next(100, 1850);
        double kind = next(0, 1);
        if (kind < 0.55) {  // tap
            line(t, "down", x, y);
            line(t + 0.06, "up", x, y);
            t += 0.06;
        } else {  // drag or stroke
            double dx = next(-500, 500), dy = next(-300, 300);
            line(t, "down", x, y);
            for (int i = 1; i <= 10; ++i)
                line(t + 0.03 * i, "move", x + dx * i / 10, y + dy * i / 10);
            line(t + 0.33, "up", x + dx, y + dy);
            t += 0.33;
        }
        t += next(0.4, 1.6);
    }
    return text + out.str();
}

std::string Unfoldered(std::string text, const std::string& folder) {
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
        text.replace(at, folder.size(), "<run>");
    return text;
}

// Wall-clock stamps (Unix seconds, the online time measured by them, and the time of day the list panels
// put in their lines) are the one thing a run may not repeat.
std::string WithoutWallClock(const std::string& text) {
    static const std::regex stamp(R"(\b1[0-9]{9}(\.0)?\b)");
    static const std::regex online(R"("allonline_time",[0-9]+)");
    static const std::regex clock(R"(\] [0-9]{2}:[0-9]{2}:[0-9]{2} - )");
    std::string out = std::regex_replace(text, stamp, "<wall>");
    out = std::regex_replace(out, online, "\"allonline_time\",<wall>");
    return std::regex_replace(out, clock, "] <clock> - ");
}

struct RunResult {
    std::map<std::string, std::string> dataFiles;  // name -> contents
    std::string log, trace, screenshot;
};

class DeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        ServeCrossPromotion(cp_, areaQueries_);
        ServeExchange(exchange_);
        AssetsFor(Root() / "assets", cp_.Base(), exchange_.Base());
        Write(Root() / "replay.jsonl", Replay());
        // Ads that load (late), fail and show: no banner fill, the full-screen formats after a while.
        Write(
            Root() / "platform.json",
            R"({"ads": {"banner": {"fill": false, "errorCode": 3, "errorMessage": "No fill."},)"
            R"( "interstitial": {"loadDelay": 0.8}, "rewarded": {"loadDelay": 1.7}, "appOpen": {"fill": false}},)"
            R"( "headlessAdSeconds": 1.5})");
        // The machine kept busy beside the runs.
        unsigned burners = std::max(2u, std::thread::hardware_concurrency() / 4);
        for (unsigned i = 0; i < burners; ++i) {
            burners_.emplace_back([this] {
                volatile uint64_t x = 0;
                while (!stop_.load(std::memory_order_relaxed))
                    x = x * 31 + 7;
            });
        }
    }
    void TearDown() override {
        stop_ = true;
        for (auto& t : burners_)
            t.join();
    }

    RunResult Play(int run) {
        areaQueries_ = 0;
        fs::path out = Root() / ("run" + std::to_string(run));
        fs::create_directories(out);
        std::vector<std::string> args{std::string(PENROAD_BINARY_DIR) + "/app/penroad",
                                      "--headless",
                                      "--seconds",
                                      kSeconds,
                                      "--assets",
                                      (Root() / "assets").string(),
                                      "--data-dir",
                                      (out / "data").string(),
                                      "--log",
                                      (out / "log.txt").string(),
                                      "--platform",
                                      (Root() / "platform.json").string(),
                                      "--platform-trace",
                                      (out / "trace.jsonl").string(),
                                      "--input",
                                      (Root() / "replay.jsonl").string(),
                                      "--screenshot",
                                      (out / "last.png").string()};
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EQ(testing_support::RunProcess(args), 0) << "run " << run;
        RunResult result;
        if (fs::is_directory(out / "data")) {
            for (const auto& entry : fs::recursive_directory_iterator(out / "data")) {
                // The daily archive's day is a wall-clock stamp in the settings store.
                if (entry.is_regular_file())
                    result.dataFiles[fs::relative(entry.path(), out / "data").string()] =
                        WithoutWallClock(ReadAll(entry.path()));
            }
        }
        // Each run has its own folder; the lines naming it are alike otherwise.
        result.log = WithoutWallClock(Unfoldered(ReadAll(out / "log.txt"), out.string()));
        result.trace = WithoutWallClock(Unfoldered(ReadAll(out / "trace.jsonl"), out.string()));
        result.screenshot = ReadAll(out / "last.png");
        return result;
    }

    fs::path Root() const { return dir_.path(); }

    testing_support::TempDir dir_;
    cp_test::CpServer cp_, exchange_;
    std::atomic<int> areaQueries_{0};  // this run's
    std::atomic<bool> stop_{false};
    std::vector<std::thread> burners_;
};

// The first line where two texts part, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int n = 1;; ++n) {
        bool more = static_cast<bool>(std::getline(x, lx));
        bool moreToo = static_cast<bool>(std::getline(y, ly));
        if (!more && !moreToo) return "none";
        if (lx != ly || more != moreToo) return "line " + std::to_string(n) + ":\n  " + lx + "\n  " + ly;
    }
}

TEST_F(DeterminismTest, ThreeRunsOfOneReplayOnABusyMachineEndAlike) {
    RunResult first = Play(1);
    // The run did meet what it is meant to meet: a won level, the servers and the ads.
    EXPECT_NE(first.log.find("EndPanel.Show: level 1 won"), std::string::npos) << first.log;
    EXPECT_NE(first.dataFiles.count("UserData.json"), 0u);
    EXPECT_NE(first.dataFiles.count("settings.json"), 0u);
    EXPECT_GE(areaQueries_.load(), 3) << "the area query's failure, stall and answer were not all met";
    EXPECT_NE(first.trace.find("\"thread\":\"worker\""), std::string::npos);
    EXPECT_FALSE(first.screenshot.empty());

    for (int run = 2; run <= 3; ++run) {
        RunResult again = Play(run);
        SCOPED_TRACE("run " + std::to_string(run));
        EXPECT_EQ(again.dataFiles.size(), first.dataFiles.size());
        for (const auto& [name, text] : first.dataFiles) {
            auto it = again.dataFiles.find(name);
            ASSERT_NE(it, again.dataFiles.end()) << name;
            EXPECT_TRUE(it->second == text) << name << " differs at " << FirstDifference(text, it->second);
        }
        EXPECT_TRUE(again.log == first.log) << "log differs at " << FirstDifference(first.log, again.log);
        EXPECT_TRUE(again.trace == first.trace)
            << "trace differs at " << FirstDifference(first.trace, again.trace);
        EXPECT_TRUE(again.screenshot == first.screenshot) << "the last frame's picture differs";
    }
}

}  // namespace

namespace {

// The win reward of one headless run of the bridge-and-claim replay with `seedArgs`, read from its log; -1
// when the run failed or showed no reward.
int RewardWith(const std::vector<std::string>& seedArgs) {
    testing_support::TempDir dir;
    fs::path root = dir.path();
    std::vector<std::string> args{
        std::string(PENROAD_BINARY_DIR) + "/app/penroad",
        "--headless",
        "--seconds",
        "16",
        "--data-dir",
        (root / "data").string(),
        "--log",
        (root / "log.txt").string(),
        "--input",
        std::string(PENROAD_SOURCE_DIR) + "/tests/fixtures/app_map0_bridge_claim.jsonl"};
    args.insert(args.end(), seedArgs.begin(), seedArgs.end());
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (testing_support::RunProcess(args) != 0) return -1;
    std::string log = ReadAll(root / "log.txt");
    const std::string won = "EndPanel.Show: level 1 won, coins 1, reward ";
    size_t at = log.find(won);
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + won.size());
}

TEST(SeedTest, TheSeedFixesTheRewardAndDifferentSeedsDrawDifferently) {
    int byDefault = RewardWith({});
    ASSERT_GT(byDefault, 0);
    EXPECT_EQ(RewardWith({}), byDefault) << "a headless run draws from a fixed seed by default";
    EXPECT_EQ(RewardWith({"--seed", "1"}), byDefault) << "the default seed is 1";
    std::vector<int> rewards;
    for (const char* seed : {"2", "3", "4", "5", "6", "4294967295"}) {
        int reward = RewardWith({"--seed", seed});
        EXPECT_GT(reward, 0) << seed;
        EXPECT_EQ(RewardWith({"--seed", seed}), reward) << "seed " << seed << " drew differently twice";
        rewards.push_back(reward);
    }
    rewards.push_back(byDefault);
    EXPECT_NE(std::count(rewards.begin(), rewards.end(), rewards.front()), static_cast<long>(rewards.size()))
        << "every seed drew the same reward";
}

TEST(SeedTest, ASeedThatIsNotAnUnsigned32BitNumberIsRefused) {
    for (const char* seed : {"-1", "4294967296", "x", "12x", ""}) {
        SCOPED_TRACE(seed);
        std::vector<std::string> args{
            std::string(PENROAD_BINARY_DIR) + "/app/penroad", "--headless", "--seconds", "0", "--seed", seed};
        EXPECT_EQ(testing_support::RunProcess(args), 2);
    }
}

}  // namespace
