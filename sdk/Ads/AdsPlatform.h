#pragma once
// Which ad backend a run uses, and why a rewarded ad is shown.
#include <string>

enum class AdsPlatform : int {
    Max = 0,
    TopOn = 1,
    Admob = 2,
    IronSource = 3,
    Bees = 4,
    Overseas = 5,
};

// The value's name is also the rewarded ad's analytics placement.
enum class AdsRewardType : int {
    Null = 0,
    GetMoney = 1,
    DoubleMoney = 2,
    Upgrade = 3,
    GetSkin = 4,
    Revive = 5,
    Skip = 6,
    SkinProgress = 7,
    Shop = 8,
    GiftBox = 9,
    Lives = 10,
    Moves = 11,
    Test = 12,
    SkipLevel = 13,
    GetReward = 14,
    UpGradeFitnessRoom = 15,
    UnlockArea = 16,
    HirePorter = 17,
    UpGradeFitnessPlayer = 18,
    GetMoneyFitness = 19,
    AwardLevel = 20,
    UpgradeZooLv = 21,
    UpgradeAniLv = 22,
};

// "DoubleMoney" for DoubleMoney; a value outside the list gives its number as text. Safe from any thread.
std::string ToString(AdsRewardType type);
std::string ToString(AdsPlatform platform);
