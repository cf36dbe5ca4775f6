#pragma once
#include <nlohmann/json.hpp>

namespace engine {
// Keys keep their order: records and files are written in declaration order.
using Json = nlohmann::ordered_json;
}  // namespace engine
