#pragma once
// This side of the overseas bridge's SdkInitCallBack: Java calls its methods on its own thread, and each runs
// the matching action when one is set. Set the actions before the proxy is handed to Java and leave them
// alone afterwards: the Java thread reads them without a lock.
#include <functional>
#include <string>

#include "platform/java/AndroidJava.h"

namespace SDPackage {

class OverSeaAdsSdkInitCallBack : public platform::AndroidJavaProxy {
public:
    static constexpr const char* kInterface =
        "com.corvanta.admob.overseasadsbridge.Interface.SdkInitCallBack";

    OverSeaAdsSdkInitCallBack() : AndroidJavaProxy(kInterface) {}

    std::function<void()> strategyInitComplete;
    std::function<void()> mixAdInitComplete;
    std::function<void(int, const platform::AndroidJavaObject&)> channelInitComplete;
    std::function<void()> initComplete;

    void onStrategyInitComplete() {
        if (strategyInitComplete) strategyInitComplete();
    }
    void onMixAdInitComplete() {
        if (mixAdInitComplete) mixAdInitComplete();
    }
    void onChannelInitComplete(int i, const platform::AndroidJavaObject& channelAppInfoData) {
        if (channelInitComplete) channelInitComplete(i, channelAppInfoData);
    }
    void onInitComplete() {
        if (initComplete) initComplete();
    }

    platform::JavaValue Invoke(const std::string& method, const platform::JavaArgs& args) override {
        if (method == "onStrategyInitComplete") {
            onStrategyInitComplete();
        } else if (method == "onMixAdInitComplete") {
            onMixAdInitComplete();
        } else if (method == "onChannelInitComplete" && args.size() == 2) {
            onChannelInitComplete(args[0].AsInt(), args[1].AsObject());
        } else if (method == "onInitComplete") {
            onInitComplete();
        } else {
            return AndroidJavaProxy::Invoke(method, args);
        }
        return {};
    }
};

}  // namespace SDPackage
