#pragma once
// The commands behind each run mode, apart from `profile`.
#include <iosfwd>

#include "app/options.h"

namespace game {

int runHeadlessCommand(const Options& options, std::ostream& out, std::ostream& err);
int runBenchCommand(const Options& options, std::ostream& out, std::ostream& err);
int runReplayCommand(const Options& options, std::ostream& out, std::ostream& err);
int runWindowCommand(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace game
