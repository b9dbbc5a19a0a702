#pragma once
// What game code asks of the analytics reporter: the start and the end of
// each arena match, and each skin bought. The reporter sits on the object
// named "AnalyticsHost", which survives scene loads; callers find it by that
// name and send nothing when it is absent.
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
    virtual void skin_unlock(const std::string& skin_type, const std::string& skin_name, const std::string& skin_rarity,
                             const std::string& unlock_type) = 0;
};

// The reporter of a run: it reports to the engine's event analytics service
// (nothing when there is none). On its first frame it keeps its object across
// scene loads and hands over to the hangar.
class EventAnalyticsReporter : public AnalyticsReporter {
public:
    void onStart() override;
    void level_start(int level_number, const std::string& level_name, int level_count) override;
    void level_finish(int level_number, const std::string& level_name, int level_count, const std::string& winlose,
                      int progress, int timer, int continues) override;
    void skin_unlock(const std::string& skin_type, const std::string& skin_name, const std::string& skin_rarity,
                     const std::string& unlock_type) override;
};

}  // namespace game
