/*
 * Builds each event as an insertion-ordered JSON object, so the order of the assignments is the
 * order of the keys in the line.
 */
#include "platform/sdk/outbox_json.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

Json paramsJson(const AnalyticsParams& params) {
    // Starts as an object, not null, so an event without parameters is written with {}.
    Json object = Json::object();
    for (const auto& [key, value] : params) {
        if (std::holds_alternative<int>(value)) {
            object[key] = std::get<int>(value);
        } else {
            object[key] = std::get<std::string>(value);
        }
    }
    return object;
}

// An indent of -1 keeps everything on one line. The replace handler matters because dump throws on
// invalid UTF-8 by default.
std::string line(const Json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string outboxEventLine(const OutboxEvent& event) {
    Json j;
    j["name"] = event.name;
    j["params"] = paramsJson(event.params);
    return line(j);
}

std::string sentEventLine(const OutboxEvent& event) {
    Json j;
    j["batch"] = event.batch;
    j["id"] = event.id;
    j["kind"] = event.kind == OutboxKind::Progression ? "progression" : "event";
    j["name"] = event.name;
    j["params"] = paramsJson(event.params);
    return line(j);
}

}  // namespace platform
