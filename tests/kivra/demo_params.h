#pragma once

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "kivra/world/demo_worlds.h"

// Every demo id of the table, for tests that run once per demo world.
inline std::vector<int> DemoIds() {
    std::vector<int> ids;
    for (const DemoEntry& demo : DemoWorlds())
        ids.push_back(demo.id);
    return ids;
}

// The test's name: the demo's batch name.
inline std::string DemoIdName(const testing::TestParamInfo<int>& info) {
    return FindDemo(info.param)->batchName;
}
