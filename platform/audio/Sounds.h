#pragma once
// The game's sounds, synthesised in code (there are no sound files). An AudioSource names one by
// its id:
//   "ambience/savanna"  8 s loop: wind, insects, distant birds (the level's UI camera plays it)
//   "lion/roar"         6 s: a roar, then breaths and quiet; looped, the lion roars every 6 s
//   "lion/attack"       the jump attack's short snarl
//   "lion/bite"         a crunch
//   "lion/step"         a soft footfall
//   "prey/catch"        the thud of a body on the ground
//   "prey/sheep", "prey/goat", "prey/stag", "prey/human"   alarm calls: a bleat, a higher
//                       bleat, a bark, a shout
//   "ui/click"          a button's click
//   "ui/success", "ui/failed"   the stings of the end screens
// Synthesis is deterministic: the same samples on every machine. Devices that need samples make
// them once, at start-up; the null device needs only the lengths.

#include <span>
#include <string_view>
#include <vector>

namespace prowl {

// Where a sound is mixed: every sound is on Effects or Ambience, and both are under Master.
enum class Bus { Master, Effects, Ambience };
inline constexpr int kBusCount = 3;
// "master", "effects", "ambience".
std::string_view busName(Bus bus);

struct SoundRecipe {
    std::string_view id;
    Bus bus;
    float seconds;  // length of the sound
    // Writes the sound, mono, -1..1, into `out` (seconds x rate samples, zeroed).
    void (*synthesize)(std::span<float> out, int sampleRate);
};

// Every sound of the game.
std::span<const SoundRecipe> gameSounds();
// The sound with that id, nullptr when there is none.
const SoundRecipe* findSound(std::string_view id);
// The samples of `sound` at `sampleRate` samples per second, mono, each within -1..1.
std::vector<float> synthesize(const SoundRecipe& sound, int sampleRate);

inline constexpr int kSoundSampleRate = 22050;

}  // namespace prowl
