#pragma once
// The window host: the game in a resizable GLFW window titled "Prowl" with an OpenGL ES 3.0
// context (through EGL, else the system's native API), vsync, high-DPI drawing at the
// framebuffer's size, F11 for full screen, Ctrl+Q (or closing the window) to quit, a level paused when the
// window loses the focus or is minimised, the keyboard, mouse and gamepad through the world's DeviceInput,
// the desktop's link opener and the sound device. The engine's fixed frames are paced against the wall clock
// (FramePacer) and the scene is drawn once per screen refresh.
//
// With --replay the window shows the recorded run at the game's own speed, ending where a headless
// replay ends, and the player's input does not reach the game (quitting still works). There is no
// pause while watching: a pause is an input, and the recording has its own.
//
// With --screenshot it opens no window: it draws off-screen (EGL without a display where the
// driver allows, else a hidden window), runs the frames as fast as it can, draws the last one at
// --size and writes it as a PNG. --stats prints frames drawn, fps and draw calls at the end.
//
// Exit codes beyond the usual: 2 when there is no display or no OpenGL ES 3.0 here, 4 when GL
// fails (a shader, a lost context) or the PNG cannot be written.

#include <memory>
#include <optional>
#include <string>

#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/Host.h"

struct GLFWwindow;

namespace prowl {

class EglContext;
class FrameBuilder;
class GlRenderer;
class OffscreenTarget;

class WindowHost final : public Host {
  public:
    WindowHost();
    ~WindowHost() override;

    bool init(App& app, std::string& error) override;
    bool frame() override;
    void shutdown() override;
    // Watching a replay, the player's hands are not in the game: its events are all in the file.
    // Quitting (Ctrl+Q, closing the window) and F11 are the host's own and still work.
    void event(InputEvent e) override {
        if (!watching_) app_->event(std::move(e));
    }
    int exitCode() const override { return exitCode_; }

    // GLFW's callbacks, forwarded to the host of the window, which turns them into events.
    // Ctrl+Q quits; F11 toggles full screen; every other key goes to the game.
    void onKey(int key, int action, int mods);
    void onCursor(double x, double y);
    void onMouseButton(int button, int action);
    // The window lost the focus or was minimised (false), or got the focus back (true).
    void onFocus(bool focused);

  private:
    bool openWindow(std::string& error);
    bool openOffscreen(std::string& error);
    bool startDrawing(std::string& error);
    bool runWindowed();
    bool runForScreenshot();
    void drawToWindow();
    void pollGamepad();
    void pollScreen();
    // Tells the game of the focus GLFW reported in the events just polled, when it changed.
    void postFocus();
    void toggleFullscreen();
    Vec2 cursorInUiUnits() const;
    bool runOver() const;
    void report(const std::string& line);
    void release();

    App* app_ = nullptr;
    bool watching_ = false;  // --replay: the run plays from its file
    GLFWwindow* window_ = nullptr;
    bool glfwStarted_ = false;
    std::unique_ptr<EglContext> offscreen_;
    std::unique_ptr<OffscreenTarget> target_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FrameBuilder> builder_;
    FramePacer pacer_;
    double lastTick_ = 0.0;
    bool reportsToStandardError_ = false;
    int exitCode_ = 0;
    // Where the window was before full screen, to go back to it.
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
    Vec2 cursor_{0.0f};                     // window coordinates
    GamepadState pad_;                      // the last poll, so an unchanged pad makes no event
    std::optional<UiScreen> postedScreen_;  // likewise for the window's size
    // The focus as GLFW last reported it, and as the game was last told it. A loss and a return
    // in one poll of the events never left the player: a window that opens under the pointer of a
    // display with no window manager is told of both at once, and its level must not start paused.
    bool focused_ = true;
    bool postedFocused_ = true;

    FrameStats stats_;
};

}  // namespace prowl
