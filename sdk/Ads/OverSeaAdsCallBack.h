#pragma once
// This side of the overseas bridge's AdsCallback, one per ad format: Java calls its methods on its own
// thread, and each runs the matching action when one is set. Set the actions before the proxy is handed to
// Java and leave them alone afterwards: the Java thread reads them without a lock.
#include <functional>
#include <string>

#include "platform/java/AndroidJava.h"

namespace SDPackage {

class OverSeaAdsCallBack : public platform::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.corvanta.admob.overseasadsbridge.Interface.AdsCallback";

    OverSeaAdsCallBack() : AndroidJavaProxy(kInterface) {}

    std::function<void(int, const std::string&)> adErrorCallBack;
    std::function<void()> adExposeCallBack;
    std::function<void()> AdClickCallBack;
    std::function<void()> AdDismissedCallBack;
    std::function<void()> AdCloseCallBack;
    std::function<void()> AdLoadCallBack;

    void onAdLoaded() { Run(AdLoadCallBack); }
    void onAdExpose() { Run(adExposeCallBack); }
    void onAdClick() { Run(AdClickCallBack); }
    void onAdDismissed() { Run(AdDismissedCallBack); }
    void onAdError(int code, const std::string& message) {
        if (adErrorCallBack) adErrorCallBack(code, message);
    }
    void onAdClose() { Run(AdCloseCallBack); }

    platform::JavaValue Invoke(const std::string& method, const platform::JavaArgs& args) override {
        if (method == "onAdLoaded") {
            onAdLoaded();
        } else if (method == "onAdExpose") {
            onAdExpose();
        } else if (method == "onAdClick") {
            onAdClick();
        } else if (method == "onAdDismissed") {
            onAdDismissed();
        } else if (method == "onAdError" && args.size() == 2) {
            onAdError(args[0].AsInt(), args[1].AsNullableString().value_or(""));
        } else if (method == "onAdClose") {
            onAdClose();
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }

private:
    static void Run(const std::function<void()>& action) {
        if (action) action();
    }
};

}  // namespace SDPackage
