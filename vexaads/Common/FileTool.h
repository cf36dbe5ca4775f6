#pragma once
// UTF-16LE text files (the hash sidecars of downloads). Reads and writes run on a worker thread.
#include <string>

#include "basespace/Singleton.h"
#include "engine/routine/Task.h"

namespace MarlowenInternelSDK {

class FileTool : public BaseSpace::Singleton<FileTool> {
public:
    // The whole file decoded from UTF-16LE (as UTF-8); fails the task when the file cannot be read.
    engine::Task<std::string> ReadTextAsync(std::string filePath);
    // As ReadTextAsync, but a missing or unreadable file gives "" and one error line.
    engine::Task<std::string> ProcessReadAsync(std::string filePath);
    // Writes `text` as UTF-16LE without a byte-order mark from the start of the file (created when missing,
    // not truncated).
    engine::Task<void> WriteTextAsync(std::string filePath, std::string text);

    static std::string DecodeUtf16Le(const std::string& bytes);
    static std::string EncodeUtf16Le(const std::string& utf8);
};

}  // namespace MarlowenInternelSDK
