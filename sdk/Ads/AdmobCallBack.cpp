/*
 * Turns the bridge's call by method name into the matching slot: a recognised name runs its slot
 * and is then logged, anything else goes to the base proxy without that line. The two failure
 * methods match only with exactly one argument; otherwise they go to the base too.
 */
#include "sdk/Ads/AdmobCallBack.h"

#include "engine/core/Log.h"

platform::JavaValue AdmobCallBack::Invoke(const std::string& method, const platform::JavaArgs& args) {
    if (method == "onAdLoaded") {
        OnAdLoaded();
    } else if (method == "onAdFailedToLoad" && args.size() == 1) {
        OnAdFailedToLoad(args[0].AsObject());
    } else if (method == "onAdDismissedFullScreenContent") {
        OnAdDismissedFullScreenContent();
    } else if (method == "onAdFailedToShowFullScreenContent" && args.size() == 1) {
        OnAdFailedToShowFullScreenContent(args[0].AsObject());
    } else if (method == "onAdShowedFullScreenContent") {
        OnAdShowedFullScreenContent();
    } else if (method == "onAdImpression") {
        OnAdImpression();
    } else if (method == "onAdClicked") {
        OnAdClicked();
    } else {
        return AndroidJavaProxy::Invoke(method, args);
    }
    engine::Log::Info(std::string(kEngineName) + ": Admob " + method);
    return {};
}
