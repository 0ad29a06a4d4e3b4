/*
 * Keeps one parsed tree per path beside its text, and hands it out again only when the caller's
 * text matches exactly.
 */
#include "platform/content/ParsedFiles.h"

#include <utility>

namespace prowl {

std::shared_ptr<const nlohmann::json> ParsedFiles::find(const std::string& path,
                                                        const std::string& text) const {
    const auto it = files_.find(path);
    if (it == files_.end() || it->second.text != text) return nullptr;
    return it->second.tree;
}

void ParsedFiles::keep(const std::string& path, std::string text,
                       std::shared_ptr<const nlohmann::json> tree) {
    // Replaces the path's older entry; trees already handed out live on through their shared_ptr.
    files_.insert_or_assign(path, Parsed{std::move(text), std::move(tree)});
}

}  // namespace prowl
