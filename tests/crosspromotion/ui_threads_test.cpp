// The package's UI played like a player plays it, on the real templates, against a cpp-httplib server on
// 127.0.0.1: entry points and the area gate, panels from templates, the list and its minute refresh, the play
// press with the store link and the install watch, and the once-a-day reward with its report. Replies arrive
// through the engine's network thread.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CpServer.h"
#include "CrossPromotionUiFixture.h"
#include "crosspromotion/Archive/ArchiveManager.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/Network/HttpManager.h"
#include "crosspromotion/UI/DisplayItem/GameItem.h"
#include "crosspromotion/UI/IconEntry/IconEntry.h"
#include "crosspromotion/UI/UIManager.h"
#include "crosspromotion/UI/UIPanel/BaseShowPanel.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "crosspromotion/UI/UIPanel/SlideListAppPanel.h"
#include "crosspromotion/Utils/Clock.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "platform/Platform.h"

namespace {

using namespace std::chrono_literals;
using namespace CrossPromotion;
using Archive::ArchiveManager;
using Core::CrossPromotionCore;
using cp_test::CpServer;
using CrossPromotion::UI::BaseShowPanel;
using CrossPromotion::UI::GameItem;
using CrossPromotion::UI::GetRewardPanel;
using CrossPromotion::UI::UIManager;

const std::string kApi = "/api/zt/data/analysis/";
// The leading /rep comes from the apiHost that ServeArea puts into the area reply. A report seen
// under this path therefore went to the host named by the area query, not to the configured
// baseUrl.
const std::string kReport = "/rep/api/zt/data/analysis/report/";

// Alpha: recommended, store link. Beta: not recommended, no icon on the server. Gamma: its own web link.
const char* kGames = R"({"object":[
  {"gameName":"Alpha","gameIcon":"icons/a.png","gamePkgName":"com.alpha","gameUrl":"","recommendStatus":true},
  {"gameName":"Beta","gameIcon":"icons/missing.png","gamePkgName":"com.beta","gameUrl":"","recommendStatus":false},
  {"gameName":"Gamma","gameIcon":"icons/a.png","gamePkgName":"com.gamma","gameUrl":"https://games.example/gamma",
   "recommendStatus":false}]})";

// Fixture for tests that drive the whole package. A test first serves its replies, then calls
// StartUi, which waits for the area query, then OpenList, which waits for the items. After that it
// taps real objects and reads the results from the panels, the log and the requests the server has
// seen. Replies need frames to arrive, so checks that depend on the network go through RunUntil.
class CpUiTest : public cp_test::CrossPromotionUiTest {
protected:
    void SetUp() override {
        // Client and server share this process. Writing to a socket the other side has closed
        // raises SIGPIPE, which ends the process by default; ignored, it becomes a plain write
        // error.
        std::signal(SIGPIPE, SIG_IGN);
        CrossPromotionUiTest::SetUp();
        Configure({});
        KeepUrls();
        // The 48 x 32 size is what later checks look for to tell the downloaded icon from a
        // template's own picture.
        server_.On("GET /res/icons/a.png",
                   [png = PngBytes(48, 32)](const httplib::Request&, httplib::Response& res) {
                       res.set_content(png, "image/png");
                   });
    }
    void TearDown() override {
        // Requests still under way are given up to 5 s to finish while the server is alive, since
        // server_ is destroyed only after TearDown. The deadline keeps a stuck request from
        // hanging the run.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (engine::http::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        CrossPromotionUiTest::TearDown();
    }

    // Writes the network settings with the server's address in them; tests call it again before
    // StartUi to change a setting. Keys in extra replace the base value as a whole, with no deep
    // merge: an extra "_productionConfig" would have to bring both URLs itself.
    void Configure(const engine::Json& extra) {
        engine::Json config = {{"_requestTimeoutSeconds", 5},
                               {"_connectTimeoutSeconds", 2},
                               {"_maxRetryCount", 1},
                               {"_retryDelaySeconds", 0.05},
                               {"_productionConfig",
                                {{"baseUrl", server_.Base()}, {"resourceBaseUrl", server_.Base() + "/res"}}}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            config[it.key()] = it.value();
        WriteNetworkConfig(config);
    }
    // The store opener of the desktop: links are kept, nothing is started.
    void KeepUrls() {
        // Returning true tells the caller that the link was opened, so the press goes on as it
        // would after a real store launch. The tests read the links back from
        // Application::OpenedUrls.
        engine::Application::SetUrlOpener([](const std::string&) { return true; });
    }
    // Answers the area query. As the entry point cases show, areaStatus 0 shows the entries and 2
    // hides them, while 1 shows them but sends no reports. An ownAppStatus of true switches the
    // promotion off for this app, so the defaults describe an app that may show it.
    void ServeArea(int areaStatus, bool ownAppStatus = false, bool ownAppListed = true) {
        engine::Json apps = engine::Json::array();
        // Another app stands first, so the app's own entry has to be found by its pkgName and not
        // by its position. It also keeps the list filled when the own entry is left out.
        apps.push_back({{"id", 1}, {"appName", "Other"}, {"appStatus", false}, {"pkgName", "com.other"}});
        if (ownAppListed)
            apps.push_back({{"id", 2},
                            {"appName", "Pen Road"},
                            {"appStatus", ownAppStatus},
                            {"pkgName", "com.penroad.game"}});
        engine::Json reply = {
            {"object",
             {{"apiHost", server_.Base() + "/rep/"}, {"areaStatus", areaStatus}, {"appInfoList", apps}}}};
        server_.Json("GET " + kApi + "areaInfo/appInfo", engine::Dump(reply));
    }
    // May be called again in the middle of a test: the new body replaces the old one, and the next
    // list request gets it.
    void ServeGames(const std::string& body = kGames) { server_.Json("GET " + kApi + "gameInfo/list", body); }
    void ServeReports() {
        server_.Json("POST " + kReport + "gameClick", R"({"object":null})");
        server_.Json("POST " + kReport + "giftGet", R"({"object":null})");
    }
    // A fresh run of the app on the same data folder: the engine, the settings store and the event system
    // anew.
    void NewRun() {
        // Objects, panels and OnGetReward subscriptions taken before this call belong to the old
        // run and must be fetched or made again. The data folder, the server with its routes and a
        // clock set through Utils::Clock carry over, which is what lets a test look at a later
        // day.
        engine::Engine::ResetForTests();
        engine::Settings::ResetForTests();
        engine::Input::ResetForTests();
        engine::Object::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        KeepUrls();
    }
    // The package's canvas and the core after its area query, as the game scene starts them.
    engine::Object* StartUi() {
        engine::Object* ui = MakeUi();
        auto* core = CrossPromotionCore::Instance();
        // This helper returns a value, so it can't use the ASSERT macros, which need a void
        // function. A timeout is recorded as a failure and the test goes on.
        EXPECT_TRUE(RunUntil([&] { return core->AreaQueryDone(); }));
        // One more frame after the answer, so that the entries have reacted to it before a caller
        // looks at them.
        RunFrames(1);
        return ui;
    }
    // Opens a panel and waits until it holds exactly the given number of live items, so games must
    // match what the server currently serves; kGames has 3. Returns null when the panel is not a
    // BaseShowPanel, and callers assert on that before using it.
    BaseShowPanel* OpenList(UIPanelName name, size_t games = 3) {
        auto* panel = dynamic_cast<BaseShowPanel*>(UIManager::Instance()->OpenPanel(name, false));
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return nullptr;
        EXPECT_TRUE(RunUntil([&] { return Live(panel->items()).size() == games; })) << PanelNameText(name);
        RunSeconds(0.5);  // the frame's entrance
        return panel;
    }
    // A destroyed object can stay reachable until its frame ends, so after a refresh the list may
    // still refer to items on their way out. Both empty references and those pending objects are
    // dropped here. The raw pointers are meant for use at once, not for keeping across a refresh.
    static std::vector<engine::Object*> Live(const std::vector<engine::Ref<engine::Object>>& refs) {
        std::vector<engine::Object*> out;
        for (auto& r : refs)
            if (r && !r->isPendingDestroy()) out.push_back(r.get());
        return out;
    }
    // Finds an item by the name it shows. Null means that no live item has that name, and a
    // pointer that is kept must not outlive the item, which a refresh may replace.
    static GameItem* Item(BaseShowPanel* panel, const std::string& name) {
        for (engine::Object* o : Live(panel->items())) {
            auto* item = o->GetComponent<GameItem>();
            if (item != nullptr && item->gameName && item->gameName->text == name) return item;
        }
        return nullptr;
    }
    // Keeps the order of the panel's items, so comparing the result also checks the order in which
    // the games are shown. Needs a GameItem with a bound name text on the live items.
    static std::vector<std::string> Names(BaseShowPanel* panel) {
        std::vector<std::string> out;
        for (engine::Object* o : Live(panel->items()))
            out.push_back(o->GetComponent<GameItem>()->gameName->text);
        return out;
    }
    // Covers claims and previews alike, in the order of the manager's list; claimMode() tells them
    // apart. A panel that is closing no longer counts, even if its object is still there for the
    // rest of the frame.
    static std::vector<GetRewardPanel*> RewardPanels() {
        std::vector<GetRewardPanel*> out;
        for (auto& p : UIManager::Instance()->displayPanelList)
            if (p && !p->isPendingDestroy())
                if (auto* r = p->GetComponent<GetRewardPanel>()) out.push_back(r);
        return out;
    }
    int Hits(const std::string& path) const { return server_.Hits(path); }
    // Game-list requests of the opened panels; the banner strip of the canvas asks for its own (BANNER).
    int ListHits() const {
        int n = 0;
        // A request without a style is counted too. The count() check has to come before at(),
        // which throws on a missing key. Banner panels opened by a test are left out along with
        // the strip.
        for (auto& s : server_.SeenRequests())
            n += s.path == kApi + "gameInfo/list" &&
                 (!s.params.count("style") || s.params.at("style") != "BANNER");
        return n;
    }
    // Returns copies, so a test may read params with operator[], which can add a missing key,
    // without touching the server's record. Tests take back() as the newest request.
    std::vector<cp_test::Seen> Requests(const std::string& path) const {
        std::vector<cp_test::Seen> out;
        for (auto& s : server_.SeenRequests())
            if (s.path == path) out.push_back(s);
        return out;
    }
    // Runs until `seconds` of scaled game time have passed.
    void RunScaled(double seconds) {
        // The small allowance absorbs rounding in the summed frame times; without it a sum that
        // ends a hair short would cost one more frame. A time scale of 0 must not be set here, as
        // the end would never be reached.
        double end = engine::Time::timeAsDouble() + seconds - 1e-6;
        while (engine::Time::timeAsDouble() < end)
            RunFrames(1);
    }

    // A member, so it already has its address when SetUp writes the settings, and it is still
    // running while TearDown waits for open requests.
    CpServer server_;
};

// ---- entry points and panels ----

TEST_F(CpUiTest, EntryPointsHideWhenTheAreaMayNotShowThem) {
    // One area answer and whether the entries should be visible after it. With serve false the
    // query gets a 404 and the other answer fields play no part.
    struct Case {
        const char* what;
        int areaStatus;
        bool ownAppStatus;
        bool ownAppListed;
        bool serve;
        bool shown;
    };
    const Case cases[] = {
        {"open and report", 0, false, true, true, true},
        {"open, no reports", 1, false, true, true, true},
        {"closed area", 2, false, true, true, false},
        {"switched off for this app", 0, true, true, true, false},
        {"this app not listed", 0, false, false, true, false},
        {"no answer", 0, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The area answer is held by the running core, so a new run is needed for the next answer
        // to count.
        NewRun();
        // The server keeps its routes between cases, so the 404 has to be set explicitly.
        // Otherwise the last case would still get the previous case's answer.
        if (c.serve)
            ServeArea(c.areaStatus, c.ownAppStatus, c.ownAppListed);
        else
            server_.Json("GET " + kApi + "areaInfo/appInfo", "gone", 404);
        // StartUi waits for AreaQueryDone after the 404 as well: a failed query must also come to
        // an end, and it must end with the entries hidden.
        engine::Object* ui = StartUi();
        auto* manager = UIManager::Instance();
        EXPECT_EQ(manager, ui->GetComponent<UIManager>());
        ASSERT_NE(manager->listEntryIconButton(), nullptr);
        // The three entry points follow the same answer together, whatever panel they lead to.
        EXPECT_EQ(manager->listEntryIconButton()->activeSelf(), c.shown);
        EXPECT_EQ(manager->slideListEntryButton()->activeSelf(), c.shown);
        EXPECT_EQ(manager->bannerListDisplay()->activeSelf(), c.shown);
        if (c.shown) {
            // The gate never shows what was hidden: only hiding is its job.
            manager->slideListEntryButton()->SetActive(false);
            manager->InitRefreshCPItemDisplay();
            EXPECT_FALSE(manager->slideListEntryButton()->activeSelf());
            // In an open area an explicit call may bring an entry back, unlike the refresh above,
            // which leaves a hidden one hidden.
            manager->SetCPTypeVisibility(CrossPromotionShowType::SIDEBAR, true);
            manager->SetCPTypeVisibility(CrossPromotionShowType::BANNER, true);
            EXPECT_TRUE(manager->slideListEntryButton()->activeSelf());
            EXPECT_TRUE(manager->bannerListDisplay()->activeSelf());
        } else {
            // In a closed area the same call is refused, so game code that asks for an entry
            // cannot get past the gate.
            manager->SetCPTypeVisibility(CrossPromotionShowType::FLOAT, true);
            EXPECT_FALSE(manager->listEntryIconButton()->activeSelf());
        }
    }
}

TEST_F(CpUiTest, EntriesShowTheServersIconAndOpenTheirPanelsFromTemplates) {
    ServeArea(0);
    ServeGames();
    server_.Json("GET " + kApi + "gameIcon/view", R"({"object":"icons/a.png"})");
    engine::Object* ui = StartUi();
    auto* manager = UIManager::Instance();
    engine::Object* listEntry = manager->listEntryIconButton();
    auto* icon = Child(*listEntry, "AppIcon/Icon")->GetComponent<engine::ui::Image>();
    // Pictures from the templates carry their resource path, while one built from downloaded bytes
    // has none. An empty path therefore means that the server's icon has replaced the placeholder.
    EXPECT_TRUE(RunUntil([&] { return icon->sprite && icon->sprite->path().empty(); }));
    EXPECT_EQ(icon->sprite->size(), (engine::Vec2{48, 32}));
    EXPECT_EQ(Hits(kApi + "gameIcon/view"), 1);  // the slide entry asks for no icon

    Tap(*listEntry);
    ASSERT_EQ(manager->displayPanelList.size(), 1u);
    engine::Object* first = manager->displayPanelList[0].get();
    EXPECT_EQ(first->name(), "ListAppPanel");
    EXPECT_EQ(first->transform().parent(), &Child(*ui, "PanelRoot")->transform());
    EXPECT_EQ(first->GetComponent<CrossPromotion::UI::UIItem>()->panelName, UIPanelName::ListAppPanel);

    // A second open of the same kind needs nothing more from the store.
    std::filesystem::remove(TempDir() / "assets/Prefab/UIPanel/ListAppPanel.json");
    // With the template's file gone, this open can succeed only from what the first open left in
    // memory. The click event is raised directly on the button, so it does not depend on what lies
    // over the entry.
    listEntry->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_EQ(manager->displayPanelList.size(), 2u);
    // Held as a Ref and not as a pointer, because the check below asks whether the object has been
    // destroyed.
    engine::Ref<engine::Object> second = manager->displayPanelList[1];
    RunSeconds(0.5);
    Tap(*Child(*second, "Frame/BtnClose"));  // the later panel lies on top
    ASSERT_EQ(manager->displayPanelList.size(), 1u);
    EXPECT_EQ(manager->displayPanelList[0].get(), first);
    // Closing takes the panel off the manager's list at once, but the object itself is gone only
    // after the next frame.
    RunFrames(1);
    EXPECT_FALSE(second);
    Tap(*Child(*first, "Frame/BtnClose"));
    EXPECT_TRUE(manager->displayPanelList.empty());

    Tap(*manager->slideListEntryButton());
    ASSERT_EQ(manager->displayPanelList.size(), 1u);
    EXPECT_NE(manager->displayPanelList[0]->GetComponent<CrossPromotion::UI::SlideListAppPanel>(), nullptr);
}

// ---- the list ----

TEST_F(CpUiTest, AListShowsItsGamesAndRefreshesEveryMinuteOfGameTime) {
    Configure({{"_enableApiResponseCache", false}});  // every refresh goes to the server
    ServeArea(0);
    ServeGames();
    StartUi();
    // Capturing starts before the panel opens, so the failed download of Beta's icon is caught
    // whenever it happens.
    engine::LogCapture log;
    auto* panel = OpenList(UIPanelName::ListAppPanel);
    ASSERT_NE(panel, nullptr);
    // OpenList ran half a second more after the items had arrived, so this is about the moment
    // they appeared. The checks below count their minutes from here. The countdown may have begun
    // slightly earlier, during loading, and stopping at 59.5 s leaves room for that.
    double opened = engine::Time::timeAsDouble() - 0.5;
    EXPECT_EQ(Names(panel), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    auto* timer = Child(panel->gameObject(), "Frame/Timer")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(timer->text, "下次刷新: 00:59");
    auto seen = Requests(kApi + "gameInfo/list");
    std::erase_if(seen,
                  [](cp_test::Seen& s) { return s.params["style"] == "BANNER"; });  // the banner strip's own
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].params["style"], "FLOAT");
    EXPECT_EQ(seen[0].params["uid"], CrossPromotionCore::Instance()->Uid());

    // Badges: a recommended game still open today shows the gift; others show none. A missing icon keeps
    // the template's picture.
    GameItem* alpha = Item(panel, "Alpha");
    GameItem* beta = Item(panel, "Beta");
    ASSERT_TRUE(alpha && beta);
    EXPECT_TRUE(alpha->giftIcon->gameObject().activeSelf());
    EXPECT_EQ(alpha->giftIcon->sprite, alpha->needPromotionIcon);
    EXPECT_FALSE(beta->giftIcon->gameObject().activeSelf());
    // The list appears before its icons: they are loaded separately, so the picture needs its own
    // wait.
    EXPECT_TRUE(RunUntil([&] { return alpha->gameIcon->sprite && alpha->gameIcon->sprite->path().empty(); }));
    EXPECT_EQ(alpha->gameIcon->sprite->size(), (engine::Vec2{48, 32}));
    EXPECT_EQ(beta->gameIcon->sprite->path(), "sprites/crosspromotion/IconFrame");
    // The server has no route for icons/missing.png, so this download fails. The item stays in the
    // list with its template picture.
    EXPECT_TRUE(RunUntil([&] { return log.Contains("Failed to download image: "); }));

    // The countdown runs on scaled time: at three times speed a minute of game time is 20 s.
    engine::Time::SetTimeScale(3);
    // Changed before the minute is up, so the name Delta can only come from the automatic refresh.
    // The entry also has no icon, link or recommendStatus, and the list must accept that.
    ServeGames(R"({"object":[{"gameName":"Delta","gamePkgName":"com.delta"}]})");
    // Goes to 59.5 s of the first minute: the text has reached 00:00 but no request has gone out.
    // The 0.6 s after that lead to 60.1 s, where the refresh must have started.
    RunScaled(opened + 59.5 - engine::Time::timeAsDouble());
    EXPECT_EQ(ListHits(), 1);
    EXPECT_EQ(timer->text, "下次刷新: 00:00");
    RunScaled(0.6);
    EXPECT_TRUE(RunUntil([&] { return Names(panel) == std::vector<std::string>{"Delta"}; }));
    EXPECT_EQ(ListHits(), 2);
    EXPECT_EQ(timer->text, "下次刷新: 00:59");
    EXPECT_TRUE(log.Contains("计时器到期，执行自动刷新"));
    // Still counted from the first opening: the second minute follows directly on the first, so
    // nothing may happen at 119.5 s and the third request is due by 120.1 s.
    RunScaled(opened + 119.5 - engine::Time::timeAsDouble());
    EXPECT_EQ(ListHits(), 2);
    RunScaled(0.6);
    EXPECT_TRUE(RunUntil([&] { return ListHits() == 3; }));

    // The refresh button refreshes at once and starts the minute again; one countdown runs.
    RunScaled(10);
    // The three games are back on the server before the press, so the change from one name to
    // three shows that the button fetched a new list.
    ServeGames();
    Tap(*Child(panel->gameObject(), "Frame/BtnRefresh"));
    EXPECT_TRUE(RunUntil([&] { return Names(panel).size() == 3; }));
    EXPECT_EQ(ListHits(), 4);
    EXPECT_EQ(timer->text, "下次刷新: 00:59");
    EXPECT_EQ(panel->GetTimerInfo().Duration, 60.0f);
    // The press came about 10 s into the third minute, near 130 s. These 58 s lead to about 188 s,
    // past the 180 s at which the old countdown would have fired. The next 2.2 s complete the new
    // minute, and exactly one more request must follow.
    RunScaled(58);
    EXPECT_EQ(ListHits(), 4);  // no refresh at the old cycle's end
    RunScaled(2.2);
    EXPECT_TRUE(RunUntil([&] { return ListHits() == 5; }));

    // Hidden and shown again: a fresh minute and a new refresh.
    engine::Time::SetTimeScale(1);
    RunScaled(20);
    // Hiding the panel stops the countdown immediately, with no frame in between, so a hidden list
    // does not go on asking the server.
    panel->gameObject().SetActive(false);
    EXPECT_FALSE(panel->GetTimerInfo().IsRunning);
    panel->gameObject().SetActive(true);
    EXPECT_TRUE(panel->GetTimerInfo().IsRunning);
    // The duration is 60 s, yet 59 remain as soon as the panel is shown: the first second is taken
    // off on starting. That is why a fresh countdown reads 00:59 and stands at 00:00 for the last
    // second before the refresh.
    EXPECT_FLOAT_EQ(panel->GetTimerInfo().RemainingTime, 59.0f);
    EXPECT_TRUE(RunUntil([&] { return ListHits() == 6; }));
}

TEST_F(CpUiTest, EachPanelAsksForItsShowTypeAndTheRowsShrinkTheirItems) {
    // Several panels here share a style. With the cache on, a later one could be served without a
    // request, and the newest request would then belong to another panel.
    Configure({{"_enableApiResponseCache", false}});
    ServeArea(0);
    ServeGames();
    StartUi();
    // The expected style of the list request and the expected scale of the items. The two SIDEBAR
    // panels scale to 1.0 and 0.6, so the scale depends on the panel and not on the show type.
    struct Case {
        UIPanelName panel;
        const char* style;
        float scale;
    };
    const Case cases[] = {{UIPanelName::ListAppHorizontalPanel, "FLOAT", 0.7f},
                          {UIPanelName::SlideListAppPanel, "SIDEBAR", 1.0f},
                          {UIPanelName::SlideListAppHorizontalPanel, "SIDEBAR", 0.6f},
                          {UIPanelName::BannerListAppPanel, "BANNER", 0.7f},  // small cards by template
                          {UIPanelName::BannerListAppHorizontalPanel, "BANNER", 0.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(PanelNameText(c.panel));
        auto* panel = OpenList(c.panel);
        ASSERT_NE(panel, nullptr);
        auto seen = Requests(kApi + "gameInfo/list");
        ASSERT_FALSE(seen.empty());
        // The newest request is the one of the panel just opened; earlier ones come from the
        // canvas's banner strip and from the panels of previous cases, which stay open.
        EXPECT_EQ(seen.back().params["style"], c.style);
        for (engine::Object* item : Live(panel->items()))
            EXPECT_FLOAT_EQ(item->transform().localScale().x, c.scale);
        // A manual refresh keeps the rule for every item, old and new.
        panel->ManualRefresh();
        EXPECT_TRUE(RunUntil([&] { return Live(panel->items()).size() == 3; }));
        for (engine::Object* item : Live(panel->items()))
            EXPECT_FLOAT_EQ(item->transform().localScale().y, c.scale);
    }

    // The show type follows the panel's name, not its class: a list carrying the reward panel's name asks
    // for the banner list.
    testsupport::WriteFile(TempDir() / "assets/Prefab/Test/OddList.json",
                           R"({"name":"OddList","template":"Prefab/UIPanel/ListAppPanel",
                               "set":{"ListAppPanel":{"panelName":"GetRewardPanel"}}})");
    // Instantiated directly from the template, because asking the manager for GetRewardPanel would
    // open the real reward panel and not this list.
    engine::Object* odd = engine::Resources::Instantiate(
        "Prefab/Test/OddList", &UIManager::Instance()->mianCanvasRootRect->transform());
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(RunUntil([&] { return Live(odd->GetComponent<BaseShowPanel>()->items()).size() == 3; }));
    EXPECT_EQ(Requests(kApi + "gameInfo/list").back().params["style"], "BANNER");
}

// ---- play, store, install, reward ----

TEST_F(CpUiTest, PlayOpensTheStoreReportsTheClickAndAnInstallOpensTheReward) {
    ServeArea(0);
    ServeGames();
    ServeReports();
    StartUi();
    auto* panel = OpenList(UIPanelName::ListAppPanel);
    ASSERT_NE(panel, nullptr);
    GameItem* alpha = Item(panel, "Alpha");
    GameItem* gamma = Item(panel, "Gamma");
    ASSERT_TRUE(alpha && gamma);

    engine::LogCapture log;
    Tap(alpha->gamePlayButton->gameObject());
    EXPECT_EQ(engine::Application::OpenedUrls(), std::vector<std::string>{"market://details?id=com.alpha"});
    EXPECT_TRUE(log.Contains("[GameItem] 打开游戏商店"));
    // The watch starts with the press, before any install, and is what later notices that the game
    // has arrived.
    EXPECT_TRUE(CrossPromotionCore::Instance()->IsWatching("com.alpha"));
    EXPECT_TRUE(RunUntil([&] { return Hits(kReport + "gameClick") == 1; }));
    auto click = Requests(kReport + "gameClick");
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].method, "POST");
    // Compared as parsed JSON, so the order of the keys in the body does not matter.
    EXPECT_EQ(engine::Json::parse(click[0].body),
              engine::Json({{"gamePkgName", "com.alpha"}, {"uid", CrossPromotionCore::Instance()->Uid()}}));

    Tap(gamma->gamePlayButton->gameObject());
    // Gamma brings its own gameUrl, which is used unchanged in place of a link made from the
    // package name.
    EXPECT_EQ(engine::Application::OpenedUrls().back(), "https://games.example/gamma");
    EXPECT_TRUE(log.Contains("[GameItem] 打开游戏商店网站"));
    EXPECT_TRUE(RewardPanels().empty());

    // The player installs Alpha from the store and comes back: the next poll opens the claim.
    platform::Platform::SetPackageInstalled("com.alpha", true);
    // The watch looks for the package at intervals, so the install is noticed by a later poll and
    // not at once; 1.1 s of frames covers one.
    RunSeconds(1.1);
    auto rewards = RewardPanels();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->gamePkgName, "com.alpha");
    EXPECT_TRUE(rewards[0]->claimMode());
    // The promotion is recorded when the claim opens: the reward button has not been pressed at
    // this point. The badge of the item already on screen changes with it, without a list refresh.
    EXPECT_TRUE(ArchiveManager::Instance()->IsGameAlreadyPromotion("com.alpha"));
    EXPECT_EQ(alpha->giftIcon->sprite, alpha->alreadyPromotionIcon);
    // The watch ends with the first success; if it went on, later polls would find the same
    // package again.
    EXPECT_FALSE(CrossPromotionCore::Instance()->IsWatching("com.alpha"));
    EXPECT_EQ(engine::Application::OpenedUrls().size(), 2u);  // an installed game opens no store
}

TEST_F(CpUiTest, AnInstalledGamePaysItsRewardOnceADayThroughTheEventAndTheGiftReport) {
    platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.installedPackages = {"com.alpha"}; });
    ServeArea(0);
    ServeGames();
    ServeReports();
    // The report takes a moment, so a second press lands while it is on its way.
    server_.On("POST " + kReport + "giftGet", [](const httplib::Request&, httplib::Response& res) {
        // Replaces the quick giftGet answer from ServeReports. The sleep holds up a server thread,
        // not the game, so frames and taps go on while the report is pending.
        std::this_thread::sleep_for(300ms);
        res.set_content(R"({"object":null})", "application/json");
    });
    StartUi();
    std::vector<std::vector<CrossPromotion::UI::RewardItemConfig>> paid;
    // Stores one entry per event, so paid.size() is the number of payouts and the entry holds the
    // rewards that were handed over.
    CrossPromotionCore::Instance()->OnGetReward +=
        [&](std::vector<CrossPromotion::UI::RewardItemConfig> items) { paid.push_back(items); };
    auto* panel = OpenList(UIPanelName::ListAppPanel);
    ASSERT_NE(panel, nullptr);
    GameItem* alpha = Item(panel, "Alpha");
    ASSERT_NE(alpha, nullptr);

    Tap(alpha->gamePlayButton->gameObject());
    // An installed game skips the store and the watch: the press itself opens the claim.
    EXPECT_TRUE(engine::Application::OpenedUrls().empty());
    auto rewards = RewardPanels();
    ASSERT_EQ(rewards.size(), 1u);
    GetRewardPanel* reward = rewards[0];
    engine::Ref<engine::Object> rewardObject(&reward->gameObject());
    RunSeconds(0.8);
    // One view per configured reward, with its amount.
    auto* shown = Child(reward->gameObject(), "Frame/Rewards");
    ASSERT_EQ(shown->transform().childCount(), 1);
    EXPECT_EQ(Child(*shown, "RewardItem/Num")->GetComponent<engine::ui::Text>()->text, "500");

    engine::LogCapture log;
    Tap(reward->getRewardButton->gameObject());
    // The payout happens during the press and does not wait for the server's reply to the report.
    ASSERT_EQ(paid.size(), 1u);
    ASSERT_EQ(paid[0].size(), 1u);
    EXPECT_EQ(paid[0][0].itemRewardNum, "500");
    EXPECT_TRUE(rewardObject);               // waits for the report
    Tap(reward->closeButton->gameObject());  // in claim mode the close button claims too: not twice
    EXPECT_EQ(paid.size(), 1u);
    // The panel closes by itself once the report has been answered, about 300 ms after the press.
    EXPECT_TRUE(RunUntil([&] { return !rewardObject; }));
    EXPECT_TRUE(
        RunUntil([&] { return log.Contains("[GetRewardPanel] 领取奖励上报成功, 上报包名: com.alpha"); }));
    auto gift = Requests(kReport + "giftGet");
    ASSERT_EQ(gift.size(), 1u);
    // Compared as raw text: unlike the click report, the gift report carries no uid.
    EXPECT_EQ(gift[0].body, R"({"gamePkgName":"com.alpha"})");
    EXPECT_EQ(gift[0].contentType, "application/json");

    // Once a day: another press the same day opens nothing, and the record is on disk.
    Tap(alpha->gamePlayButton->gameObject());
    EXPECT_TRUE(RewardPanels().empty());
    auto file = engine::ReadFile((TempDir() / "data" / "settings.json").string());
    ASSERT_TRUE(file);
    // The archive is saved as JSON text inside a string of the settings file, so its quotes appear
    // there with backslashes. The raw literal has to contain those backslashes to match.
    EXPECT_NE(file->find(R"(\"dailyAlreadyPromotionList\":[\"com.alpha\"])"), std::string::npos) << *file;

    // A later run the same day still knows; a run on the next day pays again.
    for (bool nextDay : {false, true}) {
        SCOPED_TRACE(nextDay ? "next day" : "same day");
        if (nextDay) {
            // The clock is moved before NewRun, so the new run loads yesterday's record with the
            // later date already in force.
            auto tomorrow = std::chrono::system_clock::now() + 24h;
            Utils::Clock::SetForTests([tomorrow] { return tomorrow; });
        }
        NewRun();
        StartUi();
        // The core belongs to the new run and has no subscribers yet. The paid list goes on across
        // the runs: it stays at 1 on the same day and reaches 2 on the next.
        CrossPromotionCore::Instance()->OnGetReward +=
            [&](std::vector<CrossPromotion::UI::RewardItemConfig> items) { paid.push_back(items); };
        auto* again = OpenList(UIPanelName::ListAppPanel);
        ASSERT_NE(again, nullptr);
        GameItem* item = Item(again, "Alpha");
        ASSERT_NE(item, nullptr);
        // Checked before any press, so the badge can only come from the record loaded from disk.
        EXPECT_EQ(item->giftIcon->sprite, nextDay ? item->needPromotionIcon : item->alreadyPromotionIcon);
        Tap(item->gamePlayButton->gameObject());
        ASSERT_EQ(RewardPanels().size(), nextDay ? 1u : 0u);
        if (!nextDay) continue;
        RunSeconds(0.8);
        Tap(RewardPanels()[0]->getRewardButton->gameObject());
        EXPECT_EQ(paid.size(), 2u);
    }
}

TEST_F(CpUiTest, PreviewOnlyShowsAndWithoutReportsAClaimStillPaysAndCloses) {
    platform::Platform::EditConfig([](platform::PlatformConfig& c) { c.installedPackages = {"com.alpha"}; });
    ServeArea(1);  // shown, but no reports
    ServeGames();
    // The report routes are up although no report is expected, so one sent by mistake would be
    // answered and show in the counts at the end.
    ServeReports();
    StartUi();
    int paid = 0;
    CrossPromotionCore::Instance()->OnGetReward +=
        [&](std::vector<CrossPromotion::UI::RewardItemConfig>) { ++paid; };
    auto* panel = OpenList(UIPanelName::ListAppPanel);
    ASSERT_NE(panel, nullptr);

    // The icon of a game without a reward opens nothing; the recommended game's icon previews its reward.
    Tap(Item(panel, "Beta")->iconMainButton->gameObject());
    EXPECT_TRUE(RewardPanels().empty());
    Tap(Item(panel, "Alpha")->iconMainButton->gameObject());
    ASSERT_EQ(RewardPanels().size(), 1u);
    GetRewardPanel* preview = RewardPanels()[0];
    EXPECT_FALSE(preview->claimMode());
    RunSeconds(0.8);
    EXPECT_FALSE(preview->getRewardButton->gameObject().activeSelf());  // the start kept the mode
    // In claim mode this button would pay the reward; in a preview it must only close the panel.
    Tap(preview->closeButton->gameObject());
    EXPECT_TRUE(RewardPanels().empty());
    EXPECT_EQ(paid, 0);
    // A preview leaves no record, which is what allows the real claim below on the same day.
    EXPECT_FALSE(ArchiveManager::Instance()->IsGameAlreadyPromotion("com.alpha"));

    engine::LogCapture log;
    Tap(Item(panel, "Alpha")->gamePlayButton->gameObject());
    ASSERT_EQ(RewardPanels().size(), 1u);
    RunSeconds(0.8);
    Tap(RewardPanels()[0]->getRewardButton->gameObject());
    EXPECT_EQ(paid, 1);
    // With no report to wait for, the panel has to close on its own after the payout.
    EXPECT_TRUE(RunUntil([&] { return RewardPanels().empty(); }));
    // A count of zero says little right after the press. These extra frames give a wrongly sent
    // report time to reach the server.
    RunSeconds(0.3);
    EXPECT_EQ(Hits(kReport + "giftGet"), 0);
    EXPECT_EQ(Hits(kReport + "gameClick"), 0);
    EXPECT_FALSE(log.Contains("领取奖励上报成功"));
}

}  // namespace
