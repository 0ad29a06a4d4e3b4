#include "platform/audio/Sounds.h"

// Sections: small signal tools; the ambience; the roar; the short sounds; the table.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace prowl {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// ---- small signal tools ----

// White noise in [-1, 1), the same sequence for the same seed.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass filter.
class LowPass {
  public:
    LowPass(float cutoffHz, int rate) : a_(1.0f - std::exp(-kTau * cutoffHz / static_cast<float>(rate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

  private:
    float a_;
    float y_ = 0.0f;
};

// Band-pass biquad with 0 dB at its centre (the audio cookbook's constant-peak form).
class BandPass {
  public:
    BandPass(float centreHz, float q, int rate) {
        const float w = kTau * centreHz / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0_ = alpha / a0;
        a1_ = -2.0f * std::cos(w) / a0;
        a2_ = (1.0f - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float b0_, a1_, a2_;
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

// A sawtooth whose corners are rounded off (polyBLEP), so low voices do not alias.
class Saw {
  public:
    float operator()(float hz, int rate) {
        const float step = hz / static_cast<float>(rate);
        phase_ += step;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        float y = 2.0f * phase_ - 1.0f;
        if (phase_ < step) {
            const float t = phase_ / step;
            y -= t + t - t * t - 1.0f;
        } else if (phase_ > 1.0f - step) {
            const float t = (phase_ - 1.0f) / step;
            y -= t * t + t + t + 1.0f;
        }
        return y;
    }

  private:
    float phase_ = 0.0f;
};

// A sine whose frequency may change from sample to sample.
class Sine {
  public:
    float operator()(float hz, int rate) {
        phase_ += hz / static_cast<float>(rate);
        phase_ -= std::floor(phase_);
        return std::sin(kTau * phase_);
    }

  private:
    float phase_ = 0.0f;
};

float secondsAt(std::size_t i, int rate) {
    return static_cast<float>(i) / static_cast<float>(rate);
}

// 0 outside [start, start + length], a smooth bump inside.
float bump(float t, float start, float length) {
    if (t < start || t > start + length) return 0.0f;
    const float s = std::sin(std::numbers::pi_v<float> * (t - start) / length);
    return s * s;
}

// A hit: a quick rise over `attack` seconds, then an exponential fall with time constant `decay`.
float hit(float t, float start, float attack, float decay) {
    if (t < start) return 0.0f;
    const float x = t - start;
    return x < attack ? x / attack : std::exp(-(x - attack) / decay);
}

void normalize(std::span<float> out, float peak) {
    float high = 0.0f;
    for (float s : out) high = std::max(high, std::abs(s));
    if (high > 0.0f)
        for (float& s : out) s *= peak / high;
}

// ---- the ambience: wind, insects, distant birds; every part repeats exactly over the loop ----

constexpr float kAmbienceSeconds = 8.0f;

// Wind: noise low-passed twice, made seamless by cross-fading the loop's tail into its head.
void addWind(std::span<float> out, int rate) {
    const std::size_t n = out.size(), fade = static_cast<std::size_t>(rate) / 2;
    std::vector<float> wind(n + fade);
    Noise noise(0x5a7a);
    LowPass first(320.0f, rate), second(320.0f, rate);
    for (float& w : wind) w = second(first(noise()));
    for (std::size_t i = 0; i < fade; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(fade);
        wind[i] = wind[i] * std::sqrt(f) + wind[n + i] * std::sqrt(1.0f - f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = secondsAt(i, rate) / kAmbienceSeconds;
        const float gusts = 0.55f + 0.25f * std::sin(kTau * t) + 0.2f * std::sin(kTau * 3.0f * t + 1.3f);
        out[i] += 2.2f * gusts * wind[i];
    }
}

// A cicada swelling through the first half of the loop, and a cricket's triple chirp every 0.8 s.
void addInsects(std::span<float> out, int rate) {
    // Carriers in double: a float's phase drifts audibly over seconds of kilohertz.
    auto carrier = [](double hz, double t) {
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * t));
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float swell = std::pow(std::max(0.0f, carrier(1.0 / 8.0, t)), 2.0f);
        const float pulses = std::pow(0.5f + 0.5f * carrier(60.0, t + 1.0 / 240.0), 4.0f);
        float sound = 0.05f * swell * pulses * carrier(4300.0, t);
        const auto inGroup = static_cast<float>(std::fmod(t, 0.8));
        if (inGroup < 0.15f)
            sound += 0.03f * bump(std::fmod(inGroup, 0.05f), 0.0f, 0.025f) * carrier(3100.0, t);
        out[i] += sound;
    }
}

// Two far-off birds, each three swept notes.
void addBirds(std::span<float> out, int rate) {
    struct Call {
        float start, fromHz, toHz;
    };
    constexpr std::array<Call, 2> kCalls{{{1.9f, 2600.0f, 3400.0f}, {5.6f, 3600.0f, 2800.0f}}};
    constexpr float kNote = 0.11f, kGap = 0.07f;
    Sine voice;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        float level = 0.0f, hz = 3000.0f;
        for (const Call& call : kCalls)
            for (int note = 0; note < 3; ++note) {
                const float start = call.start + static_cast<float>(note) * (kNote + kGap);
                if (t < start || t > start + kNote) continue;
                level = 0.045f * bump(t, start, kNote);
                hz = std::lerp(call.fromHz, call.toHz, (t - start) / kNote);
            }
        out[i] += level * voice(hz, rate);
    }
}

void savanna(std::span<float> out, int rate) {
    addWind(out, rate);
    addInsects(out, rate);
    addBirds(out, rate);
    normalize(out, 0.5f);
}

// ---- the roar: a falling growl through the formants of a big throat, then two grunts ----

struct Growl {
    float start, length;
    float fromHz, peakHz, toHz;  // pitch at the start, at a fifth of the way, at the end
    float level;
};

float growlPitch(const Growl& g, float x) {
    const float rise = 0.2f;
    return x < rise ? std::lerp(g.fromHz, g.peakHz, x / rise)
                    : std::lerp(g.peakHz, g.toHz, (x - rise) / (1.0f - rise));
}

float growlEnvelope(float x) {
    if (x < 0.12f) return std::sin(std::numbers::pi_v<float> * 0.5f * x / 0.12f);
    if (x < 0.55f) return 1.0f;
    return 0.5f + 0.5f * std::cos(std::numbers::pi_v<float> * (x - 0.55f) / 0.45f);
}

// Growls one after another through the same throat, normalised to `peak`.
void growls(std::span<float> out, int rate, std::span<const Growl> calls, float peak) {
    Saw saw;
    Noise noise(0x0a55), wobble(0x77e1);
    LowPass jitter(8.0f, rate), body(700.0f, rate);
    BandPass breath(700.0f, 0.7f, rate), low(450.0f, 4.0f, rate), high(1100.0f, 5.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        float level = 0.0f, hz = 80.0f;
        for (const Growl& g : calls)
            if (t >= g.start && t <= g.start + g.length) {
                const float x = (t - g.start) / g.length;
                level = g.level * growlEnvelope(x);
                hz = growlPitch(g, x);
            }
        hz *= 1.0f + 0.02f * std::sin(kTau * 5.5f * t) + 0.3f * jitter(wobble());
        const float rasp = 1.0f - 0.35f * (0.5f + 0.5f * std::sin(kTau * 28.0f * t));
        const float voice = saw(hz, rate) * rasp + 0.25f * breath(noise());
        out[i] = level * (0.6f * body(voice) + low(voice) + 0.5f * high(voice));
    }
    normalize(out, peak);
}

void roar(std::span<float> out, int rate) {
    constexpr std::array<Growl, 3> kGrowls{{{0.0f, 2.4f, 110.0f, 185.0f, 85.0f, 1.0f},
                                            {3.1f, 0.28f, 95.0f, 100.0f, 70.0f, 0.4f},
                                            {3.7f, 0.3f, 90.0f, 95.0f, 65.0f, 0.35f}}};
    growls(out, rate, kGrowls, 0.9f);
}

// The jump attack's snarl: one short, high roar.
void attackRoar(std::span<float> out, int rate) {
    constexpr std::array<Growl, 1> kSnarl{{{0.0f, 1.05f, 130.0f, 210.0f, 95.0f, 1.0f}}};
    growls(out, rate, kSnarl, 0.85f);
}

// ---- short sounds ----

void bite(std::span<float> out, int rate) {
    Noise noise(0xb17e);
    BandPass crunch(2200.0f, 1.2f, rate), teeth(5000.0f, 3.0f, rate);
    Sine thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        const float crunches = hit(t, 0.0f, 0.002f, 0.025f) + 0.8f * hit(t, 0.11f, 0.002f, 0.03f);
        const float n = noise();
        out[i] = crunches * crunch(n) + 0.6f * hit(t, 0.0f, 0.003f, 0.04f) * thump(140.0f, rate) +
                 0.5f * hit(t, 0.0f, 0.0005f, 0.004f) * teeth(n);
    }
    normalize(out, 0.9f);
}

// Something landing on dry ground: a low body whose pitch drops, a puff of dust, and maybe a
// smaller bounce.
struct Thump {
    std::uint32_t seed;
    float restHz, dropHz, dropSeconds;  // the body's pitch: restHz + dropHz falling away
    float attack, decay;
    float dustHz, dust, dustAttack, dustDecay;
    float bounceAt, bounce;  // seconds, level; 0 for none
    float peak;
};

void thump(std::span<float> out, int rate, const Thump& k) {
    Noise noise(k.seed);
    LowPass dust(k.dustHz, rate);
    Sine body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        const float hz = k.restHz + k.dropHz * std::exp(-t / k.dropSeconds);
        const float level =
            hit(t, 0.0f, k.attack, k.decay) + k.bounce * hit(t, k.bounceAt, k.attack, k.decay / 2.0f);
        out[i] = level * body(hz, rate) + k.dust * hit(t, 0.0f, k.dustAttack, k.dustDecay) * dust(noise());
    }
    normalize(out, k.peak);
}

// A body on the ground, with a bounce.
void catchThud(std::span<float> out, int rate) {
    thump(out, rate,
          {0x7d0d, 42.0f, 33.0f, 0.08f, 0.003f, 0.12f, 400.0f, 0.5f, 0.002f, 0.03f, 0.16f, 0.3f, 0.95f});
}

// A soft pad on dry ground.
void step(std::span<float> out, int rate) {
    thump(out, rate,
          {0x57e9, 55.0f, 40.0f, 0.02f, 0.004f, 0.03f, 350.0f, 0.7f, 0.003f, 0.02f, 0.0f, 0.0f, 0.8f});
}

// A hard hoof on dry ground: a short, high knock with a tick of grit.
void hoof(std::span<float> out, int rate) {
    thump(out, rate,
          {0x400f, 150.0f, 110.0f, 0.008f, 0.001f, 0.02f, 2400.0f, 0.5f, 0.0005f, 0.008f, 0.0f, 0.0f, 0.7f});
}

// A person's shoe on dry ground: between the lion's pad and a hoof.
void shoe(std::span<float> out, int rate) {
    thump(out, rate,
          {0x5e0e, 90.0f, 60.0f, 0.012f, 0.002f, 0.03f, 1200.0f, 0.8f, 0.001f, 0.025f, 0.0f, 0.0f, 0.75f});
}

void click(std::span<float> out, int rate) {
    Noise noise(0xc11c);
    BandPass tick(4000.0f, 2.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        out[i] = hit(t, 0.0f, 0.0005f, 0.006f) * std::sin(kTau * 1800.0f * t) +
                 0.4f * hit(t, 0.0f, 0.0002f, 0.002f) * tick(noise());
    }
    normalize(out, 0.8f);
}

// ---- the prey's alarm calls: a voice through two formants ----

struct Call {
    float fromHz, peakHz, toHz;  // pitch at the start, at a third of the way, at the end
    float tremoloHz;             // the bleat's shake; 0 for none
    float formant1, formant2;    // the vowel
    float noise;                 // breath, 0..1
    std::uint32_t seed;
};

void call(std::span<float> out, int rate, const Call& c) {
    Saw saw;
    Noise noise(c.seed);
    BandPass f1(c.formant1, 3.0f, rate), f2(c.formant2, 4.0f, rate), rasp(1800.0f, 1.0f, rate);
    const float seconds = secondsAt(out.size(), rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate), x = t / seconds;
        const float hz = x < 0.33f ? std::lerp(c.fromHz, c.peakHz, x / 0.33f)
                                   : std::lerp(c.peakHz, c.toHz, (x - 0.33f) / 0.67f);
        const float shake = c.tremoloHz > 0.0f ? 0.65f + 0.35f * std::sin(kTau * c.tremoloHz * t) : 1.0f;
        const float level = std::min(1.0f, t / 0.03f) * std::pow(1.0f - x, 0.7f) * shake;
        const float voice = saw(hz, rate) + c.noise * rasp(noise());
        out[i] = level * (f1(voice) + 0.7f * f2(voice));
    }
    normalize(out, 0.8f);
}

void sheepBleat(std::span<float> out, int rate) {
    call(out, rate, {330.0f, 360.0f, 300.0f, 18.0f, 750.0f, 1500.0f, 0.15f, 0x5ee9});
}
void goatBleat(std::span<float> out, int rate) {
    call(out, rate, {470.0f, 520.0f, 420.0f, 26.0f, 1000.0f, 2400.0f, 0.2f, 0x90a7});
}
void stagBark(std::span<float> out, int rate) {
    call(out, rate, {240.0f, 260.0f, 150.0f, 0.0f, 600.0f, 1250.0f, 0.8f, 0xba4c});
}
void humanShout(std::span<float> out, int rate) {
    call(out, rate, {220.0f, 310.0f, 230.0f, 0.0f, 560.0f, 1850.0f, 0.1f, 0x4e11});
}

// ---- the end screens' stings: plucked notes with a few harmonics ----

struct Note {
    float start, hz, decay;
};

void notes(std::span<float> out, int rate, std::span<const Note> tune, float peak) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = secondsAt(i, rate);
        float sum = 0.0f;
        for (const Note& n : tune) {
            const float level = hit(t, n.start, 0.006f, n.decay);
            if (level <= 0.0f) continue;
            const float phase = kTau * n.hz * (t - n.start);
            sum += level * (std::sin(phase) + 0.3f * std::sin(2.0f * phase) + 0.12f * std::sin(3.0f * phase));
        }
        out[i] = sum;
    }
    // The tail fades to nothing by the end.
    const std::size_t fade = out.size() / 8;
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    normalize(out, peak);
}

// Up a major chord: the hunt is won.
void successSting(std::span<float> out, int rate) {
    constexpr std::array<Note, 4> kTune{
        {{0.0f, 523.25f, 0.25f}, {0.1f, 659.25f, 0.25f}, {0.2f, 783.99f, 0.3f}, {0.3f, 1046.5f, 0.55f}}};
    notes(out, rate, kTune, 0.7f);
}

// Down a minor chord, slower: the lion starved.
void failedSting(std::span<float> out, int rate) {
    constexpr std::array<Note, 3> kTune{
        {{0.0f, 392.0f, 0.3f}, {0.25f, 311.13f, 0.3f}, {0.5f, 261.63f, 0.6f}}};
    notes(out, rate, kTune, 0.6f);
}

// ---- the table ----

constexpr std::array<SoundRecipe, 15> kSounds{{
    {"ambience/savanna", Bus::Ambience, kAmbienceSeconds, savanna},
    {"lion/roar", Bus::Effects, 6.0f, roar},
    {"lion/attack", Bus::Effects, 1.1f, attackRoar},
    {"lion/bite", Bus::Effects, 0.35f, bite},
    {"lion/step", Bus::Effects, 0.12f, step},
    {"prey/catch", Bus::Effects, 0.45f, catchThud},
    {"prey/hoof", Bus::Effects, 0.09f, hoof},
    {"prey/step", Bus::Effects, 0.13f, shoe},
    {"prey/sheep", Bus::Effects, 0.7f, sheepBleat},
    {"prey/goat", Bus::Effects, 0.55f, goatBleat},
    {"prey/stag", Bus::Effects, 0.4f, stagBark},
    {"prey/human", Bus::Effects, 0.5f, humanShout},
    {"ui/click", Bus::Effects, 0.06f, click},
    {"ui/success", Bus::Effects, 1.3f, successSting},
    {"ui/failed", Bus::Effects, 1.5f, failedSting},
}};

}  // namespace

std::string_view busName(Bus bus) {
    switch (bus) {
        case Bus::Master:
            return "master";
        case Bus::Effects:
            return "effects";
        case Bus::Ambience:
            return "ambience";
    }
    return "master";
}

std::span<const SoundRecipe> gameSounds() {
    return kSounds;
}

const SoundRecipe* findSound(std::string_view id) {
    for (const SoundRecipe& s : kSounds)
        if (s.id == id) return &s;
    return nullptr;
}

std::vector<float> synthesize(const SoundRecipe& sound, int sampleRate) {
    std::vector<float> out(
        static_cast<std::size_t>(std::lround(sound.seconds * static_cast<float>(sampleRate))), 0.0f);
    sound.synthesize(out, sampleRate);
    for (float& s : out) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return out;
}

}  // namespace prowl
