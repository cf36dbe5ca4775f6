// Pen Road: options, package registration, engine run.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "crosspromotion/CrossPromotionComponents.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Frontend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/ui/Draw.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "platform/Platform.h"
#include "platform/PlatformSystem.h"
#include "platform/UiAdPresenter.h"
#include "sdk/AnalyticsPackage.h"
#include "sdk/SdkComponents.h"
#include "vexaads/VexaAdsComponents.h"

namespace {

struct Options {
    bool headless = false;
    bool development = false;
    double seconds = -1;
    long long seed = -1;  // none given
    std::string dataDir, assetsDir, logFile, inputFile, screenshotFile, platformFile, platformTrace;
    int screenW = 0, screenH = 0;
};

// Larger sides than any screen has; the offscreen surface of a headless run is width x height x 4 bytes.
constexpr int kMaxScreenSide = 16384;

void Usage() {
    std::fprintf(
        stderr,
        "usage: penroad [--headless] [--seconds S] [--data-dir DIR] [--screen WxH] [--log FILE]\n"
        "               [--input FILE] [--screenshot FILE] [--platform FILE] [--platform-trace FILE]\n"
        "               [--assets DIR] [--seed N] [--development]\n");
}

// One line on standard error naming the option, what it got and what it expects.
bool Bad(const std::string& option, const std::string& got, const char* expected) {
    if (got.empty())
        std::fprintf(stderr, "penroad: %s: expected %s\n", option.c_str(), expected);
    else
        std::fprintf(stderr, "penroad: %s got '%s': expected %s\n", option.c_str(), got.c_str(), expected);
    return false;
}

// A whole decimal number with nothing around it (no sign, no spaces, no trailing text), within int.
bool ParsePositiveInt(std::string_view text, int& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool missing = false;
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                missing = true;
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--seconds" && value(v)) {
            char* end = nullptr;
            errno = 0;
            o.seconds = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(o.seconds) ||
                !(o.seconds >= 0))
                return Bad(a, v, "a number of seconds, 0 or more");
        } else if (a == "--screen" && value(v)) {
            auto x = v.find('x');
            if (x == std::string::npos || !ParsePositiveInt(std::string_view(v).substr(0, x), o.screenW) ||
                !ParsePositiveInt(std::string_view(v).substr(x + 1), o.screenH) ||
                o.screenW > kMaxScreenSide || o.screenH > kMaxScreenSide)
                return Bad(a, v, "WxH, two whole numbers of pixels from 1 to 16384");
        } else if (a == "--seed" && value(v)) {
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || v.front() < '0' || v.front() > '9' || *end != '\0' || errno != 0 || n > 0xFFFFFFFFLL)
                return Bad(a, v, "a whole number from 0 to 4294967295");
            o.seed = n;
        } else if (a == "--development") {
            o.development = true;
        } else if (a == "--data-dir" && value(o.dataDir)) {
        } else if (a == "--assets" && value(o.assetsDir)) {
        } else if (a == "--log" && value(o.logFile)) {
        } else if (a == "--input" && value(o.inputFile)) {
        } else if (a == "--screenshot" && value(o.screenshotFile)) {
        } else if (a == "--platform" && value(o.platformFile)) {
        } else if (a == "--platform-trace" && value(o.platformTrace)) {
        } else if (missing) {
            return Bad(a, "", "a value after it");
        } else {
            std::fprintf(stderr, "penroad: unknown option '%s'\n", a.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "penroad: --log '%s': cannot open the file for writing: %s\n",
                     options.logFile.c_str(), std::strerror(errno));
        return 2;
    }
    // A headless run is a repeatable experiment: its draws come from a fixed seed unless told otherwise.
    constexpr uint32_t kHeadlessSeed = 1;
    if (options.seed >= 0) {
        engine::Random::Seed(static_cast<uint32_t>(options.seed));
    } else if (options.headless) {
        engine::Random::Seed(kHeadlessSeed);
    } else {
        engine::Random::SeedFromSystem();
    }
    engine::AppConfig app;
    app.dataDir = options.dataDir;
    app.assetsDir = options.assetsDir;
    app.developmentBuild = options.development;
    if (options.screenW > 0) {
        app.screenWidth = options.screenW;
        app.screenHeight = options.screenH;
    } else if (!options.headless) {
        app.screenWidth = 540;
        app.screenHeight = 960;
    }
    engine::Application::Configure(app);
    engine::Resources::SetRoot(engine::Application::assetsPath());
    engine::EngineConfig config;
    config.headless = options.headless;
    SDPackage::RegisterStartupHooks();  // before Init: it runs the subsystem-registration hooks
    engine::Engine::Init(config);
    // First of all systems: the frame's event pump runs before anything that reads input.
    engine::FrontendOptions frontend;
    frontend.headless = options.headless;
    frontend.screenshotFile = options.screenshotFile;
    if (!engine::StartFrontend(frontend)) {
        engine::Engine::Shutdown();
        return 1;
    }
    // The front end pumps SDL; the input system takes the window's pointer events from it (into the same
    // queue as a replay's) and polls nothing itself.
    engine::Input::SetSdlPumping(false);
    engine::Input::Install();
    engine::Physics2D::Install();
    engine::Input::SetScreenSize(engine::Application::screenWidth(), engine::Application::screenHeight());
    if (!options.inputFile.empty() && !engine::Input::LoadReplay(options.inputFile)) {
        engine::Log::Error("cannot replay input from " + options.inputFile);
    }
    engine::RenderSystem::AddOverlay(100, [] { engine::ui::DrawCanvases(); });

    auto& registry = engine::Registry::Get();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterUiComponents(registry);
    platform::PlatformSystem::Install(options.platformFile, options.platformTrace, options.headless);
    SDPackage::RegisterComponents(engine::Registry::Get());
    SDPackage::RegisterAnalyticsComponents(engine::Registry::Get());
    CrossPromotion::RegisterComponents(registry);
    RegisterGameComponents(registry);
    VexaAds::RegisterComponents(registry);
    // Ads on screen: drawn in a window; a headless run keeps the self-closing default, drawn too when it
    // takes a screenshot.
    if (!options.headless) {
        platform::Platform::SetPresenter(std::make_shared<platform::UiAdPresenter>());
    } else if (!options.screenshotFile.empty()) {
        platform::Platform::SetPresenter(std::make_shared<platform::UiAdPresenter>(/*autoClose=*/true));
    }
    engine::SceneManager::SetBuildList({"scenes/Loading", "scenes/GameScene"});
    engine::SceneManager::LoadScene(0);
    engine::Log::Info("Pen Road starting");
    // Without a window there is no one to close the game: a headless run needs its length.
    double seconds = options.seconds;
    if (options.headless && seconds < 0) seconds = 10;
    engine::Engine::Run(seconds);
    engine::StopFrontend();
    engine::Engine::Shutdown();
    return 0;
}
