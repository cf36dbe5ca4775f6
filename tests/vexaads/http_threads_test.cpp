// The client's HTTP helper, IP echo and file tool over real sockets and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <mutex>
#include <thread>

#include "VexaTestSupport.h"
#include "engine/core/Log.h"
#include "vexaads/Common/FileTool.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using VexaAds::HttpError;
using VexaAds::HttpHelper;
using vexatest::LoopbackServer;
using namespace std::chrono_literals;

// These tests drive the HTTP helper, the IP echo and the file tool against a loopback server whose
// routes each stand for one kind of reply. A test registers the routes with StartServer, runs a
// task to its end, then compares three things: the task's result, the requests the server recorded
// and the log lines captured. The handlers run on the server's threads and share payload and
// ranges with the test thread, so ranges sits behind a mutex and TearDown stops the server first.
class HttpHelperTest : public vexatest::VexaTest {
protected:
    void StartServer() {
        server.Text("/text", "hello");
        server.Text("/missing", "nope", "text/plain", 404);
        server.Text("/utf8", "caf\xC3\xA9", "application/json; charset=utf-8");
        server.Text("/nocharset", "caf\xC3\xA9", "application/json");
        // The bytes EF BC 9B are U+FF1B, a fullwidth semicolon, where the header syntax wants an
        // ASCII one.
        server.Text("/fullwidth", "caf\xC3\xA9", "application/json\xEF\xBC\x9B charset=utf-8");
        server.Text("/gzipped", "body", "text/plain");
        server.Text("/img.png", vexatest::Png(300, 200, TempDir()), "image/png");
        // Sixty-four equal bytes carry no PNG signature, so the download succeeds and the decoding
        // fails. The length matters too, as the image test looks for it in the log.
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
            // No route is registered for /elsewhere, so a client that followed the redirect would
            // come back with a 404 and not with this body.
            res.status = 302;
            res.set_header("Location", "/elsewhere");
            res.set_content("see there", "text/plain");
        });
        server.server().Post("/slow", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            // The delay has to stay well above the 300 ms timeout and the 1400 ms bound of the
            // timeout test; a shorter one would let a call that waited for the reply pass.
            std::this_thread::sleep_for(1500ms);
            res.set_content("late", "text/plain");
        });
        // Downloads: /file honours ranges (cpp-httplib answers 206, or 416 past the end); /ignore always
        // sends the whole body with 200; /wrong answers a range request with a part starting elsewhere.
        server.server().Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
            RecordRange(req);
            res.set_content(payload, "application/octet-stream");
        });
        server.server().Get("/ignore", [this](const httplib::Request& req, httplib::Response& res) {
            RecordRange(req);
            // Set by hand because cpp-httplib picks 206 itself when a request with a Range header
            // leaves the status open.
            res.status = 200;
            Chunked(res, payload);
        });
        server.server().Get("/gone", [this](const httplib::Request& req, httplib::Response& res) {
            RecordRange(req);
            res.status = 404;
            Chunked(res, "no such file");
        });
        server.server().Get("/wrong", [this](const httplib::Request& req, httplib::Response& res) {
            RecordRange(req);
            res.status = 206;
            // With 5000 bytes of payload this reads "bytes 10-4999/5000" and goes with the 4990
            // bytes from offset 10. A client that asked for byte 100 can tell from the header
            // alone that the part does not fit.
            res.set_header("Content-Range", "bytes 10-" + std::to_string(payload.size() - 1) + "/" +
                                                std::to_string(payload.size()));
            Chunked(res, payload.substr(10));
        });
        server.Start();
    }
    // A body sent chunked, which cpp-httplib leaves alone whatever the request's range.
    static void Chunked(httplib::Response& res, std::string body) {
        // The provider runs after the handler has returned, so it keeps its own copy of the body.
        // It writes everything in one call, and done() ends the chunked reply.
        res.set_chunked_content_provider("application/octet-stream", [body](size_t, httplib::DataSink& sink) {
            sink.write(body.data(), body.size());
            sink.done();
            return true;
        });
    }
    // Each download handler calls this on a server thread. A request without a Range header adds
    // an empty string, so the list keeps one entry per request.
    void RecordRange(const httplib::Request& req) {
        server.Record(req);
        std::lock_guard lock(rangesMutex);
        ranges.push_back(req.get_header_value("Range"));
    }
    // "(none)" means that no download request came in at all, which differs from the empty string
    // of a request that named no range.
    std::string LastRange() {
        std::lock_guard lock(rangesMutex);
        return ranges.empty() ? "(none)" : ranges.back();
    }
    // Opened in binary mode so that the bytes compare exactly with payload. A file that cannot be
    // opened reads as an empty string, so a test that cares about absence checks exists() instead.
    static std::string ReadAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string ReadAll(std::istream& in) {
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the task to its end before taking its result. Tests that expect a fault call RunTask
    // themselves, because they look at IsFaulted before Result() throws.
    template <class T>
    T Await(engine::Task<T> task) {
        EXPECT_TRUE(RunTask(task));
        return task.Result();
    }

    // Declared before the data its handlers read, so it would be destroyed after them; the
    // explicit Stop in TearDown is what keeps a late handler from touching dead members.
    LoopbackServer server;
    // 5000 bytes, every one telling its offset apart from its neighbours': two whole 2048-byte chunks and a
    // short one.
    std::string payload = [] {
        std::string p;
        // Neighbouring offsets differ by 7 letters, and i / 26 moves each row of 26 on by one:
        // offset 0 gives 'A', 1 gives 'H' and 26 gives 'B'. Without that term the pattern would
        // repeat every 26 bytes and hide a slip of that size.
        for (int i = 0; i < 5000; ++i)
            p += static_cast<char>('A' + (i * 7 + i / 26) % 26);
        return p;
    }();
    std::mutex rangesMutex;
    std::vector<std::string> ranges;

    void TearDown() override {
        server.Stop();  // the handlers read payload and ranges
        vexatest::VexaTest::TearDown();
    }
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
    // The count is taken after the 404 request, so an unchanged value proves that the empty url
    // was turned away before anything reached a socket.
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

    // A 4xx reply counts as an error: the caller gets empty text, and the callback gets the status
    // along with a message that names it.
    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/busy"), "{}", 5000, collect)), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("429"), std::string::npos);
    EXPECT_EQ(errors[0].status, 429);

    std::string closed = "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()) + "/x";
    LogCapture log;
    EXPECT_EQ(Await(http.PostJsonAsync(closed, "{}", 5000, collect)), "");
    ASSERT_EQ(errors.size(), 2u);  // exactly once for the unreachable host
    // Status 0 marks a failure without any HTTP reply, which lets a callback tell an unreachable
    // host from a refusal such as the 429 above.
    EXPECT_EQ(errors[1].status, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, errors[1].message), 1);

    // A reply outside 2xx that still arrives: warned about and returned.
    log.Clear();
    EXPECT_EQ(Await(http.PostJsonAsync(server.Url("/moved"), "{}", 5000, collect)), "see there");
    EXPECT_EQ(log.Count(LogLevel::Warning, "StautCode:Found   Context:see there"), 1);
    // Still the two errors from before: a 302 goes to the log as a warning and leaves the callback
    // alone.
    EXPECT_EQ(errors.size(), 2u);
}

// All three routes send the same five bytes, with é as C3 A9, so the header alone decides the
// text. Read as ISO-8859-1, C3 becomes U+00C3 and A9 becomes U+00A9, which are C3 83 and C2 A9
// once written as UTF-8.
TEST_F(HttpHelperTest, TheReplyEncodingFollowsTheContentType) {
    StartServer();
    auto& http = HttpHelper::Instance();
    EXPECT_EQ(Await(http.GetString(server.Url("/utf8"))), "caf\xC3\xA9");
    // No charset named: ISO-8859-1, so each byte is its own character.
    EXPECT_EQ(Await(http.GetString(server.Url("/nocharset"))), "caf\xC3\x83\xC2\xA9");
    // The charset is found in spite of the fullwidth semicolon; falling back to ISO-8859-1 would
    // give the doubled bytes of the case before.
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
    // The byte count is logged before decoding and the size after it, so corrupt bytes leave the
    // "64" line without a "width:" line.
    EXPECT_EQ(Await(http.LoadImage(server.Url("/corrupt.png"), {0, 0})), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "64"), 1);  // the byte count, bare
    EXPECT_EQ(log.Count("width:"), 0);

    EXPECT_EQ(Await(http.LoadImage(server.Url("/missing"), {0, 0})), nullptr);
    log.Clear();
    EXPECT_EQ(Await(http.LoadImage("", {0, 0})), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "url is null or empty"), 1);
}

// Unwire empties the sinks, which separates the lines sent through them from those written
// straight to the engine log. The empty-url warning and the failed post's error vanish, and of the
// two lines GetString writes for a 404 one remains. The null callback also shows that the error
// handler is optional.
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

// Uses its own "/" route in place of StartServer. The echo's base address is set through a static
// call, so it is pointed at a closed port for the second half, where a failure yields empty text
// and not one log line.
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
    // The explicit length 2 is needed because the zero byte would otherwise end the literal. A
    // byte-order mark would put FF FE here.
    EXPECT_EQ(bytes.substr(0, 2), std::string("c\0", 2));  // UTF-16LE, no byte-order mark
    EXPECT_EQ(Await(files.ReadTextAsync(path)), text);

    // A character beyond U+FFFF whose two halves fall either side of the 4096th byte reads back whole.
    std::string longText = std::string(2047, 'a') + "\xF0\x9F\x9A\x97" + "b";
    // In UTF-16 the 2047 letters fill bytes 0 to 4093, the first half of the pair takes 4094 and
    // 4095, and the second half starts at 4096. A reader that decodes each 4096-byte block by
    // itself would break the character, so the first half has to be carried over.
    auto writeLong = files.WriteTextAsync(path, longText);
    ASSERT_TRUE(RunTask(writeLong));
    writeLong.Result();
    EXPECT_EQ(Await(files.ReadTextAsync(path)), longText);

    LogCapture log;
    std::string missing = (TempDir() / "nothing").string();
    EXPECT_EQ(Await(files.ProcessReadAsync(missing)), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "file not found: " + missing), 1);
    // The two readers treat a missing file differently: ProcessReadAsync logs it and answers empty
    // text, while ReadTextAsync faults its task and leaves the handling to the caller.
    auto failing = files.ReadTextAsync(missing);
    ASSERT_TRUE(RunTask(failing));
    EXPECT_TRUE(failing.IsFaulted());

    // The download hash check reads the sidecar <path>.mate, trimmed and case-insensitive.
    auto write2 = files.WriteTextAsync((TempDir() / "h.mate").string(), " ABC123 ");
    ASSERT_TRUE(RunTask(write2));
    // Neither "h" nor "absent" is ever created, so the answer comes from the sidecar alone: "
    // ABC123 " matches once trimmed and compared without case, one differing digit fails, and a
    // missing sidecar counts as a mismatch.
    EXPECT_TRUE(Await(HttpHelper::Instance().CheckFile("abc123", (TempDir() / "h").string())));
    EXPECT_FALSE(Await(HttpHelper::Instance().CheckFile("abc124", (TempDir() / "h").string())));
    EXPECT_FALSE(Await(HttpHelper::Instance().CheckFile("abc123", (TempDir() / "absent").string())));
}

// The stream forms answer null when no usable reply came, so a caller can tell a failure from an
// empty body, which the text forms report alike as "". The request may be built first with
// GenerateRequest or by PostJsonAsyncS itself.
TEST_F(HttpHelperTest, TheStreamPostsAnswerTheBodyAsAStreamOrNull) {
    StartServer();
    auto& http = HttpHelper::Instance();
    LogCapture log;
    std::shared_ptr<std::istream> body =
        Await(http.PostAsyncS(http.GenerateRequest(server.Url("/echo"), "{\"s\":1}", 5000, 5000)));
    ASSERT_TRUE(body);
    EXPECT_EQ(ReadAll(*body), "got:{\"s\":1}");
    EXPECT_EQ(server.Seen_().back().contentType, "application/json");

    body = Await(http.PostJsonAsyncS(server.Url("/echo"), "[2]", 5000));
    ASSERT_TRUE(body);
    EXPECT_EQ(ReadAll(*body), "got:[2]");
    EXPECT_EQ(log.Lines().size(), 0u);

    // Outside 2xx but arrived: the status name alone is warned about, the body still comes.
    body = Await(http.PostJsonAsyncS(server.Url("/moved"), "{}", 5000));
    ASSERT_TRUE(body);
    EXPECT_EQ(ReadAll(*body), "see there");
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    // Compared whole, since the text form's warning for the same reply goes on with the body after
    // the status name.
    EXPECT_EQ(lines[0].text, "StautCode:Found");

    log.Clear();
    EXPECT_EQ(Await(http.PostJsonAsyncS(server.Url("/busy"), "{}", 5000)), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "The remote server returned an error: (429) Too Many Requests."), 1);
    std::string closed = "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()) + "/x";
    log.Clear();
    EXPECT_EQ(Await(http.PostAsyncS(http.GenerateRequest(closed, "{}", 5000, 5000))), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
}

TEST_F(HttpHelperTest, TheSelfBuiltJsonPostAnswersTextWithinItsWholeTimeout) {
    StartServer();
    auto& http = HttpHelper::Instance();
    EXPECT_EQ(Await(http.PostJsonAsyncs(server.Url("/echo"), "{\"b\":2}", 5000)), "got:{\"b\":2}");
    auto seen = server.Seen_().back();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.contentType, "application/json");
    EXPECT_EQ(seen.body, "{\"b\":2}");

    LogCapture log;
    EXPECT_EQ(Await(http.PostJsonAsyncs(server.Url("/busy"), "{}", 5000)), "");
    EXPECT_EQ(log.Count(LogLevel::Error, "(429)"), 1);

    // The server answers after 1.5 s; 300 ms for the whole exchange is not enough.
    log.Clear();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Await(http.PostJsonAsyncs(server.Url("/slow"), "{}", 300)), "");
    // The reply cannot arrive before 1500 ms, so returning in under 1400 ms proves that the
    // timeout ended the call. The gap above 300 ms leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
}

TEST_F(HttpHelperTest, AFileDownloadResumesFromTheFilesLengthOrStartsAgainWithoutLeavingStaleBytes) {
    StartServer();
    auto& http = HttpHelper::Instance();
    const std::string tail = payload.substr(1000);
    struct Case {
        const char* name;
        const char* route;
        std::optional<std::string> before;  // the file's bytes before the download, none: no file
        bool overWrite;
        std::string range;  // the Range header the server saw
        std::vector<std::string> lines;
        // One write is logged per chunk of up to 2048 bytes. The whole body of 5000 takes three
        // (2048 + 2048 + 904), and the 4000 bytes left after resuming at 1000 take two (2048 +
        // 1952).
        int writes;
    };
    // Longer than the 5000-byte payload, so an overwrite that failed to cut the file would leave
    // 3000 x's at its end.
    const std::string junk(8000, 'x');
    // The expected range separates the cases: a new or overwritten file asks without one, while an
    // existing file, even an empty one, asks from its length on. All six must end with the same
    // bytes on disk.
    const std::vector<Case> cases = {
        {"new file", "/file", std::nullopt, false, "", {"Start", "Start"}, 3},
        {"resumed",
         "/file",
         payload.substr(0, 1000),
         false,
         "bytes=1000-",
         {"Start", "Exists", "startPosition:1000", "Start"},
         2},
        {"empty file",
         "/file",
         std::string(),
         false,
         "bytes=0-",
         {"Start", "Exists", "startPosition:0", "Start"},
         3},
        // The server sends everything: the old bytes go, not doubled in front of the body.
        {"range ignored",
         "/ignore",
         payload.substr(0, 1000),
         false,
         "bytes=1000-",
         {"Start", "Exists", "startPosition:1000", "The server sent the whole file", "Start"},
         3},
        // Overwriting a longer file leaves none of its tail behind.
        {"overwritten", "/file", junk, true, "", {"Start", "Exists", "Start"}, 3},
        {"overwritten, new", "/ignore", std::nullopt, true, "", {"Start", "Start"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the table names its file, so no case starts from what another one
        // left behind.
        std::filesystem::path path = TempDir() / (std::string("dl-") + std::to_string(&c - cases.data()));
        if (c.before) testsupport::WriteFile(path, *c.before);
        int called = 0;
        LogCapture log;
        auto task = http.ResumeDownload(server.Url(c.route), path.string(), c.overWrite, [&] { ++called; });
        ASSERT_TRUE(RunTask(task));
        task.Result();
        EXPECT_EQ(ReadAll(path), payload);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(LastRange(), c.range);
        // The lines named (each by its beginning), then one "write" per chunk.
        auto lines = log.Lines();
        // For "resumed" this is four named lines and two writes, six in all; an extra or missing
        // line fails here before the texts are compared.
        ASSERT_EQ(lines.size(), c.lines.size() + static_cast<size_t>(c.writes));
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& want = i < c.lines.size() ? c.lines[i] : std::string("write");
            EXPECT_EQ(lines[i].text.rfind(want, 0), 0u) << i << ": " << lines[i].text;
        }
    }
}

// In each case the reply is rejected before the local file is opened for writing, so a partial
// download survives for a later attempt. The file keeps its bytes, an absent file stays absent and
// the completion callback is not called.
TEST_F(HttpHelperTest, AFailedFileDownloadFailsItsTaskAndLeavesTheFileAsItWas) {
    StartServer();
    auto& http = HttpHelper::Instance();
    const std::string closed = "http://127.0.0.1:" + std::to_string(vexatest::ClosedPort()) + "/file";
    struct Case {
        const char* name;
        std::string url;
        std::optional<std::string> before;
        std::string failure;  // part of the task's error
    };
    // The 100-byte files ask for "bytes=100-", which /wrong answers from byte 10. The last file
    // has 5005 bytes against 5000 on the server, so its range starts past the end.
    const std::vector<Case> cases = {
        {"not found", server.Url("/gone"), payload.substr(0, 100), "(404)"},
        {"not found, no file", server.Url("/gone"), std::nullopt, "(404)"},
        {"unreachable", closed, payload.substr(0, 100), ""},
        {"part at another offset", server.Url("/wrong"), payload.substr(0, 100),
         "does not start at byte 100"},
        // Longer than the remote file: the server cannot satisfy the range and the file is not the remote
        // one.
        {"longer than the remote", server.Url("/file"), payload + "extra", "(416)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path path = TempDir() / (std::string("bad-") + std::to_string(&c - cases.data()));
        if (c.before) testsupport::WriteFile(path, *c.before);
        int called = 0;
        auto task = http.ResumeDownload(c.url, path.string(), false, [&] { ++called; });
        ASSERT_TRUE(RunTask(task));
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.Result();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << e.what();
        }
        EXPECT_EQ(called, 0);
        if (c.before) {
            EXPECT_EQ(ReadAll(path), *c.before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

// Offset 5000 is one past the last byte, so the server has nothing to send for this range either.
// Since the local length equals the remote one, this counts as finished, unlike the 5005-byte file
// of the test above: the callback runs and no chunk is written.
TEST_F(HttpHelperTest, ResumingAWholeFileSendsNothingMoreAndCompletes) {
    StartServer();
    std::filesystem::path path = TempDir() / "whole";
    testsupport::WriteFile(path, payload);
    int called = 0;
    LogCapture log;
    auto task =
        HttpHelper::Instance().ResumeDownload(server.Url("/file"), path.string(), false, [&] { ++called; });
    ASSERT_TRUE(RunTask(task));
    task.Result();
    EXPECT_EQ(LastRange(), "bytes=5000-");
    EXPECT_EQ(ReadAll(path), payload);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(log.Count("write"), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "startPosition:5000"), 1);
}

}  // namespace
