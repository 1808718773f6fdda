#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

// The regular files in `folder` under the test data tree ($KT_TEST_DATA, set by ctest), sorted
// by path so that a failure names the same file on every run. Empty when KT_TEST_DATA is unset
// or the folder does not exist yet (no fixtures recorded); callers that need the data tree
// check KT_TEST_DATA themselves so that a missing variable fails instead of skipping.
std::vector<std::filesystem::path> FixtureFiles(std::string_view folder);
