/*
 * Reads the environment variable on each call and tests the folder before iterating, because
 * directory_iterator throws on a missing one.
 */
#include "tests/support/fixture_files.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

std::vector<fs::path> FixtureFiles(std::string_view folder) {
    const char* data = std::getenv("KT_TEST_DATA");
    std::vector<fs::path> files;
    if (!data)
        return files;
    const fs::path dir = fs::path(data) / folder;
    if (!fs::is_directory(dir))
        return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // directory_iterator promises no order of its own.
    std::sort(files.begin(), files.end());
    return files;
}
