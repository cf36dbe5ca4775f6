/*
 * Turns the two ad enums into text by using the numeric value as an index into a fixed name table,
 * with the number itself as the fallback. The tables are compile-time constants and are never
 * written, so calls need no lock.
 */
#include "sdk/Ads/AdsPlatform.h"

#include <array>

namespace {
// The entry at index n must name the enumerator numbered n. A swapped pair still compiles and
// gives wrong names, and a size above the number of names leaves null entries that cannot become a
// std::string.
constexpr std::array<const char*, 23> kRewardNames{"Null",
                                                   "GetMoney",
                                                   "DoubleMoney",
                                                   "Upgrade",
                                                   "GetSkin",
                                                   "Revive",
                                                   "Skip",
                                                   "SkinProgress",
                                                   "Shop",
                                                   "GiftBox",
                                                   "Lives",
                                                   "Moves",
                                                   "Test",
                                                   "SkipLevel",
                                                   "GetReward",
                                                   "UpGradeFitnessRoom",
                                                   "UnlockArea",
                                                   "HirePorter",
                                                   "UpGradeFitnessPlayer",
                                                   "GetMoneyFitness",
                                                   "AwardLevel",
                                                   "UpgradeZooLv",
                                                   "UpgradeAniLv"};
// Same index rule: Overseas is 5, the last of six entries.
constexpr std::array<const char*, 6> kPlatformNames{"Max",        "TopOn", "Admob",
                                                    "IronSource", "Bees",  "Overseas"};
}  // namespace

std::string ToString(AdsRewardType type) {
    int v = static_cast<int>(type);
    // An enum can hold a cast value outside its list, so both ends are tested: 2 gives
    // "DoubleMoney", 23 gives "23", -1 gives "-1".
    if (v >= 0 && v < static_cast<int>(kRewardNames.size())) return kRewardNames[static_cast<size_t>(v)];
    return std::to_string(v);
}

std::string ToString(AdsPlatform platform) {
    int v = static_cast<int>(platform);
    if (v >= 0 && v < static_cast<int>(kPlatformNames.size())) return kPlatformNames[static_cast<size_t>(v)];
    return std::to_string(v);
}
