/*
 * Checks how the ad settings are loaded and how the protection bar fills. AdsInfoBase::Setting()
 * reads the AdsSetting resource once and then hands the same object to every caller, so a test
 * must place its file before the first call or reset the loader. Fields the asset does not name
 * keep their defaults, while a single unusable value discards the whole asset. The last test
 * covers ProtectionProgress, including zero, negative and NaN input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/resources/Resources.h"

using namespace SDPackage;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class AdsSettingTest : public sdktest::SdkTest {
protected:
    // Writes the text as AdsSetting.json in the test's own directory and points the resource root
    // there. Call it before Setting(), because an object that is already loaded is not read again.
    void UseAssetText(const std::string& text) {
        testsupport::WriteFile(TempDir() / "AdsSetting.json", text);
        engine::Resources::SetRoot(TempDir().string());
    }
};

// Shared by the shipped asset and by the fallback object. The banner and reward ids are left out
// because the two differ there: the asset names units, the fallback has none.
void ExpectDefaults(const AdsInfoSetting& s) {
    EXPECT_EQ(s.interstitialAdsCd, 30);
    EXPECT_EQ(s.forceAdsCd, 60);
    EXPECT_EQ(s.freshmanInterAdsCd, 90);
    EXPECT_EQ(s.bannerShowCd, 60);
    EXPECT_TRUE(s.needAppOpenAdsProtection);
    EXPECT_FLOAT_EQ(s.appOpenAdsProtectionCd, 5.0f);
    EXPECT_EQ(s.appOpenAdsStartLevel, 15);
    EXPECT_EQ(s.interstitialAdsStartLevel, 5);
    EXPECT_EQ(s.interstitialAdsSecondLevel, 15);
    EXPECT_EQ(s.bannerAdsStartLevel, 6);
    EXPECT_FALSE(s.preinstalled);
    EXPECT_FALSE(s.preinstalledSp);
    EXPECT_FALSE(s.adsStartModel);
    EXPECT_EQ(s.maxAppOpenId, "");
}

TEST_F(AdsSettingTest, ShippedAssetHoldsTheDefaultsAndIsOneSharedObject) {
    LogCapture log;
    auto a = AdsInfoBase::Setting();
    ASSERT_NE(a, nullptr);
    ExpectDefaults(*a);
    // The shipped asset names the AdMob sample units, so the desktop game loads and shows ads.
    EXPECT_EQ(a->bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(a->rewardId, "ca-app-pub-3940256099942544/5224354917");
    // Compares the pointers, not the contents: both calls must return the same object.
    EXPECT_EQ(a, AdsInfoBase::Setting());
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);  // every field of the file is known
}

TEST_F(AdsSettingTest, AssetValuesOverrideTheDefaultsTheyName) {
    UseAssetText(R"({"interstitialAdsCd": 45, "preinstalled": true, "appOpenAdsProtectionCd": 2,
                     "rewardId": "unit-r", "interstitialAdsStartLevel": 7})");
    LogCapture log;
    auto s = AdsInfoBase::Setting();
    EXPECT_EQ(s->interstitialAdsCd, 45);
    EXPECT_TRUE(s->preinstalled);
    // The asset holds the whole number 2, which a fractional field accepts. The reverse, 1.5 for a
    // whole-number field, is refused in the next test.
    EXPECT_FLOAT_EQ(s->appOpenAdsProtectionCd, 2.0f);
    EXPECT_EQ(s->rewardId, "unit-r");
    EXPECT_EQ(s->interstitialAdsStartLevel, 7);
    // This field and bannerAdsStartLevel are absent from the text above, so their defaults must
    // survive the load.
    EXPECT_EQ(s->forceAdsCd, 60);
    EXPECT_EQ(s->bannerAdsStartLevel, 6);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(AdsSettingTest, MissingOrBrokenAssetIsLoggedOnceAndTheDefaultsServeTheRun) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* cause;
    };
    // Several texts put a good "preinstalled": true beside the bad value. A loader that filled the
    // settings field by field would leave it true, and ExpectDefaults would catch that.
    // 99999999999 is valid JSON but beyond a 32-bit int, whose largest value is 2147483647.
    for (const auto& c : std::vector<Case>{
             {"missing", nullptr, "no resource at 'AdsSetting'"},
             {"not json", "{\"interstitialAdsCd\": 4", "'AdsSetting' cannot be read"},
             {"not an object", "[1, 2]", "'AdsSetting' cannot be read"},
             {"text for a number", R"({"preinstalled": true, "forceAdsCd": "sixty"})", "forceAdsCd"},
             {"fraction for a whole number", R"({"preinstalled": true, "bannerShowCd": 1.5})",
              "bannerShowCd"},
             {"too large", R"({"preinstalled": true, "freshmanInterAdsCd": 99999999999})",
              "freshmanInterAdsCd"},
             {"number for a switch", R"({"preinstalled": 1})", "preinstalled"}}) {
        SCOPED_TRACE(c.name);
        // Setting() keeps its result, so without the reset every case after the first would get
        // the first case's object.
        AdsInfoBase::ResetForTests();
        engine::Resources::SetRoot(TempDir().string());
        // Clears the file of the previous case, so that a case without text really finds none.
        std::filesystem::remove(TempDir() / "AdsSetting.json");
        if (c.text != nullptr) UseAssetText(c.text);
        LogCapture log;
        auto s = AdsInfoBase::Setting();
        ASSERT_NE(s, nullptr);
        ExpectDefaults(*s);  // one bad value never leaves a half-read asset
        EXPECT_EQ(s->bannerId, "");
        EXPECT_EQ(log.Count(LogLevel::Error, "Error Ads Setting"), 1);
        EXPECT_EQ(log.Count(c.cause), 1);
        // Later readers share the fallback and nothing is logged again.
        s->interstitialAdsCd = 12;
        // Reading back 12 proves that the second call returned the object just changed rather than
        // loading defaults again, which would give 30.
        EXPECT_EQ(AdsInfoBase::Setting()->interstitialAdsCd, 12);
        EXPECT_EQ(log.Lines().size(), 2u);
    }
}

TEST(ProtectionProgressTest, FillsOverTheDurationAndAtOnceWithoutOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float elapsed, duration, fill;
    };
    // The fill is elapsed / duration held between 0 and 1: 2.5 / 5 gives 0.5, 7 / 5 gives 1 and -1
    // / 5 gives 0. A zero, negative or NaN duration counts as finished, while a NaN elapsed time
    // with a real duration counts as not begun. With 1e-40 the plain quotient is too large for a
    // float, and the result must still be 1.
    for (const auto& c : std::vector<Case>{{0, 5, 0},
                                           {2.5f, 5, 0.5f},
                                           {5, 5, 1},
                                           {7, 5, 1},
                                           {-1, 5, 0},
                                           {0, 0, 1},
                                           {0.011f, 0, 1},
                                           {0, -3, 1},
                                           {1, nan, 1},
                                           {nan, 5, 0},
                                           {1, 1e-40f, 1}}) {
        float p = ProtectionProgress(c.elapsed, c.duration);
        EXPECT_FLOAT_EQ(p, c.fill) << c.elapsed << " / " << c.duration;
        // The float check tolerates a tiny difference; this one also pins the whole percentage, so
        // 0.5 has to give 50 and a full bar 100.
        EXPECT_EQ(engine::SafeToInt(p * 100), engine::SafeToInt(c.fill * 100));
    }
}

}  // namespace
