// Whole files read and lines appended: the bytes as they are (a NUL and no final line break
// included), and no bytes at all for what is not a readable file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/engine/TextFile.h"

using namespace prowl;

namespace {

std::filesystem::path freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

TEST(TextFile, AppendedLinesReadBackWhole) {
    const auto folder = freshFolder("prowl-textfile-test");
    const auto path = folder / "log.txt";
    {
        AppendedFile log;
        ASSERT_TRUE(log.open(path));
        log.writeLine("first");
        log.writeLine(std::string_view("with\0nul", 8));
    }
    {
        AppendedFile log;
        ASSERT_TRUE(log.open(path));
        log.writeLine("appended");
    }
    EXPECT_EQ(readWholeFile(path), std::string("first\nwith\0nul\nappended\n", 24));

    AppendedFile nowhere;
    EXPECT_FALSE(nowhere.open(folder / "missing" / "log.txt"));
    nowhere.writeLine("goes nowhere, harmlessly");

    EXPECT_EQ(readWholeFile(folder / "missing.txt"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder), std::nullopt) << "a folder is not a file";
    std::filesystem::remove_all(folder);
}
