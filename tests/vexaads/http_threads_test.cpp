// The client's HTTP helper, IP echo and file tool over real sockets and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "VexaTestSupport.h"
#include "engine/core/Log.h"
#include "vexaads/Common/FileTool.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using VexaAds::HttpError;
using VexaAds::HttpHelper;
using vexatest::LoopbackServer;

class HttpHelperTest : public vexatest::VexaTest {
protected:
    void StartServer() {
        server.Text("/text", "hello");
        server.Text("/missing", "nope", "text/plain", 404);
        server.Text("/utf8", "caf\xC3\xA9", "application/json; charset=utf-8");
        server.Text("/nocharset", "caf\xC3\xA9", "application/json");
        server.Text("/fullwidth", "caf\xC3\xA9", "application/json\xEF\xBC\x9B charset=utf-8");
        server.Text("/gzipped", "body", "text/plain");
        server.Text("/img.png", vexatest::Png(300, 200, TempDir()), "image/png");
        server.Text("/corrupt.png", std::string(64, '\x42'), "image/png");
        server.server().Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.set_content("got:" + req.body, "text/plain; charset=utf-8");
        });
        server.server().Post("/busy", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.status = 429;
            res.set_content("slow down", "text/plain");
        });
        server.server().Post("/moved", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.status = 302;
            res.set_header("Location", "/elsewhere");
            res.set_content("see there", "text/plain");
        });
        server.Start();
    }
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(RunTask(task));
        return task.Result();
    }

    LoopbackServer server;
};

TEST_F(HttpHelperTest, GetStringAnswersTheTextOrNullWithTheErrorLogged) {
    StartServer();
    auto& http = HttpHelper::Instance();
    EXPECT_EQ(Await(http.GetString(server.Url("/text"))), "hello");

    LogCapture log;
    EXPECT_EQ(Await(http.GetString(server.Url("/missing"))), std::nullopt);
    // Straight to the engine log and through the error sink.
    EXPECT_EQ(log.Count(LogLevel::Error, "The remote server returned an error: (404) Not Found."), 2);

    log.Clear();
    auto before = server.Seen_().size();
    EXPECT_EQ(Await(http.GetString("")), std::nullopt);
    EXPECT_EQ(server.Seen_().size(), before);  // nothing sent
    EXPECT_EQ(log.Count(LogLevel::Warning, "url is null or empty"), 1);
}

TEST_F(HttpHelperTest, ThePostSendsJsonAndReportsEveryKindOfMissingReply) {
    StartServer();
    auto& http = HttpHelper::Instance();
    std::vector<HttpError> errors;
    auto collect = [&](const HttpError& e) { errors.push_back(e); };

    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/echo"), "{\"a\":1}", 5000, collect)), "got:{\"a\":1}");
    auto seen = server.Seen_().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_TRUE(errors.empty());

    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/busy"), "{}", 5000, collect)), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("429"), std::string::npos);
    EXPECT_EQ(errors[0].status, 429);

    std::string closed = "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()) + "/x";
    LogCapture log;
    EXPECT_EQ(Await(http.PostJsonAsync(closed, "{}", 5000, collect)), "");
    ASSERT_EQ(errors.size(), 2u);  // exactly once for the unreachable host
    EXPECT_EQ(errors[1].status, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, errors[1].message), 1);

    // A reply outside 2xx that still arrives: warned about and returned.
    log.Clear();
    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/moved"), "{}", 5000, collect)), "see there");
    EXPECT_EQ(log.Count(LogLevel::Warning, "StautCode:Found   Context:see there"), 1);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(HttpHelperTest, TheReplyEncodingFollowsTheContentType) {
    StartServer();
    auto& http = HttpHelper::Instance();
    EXPECT_EQ(Await(http.GetString(server.Url("/utf8"))), "caf\xC3\xA9");
    // No charset named: ISO-8859-1, so each byte is its own character.
    EXPECT_EQ(Await(http.GetString(server.Url("/nocharset"))), "caf\xC3\x83\xC2\xA9");
    EXPECT_EQ(Await(http.GetString(server.Url("/fullwidth"))), "caf\xC3\xA9");
}

TEST_F(HttpHelperTest, LoadImageDecodesAPngIntoABottomLeftPivotedSpriteAndRefusesCorruptBytes) {
    StartServer();
    auto& http = HttpHelper::Instance();
    LogCapture log;
    engine::ui::SpritePtr sprite = Await(http.LoadImage(server.Url("/img.png"), {0, 0}));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size().x, 300);
    EXPECT_EQ(sprite->size().y, 200);
    EXPECT_EQ(sprite->pivot().x, 0);
    EXPECT_EQ(sprite->pivot().y, 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "width:300   height:200"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Start"), 1);

    log.Clear();
    EXPECT_EQ(Await(http.LoadImage(server.Url("/corrupt.png"), {0, 0})), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "64"), 1);  // the byte count, bare
    EXPECT_EQ(log.Count("width:"), 0);

    EXPECT_EQ(Await(http.LoadImage(server.Url("/missing"), {0, 0})), nullptr);
    log.Clear();
    EXPECT_EQ(Await(http.LoadImage("", {0, 0})), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "url is null or empty"), 1);
}

TEST_F(HttpHelperTest, WithEverySinkEmptyOnlyTheDirectLinesAreWritten) {
    StartServer();
    Unwire();
    LogCapture log;
    auto& http = HttpHelper::Instance();
    EXPECT_EQ(Await(http.GetString("")), std::nullopt);
    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/busy"), "{}", 5000, nullptr)), "");
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(Await(http.GetString(server.Url("/missing"))), std::nullopt);
    EXPECT_EQ(log.Lines().size(), 1u);  // GetString's own error line
}

TEST_F(HttpHelperTest, TheIpEchoLosesItsLineBreaksAndFailsQuietly) {
    server.Text("/", "198.51.100.23\r\n");
    server.Start();
    VexaAds::NetWorkTool::SetEchoBaseUrl(server.Base());
    EXPECT_EQ(Await(VexaAds::NetWorkTool::GetExtranetIp()), "198.51.100.23");

    VexaAds::NetWorkTool::SetEchoBaseUrl("http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()));
    LogCapture log;
    EXPECT_EQ(Await(VexaAds::NetWorkTool::GetExtranetIp()), "");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(HttpHelperTest, FileToolWritesAndReadsUtf16AndAMissingFileIsAnEmptyText) {
    auto& files = MarlowenInternelSDK::FileTool::Instance();
    std::string path = (TempDir() / "note.mate").string();
    std::string text = "caf\xC3\xA9 \xF0\x9F\x9A\x97 road";  // with a character beyond U+FFFF
    auto write = files.WriteTextAsync(path, text);
    ASSERT_TRUE(RunTask(write));
    write.Result();
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), std::string("c\0", 2));  // UTF-16LE, no byte-order mark
    EXPECT_EQ(Await(files.ReadTextAsync(path)), text);

    LogCapture log;
    std::string missing = (TempDir() / "nothing").string();
    EXPECT_EQ(Await(files.ProcessReadAsync(missing)), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "file not found: " + missing), 1);
    auto failing = files.ReadTextAsync(missing);
    ASSERT_TRUE(RunTask(failing));
    EXPECT_TRUE(failing.IsFaulted());

    // The download hash check reads the sidecar <path>.mate, trimmed and case-insensitive.
    auto write2 = files.WriteTextAsync((TempDir() / "h.mate").string(), " ABC123 ");
    ASSERT_TRUE(RunTask(write2));
    EXPECT_TRUE(Await(HttpHelper::Instance().CheckFile("abc123", (TempDir() / "h").string())));
    EXPECT_FALSE(Await(HttpHelper::Instance().CheckFile("abc124", (TempDir() / "h").string())));
    EXPECT_FALSE(Await(HttpHelper::Instance().CheckFile("abc123", (TempDir() / "absent").string())));
}

}  // namespace
