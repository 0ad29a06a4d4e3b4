#include "platform/services/WebHaptics.h"

#include <emscripten.h>

namespace prowl {
namespace {

EM_JS(void, prowl_vibrate, (int milliseconds), {
    if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
        try {
            navigator.vibrate(milliseconds);
        } catch (e) {
        }
    }
});

}  // namespace

void WebHaptics::vibrate(int milliseconds) {
    prowl_vibrate(milliseconds);
}

}  // namespace prowl
