#pragma once
// Stand-in for the vendor ad SDK plugin, of which the game only calls initialisation with its app id (eight
// decimal digits). The completion (success flag, message) arrives on the worker.
#include <functional>
#include <string>

namespace platform {

class VendorAds {
public:
    static void Init(const std::string& appId,
                     std::function<void(bool success, const std::string& message)> onComplete);
};

}  // namespace platform
