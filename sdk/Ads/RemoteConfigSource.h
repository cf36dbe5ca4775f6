#pragma once
// What the ad layer asks of the analytics SDK: initialisation, remote config with its A/B test, custom
// dimension 01 and the remote-configs-updated event. Main thread only; the event is raised there.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callback.h"

namespace SDPackage {

class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;

    virtual void Initialize() = 0;
    virtual bool IsRemoteConfigsReady() = 0;
    virtual std::string GetRemoteConfigsValueAsString(const std::string& key,
                                                      const std::string& defaultValue) = 0;
    // Empty when the install is in no A/B test.
    virtual std::string GetABTestingId() = 0;
    virtual std::string GetABTestingVariantId() = 0;
    virtual void SetCustomDimension01(const std::string& value) = 0;

    engine::Event<>& OnRemoteConfigsUpdated() { return updated_; }

    // The source the ad layer uses; never null (an empty LocalRemoteConfig until one is set).
    static std::shared_ptr<RemoteConfigSource> Current();
    static void SetCurrent(std::shared_ptr<RemoteConfigSource> source);

private:
    engine::Event<> updated_;
};

// A source held in memory: values, A/B test and readiness are set by its owner, who also raises the event.
class LocalRemoteConfig : public RemoteConfigSource {
public:
    void Initialize() override { ++initializeCount_; }
    bool IsRemoteConfigsReady() override { return ready_; }
    std::string GetRemoteConfigsValueAsString(const std::string& key,
                                              const std::string& defaultValue) override;
    std::string GetABTestingId() override { return abId_; }
    std::string GetABTestingVariantId() override { return abVariant_; }
    void SetCustomDimension01(const std::string& value) override { dimensions01_.push_back(value); }

    void SetABTest(std::string id, std::string variant);
    void SetValue(const std::string& key, std::string value) { values_[key] = std::move(value); }
    void RemoveValue(const std::string& key) { values_.erase(key); }
    void SetReady(bool ready) { ready_ = ready; }
    // Marks the configs ready and raises the remote-configs-updated event.
    void Publish();

    int initializeCount() const { return initializeCount_; }
    // Every value given to custom dimension 01, oldest first.
    const std::vector<std::string>& dimensions01() const { return dimensions01_; }

private:
    std::map<std::string, std::string> values_;
    std::string abId_, abVariant_;
    bool ready_ = false;
    int initializeCount_ = 0;
    std::vector<std::string> dimensions01_;
};

}  // namespace SDPackage
