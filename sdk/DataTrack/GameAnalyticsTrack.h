#pragma once
// The system's analytics vocabulary on the GameAnalytics SDK: the launch events after the first scene loads,
// and helpers for design, resource, progression and business events. Main thread only.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace SDPackage {

enum class Currency : int32_t { Coin = 0, Money = 1, Diamond = 2, Heart = 3, Star = 4, Flower = 5 };
enum class Reason : int32_t {
    DailyReward = 0,
    LevelPassReward = 1,
    LevelPassRewardDouble = 2,
    VideoReward = 3,
    TaskReward = 4,
    LevelUpReward = 5,
    InGameReward = 6,
    LuckyWheelReward = 7,
    BuildingOutput = 8,
    TreasureReward = 9,
    Upgrade = 100,
    StorePurchase = 101,
    SpecialLevelCost = 102,
    BuyItem = 103,
    Unlock = 104,
    Use = 105,
};
enum class GameItem : int32_t {
    Item001 = 0,
    Item002,
    Item003,
    Item004,
    Item005,
    Item006,
    Item007,
    Item008,
    Item009,
    Item010,
    Item011,
};

// Names as sent; a value outside the list gives its number.
std::string ToString(Currency currency);
std::string ToString(Reason reason);
std::string ToString(GameItem item);

class GameAnalyticsTrack {
public:
    static constexpr const char* kPlaytimeKey = "PlaytimeGA";

    // Store signature of Google Play business events.
    static inline std::string signature;

    // Start-up hook after the first scene loads: initialise, then WebCondition and TimeStamp.
    static void OnInit();
    // "NoInternet", "CellularData" or "Wi-Fi" by the network reachability.
    static void WebCondition();
    // Whole seconds since 1970 as the design event's value.
    static void TimeStamp();
    // The value TimeStamp sends for `secondsSinceEpoch` (the event's 32-bit float).
    static float TimeStampValue(int64_t secondsSinceEpoch);

    static void IAPTracking(float revenue, const std::string& productId, const std::string& receipt);

    static void CurrencyIncrease(Currency currency, int amount, const std::string& reason,
                                 const std::string& detail);
    static void CurrencyDecrease(Currency currency, int amount, const std::string& reason,
                                 const std::string& detail);
    static void CurrencyIncrease(Currency currency, int amount, Reason reason, const std::string& detail);
    static void CurrencyDecrease(Currency currency, int amount, Reason reason, const std::string& detail);
    static void ItemIncrease(GameItem item, int amount, const std::string& reason, const std::string& detail);
    static void ItemDecrease(GameItem item, int amount, const std::string& reason, const std::string& detail);
    static void ItemIncrease(GameItem item, int amount, Reason reason, const std::string& detail);
    static void ItemDecrease(GameItem item, int amount, Reason reason, const std::string& detail);

    // Level timing: "PlaytimeGA" holds the scaled time at which the current level began.
    static void ProgressStart(int level);
    static void ProgressComplete(int level);
    static void ProgressFail(int level);
    // Scaled seconds since app start minus the stored level start, rounded down.
    static int LevelDuration();

    static void IndependentEventRecord(const std::string& one);
    static void IndependentEventRecord(const std::string& eventId,
                                       const nlohmann::ordered_json& customFields);
    static void IndependentEventRecord(const std::string& one, float value);
    static void IndependentEventRecord(const std::string& one, const std::string& two);
    static void IndependentEventRecord(const std::string& one, const std::string& two, float value);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three);
    static void IndependentEventRecord(const std::string& one, const std::string& two,
                                       const std::string& three, float value);
};

}  // namespace SDPackage
