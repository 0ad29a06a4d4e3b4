// Whole files read and lines appended: the bytes as they are (a NUL and no final line break
// included), and no bytes at all for what is not a readable file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/engine/TextFile.h"
#include "tests/support/TempFolder.h"

using namespace prowl;

TEST(TextFile, AppendedLinesReadBackWhole) {
    const test::TempFolder folder;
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
    EXPECT_EQ(readWholeFile(folder.path()), std::nullopt) << "a folder is not a file";
}
