#pragma once
// Separators the HTTP layer splits a reply's content type on: the ASCII and the full-width semicolon.
#include <string>
#include <vector>

class ConstCode {
public:
    inline static const std::vector<std::string> semicolonSeparator{";", "\xEF\xBC\x9B"};
};
