// The cross-promotion client in the running app against a loopback server: a game list above the HTTP
// client's size cap, as the server and the log see it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "CpServer.h"
#include "engine/core/Files.h"
#include "engine/json/Json.h"
#include "support/AppRun.h"
#include "support/TempDir.h"

namespace {

const std::string kApi = "/api/zt/data/analysis/";

TEST(CpAppHttpTest, AGameListAboveTheSizeCapIsAskedForOnceAndLoggedAsTooLarge) {
    std::signal(SIGPIPE, SIG_IGN);
    testing_support::TempDir dir;
    cp_test::CpServer server;
    engine::Json area = {
        {"object",
         {{"apiHost", server.Base() + "/rep/"},
          {"areaStatus", 0},
          {"appInfoList", engine::Json::array({engine::Json{{"id", 2},
                                                            {"appName", "Pen Road"},
                                                            {"appStatus", false},
                                                            {"pkgName", "com.penroad.game"}}})}}}};
    server.Json("GET " + kApi + "areaInfo/appInfo", engine::Dump(area));
    // 65 MiB: just above the client's 64 MiB cap.
    server.Json("GET " + kApi + "gameInfo/list", std::string((size_t{65} << 20), ' '));

    auto shipped = engine::ReadFile(std::string(PENROAD_ASSETS_DIR) + "/Config/NetworkConfig.json");
    ASSERT_TRUE(shipped);
    engine::Json config = *engine::ParseJson(*shipped);
    config["_retryDelaySeconds"] = 0.1;
    config["_productionConfig"]["baseUrl"] = server.Base();
    config["_productionConfig"]["resourceBaseUrl"] = server.Base() + "/res";
    const std::string assets = dir / "assets", log = dir / "log.txt";
    testing_support::MakeAppAssets(assets, {{"Config/NetworkConfig.json", engine::Dump(config)}});
    ASSERT_EQ(testing_support::RunApp({"--headless", "--seconds", "20", "--assets", assets, "--data-dir",
                                       dir / "data", "--log", log}),
              0);

    auto text = engine::ReadFile(log);
    ASSERT_TRUE(text);
    // The banner strip asks once when it opens; its next refresh is a minute away.
    EXPECT_EQ(server.Hits(kApi + "gameInfo/list"), 1);
    EXPECT_NE(text->find("响应数据过大: 超过 67108864 字节"), std::string::npos);
    EXPECT_EQ(text->find("重试请求"), std::string::npos);
    EXPECT_EQ(text->find("未收到响应"), std::string::npos);
}

}  // namespace
