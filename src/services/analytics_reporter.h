#pragma once
// What match code asks of the analytics reporter: the start and the end of
// each arena match. The reporter sits on the object named "AnalyticsHost",
// which survives scene loads; callers find it by that name and send nothing
// when it is absent.
#include <string>

#include "platform/core/behaviour.h"

namespace game {

inline constexpr const char* kAnalyticsHostName = "AnalyticsHost";

class AnalyticsReporter : public platform::Behaviour {
public:
    // level_number is accepted and not reported; callers pass 1.
    virtual void level_start(int level_number, const std::string& level_name, int level_count) = 0;
    virtual void level_finish(int level_number, const std::string& level_name, int level_count,
                              const std::string& winlose, int progress, int timer, int continues) = 0;
};

}  // namespace game
