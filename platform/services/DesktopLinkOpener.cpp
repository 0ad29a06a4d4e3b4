// The desktop's opener (native builds only: the browser has no processes to start).

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/services/LinkOpener.h"

extern char** environ;

namespace prowl {

void DesktopLinkOpener::refused(std::string_view url) {
    log_.write("link refused (unknown scheme or unsafe characters): " + std::string(url));
}

bool DesktopLinkOpener::handOn(std::string_view url) {
    const std::string_view page = gamePageOf(url);
    std::string address =
        page.empty() ? webAddressOf(url) : std::filesystem::absolute(pages_ / page).string();
    std::string program = program_;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        log_.write("could not start " + program_ + " for " + address);
        return false;
    }
    // The opener may take its time (a browser starting); wait for it off the game's thread.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    log_.write("opened " + address);
    return true;
}

}  // namespace prowl
