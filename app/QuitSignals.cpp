/*
 * A signal handler may do little more than set a flag, so it stores the number for quitSignal to
 * return.
 */
#include "app/QuitSignals.h"

#include <csignal>

namespace prowl {
namespace {

volatile std::sig_atomic_t caught = 0;

void rememberSignal(int signal) {
    caught = signal;
}

}  // namespace

void catchQuitSignals() {
    std::signal(SIGINT, rememberSignal);
    std::signal(SIGTERM, rememberSignal);
}

int quitSignal() {
    return caught;
}

}  // namespace prowl
