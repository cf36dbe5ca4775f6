// The network and reward settings assets, the URL helpers, the reply readers and the response cache.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "CrossPromotionFixture.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/Network/NetworkConfig.h"
#include "crosspromotion/Network/ResponseCache.h"
#include "crosspromotion/UI/RewardConfig.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

using namespace CrossPromotion;
using namespace CrossPromotion::Network;
using cp_test::CrossPromotionTest;

// Each row fills the chosen section, the general base and the entry path, then checks the raw base
// and the joined API path. BaseUrl returns its value with slashes untouched; only GetApiBasePath
// trims them.
TEST(NetworkConfigTest, EnvironmentSelectsSectionAndPresentValueWinsEvenEmpty) {
    struct Case {
        int environment;
        // Optional, because absent and empty differ: an absent base falls back to the general one,
        // while an empty one is used as it stands and gives an empty BaseUrl.
        std::optional<std::string> sectionBase;
        std::string generalBase;
        std::string entry;
        std::string expectedBase;
        std::string expectedPath;
    };
    const Case cases[] = {
        {2, std::string("https://prod.test/"), "https://general.test", "/api/zt/data/analysis/",
         "https://prod.test/", "https://prod.test/api/zt/data/analysis"},
        {7, std::string("https://prod.test"), "https://general.test", "/api/zt/data/analysis/",
         "https://prod.test", "https://prod.test/api/zt/data/analysis"},
        {2, std::string(""), "https://general.test", "/api/zt/data/analysis/", "", "api/zt/data/analysis"},
        {2, std::nullopt, "https://general.test//", "/api/zt/data/analysis/", "https://general.test//",
         "https://general.test/api/zt/data/analysis"},
        {2, std::string("B/"), "", "///", "B/", "B"},
        {2, std::string(""), "", "", "", ""},
    };
    for (const auto& c : cases) {
        NetworkConfig config;
        config._environment = static_cast<NetworkEnvironment>(c.environment);
        config._baseUrl = c.generalBase;
        config._apiEntryUrl = c.entry;
        config._productionConfig.baseUrl = c.sectionBase;
        // A decoy: if the development section were picked by mistake, this host would show up in
        // the result.
        config._developmentConfig.baseUrl = std::string("https://dev.test");
        EXPECT_EQ(config.BaseUrl(), c.expectedBase) << c.environment << " " << c.generalBase;
        EXPECT_EQ(config.GetApiBasePath(), c.expectedPath) << c.environment << " " << c.generalBase;
    }
    NetworkConfig dev;
    dev._environment = NetworkEnvironment::Development;
    dev._developmentConfig.resourceBaseUrl = std::string("https://dev-res.test");
    EXPECT_EQ(dev.ResourceBaseUrl(), "https://dev-res.test");
    // Comparing addresses proves that the getter hands out the member itself and not a copy.
    EXPECT_EQ(&dev.GetCurrentEnvironmentConfig(), &dev._developmentConfig);
}

// A cache counts as enabled only when the master switch and its own switch are both on.
TEST(NetworkConfigTest, CacheSwitchesFollowTheMasterSwitch) {
    NetworkConfig config;
    EXPECT_TRUE(config.EnableApiResponseCache());
    EXPECT_TRUE(config.EnableImageResourceCache());
    config.SetCacheEnabled(false);
    EXPECT_FALSE(config.EnableApiResponseCache());
    EXPECT_FALSE(config.EnableImageResourceCache());
    // With the master back on, the image cache reads enabled again, and turning off the API cache
    // then leaves it alone.
    config.SetCacheEnabled(true);
    config.SetApiResponseCacheEnabled(false);
    EXPECT_FALSE(config.EnableApiResponseCache());
    EXPECT_TRUE(config.EnableImageResourceCache());
}

// The first row breaks three rules at once, with an empty base, timeout 0 and retries -1, and must
// report only the base. The last row shows that zero retries is valid, unlike a zero timeout.
TEST(NetworkConfigTest, ValidateConfigReportsTheFirstProblemOnly) {
    struct Case {
        std::string base;
        int timeout;
        int retries;
        bool ok;
        std::string message;
    };
    const Case cases[] = {
        {"", 0, -1, false, "基础URL不能为空"},
        {"not a url", 30, 3, false, "基础URL格式无效"},
        {"https://ok.test", 0, 3, false, "请求超时时间必须大于0"},
        {"https://ok.test", 30, -1, false, "重试次数不能为负数"},
        {"https://ok.test", 30, 0, true, ""},
    };
    for (const auto& c : cases) {
        NetworkConfig config;
        config._baseUrl = c.base;
        config._requestTimeoutSeconds = c.timeout;
        config._maxRetryCount = c.retries;
        // Starts non-empty so that the passing row proves the message is cleared on success.
        std::string message = "stale";
        EXPECT_EQ(config.ValidateConfig(message), c.ok) << c.base;
        EXPECT_EQ(message, c.message) << c.base;
    }
}

// A reset covers only some of the fields. Base address, retry count and default headers go back,
// while the entry path and the cache entry limit keep the values set here.
TEST(NetworkConfigTest, ResetToDefaultsLeavesTheUntouchedFields) {
    NetworkConfig config;
    config._baseUrl = "x";
    config._maxRetryCount = 9;
    config._apiEntryUrl = "/other/";
    config._maxCacheEntries = 7;
    config._defaultHeaders.push_back({"A", "b"});
    config.ResetToDefaults();
    EXPECT_EQ(config._baseUrl, NetworkConfig::kDefaultBaseUrl);
    EXPECT_EQ(config._maxRetryCount, 3);
    EXPECT_TRUE(config._defaultHeaders.empty());
    EXPECT_EQ(config._apiEntryUrl, "/other/");
    EXPECT_EQ(config._maxCacheEntries, 7);
}

TEST_F(CrossPromotionTest, ShippedAssetsLoadWithTheirDefaults) {
    // Replaces the temp folder set by the fixture with the committed assets, so both loads below
    // read the real files.
    engine::Resources::SetRoot(PENROAD_ASSETS_DIR);
    auto network = engine::Resources::LoadSettings<NetworkConfig>("Config/NetworkConfig");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->_apiEntryUrl, "/api/zt/data/analysis/");
    EXPECT_EQ(network->RequestTimeoutSeconds(), 30);
    EXPECT_EQ(network->MaxRetryCount(), 3);
    // Sections leave the base absent, so the general (never resolving) placeholder host serves.
    EXPECT_EQ(network->BaseUrl(), NetworkConfig::kDefaultBaseUrl);
    // The default base is joined here without trimming, so the expectation holds only while
    // kDefaultBaseUrl has no trailing slash.
    EXPECT_EQ(network->GetApiBasePath(),
              std::string(NetworkConfig::kDefaultBaseUrl) + "/api/zt/data/analysis");

    auto reward = UI::RewardConfig::Load();
    ASSERT_NE(reward, nullptr);
    std::string message;
    EXPECT_TRUE(reward->ValidateConfig(message)) << message;
    ASSERT_EQ(reward->Items().size(), 1u);
    EXPECT_EQ(reward->Items()[0].RewardAmount(), 500);
    EXPECT_TRUE(engine::Resources::Exists(reward->Items()[0].itemIcon, {".svg", ".png"}));
}

// A string where a number belongs rejects the whole asset; the field does not quietly fall back to
// its default. The log must name the field so that the mistake can be found.
TEST_F(CrossPromotionTest, BrokenNetworkAssetGivesNoneWithAnError) {
    testsupport::WriteFile(TempDir() / "assets" / "Config" / "NetworkConfig.json",
                           R"({"_maxRetryCount": "three"})");
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::LoadSettings<NetworkConfig>("Config/NetworkConfig"), nullptr);
    EXPECT_TRUE(log.Contains("_maxRetryCount"));
}

TEST(RewardConfigTest, ItemNamesTypesAndValidity) {
    using UI::RewardItemConfig;
    using UI::RewardItemType;
    // Values 0 to 7 each have a fixed name; 42 lies outside the enumeration and gets the name for
    // unknown items.
    const std::pair<int, std::string> names[] = {{0, "金币"},     {1, "现金"},       {2, "礼盒"},
                                                 {3, "黄金"},     {4, "生命值"},     {5, "能量"},
                                                 {6, "特殊物品"}, {7, "自定义物品"}, {42, "未知物品"}};
    for (const auto& [type, name] : names) {
        RewardItemConfig item("icon", "1", static_cast<RewardItemType>(type), "");
        EXPECT_EQ(item.GetItemName(), name) << type;
    }
    auto extra = RewardItemConfig::Custom("icon", "5", "Stars", "");
    EXPECT_EQ(extra.GetItemName(), "Stars");
    // Custom name and type are kept in step: leaving the custom type clears the name, and setting
    // a name on the coin below switches its type to Extra.
    extra.SetItemType(RewardItemType::Gold);
    EXPECT_EQ(extra.customItemName, "");
    RewardItemConfig coin("icon", "1");
    coin.SetCustomItemName("Gem");
    EXPECT_EQ(coin.itemType, RewardItemType::Extra);

    EXPECT_TRUE(RewardItemConfig("icon", "1").IsValid());
    EXPECT_FALSE(RewardItemConfig("", "1").IsValid());
    EXPECT_FALSE(RewardItemConfig("icon", "").IsValid());
    // A custom item needs a name as well as an icon and an amount.
    EXPECT_FALSE(RewardItemConfig::Custom("icon", "1", "", "").IsValid());
}

// The whole text must be a number that fits in an int. 2147483647 is the largest accepted; one
// more gives no value, without clamping or wrapping. A leading sign is fine, but a sign alone, a
// leading space, a fraction, a hex prefix or trailing letters are refused, so "12abc" does not
// read as 12.
TEST(RewardConfigTest, AmountTextIsReadAsDecimal32BitInteger) {
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"500", 500},       {"-3", -3},    {"+7", 7},    {"2147483647", 2147483647},
        {"2147483648", {}}, {"12abc", {}}, {"", {}},     {" 5", {}},
        {"1.5", {}},        {"+", {}},     {"0x10", {}},
    };
    for (const auto& [text, amount] : cases)
        EXPECT_EQ(UI::RewardItemConfig("i", text).RewardAmount(), amount) << text;
}

// One configuration is carried through all the steps, so each expected message and count depends
// on the edits before it.
TEST(RewardConfigTest, ValidationAndEditing) {
    engine::LogCapture log;
    UI::RewardConfig config;
    std::string message;
    EXPECT_FALSE(config.ValidateConfig(message));
    EXPECT_EQ(message, "奖励物品配置列表不能为空");
    config.AddSampleReward();  // no icon: the automatic check warns
    EXPECT_TRUE(log.Contains("[RewardConfig] 配置验证警告: 第 1 个奖励物品缺少图标"));
    // With the icon filled in, validation gets past the item and stops at the next problem: sound
    // is on by default but no clip is set.
    config._rewardItemConfigs[0]->itemIcon = "sprites/ui/IconCoin";
    EXPECT_FALSE(config.ValidateConfig(message));
    EXPECT_EQ(message, "启用音效时必须指定音效剪辑");
    config._enableSoundEffect = false;
    EXPECT_TRUE(config.ValidateConfig(message));
    // Adding an empty entry is ignored, so the count stays 1.
    config.AddRewardItem(std::nullopt);
    EXPECT_EQ(config.RewardItemConfigs().size(), 1u);
    // With one item only index 0 exists; -1 and 1 are both out of range and change nothing.
    config.RemoveRewardItemAt(-1);
    config.RemoveRewardItemAt(1);
    EXPECT_EQ(config.RewardItemConfigs().size(), 1u);
    // Written straight into the field, because AddRewardItem would drop the empty entry. Messages
    // count from 1, so index 1 is reported as item 2.
    config._rewardItemConfigs.push_back(std::nullopt);
    EXPECT_FALSE(config.ValidateConfig(message));
    EXPECT_EQ(message, "第 2 个奖励物品配置为空");
    EXPECT_EQ(config.GetValidRewardItemCount(), 1);
    // Takes out the sample item and leaves the empty entry alone in the list.
    config.RemoveRewardItemAt(0);
    EXPECT_EQ(config.RewardItemConfigs().size(), 1u);
    EXPECT_FALSE(config.RewardItemConfigs()[0].has_value());

    // Removing by entry takes the first equal one, leaves the list alone when none is equal.
    const UI::RewardItemConfig coin("sprites/ui/IconCoin", "50");
    // The list grows to empty, 50, 60, 50. Asking to remove 70 matches nothing, so four entries
    // remain.
    config.AddRewardItem(coin);
    config.AddRewardItem(UI::RewardItemConfig("sprites/ui/IconCoin", "60"));
    config.AddRewardItem(coin);
    config.RemoveRewardItem(UI::RewardItemConfig("sprites/ui/IconCoin", "70"));
    EXPECT_EQ(config.RewardItemConfigs().size(), 4u);
    // Drops the first 50, leaving empty, 60, 50. The empty argument on the next line matches the
    // empty entry, which leaves 60, 50.
    config.RemoveRewardItem(coin);
    config.RemoveRewardItem(std::nullopt);
    ASSERT_EQ(config.RewardItemConfigs().size(), 2u);
    EXPECT_EQ(config.RewardItemConfigs()[0]->itemRewardNum, "60");
    EXPECT_EQ(config.RewardItemConfigs()[1], coin);
}

TEST(HttpManagerHelpersTest, CombineUrlAndRequestIds) {
    // When either side is empty the other comes back unchanged, trailing slash included. Slashes
    // are collapsed only where two non-empty parts meet.
    EXPECT_EQ(HttpManager::CombineUrl("", "a/b"), "a/b");
    EXPECT_EQ(HttpManager::CombineUrl("http://h/", ""), "http://h/");
    EXPECT_EQ(HttpManager::CombineUrl("http://h///", "//a/b"), "http://h/a/b");
    std::string id = HttpManager::GenerateRequestId("GET", "areaInfo/appInfo");
    // The same method and path give the same id on every call, and changing either one changes it.
    EXPECT_EQ(id, HttpManager::GenerateRequestId("GET", "areaInfo/appInfo"));
    EXPECT_NE(id, HttpManager::GenerateRequestId("GET", "gameIcon/view"));
    EXPECT_NE(id, HttpManager::GenerateRequestId("POST", "areaInfo/appInfo"));
    ASSERT_EQ(id.rfind("GET_", 0), 0u);
    // std::stoi throws when the text after the four-character prefix is no number or does not fit
    // in an int, and the exception fails the test.
    std::stoi(id.substr(4));  // a signed 32-bit decimal
    // Refusal goes by particular codes and not by the whole 4xx range: 405, 408 and 429 are still
    // retried.
    for (int status : {400, 401, 403, 404})
        EXPECT_FALSE(HttpManager::ShouldRetry(status));
    for (int status : {0, 302, 405, 408, 429, 500, 503})
        EXPECT_TRUE(HttpManager::ShouldRetry(status));
}

TEST(HttpHandlerParseTest, ReportUrlJoinsHostEntryAndPathWithoutDoubledSlashes) {
    EXPECT_EQ(HttpHandler::BuildReportUrl("http://r.test/", "/api/zt/data/analysis/", "report/gameClick"),
              "http://r.test/api/zt/data/analysis/report/gameClick");
    // The port and the base path survive; only the slashes at the joints are merged.
    EXPECT_EQ(HttpHandler::BuildReportUrl("https://r.test:8080/base//", "api", "report/giftGet"),
              "https://r.test:8080/base/api/report/giftGet");
    // Hosts that are not a plain http(s) base are refused rather than sent.
    for (const char* bad : {"", "ftp://r.test", "r.test", "http://", "http:///x", "http://r.test/?q=",
                            "http://r.test/#x", "http://r .test", "http://r.test\n/x", "file:///etc/passwd"})
        EXPECT_EQ(HttpHandler::BuildReportUrl(bad, "/api/", "report/gameClick"), std::nullopt) << bad;
}

// Missing fields take defaults, but a field of the wrong type rejects the whole reply.
TEST(HttpHandlerParseTest, AreaReplyReadingRules) {
    std::string error;
    auto info = HttpHandler::ParseAppHostAndInfo(
        R"({"code":0,"object":{"apiHost":"http://r.test","areaStatus":1,"appInfoList":[)"
        R"({"id":3,"appName":"A","appStatus":true,"pkgName":"com.a"},{"pkgName":"com.b"}]}})",
        &error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->apiHost, "http://r.test");
    EXPECT_EQ(info->areaStatus, 1);
    ASSERT_EQ(info->appInfoList.size(), 2u);
    EXPECT_EQ(info->appInfoList[0].id, 3);
    EXPECT_TRUE(info->appInfoList[0].appStatus);
    // The second entry carries only pkgName, so its id reads 0 and its status false.
    EXPECT_EQ(info->appInfoList[1].id, 0);
    EXPECT_FALSE(info->appInfoList[1].appStatus);

    auto bare = HttpHandler::ParseAppHostAndInfo(R"({"object":{}})", &error);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->areaStatus, 0);
    EXPECT_TRUE(bare->appInfoList.empty());

    // Covers text that is not JSON, a root that is not an object, a missing or wrongly typed
    // object member, and bad fields inside it. The numbers 1.5 and 1e20 fail because areaStatus
    // must be a whole number in range, and the string "false" is not converted to a boolean.
    const char* broken[] = {
        "not json",
        "[1,2]",
        R"({"code":0})",
        R"({"object":null})",
        R"({"object":"text"})",
        R"({"object":{"areaStatus":"0"}})",
        R"({"object":{"areaStatus":1.5}})",
        R"({"object":{"areaStatus":1e20}})",
        R"({"object":{"apiHost":5}})",
        R"({"object":{"appInfoList":{}}})",
        R"({"object":{"appInfoList":[1]}})",
        R"({"object":{"appInfoList":[{"appStatus":"false"}]}})",
    };
    for (const char* text : broken) {
        // Cleared on each pass, so a message left by the previous text cannot satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(HttpHandler::ParseAppHostAndInfo(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The list may come as an array or as an object whose member values are the games; the member
// names are not used.
TEST(HttpHandlerParseTest, GameListReadsArraysAndObjectMembersInOrder) {
    std::string error;
    auto list = HttpHandler::ParseGameList(
        R"({"object":[{"gameName":"A","gameIcon":"i/a.png","gamePkgName":"com.a","gameUrl":"https://a.test",)"
        R"("recommendStatus":true},{"gameName":"B","gamePkgName":"com.b"}]})",
        &error);
    ASSERT_TRUE(list) << error;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_TRUE((*list)[0].recommendStatus);
    EXPECT_EQ((*list)[0].gameUrl, "https://a.test");
    EXPECT_FALSE((*list)[1].recommendStatus);
    EXPECT_EQ((*list)[1].gameUrl, "");

    auto members =
        HttpHandler::ParseGameList(R"({"object":{"z":{"gameName":"Z"},"a":{"gameName":"A"}}})", &error);
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 2u);
    // "z" is written before "a" and must stay first, so the parser has to keep document order and
    // not sort by key.
    EXPECT_EQ((*members)[0].gameName, "Z");

    // A single malformed entry rejects the whole list; it is not skipped.
    for (const char* text : {"{", R"({"object":5})", R"({})", R"({"object":[{"gameName":1}]})",
                             R"({"object":[{"recommendStatus":1}]})", R"({"object":["x"]})"})
        EXPECT_FALSE(HttpHandler::ParseGameList(text, &error)) << text;

    // The path comes back exactly as sent, with no host added.
    EXPECT_EQ(HttpHandler::ParseIconPath(R"({"object":"icons/e.png"})", &error), "icons/e.png");
    for (const char* text : {"", R"({"object":null})", R"({"object":3})", R"({})"})
        EXPECT_EQ(HttpHandler::ParseIconPath(text, &error), std::nullopt) << text;
}

TEST(ResponseCacheTest, FreshStaleAndPruning) {
    using Clock = CrossPromotion::Utils::Clock;
    auto now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
    // The lambda reads now by reference, so advancing the variable moves the cache's clock without
    // any waiting.
    Clock::SetForTests([&] { return now; });

    ResponseCache cache;
    // The last two arguments are the entry limit and the age limit in hours.
    cache.StoreText("a", "A", 100, 24);
    now += std::chrono::hours(24);
    ASSERT_NE(cache.TryGet("a", 24), nullptr);  // exactly the age limit: still served
    now += std::chrono::seconds(1);
    EXPECT_EQ(cache.TryGet("a", 24), nullptr);  // stale: removed
    EXPECT_FALSE(cache.Contains("a"));

    // 100 old entries, then 1 fresh at the limit: nothing is pruned while none is stale.
    for (int i = 0; i < 100; ++i)
        cache.StoreText("old" + std::to_string(i), "x", 100, 24);
    now += std::chrono::hours(1);
    // The cache already holds its limit of 100, but those entries are one hour old, so nothing can
    // be pruned and the count goes to 101. The limit therefore triggers cleaning and is no hard
    // cap.
    cache.StoreBytes("fresh", "bytes", 100, 24);
    EXPECT_EQ(cache.Count(), 101u);
    now += std::chrono::hours(24);  // the 100 are now stale, "fresh" is exactly 24 h old
    // The old entries are now 25 hours old and are dropped. "fresh" sits exactly on the 24-hour
    // limit and stays, which together with "newest" makes two.
    cache.StoreText("newest", "y", 100, 24);
    EXPECT_EQ(cache.Count(), 2u);
    EXPECT_TRUE(cache.Contains("fresh"));
    EXPECT_TRUE(cache.Contains("newest"));
    // Text and byte entries share one total but are also counted apart: "newest" is the text,
    // "fresh" the bytes.
    EXPECT_EQ(cache.TextCount(), 1u);
    EXPECT_EQ(cache.BytesCount(), 1u);

    // An absurd age limit from the asset does not overflow the comparison.
    ASSERT_NE(cache.TryGet("newest", 2147483647), nullptr);
    // The installed clock refers to the local now, so it must be removed before the test returns.
    Clock::SetForTests({});
}

}  // namespace
