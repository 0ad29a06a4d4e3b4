#pragma once
// A host runs an App on one kind of machine: a window (GLFW + GLES), the browser (Emscripten) or
// nothing at all (headless). Each implements the same four entry points, so the native loop and
// the browser's main loop drive the game the same way.

#include "app/App.h"

namespace prowl {

class Host {
public:
    virtual ~Host() = default;
    // Prepares the host for `app`; false with a message in `error` when it cannot run here.
    virtual bool init(App& app, std::string& error) = 0;
    // One turn of the host's loop; false when the run is over.
    virtual bool frame() = 0;
    virtual void shutdown() = 0;
    // The process exit code after shutdown.
    virtual int exitCode() const { return 0; }
};

}  // namespace prowl
