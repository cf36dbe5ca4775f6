/*
 * Keeps the one config source that the ad layer shares and implements the in-memory source used by
 * default.
 */
#include "sdk/Ads/RemoteConfigSource.h"

namespace SDPackage {
namespace {
std::shared_ptr<RemoteConfigSource>& CurrentRef() {
    static std::shared_ptr<RemoteConfigSource> current = std::make_shared<LocalRemoteConfig>();
    return current;
}
}  // namespace

std::shared_ptr<RemoteConfigSource> RemoteConfigSource::Current() {
    // Hands out a shared pointer, so a holder keeps the old source alive after SetCurrent.
    // Handlers subscribed to the old source's event do not move to the new one.
    return CurrentRef();
}

void RemoteConfigSource::SetCurrent(std::shared_ptr<RemoteConfigSource> source) {
    CurrentRef() = source ? std::move(source) : std::make_shared<LocalRemoteConfig>();
}

std::string LocalRemoteConfig::GetRemoteConfigsValueAsString(const std::string& key,
                                                             const std::string& defaultValue) {
    auto it = values_.find(key);
    // A key stored with an empty value returns that empty value, not the default.
    return it == values_.end() ? defaultValue : it->second;
}

void LocalRemoteConfig::SetABTest(std::string id, std::string variant) {
    abId_ = std::move(id);
    abVariant_ = std::move(variant);
}

void LocalRemoteConfig::Publish() {
    // Set before the event, so a handler that asks IsRemoteConfigsReady gets true.
    ready_ = true;
    OnRemoteConfigsUpdated().Invoke();
}

}  // namespace SDPackage
