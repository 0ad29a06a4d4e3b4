#pragma once
// The player's high-contrast mode: the UI draws its boxes opaque (light ones darkened so white
// stands out on them), rings every button in white and writes every label in white. The world
// provides one to the engine as a service (Engine::service<UiContrast>()); the readability setting
// sets it, and the next frame draws with it.

#include <string_view>

namespace prowl {

class UiContrast {
  public:
    static constexpr std::string_view kServiceName = "UiContrast";  // as the engine names it
    bool high() const { return high_; }
    void set(bool high) { high_ = high; }

  private:
    bool high_ = false;
};

}  // namespace prowl
