// The cross-promotion package in the shipped game scene against a loopback server: where its banner list
// sits, what it asks for, and that its panels are modal over the game's HUD.
#include <gtest/gtest.h>

#include <csignal>

#include "CpServer.h"
#include "crosspromotion/Core/CrossPromotionCore.h"
#include "crosspromotion/UI/DisplayItem/GameItem.h"
#include "crosspromotion/UI/UIPanel/GetRewardPanel.h"
#include "crosspromotion/UI/UIPanel/ListAppPanel.h"
#include "engine/app/Application.h"
#include "engine/core/Files.h"
#include "engine/json/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/AppRun.h"
#include "support/GameFixture.h"

namespace {

using namespace std::chrono_literals;
using CrossPromotion::Core::CrossPromotionCore;

// SetUp registers the canned replies under this prefix and ListRequests compares recorded paths
// with it, so both sides must build their paths from this one constant.
const std::string kApi = "/api/zt/data/analysis/";
// This comes to 168.75 px, so on a screen 1920 px high the strip has to end at or above y =
// 1751.25.
constexpr float kAdBannerHeight = 1080.0f / 6.4f;  // the ad banner strip on a 1080 px wide screen

// Runs the shipped scene with its network configuration redirected to server_. Replies,
// configuration and resource root are all in place before a test calls LoadGameScene, so the
// package's first requests already reach the loopback server.
class CpSceneTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        // Writing to a socket whose peer has closed raises SIGPIPE, which by default ends the
        // whole test process; ignored, it becomes an ordinary write error.
        std::signal(SIGPIPE, SIG_IGN);
        GameSceneTest::SetUp();
        // Reports success without opening anything, so a tap that leads to a URL cannot leave the
        // test.
        engine::Application::SetUrlOpener([](const std::string&) { return true; });
        // The shipped configuration is the base, so apart from the three values replaced below the
        // scene runs with the settings the game ships.
        auto shipped = engine::ReadFile(std::string(PENROAD_ASSETS_DIR) + "/Config/NetworkConfig.json");
        ASSERT_TRUE(shipped);
        engine::Json config = *engine::ParseJson(*shipped);
        config["_maxRetryCount"] = 0;
        config["_productionConfig"]["baseUrl"] = server_.Base();
        config["_productionConfig"]["resourceBaseUrl"] = server_.Base() + "/res";
        testing_support::MakeAppAssets(TempDir() / "assets",
                                       {{"Config/NetworkConfig.json", engine::Dump(config)}});
        engine::Resources::SetRoot((TempDir() / "assets").string());
        // Without this, a resource loaded by an earlier test in the same process could be served
        // in place of the file just written.
        engine::Resources::ClearCache();

        engine::Json area = {
            {"object",
             {{"apiHost", server_.Base() + "/rep/"},
              {"areaStatus", 0},
              {"appInfoList", engine::Json::array({engine::Json{{"id", 2},
                                                                {"appName", "Pen Road"},
                                                                {"appStatus", false},
                                                                {"pkgName", "com.penroad.game"}}})}}}};
        server_.Json("GET " + kApi + "areaInfo/appInfo", engine::Dump(area));
        server_.Json("GET " + kApi + "gameInfo/list",
                     R"({"object":[{"gameName":"Alpha","gameIcon":"icons/a.png","gamePkgName":"com.alpha",)"
                     R"("gameUrl":"","recommendStatus":true}]})");
    }
    // Transfers end in real time, so they get up to 5 s to finish before the scene is torn down;
    // server_ outlives this, as members are destroyed after TearDown.
    void TearDown() override {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (engine::http::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        GameSceneTest::TearDown();
    }
    // Frames, each after the loopback transfers in flight have landed, until `pred` or 10 s of game time.
    template <class P>
    bool PlayUntil(P pred) {
        for (int frame = 0; frame < 900; ++frame) {
            // Tested before the frame, so a condition that already holds costs no game time.
            if (pred()) return true;
            // Frames advance game time while replies arrive in real time. Without this wait, at
            // most 1 s per frame, all 900 frames could pass before a reply landed.
            auto deadline = std::chrono::steady_clock::now() + 1s;
            while (engine::http::HttpClient::InFlight() > 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(200us);
            RunFrames(1);
        }
        // The last frame may be the one that fulfils the condition, so it is tested once more.
        return pred();
    }
    int ListRequests(const std::string& style) const {
        int n = 0;
        // Each comparison adds 0 or 1. The count test must come before at(), which throws when a
        // request has no style parameter.
        for (const auto& s : server_.SeenRequests())
            n += s.path == kApi + "gameInfo/list" && s.params.count("style") && s.params.at("style") == style;
        return n;
    }
    // Brings the canvases up to date first, so the rectangle reflects changes made since the last
    // frame.
    static engine::Rect ScreenRect(const engine::Object& o) {
        engine::ui::Canvas::ForceUpdateCanvases();
        return o.GetComponent<engine::ui::RectTransform>()->screenRect();
    }

    cp_test::CpServer server_;
};

TEST_F(CpSceneTest, TheBannerListShowsAboveTheAdBannerAndAsksForTheBannerGames) {
    LoadGameScene();
    ASSERT_TRUE(PlayUntil(
        [&] { return ListRequests("BANNER") > 0 && CrossPromotionCore::Instance()->AreaQueryDone(); }));
    // The predicate never holds, so this plays the full 900 frames. A repeated banner request
    // would show up in that time and break the count of one below.
    PlayUntil([] { return false; });  // let the strip fill and settle
    engine::Object* strip = engine::Object::Find("BannerListAppPanel");
    ASSERT_NE(strip, nullptr);
    engine::Rect r = ScreenRect(*strip);
    EXPECT_LE(r.y + r.height, 1920 - kAdBannerHeight) << "the strip's lower edge reaches into the ad banner";
    // A collapsed strip would satisfy the edge check above without showing anything.
    EXPECT_GT(r.height, 0);
    EXPECT_EQ(ListRequests("BANNER"), 1);
}

TEST_F(CpSceneTest, AnOpenListIsModalAndItsRewardPreviewBouncesInOnce) {
    engine::LogCapture log;
    LoadGameScene();
    ASSERT_TRUE(PlayUntil([] { return CrossPromotionCore::Instance()->AreaQueryDone(); }));
    engine::Object* entry = engine::Object::Find("ListEntryIconButton");
    ASSERT_NE(entry, nullptr);
    Tap(*entry);
    // The predicate below looks the panel up anew before each frame and leaves the one it found
    // here for the rest of the test.
    CrossPromotion::UI::ListAppPanel* list = nullptr;
    ASSERT_TRUE(PlayUntil([&] {
        list = engine::FindObjectOfType<CrossPromotion::UI::ListAppPanel>();
        // The first slot is tested for being filled as well, because the reward part dereferences
        // it.
        return list != nullptr && !list->items().empty() && list->items()[0];
    }));
    RunFrames(60);  // the panel's entrance

    // The HUD's settings button lies under the open list: a tap there reaches the list, not the HUD.
    engine::Object* settings = engine::Object::Find("BtnSet");
    ASSERT_NE(settings, nullptr);
    engine::Rect button = ScreenRect(*settings);
    TapAt({button.x + button.width / 2, button.y + button.height / 2});
    // Gives a settings panel that was wrongly opened a third of a second to appear before its
    // absence is checked.
    RunFrames(30);
    EXPECT_EQ(engine::Object::Find("SettingPanel"), nullptr) << "the settings opened through the list";
    EXPECT_NE(engine::FindObjectOfType<CrossPromotion::UI::ListAppPanel>(), nullptr);

    // The recommended game's icon opens the reward panel in preview: one entrance per opening.
    auto* item = list->items()[0]->GetComponent<CrossPromotion::UI::GameItem>();
    ASSERT_NE(item, nullptr);
    // Drops whatever the scene and the list have logged so far, so the counts below belong to the
    // reward panel's opening alone.
    log.Clear();
    Tap(item->iconMainButton->gameObject());
    RunFrames(90);
    EXPECT_EQ(engine::FindObjectsOfType<CrossPromotion::UI::GetRewardPanel>().size(), 1u);
    // An exact count fails both when the entrance is missing and when it is started twice for one
    // opening.
    EXPECT_EQ(log.Count("动画开始: BounceIn"), 1);
    EXPECT_EQ(log.Count("动画完成: BounceIn"), 1);
}

}  // namespace
