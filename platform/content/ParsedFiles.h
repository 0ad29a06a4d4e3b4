#pragma once
// Parsed content files kept for other loads of the same files. A world reads each file once and
// keeps its tree (Content::readJson); worlds built one after another, as the damaged-content tests
// build hundreds, can share one ParsedFiles so that a file is parsed again only when its bytes
// changed. Every load still reads every file from disk through the same checks: only the parse of
// bytes already parsed is skipped. One thread at a time.

#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace prowl {

class ParsedFiles {
  public:
    // The tree parsed from `text` when the file at `path` last had exactly these bytes, else null.
    std::shared_ptr<const nlohmann::json> find(const std::string& path, const std::string& text) const;
    // Keeps `tree`, parsed from `text`, as the file at `path` (in place of what it had before).
    void keep(const std::string& path, std::string text, std::shared_ptr<const nlohmann::json> tree);

  private:
    struct Parsed {
        std::string text;
        std::shared_ptr<const nlohmann::json> tree;
    };
    std::unordered_map<std::string, Parsed> files_;
};

}  // namespace prowl
