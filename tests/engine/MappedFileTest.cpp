// Mapped files: the file's bytes as they are, kept through moves, and nothing for what is no
// regular file (a folder, a FIFO, which must not be waited on) or is missing.

#include "platform/engine/MappedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <utility>

#include "tests/support/TempFolder.h"

using namespace prowl;

namespace {

std::string textOf(const MappedFile& file) {
    return {reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size()};
}

}  // namespace

TEST(MappedFile, HoldsTheFilesBytesThroughMovesAndNothingForWhatIsNoFile) {
    const test::TempFolder folder;
    const std::string bytes("a font's\0tables", 15);
    std::ofstream(folder / "font.ttf", std::ios::binary) << bytes;
    std::ofstream(folder / "empty.ttf", std::ios::binary) << "";
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);

    std::optional<MappedFile> file = MappedFile::open(folder / "font.ttf");
    ASSERT_TRUE(file);
    EXPECT_EQ(textOf(*file), bytes);
    MappedFile moved = std::move(*file);
    EXPECT_EQ(textOf(moved), bytes);
    EXPECT_TRUE(file->bytes().empty()) << "the moved-from file holds nothing";
    MappedFile other = std::move(*MappedFile::open(folder / "empty.ttf"));
    EXPECT_TRUE(other.bytes().empty());
    other = std::move(moved);
    EXPECT_EQ(textOf(other), bytes);

    EXPECT_FALSE(MappedFile::open(folder / "missing.ttf"));
    EXPECT_FALSE(MappedFile::open(folder.path())) << "a folder is not a file";
    EXPECT_FALSE(MappedFile::open(folder / "fifo")) << "a FIFO is not a file";
}
