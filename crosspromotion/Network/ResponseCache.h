#pragma once
// In-memory cache of API reply texts and image bytes, keyed by request id.
#include <cstddef>
#include <map>
#include <optional>
#include <string>

#include "crosspromotion/Utils/Clock.h"

namespace CrossPromotion::Network {

struct CachedResponse {
    std::optional<std::string> Data;         // an API reply text
    std::optional<std::string> TextureData;  // an image file as downloaded
    Utils::Clock::TimePoint CacheTime;
};

class ResponseCache {
public:
    // A fresh entry, or nullptr. An entry older than `expireHours` is removed and counts as a miss; one
    // exactly that old is still served.
    const CachedResponse* TryGet(const std::string& key, int expireHours);
    // Stores (replacing) with the time now, then prunes stale entries once the count exceeds `maxEntries`.
    void StoreText(const std::string& key, std::string text, int maxEntries, int expireHours);
    void StoreBytes(const std::string& key, std::string bytes, int maxEntries, int expireHours);
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    size_t TextCount() const;
    size_t BytesCount() const;
    bool Contains(const std::string& key) const { return entries_.count(key) != 0; }

private:
    static bool IsStale(const CachedResponse& entry, int expireHours);
    void Store(const std::string& key, CachedResponse entry, int maxEntries, int expireHours);
    void CleanupCache(int maxEntries, int expireHours);

    std::map<std::string, CachedResponse> entries_;
};

}  // namespace CrossPromotion::Network
