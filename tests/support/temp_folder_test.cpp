/*
 * Each test works in a directory of its own, made by mkdtemp. The finished name is kept in dir_,
 * on which the path, counting and cleanup methods rest, so SetUp has to succeed before they are
 * used.
 */
#include "tests/support/temp_folder_test.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

void TempFolderTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "kt_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
}

void TempFolderTest::TearDown() {
    // Errors go into the error_code, so a failed removal does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::string TempFolderTest::Path(const char* name) const {
    return (dir_ / name).string();
}

std::size_t TempFolderTest::EntryCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
}

std::string TempFolderTest::ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void TempFolderTest::WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
