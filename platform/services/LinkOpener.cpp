/*
 * Decides which links may leave the game and rewrites store links as web addresses. open() asks
 * isOpenableLink() first, so handOn() sees only links that passed; for the rest refused() is told
 * and the result is false.
 */
#include "platform/services/LinkOpener.h"

#include <array>

namespace prowl {

std::string_view gamePageOf(std::string_view url) {
    constexpr std::string_view kPage = "page:";
    constexpr std::string_view kHtml = ".html";
    if (!url.starts_with(kPage)) return {};
    const std::string_view name = url.substr(kPage.size());
    // The <= also rejects a bare ".html", which has nothing before the extension.
    if (name.size() <= kHtml.size() || !name.ends_with(kHtml)) return {};
    // A plain file name: no folder, no dots but the extension's, so it never leaves the pages.
    for (char c : name.substr(0, name.size() - kHtml.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return {};
    // The result is a view into the caller's url, valid only as long as that text lives.
    return name;
}

bool isOpenableLink(std::string_view url) {
    // Settled here because "page:" is not among kSchemes below.
    if (url.starts_with("page:")) return !gamePageOf(url).empty();
    static constexpr std::array<std::string_view, 4> kSchemes = {"https://", "http://", "market://",
                                                                 "mailto:"};
    bool known = false;
    for (auto scheme : kSchemes) known = known || url.starts_with(scheme);
    if (!known) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

std::string webAddressOf(std::string_view url) {
    constexpr std::string_view kSearch = "market://search?q=";
    if (url.starts_with(kStoreDetailsLink))
        return "https://play.google.com/store/apps/details?id=" +
               std::string(url.substr(kStoreDetailsLink.size()));
    if (url.starts_with(kSearch))
        return "https://play.google.com/store/search?q=" + std::string(url.substr(kSearch.size()));
    return std::string(url);
}

bool LinkOpener::open(std::string_view url) {
    if (isOpenableLink(url)) return handOn(url);
    refused(url);
    return false;
}

}  // namespace prowl
