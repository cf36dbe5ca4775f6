#include "sdk/Ads/AdsInfoSetting.h"

#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace SDPackage {
std::shared_ptr<AdsInfoSetting> AdsInfoBase::Setting() {
    if (!_setting) Init();
    return _setting;
}

void AdsInfoBase::SetSetting(std::shared_ptr<AdsInfoSetting> setting) {
    _setting = std::move(setting);
}

void AdsInfoBase::Init() {
    std::shared_ptr<AdsInfoSetting> loaded;
    try {
        // The resource store names the file and what is wrong with it.
        loaded = engine::Resources::LoadSettings<AdsInfoSetting>(kResourcePath);
        if (!loaded) engine::Log::Error("Error Ads Setting: using the defaults");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error Ads Setting") + e.what());
    }
    // Without the asset the defaults stand in for the rest of the run, so that every reader keeps seeing
    // one shared object.
    _setting = loaded ? loaded : std::make_shared<AdsInfoSetting>();
}

void AdsInfoBase::ResetForTests() {
    _setting.reset();
}

float ProtectionProgress(float elapsedSeconds, float durationSeconds) {
    if (!(durationSeconds > 0)) return 1.0f;
    if (std::isnan(elapsedSeconds)) return 0.0f;
    float p = elapsedSeconds / durationSeconds;
    if (!(p > 0)) return 0.0f;
    return p < 1.0f ? p : 1.0f;
}

}  // namespace SDPackage
