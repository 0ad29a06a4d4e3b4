// The build without a window host (PROWL_WINDOW off): only --headless runs.

#include <memory>

#include "app/Host.h"

namespace prowl {
std::unique_ptr<Host> makeWindowHost() {
    return nullptr;
}
}  // namespace prowl
