/*
 * Maps each progression status to the fixed word stored for it.
 */
#include "platform/sdk/progression_analytics.h"

namespace platform {

const char* progressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the named ones, such as a cast integer.
    return "start";
}

}  // namespace platform
