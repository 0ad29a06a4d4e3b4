#include "platform/services/WebHaptics.h"

#include <emscripten.h>

namespace prowl {
namespace {

// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(void, prowl_vibrate, (int milliseconds), {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
        try {
            navigator.vibrate(milliseconds);
        } catch (e) {
        }
    }
});
// clang-format on

}  // namespace

void WebHaptics::vibrate(int milliseconds) {
    prowl_vibrate(milliseconds);
}

}  // namespace prowl
