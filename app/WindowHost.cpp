// The window host (WindowHost.h). Sections: key names, start-up (window, off-screen, drawing),
// the loops (windowed, screenshot), input, stats and shutdown.

#include "app/WindowHost.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <iostream>

#include "platform/audio/AudioDevice.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/EglContext.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GameIcon.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Screenshot.h"
#include "platform/services/LinkOpener.h"

namespace prowl {

// The host comes back without a window or an app: init() has to succeed before frame() can run.
std::unique_ptr<Host> makeWindowHost() {
    return std::make_unique<WindowHost>();
}

namespace {

// GLFW reports its errors through one callback without a user pointer: the latest is kept for the
// start-up messages, and while a host runs it goes to its log too.
std::string lastGlfwError;
// Not owned. It stays null until init() has a working renderer, and release() clears it again, so
// the GLFW callback cannot reach a host that is gone.
WindowHost* reportingHost = nullptr;

// Key names as KeyShortcut.h lists them; empty for keys the game does not name.
std::string keyName(int key) {
    // GLFW numbers its letter keys in a row, so the distance from A gives the letter: GLFW_KEY_D
    // is 3 past A and becomes "D".
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return std::string(1, static_cast<char>('A' + (key - GLFW_KEY_A)));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return std::string(1, static_cast<char>('0' + (key - GLFW_KEY_0)));
    // Counted from F1, hence the + 1: GLFW_KEY_F5 is 4 past F1 and becomes "F5".
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
    switch (key) {
        case GLFW_KEY_SPACE:
            return "Space";
        case GLFW_KEY_ESCAPE:
            return "Escape";
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return "Enter";
        case GLFW_KEY_TAB:
            return "Tab";
        case GLFW_KEY_BACKSPACE:
            return "Backspace";
        case GLFW_KEY_LEFT:
            return "Left";
        case GLFW_KEY_RIGHT:
            return "Right";
        case GLFW_KEY_UP:
            return "Up";
        case GLFW_KEY_DOWN:
            return "Down";
        default:
            return {};
    }
}

struct PadButton {
    int glfw;
    const char* name;
};
// The face buttons are named by their place on the pad, not by their letter. The d-pad shares its
// names with the arrow keys in keyName().
constexpr PadButton kPadButtons[] = {
    {GLFW_GAMEPAD_BUTTON_A, "PadSouth"},
    {GLFW_GAMEPAD_BUTTON_B, "PadEast"},
    {GLFW_GAMEPAD_BUTTON_X, "PadWest"},
    {GLFW_GAMEPAD_BUTTON_Y, "PadNorth"},
    {GLFW_GAMEPAD_BUTTON_START, "PadStart"},
    {GLFW_GAMEPAD_BUTTON_BACK, "PadBack"},
    {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, "PadLeftShoulder"},
    {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, "PadRightShoulder"},
    {GLFW_GAMEPAD_BUTTON_DPAD_UP, "Up"},
    {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, "Down"},
    {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, "Left"},
    {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, "Right"},
};

// The game's icon at the sizes title bars and task bars pick from. Wayland takes no icon from a
// program (its menu entry gives it) and GLFW says so in the log; nothing else changes.
void showGameIcon(GLFWwindow* window) {
    constexpr int kSides[] = {16, 32, 48, 64, 128};
    // The images below only point into these buffers, so the buffers must live until
    // glfwSetWindowIcon returns; GLFW copies the pixels during that call.
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<GLFWimage> images;
    for (int side : kSides) pixels.push_back(drawGameIcon(side));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        images.push_back({kSides[i], kSides[i], pixels[i].data()});
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

// Valid only for a window whose user pointer is set. openWindow() sets it before it installs the
// callbacks; the hidden window of openOffscreen() has neither.
WindowHost& hostOf(GLFWwindow* window) {
    return *static_cast<WindowHost*>(glfwGetWindowUserPointer(window));
}

}  // namespace

WindowHost::WindowHost() = default;

// Also covers a start-up that failed halfway. After shutdown() this is a second release, which
// finds the pointers null and glfwStarted_ false and so destroys nothing twice.
WindowHost::~WindowHost() {
    release();
}

// --- Start-up ---------------------------------------------------------------------------------

bool WindowHost::init(App& app, std::string& error) {
    app_ = &app;
    const Options& o = app.options();
    watching_ = !o.replayPath.empty();
    // The log reaches standard error by itself only with --log -; else the host's own lines (a
    // program cache that cannot be written, GLFW's errors) are told there as well.
    reportsToStandardError_ = o.logPath == "-";
    glfwSetErrorCallback([](int, const char* message) {
        lastGlfwError = message ? message : "";
        if (reportingHost) reportingHost->report("GLFW: " + lastGlfwError);
    });
    const bool opened = o.screenshot.empty() ? openWindow(error) : openOffscreen(error);
    if (!opened || !startDrawing(error)) return false;
    // From here on GLFW's errors go to the log; before, they are part of the start-up message.
    reportingHost = this;
    if (o.screenshot.empty()) {
        DevLog& log = app.engine().log();
        app.world().useLinks(
            std::make_unique<DesktopLinkOpener>(log, app.world().content().root() / "pages"));
        app.world().useAudioDevice(openDefaultAudioDevice(log));
    }
    if (!app.start(error)) return false;
    // The clock starts with the first frame: loading the scene is no time the game owes.
    lastTick_ = glfwStarted_ ? glfwGetTime() : 0.0;
    return true;
}

bool WindowHost::openWindow(std::string& error) {
    const DriverAllocations driverStarts;
    const Options& o = app_->options();
    if (!glfwInit()) {
        error = "no display to open a window on (" + lastGlfwError + "); run with --headless, or set DISPLAY";
        exitCode_ = 2;
        return false;
    }
    glfwStarted_ = true;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    GLFWmonitor* monitor = o.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    const int width = mode ? mode->width : o.width, height = mode ? mode->height : o.height;
    // EGL first, as the web and phones have it; the system's own API where EGL cannot serve.
    for (int api : {GLFW_EGL_CONTEXT_API, GLFW_NATIVE_CONTEXT_API}) {
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, api);
        window_ = glfwCreateWindow(width, height, watching_ ? kReplayTitle : kGameTitle, monitor, nullptr);
        if (window_) break;
    }
    if (!window_) {
        error = "cannot open a window with OpenGL ES 3.0 (" + lastGlfwError + "); run with --headless";
        exitCode_ = 2;
        return false;
    }
    showGameIcon(window_);
    windowedWidth_ = o.width;
    windowedHeight_ = o.height;
    glfwGetWindowPos(window_, &windowedX_, &windowedY_);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(1);
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
        hostOf(w).onKey(key, action, mods);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { hostOf(w).onCursor(x, y); });
    glfwSetMouseButtonCallback(
        window_, [](GLFWwindow* w, int button, int action, int) { hostOf(w).onMouseButton(button, action); });
    glfwSetWindowFocusCallback(window_,
                               [](GLFWwindow* w, int focused) { hostOf(w).onFocus(focused == GLFW_TRUE); });
    glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
        if (iconified == GLFW_TRUE) hostOf(w).onFocus(false);
    });
    return true;
}

// Tries an EGL context without any window first, then a hidden GLFW window. Either one leaves a GL
// context for startDrawing(); if both fail, the message carries both reasons.
bool WindowHost::openOffscreen(std::string& error) {
    const DriverAllocations driverStarts;
    std::string eglError;
    offscreen_ = EglContext::createOffscreen(eglError);
    if (offscreen_) return true;
    // A hidden window needs a display (Xvfb will do), but no EGL without one.
    if (glfwInit()) {
        glfwStarted_ = true;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        // 64 x 64 is enough, as the window only lends its context: the picture goes into target_,
        // which has the size from the options.
        window_ = glfwCreateWindow(64, 64, "Prowl", nullptr, nullptr);
        if (window_) {
            glfwMakeContextCurrent(window_);
            return true;
        }
    }
    error = "cannot draw off-screen: " + eglError + ", and no hidden window either (" + lastGlfwError +
            "); a display such as Xvfb would do";
    exitCode_ = 2;
    return false;
}

bool WindowHost::startDrawing(std::string& error) {
    // The programs linked in an earlier start are linked again from the driver's binaries: a start
    // that compiles none spares the process the GLSL compiler's memory (ProgramCache.h).
    ProgramCache programs(defaultProgramCacheFolder(), [this](const std::string& line) { report(line); });
    renderer_ = GlRenderer::create([this](const std::string& line) { report(line); }, error, &programs);
    if (!renderer_) {
        error = "cannot draw: " + error;
        exitCode_ = 4;
        return false;
    }
    if (!app_->options().screenshot.empty()) {
        target_ = OffscreenTarget::create(app_->options().width, app_->options().height, error);
        if (!target_) {
            exitCode_ = 4;
            return false;
        }
    } else {
        // Before the scene is loaded (App::start), so the driver's compiling is over by then.
        renderer_->prepare();
    }
    builder_ = std::make_unique<FrameBuilder>(app_->engine().log());
    return true;
}

// --- The loops --------------------------------------------------------------------------------

bool WindowHost::frame() {
    // True means there is more to do; false ends the run, with any failure left in exitCode_.
    return app_->options().screenshot.empty() ? runWindowed() : runForScreenshot();
}

// Without a frame limit only a quit request ends the run. With a limit of 3 it is over once
// framesRun() reaches 3.
bool WindowHost::runOver() const {
    const auto& frames = app_->options().frames;
    return (frames && app_->framesRun() >= *frames) || app_->engine().quitRequested();
}

bool WindowHost::runWindowed() {
    if (glfwWindowShouldClose(window_) || runOver()) return false;
    if (renderer_->contextLost()) {
        exitCode_ = 4;
        return false;
    }
    glfwPollEvents();
    postFocus();
    pollGamepad();
    pollScreen();
    const double now = glfwGetTime();
    const int due = pacer_.framesDue(now - lastTick_);
    lastTick_ = now;
    for (int i = 0; i < due && !runOver(); ++i) app_->frame();
    if (due > 0)
        drawToWindow();
    else
        glfwWaitEventsTimeout(pacer_.untilNext());
    return true;
}

void WindowHost::drawToWindow() {
    int width = 0, height = 0;
    // The framebuffer's size is in pixels, which on a scaled display can differ from the window
    // size that pollScreen() lays the UI out on.
    glfwGetFramebufferSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return;  // minimised
    using WallClock = FrameStats::Clock;
    const auto begin = WallClock::now();
    const RenderFrame& drawn = builder_->build(app_->engine().scene(), width, height);
    const auto built = WallClock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->draw(drawn);
    const auto submitted = WallClock::now();
    // With a swap interval of 1 this can wait for the screen's refresh, so it is timed apart from
    // building and submitting the frame.
    glfwSwapBuffers(window_);
    stats_.drawn(begin, built, submitted, WallClock::now(), renderer_->drawCalls(), renderer_->vertices());
}

// Runs one frame per call, with no clock and no input polling. The call after the last frame draws
// the picture: with 2 frames, the first two calls return true and the third draws, writes the file
// and returns false.
bool WindowHost::runForScreenshot() {
    const std::uint64_t frames = app_->options().frames.value_or(kDefaultHeadlessFrames);
    if (app_->framesRun() < frames) {
        app_->frame();
        return true;
    }
    const Options& o = app_->options();
    using WallClock = FrameStats::Clock;
    const auto begin = WallClock::now();
    const RenderFrame& drawn = builder_->build(app_->engine().scene(), o.width, o.height);
    const auto built = WallClock::now();
    target_->bind();
    renderer_->draw(drawn);
    const auto submitted = WallClock::now();
    // Reading the pixels back makes the GPU finish the drawing, so that wait falls into the last
    // time span of the stats.
    const std::vector<std::uint8_t> pixels = target_->read();
    stats_.drawn(begin, built, submitted, WallClock::now(), renderer_->drawCalls(), renderer_->vertices());
    std::string error;
    // After a lost context the pixels mean nothing, so no file is written.
    if (renderer_->contextLost())
        exitCode_ = 4;
    else if (!writePng(o.screenshot, o.width, o.height, pixels, error)) {
        std::cerr << "prowl: the screenshot failed: " << error << '\n';
        exitCode_ = 4;
    }
    return false;
}

// --- Input ------------------------------------------------------------------------------------

void WindowHost::onKey(int key, int action, int mods) {
    // A held key counts as one press; the system's key repeat never reaches the game.
    if (action == GLFW_REPEAT) return;
    if (key == GLFW_KEY_Q && (mods & GLFW_MOD_CONTROL) && action == GLFW_PRESS) {
        app_->engine().requestQuit();
        return;
    }
    // Press and release both stop here, so the game never gets the "F11" that keyName() could
    // give.
    if (key == GLFW_KEY_F11) {
        if (action == GLFW_PRESS) toggleFullscreen();
        return;
    }
    std::string name = keyName(key);
    if (name.empty()) return;
    // Repeats have returned above, so whatever is not a press is a release.
    event({.kind = action == GLFW_PRESS ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
           .name = std::move(name)});
}

void WindowHost::onCursor(double x, double y) {
    // Kept in window coordinates and turned into UI units only when asked for, so a resize in
    // between does not leave a stale position.
    cursor_ = {static_cast<float>(x), static_cast<float>(y)};
    event({.kind = InputEvent::Kind::PointerMove, .at = cursorInUiUnits()});
}

void WindowHost::onMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    // Where the pointer is now: a click before any move has not been told where it is.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    cursor_ = {static_cast<float>(x), static_cast<float>(y)};
    // GLFW lifts the buttons held down when the focus goes; the player did not, so nothing clicks.
    const InputEvent::Kind up = focused_ ? InputEvent::Kind::PointerUp : InputEvent::Kind::PointerCancel;
    event({.kind = action == GLFW_PRESS ? InputEvent::Kind::PointerDown : up, .at = cursorInUiUnits()});
}

void WindowHost::onFocus(bool focused) {
    focused_ = focused;
}

void WindowHost::postFocus() {
    if (focused_ == postedFocused_) return;
    postedFocused_ = focused_;
    // Heard or not is the window's own business, so a replay watched in it goes quiet too.
    app_->world().setPlayerAway(!focused_);
    event({.kind = focused_ ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
}

// Works from the window's size, not the framebuffer's, because GLFW gives cursor positions in the
// window's coordinates. pollScreen() uses the same size, so presses and layout agree.
Vec2 WindowHost::cursorInUiUnits() const {
    int width = 0, height = 0;
    glfwGetWindowSize(window_, &width, &height);
    const UiScreen screen = UiScreen::ofPixels(static_cast<float>(width), static_cast<float>(height));
    return cursor_ * screen.unitsPerPixel(static_cast<float>(height), static_cast<float>(width));
}

void WindowHost::pollGamepad() {
    // Starts empty on each poll. When the pad is unplugged, the empty state differs from the last
    // one and goes out as an event, which lets go of its stick and buttons.
    GamepadState pad;
    for (int id = GLFW_JOYSTICK_1; id <= GLFW_JOYSTICK_LAST; ++id) {
        GLFWgamepadstate state;
        // Skips empty slots and joysticks GLFW has no gamepad mapping for; the first one that
        // passes is the only one read.
        if (!glfwJoystickIsGamepad(id) || !glfwGetGamepadState(id, &state)) continue;
        // GLFW's stick y runs down; the joystick's runs up.
        pad.leftStick = {state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
        for (const PadButton& b : kPadButtons)
            if (state.buttons[b.glfw] == GLFW_PRESS) pad.held.insert(b.name);
        break;
    }
    // Only a change makes an event; a pad lying still adds nothing.
    if (pad == pad_) return;
    pad_ = pad;
    event({.kind = InputEvent::Kind::Gamepad, .pad = std::move(pad)});
}

// The window's size is an input: the UI is laid out on it, so it places the mouse's presses.
void WindowHost::pollScreen() {
    int width = 0, height = 0;
    glfwGetWindowSize(window_, &width, &height);
    if (width <= 0 || height <= 0) return;  // minimised: the layout stays as it was
    const UiScreen screen = UiScreen::ofPixels(static_cast<float>(width), static_cast<float>(height));
    if (postedScreen_ == screen) return;
    postedScreen_ = screen;
    event({.kind = InputEvent::Kind::Screen, .screen = screen});
}

// A window that has a monitor is fullscreen, so GLFW's own state decides the direction and no flag
// of ours can fall out of step.
void WindowHost::toggleFullscreen() {
    if (glfwGetWindowMonitor(window_)) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_,
                             GLFW_DONT_CARE);
    } else {
        // Saved before the switch, as afterwards these calls would give the fullscreen rectangle.
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a monitor or its mode the window stays as it is.
        if (!mode) return;
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    glfwSwapInterval(1);  // some systems forget it with the new surface
}

// --- Reports, stats and shutdown ----------------------------------------------------------------

void WindowHost::report(const std::string& line) {
    app_->engine().log().write(line);
    // When the log already goes to standard error, printing here as well would show the line
    // twice.
    if (!reportsToStandardError_) std::cerr << "prowl: " << line << '\n';
}

// Prints the stats and the summary before release(), as the stats ask the renderer for its device.
// If the start-up failed before there was a renderer, the device is an empty string. init() must
// have been called, since app_ is used here.
void WindowHost::shutdown() {
    if (app_->options().stats)
        std::cout << stats_.json(app_->framesRun(), renderer_ ? renderer_->device() : std::string()).dump()
                  << std::endl;
    if (app_->options().summary) std::cout << app_->summary().dump() << std::endl;
    release();
}

void WindowHost::release() {
    // Declared first, so it is still alive while everything below is torn down.
    const DriverAllocations driverEnds;
    // GL objects go while their context is still current, then the context, then GLFW.
    builder_.reset();
    target_.reset();
    renderer_.reset();
    offscreen_.reset();
    if (window_) glfwDestroyWindow(window_);
    window_ = nullptr;
    // Skipped when the EGL context served off-screen, as GLFW was never started then.
    if (glfwStarted_) glfwTerminate();
    glfwStarted_ = false;
    // Last, so that GLFW errors raised during the teardown still reach the log. Another host that
    // has taken over the reporting is left alone.
    if (reportingHost == this) reportingHost = nullptr;
}

}  // namespace prowl
