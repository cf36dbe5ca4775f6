#pragma once
// Drives the partner's business-analytics SDK (com.quorvenix.veskinit.VeskSDKInit over the Java bridge):
// initialises it once with the app's credentials and the device region, then sends a game-start message at
// once and a game-quit message, with the seconds online, when the app quits. Messages are built field by
// field on the Java side: create, set fields, post, complete. Main thread only.
//
// The credentials come from the settings asset "VeskSetting" (assets/VeskSetting.json), not from the code.
// InitSDK, GameStart and GameQuit let a failing Java call end the operation; their caller (the start-up hook
// runner, the engine's quit broadcast) logs it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/object/Object.h"
#include "engine/serialize/Fields.h"
#include "platform/MobileAds.h"
#include "platform/java/AndroidJava.h"

namespace Assets::Scripts::Manager {

// The app's credentials at the partner.
struct VeskSetting {
    int64_t appId = 124201;
    std::string appKey;
    std::string appSecret;
    ENGINE_JSON_RECORD(VeskSetting, appId, appKey, appSecret)
};

class VeskGAManager : public engine::Component {
public:
    static constexpr const char* kSettingPath = "VeskSetting";
    static constexpr const char* kVeskClass = "com.quorvenix.veskinit.VeskSDKInit";

    static void Describe(engine::Fields<VeskGAManager>&) {}

    // Nothing sets or reads it.
    static inline VeskGAManager* Instance = nullptr;

    // From the settings asset when the component is made.
    int64_t appId = 124201;
    std::string appKey;
    std::string appSecret;
    // The app's package identifier, taken at initialisation.
    std::string packName;
    // Used only by ReportRevenue; nothing sets them.
    std::optional<std::string> gaid;
    std::optional<platform::AndroidJavaClass> trackApi;

    VeskGAManager();

    // Once: initialises the SDK and sends the start message. Without credentials it logs an error and starts
    // nothing.
    void InitSDK();
    void GameStart();
    void GameQuit();
    // The paid value in micro-dollars to the tracking class; logs and swallows every failure.
    void ReportRevenue(const platform::admob::AdValue& value);

    bool isInit() const { return _isInit; }
    int64_t startTime() const { return _startTime; }

    // "tablet" for a handheld whose model starts with "iPad", "phone" for other handhelds, else "pc".
    static std::string GetDeviceCate();
    static std::string GetDeviceCate(engine::DeviceType type, const std::string& model);
    // Whole seconds since 1970-01-01 00:00 UTC.
    static int64_t TimeStamp();
    // Two-letter code of the device's region ("US" from the locale "en-US").
    static std::string RegionCode();

    // Tests: a fixed clock for TimeStamp; empty restores the real one.
    static void SetClockForTests(std::function<int64_t()> clock) { clock_ = std::move(clock); }

protected:
    void OnApplicationQuit() override { GameQuit(); }

private:
    bool _isInit = false;
    int64_t _startTime = 0;
    static inline std::function<int64_t()> clock_;
};

}  // namespace Assets::Scripts::Manager
