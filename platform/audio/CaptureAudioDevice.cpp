#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "platform/audio/AudioDevice.h"

namespace prowl {

void CaptureAudioDevice::update(Mixer& mixer, double seconds) {
    if (!(seconds > 0.0)) return;
    carry_ += seconds * Mixer::kSampleRate;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    const std::size_t from = samples_.size();
    samples_.resize(from + static_cast<std::size_t>(whole));
    mixer.render(std::span<float>(samples_).subspan(from));
}

namespace {

void put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4);  // the size of the format chunk
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
    put(out, 2, 2);                                           // bytes a frame
    put(out, 16, 2);                                          // bits a sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (float s : samples) {
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
    }
    return static_cast<bool>(out.flush());
}

}  // namespace prowl
