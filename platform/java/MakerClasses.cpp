// The maker's own Java helpers: device facts with the advertising id, and the installed-app check.
#include <algorithm>

#include "platform/Platform.h"
#include "platform/java/JavaRuntime.h"

namespace platform::detail {
namespace {

template <class F>
StaticBody Fact(F read) {
    return [read](const JavaArgs&) {
        return JavaValue(Platform::ReadConfig([&](const PlatformConfig& c) { return read(c.device); }));
    };
}

}  // namespace

void RegisterMakerClasses() {
    using Device = PlatformConfig::Device;
    AddClass(
        JavaClassBuilder("com.corvanti.commontool.CommonTool")
            .Static("getGAID", "(Landroid/content/Context;)Ljava/lang/String;",
                    [](const JavaArgs& args) {
                        if (args[0].IsNull()) ThrowNullPointer("CommonTool.getGAID: the context is null");
                        return JavaValue(Platform::ReadConfig(
                            [](const PlatformConfig& c) { return c.device.advertisingId; }));
                    })
            .Static("GetUserAgent", "()Ljava/lang/String;", Fact([](const Device& d) { return d.userAgent; }))
            .Static("getSDKVersion", "()Ljava/lang/String;",
                    Fact([](const Device& d) { return d.sdkVersion; }))
            .Static("getSystemModel", "()Ljava/lang/String;",
                    Fact([](const Device& d) { return d.systemModel; }))
            .Static("getDeviceBrand", "()Ljava/lang/String;",
                    Fact([](const Device& d) { return d.deviceBrand; }))
            .Static("getManufacturer", "()Ljava/lang/String;",
                    Fact([](const Device& d) { return d.manufacturer; }))
            .Build());
    AddClass(JavaClassBuilder("com.custom.rvAds.Utils")
                 .Static("AppInstalledAndLaunchable", "(Landroid/app/Activity;Ljava/lang/String;)Z",
                         [](const JavaArgs& args) {
                             if (args[0].IsNull())
                                 ThrowNullPointer("Utils.AppInstalledAndLaunchable: the activity is null");
                             auto name = args[1].AsNullableString();
                             if (!name) return JavaValue(false);
                             return JavaValue(Platform::ReadConfig([&](const PlatformConfig& c) {
                                 return std::find(c.installedPackages.begin(), c.installedPackages.end(),
                                                  *name) != c.installedPackages.end();
                             }));
                         })
                 .Build());
}

}  // namespace platform::detail
