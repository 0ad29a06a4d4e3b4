#include "platform/services/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <thread>

extern char** environ;

namespace prowl {

bool isOpenableLink(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://", "mailto:"};
    bool known = false;
    for (auto scheme : kSchemes) known = known || url.starts_with(scheme);
    if (!known) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::string webAddressOf(std::string_view url) {
    constexpr std::string_view kDetails = "market://details?id=";
    constexpr std::string_view kSearch = "market://search?q=";
    if (url.starts_with(kDetails))
        return "https://play.google.com/store/apps/details?id=" + std::string(url.substr(kDetails.size()));
    if (url.starts_with(kSearch)) return "https://play.google.com/store/search?q=" + std::string(url.substr(kSearch.size()));
    return std::string(url);
}

bool LinkOpener::open(std::string_view url) {
    if (isOpenableLink(url)) return handOn(url);
    refused(url);
    return false;
}

void DesktopLinkOpener::refused(std::string_view url) {
    log_.write("link refused (unknown scheme or unsafe characters): " + std::string(url));
}

bool DesktopLinkOpener::handOn(std::string_view url) {
    std::string address = webAddressOf(url);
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
