#pragma once
// The ad-platform A/B test of GameAnalytics: its id and the two variants.
#include <string>

class GlobalProperties {
public:
    static inline const std::string targetId = "KQRV7_ZPLH3mwYbnJdsx8k4T";
    static inline const std::string max = "ctrl";  // control: AdMob
    static inline const std::string vexa = "1";    // test: the overseas SDK
};
