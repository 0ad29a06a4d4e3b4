// libFuzzer entry: see fuzz/FuzzTargets.h.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

// Passes each generated input to the JSON reader's checks, which abort on a broken promise.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    prowl::fuzz::readJsonText({reinterpret_cast<const char*>(data), size});
    return 0;
}
