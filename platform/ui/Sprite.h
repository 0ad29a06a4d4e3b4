#pragma once
// A sprite of the UI with a fill amount, for bars: the amount is kept within 0..1.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

class Sprite : public Component {
  public:
    static constexpr std::string_view kClassName = "Sprite";
    Vec3 color{1.0f, 1.0f, 1.0f};

    float fillAmount() const { return fill_; }
    // Clamped to 0..1; NaN counts as 0.
    void setFillAmount(float amount) { fill_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

  private:
    float fill_ = 1.0f;
};

}  // namespace prowl
