#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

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

// Little-endian, as WAV files are.
void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

// Written with the C library's streams: the C++ ones would bring their locale machinery into
// the browser build, which reaches this through the headless host.
bool writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    put(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);  // the size of the format chunk
    put(out, 1, 2);   // PCM
    put(out, 1, 2);   // mono
    put(out, static_cast<std::uint32_t>(sampleRate), 4);
    put(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);  // bytes a second
    put(out, 2, 2);                                           // bytes a frame
    put(out, 16, 2);                                          // bits a sample
    out += "data";
    put(out, dataBytes, 4);
    for (float s : samples) {
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        put(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0f))), 2);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    return std::fclose(file.release()) == 0 && written;
}

}  // namespace prowl
