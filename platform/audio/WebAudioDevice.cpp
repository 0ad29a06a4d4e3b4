// The sound device of the browser build: the page's Web Audio. The mixer already makes every
// sample, so the page only plays them: each update mixes what keeps about a tenth of a second
// queued ahead of the audio context's clock and schedules it as one buffer that starts where the
// one before ends. The context runs at the mixer's rate where the browser allows it, so buffers
// meet on whole samples; elsewhere the browser resamples each one. While the browser holds the
// sound back (before the player first touches the page) the voices move on silently, as on a
// machine without a sound device, so no sound waits to burst out at the first touch. If the page
// stalls longer than the queue (a hidden tab), the next buffer starts afresh at the context's now.

#include <emscripten.h>

#include <vector>

#include "platform/audio/AudioDevice.h"

namespace prowl {
namespace {

// How far ahead of the context's clock the page's queue reaches: short, so a sound follows its
// event closely, and longer than a frame or two of the page, so it does not run dry.
constexpr double kQueueSeconds = 0.1;
// Fewer samples than this wait for the next update: a buffer of its own costs the page as much.
constexpr int kFewestSamples = 256;

// JavaScript, which clang-format would garble.
// clang-format off
// Makes the page's audio context; false when the browser has no Web Audio or refuses one.
EM_JS(bool, prowl_sound_open, (int rate), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    let context = null;
    try {
        context = new Context({ sampleRate: rate });
    } catch (e) {
        try {
            context = new Context();
        } catch (e) {
            return false;
        }
    }
    Module.prowlSound = { context, rate, start: 0, queued: 0 };
    return true;
});
// How many samples keep `ahead` seconds queued; -1 while the context is not running.
EM_JS(int, prowl_sound_wanted, (double ahead), {
    const s = Module.prowlSound;
    if (s.context.state !== 'running') return -1;
    const now = s.context.currentTime;
    if (s.start + s.queued / s.rate < now) {  // the first buffer, or the queue ran dry
        s.start = now;
        s.queued = 0;
    }
    return Math.max(0, Math.ceil((now + ahead - s.start) * s.rate) - s.queued);
});
// Plays `count` samples (mono, -1..1, at the mixer's rate) after those queued, or now when the
// queue ran out while they were mixed.
EM_JS(void, prowl_sound_play, (const float* samples, int count), {
    const s = Module.prowlSound;
    const buffer = s.context.createBuffer(1, count, s.rate);
    buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    const source = s.context.createBufferSource();
    source.buffer = buffer;
    source.connect(s.context.destination);
    const now = s.context.currentTime;
    if (s.start + s.queued / s.rate < now) {
        s.start = now;
        s.queued = 0;
    }
    source.start(s.start + s.queued / s.rate);
    s.queued += count;
});
EM_JS(void, prowl_sound_close, (), {
    const s = Module.prowlSound;
    if (s) s.context.close();
    Module.prowlSound = null;
});
// clang-format on

class WebAudioDevice final : public AudioDevice {
  public:
    ~WebAudioDevice() override { prowl_sound_close(); }

    void update(Mixer& mixer, double seconds) override {
        const int wanted = prowl_sound_wanted(kQueueSeconds);
        if (wanted < 0) {
            mixer.skip(seconds);
            return;
        }
        if (wanted < kFewestSamples) return;
        samples_.resize(static_cast<std::size_t>(wanted));
        mixer.render(samples_);
        prowl_sound_play(samples_.data(), wanted);
    }

  private:
    std::vector<float> samples_;
};

}  // namespace

std::unique_ptr<AudioDevice> openDefaultAudioDevice(DevLog& log) {
    if (prowl_sound_open(Mixer::kSampleRate)) return std::make_unique<WebAudioDevice>();
    log.write("sound: this browser has no Web Audio; the game plays silently");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace prowl
