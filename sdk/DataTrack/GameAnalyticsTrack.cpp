/*
 * Turns game events into GameAnalytics SDK calls. OnInit starts the SDK and sends the launch
 * events; after that the currency and item helpers build names from enums and meet in one resource
 * sender, while the design event helpers join their parts into one id. Level progress relies on a
 * start time kept in the engine settings: ProgressStart stores it, and ProgressComplete and
 * ProgressFail report the seconds passed since then and store a new one. OnInit has to run before
 * the other senders.
 */
#include "sdk/DataTrack/GameAnalyticsTrack.h"

#include <chrono>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "platform/GameAnalytics.h"

using engine::Log;
using platform::GameAnalytics;

namespace SDPackage {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. A number
// cast from outside the list falls through to the last line: 9 becomes "9".
std::string ToString(Currency currency) {
    switch (currency) {
        case Currency::Coin:
            return "Coin";
        case Currency::Money:
            return "Money";
        case Currency::Diamond:
            return "Diamond";
        case Currency::Heart:
            return "Heart";
        case Currency::Star:
            return "Star";
        case Currency::Flower:
            return "Flower";
    }
    return std::to_string(static_cast<int32_t>(currency));
}

// Same scheme as for Currency. The values jump from 9 to 100, so a cast 50 matches no case and is
// sent as "50".
std::string ToString(Reason reason) {
    switch (reason) {
        case Reason::DailyReward:
            return "DailyReward";
        case Reason::LevelPassReward:
            return "LevelPassReward";
        case Reason::LevelPassRewardDouble:
            return "LevelPassRewardDouble";
        case Reason::VideoReward:
            return "VideoReward";
        case Reason::TaskReward:
            return "TaskReward";
        case Reason::LevelUpReward:
            return "LevelUpReward";
        case Reason::InGameReward:
            return "InGameReward";
        case Reason::LuckyWheelReward:
            return "LuckyWheelReward";
        case Reason::BuildingOutput:
            return "BuildingOutput";
        case Reason::TreasureReward:
            return "TreasureReward";
        case Reason::Upgrade:
            return "Upgrade";
        case Reason::StorePurchase:
            return "StorePurchase";
        case Reason::SpecialLevelCost:
            return "SpecialLevelCost";
        case Reason::BuyItem:
            return "BuyItem";
        case Reason::Unlock:
            return "Unlock";
        case Reason::Use:
            return "Use";
    }
    return std::to_string(static_cast<int32_t>(reason));
}

// Names count from 1 while the enum counts from 0, padded to three digits: value 0 gives
// "Item001", value 10 gives "Item011". The range check also protects the padding: 3 -
// digits.size() is unsigned and would wrap to a huge count for a number of four digits.
std::string ToString(GameItem item) {
    auto n = static_cast<int32_t>(item);
    if (n < 0 || n > static_cast<int32_t>(GameItem::Item011)) return std::to_string(n);
    std::string digits = std::to_string(n + 1);
    return "Item" + std::string(3 - digits.size(), '0') + digits;
}

namespace {

// The direction is carried by flow, so amount is passed on as given, without a sign being added. A
// gain of 50 coins is logged as "Coin+50", a cost of 50 as "Coin-50". The float holds whole
// amounts exactly up to 16777216.
void Resource(platform::GAResourceFlowType flow, const std::string& currency, int amount,
              const std::string& itemType, const std::string& itemId) {
    GameAnalytics::NewResourceEvent(flow, currency, static_cast<float>(amount), itemType, itemId);
    Log::Info(currency + (flow == platform::GAResourceFlowType::Source ? "+" : "-") + std::to_string(amount));
}

float Now() {
    return engine::Time::time();
}

}  // namespace

void GameAnalyticsTrack::OnInit() {
    // Both launch events below go through the SDK, so it is initialised first.
    GameAnalytics::Initialize();
    Log::Info("GameAnalytics Initialized");
    WebCondition();
    TimeStamp();
}

void GameAnalyticsTrack::WebCondition() {
    // One event goes out per call, for the state at that moment. With no default, a reachability
    // value outside these three sends nothing.
    switch (engine::Application::internetReachability()) {
        case engine::NetworkReachability::NotReachable:
            GameAnalytics::NewDesignEvent("NoInternet");
            break;
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            GameAnalytics::NewDesignEvent("CellularData");
            break;
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            GameAnalytics::NewDesignEvent("Wi-Fi");
            break;
    }
}

float GameAnalyticsTrack::TimeStampValue(int64_t secondsSinceEpoch) {
    // Floats of this size lie 128 apart, so the value sent is rounded to a multiple of 128:
    // 1700000050 becomes 1700000000.
    return static_cast<float>(secondsSinceEpoch);
}

void GameAnalyticsTrack::TimeStamp() {
    auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    GameAnalytics::NewDesignEvent("TimeStamp", TimeStampValue(static_cast<int64_t>(seconds)));
}

// The price is sent in hundredths of a dollar, so 2.50 becomes 250. The static signature is read
// at the time of the call and has to be set for this purchase beforehand.
void GameAnalyticsTrack::IAPTracking(float revenue, const std::string& productId,
                                     const std::string& receipt) {
    int cents = engine::SafeToInt(static_cast<double>(revenue * 100.0f));
    GameAnalytics::NewBusinessEventGooglePlay("USD", cents, productId, productId, productId, receipt,
                                              signature);
}

void GameAnalyticsTrack::CurrencyIncrease(Currency currency, int amount, const std::string& reason,
                                          const std::string& detail) {
    Resource(platform::GAResourceFlowType::Source, ToString(currency), amount, reason, detail);
}
void GameAnalyticsTrack::CurrencyDecrease(Currency currency, int amount, const std::string& reason,
                                          const std::string& detail) {
    Resource(platform::GAResourceFlowType::Sink, ToString(currency), amount, reason, detail);
}
// The Reason overloads only translate the enum and hand over to the text overloads, so both forms
// of a call reach the SDK in the same shape.
void GameAnalyticsTrack::CurrencyIncrease(Currency currency, int amount, Reason reason,
                                          const std::string& detail) {
    CurrencyIncrease(currency, amount, ToString(reason), detail);
}
void GameAnalyticsTrack::CurrencyDecrease(Currency currency, int amount, Reason reason,
                                          const std::string& detail) {
    CurrencyDecrease(currency, amount, ToString(reason), detail);
}
void GameAnalyticsTrack::ItemIncrease(GameItem item, int amount, const std::string& reason,
                                      const std::string& detail) {
    Resource(platform::GAResourceFlowType::Source, ToString(item), amount, reason, detail);
}
void GameAnalyticsTrack::ItemDecrease(GameItem item, int amount, const std::string& reason,
                                      const std::string& detail) {
    Resource(platform::GAResourceFlowType::Sink, ToString(item), amount, reason, detail);
}
void GameAnalyticsTrack::ItemIncrease(GameItem item, int amount, Reason reason, const std::string& detail) {
    ItemIncrease(item, amount, ToString(reason), detail);
}
void GameAnalyticsTrack::ItemDecrease(GameItem item, int amount, Reason reason, const std::string& detail) {
    ItemDecrease(item, amount, ToString(reason), detail);
}

// With a stored start of 12.5 and a current time of 75.25, the difference of 62.75 gives 62. If
// nothing was stored, the start counts as 0 and the result is the whole time since the app began.
// The stored start has to come from the same app run, because the clock begins again with each
// run.
int GameAnalyticsTrack::LevelDuration() {
    double started = engine::Settings::GetFloat(kPlaytimeKey, 0.0f);
    return engine::SafeToInt(std::floor(static_cast<double>(Now()) - started));
}

void GameAnalyticsTrack::ProgressStart(int level) {
    std::string name = "Level_" + std::to_string(level);
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Start, name);
    engine::Settings::SetFloat(kPlaytimeKey, Now());
    Log::Info("Level" + std::to_string(level) + " Start");
}

// LevelDuration must be read before the start time is overwritten, or it would always come out
// near 0. The new stamp makes the next interval begin here: a fail 30 seconds after the start and
// a complete 20 seconds later, with no ProgressStart between, report 30 and 20.
void GameAnalyticsTrack::ProgressComplete(int level) {
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Complete,
                                       "Level_" + std::to_string(level), LevelDuration());
    engine::Settings::SetFloat(kPlaytimeKey, Now());
    Log::Info("Level" + std::to_string(level) + " Complete");
}

void GameAnalyticsTrack::ProgressFail(int level) {
    GameAnalytics::NewProgressionEvent(platform::GAProgressionStatus::Fail, "Level_" + std::to_string(level),
                                       LevelDuration());
    engine::Settings::SetFloat(kPlaytimeKey, Now());
    Log::Info("Level" + std::to_string(level) + " Fail");
}

void GameAnalyticsTrack::IndependentEventRecord(const std::string& one) {
    GameAnalytics::NewDesignEvent(one);
}
void GameAnalyticsTrack::IndependentEventRecord(const std::string& eventId,
                                                const nlohmann::ordered_json& customFields) {
    // The false asks the SDK not to merge these fields with the globally set custom fields.
    GameAnalytics::NewDesignEvent(eventId, customFields, false);
}
void GameAnalyticsTrack::IndependentEventRecord(const std::string& one, float value) {
    GameAnalytics::NewDesignEvent(one, value);
}
// GameAnalytics reads a colon in a design event id as a level separator, so "Shop" and "Open"
// become "Shop:Open". A colon inside one of the parts would therefore add a level of its own.
void GameAnalyticsTrack::IndependentEventRecord(const std::string& one, const std::string& two) {
    GameAnalytics::NewDesignEvent(one + ":" + two);
}
void GameAnalyticsTrack::IndependentEventRecord(const std::string& one, const std::string& two, float value) {
    GameAnalytics::NewDesignEvent(one + ":" + two, value);
}
void GameAnalyticsTrack::IndependentEventRecord(const std::string& one, const std::string& two,
                                                const std::string& three) {
    GameAnalytics::NewDesignEvent(one + ":" + two + ":" + three);
}
void GameAnalyticsTrack::IndependentEventRecord(const std::string& one, const std::string& two,
                                                const std::string& three, float value) {
    GameAnalytics::NewDesignEvent(one + ":" + two + ":" + three, value);
}

}  // namespace SDPackage
