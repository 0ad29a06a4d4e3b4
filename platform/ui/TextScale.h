#pragma once
// The player's text size: the UI draws every Label at its own font size times this factor. The
// world provides one to the engine as a service (Engine::service<TextScale>()); the readability
// setting sets it, and the next frame draws with it. Where a widget has no room for the larger
// text, the label is drawn as large as fits, never smaller than at factor 1.

#include <algorithm>
#include <cmath>
#include <string_view>

namespace prowl {

class TextScale {
  public:
    static constexpr std::string_view kServiceName = "TextScale";  // as the engine names it

    static constexpr float kSmallest = 1.0f;  // the labels' own sizes
    static constexpr float kLargest = 1.5f;

    float factor() const { return factor_; }
    // Kept within kSmallest..kLargest; NaN counts as kSmallest.
    void set(float factor) {
        factor_ = std::isnan(factor) ? kSmallest : std::clamp(factor, kSmallest, kLargest);
    }

  private:
    float factor_ = kSmallest;
};

}  // namespace prowl
