#pragma once
// A content folder of its own for one test, under the system's temporary folder, with a World
// reading from it; removed at the end. For tests of asset files, good and broken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/World.h"
#include "platform/store/MemoryStore.h"
#include "tests/support/TempFolder.h"

namespace prowl::test {

class TempContent {
  public:
    const std::filesystem::path& root() const { return folder_.path(); }
    // Writes `text` to the file `relative` under the folder, making its folders.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((folder_ / relative).parent_path());
        std::ofstream(folder_ / relative) << text;
    }

  private:
    TempFolder folder_;
};

// A world over a TempContent folder.
struct TempWorld {
    TempContent files;
    MemoryStore store;
    World world{store, WorldOptions{.contentRoot = files.root()}};

    // The message of the ContentError that loading "kind:id" gives, or "(loaded)".
    std::string errorOf(std::string_view kind, std::string_view id) {
        try {
            world.content().asset(kind, id);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }
};

}  // namespace prowl::test
