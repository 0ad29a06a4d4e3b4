#pragma once
// A short buzz of the phone in the player's hand, where the device and its browser allow it: the
// game asks for one at a catch. The web build buzzes through the browser (WebHaptics); the
// desktop and headless builds have nothing to buzz and keep the calls (RecordingHaptics).

#include <string_view>
#include <vector>

namespace prowl {

class Haptics {
  public:
    static constexpr std::string_view kServiceName = "Haptics";  // as the engine names it
    virtual ~Haptics() = default;
    // Buzzes for `milliseconds` (a few tens); a device that cannot buzz does nothing.
    virtual void vibrate(int milliseconds) = 0;
};

// Buzzes nothing; keeps the length of every buzz asked for, for tests and the summary.
class RecordingHaptics final : public Haptics {
  public:
    void vibrate(int milliseconds) override { calls_.push_back(milliseconds); }
    const std::vector<int>& calls() const { return calls_; }

  private:
    std::vector<int> calls_;
};

}  // namespace prowl
