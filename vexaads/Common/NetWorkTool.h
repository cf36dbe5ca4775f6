#pragma once
// The device's public IP address, from a plain-text IP echo service (GET "/" answers the caller's address
// and a line break).
#include <mutex>
#include <string>

#include "basespace/Singleton.h"
#include "engine/routine/Task.h"

namespace VexaAds {

class NetWorkTool : public BaseSpace::Singleton<NetWorkTool> {
public:
    // The address without line breaks, or "" on any failure (nothing is logged).
    static engine::Task<std::string> GetExtranetIp();

    // Base URL of the echo service ("http://host[:port]"); set from the client's settings asset.
    static void SetEchoBaseUrl(std::string baseUrl);
    static std::string EchoBaseUrl();

private:
    inline static std::mutex mutex_;
    inline static std::string echoBaseUrl_;
};

}  // namespace VexaAds
