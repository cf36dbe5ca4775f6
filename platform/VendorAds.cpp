#include "platform/VendorAds.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/Internal.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"

namespace platform {

void VendorAds::Init(const std::string& appId, std::function<void(bool, const std::string&)> onComplete) {
    Trace::Write("vendorads", "Init", nlohmann::ordered_json::array({appId}));
    auto cfg = Platform::ReadConfig([](const PlatformConfig& c) { return c.vendorAds; });
    bool wellFormed = appId.size() == 8 && std::all_of(appId.begin(), appId.end(),
                                                       [](unsigned char c) { return std::isdigit(c) != 0; });
    bool success = wellFormed && cfg.initSucceeds;
    // A malformed id takes precedence over the configured failure: "1234567" has seven digits and
    // gets the id message even when initSucceeds is true.
    std::string message = !wellFormed ? "invalid app id: expected 8 decimal digits"
                          : success   ? ""
                                      : cfg.failureMessage;
    // The timer fires on the main thread, hence the second hop to the worker for the callback.
    Scheduler::After(cfg.initDelay, [success, message, onComplete = std::move(onComplete)] {
        Scheduler::OnWorker([success, message, onComplete] {
            Trace::Write("vendorads", "Init.complete", nlohmann::ordered_json::array({success, message}));
            if (onComplete) onComplete(success, message);
        });
    });
}

namespace detail {
void ResetVendorAds() {}
}  // namespace detail

}  // namespace platform
