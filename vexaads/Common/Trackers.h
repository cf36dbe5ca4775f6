#pragma once
// The tracker lists of an ad's native markup, shared by the icon ad and the banner manager.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/routine/Task.h"

namespace VexaAds {

// The member `key` of an object node; nullptr when `node` is none or not an object, or the member is missing
// or null.
const engine::Json* Member(const engine::Json* node, const char* key);

// The URLs of the list under the markup's "native" object at `path`; a missing key, or anything but a list,
// is an empty list. A list item that is not text is given as its JSON text.
std::vector<std::string> TrackerUrls(const engine::Json* markup, std::initializer_list<const char*> path);

// GETs the markup's click trackers one after the other and writes each answer through PyrLog.
engine::Task<void> SendClickTrackers(std::shared_ptr<engine::Json> markup);

}  // namespace VexaAds
