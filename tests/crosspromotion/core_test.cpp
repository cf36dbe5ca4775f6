// Singleton bases, store links, the daily archive and the install watches (no network: the API host is
// empty, so the start-up query fails before any I/O).
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "CrossPromotionFixture.h"
#include "crosspromotion/Archive/ArchiveManager.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/CrossPromotionComponents.h"
#include "crosspromotion/Network/HttpHandler.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/Utils/AndroidUtils.h"
#include "crosspromotion/Utils/UtilsManager.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "engine/settings/Settings.h"
#include "platform/Platform.h"

namespace {

using namespace CrossPromotion;
using Archive::ArchiveManager;
using Core::CrossPromotionCore;
using cp_test::CrossPromotionTest;
using Network::HttpHandler;
using Network::HttpManager;

// ---- singleton bases ----

TEST_F(CrossPromotionTest, InstanceCreatesOneKeptObjectWithTheHandlerBeside) {
    // The config is written before the first Instance() call, because the new manager is expected
    // to hold a config with a retry count of 0 right away.
    WriteOfflineConfig();
    HttpManager* manager = HttpManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), "(singleton) CrossPromotion.Network.HttpManager");
    EXPECT_NE(manager->GetComponent<HttpHandler>(), nullptr);
    // A repeated call must hand back the same pointer. The count further down also catches a
    // duplicate object that was created but not returned.
    EXPECT_EQ(HttpManager::Instance(), manager);
    // The handler's own singleton lookup has to find the component beside the manager instead of
    // building a second object for itself.
    EXPECT_EQ(HttpHandler::Instance(), manager->GetComponent<HttpHandler>());
    EXPECT_EQ(engine::FindObjectsOfType<HttpManager>().size(), 1u);
    ASSERT_NE(manager->Config(), nullptr);
    EXPECT_EQ(manager->Config()->MaxRetryCount(), 0);
}

TEST_F(CrossPromotionTest, InstancePrefersTheFirstSceneObjectAndReplacesADestroyedOne) {
    // Both objects exist before Instance() is called for the first time, so the lookup has a real
    // choice and must take the one created first.
    auto* first = engine::Object::Create("placed")->AddComponent<ArchiveManager>();
    engine::Object::Create("second")->AddComponent<ArchiveManager>();
    EXPECT_EQ(ArchiveManager::Instance(), first);
    EXPECT_EQ(ArchiveManager::Instance(), first);
    // Still two: the lookup neither created a third object nor removed the one it passed over.
    EXPECT_EQ(engine::FindObjectsOfType<ArchiveManager>().size(), 2u);

    EXPECT_FALSE(ArchiveManager::IsDestroy());
    // DestroyImmediate takes effect before it returns, so the flag can be read on the next line.
    // The pointer first must not be used from here on.
    engine::DestroyImmediate(&first->gameObject());
    EXPECT_TRUE(ArchiveManager::IsDestroy());
    // With the chosen object gone, the next call looks again and adopts the remaining scene
    // object. Its name is "second", not a "(singleton) ..." name, which shows that nothing new was
    // created.
    ArchiveManager* next = ArchiveManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "second");

    // The HTTP client's own destruction step leaves its type's flag alone.
    WriteOfflineConfig();
    engine::DestroyImmediate(&HttpManager::Instance()->gameObject());
    EXPECT_FALSE(HttpManager::IsDestroy());
    // The only manager was just destroyed, so this call has to build a new one instead of
    // returning null.
    EXPECT_NE(HttpManager::Instance(), nullptr);
}

TEST_F(CrossPromotionTest, RegisterComponentsListsThePackageTypes) {
    // The registry is searched by short type names without namespaces, the same form a placed
    // object uses in the "type" field of its JSON.
    CrossPromotion::RegisterComponents(engine::Registry::Get());
    for (const char* name :
         {"HttpManager", "HttpHandler", "CrossPromotionCore", "ArchiveManager", "UtilsManager"})
        EXPECT_NE(engine::Registry::Get().Find(name), nullptr) << name;
}

// ---- store links ----

TEST_F(CrossPromotionTest, StoreLinksOpenWhatTheyShouldAndRefuseForgedPackageIds) {
    // The stub only reports success. What the tests compare is the list that OpenedUrls() keeps.
    engine::Application::SetUrlOpener([](const std::string&) { return true; });  // no xdg-open in tests
    Utils::UtilsManager::OpenOutSideMarketUrl("com.example.game_2");
    // An empty package id is not refused: it yields a link that ends in "id=".
    Utils::UtilsManager::OpenOutSideMarketUrl("");
    Utils::UtilsManager::OpenOutSideWebURL("https://example.test/page?a=1");
    // Capturing starts after the accepted links, so the two warnings expected below belong to the
    // two refused package ids.
    engine::LogCapture log;
    // An ampersand would start a second query parameter in the market link, and the line break in
    // the next id would split it, so neither id may reach the opener.
    Utils::UtilsManager::OpenOutSideMarketUrl("com.x&referrer=evil");
    Utils::UtilsManager::OpenOutSideMarketUrl("com.x\n--flag");
    Utils::UtilsManager::OpenOutSideWebURL("file:///etc/passwd");
    // Comparing the whole list checks the order of the accepted links and also that none of the
    // three refused calls left an entry.
    EXPECT_EQ(engine::Application::OpenedUrls(),
              (std::vector<std::string>{"market://details?id=com.example.game_2",
                                        "market://details?id=", "https://example.test/page?a=1"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[CrossPromotion] 包名无效"), 2);
}

// ---- installed-app query ----

TEST_F(CrossPromotionTest, QueryPackageAsksTheJavaSideAndFailsSafely) {
    EXPECT_FALSE(Utils::AndroidUtils::QueryPackage("com.other.game"));
    platform::Platform::SetPackageInstalled("com.other.game", true);
    EXPECT_TRUE(Utils::AndroidUtils::QueryPackage("com.other.game"));

    // The Java class now fails on use. The package that answered true a moment ago must answer
    // false, with one error line and no exception reaching the caller.
    platform::Platform::Configure(
        engine::Json::parse(R"({"javaFaults":[{"class":"com.custom.rvAds.Utils"}]})"));
    engine::LogCapture log;
    EXPECT_FALSE(Utils::AndroidUtils::QueryPackage("com.other.game"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[AndroidUtils] 检查应用安装状态失败: "), 1);
}

// ---- daily archive ----

class ArchiveTest : public CrossPromotionTest {
protected:
    // The clock reads now_ at each call, so a test moves time simply by assigning to it. The
    // lambda captures this and must not be called once the fixture is gone.
    void SetUp() override {
        CrossPromotionTest::SetUp();
        Utils::Clock::SetForTests([this] { return now_; });
        // The last day of the year is chosen so that the next day changes day, month and year
        // together, which exposes a comparison that looks at only one of them.
        now_ = LocalTime(2026, 12, 31, 10, 0);
    }
    // A local wall-clock instant (the archive compares local calendar dates).
    static std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour,
                                                           int minute) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // A negative value lets mktime work out whether daylight saving applies. A fixed 0 would
        // shift dates in summer time by an hour.
        tm.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    // Whole seconds since the epoch, the unit in which archiveTime is stored.
    static int64_t Unix(std::chrono::system_clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
    }
    // Plants a record as if an earlier run had left it. Save has to come before the reset, which
    // drops the values held in memory, so that the next reader loads the text from the file.
    void Store(const std::string& text) {
        engine::Settings::SetString("archive_data", text);
        engine::Settings::Save();
        engine::Settings::ResetForTests();
    }
    // What a new run reads back from the settings file.
    std::string StoredAfterReload() {
        // Without this reset, a value that was set but never saved would be read from memory and
        // the test would pass wrongly.
        engine::Settings::ResetForTests();
        return engine::Settings::GetString("archive_data");
    }
    // A fresh manager, as on the next run.
    ArchiveManager* NewRun() {
        // A live manager would be returned by Instance() with its list still in memory, and
        // nothing would be loaded. So every manager goes first, then the cached settings, and only
        // then is a new one created.
        for (auto* m : engine::FindObjectsOfType<ArchiveManager>())
            engine::DestroyImmediate(&m->gameObject());
        engine::Settings::ResetForTests();
        return ArchiveManager::Instance();
    }

    std::chrono::system_clock::time_point now_;
};

TEST_F(ArchiveTest, FirstCreationWritesAnEmptyRecordAtOnce) {
    // The result is not needed: creating the manager is enough to write the record, with the
    // current time and an empty list.
    ArchiveManager::Instance();
    EXPECT_EQ(StoredAfterReload(),
              R"({"archiveTime":)" + std::to_string(Unix(now_)) + R"(,"dailyAlreadyPromotionList":[]})");
}

TEST_F(ArchiveTest, AddQueryAndDuplicates) {
    auto* archive = ArchiveManager::Instance();
    now_ += std::chrono::minutes(5);
    archive->AddGameAlreadyPromotion("com.a");
    archive->AddGameAlreadyPromotion("com.b");
    // The second add is the last one that changes the list, so this is the time the stored record
    // must carry.
    int64_t savedAt = Unix(now_);
    // The clock moves on so that a needless save would show: a duplicate or empty id that
    // triggered one would raise archiveTime by 300 seconds.
    now_ += std::chrono::minutes(5);
    archive->AddGameAlreadyPromotion("com.a");  // no change, no save
    archive->AddGameAlreadyPromotion("");
    EXPECT_TRUE(archive->IsGameAlreadyPromotion("com.a"));
    // Package names are compared with case, and the empty name added above was not recorded.
    EXPECT_FALSE(archive->IsGameAlreadyPromotion("COM.A"));
    EXPECT_FALSE(archive->IsGameAlreadyPromotion(""));
    EXPECT_EQ(StoredAfterReload(), R"({"archiveTime":)" + std::to_string(savedAt) +
                                       R"(,"dailyAlreadyPromotionList":["com.a","com.b"]})");
}

TEST_F(ArchiveTest, DailyResetOnlyWhenTheStoredLocalDateIsEarlier) {
    struct Case {
        std::chrono::system_clock::time_point stored;
        bool kept;
    };
    // The time is 31 December 2026, 10:00. Yesterday 23:00 is only 11 hours back, so a rule based
    // on 24 elapsed hours would wrongly keep it, and the last row catches a rule that compares
    // only the day of the month.
    const Case cases[] = {
        {LocalTime(2026, 12, 30, 23, 0), false},  // yesterday 23:00 local
        {LocalTime(2026, 12, 31, 0, 1), true},    // earlier today
        {LocalTime(2027, 1, 1, 9, 0), true},      // clock set back: stored date is later
        {LocalTime(2025, 12, 31, 10, 0), false},  // a year ago, same day of month
    };
    for (const auto& c : cases) {
        Store(R"({"archiveTime":)" + std::to_string(Unix(c.stored)) +
              R"(,"dailyAlreadyPromotionList":["com.a"]})");
        auto* archive = NewRun();
        EXPECT_EQ(archive->IsGameAlreadyPromotion("com.a"), c.kept) << Unix(c.stored);
        // A reset is written back during loading, so the file already holds the emptied record
        // before anything is added.
        if (!c.kept) {
            EXPECT_EQ(StoredAfterReload(), R"({"archiveTime":)" + std::to_string(Unix(now_)) +
                                               R"(,"dailyAlreadyPromotionList":[]})");
        }
    }
}

TEST_F(ArchiveTest, RewardBeforeMidnightAndPauseAfterKeepsTheGameRewardedTheNextDay) {
    // The game is added at 23:50 on the 30th, and the pause 20 minutes later saves the list again
    // with a time on the 31st. The run at 18:00 therefore sees a record from its own day. Without
    // that save, the stored date would be the 30th and the list would be cleared.
    now_ = LocalTime(2026, 12, 30, 23, 50);
    ArchiveManager::Instance()->AddGameAlreadyPromotion("com.a");
    now_ = LocalTime(2026, 12, 31, 0, 10);
    engine::Engine::SetPaused(true);  // the pause stamps the new day
    engine::Engine::SetPaused(false);
    now_ = LocalTime(2026, 12, 31, 18, 0);
    EXPECT_TRUE(NewRun()->IsGameAlreadyPromotion("com.a"));

    // The running manager keeps its list past midnight; only a new run checks the day.
    now_ = LocalTime(2027, 1, 1, 8, 0);
    // This is still the manager that the last NewRun() made. The stored date is 31 December, so
    // the run created on the next line finds an earlier day and starts empty.
    EXPECT_TRUE(ArchiveManager::Instance()->IsGameAlreadyPromotion("com.a"));
    EXPECT_FALSE(NewRun()->IsGameAlreadyPromotion("com.a"));
}

TEST_F(ArchiveTest, QuitSavesAndUnreadableDataStartsAFreshRecord) {
    ArchiveManager::Instance()->AddGameAlreadyPromotion("com.a");
    // The 30 minutes separate the save made on quitting from the one made by the add, so the
    // stored time tells which of them wrote last.
    now_ += std::chrono::minutes(30);
    engine::Engine::Shutdown();
    EXPECT_EQ(StoredAfterReload(), R"({"archiveTime":)" + std::to_string(Unix(now_)) +
                                       R"(,"dailyAlreadyPromotionList":["com.a"]})");
    engine::Engine::ResetForTests();

    // The samples cover broken syntax, a time of the wrong type, a null list, a list element of
    // the wrong type and a root that is not an object.
    for (const char* broken : {"{not json", R"({"archiveTime":"x"})", R"({"dailyAlreadyPromotionList":null})",
                               R"({"dailyAlreadyPromotionList":[1]})", "[]"}) {
        Store(broken);
        engine::LogCapture log;
        auto* archive = NewRun();
        EXPECT_TRUE(log.Contains("[CrossPromotion] 存档数据无法读取")) << broken;
        // The bad text is replaced during loading, so the next run does not meet it again.
        EXPECT_EQ(StoredAfterReload(),
                  R"({"archiveTime":)" + std::to_string(Unix(now_)) + R"(,"dailyAlreadyPromotionList":[]})")
            << broken;
        // The fresh record works: the once-a-day guard is back.
        archive->AddGameAlreadyPromotion("com.b");
        EXPECT_TRUE(archive->IsGameAlreadyPromotion("com.b")) << broken;
    }
}

TEST_F(ArchiveTest, ClearArchiveDataEmptiesAndStamps) {
    auto* archive = ArchiveManager::Instance();
    archive->AddGameAlreadyPromotion("com.a");
    now_ += std::chrono::hours(1);
    archive->ClearArchiveData();
    EXPECT_FALSE(archive->IsGameAlreadyPromotion("com.a"));
    // Clearing also stamps the record with the present time, here one hour after the add.
    EXPECT_EQ(archive->Data()->archiveTime, Unix(now_));
}

// ---- install watches ----

class InstallWatchTest : public CrossPromotionTest {
protected:
    // The offline config must exist before the core is created. The single frame gets the start-up
    // query out of the way, so later frames only serve the watches.
    void SetUp() override {
        CrossPromotionTest::SetUp();
        WriteOfflineConfig();
        core_ = CrossPromotionCore::Instance();
        RunFrames(1);  // start: the area query fails at once (no API host)
    }
    // The callback keeps a reference to the vector, so the vector must outlive every frame in
    // which the watch may still fire.
    std::function<void(bool)> Recorder(std::vector<bool>& into) {
        return [&into](bool installed) { into.push_back(installed); };
    }

    // The engine object owns the core, so this pointer is dead once that object is destroyed.
    CrossPromotionCore* core_ = nullptr;
};

TEST_F(InstallWatchTest, AFailedAreaQueryLeavesTheGatesClosed) {
    // A failed query still counts as done. Done therefore says nothing about the outcome, and
    // callers have to ask the two gates.
    EXPECT_TRUE(core_->AreaQueryDone());
    EXPECT_FALSE(core_->CanReport());
    EXPECT_FALSE(core_->CanShow());
    EXPECT_EQ(core_->ReportDomain(), "");
    EXPECT_EQ(core_->Uid(), engine::Application::deviceUniqueIdentifier());
    EXPECT_EQ(core_->gameObject().name(), "(singleton) CrossPromotion.Core.CrossPromotionCore");
}

TEST_F(InstallWatchTest, NotInstalledThenInstalledWhileWatched) {
    std::vector<bool> seen;
    engine::LogCapture log;
    // A request queues a forced check, which delivers the state even when nothing has changed. The
    // ticks that follow deliver only a change, and the log wording differs: the line at 282 names
    // the click and the later one names the polling.
    core_->AddFindTargetGameInstallStatusTask("com.other.game", Recorder(seen));
    EXPECT_TRUE(seen.empty());  // the forced check runs at the next per-frame step
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("[CrossPromotion] 点击触发游戏 com.other.game 安装状态回调: 未安装"));
    RunSeconds(3.0);
    EXPECT_EQ(seen, std::vector<bool>{false});  // unchanged state: no more deliveries

    platform::Platform::SetPackageInstalled("com.other.game", true);
    // Ticks are one second apart, so 1.05 s leaves room for exactly one.
    RunSeconds(1.05);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(log.Contains("[CrossPromotion] 轮询触发游戏 com.other.game 安装状态回调: 已安装"));
    EXPECT_TRUE(log.Contains("[CrossPromotion] 检测到游戏 com.other.game 已安装，移除轮询任务"));
    EXPECT_FALSE(core_->IsWatching("com.other.game"));
    RunSeconds(2.0);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InstallWatchTest, AlreadyInstalledIsDeliveredOnceAndDropped) {
    platform::Platform::EditConfig(
        [](platform::PlatformConfig& c) { c.installedPackages = {"com.other.game"}; });
    std::vector<bool> seen;
    core_->AddFindTargetGameInstallStatusTask("com.other.game", Recorder(seen));
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<bool>{true});
    // The forced check alone removes the watch when the game is already there, with no need to
    // wait for a tick.
    EXPECT_FALSE(core_->IsWatching("com.other.game"));
}

TEST_F(InstallWatchTest, RepeatedRequestsRefreshAndBothForcedChecksDeliver) {
    std::vector<bool> first;
    std::vector<bool> second;
    engine::LogCapture log;
    // Three requests before the first frame queue three forced checks. Each one uses the callback
    // that is current when it runs, so the second recorder gets all three deliveries and the first
    // gets none.
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(first));
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(second));  // replaces the callback
    core_->AddFindTargetGameInstallStatusTask("com.g", nullptr);           // keeps it
    EXPECT_TRUE(log.Contains("[CrossPromotion] 游戏包名 com.g 已在轮询列表中，刷新轮询时间"));
    EXPECT_TRUE(log.Contains("[CrossPromotion] 添加游戏包名 com.g 到轮询列表, 当前轮询列表数量: 1"));
    RunFrames(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<bool>{false, false, false}));

    core_->AddFindTargetGameInstallStatusTask("", Recorder(first));
    EXPECT_TRUE(log.Contains("[CrossPromotion] 添加轮询任务失败: 游戏包名为空"));
    // The empty name was refused, and the three requests for one package still share a single
    // entry.
    EXPECT_EQ(core_->WatchCount(), 1u);
}

TEST_F(InstallWatchTest, WatchWithoutCallbackGetsItsFirstDeliveryFromALaterForcedCheck) {
    // The ticks of these two seconds have nobody to deliver to. The later request keeps the watch,
    // adds the callback and queues a new forced check, which reports the unchanged state.
    core_->AddFindTargetGameInstallStatusTask("com.g", nullptr);
    RunSeconds(2.0);
    EXPECT_TRUE(core_->IsWatching("com.g"));
    std::vector<bool> seen;
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(seen));
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(InstallWatchTest, WatchIsDroppedAfterTheRealTimeTimeout) {
    std::vector<bool> seen;
    engine::LogCapture log;
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(seen));
    // 299 s is just inside the limit and 301 s is past it. The timeout itself delivers nothing, so
    // the recorder still holds only its first value.
    RunSeconds(299.0);
    EXPECT_TRUE(core_->IsWatching("com.g"));
    RunSeconds(2.0);
    EXPECT_FALSE(core_->IsWatching("com.g"));
    EXPECT_EQ(log.Count("[CrossPromotion] 游戏包名 com.g 轮询超时，移除轮询任务"), 1);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(InstallWatchTest, ScaledTicksHoldAtTimeScaleZeroButTheTimeoutClockRuns) {
    std::vector<bool> seen;
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(seen));
    // The forced check has to run before time is frozen, so that false is already recorded when
    // the package becomes installed.
    RunFrames(1);
    engine::Time::SetTimeScale(0);
    platform::Platform::SetPackageInstalled("com.g", true);
    RunSeconds(5.0);
    EXPECT_EQ(seen, std::vector<bool>{false});  // no tick while the game is frozen
    // Together with the 5 s above, 305 s of real time pass while scaled time stands still.
    RunSeconds(300.0);
    engine::Time::SetTimeScale(1);
    RunSeconds(1.05);
    // Back after more than 300 s of real time: the first tick drops the watch before any check.
    EXPECT_FALSE(core_->IsWatching("com.g"));
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(InstallWatchTest, CallbackFailuresAndRemovalInsideTheCallbackAreSafe) {
    platform::Platform::SetPackageInstalled("com.g", true);
    engine::LogCapture log;
    // The callback throws while its game is found installed. The error is logged, the watch is
    // still removed, and the second watch gets its turn in the same frame.
    core_->AddFindTargetGameInstallStatusTask("com.g", [](bool) { throw std::runtime_error("boom"); });
    int calls = 0;
    core_->AddFindTargetGameInstallStatusTask("com.h", [&](bool) {
        ++calls;
        // Removing the entry from inside its own callback means the checking code must not rely on
        // that entry once the callback returns.
        core_->RemoveFindTargetGameInstallStatusTask("com.h");
    });
    RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[CrossPromotion] 调用游戏 com.g 安装回调时发生错误: boom"),
              1);
    EXPECT_FALSE(core_->IsWatching("com.g"));  // still dropped once found installed
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(core_->IsWatching("com.h"));
}

TEST_F(InstallWatchTest, DisableStopsTicksAndEnableStartsAFreshRoutine) {
    std::vector<bool> seen;
    core_->AddFindTargetGameInstallStatusTask("com.g", Recorder(seen));
    RunFrames(1);
    // Disabling stops the ticks but keeps the watch. Enabling starts with a full one-second wait:
    // nothing at 0.9 s, a delivery by 1.1 s.
    core_->SetEnabled(false);
    platform::Platform::SetPackageInstalled("com.g", true);
    RunSeconds(3.0);
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(core_->IsWatching("com.g"));
    core_->SetEnabled(true);
    RunSeconds(0.9);
    EXPECT_EQ(seen, std::vector<bool>{false});  // first tick 1 s after re-enabling
    RunSeconds(0.2);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(InstallWatchTest, ActionsQueuedByActionsRunInTheSamePass) {
    std::vector<int> order;
    // The first action queues the third while the queue is being worked through. The second is
    // already waiting, which gives the order 1, 2, 3 within one frame, and the null action is
    // skipped.
    core_->EnqueueMainThreadAction([&] {
        order.push_back(1);
        core_->EnqueueMainThreadAction([&] { order.push_back(3); });
    });
    core_->EnqueueMainThreadAction([&] { order.push_back(2); });
    core_->EnqueueMainThreadAction(nullptr);
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(InstallWatchTest, DestroyClearsWatchesAndRewardEventCarriesItems) {
    std::vector<UI::RewardItemConfig> got;
    core_->OnGetReward += [&](std::vector<UI::RewardItemConfig> items) { got = std::move(items); };
    // The amount is handed over as text and read back as the number 500.
    core_->OnGetReward.Invoke({UI::RewardItemConfig("sprites/ui/IconCoin", "500")});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].RewardAmount(), 500);

    core_->AddFindTargetGameInstallStatusTask("com.g", nullptr);
    engine::LogCapture log;
    engine::DestroyImmediate(&core_->gameObject());
    EXPECT_TRUE(log.Contains("[CrossPromotion] 清理轮询数据完成"));
    EXPECT_TRUE(CrossPromotionCore::IsDestroy());
}

}  // namespace

namespace {

TEST_F(CrossPromotionTest, AScenePlacedClientUsesTheAssetItNames) {
    CrossPromotion::RegisterComponents(engine::Registry::Get());
    // The default asset says 1 retry and the named one says 7, so the count read below tells which
    // asset the placed client loaded.
    WriteNetworkConfig({{"_maxRetryCount", 1}});
    testsupport::WriteFile(TempDir() / "assets" / "Config" / "OtherNetwork.json", R"({"_maxRetryCount": 7})");
    testsupport::WriteFile(
        TempDir() / "assets" / "placed.json",
        R"({"name": "Net", "components": [{"type": "HttpManager", "networkConfig": "Config/OtherNetwork"}]})");
    engine::LogCapture log;
    engine::Object* placed = engine::Resources::Instantiate("placed");
    ASSERT_NE(placed, nullptr);
    HttpManager* manager = HttpManager::Instance();
    EXPECT_EQ(&manager->gameObject(), placed);
    ASSERT_NE(manager->Config(), nullptr);
    EXPECT_EQ(manager->Config()->MaxRetryCount(), 7);
    // The placed JSON lists only the manager, so the handler was added beside it by the code.
    EXPECT_NE(placed->GetComponent<HttpHandler>(), nullptr);
    EXPECT_FALSE(log.Contains("NetworkConfig未设置"));
}

}  // namespace
