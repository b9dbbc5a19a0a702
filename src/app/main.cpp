// Broadside: a naval battle royale. This file only picks the mode.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_command.h"
#include "app/headless_command.h"
#include "app/options.h"
#include "app/profile_command.h"
#include "platform/core/app_name.h"

int main(int argc, char** argv) {
    // A file grown past the size limit is a failed write the game reports,
    // not a reason to be killed without a word.
    signal(SIGXFSZ, SIG_IGN);
    platform::setApplicationName(app::kApplicationName);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::ParseResult parsed = game::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "broadside: " << parsed.error << "\n\n" << game::usageText();
        return 2;
    }
    const game::Options& o = parsed.options;
    switch (o.mode) {
        case game::RunMode::Help:
            std::cout << game::usageText();
            return 0;
        case game::RunMode::Version:
            std::cout << "broadside " << BROADSIDE_VERSION << '\n';
            return 0;
        case game::RunMode::Profile:
            return app::runProfileCommand(o.subArgs, std::cout, std::cerr);
        case game::RunMode::Analytics:
            return app::runAnalyticsCommand(o.subArgs, std::cout, std::cerr);
        case game::RunMode::Headless:
            return game::runHeadlessCommand(o, std::cout, std::cerr);
        case game::RunMode::Bench:
            return game::runBenchCommand(o, std::cout, std::cerr);
        case game::RunMode::Replay:
            return game::runReplayCommand(o, std::cout, std::cerr);
        case game::RunMode::Window:
        case game::RunMode::Screenshot:
            return game::runWindowCommand(o, std::cout, std::cerr);
    }
    return 2;
}
