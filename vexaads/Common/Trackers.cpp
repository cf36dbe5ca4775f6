/*
 * Walks the ad markup's JSON tree to its tracker lists and fetches the click trackers in list
 * order. The walk rests on Member answering nullptr for a nullptr node, so a path that breaks off
 * anywhere ends as an empty list.
 */
#include "vexaads/Common/Trackers.h"

#include <optional>

#include "basespace/PyrLog.h"
#include "engine/core/BodyExcerpt.h"
#include "vexaads/Common/HttpHelper.h"

namespace VexaAds {

const engine::Json* Member(const engine::Json* node, const char* key) {
    if (node == nullptr || !node->is_object()) return nullptr;
    auto it = node->find(key);
    return it == node->end() || it->is_null() ? nullptr : &*it;
}

std::vector<std::string> TrackerUrls(const engine::Json* markup, std::initializer_list<const char*> path) {
    std::vector<std::string> urls;
    const engine::Json* node = Member(markup, "native");
    for (const char* key : path)
        node = Member(node, key);
    if (node == nullptr || !node->is_array()) return urls;
    for (const auto& item : *node)
        urls.push_back(item.is_string() ? item.get<std::string>() : engine::Dump(item));
    return urls;
}

engine::Task<void> SendClickTrackers(std::shared_ptr<engine::Json> markup) {
    // The URLs are copied out as strings before the first await. A failed fetch is logged with an
    // empty answer and the loop goes on.
    for (const std::string& tracker : TrackerUrls(markup.get(), {"link", "clicktrackers"})) {
        std::optional<std::string> answer = co_await HttpHelper::Instance().GetString(tracker);
        PyrLog::Log("clickTracker Result: " + engine::BodyExcerpt::Of(answer.value_or("")) +
                    "    Url:   " + tracker);
    }
}

}  // namespace VexaAds
