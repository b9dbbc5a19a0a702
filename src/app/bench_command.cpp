#include <ostream>

#include "app/headless_command.h"

namespace game {

int runBenchCommand(const Options&, std::ostream&, std::ostream& err) {
    err << "broadside: bench needs the arena matches, which this build does not have yet\n";
    return 2;
}

}  // namespace game
