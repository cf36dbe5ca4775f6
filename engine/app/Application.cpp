/*
 * Answers questions about the running process and its machine from one shared state object, and
 * hands links to the desktop. The configuration is stored first; folders and the device id are
 * worked out on first request and cached until ApplyConfigLocked clears them. Functions ending in
 * Locked expect the caller to hold the state's mutex, which is not recursive, so they call one
 * another rather than the public getters. A link passes through AllowedScheme, then an opener,
 * then the record of opened links, then the listener, with the lock released around both
 * callbacks.
 */
#include "engine/app/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"

extern char** environ;

namespace engine {
namespace {

// Lies outside NetworkReachability, whose values start at 0, so one atomic int can hold either a
// forced answer or "none".
constexpr int kNoOverride = -1;
// Counted in bytes. A link of exactly this size still passes, since only a longer one is refused.
constexpr size_t kMaxUrlLength = 8192;

// An empty optional means "not worked out yet". The getters return references into these
// optionals, so once filled a value must stay put until a new configuration resets it.
struct AppState {
    std::mutex mutex;
    AppConfig config;
    std::optional<std::string> dataPath;
    std::optional<std::string> assetsPath;
    std::optional<std::string> streamingPath;
    std::optional<std::string> deviceId;
    std::function<bool(const std::string&)> opener;
    std::function<void(const std::string&, bool, const std::string&)> urlListener;
    std::vector<std::string> opened;
    // Atomic so that internetReachability can read it without the mutex and probe the interfaces
    // with no lock held.
    std::atomic<int> reachability{kNoOverride};
};

AppState& State() {
    static AppState* state = new AppState();  // never freed: the settings store saves during shutdown
    return *state;
}

// The identifier becomes a single path component below the data root, so a separator, "." or ".."
// would move the data to another folder. "com.penroad.game" passes, "a/b" does not. The loop
// variable is unsigned so that UTF-8 bytes above 0x7F are not taken for negative values below
// 0x20.
bool ValidIdentifier(const std::string& id) {
    if (id.empty() || id == "." || id == "..") return false;
    for (unsigned char c : id) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

// Strips repeated slashes too, so "/data//" becomes "/data", but stops at one character so that
// the root "/" survives.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Treats a variable set to nothing like an unset one. The pointer refers to the environment's own
// storage, so callers copy or parse it straight away.
const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? v : nullptr;
}

std::string HomeFolder() {
    if (const char* home = NonEmptyEnv("HOME"); home != nullptr && home[0] == '/') return home;
    struct passwd pw {};
    struct passwd* found = nullptr;
    // The strings that pw points to live in this buffer, so it must last until pw_dir has been
    // copied into the returned string.
    std::vector<char> buffer(16384);
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both
    // results are tested.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// A configured dataDir is used as it is, without the identifier; the other choices append it. With
// XDG_DATA_HOME set to "/x/" and the default identifier the result is "/x/com.penroad.game".
std::string ResolveDataPath(const AppConfig& config) {
    if (!config.dataDir.empty()) return WithoutTrailingSlash(config.dataDir);
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return WithoutTrailingSlash(xdg) + "/" + config.identifier;
    }
    std::string home = HomeFolder();
    if (!home.empty()) return WithoutTrailingSlash(home) + "/.local/share/" + config.identifier;
    Log::Warning("Application: no home folder found; keeping data in the working folder");
    return "./" + config.identifier;
}

std::string ExecutableFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return ".";
    return exe.parent_path().string();
}

std::string ResolveAssetsPath(const AppConfig& config) {
    if (!config.assetsDir.empty()) return WithoutTrailingSlash(config.assetsDir);
#ifdef PENROAD_ASSETS_DIR
    // The error_code overload makes a missing folder count as "no" instead of throwing, so the
    // choice falls through to the folder beside the executable.
    std::error_code ec;
    if (std::filesystem::is_directory(PENROAD_ASSETS_DIR, ec))
        return WithoutTrailingSlash(PENROAD_ASSETS_DIR);
#endif
    return ExecutableFolder() + "/assets";
}

// Call with the mutex held. The path is cached even if the folder cannot be created, so that error
// is logged once per configuration and callers still get a path. A folder that already exists is
// not an error.
const std::string& DataPathLocked(AppState& s) {
    if (!s.dataPath) {
        std::string path = ResolveDataPath(s.config);
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) Log::Error("Application: cannot create the data folder \"" + path + "\": " + ec.message());
        s.dataPath = std::move(path);
    }
    return *s.dataPath;
}

const std::string& AssetsPathLocked(AppState& s) {
    if (!s.assetsPath) s.assetsPath = ResolveAssetsPath(s.config);
    return *s.assetsPath;
}

// Accepts exactly the form NewDeviceId produces. Upper-case digits are refused, so a hand-edited
// file can lead to a new id.
bool ValidDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Joins four 32-bit values of eight hex digits each into 32 digits. The zero padding matters: 255
// is written as "000000ff", and without it a short id would fail ValidDeviceId at the next start.
std::string NewDeviceId() {
    std::random_device random;
    // A run with a fixed seed (headless) makes the same id from the same seed, so a fresh data folder
    // replays alike; its own generator leaves the game's draws untouched.
    std::mt19937 fixed(Random::seed() ^ 0x9e3779b9u);
    std::string id;
    // Eight digits and the terminating zero.
    char part[9];
    for (int i = 0; i < 4; ++i) {
        unsigned value = Random::Fixed() ? static_cast<unsigned>(fixed()) : static_cast<unsigned>(random());
        std::snprintf(part, sizeof part, "%08x", value);
        id += part;
    }
    return id;
}

// Keeps control characters out of log lines and long links short.
std::string Printable(std::string_view text) {
    std::string out;
    // The limit of 200 counts input bytes. An escaped byte takes four characters, such as \x0A for
    // a newline, so the result can be longer than 200.
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The lower-case scheme of an allowed link, or nullopt with the refusal reason in `reason`.
std::optional<std::string> AllowedScheme(const std::string& url, std::string& reason) {
    if (url.empty()) {
        reason = "empty link";
        return std::nullopt;
    }
    if (url.size() > kMaxUrlLength) {
        reason = "link longer than " + std::to_string(kMaxUrlLength) + " bytes";
        return std::nullopt;
    }
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F) {
            reason = "link holds a control character";
            return std::nullopt;
        }
    }
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        reason = "link has no scheme";
        return std::nullopt;
    }
    std::string scheme = LowerAscii(std::string_view(url).substr(0, colon));
    if (scheme != "http" && scheme != "https" && scheme != "market") {
        reason = "scheme \"" + Printable(scheme) + "\" is not allowed";
        return std::nullopt;
    }
    std::string_view rest = std::string_view(url).substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() == 2 || rest[2] == '/' || rest[2] == '?' || rest[2] == '#') {
        reason = "link has no host";
        return std::nullopt;
    }
    return scheme;
}

// True means that xdg-open was started, not that a page was shown: its exit status is collected
// but not looked at.
bool SpawnXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    // posix_spawnp takes pointers to non-const char, so both arguments are copied into writable,
    // zero-terminated buffers that outlive the call.
    std::vector<char> arg0(program.begin(), program.end());
    arg0.push_back('\0');
    std::vector<char> arg1(url.begin(), url.end());
    arg1.push_back('\0');
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
    if (rc != 0) {
        Log::Warning(std::string("Application: cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap it whenever it ends so no zombie is left behind; the game never waits for the browser.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// Language (2-3 letters) and optional region (2 letters or 3 digits) of a POSIX locale name.
std::optional<std::string> CultureFromLocale(std::string_view locale) {
    // Drops the encoding and modifier: "en_US.UTF-8" becomes "en_US". Without either mark the
    // search gives npos and the whole name is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    size_t sep = locale.find_first_of("_-");
    std::string_view language = locale.substr(0, sep);
    if (language.size() < 2 || language.size() > 3) return std::nullopt;
    std::string out;
    for (char c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (sep == std::string_view::npos) return out;
    // Everything after the first separator counts as the region. "es_419" therefore gives
    // "es-419", while "zh_Hant_TW" leaves "Hant_TW", which fits neither form, and gives "zh".
    std::string_view region = locale.substr(sep + 1);
    bool letters = region.size() == 2 && std::isalpha(static_cast<unsigned char>(region[0])) &&
                   std::isalpha(static_cast<unsigned char>(region[1]));
    bool digits = region.size() == 3 && std::isdigit(static_cast<unsigned char>(region[0])) &&
                  std::isdigit(static_cast<unsigned char>(region[1])) &&
                  std::isdigit(static_cast<unsigned char>(region[2]));
    if (!letters && !digits) return out;  // a script or variant we do not map: the language alone
    out += '-';
    for (char c : region)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Looks at local interfaces only and contacts no host, so a positive answer means a working link,
// not that a given server answers. If the list cannot be read, the answer is NotReachable.
NetworkReachability ProbeInterfaces() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (auto* it = list; it != nullptr && !up; it = it->ifa_next) {
        // getifaddrs may list an interface without an address, and the family could not be read
        // from it.
        if (it->ifa_addr == nullptr) continue;
        int family = it->ifa_addr->sa_family;
        unsigned flags = it->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

// Call with the mutex held. The identifier is repaired before a path can be built from it, and
// every cached fact is dropped so that the next getter works from the new configuration. Each
// screen dimension falls back on its own: 0x1000 becomes 1080x1000.
void ApplyConfigLocked(AppState& s, const AppConfig& config) {
    s.config = config;
    if (!ValidIdentifier(s.config.identifier)) {
        Log::Warning("Application: identifier \"" + Printable(s.config.identifier) +
                     "\" cannot name a folder; using \"" + AppConfig{}.identifier + "\"");
        s.config.identifier = AppConfig{}.identifier;
    }
    s.dataPath.reset();
    s.assetsPath.reset();
    s.streamingPath.reset();
    s.deviceId.reset();
    Screen::SetSize(config.screenWidth > 0 ? config.screenWidth : AppConfig{}.screenWidth,
                    config.screenHeight > 0 ? config.screenHeight : AppConfig{}.screenHeight);
}

}  // namespace

void Application::Configure(const AppConfig& config) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ApplyConfigLocked(s, config);
}

const std::string& Application::persistentDataPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return DataPathLocked(s);
}

const std::string& Application::streamingAssetsPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.streamingPath) s.streamingPath = AssetsPathLocked(s) + "/StreamingAssets";
    return *s.streamingPath;
}

const std::string& Application::assetsPath() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return AssetsPathLocked(s);
}

const std::string& Application::identifier() {
    return State().config.identifier;
}
const std::string& Application::productName() {
    return State().config.productName;
}
const std::string& Application::version() {
    return State().config.version;
}

// Tries the cached id, then the file, then makes a new one. The mutex is held throughout, so two
// threads asking for the first time get the same id.
const std::string& Application::deviceUniqueIdentifier() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.deviceId) return *s.deviceId;
    const std::string path = DataPathLocked(s) + "/device_id";
    if (auto stored = ReadFile(path)) {
        std::string id = *stored;
        // Removes the newline that the write below adds, and other trailing white space, before
        // the strict length check.
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back())))
            id.pop_back();
        if (ValidDeviceId(id)) {
            s.deviceId = std::move(id);
            return *s.deviceId;
        }
        Log::Warning("Application: the device id file \"" + path + "\" holds no valid id; making a new one");
    }
    std::string id = NewDeviceId();
    std::string error;
    // A failed write is not fatal: the id is cached below and serves until the next configuration
    // or reset, but it is not on disk for the next start.
    if (!WriteFileAtomic(path, id + "\n", &error)) {
        Log::Error("Application: cannot keep the device id: " + error);
    }
    s.deviceId = std::move(id);
    return *s.deviceId;
}

DeviceType Application::deviceType() {
    return DeviceType::Desktop;
}

std::string Application::deviceModel() {
    struct utsname info {};
    if (uname(&info) != 0) return "unknown";
    return info.machine;
}

std::string Application::operatingSystem() {
    struct utsname info {};
    if (uname(&info) != 0) return "Linux";
    return std::string(info.sysname) + " " + info.release;
}

std::string Application::cultureName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is not empty decides, even if it names no usable locale:
        // LC_ALL=C with LANG=de_DE gives "en-US", not "de-DE".
        if (const char* value = NonEmptyEnv(name)) return CultureFromLocale(value).value_or("en-US");
    }
    return "en-US";
}

NetworkReachability Application::internetReachability() {
    // Loaded once, so the test and the cast see the same value even if another thread sets it in
    // between.
    int fixed = State().reachability.load();
    if (fixed != kNoOverride) return static_cast<NetworkReachability>(fixed);
    return ProbeInterfaces();
}

// The answer stays fixed until ResetForTests, since no enum value equals kNoOverride.
void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = static_cast<int>(reachability);
}

bool Application::isDebugBuild() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.config.developmentBuild;
}

int Application::screenWidth() {
    return Screen::width();
}
int Application::screenHeight() {
    return Screen::height();
}

// A refused size leaves the current one in place, unlike the configuration path, which puts in the
// default.
void Application::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Application: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused");
        return;
    }
    Screen::SetSize(width, height);
}

namespace {
void TellUrlListener(const std::string& url, bool opened, const std::string& note) {
    // Copied under the lock and called after its release, so the listener may use the link
    // functions itself, and replacing it meanwhile does not destroy the function being run.
    std::function<void(const std::string&, bool, const std::string&)> listener;
    {
        std::lock_guard lock(State().mutex);
        listener = State().urlListener;
    }
    if (!listener) return;
    Guard("Application: the link listener failed: ", [&] { listener(url, opened, note); });
}
}  // namespace

// Both returns come after one call to TellUrlListener. An opened link is recorded before that
// call, so a listener asking for OpenedUrls finds it there.
bool Application::OpenURL(const std::string& url) {
    std::string reason;
    auto scheme = AllowedScheme(url, reason);
    if (!scheme) {
        Log::Warning("Application: refused to open \"" + Printable(url) + "\": " + reason);
        TellUrlListener(url, false, "refused: " + reason);
        return false;
    }
    auto& s = State();
    bool opened = false;
    std::string note;
    if (*scheme == "market") {
        Log::Info("Application: no app store on this device; store link not opened: " + Printable(url));
        // Counts as opened, so the store link is also recorded, though no opener runs.
        opened = true;
        note = "no app store";
    } else {
        std::function<bool(const std::string&)> opener;
        {
            std::lock_guard lock(s.mutex);
            opener = s.opener;
        }
        // Called outside the lock: an opener may itself ask for the opened links.
        try {
            // An empty function means that no replacement was set, so the real opener runs. A
            // std::exception from either is turned into a plain failure.
            opened = opener ? opener(url) : SpawnXdgOpen(url);
        } catch (const std::exception& e) {
            Log::Error(std::string("Application: the link opener failed: ") + e.what());
            opened = false;
        }
        if (!opened) {
            Log::Warning("Application: could not open \"" + Printable(url) + "\"");
            note = "could not open";
        }
    }
    if (opened) {
        std::lock_guard lock(s.mutex);
        s.opened.push_back(url);
    }
    TellUrlListener(url, opened, note);
    return opened;
}

std::vector<std::string> Application::OpenedUrls() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.opened;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(opener);
}

void Application::SetUrlListener(std::function<void(const std::string&, bool, const std::string&)> listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.urlListener = std::move(listener);
}

// ApplyConfigLocked covers the configuration and derived facts. The lines after it clear what
// Configure leaves alone: the opener, the listener, the opened links and the fixed network answer.
void Application::ResetForTests() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ApplyConfigLocked(s, AppConfig{});
    s.opener = nullptr;
    s.urlListener = nullptr;
    s.opened.clear();
    s.reachability = kNoOverride;
}

}  // namespace engine
