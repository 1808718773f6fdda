#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

// A fixture that gives each test a fresh empty folder under the system's temporary folder and
// removes it, with whatever the test left in it, afterwards. EntryCount() lets a test check
// that a failed or finished save left no temporary file beside the target.
class TempFolderTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string Path(const char* name) const;
    std::size_t EntryCount() const;
    static std::string ReadWhole(const std::string& path);
    static void WriteWhole(const std::string& path, const std::string& bytes);

    std::filesystem::path dir_;
};
