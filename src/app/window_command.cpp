#include <ostream>

#include "app/headless_command.h"

namespace game {

int runWindowCommand(const Options&, std::ostream&, std::ostream& err) {
    err << "broadside: this build has no window yet; run with --headless\n";
    return 2;
}

}  // namespace game
