#pragma once
// `broadside profile`: the support command that shows and edits the saved
// profile without the game.
//
//   broadside profile [--profile PATH] dump | get KEY | set [--text] KEY VALUE
//
// Exit status: 0 done; 1 `get` found no such key (it reads as 0, or as empty
// text); 2 bad usage, nothing touched; 3 the profile is missing, damaged or
// could not be written; a damaged or missing file is never changed or created.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_names.h"
#include "platform/store/data_folder.h"

namespace app {

// `args` are the words after "profile".
int runProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The profile the game and this command use: `overridePath` (from
// --profile PATH) when given, otherwise the user's data folder. Creates nothing.
platform::DataPath resolveProfilePath(const std::optional<std::string>& overridePath);

}  // namespace app
