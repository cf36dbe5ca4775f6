// The host side of the bridge: the player class with its current activity, the activity and its application,
// and the Play-services and AndroidX classes that the advertising-id lookup calls.
#include <mutex>

#include "platform/Platform.h"
#include "platform/java/JavaRuntime.h"

namespace platform::detail {
namespace {

constexpr const char* kActivityClass = "com.unity3d.player.UnityPlayerActivity";
constexpr const char* kAdIdPermission = "com.google.android.gms.permission.AD_ID";

class AdvertisingIdInfo : public JavaInstance {
public:
    AdvertisingIdInfo(std::optional<std::string> id, bool limited)
        : JavaInstance("com.google.android.gms.ads.identifier.AdvertisingIdClient$Info"),
          id_(std::move(id)),
          limited_(limited) {}
    const std::optional<std::string> id_;
    const bool limited_;
};

struct AndroidState {
    std::shared_ptr<JavaInstance> application;
    std::shared_ptr<JavaInstance> activity;
    std::shared_ptr<JavaInstance> apiAvailability;
};

std::mutex g_mutex;
std::shared_ptr<AndroidState> g_state;

std::shared_ptr<AndroidState> State() {
    std::lock_guard lock(g_mutex);
    return g_state;
}

void RequireContext(const JavaArgs& args, const char* what) {
    if (args.at(0).IsNull()) ThrowNullPointer(std::string(what) + ": the context is null");
}

}  // namespace

std::shared_ptr<JavaInstance> CurrentActivity() {
    if (Platform::ReadConfig([](const PlatformConfig& c) { return c.activityMissing; })) return nullptr;
    auto state = State();
    return state ? state->activity : nullptr;
}

std::shared_ptr<JavaInstance> CurrentApplication() {
    auto state = State();
    return state ? state->application : nullptr;
}

void RegisterAndroidClasses() {
    auto state = std::make_shared<AndroidState>();
    state->application = std::make_shared<JavaInstance>("android.app.Application");
    state->activity = std::make_shared<JavaInstance>(kActivityClass);
    {
        std::lock_guard lock(g_mutex);
        g_state = state;
    }

    AddClass(JavaClassBuilder("java.lang.Object").Build());
    AddClass(JavaClassBuilder("java.lang.String").Build());
    AddClass(JavaClassBuilder("android.content.Context").Build());
    std::weak_ptr<AndroidState> weak = state;
    AddClass(JavaClassBuilder("android.app.Application")
                 .Extends("android.content.Context")
                 .Method("getApplicationContext", "()Landroid/content/Context;",
                         [](JavaInstance& self, const JavaArgs&) {
                             return JavaValue::FromInstance(self.shared_from_this());
                         })
                 .Build());
    auto application = [weak](JavaInstance&, const JavaArgs&) {
        auto s = weak.lock();
        return JavaValue::FromInstance(s ? s->application : nullptr);
    };
    AddClass(JavaClassBuilder("android.app.Activity")
                 .Extends("android.content.Context")
                 .Method("getApplication", "()Landroid/app/Application;", application)
                 .Method("getApplicationContext", "()Landroid/content/Context;", application)
                 .Build());
    AddClass(JavaClassBuilder(kActivityClass).Extends("android.app.Activity").Build());
    AddClass(JavaClassBuilder(kPlayerClass)
                 .StaticField("currentActivity", "Landroid/app/Activity;",
                              [] { return JavaValue::FromInstance(CurrentActivity()); })
                 .Build());

    // Play services: availability and the advertising id.
    state->apiAvailability =
        std::make_shared<JavaInstance>("com.google.android.gms.common.GoogleApiAvailability");
    AddClass(JavaClassBuilder("com.google.android.gms.common.GoogleApiAvailability")
                 .Static("getInstance", "()Lcom/google/android/gms/common/GoogleApiAvailability;",
                         [weak](const JavaArgs&) {
                             auto s = weak.lock();
                             return JavaValue::FromInstance(s ? s->apiAvailability : nullptr);
                         })
                 .Method("isGooglePlayServicesAvailable", "(Landroid/content/Context;)I",
                         [](JavaInstance&, const JavaArgs& args) {
                             RequireContext(args, "isGooglePlayServicesAvailable");
                             return JavaValue(Platform::ReadConfig(
                                 [](const PlatformConfig& c) { return c.device.playServicesStatus; }));
                         })
                 .Build());
    AddClass(JavaClassBuilder("androidx.core.content.ContextCompat")
                 .Static("checkSelfPermission", "(Landroid/content/Context;Ljava/lang/String;)I",
                         [](const JavaArgs& args) {
                             RequireContext(args, "checkSelfPermission");
                             if (args[1].IsNull())
                                 ThrowNullPointer("checkSelfPermission: permission is null");
                             bool granted = args[1].AsString() == kAdIdPermission &&
                                            Platform::ReadConfig([](const PlatformConfig& c) {
                                                return c.device.adIdPermissionGranted;
                                            });
                             return JavaValue(granted ? 0 : -1);  // PERMISSION_GRANTED, PERMISSION_DENIED
                         })
                 .Build());
    AddClass(
        JavaClassBuilder("com.google.android.gms.ads.identifier.AdvertisingIdClient")
            .Static(
                "getAdvertisingIdInfo",
                "(Landroid/content/Context;)Lcom/google/android/gms/ads/identifier/AdvertisingIdClient$Info;",
                [](const JavaArgs& args) {
                    RequireContext(args, "getAdvertisingIdInfo");
                    auto device = Platform::ReadConfig([](const PlatformConfig& c) { return c.device; });
                    if (device.playServicesStatus != 0) {
                        ThrowJava("com.google.android.gms.common.GooglePlayServicesNotAvailableException",
                                  "Google Play services not available (" +
                                      std::to_string(device.playServicesStatus) + ")");
                    }
                    if (device.advertisingIdInfoNull) return JavaValue();
                    return JavaValue::FromInstance(
                        std::make_shared<AdvertisingIdInfo>(device.advertisingId, device.limitAdTracking));
                })
            .Build());
    AddClass(JavaClassBuilder("com.google.android.gms.ads.identifier.AdvertisingIdClient$Info")
                 .Method("getId", "()Ljava/lang/String;",
                         [](JavaInstance& self, const JavaArgs&) {
                             return JavaValue(Self<AdvertisingIdInfo>(self).id_);
                         })
                 .Method("isLimitAdTrackingEnabled", "()Z",
                         [](JavaInstance& self, const JavaArgs&) {
                             return JavaValue(Self<AdvertisingIdInfo>(self).limited_);
                         })
                 .Build());
}

}  // namespace platform::detail
