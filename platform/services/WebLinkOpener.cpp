#include "platform/services/WebLinkOpener.h"

#include <emscripten.h>

namespace prowl {

namespace {

// 1 when a tab opened; the new page gets no handle back to the game's page.
// JavaScript, which clang-format would garble (it splits !== into != =).
// clang-format off
EM_JS(int, prowl_open_tab, (const char* address), {
    const tab = window.open(UTF8ToString(address), '_blank');
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on

}  // namespace

void WebLinkOpener::refused(std::string_view url) {
    log_.write("link refused (unknown scheme or unsafe characters): " + std::string(url));
}

bool WebLinkOpener::handOn(std::string_view url) {
    // The game's own pages sit beside the game's page, where a relative address finds them.
    const std::string_view page = gamePageOf(url);
    const std::string address = page.empty() ? webAddressOf(url) : std::string(page);
    if (!prowl_open_tab(address.c_str())) {
        log_.write("the browser blocked the new tab for " + address);
        return false;
    }
    log_.write("opened " + address);
    return true;
}

}  // namespace prowl
