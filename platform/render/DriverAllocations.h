#pragma once
// Graphics drivers (Mesa's LLVM among them) keep a few allocations from their start for the life
// of the process and never free them. In a build with LeakSanitizer, allocations made while a
// DriverAllocations guard lives are not counted as leaks, so the sanitizer reports only the game's
// own. Elsewhere the guard does nothing.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace prowl {

class DriverAllocations {
  public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
#else
    DriverAllocations() {}  // user-provided, so a guard is no unused variable
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace prowl
