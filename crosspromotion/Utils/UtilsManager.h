#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/serialize/Fields.h"

namespace CrossPromotion::Utils {

// Store and web links of promoted games. A component only by kind: every operation is static.
class UtilsManager : public engine::Component {
public:
    static void Describe(engine::Fields<UtilsManager>&) {}

    // Opens the store app's page of the package. A package id holding anything but letters, digits, '_' and
    // '.' comes from a broken or hostile reply and is refused with a warning: it would change the link.
    static void OpenOutSideMarketUrl(const std::string& gamePkgName);
    // Opens the link as given (the engine's opener refuses anything but http, https and market links).
    static void OpenOutSideWebURL(const std::string& gameUrl);

    static bool IsPlainPackageId(const std::string& packageName);

private:
    static std::string GetGamePlayUrl(const std::string& gameUrl);
    static std::string GetGameWebUrl(const std::string& gameUrl);
};

}  // namespace CrossPromotion::Utils
