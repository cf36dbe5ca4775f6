#pragma once
// Shared set-up for the cross-promotion tests: a fresh engine, the data folder and the resource store in a
// temp dir, the platform stand-ins reset, and the package clock back on the system clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "crosspromotion/Utils/Clock.h"
#include "engine/app/Application.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "platform/Platform.h"
#include "support/EngineFixture.h"
#include "support/MediaFixtures.h"

namespace cp_test {

class CrossPromotionTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        testsupport::EngineTest::SetUp();
        engine::AppConfig app;
        app.identifier = "com.penroad.game";
        app.dataDir = (TempDir() / "data").string();
        engine::Application::Configure(app);
        engine::Settings::ResetForTests();
        engine::Resources::SetRoot((TempDir() / "assets").string());
        platform::Platform::ResetForTests();
        CrossPromotion::Utils::Clock::SetForTests({});
    }
    void TearDown() override {
        CrossPromotion::Utils::Clock::SetForTests({});
        platform::Platform::ResetForTests();
        platform::Platform::Shutdown();
        testsupport::EngineTest::TearDown();
    }

    // Writes assets/Config/NetworkConfig.json: the defaults of the record with `overrides` merged on top.
    void WriteNetworkConfig(const engine::Json& overrides) {
        engine::Json config = engine::Json::object();
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            config[it.key()] = it.value();
        testsupport::WriteFile(TempDir() / "assets" / "Config" / "NetworkConfig.json", engine::Dump(config));
        engine::Resources::ClearCache();
    }
    // A configuration with no API host at all: requests fail before any I/O.
    void WriteOfflineConfig() {
        WriteNetworkConfig(
            {{"_maxRetryCount", 0}, {"_productionConfig", {{"baseUrl", ""}, {"resourceBaseUrl", ""}}}});
    }

    // The bytes of a w by h grey PNG, written by the engine's own encoder.
    std::string PngBytes(int w, int h) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
        auto texture = engine::Texture::FromRgba(w, h, rgba, "icon");
        std::string file = (TempDir() / "icon.png").string();
        EXPECT_TRUE(texture && texture->SavePng(file));
        std::vector<uint8_t> bytes = testsupport::ReadFileBytes(file);
        return std::string(bytes.begin(), bytes.end());
    }

    // Runs frames until `done` holds or `seconds` of wall time pass; true when it held.
    template <class F>
    bool RunUntil(F done, double seconds = 5.0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return true;
    }
};

}  // namespace cp_test
