#pragma once
// Test support: the ids of the asset files of one kind in a content folder.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace prowl::test_support {

// The ids of every asset file under <root>/<folder>, sorted: "lion/male" for models/lion/male.json.
inline std::vector<std::string> assetIdsIn(const std::filesystem::path& root, const std::string& folder) {
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            ids.push_back(
                std::filesystem::relative(entry.path(), root / folder).replace_extension().generic_string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace prowl::test_support
