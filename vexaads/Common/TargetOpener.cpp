/*
 * Compares a link's opening characters with the two web schemes and passes it to the platform on a
 * match; a refusal is logged and answered with false.
 */
#include "vexaads/Common/TargetOpener.h"

#include <cctype>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace VexaAds {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool TargetOpener::IsWebLink(const std::string& url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool TargetOpener::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        std::string shown = url.substr(0, 200);
        // Line breaks in a refused link would otherwise split the log entry.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        engine::Log::Warning("Vexa ad target refused (not an http or https link): " + shown);
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace VexaAds
