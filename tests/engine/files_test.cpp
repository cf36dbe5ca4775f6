/*
 * Exercises the file helpers on a real temporary folder: atomic writes that succeed, atomic writes
 * that must fail without harming what is there, and reads of things that are not regular files.
 * Directory listings reveal any temporary file left behind.
 */
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

TEST(Files, WriteFileAtomicWritesExactBytesAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string path = dir / "data.bin";
    // The explicit length of 5 keeps the zero byte and what follows it; without it the string
    // would end after "a".
    std::string bytes("a\0b\n\xff", 5);
    bytes += std::string(1 << 20, 'z');  // more than one write's worth
    std::string error;
    ASSERT_TRUE(engine::WriteFileAtomic(path, bytes, &error)) << error;
    EXPECT_EQ(engine::ReadFile(path), bytes);

    // Overwriting a file of over a megabyte with six bytes shows that nothing of the longer
    // content survives.
    ASSERT_TRUE(engine::WriteFileAtomic(path, "second", &error)) << error;
    EXPECT_EQ(engine::ReadFile(path), std::string("second"));
    EXPECT_EQ(dir.List(), std::vector<std::string>{"data.bin"});

    ASSERT_TRUE(engine::WriteFileAtomic(path, "", &error)) << error;
    // An empty file reads as an empty string, which differs from the nullopt of a file that cannot
    // be read.
    EXPECT_EQ(engine::ReadFile(path), std::string());
}

TEST(Files, WriteFileAtomicFailureKeepsTheOldFile) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomic(dir / "missing/file.txt", "x", &error));
    EXPECT_NE(error.find("missing/file.txt"), std::string::npos) << error;

    // A folder in the way: the rename fails, the folder and its content stay, no temporary file is left.
    std::filesystem::create_directory(dir / "taken");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "taken/inner", "keep", &error)) << error;
    // Text from the first failure could still be here and would let the non-empty check below pass
    // on its own.
    error.clear();
    EXPECT_FALSE(engine::WriteFileAtomic(dir / "taken", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(engine::ReadFile(dir / "taken/inner"), std::string("keep"));
    EXPECT_EQ(dir.List(), std::vector<std::string>{"taken"});

    EXPECT_FALSE(engine::WriteFileAtomic(dir.path() + "/", "x", &error));
}

TEST(Files, ReadFileOnlyReadsRegularFiles) {
    TempDir dir;
    EXPECT_FALSE(engine::ReadFile(dir / "nothing").has_value());
    // A folder exists on disk, yet it counts neither as readable nor as an existing file.
    EXPECT_FALSE(engine::ReadFile(dir.path()).has_value());
    EXPECT_FALSE(engine::FileExists(dir.path()));
    EXPECT_FALSE(engine::FileExists(dir / "nothing"));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "f", "content"));
    EXPECT_TRUE(engine::FileExists(dir / "f"));
    EXPECT_EQ(engine::ReadFile(dir / "f"), std::string("content"));
}

}  // namespace
