/*
 * Applies a parsed JSON object onto a PlatformConfig, field by field. ApplyConfig describes the
 * accepted layout as nested tables from field name to callback, and Reader walks the JSON against
 * them: Object finds the callback for a member, and the callback checks the value and writes it
 * into the target field. Nested sections call Object again with a longer path, so a log line can
 * name the exact field. A rejection is logged and clears one shared flag, and the walk goes on to
 * the next field, so one pass can report several problems. Fields absent from the JSON are not
 * touched.
 */
#include "platform/PlatformConfig.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "platform/Firebase.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Checks values for one ApplyConfig call and remembers whether one was refused. The scalar readers
// share a shape: test the JSON type first, because get<std::string>() and its like throw on a
// mismatched type, and write to out only after the tests pass.
class Reader {
public:
    // Goes from true to false on a rejection. Installs alone sets it back for a while, to judge
    // one entry by itself.
    bool ok = true;
    std::string source;  // the file read, named in each line

    // Only logs and clears ok; leaving the target as it was is up to the reader that calls it. An
    // empty source leaves the file name out of the line.
    void Reject(const std::string& path, const std::string& what) {
        std::string where = source.empty() ? "platform config: " : "platform config " + source + ": ";
        engine::Log::Error(where + "field \"" + path + "\" " + what + "; the current value is kept");
        ok = false;
    }

    // Walks an object's members, handing each known one to its reader and warning about the rest.
    void Object(const Json& json, const std::string& path,
                const std::map<std::string, std::function<void(const Json&, const std::string&)>>& fields) {
        // A section given as null or as an array is refused as a whole, and none of its members
        // are read. The root has an empty path, hence the "(root)" label.
        if (!json.is_object()) {
            Reject(path.empty() ? "(root)" : path, "must be an object");
            return;
        }
        for (const auto& [key, value] : json.items()) {
            // Builds the dotted name used in logs: "fill" under "ads.banner" becomes
            // "ads.banner.fill", while a root member gets no leading dot.
            std::string sub = path.empty() ? key : path + "." + key;
            auto it = fields.find(key);
            // An unknown name leaves ok alone, so a config whose only oddities are extra fields
            // still counts as fully applied.
            if (it == fields.end()) {
                engine::Log::Warning("platform config: unknown field \"" + sub + "\" ignored");
                continue;
            }
            it->second(value, sub);
        }
    }

    void Bool(const Json& v, const std::string& path, bool& out) {
        if (!v.is_boolean()) return Reject(path, "must be true or false");
        out = v.get<bool>();
    }

    void Seconds(const Json& v, const std::string& path, double& out) {
        // isfinite is needed besides the range tests because NaN compares false with both limits
        // and would pass them. Whole numbers are accepted, so 2 gives 2.0, and both 0 and 1000000
        // are in range.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
            v.get<double>() > 1e6) {
            return Reject(path, "must be a number of seconds from 0 to 1000000");
        }
        out = v.get<double>();
    }

    // Floating-point values are refused even when whole: 3.0 is stored as a float, so fits is
    // false. 2147483647 passes and 2147483648 does not. is_number_unsigned has to be asked first
    // because is_number_integer is also true for unsigned values.
    void Int(const Json& v, const std::string& path, int& out) {
        // An unsigned number above INT64_MAX read as int64_t would wrap to a negative one.
        bool fits = v.is_number_unsigned()  ? std::in_range<int>(v.get<uint64_t>())
                    : v.is_number_integer() ? std::in_range<int>(v.get<int64_t>())
                                            : false;
        if (!fits) return Reject(path, "must be a whole number in the 32-bit range");
        out = static_cast<int>(v.get<int64_t>());
    }

    void Int64(const Json& v, const std::string& path, int64_t& out) {
        // Only an unsigned value can lie above the int64_t range, so only that case is compared:
        // 9223372036854775807 passes, and 9223372036854775808 is refused instead of wrapping to a
        // negative number.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))) {
            return Reject(path, "must be a whole number in the 64-bit range");
        }
        out = v.get<int64_t>();
    }

    void String(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) return Reject(path, "must be a string");
        out = v.get<std::string>();
    }

    void NullableString(const Json& v, const std::string& path, std::optional<std::string>& out) {
        // Here null is a value and not an omission: it empties the optional, while leaving the
        // field out of the JSON keeps the earlier text.
        if (v.is_null()) {
            out.reset();
        } else if (v.is_string()) {
            out = v.get<std::string>();
        } else {
            Reject(path, "must be a string or null");
        }
    }

    void Precision(const Json& v, const std::string& path, int& out) {
        // The index is the stored code, so the order must match the numbers listed at
        // AdFormatConfig::paidPrecision: "PublisherProvided" is found at i = 2 and stores 2. The
        // match is case-sensitive, and the string "2" matches no name and is rejected.
        static const char* names[] = {"Unknown", "Estimated", "PublisherProvided", "Precise"};
        if (v.is_string()) {
            for (int i = 0; i < 4; ++i) {
                if (v.get<std::string>() == names[i]) {
                    out = i;
                    return;
                }
            }
        } else if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > 3) &&
                   v.get<int64_t>() >= 0 && v.get<int64_t>() <= 3) {
            out = static_cast<int>(v.get<int64_t>());
            return;
        }
        Reject(path,
               "must be one of \"Unknown\", \"Estimated\", \"PublisherProvided\", \"Precise\" (or 0 to 3)");
    }

    void Format(const Json& v, const std::string& path, AdFormatConfig& f) {
        // The callbacks write into f one member at a time, so {"loadDelay": 2} on the banner
        // changes that delay and keeps its paidMicros, and a bad member does not undo its
        // neighbours.
        Object(
            v, path,
            {{"fill", [&](const Json& x, const std::string& p) { Bool(x, p, f.fill); }},
             {"errorCode", [&](const Json& x, const std::string& p) { Int(x, p, f.errorCode); }},
             {"errorMessage", [&](const Json& x, const std::string& p) { String(x, p, f.errorMessage); }},
             {"loadDelay", [&](const Json& x, const std::string& p) { Seconds(x, p, f.loadDelay); }},
             {"paidMicros", [&](const Json& x, const std::string& p) { Int64(x, p, f.paidMicros); }},
             {"paidPrecision",
              [&](const Json& x, const std::string& p) { Precision(x, p, f.paidPrecision); }},
             {"paidCurrency", [&](const Json& x, const std::string& p) { String(x, p, f.paidCurrency); }}});
    }

    void RemoteConfigs(const Json& v, const std::string& path,
                       std::vector<std::pair<std::string, std::string>>& out) {
        if (!v.is_object()) return Reject(path, "must be an object of key to text");
        // Collected aside because the list is replaced, not merged: keys set earlier and absent
        // here are gone afterwards, and {} empties the list. ordered_json iterates in insertion
        // order, which the vector keeps.
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& [key, value] : v.items()) {
            if (value.is_string()) {
                values.emplace_back(key, value.get<std::string>());
            } else if (value.is_number()) {
                // dump() turns 1.5 into "1.5" and 5 into "5", with no decimal point added.
                values.emplace_back(key,
                                    value.dump());  // remote values are text; a number stands for its text
            } else {
                Reject(path + "." + key, "must be a string or a number");
            }
        }
        out = std::move(values);
    }

    // All or nothing: the first element that is not a string ends the read before out is touched,
    // so ["a", 5] keeps the old list and logs index 1. An empty array is valid and clears the
    // list.
    void StringList(const Json& v, const std::string& path, std::vector<std::string>& out) {
        if (!v.is_array()) return Reject(path, "must be an array of strings");
        std::vector<std::string> values;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) return Reject(path + "[" + std::to_string(i) + "]", "must be a string");
            values.push_back(v[i].get<std::string>());
        }
        out = std::move(values);
    }

    // Replaces the list as StringList does: one bad entry discards the whole new list, including
    // the good entries before it.
    void Installs(const Json& v, const std::string& path, std::vector<PackageInstall>& out) {
        if (!v.is_array()) return Reject(path, "must be an array of {\"package\", \"at\"}");
        std::vector<PackageInstall> installs;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            const Json& e = v[i];
            // The order of these tests matters: operator[] on a const object needs the key to
            // exist, so contains comes first, and get<std::string>() needs is_string before it.
            // The "package" callback below relies on this and reads without a check.
            if (!e.is_object() || !e.contains("package") || !e["package"].is_string() ||
                e["package"].get<std::string>().empty() || !e.contains("at")) {
                return Reject(at, "must be an object with a non-empty \"package\" and \"at\"");
            }
            PackageInstall install;
            // Object reports failure only through ok, so the flag is parked and set to true to
            // learn whether this entry alone fails, for example on a negative "at".
            bool before = ok;
            ok = true;
            Object(e, at,
                   {{"package",
                     [&](const Json& x, const std::string&) { install.package = x.get<std::string>(); }},
                    {"at", [&](const Json& x, const std::string& p) { Seconds(x, p, install.at); }}});
            bool good = ok;
            // Merges the entry's result back: an earlier rejection survives a good entry (false &&
            // true is false), and a bad entry makes the whole run fail (true && false is false).
            ok = before && good;
            if (!good) return;
            installs.push_back(std::move(install));
        }
        out = std::move(installs);
    }

    void Faults(const Json& v, const std::string& path, std::vector<JavaFault>& out) {
        if (!v.is_array()) return Reject(path, "must be an array of {\"class\", \"method\", \"message\"}");
        std::vector<JavaFault> faults;
        for (size_t i = 0; i < v.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            const Json& f = v[i];
            if (!f.is_object() || !f.contains("class") || !f["class"].is_string() ||
                f["class"].get<std::string>().empty()) {
                return Reject(at, "must be an object with a non-empty \"class\"");
            }
            JavaFault fault;
            // Read here because it is required; the empty "class" callback below only keeps Object
            // from warning about an unknown field. With no "method" member the string stays empty,
            // which stands for a failure to open the class.
            fault.className = f["class"].get<std::string>();
            // Tracks this entry without touching ok: only the two text members can fail, so their
            // callbacks note it here while String does the logging.
            bool good = true;
            Object(f, at,
                   {{"class", [](const Json&, const std::string&) {}},
                    {"method",
                     [&](const Json& x, const std::string& p) {
                         if (!x.is_string()) good = false;
                         String(x, p, fault.method);
                     }},
                    {"message", [&](const Json& x, const std::string& p) {
                         if (!x.is_string()) good = false;
                         String(x, p, fault.message);
                     }}});
            if (!good) return;
            faults.push_back(std::move(fault));
        }
        out = std::move(faults);
    }
};

}  // namespace

bool ApplyConfig(const nlohmann::ordered_json& json, PlatformConfig& c, const std::string& source) {
    Reader r;
    r.source = source;
    // These factories turn a target field into a table callback. out is a reference, so the inner
    // capture refers to the field in c and stays valid after the factory returns. The callbacks
    // must not outlive r and c; Object runs them before it returns.
    auto seconds = [&r](double& out) {
        return [&r, &out](const Json& x, const std::string& p) { r.Seconds(x, p, out); };
    };
    auto boolean = [&r](bool& out) {
        return [&r, &out](const Json& x, const std::string& p) { r.Bool(x, p, out); };
    };
    auto text = [&r](std::string& out) {
        return [&r, &out](const Json& x, const std::string& p) { r.String(x, p, out); };
    };
    auto nullable = [&r](std::optional<std::string>& out) {
        return [&r, &out](const Json& x, const std::string& p) { r.NullableString(x, p, out); };
    };
    auto format = [&r](AdFormatConfig& out) {
        return [&r, &out](const Json& x, const std::string& p) { r.Format(x, p, out); };
    };

    // An inner table is built only when its section's callback runs, so a section missing from the
    // JSON leaves its defaults or earlier values in place.
    r.Object(
        json, "",
        {{"headlessAdSeconds", seconds(c.headlessAdSeconds)},
         {"rewardCountdownSeconds", seconds(c.rewardCountdownSeconds)},
         {"gameAnalytics",
          [&](const Json& v, const std::string& p) {
              // The path grows with the nesting: p is "gameAnalytics" here, and the callback below
              // gets "gameAnalytics.remoteConfigs" as q.
              r.Object(v, p,
                       {{"abTestingId", text(c.gameAnalytics.abTestingId)},
                        {"abTestingVariantId", text(c.gameAnalytics.abTestingVariantId)},
                        {"remoteConfigs",
                         [&](const Json& x, const std::string& q) {
                             r.RemoteConfigs(x, q, c.gameAnalytics.remoteConfigs);
                         }},
                        {"remoteConfigDelay", seconds(c.gameAnalytics.remoteConfigDelay)}});
          }},
         {"ads",
          [&](const Json& v, const std::string& p) {
              r.Object(v, p,
                       {{"initDelay", seconds(c.ads.initDelay)},
                        {"banner", format(c.ads.banner)},
                        {"interstitial", format(c.ads.interstitial)},
                        {"rewarded", format(c.ads.rewarded)},
                        {"appOpen", format(c.ads.appOpen)}});
          }},
         {"overseas",
          [&](const Json& v, const std::string& p) {
              r.Object(v, p,
                       {{"initDelay", seconds(c.overseas.initDelay)},
                        {"initCompletes", boolean(c.overseas.initCompletes)}});
          }},
         {"firebase",
          [&](const Json& v, const std::string& p) {
              r.Object(v, p,
                       {{"dependencyCheck",
                         [&](const Json& x, const std::string& q) {
                             // The name is checked while loading, so a misspelt status is logged
                             // with its path and never stored. is_string comes first because
                             // get<std::string>() throws on other types.
                             if (!x.is_string() || !firebase::IsDependencyCheckName(x.get<std::string>())) {
                                 return r.Reject(q,
                                                 "must be \"Available\", an unavailable status name such as "
                                                 "\"UnavailableMissing\", \"Faulted\" or \"Cancelled\"");
                             }
                             c.firebase.dependencyCheck = x.get<std::string>();
                         }},
                        {"checkDelay", seconds(c.firebase.checkDelay)}});
          }},
         {"facebook",
          [&](const Json& v, const std::string& p) {
              r.Object(v, p,
                       {{"initSucceeds", boolean(c.facebook.initSucceeds)},
                        {"initDelay", seconds(c.facebook.initDelay)}});
          }},
         {"vendorAds",
          [&](const Json& v, const std::string& p) {
              r.Object(v, p,
                       {{"initSucceeds", boolean(c.vendorAds.initSucceeds)},
                        {"failureMessage", text(c.vendorAds.failureMessage)},
                        {"initDelay", seconds(c.vendorAds.initDelay)}});
          }},
         {"device",
          [&](const Json& v, const std::string& p) {
              auto& d = c.device;
              r.Object(v, p,
                       {{"region", nullable(d.region)},
                        {"advertisingId", nullable(d.advertisingId)},
                        {"limitAdTracking", boolean(d.limitAdTracking)},
                        {"advertisingIdInfoNull", boolean(d.advertisingIdInfoNull)},
                        {"playServicesStatus",
                         [&](const Json& x, const std::string& q) { r.Int(x, q, d.playServicesStatus); }},
                        {"adIdPermissionGranted", boolean(d.adIdPermissionGranted)},
                        {"userAgent", nullable(d.userAgent)},
                        {"sdkVersion", nullable(d.sdkVersion)},
                        {"systemModel", nullable(d.systemModel)},
                        {"deviceBrand", nullable(d.deviceBrand)},
                        {"manufacturer", nullable(d.manufacturer)}});
          }},
         {"installedPackages",
          [&](const Json& v, const std::string& p) { r.StringList(v, p, c.installedPackages); }},
         {"packageInstalls",
          [&](const Json& v, const std::string& p) { r.Installs(v, p, c.packageInstalls); }},
         {"activityMissing", boolean(c.activityMissing)},
         {"javaFaults", [&](const Json& v, const std::string& p) { r.Faults(v, p, c.javaFaults); }}});
    // False does not mean a rollback: with one bad delay among ten good fields, the ten are
    // already in c.
    return r.ok;
}

}  // namespace platform
