// The icon ad of the shipped game scene against a loopback exchange: its reward counter (the "+100" bar)
// is on screen exactly when the icon is.
#include <gtest/gtest.h>

#include "VexaTestSupport.h"
#include "engine/object/Object.h"
#include "support/GameFixture.h"

namespace {

class IconSceneTest : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        VexaAds::VexaNativeAdsCore::Instance().ResetForTests();
        VexaAds::VexaNativeAdsManager::Instance().ResetForTests();
        VexaAds::NetWorkTool::SetEchoBaseUrl("");
    }
    void TearDown() override {
        vexatest::SettleNetwork();
        server.Stop();
        VexaAds::VexaNativeAdsCore::Instance().ResetForTests();
        VexaAds::VexaNativeAdsManager::Instance().ResetForTests();
        GameSceneTest::TearDown();
    }
    // Whether a part of the scene's icon ad is on screen.
    static bool Shown(const char* path) {
        engine::Object* root = engine::Object::Find("VexaIconAds");
        engine::Transform* t = root != nullptr ? root->transform().Find(path) : nullptr;
        return t != nullptr && t->gameObject().activeInHierarchy();
    }
    // Plays the scene with the device in `region` until the icon shows or `seconds` of game time have passed
    // (the bootstrap picks its area 10 s in; the icon asks every 3 s until then).
    void Play(const std::string& region, int seconds) {
        vexatest::ServeOneAdExchange(server, "t", "/img.png", "https://example.invalid/",
                                     vexatest::Png(100, 100, TempDir()));
        server.Start();
        vexatest::UseGameAssetsWithProperties(TempDir() / "assets", server.Url("/sg"), server.Url("/sg"),
                                              server.Base());
        platform::Platform::EditConfig([&](platform::PlatformConfig& p) { p.device.region = region; });
        LoadGameScene();
        EXPECT_FALSE(Shown("VexaIcon/Icon"));
        EXPECT_FALSE(Shown("VexaIcon/Counter"));
        for (int frame = 0; frame < seconds * 90 && !Shown("VexaIcon/Icon"); ++frame) {
            RunFrames(1);
            // Once the exchange is asked, its replies (not the unreachable cross-promotion host) pace the
            // clock.
            if (!server.Seen_().empty()) vexatest::SettleNetwork(0.05);
        }
    }

    vexatest::LoopbackServer server;
};

// Out of the box (an area the bootstrap does not serve) no ad comes, and no reward is promised.
TEST_F(IconSceneTest, WithoutAnAdTheRewardCounterStaysHidden) {
    Play("US", 16);
    EXPECT_EQ(server.Seen_().size(), 0u);
    EXPECT_FALSE(Shown("VexaIcon/Icon"));
    EXPECT_FALSE(Shown("VexaIcon/Counter"));
    EXPECT_FALSE(Shown("VexaIcon/Counter/ChanceValue"));
}

TEST_F(IconSceneTest, TheRewardCounterAppearsWithTheIcon) {
    Play("IN", 20);
    ASSERT_TRUE(Shown("VexaIcon/Icon"));
    EXPECT_TRUE(Shown("VexaIcon/Pedestal"));
    EXPECT_TRUE(Shown("VexaIcon/Counter"));
    EXPECT_TRUE(Shown("VexaIcon/Counter/ChanceValue"));
}

}  // namespace
