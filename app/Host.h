#pragma once
// A host runs an App on one kind of machine: a window (GLFW + GLES), the browser (Emscripten) or
// nothing at all (headless). Each implements the same entry points, so the native loop and the
// browser's main loop drive the game the same way: init, then frame until it returns false, then
// shutdown; between frames, event for every input the machine reports.
//
// What a backend provides beside them, each behind an interface of its own:
//   window      a surface to draw on and its size (WindowHost, WebHost; none headless)
//   audio       a sound device (AudioDevice.h: OpenAL, or the null device)
//   links       an opener for outside addresses (LinkOpener.h: desktop opener, window.open, recorded)
//   storage     the integer store's items (PlayerStore.h: a file, localStorage, or memory)
//   input       its devices' callbacks turned into InputEvents through event()

#include "app/App.h"

namespace prowl {

// The title of the game's window or page, and the one it has while a replay plays in it.
inline constexpr const char* kGameTitle = "Prowl";
inline constexpr const char* kReplayTitle = "Prowl (replay)";

class Host {
  public:
    virtual ~Host() = default;
    // Prepares the host for `app`; false with a message in `error` when it cannot run here.
    virtual bool init(App& app, std::string& error) = 0;
    // One turn of the host's loop; false when the run is over.
    virtual bool frame() = 0;
    virtual void shutdown() = 0;
    // An input from the machine (keys, pointer, gamepad, focus) for the next frame.
    virtual void event(InputEvent e) = 0;
    // The process exit code after shutdown.
    virtual int exitCode() const { return 0; }
};

}  // namespace prowl
