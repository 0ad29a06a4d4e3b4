#pragma once
// The browser host (web build only): the page's canvas through WebGL2, the browser's main loop,
// the page's pointer and key events and its gamepads, sound through Emscripten's OpenAL, links
// through window.open and the store in localStorage. The browser calls frame() once per screen refresh; it
// runs the fixed frames of 1/60 s that the real time since the last refresh holds, then draws once.

#include <emscripten/html5.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/FramePacer.h"
#include "app/Host.h"
#include "platform/ui/Widget.h"

namespace prowl {

class FrameBuilder;
class GlRenderer;

class WebHost final : public Host {
  public:
    WebHost();
    ~WebHost() override;

    bool init(App& app, std::string& error) override;
    bool frame() override;
    void shutdown() override;
    // The page's input, unless a replay is playing: until its last frame only its own events
    // move the game.
    void event(InputEvent e) override {
        if (!watchingReplay()) app_->event(std::move(e));
    }

    // Page events, turned into input events. Positions in CSS pixels from the canvas's top left;
    // `pointer` is the browser's pointer id, which tells fingers apart. Cancel: the browser took the
    // pointer away (a system gesture), which lets go and clicks nothing.
    enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };
    void pointer(PointerPhase phase, int pointer, float x, float y);
    // A key by the name KeyShortcut.h lists ("Space", "Left", "W").
    void key(std::string_view name, bool down);
    // The page lost the player (hidden, left, blurred: false) or got them back (true).
    void focus(bool has);
    // While the page asks for the phone to be turned sideways, its overlay hides the game: every
    // frame counts as the focus lost, so a level that starts under it is paused too.
    void setCovered(bool covered) { covered_ = covered; }
    // What the phone's notch and corners hide of the page, in CSS pixels from each side (the page
    // reads env(safe-area-inset-*)); the UI is laid out clear of it from the next frame on.
    void setSafeArea(float left, float top, float right, float bottom);
    // The run's state as JSON text (App::summary), for the page's state hook.
    std::string state();

  private:
    bool watchingReplay() const {
        return !app_->options().replayPath.empty() && app_->framesRun() < app_->options().frames.value_or(0);
    }
    void fitCanvas();
    // Sets the page's title to say whether a replay is playing, when that changed.
    void showTitle();
    // Reads the first gamepad of the browser's standard layout; a change becomes an input event.
    void pollGamepad();
    // The UI's screen: the canvas in CSS pixels, less the safe-area insets.
    UiScreen screen() const;
    // Posts the screen as an input event when it changed.
    void postScreen();
    void draw();
    // The multisampled colour and depth the game draws into at the canvas's size, resolved into
    // the page's drawing buffer after each frame (see WebHost.cpp).
    void sizeDrawTarget();

    App* app_ = nullptr;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl_ = 0;
    unsigned drawTarget_ = 0, drawColour_ = 0, drawDepth_ = 0;  // GL names
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unique_ptr<FrameBuilder> frames_;
    std::unique_ptr<GlRenderer> renderer_;
    // A tab that was hidden for a minute goes on where it stopped instead of racing through a
    // minute of frames: the pacer catches up a quarter of a second at most.
    FramePacer pacer_;
    double lastRefresh_ = 0.0;  // seconds
    double cssWidth_ = 1.0, cssHeight_ = 1.0;
    float safeLeft_ = 0.0f, safeTop_ = 0.0f, safeRight_ = 0.0f, safeBottom_ = 0.0f;  // CSS pixels
    int pixelWidth_ = 1, pixelHeight_ = 1;
    bool drewFirstFrame_ = false;
    bool soundOpened_ = false;
    bool contextLost_ = false;  // the page's canvas said so (webglcontextlost)
    bool toldContextLost_ = false;
    bool covered_ = false;
    bool titleSaysReplay_ = false;
    // The browser's pointer id of each finger on the screen, by the game's number for it.
    static constexpr int kNoFinger = -1;
    std::array<int, 10> fingers_ = {kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger,
                                    kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger};
    GamepadState pad_;                      // the last poll, so an unchanged pad makes no event
    std::optional<UiScreen> postedScreen_;  // likewise for the page's screen
};

}  // namespace prowl
