/*
 * Reports level results and ad revenue to a Java tracking class, each report carrying the package
 * name and the advertising id. A scene component on the main thread owns the set-up: Awake
 * publishes its reporter, stores the package name and starts a coroutine that obtains the id and
 * then marks the reporter initialised. Until that mark, reports are refused with an error. Other
 * threads take the reporter through Published(), and the strings it shares with them are guarded
 * by its mutex. When the component is destroyed the reporter is withdrawn and an idle one takes
 * its place.
 */
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"

#include <exception>
#include <limits>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/AdvertisingId.h"
#include "platform/java/AndroidJava.h"

namespace VexaVesk::Analytics {
namespace {

constexpr const char* kPrefix = "[VEXA Analytics] ";
constexpr const char* kTrackUtils = "com.tarnix.track.TrackUtils";
constexpr const char* kAdIdPermission = "com.google.android.gms.permission.AD_ID";
constexpr int kGaidAttempts = 3;

// The mutex guards both pointers. Sharing ownership lets a thread that has already taken a
// reporter finish its call even if the component is destroyed meanwhile.
struct Publication {
    std::mutex mutex;
    std::shared_ptr<VexaAnalyticsReporter> live;
    // Reports made while no tracker lives are dropped by this one (it never initialises).
    std::shared_ptr<VexaAnalyticsReporter> idle = std::make_shared<VexaAnalyticsReporter>();
};

// Created on first use and never deleted, so a thread still reporting while the process shuts down
// finds a valid mutex. The initialisation of a local static is itself thread-safe.
Publication& Published_() {
    static Publication* p = new Publication();
    return *p;
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

// ---- VexaAnalyticsReporter ----

void VexaAnalyticsReporter::LogDebug(const std::string& message) const {
    // Only the output depends on the switch; callers have already built the message text. LogError
    // has no such switch.
    if (enableDebugLogs()) engine::Log::Info(kPrefix + message);
}

void VexaAnalyticsReporter::LogError(const std::string& message) {
    engine::Log::Error(kPrefix + message);
}

void VexaAnalyticsReporter::SetPackageName(const std::string& newPackageName) {
    {
        // The lock covers the assignment alone and is released before logging, which is why the
        // message uses the parameter and not the member.
        std::lock_guard lock(mutex_);
        packageName_ = newPackageName;
    }
    LogDebug("Package name updated to: " + newPackageName);
}

// Returns a copy made under the lock, so the caller's text stays intact if another thread sets a
// new name. GAID does the same for the id.
std::string VexaAnalyticsReporter::PackageName() const {
    std::lock_guard lock(mutex_);
    return packageName_;
}

std::string VexaAnalyticsReporter::GAID() const {
    std::lock_guard lock(mutex_);
    return cachedGAID_;
}

// Set-up code must call this before MarkInitialized, because a report that sees the flag goes
// straight on to read the id.
void VexaAnalyticsReporter::StoreGAID(const std::string& id) {
    std::lock_guard lock(mutex_);
    cachedGAID_ = id;
}

bool VexaAnalyticsReporter::TrackGameLevelStart(const std::string& levelNumber) {
    return TrackLevel(Level::Start, levelNumber);
}
bool VexaAnalyticsReporter::TrackGameLevelSuccessful(const std::string& levelNumber) {
    return TrackLevel(Level::Successful, levelNumber);
}
bool VexaAnalyticsReporter::TrackGameLevelFailed(const std::string& levelNumber) {
    return TrackLevel(Level::Failed, levelNumber);
}

// Shared body of the three level reports. True means that the Java call returned without an
// exception; it says nothing about delivery.
bool VexaAnalyticsReporter::TrackLevel(Level level, const std::string& levelNumber) {
    struct Texts {
        const char* tracking;
        const char* method;
        const char* done;
        const char* failed;
    };
    // Indexed by the numeric value of Level with no range check, so the rows must stay in the
    // enum's order and a new level needs its own row.
    static constexpr Texts kTexts[] = {
        {"Tracking Game Level Start - Level: ", "trackGameLevelStart",
         "Game level start tracked successfully", "Failed to track game level start: "},
        {"Tracking Game Level Successful - Level: ", "trackGameLevelSuccessful",
         "Game level successful tracked successfully", "Failed to track game level successful: "},
        {"Tracking Game Level Failed - Level: ", "trackGameLevelFailed",
         "Game level failed tracked successfully", "Failed to track game level failed: "},
    };
    const Texts& t = kTexts[static_cast<int>(level)];
    // The flag is read before the id: a report sees either no id (and drops itself) or the whole id.
    if (!IsInitialized()) {
        LogError("VEXA Analytics not initialized");
        return false;
    }
    LogDebug(t.tracking + levelNumber);
    // Both values are copied out first, so the mutex is not held during the Java call and other
    // threads can keep using the reporter.
    std::string package = PackageName();
    std::string gaid = GAID();
    try {
        platform::AndroidJavaClass track(kTrackUtils);
        track.CallStatic(t.method, package, gaid, levelNumber);
    } catch (const std::exception& e) {
        LogError(t.failed + std::string(e.what()));
        return false;
    }
    LogDebug(t.done);
    return true;
}

// Returns the reason for a failure, or an empty string on success; TrackAdExposeRevenue and
// ReportAdmobRevenue both test for that. The revenue number is passed on without conversion, so it
// has to be in the unit that currency names.
std::string VexaAnalyticsReporter::TryTrackAdExposeRevenue(AdSDK adSdk, AdFormat adFormat,
                                                           const std::string& adPlacement, int revenue,
                                                           Currency currency) {
    if (!IsInitialized()) {
        LogError("VEXA Analytics not initialized");
        return "VEXA Analytics not initialized";
    }
    std::string sdk = VexaGameAnalyticsManager::GetAdSdkString(adSdk);
    std::string format = VexaGameAnalyticsManager::GetAdFormatString(adFormat);
    std::string currencyText = VexaGameAnalyticsManager::GetCurrencyString(currency);
    LogDebug("Tracking Ad Expose Revenue - SDK: " + sdk + ", Format: " + format + ", Placement: " +
             adPlacement + ", Revenue: " + std::to_string(revenue) + ", Currency: " + currencyText);
    std::string package = PackageName();
    std::string gaid = GAID();
    try {
        platform::AndroidJavaClass track(kTrackUtils);
        // Java finds the method by the types and order of its arguments, and that order differs
        // from this function's own: revenue, currency, format, placement, SDK. The last four are
        // all strings, so a swap among them would go unnoticed.
        track.CallStatic("trackAdExposeRevenue", package, gaid, revenue, currencyText, format, adPlacement,
                         sdk);
    } catch (const std::exception& e) {
        LogError("Failed to track ad expose revenue: " + std::string(e.what()));
        return e.what();
    }
    LogDebug("Ad expose revenue tracked successfully");
    return {};
}

bool VexaAnalyticsReporter::TrackAdExposeRevenue(AdSDK adSdk, AdFormat adFormat,
                                                 const std::string& adPlacement, int revenue,
                                                 Currency currency) {
    return TryTrackAdExposeRevenue(adSdk, adFormat, adPlacement, revenue, currency).empty();
}

// Converts AdMob's paid value and sends it in micro dollars, where 2500 stands for 0.0025 USD. The
// outcome is written to the log whether or not debug logs are enabled, and no standard exception
// reaches the ad callback.
bool VexaAnalyticsReporter::ReportAdmobRevenue(AdFormat adFormat, const std::string& adPlacement,
                                               const platform::admob::AdValue& value) {
    std::string failure;
    try {
        int revenue = VexaGameAnalyticsManager::RevenueFromPaidValue(value);
        failure = TryTrackAdExposeRevenue(AdSDK::Admob, adFormat, adPlacement, revenue, Currency::Micro_USD);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        engine::Log::Info("Report Revenue Error:" + failure);
        return false;
    }
    engine::Log::Info("Report Revenue");
    return true;
}

// For callers that already hold an amount in micro dollars: 1 USD is 1000000. Nothing is scaled or
// clamped here.
bool VexaAnalyticsReporter::TrackAdmobAdRevenue(AdFormat adFormat, const std::string& adPlacement,
                                                int microUsdRevenue) {
    return TrackAdExposeRevenue(AdSDK::Admob, adFormat, adPlacement, microUsdRevenue, Currency::Micro_USD);
}

// ---- VexaGameAnalyticsManager ----

VexaGameAnalyticsManager* VexaGameAnalyticsManager::Instance() {
    // Looking up or creating a scene object is main thread work, so any other thread gets null and
    // must be ready for it.
    if (!engine::MainThread::IsMainThread()) {
        LogError(
            "VexaGameAnalyticsManager.Instance is for the main thread; other threads report through "
            "Published()");
        return nullptr;
    }
    if (auto* live = _instance.get()) return live;
    // The first use creates the component when the scene holds none. If adding it runs Awake at
    // once, _instance is already set by the time the next check is made.
    engine::Object* object = engine::Object::Create("VexaGameAnalyticsManager");
    auto* tracker = object->AddComponent<VexaGameAnalyticsManager>();
    if (_instance.get() != tracker) _instance = tracker;  // woken later (inactive scene): still the one
    return _instance.get();
}

// The result is not null: while no component is live the idle reporter is returned, so callers can
// report without a check.
std::shared_ptr<VexaAnalyticsReporter> VexaGameAnalyticsManager::Published() {
    auto& p = Published_();
    std::lock_guard lock(p.mutex);
    return p.live ? p.live : p.idle;
}

void VexaGameAnalyticsManager::ResetForTests() {
    _instance = nullptr;
    auto& p = Published_();
    std::lock_guard lock(p.mutex);
    p.live.reset();
    // A fresh idle reporter keeps a package name or id that one test put on the old one from
    // reaching the next test.
    p.idle = std::make_shared<VexaAnalyticsReporter>();
}

void VexaGameAnalyticsManager::Awake() {
    // The first component to wake wins. A later one destroys its own object and returns before
    // publishing, so the live reporter and its id stay in place.
    if (auto* other = _instance.get(); other != nullptr && other != this) {
        engine::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    {
        auto& p = Published_();
        std::lock_guard lock(p.mutex);
        // Published before set-up has finished: a thread that takes the reporter now is refused
        // until the id arrives, and can then use the same pointer.
        p.live = reporter_;
    }
    InitializeAnalytics();
}

void VexaGameAnalyticsManager::OnDestroy() {
    // A duplicate removed by Awake passes through here too and must not withdraw the reporter of
    // the component that stays.
    if (_instance.get() != this) return;
    _instance = nullptr;
    auto& p = Published_();
    std::lock_guard lock(p.mutex);
    if (p.live == reporter_) p.live.reset();
}

void VexaGameAnalyticsManager::InitializeAnalytics() {
    try {
        LogDebug("Vexa Inits");
        // The package name is set before the coroutine that can mark the reporter initialised, so
        // no accepted report goes out without it.
        reporter_->SetPackageName(engine::Application::identifier());
        StartCoroutine(InitializeGAIDAsync());
        LogDebug("VEXA Analytics initialization started");
    } catch (const std::exception& e) {
        LogError("Failed to initialize VEXA Analytics: " + std::string(e.what()));
    }
}

// Runs across frames and ends with the reporter marked initialised. In both places the id is
// stored first and the flag set after it, the order TrackLevel depends on.
engine::Routine VexaGameAnalyticsManager::InitializeGAIDAsync() {
    co_await engine::NextFrame{};
    for (int attempt = 0; attempt < kGaidAttempts && !reporter_->IsInitialized();) {
        LogDebug("Attempting to get GAID (attempt " + std::to_string(attempt + 1) + "/" +
                 std::to_string(kGaidAttempts) + ")");
        try {
            GetGAID();
            if (!reporter_->GAID().empty()) {
                LogDebug("VEXA Analytics initialized successfully");
                reporter_->MarkInitialized();
                co_return;
            }
        } catch (const std::exception& e) {
            LogError("GAID initialization attempt " + std::to_string(attempt + 1) + " failed: " + e.what());
        }
        // The wait stands after the try statement because C++ does not allow co_await inside a
        // catch handler.
        ++attempt;
        // No wait follows the last attempt, so three attempts have at most two pauses of 2 seconds
        // between them.
        if (attempt < kGaidAttempts) {
            LogDebug("Retrying GAID initialization in 2 seconds...");
            co_await engine::WaitSeconds(2.0f);
        }
    }
    if (!reporter_->IsInitialized()) {
        LogError("Failed to initialize GAID after all retries");
        LogError("VEXA Analytics will use invalid GAID which may affect tracking accuracy");
        // Opens reporting even when no attempt succeeded: later reports carry the fallback id
        // instead of being refused for as long as this reporter lives.
        reporter_->StoreGAID(VexaAnalyticsReporter::kFallbackGAID);
        reporter_->MarkInitialized();
    }
}

void VexaGameAnalyticsManager::GetGAID() {
    std::string cached = reporter_->GAID();
    LogDebug("GetGAID:" + MaskId(cached));
    // An id equal to kSentinelGAID counts as not yet obtained and is fetched again; any other
    // stored text is reused without a call to Java.
    if (!cached.empty() && cached != VexaAnalyticsReporter::kSentinelGAID) {
        LogDebug("Using cached GAID: " + MaskId(cached));
        return;
    }
    if (!TryGetRealGoogleAdID()) {
        LogError("Failed to obtain Google Advertising ID. This may affect ad tracking accuracy.");
        LogError("Please ensure:");
        LogError("1. Google Play Services is installed and up to date");
        LogError("2. Device has internet connection");
        LogError("3. App has necessary permissions");
        reporter_->StoreGAID(VexaAnalyticsReporter::kFallbackGAID);
    }
    LogDebug("Final GAID: " + MaskId(reporter_->GAID()));
}

// Works through a chain in which each step needs the one before: the current activity, Play
// Services, the permission, then the id itself. The first failure ends it with false, and only the
// last step stores an id.
bool VexaGameAnalyticsManager::TryGetRealGoogleAdID() {
    try {
        LogDebug("Attempting to get Google Advertising ID...");
        platform::AndroidJavaObject activity;
        {
            platform::AndroidJavaClass player(platform::kPlayerClass);
            activity = player.GetStatic<platform::AndroidJavaObject>("currentActivity");
        }
        if (!IsGooglePlayServicesAvailable(activity)) {
            LogError("Google Play Services is not available on this device");
            return false;
        }
        if (!HasAdIdPermission(activity)) {
            LogError("Missing AD_ID permission for accessing Google Advertising ID");
            return false;
        }
        return GetGoogleAdvertisingId(activity);
    } catch (const std::exception& e) {
        LogError("Failed to get Google Advertising ID: " + std::string(e.what()));
        LogError("Stack trace: (not kept by the Java bridge)");
        return false;
    }
}

bool VexaGameAnalyticsManager::IsGooglePlayServicesAvailable(const platform::AndroidJavaObject& activity) {
    try {
        int code = 0;
        {
            platform::AndroidJavaClass availability("com.google.android.gms.common.GoogleApiAvailability");
            auto instance = availability.CallStatic<platform::AndroidJavaObject>("getInstance");
            code = instance.Call<int>("isGooglePlayServicesAvailable", activity);
        }
        LogDebug("Google Play Services availability result: " + std::to_string(code));
        // 0 is SUCCESS in Google's ConnectionResult; other codes name a problem, such as 1 for a
        // missing service.
        if (code == 0) {
            LogDebug("Google Play Services is available");
            return true;
        }
        LogDebug("Google Play Services not available, error code: " + std::to_string(code));
        return false;
    } catch (const std::exception& e) {
        LogError("Error checking Google Play Services availability: " + std::string(e.what()));
        return false;
    }
}

bool VexaGameAnalyticsManager::HasAdIdPermission(const platform::AndroidJavaObject& activity) {
    try {
        platform::AndroidJavaClass compat("androidx.core.content.ContextCompat");
        // checkSelfPermission returns 0 for a granted permission and -1 for a denied one.
        bool granted = compat.CallStatic<int>("checkSelfPermission", activity, kAdIdPermission) == 0;
        LogDebug(std::string("AD_ID permission check result: ") + TrueFalse(granted));
        return granted;
    } catch (const std::exception& e) {
        // Older systems have no such permission to ask about.
        LogDebug("Could not check AD_ID permission, assuming granted: " + std::string(e.what()));
        // Unlike the Play Services check, a failed query counts as a yes here, which leaves the
        // decision to the id request that follows.
        return true;
    }
}

// Asks Play Services for the id and stores it on the reporter only if it is usable. On every path
// that returns false the stored id is left as it was, and GetGAID then puts the fallback in its
// place.
bool VexaGameAnalyticsManager::GetGoogleAdvertisingId(const platform::AndroidJavaObject& activity) {
    LogDebug("Calling Google Play Services to get Advertising ID...");
    try {
        std::string id;
        bool limited = false;
        {
            platform::AndroidJavaClass client("com.google.android.gms.ads.identifier.AdvertisingIdClient");
            auto info = client.CallStatic<platform::AndroidJavaObject>("getAdvertisingIdInfo", activity);
            if (info.IsNull()) {
                LogError("AdvertisingIdInfo object is null");
                return false;
            }
            id = info.Call<std::string>("getId");
            limited = info.Call<bool>("isLimitAdTrackingEnabled");
        }
        LogDebug("Advertising ID: " + MaskId(id));
        LogDebug(std::string("Limit Ad Tracking Enabled: ") + TrueFalse(limited));
        // An id equal to the fallback is treated like an empty one, so that the fallback is not
        // logged as a real id.
        if (!id.empty() && id != VexaAnalyticsReporter::kFallbackGAID) {
            reporter_->StoreGAID(id);
            LogDebug("Successfully obtained Google Advertising ID: " + MaskId(id));
            if (limited) LogDebug("Note: User has enabled 'Limit Ad Tracking'");
            return true;
        }
        LogError("Received invalid or null Advertising ID");
        return false;
    } catch (const std::exception& e) {
        std::string message = e.what();
        LogError("Exception while getting Advertising ID: " + message);
        // The Java exception arrives as a standard exception, so its kind is recognised by words
        // in the message. A match only adds hints to the log; the result is false either way.
        if (message.find("IOException") != std::string::npos ||
            message.find("Connection failure") != std::string::npos) {
            LogError("Network connection issue detected. Please check:");
            LogError("1. Device has internet connection");
            LogError("2. Google Play Services is up to date");
            LogError("3. Device time and date are correct");
        }
        return false;
    }
}

bool VexaGameAnalyticsManager::IsNetworkAvailable() {
    // Carrier data and a local network both count as available. This is the engine's view of the
    // connection, not proof that a server answers.
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// These names go to the Java tracker as they stand, so changing a spelling changes the reported
// data.
std::string VexaGameAnalyticsManager::GetAdSdkString(AdSDK adSdk) {
    switch (adSdk) {
        case AdSDK::Max:
            return "Max";
        case AdSDK::Admob:
            return "Admob";
        case AdSDK::VEXA:
            return "VEXA";
        case AdSDK::Other:
            return "Other";
    }
    return std::to_string(static_cast<int32_t>(adSdk));  // a value outside the list: its number
}

// Interstitial shares the default branch with values outside the list, so an unknown format is
// reported as "Interstitial" and not as its number. Note the space in "App Open".
std::string VexaGameAnalyticsManager::GetAdFormatString(AdFormat adFormat) {
    switch (adFormat) {
        case AdFormat::Rewarded:
            return "Rewarded";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::AppOpen:
            return "App Open";
        case AdFormat::Native:
            return "Native";
        default:
            return "Interstitial";
    }
}

// USD is the default branch here, so a value outside the list is also reported as "USD".
std::string VexaGameAnalyticsManager::GetCurrencyString(Currency currency) {
    switch (currency) {
        case Currency::Micro_USD:
            return "Micro_USD";
        case Currency::USD_Cent:
            return "USD_Cent";
        default:
            return "USD";
    }
}

// Brings a paid value into the 32-bit number that the tracker takes. Unknown, estimated and
// precise values pass unchanged, so 2500 stays 2500. Publisher-provided ones are divided by 1000
// and lose the remainder: 2500000 gives 2500 and 999 gives 0. A precision outside the list gives
// 0.
int VexaGameAnalyticsManager::RevenueFromPaidValue(const platform::admob::AdValue& value) {
    using Precision = platform::admob::AdValue::PrecisionType;
    int64_t micros = 0;
    switch (value.Precision) {
        case Precision::Unknown:
        case Precision::Estimated:
        case Precision::Precise:
            micros = value.Value;
            break;
        case Precision::PublisherProvided:
            micros = value.Value / 1000;
            break;
        default:
            return 0;
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    // Limits the value before the cast below, which would otherwise cut off the upper bits:
    // 3000000000 is sent as 2147483647, with a warning that shows both numbers.
    if (micros > kMax || micros < kMin) {
        int64_t clamped = micros > kMax ? kMax : kMin;
        engine::Log::Warning(std::string(kPrefix) + "Paid value " + std::to_string(micros) +
                             " does not fit the 32-bit revenue; sent as " + std::to_string(clamped));
        micros = clamped;
    }
    return static_cast<int>(micros);
}

// The log lines above that show an advertising id pass it through here first; new ones should do
// the same, so that the full id stays out of the log.
std::string VexaGameAnalyticsManager::MaskId(const std::string& id) {
    return platform::AdvertisingId::Mask(id);
}

}  // namespace VexaVesk::Analytics
