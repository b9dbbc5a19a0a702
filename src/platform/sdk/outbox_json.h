#pragma once
// How an outbox event is written out: {"name": …, "params": {…}} with the
// parameters in the order reported, integers as numbers and texts as strings.
// Text that is not valid UTF-8 shows as U+FFFD.
#include <string>

#include "platform/sdk/analytics_outbox.h"

namespace platform {

// The event alone, as `analytics dump` prints it.
std::string outboxEventLine(const OutboxEvent& event);
// The event as a sent batch's line: its batch, id and kind first, so a line
// written twice (a crash between the write and the mark) can be told apart.
std::string sentEventLine(const OutboxEvent& event);

}  // namespace platform
