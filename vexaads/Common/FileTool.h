#pragma once
// UTF-16LE text files (the hash sidecars of downloads), read and written on a worker thread, and a check of a
// local file's size against a remote one.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "basespace/Singleton.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Task.h"

namespace MarlowenInternelSDK {

// The outcome of FileTool::CheckLoaclFileState, written from a worker thread: `state` (the sizes were equal)
// first, then `isDone` with release order, so a reader that sees isDone (acquire) also sees state.
struct asyncState {
    std::atomic<bool> isDone{false};
    std::atomic<bool> state{false};
};

// A request and, once it has arrived, its response.
struct ResponseState {
    engine::http::Request request;
    std::optional<engine::http::Response> response;
};

class FileTool : public BaseSpace::Singleton<FileTool> {
public:
    // The whole file decoded from UTF-16LE (as UTF-8); fails the task when the file cannot be read.
    engine::Task<std::string> ReadTextAsync(std::string filePath);
    // As ReadTextAsync, but a missing or unreadable file gives "" and one error line.
    engine::Task<std::string> ProcessReadAsync(std::string filePath);
    // Writes `text` as UTF-16LE without a byte-order mark from the start of the file (created when missing,
    // not truncated).
    engine::Task<void> WriteTextAsync(std::string filePath, std::string text);

    // Answers false at once; GETs `url` on a worker thread and then sets `outcome`: state when the reply's
    // Content-Length equals the local file's length, and isDone in every case (also when the request fails,
    // with an error line, and at once when the file is missing, with no request). `outcome` is shared so the
    // worker may outlive the caller's interest in it.
    bool CheckLoaclFileState(const std::string& filePath, const std::string& url,
                             std::shared_ptr<asyncState> outcome);
    // The same check waiting for the reply on the calling thread (a worker thread: on the main thread the
    // frame waits). False for a missing file, a failed request (with an error line) or different lengths.
    bool CheckLoaclFileStateSync(const std::string& filePath, const std::string& url);

    static std::string DecodeUtf16Le(const std::string& bytes);
    static std::string EncodeUtf16Le(const std::string& utf8);
};

}  // namespace MarlowenInternelSDK
