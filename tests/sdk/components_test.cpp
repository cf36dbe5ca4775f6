/*
 * Loads a first scene from JSON and checks that its components are wired up and that an ads facade
 * comes out of it. Component types are registered by name, then the scene, the settings and the
 * platform answers are put in place, and the load uses them all. The facade appears later, once
 * the simulated remote configuration has arrived.
 */
#include <gtest/gtest.h>

#include "SdkFixture.h"
#include "engine/object/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/serialize/Registry.h"
#include "sdk/OverSeasAd/GlobalProperties.h"
#include "sdk/OverSeasAd/SDKHelper.h"
#include "sdk/SdkComponents.h"

using namespace SDPackage;

namespace {

class SdkComponentsTest : public sdktest::FacadeTest {};

TEST_F(SdkComponentsTest, FirstSceneFromAFileAndThePlatformFileDecideTheFacade) {
    // The scene file names its components by type, so they must be registered before the scene is
    // loaded.
    SDPackage::RegisterComponents(engine::Registry::Get());
    for (const char* name : {"AdsManager", "SDKSwitcher", "SDKHelper", "ForceInterstitialHelper", "UIAds"})
        EXPECT_NE(engine::Registry::Get().Find(name), nullptr) << name;

    testsupport::WriteFile(TempDir() / "scenes/Loading.json", R"({"name": "Loading", "objects": [
        {"name": "SDKSwitcher", "components": [{"type": "SDKSwitcher"},
                                               {"type": "SDKHelper", "admobSdk": true, "overseaSdk": true}]},
        {"name": "AdsUI", "components": [{"type": "ForceInterstitialHelper", "countDown": "AdsUI/CountDown"},
                                         {"type": "UIAds", "bannerHideBtn": "AdsUI/HideBtn"}],
         "children": [{"name": "CountDown", "active": false}, {"name": "HideBtn"}]}]})");
    engine::Resources::SetRoot(TempDir().string());
    UseSetting();
    // The stand-ins read their answers from the file given with --platform.
    testsupport::WriteFile(
        TempDir() / "platform.json",
        R"({"gameAnalytics": {"abTestingId": "KQRV7_ZPLH3mwYbnJdsx8k4T", "abTestingVariantId": "1",
                                                 "remoteConfigs": {"INTER_ADS": 45}, "remoteConfigDelay": 0.3}})");
    // The platform has to be ready before the scene wakes its components, since they take their
    // answers from it.
    platform::Platform::InitFromOptions((TempDir() / "platform.json").string(), "", true);
    engine::SceneManager::SetBuildList({"scenes/Loading"});
    engine::SceneManager::LoadScene(0);
    RunFrames(2);

    auto* helper = engine::FindObjectOfType<SDKHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(helper->admobSdk);
    EXPECT_TRUE(helper->overseaSdk);
    // The scene does not mention this field, so it keeps its default.
    EXPECT_FALSE(helper->maxSdk);
    auto* force = engine::FindObjectOfType<ForceInterstitialHelper>();
    ASSERT_NE(force, nullptr);
    // The file gives a path, "AdsUI/CountDown", to a child that is listed after the component. The
    // loader must therefore resolve references when the objects exist, even for an inactive one
    // like this.
    ASSERT_TRUE(force->countDown);
    EXPECT_EQ(force->countDown->name(), "CountDown");
    auto* ui = engine::FindObjectOfType<UIAds>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->bannerHideBtn);
    EXPECT_FALSE(ui->bannerHideBtn->activeSelf());  // hidden when it starts
    EXPECT_EQ(UIAds::ActiveBtn.Count(), 1u);

    // The file delays the remote configuration by 0.3 s, so the two frames run so far are not
    // enough for the facade to be decided.
    RunUntilRemoteEvent();
    AdsManager* ads = AdsManager::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->gameObject().name(), "SDKSwitcher");
    EXPECT_EQ(ads->platform, AdsPlatform::Overseas);
    // The 45 is the remote INTER_ADS value, which has become the interstitial cool-down.
    EXPECT_EQ(AdsInfoBase::Setting()->interstitialAdsCd, 45);
}

}  // namespace
