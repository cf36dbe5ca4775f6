#pragma once
// Facts about the running application and the device: folders, names, ids, locale, network, screen, and the
// one way to open a link outside the game.
//
// Configure and ResetForTests belong to start-up (and tests), before other threads run. After that every
// getter may be called from any thread; the references they return stay valid until the next Configure or
// reset.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class DeviceType { Unknown, Handheld, Console, Desktop };

struct AppConfig {
    std::string identifier = "com.penroad.game";
    std::string productName = "Pen Road";
    std::string version = "0.1.0";
    std::string dataDir;    // empty: $XDG_DATA_HOME/<identifier>, else ~/.local/share/<identifier>
    std::string assetsDir;  // empty: the compiled-in PENROAD_ASSETS_DIR when it exists, else <exe dir>/assets
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool developmentBuild = false;
};

class Application {
public:
    // Replaces the configuration and forgets every fact derived from it (folders, device id).
    static void Configure(const AppConfig& config);

    // The writable per-user data folder; created on first use.
    static const std::string& persistentDataPath();
    // Read-only data shipped with the game: <assetsPath>/StreamingAssets.
    static const std::string& streamingAssetsPath();
    // Root of the resource store.
    static const std::string& assetsPath();

    static const std::string& identifier();
    static const std::string& productName();
    static const std::string& version();

    // 32 lower-case hex digits, made at random on first start and kept in the data folder ("device_id").
    static const std::string& deviceUniqueIdentifier();
    static DeviceType deviceType();
    static std::string deviceModel();      // machine name from uname, e.g. "x86_64"
    static std::string operatingSystem();  // system and release from uname, e.g. "Linux 6.1.0-18-amd64"
    // Language and region of the user's locale (LC_ALL, else LC_MESSAGES, else LANG) as "en-US"; "en-US" when
    // none is set, for the C/POSIX locale, or for a value that is not a locale name.
    static std::string cultureName();

    // A non-loopback network interface that is up counts as a local network; tests may fix the answer.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // True for development builds (AppConfig::developmentBuild).
    static bool isDebugBuild();

    static int screenWidth();
    static int screenHeight();
    // Non-positive sizes are refused with a warning.
    static void SetScreenSize(int width, int height);

    // Opens an http, https or market link. Anything else, or a link holding control characters, is refused
    // with a warning and false. Desktop has no app store: a market link is logged and counts as opened.
    // The real opener runs xdg-open with the link as its one argument (no shell).
    static bool OpenURL(const std::string& url);
    // Every link OpenURL opened (returned true for), oldest first.
    static std::vector<std::string> OpenedUrls();
    // Replaces the real opener (tests, headless runs); an empty function restores it.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    // Told of every OpenURL once it is decided, opened or not, with a short note (why it was refused, "no
    // app store" for a market link; empty for an opened web link). Called on the caller's thread, outside any
    // lock. Empty: none.
    static void SetUrlListener(
        std::function<void(const std::string& url, bool opened, const std::string& note)> listener);

    // Back to the default configuration; forgets derived facts, opened links, the opener and fixed answers.
    static void ResetForTests();
};

}  // namespace engine
