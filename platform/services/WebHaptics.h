#pragma once
// The browser's navigator.vibrate: phones that have it buzz; a browser without it, or one that
// refuses (no tap on the page yet, a desktop), does nothing.

#include "platform/services/Haptics.h"

namespace prowl {

class WebHaptics final : public Haptics {
  public:
    void vibrate(int milliseconds) override;
};

}  // namespace prowl
