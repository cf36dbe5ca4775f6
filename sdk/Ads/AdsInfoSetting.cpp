#include "sdk/Ads/AdsInfoSetting.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace SDPackage {
namespace {

using engine::Json;
using engine::Log;

struct FieldReader {
    const char* expected;
    std::function<bool(const Json&, AdsInfoSetting&)> read;  // false: wrong type, field left alone
};

template <class V>
FieldReader Field(V AdsInfoSetting::*member);

template <>
FieldReader Field(std::string AdsInfoSetting::*member) {
    return {"a text", [member](const Json& j, AdsInfoSetting& s) {
                if (!j.is_string()) return false;
                s.*member = j.get<std::string>();
                return true;
            }};
}
template <>
FieldReader Field(int AdsInfoSetting::*member) {
    return {"a whole number", [member](const Json& j, AdsInfoSetting& s) {
                if (!j.is_number_integer()) return false;
                auto v = j.get<int64_t>();
                if (v < INT32_MIN || v > INT32_MAX) return false;
                s.*member = static_cast<int>(v);
                return true;
            }};
}
template <>
FieldReader Field(float AdsInfoSetting::*member) {
    return {"a number", [member](const Json& j, AdsInfoSetting& s) {
                if (!j.is_number()) return false;
                double v = j.get<double>();
                if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
                s.*member = static_cast<float>(v);
                return true;
            }};
}
template <>
FieldReader Field(bool AdsInfoSetting::*member) {
    return {"true or false", [member](const Json& j, AdsInfoSetting& s) {
                if (!j.is_boolean()) return false;
                s.*member = j.get<bool>();
                return true;
            }};
}

const std::map<std::string, FieldReader>& Readers() {
    using S = AdsInfoSetting;
    static const std::map<std::string, FieldReader> readers{
        {"overseasAppId", Field(&S::overseasAppId)},
        {"overseasSystemId", Field(&S::overseasSystemId)},
        {"overseasChannelId", Field(&S::overseasChannelId)},
        {"overseasBannerId", Field(&S::overseasBannerId)},
        {"overseasInterstitialId", Field(&S::overseasInterstitialId)},
        {"overseasRewardId", Field(&S::overseasRewardId)},
        {"overseasAppOpenId", Field(&S::overseasAppOpenId)},
        {"bannerId", Field(&S::bannerId)},
        {"interstitialId", Field(&S::interstitialId)},
        {"rewardId", Field(&S::rewardId)},
        {"appOpenId", Field(&S::appOpenId)},
        {"maxBannerId", Field(&S::maxBannerId)},
        {"maxInterstitialId", Field(&S::maxInterstitialId)},
        {"maxRewardId", Field(&S::maxRewardId)},
        {"maxAppOpenId", Field(&S::maxAppOpenId)},
        {"interstitialAdsCd", Field(&S::interstitialAdsCd)},
        {"forceAdsCd", Field(&S::forceAdsCd)},
        {"freshmanInterAdsCd", Field(&S::freshmanInterAdsCd)},
        {"bannerShowCd", Field(&S::bannerShowCd)},
        {"needAppOpenAdsProtection", Field(&S::needAppOpenAdsProtection)},
        {"appOpenAdsProtectionCd", Field(&S::appOpenAdsProtectionCd)},
        {"appOpenAdsStartLevel", Field(&S::appOpenAdsStartLevel)},
        {"interstitialAdsStartLevel", Field(&S::interstitialAdsStartLevel)},
        {"interstitialAdsSecondLevel", Field(&S::interstitialAdsSecondLevel)},
        {"bannerAdsStartLevel", Field(&S::bannerAdsStartLevel)},
        {"preinstalled", Field(&S::preinstalled)},
        {"preinstalledSp", Field(&S::preinstalledSp)},
        {"adsStartModel", Field(&S::adsStartModel)},
        {"noRewardAd", Field(&S::noRewardAd)},
        {"topBanner", Field(&S::topBanner)},
    };
    return readers;
}

}  // namespace

AdsInfoSetting AdsInfoSetting::FromJson(const Json& json, const std::string& source) {
    if (!json.is_object()) throw std::runtime_error(source + ": expected a JSON object");
    AdsInfoSetting s;
    const auto& readers = Readers();
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto r = readers.find(it.key());
        if (r == readers.end()) {
            Log::Warning("Ads setting " + source + ": unknown field '" + it.key() + "' ignored");
            continue;
        }
        if (!r->second.read(it.value(), s))
            Log::Error("Ads setting " + source + ": field '" + it.key() + "' expected " + r->second.expected +
                       "; the default is kept");
    }
    return s;
}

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
        if (!engine::Resources::Exists(kResourcePath, engine::AssetTraits<AdsInfoSetting>::Extensions()))
            Log::Error(std::string("Error Ads Setting: the asset \"") + kResourcePath +
                       "\" is missing; using the defaults");
        else
            loaded = engine::Resources::Load<AdsInfoSetting>(kResourcePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("Error Ads Setting") + e.what());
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

const std::vector<std::string>& engine::AssetTraits<SDPackage::AdsInfoSetting>::Extensions() {
    static const std::vector<std::string> ext{".json"};
    return ext;
}

std::shared_ptr<SDPackage::AdsInfoSetting> engine::AssetTraits<SDPackage::AdsInfoSetting>::LoadFile(
    const std::string& file, const std::string& /*resourcePath*/) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    Json json = Json::parse(ss.str(), nullptr, false);
    if (json.is_discarded()) throw std::runtime_error(file + ": not valid JSON");
    return std::make_shared<SDPackage::AdsInfoSetting>(SDPackage::AdsInfoSetting::FromJson(json, file));
}
