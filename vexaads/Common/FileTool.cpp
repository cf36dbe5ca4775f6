/*
 * Converts text between UTF-8 and UTF-16LE for file access and compares a local file's size with a
 * remote one. Both readers run ReadUtf16File on a worker, which returns failure as a value; one
 * then throws, the other logs and gives an empty string. The writer encodes first and leaves the
 * file work to its job. Both size checks set LocalLength against FetchContentLength, one posting
 * the answer to a shared outcome and the other returning it.
 */
#include "vexaads/Common/FileTool.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf.h"

namespace MarlowenInternelSDK {

namespace {

// Low byte first: 0x20AC is appended as AC 20. Only the lower 16 bits are kept, so larger code
// points must be split beforehand.
void AppendUnit(std::string& out, uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

}  // namespace

std::string FileTool::DecodeUtf16Le(const std::string& bytes) {
    return engine::DecodeUtf16(bytes, false);
}

// The lead byte picks the sequence length and the continuation bytes add six bits each: E2 82 AC
// gives 0x2000 | 0x80 | 0x2C = 0x20AC. Input is expected to be UTF-8, as the top bits of
// continuation bytes are masked off and not tested.
std::string FileTool::EncodeUtf16Le(const std::string& utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // Stands when no branch matches, which turns a stray or cut-off byte into one replacement
        // character and moves on by one. A text ending in E2 82 yields two of them. The size tests
        // in the branches keep the reads inside the string.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < utf8.size()) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
            len = 4;
        }
        i += len;
        // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper
        // part 0x3D gives D83D and whose low ten bits 0x200 give DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    return out;
}

namespace {

// Carries a failure back from the worker as a value, so each reader decides what to do with it.
// `error` has meaning only when ok is false.
struct ReadResult {
    bool ok = false;
    std::string text;
    std::string error;
};

// The whole file is decoded at once: decoding it in pieces would break a surrogate pair that straddles two.
ReadResult ReadUtf16File(const std::string& filePath) {
    // Binary mode matters: newline translation on Windows would drop single bytes and shift the
    // 16-bit units after them.
    std::ifstream in(filePath, std::ios::binary);
    if (!in) return {false, "", "Could not open file '" + filePath + "'."};
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {false, "", "Could not read file '" + filePath + "'."};
    return {true, FileTool::DecodeUtf16Le(bytes), ""};
}

}  // namespace

engine::Task<std::string> FileTool::ReadTextAsync(std::string filePath) {
    auto job = engine::RunOnWorker([filePath]() { return ReadUtf16File(filePath); });
    ReadResult read = co_await job;
    if (!read.ok) throw std::runtime_error(read.error);
    co_return read.text;
}

engine::Task<std::string> FileTool::ProcessReadAsync(std::string filePath) {
    std::error_code ec;
    // The error_code overload reports trouble without throwing, and a directory counts as not
    // found. The file may still vanish before the worker opens it; that case ends in the read.ok
    // test below.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        engine::Log::Error("file not found: " + filePath);
        co_return std::string();
    }
    auto job = engine::RunOnWorker([filePath]() { return ReadUtf16File(filePath); });
    ReadResult read = co_await job;
    if (!read.ok) {
        engine::Log::Error(read.error);
        co_return std::string();
    }
    co_return read.text;
}

engine::Task<void> FileTool::WriteTextAsync(std::string filePath, std::string text) {
    // Awaiters are named locals throughout: GCC 12 destroys a temporary awaiter holding a capturing lambda
    // twice when it is built inside the co_await expression.
    std::string bytes = EncodeUtf16Le(text);
    auto job = [filePath, bytes = std::move(bytes)]() {
        // Opening with in and out keeps the existing content but fails for a missing file, hence
        // the create and reopen below. Writing "ab" (4 bytes) over a 10-byte file leaves its last
        // 6 bytes in place.
        std::fstream out(filePath, std::ios::binary | std::ios::in | std::ios::out);
        if (!out) {
            std::ofstream create(filePath, std::ios::binary);
            create.close();
            out.open(filePath, std::ios::binary | std::ios::in | std::ios::out);
        }
        if (!out) throw std::runtime_error("Could not open file '" + filePath + "' for writing.");
        out.seekp(0);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("Could not write file '" + filePath + "'.");
    };
    auto work = engine::RunOnWorker(std::move(job));
    co_await work;
}

namespace {

// The length of the regular file at `path`, or nullopt when there is none.
std::optional<std::uintmax_t> LocalLength(const std::string& path) {
    // Both calls report through ec instead of throwing, so a file removed between them also gives
    // nullopt.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return length;
}

// Shared ownership lets the worker's closure keep the request and reply alive after
// CheckLoaclFileState has returned.
std::shared_ptr<ResponseState> SizeRequest(const std::string& url) {
    auto pending = std::make_shared<ResponseState>();
    pending->request.url = url;
    pending->request.method = "GET";
    pending->request.timeoutSeconds = 100;
    return pending;
}

// Sends the request on the calling thread and keeps the reply. The reply's Content-Length (-1 when it names
// none), or nullopt when no reply could be had or it is an HTTP error (the reason goes to the error log).
std::optional<long long> FetchContentLength(ResponseState& pending) {
    pending.response = engine::http::HttpClient::SendBlocking(pending.request);
    const engine::http::Response& response = *pending.response;
    // Checked before the status, which means something only once a reply has arrived.
    if (!response.transportOk) {
        engine::Log::Error(response.error.empty() ? "Unable to connect to the remote server"
                                                  : response.error);
        return std::nullopt;
    }
    if (response.status >= 400) {
        engine::Log::Error("The remote server returned an error: (" + std::to_string(response.status) + ") " +
                           response.reason + ".");
        return std::nullopt;
    }
    long long length = -1;
    if (const std::string* header = response.Header("Content-Length")) {
        long long parsed = 0;
        // The whole header must be a non-negative number: "1024" gives 1024, while "1024 ", "-5"
        // or a value too big for long long leaves the length at -1.
        auto [end, ec] = std::from_chars(header->data(), header->data() + header->size(), parsed);
        if (ec == std::errc() && end == header->data() + header->size() && parsed >= 0) length = parsed;
    }
    return length;
}

std::string LengthLine(long long contentLength, std::uintmax_t fileLength) {
    return "ContentLength: " + std::to_string(contentLength) +
           "    fileInfo.Length: " + std::to_string(fileLength);
}

}  // namespace

// The return value says nothing about the sizes; the answer arrives in `outcome`. A null outcome
// ends the call before any request.
bool FileTool::CheckLoaclFileState(const std::string& filePath, const std::string& url,
                                   std::shared_ptr<asyncState> outcome) {
    if (!outcome) return false;
    std::optional<std::uintmax_t> fileLength = LocalLength(filePath);
    if (!fileLength) {
        // Nothing to compare: finished, unequal, so a caller polling isDone is not left waiting.
        outcome->isDone.store(true, std::memory_order_release);
        return false;
    }
    std::shared_ptr<ResponseState> pending = SizeRequest(url);
    engine::detail::RunOnWorkerPool([pending, outcome, length = *fileLength] {
        bool equal = false;
        // An exception must not leave the job early, or isDone would stay false and a polling
        // caller would wait forever.
        try {
            std::optional<long long> contentLength = FetchContentLength(*pending);
            // The sign is tested before the cast, since -1 would turn into a huge unsigned length.
            if (contentLength && *contentLength >= 0 &&
                static_cast<std::uintmax_t>(*contentLength) == length) {
                engine::Log::Info(LengthLine(*contentLength, length));
                equal = true;
            }
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
        outcome->state.store(equal, std::memory_order_relaxed);
        outcome->isDone.store(true, std::memory_order_release);
    });
    return false;
}

bool FileTool::CheckLoaclFileStateSync(const std::string& filePath, const std::string& url) {
    std::optional<std::uintmax_t> fileLength = LocalLength(filePath);
    if (!fileLength) return false;
    std::shared_ptr<ResponseState> pending = SizeRequest(url);
    std::optional<long long> contentLength = FetchContentLength(*pending);
    if (!contentLength) return false;
    // Logged for unequal lengths too, unlike in the asynchronous check. A reply without a usable
    // Content-Length shows up here as -1 and gives false.
    engine::Log::Info(LengthLine(*contentLength, *fileLength));
    return *contentLength >= 0 && static_cast<std::uintmax_t>(*contentLength) == *fileLength;
}

}  // namespace MarlowenInternelSDK
