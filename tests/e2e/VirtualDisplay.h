#pragma once
// A display of the test's own for the window host: Xvfb, started on a free display number (it
// writes the number it took to a pipe), named in DISPLAY for the processes the test starts, and
// stopped with the test. Mesa draws into it in software. Its pointer rests in the middle of a
// 1920 x 1080 screen, outside a window of up to 960 x 540 at the top left: with no window manager,
// a pointer inside the window would move the focus, and the focus pauses a level.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace prowl::test {

class VirtualDisplay {
  public:
    VirtualDisplay() {
        int taken[2];
        if (pipe(taken) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        server_ = fork();
        if (server_ == 0) {
            close(taken[0]);
            const std::string fd = std::to_string(taken[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(taken[1]);
        std::string number;
        char c = 0;
        while (read(taken[0], &c, 1) == 1 && c != '\n') number += c;
        close(taken[0]);
        if (server_ < 0 || number.empty()) {
            error_ =
                "Xvfb did not start: the window tests need it (Debian's xvfb, which scripts/test installs)";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    ~VirtualDisplay() {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
        unsetenv("DISPLAY");
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the display is up; else what went wrong.
    const std::string& error() const { return error_; }

  private:
    pid_t server_ = -1;
    std::string error_;
};

}  // namespace prowl::test
