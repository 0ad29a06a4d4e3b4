#pragma once
// A text label of the UI.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace prowl {

class Label : public Component {
  public:
    static constexpr std::string_view kClassName = "Label";
    std::string text;
    Vec3 color{1.0f, 1.0f, 1.0f};
    float fontSize = 32.0f;  // in UI units (the screen's short side is 720 units)

    void setText(std::string t) { text = std::move(t); }
};

}  // namespace prowl
