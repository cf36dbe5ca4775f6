/*
 * Hands the credentials from the settings asset to the partner's Java class and reports the start
 * and end of a session. The constructor loads the credentials; InitSDK passes them on with the
 * application object and the region, then calls GameStart; GameQuit follows from the quit hook.
 * InitSDK also fills packName and _startTime, which the messages read later. Both messages open
 * with BeginMessage and end with PostMsg and CompleteMsg. ReportRevenue stands apart and goes
 * through trackApi.
 */
#include "sdk/Scripts/VeskGAManager.h"

#include <cctype>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "sdk/DataTrack/VexaGameAnalyticsManager.h"

using engine::Log;
using platform::AndroidJavaClass;
using platform::AndroidJavaObject;

namespace Assets::Scripts::Manager {
namespace {

// The Java side counts seconds in 32 bits; the cut wraps as the partner's SDK does.
int32_t Cut32(int64_t v) {
    // One past the largest 32-bit value, 2147483648, becomes -2147483648.
    return static_cast<int32_t>(v);
}

// A new message with the fields every message starts with.
void BeginMessage(const AndroidJavaClass& vesk, const std::string& packName) {
    // The calls name no message, so the Java side keeps the current one: CreateMsg has to come
    // before the fields, and two messages must not be built interleaved.
    vesk.CallStatic("CreateMsg");
    vesk.CallStatic("SetMsg", "game_id", "");
    vesk.CallStatic("SetMsg", "pack_name", packName);
    vesk.CallStatic("SetMsg", "gaid", "");
    vesk.CallStatic("SetMsg", "device_category", VeskGAManager::GetDeviceCate());
}

}  // namespace

VeskGAManager::VeskGAManager() {
    // A missing or broken asset is logged by the resource store; InitSDK then refuses to start.
    if (auto setting = engine::Resources::LoadSettings<VeskSetting>(kSettingPath)) {
        appId = setting->appId;
        appKey = setting->appKey;
        appSecret = setting->appSecret;
    }
}

std::string VeskGAManager::GetDeviceCate(engine::DeviceType type, const std::string& model) {
    if (type != engine::DeviceType::Handheld) return "pc";
    // Searching back from position 0 can match only at the start, so this is a prefix test:
    // "iPad13,4" gives "tablet", "My iPad" gives "phone".
    return model.rfind("iPad", 0) == 0 ? "tablet" : "phone";
}

std::string VeskGAManager::GetDeviceCate() {
    return GetDeviceCate(engine::Application::deviceType(), engine::Application::deviceModel());
}

int64_t VeskGAManager::TimeStamp() {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string VeskGAManager::RegionCode() {
    std::string culture = engine::Application::cultureName();
    // The last dash skips a script part: "zh-Hans-CN" gives "CN". "zh-Hant" leaves four letters
    // and "es-419" three digits, so both fall back to "US".
    size_t dash = culture.rfind('-');
    // The npos case needs its own branch: npos + 1 wraps to 0, and a bare "en" would then pass as
    // the region "EN".
    std::string region = dash == std::string::npos ? "" : culture.substr(dash + 1);
    bool letters = region.size() == 2 && std::isalpha(static_cast<unsigned char>(region[0])) &&
                   std::isalpha(static_cast<unsigned char>(region[1]));
    if (!letters) return "US";  // the locale the engine assumes when it has none
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region;
}

void VeskGAManager::InitSDK() {
    if (_isInit) return;
    if (appKey.empty() || appSecret.empty()) {
        Log::Error(std::string("VeskGAManager: no app key or secret (settings asset \"") + kSettingPath +
                   "\"); the business-analytics SDK is not started");
        return;
    }
    // Must be set before GameStart below, which puts it into the start message.
    packName = engine::Application::identifier();
    _startTime = TimeStamp();
    std::string region = RegionCode();
    Log::Info("Game Start Time: " + std::to_string(Cut32(_startTime)));

    AndroidJavaObject application;
    {
        AndroidJavaClass player(platform::kPlayerClass);
        AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
        application = activity.Call<AndroidJavaObject>("getApplication");
    }
    Log::Info("Vesk Application" + (application ? application.ToString() : std::string()));

    {
        AndroidJavaClass vesk(kVeskClass);
        // The fields and the region go in ahead of InitVeskSDK, so they are in place when it runs.
        vesk.SetStatic("appIn", application);
        vesk.CallStatic("SetDefaultRegion", region);
        vesk.SetStatic("AppId", appId);
        Log::Info("Vesk App Id: " + std::to_string(appId));
        vesk.SetStatic("AppKey", appKey);
        vesk.SetStatic("AppSecret", appSecret);
        vesk.CallStatic("InitVeskSDK");
    }
    GameStart();
    // Set last: if a Java call above throws, the flag stays false and a later InitSDK goes through
    // the whole sequence again.
    _isInit = true;
    Log::Info("Vesk GA Init Success!");
}

void VeskGAManager::GameStart() {
    {
        AndroidJavaClass vesk(kVeskClass);
        BeginMessage(vesk, packName);
        vesk.CallStatic("SetMsg", "enter_id", "");
        vesk.CallStatic("SetMsgInt", "client_time", Cut32(TimeStamp()));
        vesk.CallStatic("PostMsg", "10001", "101");
        vesk.CallStatic("CompleteMsg");
    }
    Log::Info("========== Game Start Vesk");
}

void VeskGAManager::GameQuit() {
    // Started at 100 and quit at 160 gives 60. Across the 32-bit limit, a start at 2147483640 and
    // a quit at 2147483650 cut to -2147483646 differ by -4294967286, which cuts to the right 10.
    int32_t now = Cut32(TimeStamp());
    // Both in 32 bits as the partner counts them; the difference wraps rather than overflows.
    int32_t online = Cut32(static_cast<int64_t>(now) - Cut32(_startTime));
    {
        AndroidJavaClass vesk(kVeskClass);
        BeginMessage(vesk, packName);
        vesk.CallStatic("SetMsg", "uin", "");
        vesk.CallStatic("SetMsg", "role_name", "");
        vesk.CallStatic("SetMsg", "role_id", "");
        vesk.CallStatic("SetMsgInt", "allonline_time", online);
        vesk.CallStatic("SetMsgInt", "client_time", now);
        vesk.CallStatic("PostMsg", "60001", "601");
        vesk.CallStatic("CompleteMsg");
    }
    Log::Info("========== Game Quit Vesk");
}

void VeskGAManager::ReportRevenue(const platform::admob::AdValue& value) {
    try {
        int revenue = VexaVesk::Analytics::VexaGameAnalyticsManager::RevenueFromPaidValue(value);
        // Thrown to reach the handler below, so an unset class is logged like a failing call
        // instead of an empty optional being dereferenced.
        if (!trackApi) throw std::logic_error("the tracking class is not set");
        trackApi->CallStatic("trackAdExposeRevenue", engine::Application::identifier(), gaid, revenue,
                             "Micro_USD");
        Log::Info("Report Revenue");
    } catch (const std::exception& e) {
        Log::Info("Report Revenue Error:" + std::string(e.what()));
    }
}

}  // namespace Assets::Scripts::Manager
