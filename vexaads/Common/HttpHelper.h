#pragma once
// The client's HTTP layer: the JSON post of the bid request, text GETs (tracker pings), image downloads.
// Operations are tasks started on the main thread; transfers run on the engine's network thread and every
// continuation, log sink and error callback runs on the main thread. No cache, no retries.
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "basespace/LogSink.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Task.h"
#include "engine/ui/Graphic.h"
#include "vexaads/Common/ContentType.h"
#include "vexaads/Common/Singleton.h"

namespace VexaAds {

// Why no reply could be had: a transport failure (refused, name lookup, time-out) or an HTTP error status,
// whose number is in the text ("The remote server returned an error: (429) Too Many Requests.").
struct HttpError {
    std::string message;
    int status = 0;  // 0 for a transport failure
    bool timedOut = false;
};
using ErrorCallBack = std::function<void(const HttpError&)>;

class HttpHelper : public Singleton<HttpHelper> {
public:
    BaseSpace::LogSink httpLog;
    BaseSpace::LogSink httpLogWarning;
    BaseSpace::LogSink httpLogError;

    static constexpr const char* PlayStoreUrl = "https://play.google.com/store/apps/details?id={0}";
    static constexpr const char* AppStoreUrl = "https://apps.apple.com/app/apple-store/id{0}";
    // Sent on https requests only.
    static constexpr const char* HttpsUserAgent =
        "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.2; .NET CLR 1.1.4322; .NET CLR 2.0.50727)";

    // POSTs `jsonData` as application/json; the whole exchange must end within `timeout` ms. The reply text;
    // "" when no reply could be had (errorCallBack told why); nullopt when the reply's encoding was unusable.
    engine::Task<std::optional<std::string>> PostJsonAsync(std::string url, std::string jsonData, int timeout,
                                                           ErrorCallBack errorCallBack);
    // The reply text, or nullopt on any failure (HTTP error statuses included).
    engine::Task<std::optional<std::string>> GetString(std::string url);
    // The downloaded PNG or JPEG as a sprite with its pivot at the bottom-left corner; nullptr for an empty
    // url or bytes that do not decode. `size` is the texture size asked for; the picture's own size wins.
    engine::Task<engine::ui::SpritePtr> LoadImage(std::string url, std::pair<int, int> size);

    engine::http::Request GenerateRequest(const std::string& url, std::string jsonData, int timeout,
                                          int readWriteTimeOut);
    // nullopt when no reply could be had (errorCallBack first, then the error line).
    engine::Task<std::optional<engine::http::Response>> GetResponse(engine::http::Request request,
                                                                    ErrorCallBack errorCallBack);
    engine::Task<std::optional<std::string>> PostAsync(engine::http::Request request,
                                                       ErrorCallBack errorCallBack);
    // The reply body as a stream, or nullptr when no reply could be had (the error line is written). The
    // engine's client hands a reply over whole, so the stream reads a copy of the received body; it is not a
    // live view of the connection. A status outside 2xx is warned about ("StautCode:" + its name).
    engine::Task<std::shared_ptr<std::istream>> PostAsyncS(engine::http::Request request);
    // PostJsonAsync with the reply as a stream (see PostAsyncS).
    engine::Task<std::shared_ptr<std::istream>> PostJsonAsyncS(std::string url, std::string jsonData,
                                                               int timeout);
    // POSTs `jsonData` as application/json, `timeout` ms for the whole exchange; the reply text as PostAsync
    // gives it (no error callback).
    engine::Task<std::optional<std::string>> PostJsonAsyncs(std::string url, std::string jsonData,
                                                            int timeout);

    // GETs `url` into `ms` (replacing what it held). False on failure (the error goes to httpLogError).
    engine::Task<bool> ResumeDownload(std::string url, std::shared_ptr<std::string> ms,
                                      std::function<void()> callback);
    // Downloads `url` into the file `localPath`. An existing file is resumed from its length with a Range
    // request, unless `isOverWrite`, which starts it again from the first byte. A server that ignores the
    // range (200) restarts the file from the first byte; a partial reply must start exactly where the file
    // ends. The task fails (and the file is left as it was) when no reply could be had, on an HTTP error
    // status, or on a partial reply at another offset; a 416 reply naming the file's own length means the
    // file is already whole. `callback` runs on the main thread when the file is written.
    engine::Task<void> ResumeDownload(std::string url, std::string localPath, bool isOverWrite,
                                      std::function<void()> callback);
    // True when <localPath>.mate holds `hash` (trimmed, case-insensitive).
    engine::Task<bool> CheckFile(std::string hash, std::string localPath);

    // Name of the text encoding of a reply body (see the .cpp for the order of the rules).
    static std::string GetResposeEncoding(const engine::http::Response& response);
    static void TurnToHttpsProtoal(const std::string& url, engine::http::Request& request);

    // The body as UTF-8 from `encoding`; false with the reason in `error` for an encoding it cannot read.
    static bool DecodeText(const std::string& bytes, const std::string& encoding, std::string& out,
                           std::string& error);
    // "NotFound" for 404; the number for a status without a name.
    static std::string StatusName(int status);
    // The content type split on ConstCode::semicolonSeparator, empty parts dropped.
    static std::vector<std::string> SplitContentType(const std::string& contentType);

private:
    static std::optional<HttpError> ErrorOf(const engine::http::Response& response);
    engine::http::Request JsonPost(const std::string& url, std::string jsonData, int timeout);
};

}  // namespace VexaAds
