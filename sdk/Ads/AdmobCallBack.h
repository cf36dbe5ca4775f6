#pragma once
// This side of the older AdMob bridge's callback interface (com.corvanta.admobads.AdmobAdsCallback). The
// bridge calls it on its own thread; each method runs the owner's callback when one is set, then writes
// "<engine>: Admob <method>". The owner may set or replace a callback at any time, from the main thread.
#include <functional>
#include <mutex>
#include <string>

#include "platform/java/AndroidJava.h"

class AdmobCallBack : public platform::AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.corvanta.admobads.AdmobAdsCallback";
    static constexpr const char* kEngineName = "Engine";

    // A callback that one thread sets while another runs it: the run takes a copy under the lock.
    template <class... Args>
    class Slot {
    public:
        Slot& operator=(std::function<void(Args...)> fn) {
            std::lock_guard lock(mutex_);
            fn_ = std::move(fn);
            return *this;
        }
        explicit operator bool() const {
            std::lock_guard lock(mutex_);
            return static_cast<bool>(fn_);
        }
        void operator()(Args... args) const {
            std::function<void(Args...)> fn;
            {
                std::lock_guard lock(mutex_);
                fn = fn_;
            }
            if (fn) fn(args...);
        }

    private:
        mutable std::mutex mutex_;
        std::function<void(Args...)> fn_;
    };

    AdmobCallBack() : AndroidJavaProxy(kInterface) {}

    Slot<> OnAdLoaded;
    Slot<const platform::AndroidJavaObject&> OnAdFailedToLoad;
    Slot<> OnAdDismissedFullScreenContent;
    Slot<const platform::AndroidJavaObject&> OnAdFailedToShowFullScreenContent;
    Slot<> OnAdShowedFullScreenContent;
    Slot<> OnAdImpression;
    Slot<> OnAdClicked;

    platform::JavaValue Invoke(const std::string& method, const platform::JavaArgs& args) override;
};
