#pragma once
// `broadside analytics`: the support command that shows the analytics events
// the game keeps beside a profile, without the game.
//
//   broadside analytics [--profile PATH] dump
//
// Prints one JSON line per event, oldest first: {"name": …, "params": {…}}
// with the parameters in the order reported. Exit status, as for
// `broadside profile`: 0 done; 2 bad usage, nothing touched; 3 the outbox is
// missing, damaged or cannot be read. It never creates, changes or repairs a file.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "analytics".
int runAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
