/*
 * Starts OpenGL ES without a window: it opens a display, chooses a configuration, creates a
 * context and makes it current, with a small pbuffer where the driver requires a surface. Each
 * handle is stored in the EglContext as soon as it exists, so an early return lets the destructor
 * undo just the steps already taken.
 */
#include "platform/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

#include "platform/render/DriverAllocations.h"

namespace prowl {
namespace {

bool hasExtension(EGLDisplay display, const char* name) {
    const char* all = eglQueryString(display, EGL_EXTENSIONS);
    // The query returns null when it fails, as it does for EGL_NO_DISPLAY on an EGL without client
    // extensions; that counts as not having the extension.
    return all && std::strstr(all, name);
}

// eglGetError reports on the latest EGL call in this thread and resets the code, so call this
// straight after the failing step, before any clean-up.
std::string failure(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", eglGetError());
    return std::string("no off-screen OpenGL ES: ") + step + " failed (EGL error " + code + ")";
}

// Mesa's surfaceless display needs no X server or Wayland compositor; the default display does.
EGLDisplay openDisplay() {
    if (hasExtension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            // A display that does not initialize falls through to the default one.
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::createOffscreen(std::string& error) {
    // Declared before egl, so it is destroyed after it and also covers the clean-up of a failed
    // start.
    const DriverAllocations driverStarts;
    std::unique_ptr<EglContext> egl(new EglContext());
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        error = failure("opening a display");
        return nullptr;
    }
    // Stored only once initialized, because the destructor terminates whatever display it finds
    // here.
    egl->display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = failure("choosing OpenGL ES");
        return nullptr;
    }
    // Name and value pairs ended by EGL_NONE; the colour sizes are minimums. Pbuffer support is
    // asked for up front because the fallback below needs it.
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_ES3_BIT,
                                   EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    // Finding no match is not an EGL error: the call succeeds with a count of 0, so the count is
    // tested too.
    if (!eglChooseConfig(display, configWanted, &config, 1, &found) || found == 0) {
        error = failure("finding an OpenGL ES 3 configuration");
        return nullptr;
    }
    const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
    if (context == EGL_NO_CONTEXT) {
        error = failure("creating an OpenGL ES 3.0 context");
        return nullptr;
    }
    egl->context_ = context;
    EGLSurface surface = EGL_NO_SURFACE;
    // With this extension a context can be current with no surface at all. Otherwise a 16 x 16
    // pbuffer stands in.
    if (!hasExtension(display, "EGL_KHR_surfaceless_context")) {
        const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, size);
        if (surface == EGL_NO_SURFACE) {
            error = failure("creating a pbuffer");
            return nullptr;
        }
        egl->surface_ = surface;
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = failure("making the context current");
        return nullptr;
    }
    return egl;
}

EglContext::~EglContext() {
    if (!display_) return;
    // Released first, since EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

}  // namespace prowl
