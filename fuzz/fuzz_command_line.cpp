// Any bytes as a command line (arguments split at NUL bytes): parsing gives
// options or one message, and never lets through what the mode cannot use.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) args.emplace_back();
        else args.back().push_back(static_cast<char>(data[i]));
    }
    if (args.size() > 64) return 0;
    const game::ParseResult r = game::parseOptions(args);
    if (!r.error.empty()) return 0;
    const game::Options& o = r.options;
    if (o.frames) FUZZ_CHECK(*o.frames >= 1);
    if (o.seconds) FUZZ_CHECK(*o.seconds > 0 && *o.seconds < 1e41);
    if (o.matches) FUZZ_CHECK(*o.matches >= 1);
    FUZZ_CHECK(o.width >= 16 && o.height >= 16 && o.width <= 8192 && o.height <= 8192);
    FUZZ_CHECK(o.benchShips >= 2 && o.benchShips <= 5000);
    if (o.mode == game::RunMode::Screenshot) FUZZ_CHECK(!o.screenshotPath.empty() && !o.seconds && !o.matches);
    if (o.mode == game::RunMode::Headless) FUZZ_CHECK(o.screenshotPath.empty());
    if (o.mode == game::RunMode::Bench) FUZZ_CHECK(!o.frames && !o.profilePath && o.screenshotPath.empty());
    return 0;
}
