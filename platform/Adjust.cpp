/*
 * Turns an event into one JSON object, with optional fields left out when unset, and writes it to
 * the trace.
 */
#include "platform/Adjust.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "platform/Trace.h"

namespace platform {

void Adjust::TrackEvent(const AdjustEvent& event) {
    using Json = nlohmann::ordered_json;
    Json e = Json::object();
    e["token"] = event.EventToken();
    if (event.Revenue()) {
        e["revenue"] = *event.Revenue();
        e["currency"] = event.Currency();
    }
    if (event.ProductId()) e["productId"] = *event.ProductId();
    if (event.PurchaseToken()) e["purchaseToken"] = *event.PurchaseToken();
    if (!event.CallbackParameters().empty()) {
        Json params = Json::object();
        // A key added twice keeps its last value, since params is an object.
        for (const auto& [k, v] : event.CallbackParameters())
            params[k] = v;
        e["callbackParameters"] = params;
    }
    // Traced before the token check, so an event with an empty token shows up here as well.
    Trace::Write("adjust", "TrackEvent", Json::array({e}));
    if (event.EventToken().empty())
        engine::Log::Warning("Adjust: event token is empty; the event is not sent");
}

}  // namespace platform
