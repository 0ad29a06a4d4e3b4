// The browser host: main(), the host itself, and the functions the page calls (boot.js).

#include "app/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <prowl/BuildId.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/ReplayFile.h"
#include "app/ReplayHashes.h"
#include "app/ReplaySaving.h"
#include "app/Summary.h"
#include "app/TapTargets.h"
#include "platform/audio/AudioDevice.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/WebHaptics.h"
#include "platform/services/WebLinkOpener.h"

namespace prowl {

namespace {

constexpr const char* kCanvas = "#canvas";
// Sharper than this costs fill rate a phone's GPU does not have; the UI scales with the screen.
constexpr double kMaxPixelRatio = 2.0;
// Samples a pixel of the draw target: what every WebGL 2 and OpenGL ES 3.0 device offers.
constexpr GLsizei kDrawSamples = 4;

// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(void, prowl_page_first_frame, (), {
    if (Module.prowlFirstFrame) Module.prowlFirstFrame();
});
// clang-format on
// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(void, prowl_page_problem, (const char* text), {
    const message = UTF8ToString(text);
    if (Module.prowlProblem)
        Module.prowlProblem(message);
    else
        console.error(message);
});
// clang-format on
EM_JS(void, prowl_page_title, (const char* title), { document.title = UTF8ToString(title); });

}  // namespace

WebHost::WebHost() = default;
WebHost::~WebHost() = default;

bool WebHost::init(App& app, std::string& error) {
    app_ = &app;
    // Sized before the context exists: its drawing buffer is made once, at the page's size, not
    // made at the canvas's default 300 x 150 and made again before the first frame. The page
    // (boot.js) has made the context already at that size; a canvas keeps its size when it has it.
    emscripten_get_canvas_element_size(kCanvas, &pixelWidth_, &pixelHeight_);
    fitCanvas();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    // The page's drawing buffer is one plain colour buffer: the game draws into a multisampled
    // target of its own and resolves it there (sizeDrawTarget).
    attributes.depth = false;
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    gl_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (gl_ <= 0) {
        error = "this browser cannot give the game a WebGL 2 context";
        return false;
    }
    emscripten_webgl_make_context_current(gl_);
    emscripten_set_webglcontextlost_callback(kCanvas, this, false, [](int, const void*, void* host) {
        static_cast<WebHost*>(host)->contextLost_ = true;
        return EM_TRUE;
    });

    // The draw target is made, and cleared so the browser's GPU process sets its buffers up now,
    // while the first scene loads here, instead of in the first frame. Asked for as a context's
    // multisampled buffers, the page would wait for them.
    sizeDrawTarget();
    // The shaders compile in the browser's GPU process while the first scene loads here.
    GlRenderer::Start programs;
    DevLog& log = app.engine().log();
    frames_ = std::make_unique<FrameBuilder>(log);
    app.world().useLinks(std::make_unique<WebLinkOpener>(log));
    app.world().useHaptics(std::make_unique<WebHaptics>());
    if (!app.start(error)) return false;
    renderer_ = GlRenderer::create(
        std::move(programs), [&log](const std::string& line) { log.write(line); }, error);
    if (!renderer_) return false;
    showTitle();
    fitCanvas();
    lastRefresh_ = emscripten_get_now() / 1000.0;
    return true;
}

bool WebHost::frame() {
    // The sound device opens once the first frame is on screen: making the page's audio context
    // and filling its first buffers hold the page up for a long moment, and nothing can sound
    // before the player touches the page anyway. The game's voices play on on the new device.
    if (drewFirstFrame_ && !soundOpened_) {
        soundOpened_ = true;
        app_->world().useAudioDevice(openDefaultAudioDevice(app_->engine().log()));
    }
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = now - lastRefresh_;
    lastRefresh_ = now;
    fitCanvas();
    // The browser's first look at its gamepads holds the page up (it starts the gamepad service):
    // asked from the frame after the first drawn one, as the sound device is opened.
    if (drewFirstFrame_) pollGamepad();
    for (int due = pacer_.framesDue(elapsed); due > 0; --due) {
        if (covered_) event({.kind = InputEvent::Kind::FocusLost});
        // A replay of a desktop game plays with the desktop's quit button, as it was recorded; from
        // the frame after its end the game is the page's player's, and a page has nothing to quit.
        if (!watchingReplay()) app_->engine().setCanQuit(false);
        app_->frame();
    }
    showTitle();
    draw();
    return true;
}

// As a window's title does, the page's says "Prowl (replay)" while a replay plays: until its last
// frame, after which the page's own input moves the game again.
void WebHost::showTitle() {
    const bool replay = watchingReplay();
    if (replay == titleSaysReplay_) return;
    titleSaysReplay_ = replay;
    prowl_page_title(replay ? kReplayTitle : kGameTitle);
}

void WebHost::draw() {
    if (contextLost_ || renderer_->contextLost()) {
        // The browser took the GPU away (a driver reset, too many pages with WebGL): say so once.
        if (!toldContextLost_)
            prowl_page_problem(
                "The browser stopped the game's drawing (its WebGL context was lost). "
                "Your progress is saved; reload the page to play on.");
        toldContextLost_ = true;
        return;
    }
    sizeDrawTarget();
    const RenderFrame& frame =
        frames_->build(app_->engine().scene(), pixelWidth_, pixelHeight_, screen().insets);
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget_);
    renderer_->drawWorld(frame);
    // Resolved into the page's drawing buffer, which the browser shows, and the UI drawn over it
    // there: its shapes and glyphs smooth their own edges, so they need no samples of their own.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, pixelWidth_, pixelHeight_, 0, 0, pixelWidth_, pixelHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->drawUi(frame);
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        prowl_page_first_frame();
    }
}

void WebHost::pollGamepad() {
    // The browser's "standard" layout: the buttons by their place on the pad, as the desktop names them.
    struct PadButton {
        int index;
        const char* name;
    };
    static constexpr PadButton kStandardButtons[] = {
        {0, "PadSouth"}, {1, "PadEast"},         {2, "PadWest"},
        {3, "PadNorth"}, {4, "PadLeftShoulder"}, {5, "PadRightShoulder"},
        {8, "PadBack"},  {9, "PadStart"},        {12, "Up"},
        {13, "Down"},    {14, "Left"},           {15, "Right"},
    };
    GamepadState pad;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        for (int id = 0, count = emscripten_get_num_gamepads(); id < count; ++id) {
            EmscriptenGamepadEvent state;
            if (emscripten_get_gamepad_status(id, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected ||
                std::string_view(state.mapping) != "standard" || state.numAxes < 2)
                continue;
            // The page's stick y runs down; the joystick's runs up.
            pad.leftStick = {static_cast<float>(state.axis[0]), -static_cast<float>(state.axis[1])};
            for (const PadButton& b : kStandardButtons)
                if (b.index < state.numButtons && state.digitalButton[b.index]) pad.held.insert(b.name);
            break;
        }
    }
    if (pad == pad_) return;
    pad_ = pad;
    event({.kind = InputEvent::Kind::Gamepad, .pad = std::move(pad)});
}

void WebHost::shutdown() {
    renderer_.reset();
    glDeleteFramebuffers(1, &drawTarget_);
    const GLuint buffers[] = {drawColour_, drawDepth_};
    glDeleteRenderbuffers(2, buffers);
    if (gl_ > 0) emscripten_webgl_destroy_context(gl_);
    gl_ = 0;
}

// The draw target at the canvas's size: 4 samples a pixel, as a multisampled WebGL context has,
// its colour in the format of the page's drawing buffer (RGB8, no alpha), which a multisampled
// colour must match to be resolved into it, and a depth buffer packed with a stencil. Nothing here
// waits for the GPU process: no status is asked (the formats are ones every device must draw into).
void WebHost::sizeDrawTarget() {
    if (drawTarget_ && targetWidth_ == pixelWidth_ && targetHeight_ == pixelHeight_) return;
    if (!drawTarget_) {
        glGenFramebuffers(1, &drawTarget_);
        glGenRenderbuffers(1, &drawColour_);
        glGenRenderbuffers(1, &drawDepth_);
    }
    targetWidth_ = pixelWidth_;
    targetHeight_ = pixelHeight_;
    glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kDrawSamples, GL_RGB8, targetWidth_, targetHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kDrawSamples, GL_DEPTH24_STENCIL8, targetWidth_,
                                     targetHeight_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFlush();
}

void WebHost::fitCanvas() {
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    cssWidth_ = std::max(1.0, cssWidth_);
    cssHeight_ = std::max(1.0, cssHeight_);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int width = static_cast<int>(cssWidth_ * ratio + 0.5),
              height = static_cast<int>(cssHeight_ * ratio + 0.5);
    if (width != pixelWidth_ || height != pixelHeight_) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        pixelWidth_ = width;
        pixelHeight_ = height;
    }
    postScreen();
}

void WebHost::setSafeArea(float left, float top, float right, float bottom) {
    safeLeft_ = left;
    safeTop_ = top;
    safeRight_ = right;
    safeBottom_ = bottom;
    postScreen();
}

// The page's size and safe area are an input: the UI is laid out on them, so they place the taps.
// While a replay plays, its own screen events lay the UI out; the page's goes in after it.
void WebHost::postScreen() {
    const UiScreen now = screen();
    if (postedScreen_ == now || watchingReplay()) return;
    postedScreen_ = now;
    event({.kind = InputEvent::Kind::Screen, .screen = now});
}

UiScreen WebHost::screen() const {
    const auto w = static_cast<float>(cssWidth_), h = static_cast<float>(cssHeight_);
    return UiScreen::ofPixels(w, h, {safeLeft_ / w, safeTop_ / h, safeRight_ / w, safeBottom_ / h});
}

// The browser numbers each touch anew (2, 3, 4... for as long as the page is open); the game
// numbers the fingers on the screen, the lowest free number to a finger that goes down, as a
// replay file has them.
void WebHost::pointer(PointerPhase phase, int pointer, float x, float y) {
    auto finger = std::find(fingers_.begin(), fingers_.end(), pointer);
    if (phase == PointerPhase::Down && finger == fingers_.end())
        finger = std::find(fingers_.begin(), fingers_.end(), kNoFinger);
    if (finger == fingers_.end()) return;  // a finger the game never saw go down, or more than it counts
    *finger = pointer;
    const Vec2 at =
        Vec2{x, y} * screen().unitsPerPixel(static_cast<float>(cssHeight_), static_cast<float>(cssWidth_));
    constexpr InputEvent::Kind kinds[] = {InputEvent::Kind::PointerDown, InputEvent::Kind::PointerMove,
                                          InputEvent::Kind::PointerUp, InputEvent::Kind::PointerCancel};
    event({.kind = kinds[static_cast<std::size_t>(phase)],
           .at = at,
           .pointer = static_cast<int>(finger - fingers_.begin())});
    if (phase == PointerPhase::Up || phase == PointerPhase::Cancel) *finger = kNoFinger;
}

void WebHost::key(std::string_view name, bool down) {
    event({.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, .name = std::string(name)});
}

void WebHost::focus(bool has) {
    event({.kind = has ? InputEvent::Kind::FocusGained : InputEvent::Kind::FocusLost});
}

std::string WebHost::state() {
    nlohmann::json s = app_->summary();
    if (s.contains("lion")) s["prey"] = describePrey(app_->engine().scene());
    const UiScreen ui = screen();
    const float pixelsPerUnit =
        1.0f / ui.unitsPerPixel(static_cast<float>(cssHeight_), static_cast<float>(cssWidth_));
    s["buttons"] = tapTargets(app_->engine().scene(), ui, pixelsPerUnit);
    s["canvas"] = {{"width", cssWidth_}, {"height", cssHeight_}};
    return s.dump();
}

}  // namespace prowl

namespace {

// The page's game: made once by main() and kept for the life of the page.
struct PageGame {
    std::unique_ptr<prowl::App> app;
    std::unique_ptr<prowl::ReplayRecorder> recorder;  // the page's game so far, for SAVE REPLAY
    std::unique_ptr<prowl::ReplaySaver> saver;
    prowl::WebHost host;
    std::string state;  // the text the state hook last returned; valid until the next call
};
PageGame* page = nullptr;

// JavaScript, which clang-format would garble.
// clang-format off
// The page's frame loop: each animation frame of the browser runs prowl_refresh(). A fault that
// escapes a frame stops the loop and is shown on the page, as an abort of the game is. The first
// frame is drawn as soon as main() has returned, not at the next animation frame: the scene is
// ready, and waiting for the browser's next refresh would only hold the level back from the
// screen (the browser shows it at that refresh either way).
EM_JS(void, prowl_page_loop, (), {
    const step = () => {
        try {
            _prowl_refresh();
        } catch (e) {
            if (Module.onAbort) Module.onAbort(e);
            throw e;
        }
        requestAnimationFrame(step);
    };
    queueMicrotask(step);
});
// clang-format on

}  // namespace

extern "C" {

// One animation frame of the page (prowl_page_loop).
EMSCRIPTEN_KEEPALIVE void prowl_refresh() {
    page->host.frame();
}

EMSCRIPTEN_KEEPALIVE void prowl_pointer(int phase, int pointer, float x, float y) {
    if (page && phase >= 0 && phase <= 3)
        page->host.pointer(static_cast<prowl::WebHost::PointerPhase>(phase), pointer, x, y);
}

EMSCRIPTEN_KEEPALIVE void prowl_key(const char* name, int down) {
    if (page && name) page->host.key(name, down != 0);
}

// The page lost the player (has 0) or got them back (has 1).
EMSCRIPTEN_KEEPALIVE void prowl_focus(int has) {
    if (page) page->host.focus(has != 0);
}

// The "turn your phone sideways" overlay covers the game (1) or no longer does (0).
EMSCRIPTEN_KEEPALIVE void prowl_covered(int covered) {
    if (page) page->host.setCovered(covered != 0);
}

// The page's safe-area insets in CSS pixels, whenever they change (boot.js).
EMSCRIPTEN_KEEPALIVE void prowl_safe_area(float left, float top, float right, float bottom) {
    if (page) page->host.setSafeArea(left, top, right, bottom);
}

// The hash lines of a replay (its text) run to its end beside the page's game, as the native
// build prints them with --replay FILE --hash-every EVERY --hash-dump DUMP (no dump when DUMP is
// 0): what the cross-build test compares. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* prowl_replay_hashes(const char* replay, int every, int dump) {
    static std::string lines;
    if (!replay || every < 1) return "error: the hash hook takes a replay and every >= 1\n";
    lines = prowl::replayHashes({.replay = replay,
                                 .buildId = prowl::build::kBuildId,
                                 .every = static_cast<std::uint64_t>(every),
                                 .dump = dump > 0 ? std::optional<std::uint64_t>(dump) : std::nullopt,
                                 .contentDir = "/content"});
    return lines.c_str();
}

// The headless summary of the running game as JSON text; the page reads it with UTF8ToString.
EMSCRIPTEN_KEEPALIVE const char* prowl_state() {
    if (!page) return "null";
    page->state = page->host.state();
    return page->state.c_str();
}

}  // extern "C"

// What the page says when its address asks for options the game cannot take: the options come
// from the part after '?', which a player may have been sent by a link.
namespace {
std::string wrongAddress(const std::string& what) {
    return "This page's address asks Prowl for something it cannot do (" + what +
           "). Open the page without the part after '?' to play.";
}
}  // namespace

// The page's query arrives as the command line (boot.js); the content is packaged at /content.
int main(int argc, char** argv) {
    using namespace prowl;
    std::vector<std::string> args = {"--content", "/content"};
    args.insert(args.end(), argv + 1, argv + argc);
    auto parsed = parseOptions(args);
    if (auto* message = std::get_if<std::string>(&parsed)) {
        prowl_page_problem(wrongAddress(*message).c_str());
        return 2;
    }
    Options options = std::get<Options>(parsed);
    // A page has nothing to quit: the player leaves it as any page, and the menu shows no quit
    // button (unless a replay of a desktop's game plays, which had one).
    options.canQuit = false;
    // A replay dropped on the page (boot.js puts it in the page's files and reloads with
    // ?replay=PATH) plays in the page as it was recorded, with the store in memory: watching it
    // leaves the player's progress as it is.
    const bool watching = !options.replayPath.empty();
    if (watching) {
        auto read = readReplay(options.replayPath, build::kBuildId);
        if (auto* message = std::get_if<std::string>(&read)) {
            prowl_page_problem(("This replay cannot be played: " + *message + ".").c_str());
            return 2;
        }
        playBack(options, std::move(std::get<RecordedRun>(read)));
        options.host = Options::HostKind::Window;
        options.memoryStore = true;
    }
    if (options.host != Options::HostKind::Window || !options.screenshot.empty()) {
        prowl_page_problem(
            wrongAddress("headless and screenshot are for the desktop game; the page always draws").c_str());
        return 2;
    }
    // Kept for the life of the page: the browser's main loop calls it after main() has returned.
    page = new PageGame{.app = std::make_unique<App>(options)};
    // The page's game keeps its replay for SAVE REPLAY; a replay being watched is one already.
    if (page->app->replayable() && !watching) {
        page->recorder = std::make_unique<ReplayRecorder>(build::kBuildId, page->app->recordingStart());
        page->app->recordTo(*page->recorder);
        page->saver = makeReplaySaver(*page->app, *page->recorder);
        page->app->engine().provide<ReplaySaver>(*page->saver);
    }
    std::string error = page->app->scriptProblem();
    if (!error.empty()) {
        prowl_page_problem(wrongAddress(error).c_str());
        return 2;
    }
    if (!page->host.init(*page->app, error)) {
        prowl_page_problem(("Prowl cannot start: " + error).c_str());
        return 3;
    }
    // The browser's animation frames drive the game from here on, after main() has returned.
    prowl_page_loop();
    return 0;
}
