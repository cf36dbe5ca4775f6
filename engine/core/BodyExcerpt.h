#pragma once
// What a log line shows of a text that came from outside (a reply body, a fetched page): a bounded start with
// its control characters escaped, so one reply can neither flood the log nor break its lines.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class BodyExcerpt {
public:
    static constexpr size_t kMaxBytes = 2048;

    // `body` with \n, \r, \t written as those escapes and other control bytes and DEL as \xNN. A body above
    // kMaxBytes is cut there (back to a whole UTF-8 character) and ends " ... [N bytes, first M shown]".
    static std::string Of(std::string_view body);
};

}  // namespace engine
