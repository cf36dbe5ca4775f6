/*
 * Keeps reply texts and image bytes in one map, each entry stamped with its storing time. Both
 * store methods build an entry and pass it to Store, which stamps, inserts and then prunes; TryGet
 * applies the same age test when reading. No lock is taken, so concurrent calls need outside
 * synchronisation.
 */
#include "crosspromotion/Network/ResponseCache.h"

#include <chrono>

namespace CrossPromotion::Network {

bool ResponseCache::IsStale(const CachedResponse& entry, int expireHours) {
    // In double seconds: hours from the asset may be large enough to overflow a nanosecond count.
    double age = std::chrono::duration<double>(Utils::Clock::Now() - entry.CacheTime).count();
    // With 24 hours the limit is 86400 seconds: an age of exactly 86400 is kept, 86401 is stale.
    return age > static_cast<double>(expireHours) * 3600.0;
}

const CachedResponse* ResponseCache::TryGet(const std::string& key, int expireHours) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (IsStale(it->second, expireHours)) {
        entries_.erase(it);
        return nullptr;
    }
    // Points into the map, so it must not be used after the entry is erased or replaced, which a
    // later store, lookup or Clear can do.
    return &it->second;
}

void ResponseCache::StoreText(const std::string& key, std::string text, int maxEntries, int expireHours) {
    CachedResponse entry;
    entry.Data = std::move(text);
    Store(key, std::move(entry), maxEntries, expireHours);
}

void ResponseCache::StoreBytes(const std::string& key, std::string bytes, int maxEntries, int expireHours) {
    CachedResponse entry;
    entry.TextureData = std::move(bytes);
    Store(key, std::move(entry), maxEntries, expireHours);
}

void ResponseCache::Store(const std::string& key, CachedResponse entry, int maxEntries, int expireHours) {
    entry.CacheTime = Utils::Clock::Now();
    // Replaces the entry whole: storing bytes under a key that held text drops the text.
    entries_.insert_or_assign(key, std::move(entry));
    CleanupCache(maxEntries, expireHours);
}

void ResponseCache::CleanupCache(int maxEntries, int expireHours) {
    // With 100, the 101st entry starts a sweep, but fresh entries survive it, so the count can
    // stay above the limit. A negative limit skips this return and sweeps on every store; testing
    // it first keeps the cast from turning it into a huge size.
    if (maxEntries >= 0 && entries_.size() <= static_cast<size_t>(maxEntries)) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (IsStale(it->second, expireHours))
            it = entries_.erase(it);
        else
            ++it;
    }
}

size_t ResponseCache::TextCount() const {
    size_t n = 0;
    // Counts presence, so a stored empty text is included, as are stale entries not yet removed.
    for (const auto& [key, entry] : entries_)
        n += entry.Data ? 1 : 0;
    return n;
}

size_t ResponseCache::BytesCount() const {
    size_t n = 0;
    for (const auto& [key, entry] : entries_)
        n += entry.TextureData ? 1 : 0;
    return n;
}

}  // namespace CrossPromotion::Network
