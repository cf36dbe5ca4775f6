#pragma once
// What the stand-ins do: read from the --platform file and set by tests. The defaults give a working game.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// One ad format's fill, shared by the mobile-ads SDK and the two Java ad bridges.
struct AdFormatConfig {
    bool fill = true;   // false: every load fails with the code and message below
    int errorCode = 3;  // the SDK's "no fill" code
    std::string errorMessage = "No fill.";
    double loadDelay = 0.5;  // seconds from the request to its completion
    int64_t paidMicros = 0;  // the paid event's value in micro-units of the currency
    int paidPrecision = 1;   // 0 unknown, 1 estimated, 2 publisher-provided, 3 precise
    std::string paidCurrency = "USD";
};

struct JavaFault {
    std::string className;  // the Java class, dotted
    std::string method;     // empty: opening the class fails
    std::string message;    // the exception text; a default is used when empty
};

// Another app that becomes installed and launchable at a time of the stand-ins' clock.
struct PackageInstall {
    std::string package;
    double at = 0;  // seconds
};

struct PlatformConfig {
    // Full-screen ads of the default presenter close themselves after this many seconds.
    double headlessAdSeconds = 1.0;
    // A rewarded ad grants its reward once it has been on screen this long.
    double rewardCountdownSeconds = 0.5;

    struct GameAnalytics {
        std::string abTestingId;  // empty: the device is in no A/B test
        std::string abTestingVariantId;
        std::vector<std::pair<std::string, std::string>> remoteConfigs;  // key, value as text
        double remoteConfigDelay = 0.5;  // seconds from the first Initialize to the remote-configs event
    } gameAnalytics;

    struct Ads {
        double initDelay = 0.3;  // MobileAds.Initialize completion
        AdFormatConfig banner{true, 3, "No fill.", 0.5, 1500, 1, "USD"};
        AdFormatConfig interstitial{true, 3, "No fill.", 0.5, 12000, 1, "USD"};
        AdFormatConfig rewarded{true, 3, "No fill.", 0.5, 25000, 1, "USD"};
        AdFormatConfig appOpen{true, 3, "No fill.", 0.5, 8000, 1, "USD"};
    } ads;

    struct Overseas {
        double initDelay = 0.5;
        bool initCompletes = true;  // false: the bridge never reports its initialisation
    } overseas;

    struct Firebase {
        // "Available", one of the unavailable statuses ("UnavailableMissing", ...), "Faulted" or "Cancelled".
        std::string dependencyCheck = "Available";
        double checkDelay = 0.2;
    } firebase;

    struct Facebook {
        bool initSucceeds = true;
        double initDelay = 0.1;
    } facebook;

    struct VendorAds {
        bool initSucceeds = true;
        std::string failureMessage = "initialization failed";
        double initDelay = 0.1;
    } vendorAds;

    // Device facts; a string that is null in the file comes back from Java as null.
    struct Device {
        std::optional<std::string> region = "US";  // the partner's region helper
        std::optional<std::string> advertisingId = "7d3c2a91-5b4e-4f6a-8e21-c0d9b8a7f615";
        bool limitAdTracking = false;
        bool advertisingIdInfoNull = false;  // the advertising-id client answers null
        int playServicesStatus = 0;          // 0 available; anything else is the services' error code
        bool adIdPermissionGranted = true;
        std::optional<std::string> userAgent =
            "Mozilla/5.0 (Linux; Android 13; PenRoad Desktop) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Version/4.0 Chrome/120.0.0.0 Mobile Safari/537.36";
        std::optional<std::string> sdkVersion = "13";
        std::optional<std::string> systemModel = "PenRoad Desktop";
        std::optional<std::string> deviceBrand = "penroad";
        std::optional<std::string> manufacturer = "PenRoad";
    } device;

    std::vector<std::string> installedPackages;   // launchable apps besides this one
    std::vector<PackageInstall> packageInstalls;  // added to installedPackages when their time comes
    bool activityMissing = false;                 // the player class has no current activity
    std::vector<JavaFault> javaFaults;            // Java calls that throw
};

// Applies the fields present in `json` onto `config`. A field of the wrong type or value gets an error log
// naming it and keeps its current value; unknown fields get a warning. Returns false when anything was
// rejected. `source`, when given, is the file the fields came from and is named in each line.
bool ApplyConfig(const nlohmann::ordered_json& json, PlatformConfig& config, const std::string& source = {});

}  // namespace platform
