#pragma once
#include <string>

namespace CrossPromotion::Utils {

class AndroidUtils {
public:
    // True when the package is installed and can be launched; false on any failure (logged).
    static bool QueryPackage(const std::string& packageName);
};

}  // namespace CrossPromotion::Utils
